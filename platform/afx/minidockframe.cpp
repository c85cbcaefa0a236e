/*
 * Floating frame that holds a single dock bar for control bars torn off a docking frame. Create
 * builds the frame, then the dock bar under the docking frame, then moves the bar into itself.
 * Layout and title follow the dock bar. Caption and border drags go to the first docked bar's dock
 * context, and menu keys go to the owning frame. A free function shifts any floating frame back
 * inside the virtual desktop.
 */
#include "platform/afx/minidockframe.h"

#include <algorithm>
#include <cstdint>

#include "platform/afx/dockcontext.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
ON_WM_CLOSE()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONDBLCLK()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) { m_wndDockBar.m_bAutoDelete = FALSE; }

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
  // Held TRUE through creation so layout requests raised by it are ignored until the dock bar is
  // in place.
  m_bInRecalcLayout = TRUE;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_MOVEFRAME | MFS_4THICKFRAME | MFS_SYNCACTIVE |
                MFS_BLOCKSYSMENU | FWS_SNAPTOBARS;
  // Dynamic-size bars drop MFS_MOVEFRAME.
  if (dwBarStyle & CBRS_SIZE_DYNAMIC) style &= ~MFS_MOVEFRAME;
  if (!CreateEx(0, nullptr, "", style, rectDefault, pParent)) {
    m_bInRecalcLayout = FALSE;
    return FALSE;
  }
  // A bar aligned left or right floats in a vertical dock bar; any other bar floats in a
  // horizontal one.
  DWORD dockStyle = (dwBarStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
  dockStyle |= dwBarStyle & CBRS_FLOAT_MULTI;
  // Made with the docking frame as parent (so it joins that frame's bars), then moved here.
  if (!m_wndDockBar.Create(pParent, WS_CHILD | WS_VISIBLE | dockStyle, AFX_IDW_DOCKBAR_FLOAT)) {
    m_bInRecalcLayout = FALSE;
    return FALSE;
  }
  m_wndDockBar.SetParent(this);
  m_bInRecalcLayout = FALSE;
  return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL bNotify) {
  if (m_bInRecalcLayout) return;
  CMiniFrameWnd::RecalcLayout(bNotify);
  CString title;
  GetDockBar()->GetWindowText(title);
  // The dock bar's title is cut to 260 characters before it becomes the caption.
  if (title.GetLength() > 260) title = title.Left(260);
  SetWindowText(title);
}

void CMiniDockFrameWnd::RecalcLayoutAt(int x, int y, BOOL) {
  if (m_bInRecalcLayout) return;
  // Idle layout flags are cleared so a pending idle pass does not redo this layout.
  m_nIdleFlags &= ~(idleLayout | idleNotify);
  m_bInRecalcLayout = TRUE;
  CRect rect(0, 0, 32767, 32767);
  // Bars are first measured against a practically unbounded rectangle, then placed inside the
  // border, and the window is sized to what they need at x, y.
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rect, &rect, FALSE);
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder, &rect, TRUE);
  CalcWindowRect(&rect);
  SetWindowPos(nullptr, x, y, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  m_bInRecalcLayout = FALSE;
  CString title;
  GetDockBar()->GetWindowText(title);
  SetWindowText(title);
}

// Closing hides the bars rather than destroying the frame.
void CMiniDockFrameWnd::OnClose() { GetDockBar()->ShowAll(FALSE); }

