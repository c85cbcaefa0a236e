/*
 * Places a newly created MDI child at a saved rectangle and shows it with a saved show state. The
 * saved values come from the application's reopen fields.
 */
#include "app/shell/child_frame.h"

#include "app/shell/mirt2_app.h"
#include "app/shell/placement_text.h"

IMPLEMENT_DYNCREATE(CChildFrame, SECWorksheet)

namespace {

// The main frame's MDI client area: the area child placements are
// measured in.
RECT MdiClientArea() {
  // The empty rectangle stands when there is no MDI main frame or client window yet.
  RECT area{};
  auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  if (!frame || !frame->m_hWndMDIClient) return area;
  ::GetClientRect(frame->m_hWndMDIClient, &area);
  return area;
}

}  // namespace

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  CMirt2App* app = GetMirt2App();
  RECT rect{};
  // The saved rectangle is used only when it parses and IsUsablePlacement accepts it against the
  // client area and the system's minimum tracking size. Otherwise the default placement stays.
  if (app && ParsePlacementRect(app->m_reopenRect, rect) &&
      IsUsablePlacement(rect, MdiClientArea(),
                        SIZE{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)})) {
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
  }
  return SECWorksheet::PreCreateWindow(cs);
}

void CChildFrame::ActivateFrame(int) {
  CMirt2App* app = GetMirt2App();
  // Without an application object, the default show command -1 goes to ReopenShowCommand.
  SECWorksheet::ActivateFrame(ReopenShowCommand(app ? app->m_nReopenStatus : -1));
}
