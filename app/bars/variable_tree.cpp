/*
 * Shows watch expressions as a tree whose Value column is kept outside the control, in maps keyed
 * by tree item, and handed out by the GetItem override. SetValue finds or adds an entry, parses
 * the debugger's text, and ApplyValue writes it down the entry's members, finding each member
 * again by name and dropping those the new value lacks. A cut array gets a rest row whose double
 * click or Return asks the requester for the next element range. Label edits either rename an
 * expression and ask for its value, or assign a typed number through registers, an evaluator or
 * the debugger. Deleting an item removes everything the maps hold for it.
 */
#include "app/bars/variable_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include <cstring>

#include "app/bars/array_type_text.h"
#include "app/bars/edited_number.h"
#include "debugger/debug_access.h"
#include "debugger/debug_message.h"
#include "debugger/eval/eval.h"
#include "debugger/session_globals.h"
#include "debugger/session/debugger.h"
#include "debugger/boards/target_registers.h"
#include "debugger/eval/register_by_name.h"
#include "platform/sys/msgbox.h"
#include "debugger/debuginfo/value_text_parse.h"

BEGIN_MESSAGE_MAP(CVariableTree, SECTreeCtrl)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CVariableTree::CVariableTree(WatchRefresh refresh, WatchAssign assign)
    : m_bRefreshAfterEdit(refresh == WatchRefresh::kAfterEdit), m_assign(assign) {}

CVariableTree::~CVariableTree() = default;

CString CVariableTree::ValueOf(HTREEITEM item) const {
  auto it = m_values.find(item);
  return it == m_values.end() ? CString() : it->second;
}

BOOL CVariableTree::GetItem(LV_ITEM* pItem, BOOL bCopyText, BOOL bNotify) const {
  if (!SECTreeCtrl::GetItem(pItem, bCopyText, bNotify)) return FALSE;
  // Only the Value column's text is replaced; everything else is as the base class gives it.
  if (pItem->iSubItem != kValueColumn || !(pItem->mask & LVIF_TEXT)) return TRUE;
  // Rows come and go with expansion: values belong to the items.
  const HTREEITEM item = GetItemAt(pItem->iItem);
  auto it = m_values.find(item);
  // Static, so the pointer handed out stays valid after the call.
  static const char kNoValue[] = "";
  const char* text = it == m_values.end() ? kNoValue : static_cast<const char*>(it->second);
  // A refused edit shows beside the value, where it was typed.
  const CString refusal = RefusalOf(item);
  if (!refusal.IsEmpty()) {
    // m_shown holds the joined text so its pointer outlives the call: value "5" with refusal "not
    // set: x" shows "5   (not set: x)".
    m_shown = CString(text) + "   (" + refusal + ")";
    text = m_shown;
  }
  if (bCopyText && pItem->pszText && pItem->cchTextMax > 0) {
    std::strncpy(pItem->pszText, text, size_t(pItem->cchTextMax) - 1);
    // strncpy leaves no terminator when it cuts the text, so one is always written at the end.
    pItem->pszText[pItem->cchTextMax - 1] = '\0';
  } else {
    // The pointer is into stored text, good only until that text changes.
    pItem->pszText = const_cast<char*>(text);
  }
  return TRUE;
}

void CVariableTree::AssignRefused(int assignment, const char* why) {
  auto it = std::find_if(m_assignments.begin(), m_assignments.end(),
                         [assignment](const auto& cell) { return cell.second == assignment; });
  // 0 means the assignment was done at once, so it never names a cell.
  if (assignment == 0 || it == m_assignments.end()) return;
  const HTREEITEM item = it->first;
  m_assignments.erase(it);
  if (!IsValidHandle(item)) return;
  // The text stays until the cell is edited again, the item is deleted or values are forgotten.
  m_refusals[item].Format("not set: %s", why ? why : "");
  if (m_hWnd) Invalidate(TRUE);
}

