/*
 * A docking bar that owns a watch tree and is the tree's requester. RequestWatchValue either hands
 * the request to the frame's requester, or asks the current debugger and queues the expression and
 * its item here. OnWatchValue then takes the oldest queued request and gives its value to the
 * tree. Answers are matched to requests by order alone, so they must come back in the order the
 * requests went out. Register text takes another path: each "NAME = VALUE" line goes to the tree
 * by name, with no queue.
 */
#include "app/bars/variable_control_bar.h"

#include <cstring>
#include <string>

#include "debugger/session/debugger.h"

BEGIN_MESSAGE_MAP(CVariableControlBar, SECControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr int kVariableNameWidth = 90;
constexpr int kVariableValueWidth = 160;

}  // namespace

CVariableControlBar::CVariableControlBar(WatchRefresh refresh, WatchAssign assign)
    : m_tree(refresh, assign), m_pending(10) {
  // The tree's own requests (a renamed expression, an array's next elements) go through the bar
  // and are queued like any other.
  m_tree.SetRequester(this);
}

CVariableControlBar::~CVariableControlBar() = default;

void CVariableControlBar::SetName(const char* name) {
  m_name = name;
  // Before the tree is a window only the name is kept; OnCreate reads it for the heading.
  if (m_tree.m_hWnd) m_tree.SetColumnHeading(CVariableTree::kNameColumn, NameColumnTitle());
}

const char* CVariableControlBar::NameColumnTitle() const {
  // The pointer is the buffer of m_name, so it is only good until the name changes.
  return m_name.IsEmpty() ? "Name" : static_cast<const char*>(m_name);
}

int CVariableControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (SECControlBar::OnCreate(lpcs) == -1) return -1;
  // Made at zero size; OnSize moves it to the bar's inside.
  if (!m_tree.Create(WS_CHILD | WS_VISIBLE, 0, CRect(0, 0, 0, 0), this, CVariableTree::kControlId)) return -1;
  m_tree.SetTreeStyle(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS);
  m_tree.SetExtendedStyle(kSECTreeExHeader);
  // A click anywhere in a row selects it, and on a value cell arms its edit.
  m_tree.SetListStyleEx(m_tree.GetListStyleEx() | LVXS_FULLROWSELECT);
  m_tree.SetColumnHeading(CVariableTree::kNameColumn,
                          m_name.IsEmpty() ? "Name" : static_cast<const char*>(m_name));
  m_tree.SetColumnWidth(CVariableTree::kNameColumn, kVariableNameWidth);
  m_tree.InsertColumn(CVariableTree::kValueColumn, "Value", LVCFMT_LEFT, kVariableValueWidth,
                      CVariableTree::kValueColumn);
  return 0;
}

void CVariableControlBar::OnSize(UINT nType, int cx, int cy) {
  SECControlBar::OnSize(nType, cx, cy);
  // The bar can be sized before OnCreate has made the tree; then there is nothing to move.
  if (!m_tree.m_hWnd) return;
  CRect inside;
  GetInsideRect(inside);
  m_tree.MoveWindow(inside);
}

BOOL CVariableControlBar::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(client);
  pDC->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
  return SECControlBar::OnEraseBkgnd(pDC);
}

void CVariableControlBar::AddPendingRequest(const char* expression, HTREEITEM node) {
  m_pending.AddTail(CWaiting{expression, node});
}

void CVariableControlBar::OnWatchValue(const char* valueText, const char* typeText) {
  if (m_pending.IsEmpty()) return;
  // Oldest first: the head is the request this answer belongs to.
  const CWaiting request = m_pending.RemoveHead();
  // A null node makes the tree find the expression by name, adding a row when it is new.
  m_tree.SetValue(request.expression, valueText, typeText, request.node);
}

void CVariableControlBar::SetRegisterText(const char* text) {
  // A null text reads as empty: no rows change.
  const char* line = text ? text : "";
  while (*line) {
    const char* end = std::strstr(line, "\r\n");
    // The last line may lack CR LF; it then runs to the string's end. "PC = 10\r\nSP = 20" gives
    // the rows "PC = 10" and "SP = 20".
    const char* stop = end ? end : line + std::strlen(line);
    const std::string row(line, size_t(stop - line));
    const size_t equals = row.find(" = ");
    // A line without " = " is skipped. "PC = 10" splits at 2 into the name "PC" and the value
    // "10", set by name with no type.
    if (equals != std::string::npos)
      m_tree.SetValue(row.substr(0, equals).c_str(), row.substr(equals + 3).c_str(), nullptr, nullptr);
    line = end ? end + 2 : stop;
  }
}

void CVariableControlBar::RequestWatchValue(const char* name, HTREEITEM node) {
  // The frame both asks and queues, so nothing is queued here.
  if (m_pFrameRequester) {
    m_pFrameRequester->RequestWatchValue(name, node);
    return;
  }
  // Without a debugger nothing is asked or queued.
  if (!g_pCurrentDebugger) return;
  g_pCurrentDebugger->EvaluateWatch(name);
  AddPendingRequest(name, node);
}

void CVariableControlBar::RefreshAll() {
  // Only top-level expressions are asked for; members come back with their owner's value.
  for (POSITION pos = m_tree.Variables().GetHeadPosition(); pos;) {
    const CExpressionEntry* entry = m_tree.Variables().GetNext(pos);
    RequestWatchValue(entry->name, entry->node);
  }
}
