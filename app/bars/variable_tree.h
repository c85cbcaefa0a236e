// The two-column tree of a watch window (the Variable and the Registers
// bar): expressions and their values, structured values as members. Value
// texts are read by ParseValueText; a member is found again by its name,
// so an unchanged structure keeps its expanded items, and a member the new
// value lacks goes. An array gdb cut ends in a row "[200...]": a double
// click or Return on it watches the next elements ("a[200]@200", whose
// elements keep their indices), never past the array's known end. Editing
// a name asks for the new expression's value; editing a value assigns it
// in the target.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/bars/edited_number.h"
#include "app/bars/variable_list.h"
#include "controls/sec_tree_ctrl.h"

class CEval;
struct ParsedValue;
struct TargetRegisters;

// Who asks the debugger for values (the bar, which queues the request).
class CWatchRequester {
 public:
  virtual ~CWatchRequester() = default;
  virtual void RequestWatchValue(const char* name, HTREEITEM node) = 0;
  // Requests every top-level expression again.
  virtual void RefreshAll() = 0;
};

// Whether every expression is requested again after an edit.
enum class WatchRefresh { kNone, kAfterEdit };
// Where an edited value goes: the watch evaluator, or straight to the
// target's register of that name.
enum class WatchAssign { kEvaluator, kRegisters };

class CVariableTree : public SECTreeCtrl {
 public:
  static const UINT kControlId = 3095;
  static const int kNameColumn = 0, kValueColumn = 1;
  // The Value of the row that stands for a cut array's rest.
  static constexpr const char* kMoreValueText = "more: double-click or Return watches the next elements";

  CVariableTree(WatchRefresh refresh, WatchAssign assign);
  ~CVariableTree() override;

  void SetRequester(CWatchRequester* requester) { m_pRequester = requester; }
  void SetEvaluator(CEval* eval) { m_pEval = eval; }
  void SetRegisters(TargetRegisters* block) { m_pRegisters = block; }

  // Shows a value: of the entry of `node` when one is given (an answer for
  // an item removed meanwhile is dropped), else of the expression `name`,
  // added when new. A new type text drops the old members.
  void SetValue(const char* name, const char* valueText, const char* typeText, HTREEITEM node);

  // The debugger refused an assignment (the number AssignWatch gave it):
  // the cell it was typed into says why (after its value) until that cell
  // is edited again. A refusal of an edit the cell has had since is dropped.
  void AssignRefused(int assignment, const char* why);
  // What the cell of `item` says of a refused edit ("" when nothing).
  CString RefusalOf(HTREEITEM item) const;
  // Empties every Value cell and what they say of refused edits (the rows
  // stay): values of a session that has ended are not the next one's.
  void ForgetValues();

  CVariableList& Variables() { return m_variables; }
  // The Value column of an item.
  CString ValueOf(HTREEITEM item) const;
  // The expression an item stands for: "s.a", "arr[2]", "s.arr[0].x".
  CString ExpressionOf(HTREEITEM item);
  // The element range a cut array's rest row watches ("arr[200]@200", or
  // fewer to the array's end where its type or value tells its length), ""
  // for another item.
  CString MoreRowExpression(HTREEITEM item);

  using SECTreeCtrl::GetItem;
  BOOL GetItem(LV_ITEM* pItem, BOOL bCopyText = TRUE, BOOL bNotify = TRUE) const override;

 protected:
  BOOL NotifyEndLabelEdit(int nRow, int nSubItem, CString* pText, BOOL bAccept) override;
  using SECTreeCtrl::NotifyDeleteItem;
  void NotifyDeleteItem(HTREEITEM hItem) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyValue(CExpressionEntry& entry, const ParsedValue& value);
  void ApplyMember(CExpressionEntry& entry, const char* name, const ParsedValue& value);
  void DropMembersBut(CExpressionEntry& entry, const std::vector<std::string>& kept);
  static std::string MoreRowName(long long from);
  // The type text of an item: its entry's, or read from its owner's.
  std::string TypeTextOf(HTREEITEM item);
  // The index past an array's last element, -1 when its length is unknown.
  long long ArrayEndOf(HTREEITEM array);
  bool IsMoreRow(HTREEITEM item, long long* from);
  // A cut array's rest row watches its next elements; false for another row.
  BOOL WatchMoreElements(HTREEITEM item);
  // What an item's members are named after: its expression, or an element
  // range's base.
  CString BaseExpressionOf(HTREEITEM item);
  void ClearMembers(CExpressionEntry& entry);
  void DeleteSelected();
  BOOL EditName(HTREEITEM item, const CString& text);
  BOOL EditValue(HTREEITEM item, const CString& text);
  enum class AssignResult { kAssigned, kCannot, kNotExact, kNotInRegister };
  // `assignment`: the debugger's number of an assignment it answers later
  // (0 when the assignment is done at once).
  AssignResult Assign(const CString& expression, const EditedNumber& number, int* assignment);

  CVariableList m_variables;
  std::unordered_map<HTREEITEM, CString> m_values;
  // The debugger's number of each cell's last assignment still unanswered.
  std::unordered_map<HTREEITEM, int> m_assignments;
  // What a refused cell says ("not set: ...").
  std::unordered_map<HTREEITEM, CString> m_refusals;
  // A refused cell's text as GetItem gives it out.
  mutable CString m_shown;
  CEval* m_pEval = nullptr;
  TargetRegisters* m_pRegisters = nullptr;
  BOOL m_bRefreshAfterEdit;
  WatchAssign m_assign;
  CWatchRequester* m_pRequester = nullptr;
};