CString CVariableTree::RefusalOf(HTREEITEM item) const {
  auto it = m_refusals.find(item);
  return it == m_refusals.end() ? CString() : it->second;
}

// All three maps forget the item, so nothing of a deleted item stays behind.
void CVariableTree::NotifyDeleteItem(HTREEITEM hItem) {
  m_refusals.erase(hItem);
  m_assignments.erase(hItem);
  m_values.erase(hItem);
  SECTreeCtrl::NotifyDeleteItem(hItem);
}

namespace {

// The rows of a cut array's rest ask for this many elements at a time
// (gdb's own print limit).
constexpr long long kMoreElements = 200;

// An element range "BASE[FIRST]@COUNT": its base and first index; false
// for any other expression.
bool ReadElementRange(const CString& expression, CString* base, long long* first) {
  // "a[200]@200": the "]@" is followed only by digits, '[' sits before it with digits between,
  // giving the base "a" and the first index 200. "[5]@3", "a[]@3", "a[x]@3" and "a[1]@" are
  // refused.
  const std::string text = static_cast<const char*>(expression);
  const size_t at = text.rfind("]@");
  if (at == std::string::npos || at + 2 >= text.size() ||
      text.find_first_not_of("0123456789", at + 2) != std::string::npos)
    return false;
  const size_t open = text.rfind('[', at);
  if (open == std::string::npos || open == 0 || open + 1 == at ||
      text.find_first_not_of("0123456789", open + 1) < at)
    return false;
  *base = text.substr(0, open).c_str();
  *first = std::stoll(text.substr(open + 1, at - open - 1));
  return true;
}

}  // namespace

void CVariableTree::SetValue(const char* name, const char* valueText, const char* typeText, HTREEITEM node) {
  // With a node only that node's entry counts; a name is looked up only for an answer without one.
  CExpressionEntry* entry = node ? m_variables.FindByNode(node) : m_variables.FindByName(name);
  if (node && !entry) return;
  if (entry) {
    // A new type may lay its members out differently, so the old members go before the new ones
    // are read.
    if (!entry->HasType(typeText)) {
      ClearMembers(*entry);
      entry->SetType(typeText);
    }
  } else {
    entry = m_variables.Append(name, InsertItem(name));
    entry->SetType(typeText);
  }
  // An element range names its elements by their own indices.
  CString base;
  long long first = 0;
  // "a[200]@200" gives 200, so its elements are named "[200]", "[201]" and on; any other
  // expression counts from 0.
  if (!ReadElementRange(entry->name, &base, &first)) first = 0;
  // A text the reader cannot take apart shows as it came: no box stops
  // the debugger's answers.
  ApplyValue(*entry, ParseValueText(valueText, first));
  // The control does not hold the values, so it is repainted to show them.
  if (m_hWnd) Invalidate(TRUE);
}

void CVariableTree::ForgetValues() {
  // The rows keep their entries; only the texts are emptied.
  for (auto& [item, value] : m_values) value.Empty();
  m_refusals.clear();
  m_assignments.clear();
  if (m_hWnd) Invalidate(TRUE);
}

void CVariableTree::ApplyValue(CExpressionEntry& entry, const ParsedValue& value) {
  m_values[entry.node] = value.text.c_str();
  std::vector<std::string> kept;
  // Each member's name is kept so DropMembersBut can tell which old members the new value still
  // has.
  for (const ParsedMember& member : value.members) {
    ApplyMember(entry, member.name.c_str(), member.value);
    kept.push_back(member.name);
  }
  // moreFrom 0 or above marks a cut array: its rest row is named after the first missing index and
  // kept like any member.
  if (value.moreFrom >= 0) {
    ParsedValue more;
    more.text = kMoreValueText;
    const std::string name = MoreRowName(value.moreFrom);
    ApplyMember(entry, name.c_str(), more);
    kept.push_back(name);
  }
  DropMembersBut(entry, kept);
}

