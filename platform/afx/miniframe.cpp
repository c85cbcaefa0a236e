/*
 * A small tool frame that computes, draws and hit-tests its own border, caption and close box. The
 * border width and caption height come from the style bits and system metrics. The same sums
 * appear in CalcBorders (growing a client rectangle), WM_NCCALCSIZE (shrinking a window
 * rectangle), CaptionRect, HitTest and PaintNonClient, so a change to one must be made in all of
 * them. A non-client mouse press goes through HitTest's code to a caption move, a border resize or
 * a close command. WM_NCACTIVATE sets m_bActive, which picks the caption colours, and
 * FollowTheKeys runs after each idle update to keep the frame's activation in step with the
 * keyboard focus.
 */
#include "platform/afx/miniframe.h"

#include <algorithm>

#include "platform/afx/track_loop.h"
#include "platform/afx/winthread.h"

#include "platform/ui/cdc.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONDBLCLK()
ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd() = default;

// Any thick-frame bit gives the sizing-frame width, and a plain or dialog border gives
// SM_CXBORDER. The thick test comes first, so a style that has both uses the thick width.
int CMiniFrameWnd::BorderWidth(DWORD style) {
  if (style & (WS_THICKFRAME | MFS_THICKFRAME | MFS_4THICKFRAME)) return ::GetSystemMetrics(SM_CXFRAME);
  if (style & (WS_BORDER | WS_DLGFRAME)) return ::GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// The inverse of WM_NCCALCSIZE below. For example, with b=4 and cap=15 the client (0,0,100,50)
// becomes (-4,-19,104,54). The ex style is ignored.
void PASCAL CMiniFrameWnd::CalcBorders(LPRECT r, DWORD style, DWORD) {
  int b = BorderWidth(style);
  // WS_CAPTION is two bits, so the full value must match; WS_BORDER alone gives no caption.
  int cap = (style & WS_CAPTION) == WS_CAPTION ? ::GetSystemMetrics(SM_CYSMCAPTION) : 0;
  r->left -= b;
  r->right += b;
  r->top -= b + cap;
  r->bottom += b;
}

void CMiniFrameWnd::CalcWindowRect(LPRECT lpClientRect, UINT) {
  CalcBorders(lpClientRect, GetStyle(), GetExStyle());
}

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // A default class is registered only when the caller named none. It has CS_DBLCLKS so non-client
  // double-clicks arrive, an arrow cursor, and the button-face system colour (index + 1) as its
  // brush.
  if (!cs.lpszClass)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
  // The MFS_ thick bits are turned into WS_THICKFRAME for the system. A captioned frame gets the
  // tool-window ex style, which keeps it off the taskbar.
  if (cs.style & (MFS_4THICKFRAME | MFS_THICKFRAME)) cs.style |= WS_THICKFRAME;
  if ((cs.style & WS_CAPTION) == WS_CAPTION) cs.dwExStyle |= WS_EX_TOOLWINDOW;
  return TRUE;
}

BOOL CMiniFrameWnd::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, cls, name, style, rect, parent, id);
}

BOOL CMiniFrameWnd::CreateEx(DWORD ex, LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent,
                             UINT id) {
  m_strTitle = name ? name : "";
  // Widths in 64 bits: CW_USEDEFAULT is the smallest int.
  int x = rect.left, y = rect.top;
  int w = static_cast<int>(int64_t{rect.right} - rect.left),
      h = static_cast<int>(int64_t{rect.bottom} - rect.top);
  // A left edge of CW_USEDEFAULT marks the whole rectangle as unset, and the window is created at
  // the origin with zero size.
  if (rect.left == CW_USEDEFAULT) {
    x = y = 0;
    w = h = 0;
  }
  // Only a child window's menu slot carries the control id; a top-level frame gets no menu.
  HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
  return CWnd::CreateEx(ex, cls, name, style, x, y, w, h, parent ? parent->m_hWnd : nullptr, menu, nullptr);
}

BOOL CMiniFrameWnd::IsSizable() const {
  DWORD style = GetStyle();
  // A frame with MFS_4THICKFRAME but no MFS_THICKFRAME is not sizable, even though PreCreateWindow
  // gave it WS_THICKFRAME and so the thick border width.
  return (style & (WS_THICKFRAME | MFS_THICKFRAME)) &&
         !((style & MFS_4THICKFRAME) && !(style & MFS_THICKFRAME));
}