CControlBar* CMiniDockFrameWnd::FirstBar() {
  CDockBar* dock = GetDockBar();
  // Scans from index 1 and returns the first docked bar, or null when none is docked.
  for (int i = 1; i < dock->m_arrBars.GetSize(); ++i)
    if (CControlBar* bar = dock->GetDockedControlBar(i)) return bar;
  return nullptr;
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (nHitTest == HTCAPTION) {
    // A caption drag moves a bar only when the frame holds just one bar; a border drag resizes
    // through the first bar in either case.
    if (!(GetDockBar()->m_dwStyle & CBRS_FLOAT_MULTI)) {
      CControlBar* bar = FirstBar();
      if (bar && bar->m_pDockContext) {
        bar->m_pDockContext->StartDrag(point);
        return;
      }
    }
  } else if (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT) {
    CControlBar* bar = FirstBar();
    if (bar && bar->m_pDockContext) {
      bar->m_pDockContext->StartResize(static_cast<int>(nHitTest), point);
      return;
    }
  }
  CMiniFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  if (nHitTest == HTCAPTION && !(GetDockBar()->m_dwStyle & CBRS_FLOAT_MULTI)) {
    CControlBar* bar = FirstBar();
    if (bar && bar->m_pDockContext) {
      bar->m_pDockContext->ToggleDocking();
      return;
    }
  }
  CMiniFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}

namespace {

// The keys of a menu bar that reach a floating frame, its own or passed up
// by its children: Alt with a letter (as SC_KEYMENU), F10 and a lone Alt's
// release. Alt+Space stays: it asks for the frame's own system menu.
bool IsMenuKey(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCHAR:
      return wParam != ' ';
    case WM_SYSCOMMAND:
      // Alt+Space arrives as SC_KEYMENU with a space in lParam, and is left to the frame's own
      // system menu.
      return (wParam & 0xFFF0) == SC_KEYMENU && lParam != ' ';
    case WM_SYSKEYDOWN:
      // F10 with Shift held is not taken.
      return wParam == VK_F10 && !(::GetKeyState(VK_SHIFT) & 0x8000);
    case WM_SYSKEYUP:
      return wParam == VK_MENU;
    default:
      return false;
  }
}

}  // namespace

LRESULT CMiniDockFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The frame has no menu: the docking frame's menu takes its menu keys.
  if (HWND docking = ::GetWindow(m_hWnd, GW_OWNER); docking && IsMenuKey(message, wParam, lParam)) {
    if (message == WM_SYSCHAR)
      return ::SendMessage(docking, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
    return ::SendMessage(docking, message, wParam, lParam);
  }
  if (message == WM_NCHITTEST) {
    // A dynamic bar resizes from every border.
    LRESULT hit = CMiniFrameWnd::WindowProc(message, wParam, lParam);
    // The border hit is mapped to a side by the frame width: a point within that width of the left
    // edge gives HTLEFT, and a point matching no other side gives HTBOTTOM.
    if (hit == HTBORDER && (GetDockBar()->m_dwStyle & CBRS_SIZE_DYNAMIC)) {
      CRect w;
      GetWindowRect(&w);
      CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      int b = ::GetSystemMetrics(SM_CXFRAME);
      if (p.x < w.left + b) return HTLEFT;
      if (p.x >= w.right - b) return HTRIGHT;
      if (p.y < w.top + b) return HTTOP;
      return HTBOTTOM;
    }
    return hit;
  }
  return CMiniFrameWnd::WindowProc(message, wParam, lParam);
}

void KeepFloatingFrameOnDesktop(CWnd* frame) {
  if (!frame || !frame->m_hWnd) return;
  RECT r{};
  frame->GetWindowRect(&r);
  const int64_t left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int64_t right = left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int64_t bottom = top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // The size as the window has it, also where its far edge passed the
  // coordinates' end and wrapped.
  const auto extent = [](LONG from, LONG to) {
    // The difference is taken modulo 2^32 and read as a signed 32-bit value, so a right edge that
    // wrapped past the maximum still gives the true width.
    return int64_t{static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from))};
  };
  const int64_t width = extent(r.left, r.right), height = extent(r.top, r.bottom);
  // The far edge is pulled back first and the near edge wins last, so a frame larger than the
  // desktop lines up at its left or top. On a desktop spanning 0 to 1920, a 400 pixel wide frame
  // at 1700 moves to 1520.
  const int64_t x = std::max(left, std::min<int64_t>(r.left, right - width));
  const int64_t y = std::max(top, std::min<int64_t>(r.top, bottom - height));
  if (x != r.left || y != r.top)
    frame->SetWindowPos(nullptr, static_cast<int>(x), static_cast<int>(y), 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