void CVariableTree::ApplyMember(CExpressionEntry& entry, const char* name, const ParsedValue& value) {
  // The children list is made on the first member and dropped again by DropMembersBut when none
  // stays.
  if (!entry.children) entry.children = std::make_unique<CVariableList>();
  CExpressionEntry* child = entry.children->FindByName(name);
  if (!child) child = entry.children->Append(name, InsertItem(name, entry.node));
  ApplyValue(*child, value);
}

void CVariableTree::DropMembersBut(CExpressionEntry& entry, const std::vector<std::string>& kept) {
  if (!entry.children) return;
  // A member the new value no longer has (a vector grown shorter) goes.
  std::vector<CExpressionEntry*> gone;
  for (POSITION pos = entry.children->GetHeadPosition(); pos;) {
    CExpressionEntry* child = entry.children->GetNext(pos);
    // Each child is looked for in the kept names in turn, so the cost grows with children times
    // members.
    if (std::find(kept.begin(), kept.end(), static_cast<const char*>(child->name)) == kept.end())
      gone.push_back(child);
  }
  for (CExpressionEntry* child : gone) {
    // The item goes before the entry is freed, since Free deletes the entry that holds it.
    DeleteItem(child->node);
    entry.children->Free(child);
  }
  if (entry.children->IsEmpty()) entry.children.reset();
}

void CVariableTree::ClearMembers(CExpressionEntry& entry) {
  while (HTREEITEM child = GetChildItem(entry.node)) DeleteItem(child);
  entry.children.reset();
}

// 200 gives "[200...]".
std::string CVariableTree::MoreRowName(long long from) { return "[" + std::to_string(from) + "...]"; }

bool CVariableTree::IsMoreRow(HTREEITEM item, long long* from) {
  // A rest row needs the rest value text and a name "[digits...]"; six characters is the shortest,
  // "[2...]". "[200...]" gives 200.
  if (!item || ValueOf(item) != kMoreValueText) return false;
  const std::string name = static_cast<const char*>(GetItemText(item));
  if (name.size() < 6 || name.front() != '[' || name.compare(name.size() - 4, 4, "...]") != 0) return false;
  const std::string digits = name.substr(1, name.size() - 5);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  *from = std::stoll(digits);
  return true;
}

std::string CVariableTree::TypeTextOf(HTREEITEM item) {
  const HTREEITEM parent = GetParentItem(item);
  // Top-level items carry their type in their entry; a member's type is read from its owner's, up
  // to the top.
  if (!parent || parent == TVI_ROOT) {
    const CExpressionEntry* entry = m_variables.FindByNode(item);
    return entry && entry->type ? static_cast<const char*>(*entry->type) : "";
  }
  const std::string name = static_cast<const char*>(GetItemText(item));
  const std::string owner = TypeTextOf(parent);
  // A name starting with '[' is an element, any other a member.
  return !name.empty() && name.front() == '[' ? ElementTypeOf(owner) : MemberTypeOf(owner, name);
}

long long CVariableTree::ArrayEndOf(HTREEITEM array) {
  // The length comes from the type text when it has one, otherwise from counting the value text;
  // both unknown gives -1.
  long long length = ArrayLengthOf(TypeTextOf(array));
  if (length < 0) length = ContainerLengthOf(static_cast<const char*>(ValueOf(array)));
  if (length < 0) return -1;
  // An element range counts from its first index.
  const HTREEITEM parent = GetParentItem(array);
  CString base;
  long long first = 0;
  // Only a top-level range counts from its first index: length 200 at "a[200]@200" ends at 400.
  if ((parent && parent != TVI_ROOT) || !ReadElementRange(GetItemText(array), &base, &first)) first = 0;
  return first + length;
}