CRect CMiniFrameWnd::CaptionRect() const {
  CRect w;
  GetWindowRect(&w);
  int b = BorderWidth(GetStyle());
  // Without a caption the result is the empty rectangle at (b,b), which CloseBoxRect and
  // PaintNonClient treat as "no caption". With a caption, a window 200 wide and b=4 gives
  // (4,4,196,19) for a 15-pixel caption.
  if ((GetStyle() & WS_CAPTION) != WS_CAPTION) return CRect(b, b, b, b);
  return CRect(b, b, w.Width() - b, b + ::GetSystemMetrics(SM_CYSMCAPTION));
}

CRect CMiniFrameWnd::CloseBoxRect() const {
  CRect cap = CaptionRect();
  if (!(GetStyle() & WS_SYSMENU) || cap.IsRectEmpty()) return CRect(0, 0, 0, 0);
  // A square inset 2 pixels from the caption's top and right. A 15-pixel caption gives s=11 and
  // the box (right-13, top+2, right-2, top+13).
  int s = cap.Height() - 4;
  return CRect(cap.right - s - 2, cap.top + 2, cap.right - 2, cap.top + 2 + s);
}

LRESULT CMiniFrameWnd::HitTest(CPoint screen) const {
  CRect w;
  GetWindowRect(&w);
  if (!w.PtInRect(screen)) return HTNOWHERE;
  // The screen point is moved into window coordinates. The close box is tested before the caption
  // because it lies inside it, and the caption before the edges.
  CPoint p(screen.x - w.left, screen.y - w.top);
  int b = BorderWidth(GetStyle());
  CRect cap = CaptionRect();
  if (CloseBoxRect().PtInRect(p)) return HTCLOSE;
  if (cap.PtInRect(p)) return HTCAPTION;
  bool left = p.x < b, right = p.x >= w.Width() - b, top = p.y < b, bottom = p.y >= w.Height() - b;
  if (!(left || right || top || bottom)) return HTCLIENT;
  // On a fixed-size frame the border drags like the caption with MFS_MOVEFRAME, and is inert
  // otherwise.
  if (!IsSizable()) return (GetStyle() & MFS_MOVEFRAME) ? HTCAPTION : HTBORDER;
  int c = ::GetSystemMetrics(SM_CXSIZE);
  // Within SM_CXSIZE of a corner along an edge, that edge counts as the corner. For example, with
  // c=18 a point on the top edge at x=10 gives HTTOPLEFT.
  bool nl = p.x < c, nr = p.x >= w.Width() - c, nt = p.y < c, nb = p.y >= w.Height() - c;
  if ((top && nl) || (left && nt)) return HTTOPLEFT;
  if ((top && nr) || (right && nt)) return HTTOPRIGHT;
  if ((bottom && nl) || (left && nb)) return HTBOTTOMLEFT;
  if ((bottom && nr) || (right && nb)) return HTBOTTOMRIGHT;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  if (top) return HTTOP;
  return HTBOTTOM;
}

void CMiniFrameWnd::PaintNonClient() {
  CWindowDC dc(this);
  CRect w;
  GetWindowRect(&w);
  CRect r(0, 0, w.Width(), w.Height());
  // The border alone: the client area is the client's to paint.
  CRect client;
  GetClientRect(&client);
  ClientToScreen(&client);
  client.OffsetRect(-w.TopLeft());
  // Excluding the client area keeps the border rings and caption fill from painting over the
  // client's contents.
  dc.ExcludeClipRect(&client);
  int b = BorderWidth(GetStyle());
  // The two outer rings form a 3D edge, and the remaining b-2 rings are filled with the button
  // face. For example, b=4 draws four rings.
  if (b > 1) {
    dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_WINDOWFRAME));
    r.DeflateRect(1, 1);
    dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    r.DeflateRect(1, 1);
    for (int i = 2; i < b; ++i) {
      dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
      r.DeflateRect(1, 1);
    }
  } else if (b == 1) {
    dc.Draw3dRect(&r, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_WINDOWFRAME));
  }
  CRect cap = CaptionRect();
  // Without a caption only the border is drawn.
  if (cap.Height() <= 0) return;
  const BOOL active = m_bActive;
  dc.FillSolidRect(&cap, ::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  CString text;
  GetWindowText(text);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  HGDIOBJ old = dc.SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
  CRect t = cap;
  t.left += 2;
  CRect close = CloseBoxRect();
  // The title stops one pixel left of the close box and is cut with an ellipsis when too long.
  if (!close.IsRectEmpty()) t.right = close.left - 1;
  dc.DrawText(text, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The old font goes back before the close box is drawn and before the window DC is released at
  // scope end.
  dc.SelectObject(old);
  if (!close.IsRectEmpty()) ::DrawFrameControl(dc.GetSafeHdc(), &close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
}

LRESULT CMiniFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The proposed window rectangle shrinks by border and caption to become the client area. The
    // clamps give a window smaller than its frame an empty client instead of an inverted one.
    case WM_NCCALCSIZE: {
      auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
      if (!p) return 0;
      RECT& r = p->rgrc[0];
      int b = BorderWidth(GetStyle());
      int cap = (GetStyle() & WS_CAPTION) == WS_CAPTION ? ::GetSystemMetrics(SM_CYSMCAPTION) : 0;
      r.left += b;
      r.right -= b;
      r.top += b + cap;
      r.bottom -= b;
      if (r.right < r.left) r.right = r.left;
      if (r.bottom < r.top) r.bottom = r.top;
      return 0;
    }
    case WM_NCHITTEST:
      return HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    case WM_NCPAINT:
      PaintNonClient();
      return 0;
    case WM_NCACTIVATE:
      // The caption shows active only while the frame itself is active:
      // while the keys are in it.
      m_bActive = wParam != 0;
      PaintNonClient();
      // The base handling is skipped, so only PaintNonClient draws the caption.
      return TRUE;
    case WM_SETTEXT: {
      // The base stores the new text first, so the repaint shows it.
      LRESULT r = CFrameWnd::WindowProc(message, wParam, lParam);
      PaintNonClient();
      return r;
    }
    case WM_IDLEUPDATECMDUI: {
      LRESULT r = CFrameWnd::WindowProc(message, wParam, lParam);
      FollowTheKeys();
      return r;
    }
    default:
      return CFrameWnd::WindowProc(message, wParam, lParam);
  }
}

