// SECDockState's records of bars floating in the main window: the dock bar
// of each MDI child that holds them, with the child's placement.
#include "framework/sec_dock_bar.h"
#include "framework/sec_dock_state.h"
#include "framework/sec_mdi_child_wnd.h"
#include "framework/sec_mdi_float_pos.h"
#include "framework/sec_mdi_frame_wnd.h"
#include "platform/ui/ui.h"

namespace {

// The dock bar of the MDI child a bar floats in, or null.
SECDockBar* MDIChildDockBarOf(CControlBar* pBar) {
  return pBar && SECIsMDIChildDockBar(pBar->m_pDockBar) ? static_cast<SECDockBar*>(pBar->m_pDockBar)
                                                        : nullptr;
}

// A placement read whole, with a rectangle a child can take.
bool HasNormalRect(const WINDOWPLACEMENT& wp) {
  const CRect r(wp.rcNormalPosition);
  return wp.length == sizeof(WINDOWPLACEMENT) && r.Width() > 0 && r.Height() > 0;
}

// The rectangle, in the MDI client's coordinates, the child is put back
// at: the saved one, else (a record without a placement) the size it took
// from its bar at the saved place. Its top-left corner lies within the
// client area.
CRect PlaceFor(CMDIChildWnd* child, HWND client, const SECControlBarInfo& info) {
  CRect rect;
  child->GetWindowRect(&rect);
  ::MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&rect), 2);
  if (HasNormalRect(info.m_wpMDIChild))
    rect = info.m_wpMDIChild.rcNormalPosition;
  else if (info.m_pointPos.x != -1 && info.m_pointPos.y != -1)
    rect.OffsetRect(info.m_pointPos - rect.TopLeft());
  CRect area;
  ::GetClientRect(client, &area);
  rect.OffsetRect(SECClampMDIFloatPos(rect.TopLeft(), area.Size()) - rect.TopLeft());
  return rect;
}

}  // namespace

void SECDockState::GetMDIChildRecords(CFrameWnd* pFrame) {
  CPtrList recorded;
  for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos;) {
    SECDockBar* dock = MDIChildDockBarOf(static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos)));
    CFrameWnd* child = dock ? dock->GetParentFrame() : nullptr;
    if (!child || recorded.Find(dock)) continue;
    recorded.AddTail(dock);
    SECControlBarInfo* info = CreateBarInfo(m_pManager);
    dock->CControlBar::GetBarInfo(info);
    info->m_bMDIChild = TRUE;
    info->m_wpMDIChild.length = sizeof(WINDOWPLACEMENT);
    child->GetWindowPlacement(&info->m_wpMDIChild);
    // Its place in the main window's client area: a form that keeps no
    // placement still puts the child back there.
    info->m_pointPos = CRect(info->m_wpMDIChild.rcNormalPosition).TopLeft();
    m_arrBarInfo.Add(info);
  }
}

CControlBar* SECDockState::CreateMDIChildDockBar(CFrameWnd* pFrame) {
  auto* frame = dynamic_cast<SECMDIFrameWnd*>(pFrame);
  CMDIChildWnd* child = frame && frame->m_hWndMDIClient ? frame->CreateControlBarMDIChild() : nullptr;
  CWnd* dock = child ? child->GetDlgItem(AFX_IDW_DOCKBAR_FLOAT) : nullptr;
  if (SECIsMDIChildDockBar(dock)) return static_cast<CControlBar*>(dock);
  if (child) child->DestroyWindow();
  return nullptr;
}

void SECDockState::RestoreMDIChildPlacements(CFrameWnd* pFrame) {
  auto* frame = dynamic_cast<CMDIFrameWnd*>(pFrame);
  if (!frame || !frame->m_hWndMDIClient) return;
  for (int i = 0; i < RecordCount(); ++i) {
    SECControlBarInfo* info = Record(i);
    CWnd* dock = info->m_bMDIChild ? info->m_pBar : nullptr;
    if (!SECIsMDIChildDockBar(dock)) continue;
    auto* secDock = static_cast<SECDockBar*>(dock);
    auto* child = dynamic_cast<CMDIChildWnd*>(secDock->GetParentFrame());
    if (!child) continue;
    CControlBar* bar = SECBarChildBar(*secDock);
    if (!bar) {
      child->DestroyWindow();  // nothing came back into it
      continue;
    }
    SECBarChildSettle(child, bar);
    const CRect rect = PlaceFor(child, frame->m_hWndMDIClient, *info);
    child->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
    if (secDock->GetDockedVisibleCount() == 0) continue;  // shown with its bar
    child->ShowWindow(SW_SHOWNA);
    if (info->m_wpMDIChild.showCmd == SW_SHOWMAXIMIZED) frame->MDIMaximize(child);
  }
}