CString CVariableTree::MoreRowExpression(HTREEITEM item) {
  long long from = 0;
  HTREEITEM array = GetParentItem(item);
  if (!IsMoreRow(item, &from) || !array || array == TVI_ROOT) return CString();
  // Never past the array's end, where its length is known.
  long long count = kMoreElements;
  const long long end = ArrayEndOf(array);
  // A rest row "[200...]" under an array ending at 250 asks for min(200, 50) = 50 elements; an end
  // at or before 200 gives no expression.
  if (end >= 0) count = std::min(count, end - from);
  if (count <= 0) return CString();
  CString expression;
  // The base is used so a rest row under "a[200]@200" asks for "a[400]@…", not a range of that
  // range.
  expression.Format("%s[%lld]@%lld", static_cast<const char*>(BaseExpressionOf(array)), from, count);
  return expression;
}

BOOL CVariableTree::WatchMoreElements(HTREEITEM item) {
  const CString expression = MoreRowExpression(item);
  if (expression.IsEmpty() || !m_pRequester) return FALSE;
  // An expression already watched is not asked again, but the click still counts as handled.
  if (!m_variables.FindByName(expression)) m_pRequester->RequestWatchValue(expression, nullptr);
  return TRUE;
}

void CVariableTree::OnLButtonDblClk(UINT nFlags, CPoint point) {
  UINT flags = 0;
  const HTREEITEM item = HitTest(point.x, point.y, &flags);
  // A rest row takes the double click; any other row gets the base class's handling.
  if (item && WatchMoreElements(item)) return;
  SECTreeCtrl::OnLButtonDblClk(nFlags, point);
}

CString CVariableTree::BaseExpressionOf(HTREEITEM item) {
  // An element range's elements are the base's: "a[200]@200" holds a[200].
  const HTREEITEM parent = GetParentItem(item);
  CString base;
  long long first = 0;
  // Only a top-level range has a base of its own: "a[200]@200" gives "a".
  if ((!parent || parent == TVI_ROOT) && ReadElementRange(GetItemText(item), &base, &first)) return base;
  return ExpressionOf(item);
}

CString CVariableTree::ExpressionOf(HTREEITEM item) {
  const HTREEITEM parent = GetParentItem(item);
  const CString name = GetItemText(item);
  if (!parent || parent == TVI_ROOT) return name;
  const CString owner = BaseExpressionOf(parent);
  // "x" under "s" gives "s.x"; "[2]" under "arr" gives "arr[2]"; "[201]" under "a[200]@200" gives
  // "a[201]".
  return name.Left(1) == "[" ? owner + name : owner + "." + name;
}

void CVariableTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Delete removes the selected expression and is not passed on.
  if (nChar == VK_DELETE) {
    DeleteSelected();
    return;
  }
  if (nChar == VK_RETURN && WatchMoreElements(GetSelectedItem())) return;
  SECTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CVariableTree::DeleteSelected() {
  HTREEITEM item = GetSelectedItem();
  // Members come back with the next value: only whole expressions go.
  CExpressionEntry* entry = item ? m_variables.FindByNode(item) : nullptr;
  if (!entry) return;
  DeleteItem(item);
  m_variables.Free(entry);
}

BOOL CVariableTree::NotifyEndLabelEdit(int nRow, int nSubItem, CString* pText, BOOL bAccept) {
  HTREEITEM item = GetItemAt(nRow);
  // A cancelled edit, or one whose row no longer holds a valid item, is refused with FALSE.
  if (!bAccept || !pText || !item || !IsValidHandle(item)) return FALSE;
  if (nSubItem == kNameColumn) return EditName(item, *pText);
  if (nSubItem == kValueColumn) return EditValue(item, *pText);
  return FALSE;
}

BOOL CVariableTree::EditName(HTREEITEM item, const CString& text) {
  CExpressionEntry* entry = m_variables.FindByNode(item);
  if (!entry || text.IsEmpty()) return FALSE;
  // The old members, type and value belong to the old expression and go before the new one is
  // asked for.
  ClearMembers(*entry);
  m_variables.Rename(entry, text);
  entry->type.reset();
  SetItemText(item, text);
  m_values[item] = "";
  // The item goes with the request, so the answer lands on this entry even if another has the same
  // name.
  if (m_pRequester) m_pRequester->RequestWatchValue(text, item);
  return TRUE;
}