void CMiniFrameWnd::FollowTheKeys() {
  // Keys nowhere, or another program in front: nothing to follow.
  const HWND focus = ::GetFocus(), active = ::GetActiveWindow();
  if (!focus || !active || !m_hWnd) return;
  const HWND root = ::GetAncestor(focus, GA_ROOT);
  const bool keysHere = root == m_hWnd;
  // Nothing is done when "the focus's top-level window is this frame" agrees with "this frame is
  // active". Otherwise root, which is this frame or another top-level window of the program, is
  // activated.
  if (keysHere == (active == m_hWnd)) return;
  // The keys came in (the frame takes the activation), or went to another
  // window of the program while the frame was active (a document opened
  // from a floating tree): that window's top level takes it, and the keys
  // stay where they are.
  if (!root || !::IsWindowVisible(root) || !::IsWindowEnabled(root)) return;
  ::SetActiveWindow(root);
  // Activating may move the focus, so it goes back to the window that had it if that window still
  // exists.
  if (::GetFocus() != focus && ::IsWindow(focus)) ::SetFocus(focus);
}

LRESULT CMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM) {
  // Disabled with its owner while a modal window runs (a person's click on
  // it brings that window forward), enabled again with it unless someone
  // else disabled it too.
  if ((wParam & FS_DISABLE) && IsWindowEnabled()) {
    m_bDisabledWithOwner = TRUE;
    EnableWindow(FALSE);
  }
  if ((wParam & FS_ENABLE) && m_bDisabledWithOwner) {
    m_bDisabledWithOwner = FALSE;
    EnableWindow(TRUE);
  }
  // The result is nonzero only for frames styled MFS_SYNCACTIVE.
  if (!(GetStyle() & MFS_SYNCACTIVE)) return 0;
  // The owner's activation leaves the caption as it is: it shows active
  // only while the keys are in this frame (WM_NCACTIVATE).
  return TRUE;
}

void CMiniFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // HTCAPTION starts the modal move, and the close box sends SC_CLOSE so closing goes through the
  // system-command path. Any edge or corner starts a resize, with the hit code saying which sides
  // move. Every other code gets the default handling.
  switch (nHitTest) {
    case HTCAPTION:
      TrackMove(point);
      return;
    case HTCLOSE:
      SendMessage(WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(point.x, point.y));
      return;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTBOTTOM:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      TrackSize(nHitTest, point);
      return;
    default:
      Default();
  }
}

void CMiniFrameWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }

void CMiniFrameWnd::TrackMove(CPoint start) { afx::TrackWindowMove(m_hWnd, start); }

void CMiniFrameWnd::TrackSize(UINT hit, CPoint start) {
  // The minimum height is the caption plus two borders, so a resize cannot crush the caption.
  SIZE min{::GetSystemMetrics(SM_CXMIN), ::GetSystemMetrics(SM_CYSMCAPTION) + 2 * BorderWidth(GetStyle())};
  afx::TrackWindowSize(m_hWnd, hit, start, min);
}
