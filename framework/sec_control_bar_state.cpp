// SECControlBar's saved state: filling and applying its layout record.
#include "framework/sec_control_bar.h"
#include "framework/sec_control_bar_info.h"
#include "framework/sec_control_bar_manager.h"
#include "framework/sec_dock_bar.h"
#include "framework/sec_dock_context.h"
#include "framework/sec_dock_row.h"
#include "platform/ui/ui.h"

// Fills the record from the live bar. The position, the Docking flag and the dock context's MRU
// data are filled only while the bar sits in a dock bar. The position is the window's top-left in
// that dock bar's client coordinates.
void SECControlBar::GetBarInfo(SECControlBarInfo* pInfo) {
  pInfo->m_pBar = this;
  // Only the low word of the control id is kept.
  pInfo->m_nBarID = static_cast<UINT>(LOWORD(GetDlgCtrlID()));
  pInfo->m_bVisible = IsVisible();
  pInfo->m_nMRUWidth = static_cast<UINT>(m_nMRUWidth);
  if (m_pDockBar) {
    CRect rect;
    GetWindowRect(&rect);
    m_pDockBar->ScreenToClient(&rect);
    pInfo->m_pointPos = rect.TopLeft();
    pInfo->m_bDocking = TRUE;
    if (m_pDockContext) {
      pInfo->m_uMRUDockID = m_pDockContext->m_uMRUDockID;
      pInfo->m_rectMRUDockPos = m_pDockContext->m_rectMRUDockPos;
      pInfo->m_dwMRUFloatStyle = m_pDockContext->m_dwMRUFloatStyle;
      pInfo->m_ptMRUFloatPos = m_pDockContext->m_ptMRUFloatPos;
    }
  }
  pInfo->m_szMRUFloat = m_szFloat;
  pInfo->m_szMRUHorzDock = m_szHorzDock;
  pInfo->m_szMRUVertDock = m_szVertDock;
  pInfo->m_dwMRUDockingState = m_dwMRUDockingState;
  pInfo->m_dwDockStyle = m_dwDockStyle;
  // The float share widens to double, and ShareText then writes it in millionths.
  pInfo->m_dblPctWidth = m_fPctWidth;
  pInfo->m_dwStyle = m_dwStyle;
  pInfo->m_dwExStyle = m_dwExStyle;
  // The type lets a load make the bar's extension record (a tool bar's buttons).
  if (m_pManager) pInfo->m_nTypeID = m_pManager->GetBarTypeID(this);
  if (auto* context = dynamic_cast<SECDockContext*>(m_pDockContext))
    pInfo->m_bPrevFloating = context->m_bMDIFloatOrigin;
  pInfo->m_strClassName = GetRuntimeClass()->m_lpszClassName;
  GetWindowText(pInfo->m_strWindowName);
  // The extension hook runs last, so it sees every framework field already filled.
  GetBarInfoEx(pInfo);
}

namespace {
constexpr int kMaxBarSize = 32767;

// A saved size the bar can take: at least its minimum across and along, at
// most what a window can be; otherwise the bar's default size.
CSize PossibleSize(CSize saved, int minCx, int minCy) {
  // Both limits must hold. For a horizontal dock, cx must be at least kMinBarLength and cy at
  // least kMinRowThickness; the vertical size swaps them. A size of (0, 0), as a missing key
  // reads, fails and takes the default size.
  const bool possible =
      saved.cx >= minCx && saved.cy >= minCy && saved.cx <= kMaxBarSize && saved.cy <= kMaxBarSize;
  return possible ? saved : CSize(SECControlBar::s_cxDefault, SECControlBar::s_cyDefault);
}
}  // namespace

void SECControlBar::SetBarInfo(SECControlBarInfo* pInfo, CFrameWnd* pFrameWnd) {
  m_nMRUWidth = static_cast<int>(pInfo->m_nMRUWidth);
  m_szFloat = PossibleSize(pInfo->m_szMRUFloat, sec_dock::kMinBarLength, sec_dock::kMinBarLength);
  m_szHorzDock = PossibleSize(pInfo->m_szMRUHorzDock, sec_dock::kMinBarLength, sec_dock::kMinRowThickness);
  m_szVertDock = PossibleSize(pInfo->m_szMRUVertDock, sec_dock::kMinRowThickness, sec_dock::kMinBarLength);
  m_dwMRUDockingState = pInfo->m_dwMRUDockingState;
  m_dwDockStyle = pInfo->m_dwDockStyle;
  m_fPctWidth = static_cast<float>(pInfo->m_dblPctWidth);
  // A style that could not be read is not applied, so the bar keeps its own.
  if (pInfo->m_bStyleKnown) SetBarStyle(pInfo->m_dwStyle);
  // MRU docking data is copied only when the record was taken while docked and the bar has a dock
  // context.
  if (pInfo->m_bDocking && m_pDockContext) {
    m_pDockContext->m_uMRUDockID = pInfo->m_uMRUDockID;
    m_pDockContext->m_rectMRUDockPos = pInfo->m_rectMRUDockPos;
    m_pDockContext->m_dwMRUFloatStyle = pInfo->m_dwMRUFloatStyle;
    m_pDockContext->m_ptMRUFloatPos = pInfo->m_ptMRUFloatPos;
    if (auto* context = dynamic_cast<SECDockContext*>(m_pDockContext))
      context->m_bMDIFloatOrigin = pInfo->m_bPrevFloating;
  }
  SetBarInfoEx(pInfo, pFrameWnd);
  // The size is never changed here, and the window is shown or hidden as recorded.
  UINT flags =
      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (pInfo->m_bVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  // A bar outside a dock bar is not moved, since the saved position is relative to a dock bar.
  if (!m_pDockBar) flags |= SWP_NOMOVE;
  // Clearing a pending delayed show or hide stops it from later undoing the visibility set here.
  m_nStateFlags &= ~(delayHide | delayShow);
  SetWindowPos(nullptr, pInfo->m_pointPos.x, pInfo->m_pointPos.y, 0, 0, flags);
}