namespace {

constexpr char kWatchCaption[] = "MIRT";
constexpr char kWatchCannotAssign[] = "This session cannot assign values.";

// A whole number the session's evaluators cannot take exactly.
constexpr char kWatchNotExact[] =
    "\"%s\" cannot be assigned exactly: this session takes whole numbers up to 2^53.";
// A number a board register cannot hold.
constexpr char kWatchNotInRegister[] = "\"%s\" does not fit the register: it takes whole numbers of %d bits.";

// Whether a register of `bits` holds the number: a whole number, negative
// ones as their two's complement.
bool FitsRegister(const EditedNumber& number, int bits) {
  // A width of 0 or less does not limit the number.
  if (bits <= 0) return true;
  const double limit = std::ldexp(1.0, bits);
  // For 8 bits the range is -128 to 255: negative values down to half the limit, others below it.
  return number.exactInDouble && number.value == std::trunc(number.value) && number.value >= -limit / 2 &&
         number.value < limit;
}

}  // namespace

BOOL CVariableTree::EditValue(HTREEITEM item, const CString& text) {
  m_refusals.erase(item);
  // Dropping the cell's unanswered assignment means a late refusal of the earlier edit finds no
  // cell.
  m_assignments.erase(item);
  EditedNumber number;
  CString problem;
  // Text that is no number is refused with a message and the cell keeps its value.
  if (!ReadEditedNumber(text, &number, &problem)) {
    DebugMessageBox(problem, kWatchCaption, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  const CString expression = ExpressionOf(item);
  int assignment = 0;
  const AssignResult result = Assign(expression, number, &assignment);
  if (result != AssignResult::kAssigned) {
    if (result == AssignResult::kNotExact)
      problem.Format(kWatchNotExact, static_cast<const char*>(number.exact));
    if (result == AssignResult::kNotInRegister)
      problem.Format(kWatchNotInRegister, static_cast<const char*>(number.exact),
                     RegisterBitsByName(expression));
    // A session that cannot assign gets the fixed text; the other refusals say which number and
    // why.
    DebugMessageBox(result == AssignResult::kCannot ? kWatchCannotAssign : static_cast<const char*>(problem),
                    kWatchCaption, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // Kept so a later refusal of this assignment finds its cell.
  if (assignment != 0) m_assignments[item] = assignment;
  // The cell shows the typed text until a new value comes.
  m_values[item] = text;
  if (m_bRefreshAfterEdit && m_pRequester) m_pRequester->RefreshAll();
  return TRUE;
}

// A board session assigns through its evaluators, which take a double; a
// host session (gdb) through its debugger, which takes the number's text.
CVariableTree::AssignResult CVariableTree::Assign(const CString& expression, const EditedNumber& number,
                                                  int* assignment) {
  if (m_assign == WatchAssign::kRegisters) {
    if (!g_pDebugAccess) return AssignResult::kCannot;
    // The register's width comes from its name, as in the message for a number that does not fit.
    if (!FitsRegister(number, RegisterBitsByName(expression))) return AssignResult::kNotInRegister;
    g_pDebugAccess->SetRegisterByName(expression, number.value);
    return AssignResult::kAssigned;
  }
  if (m_pEval) {
    // A number a double cannot hold exactly is refused before anything is written.
    if (!number.exactInDouble) return AssignResult::kNotExact;
    // Without a register block the context is a default CAddr.
    const CAddr context = m_pRegisters ? m_pRegisters->code : CAddr();
    m_pEval->Write(expression, &context, number.value);
    return AssignResult::kAssigned;
  }
  *assignment = g_pCurrentDebugger ? g_pCurrentDebugger->AssignWatch(expression, number.exact) : 0;
  return *assignment != 0 ? AssignResult::kAssigned : AssignResult::kCannot;
}
