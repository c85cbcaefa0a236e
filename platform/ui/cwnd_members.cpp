// CWnd wrappers of the window functions, and the default handlers.
#include <cstdio>
#include <algorithm>
#include <cstdlib>

#include "platform/ui/cdc.h"
#include "platform/ui/cwnd.h"
#include "platform/ui/dropfiles.h"

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

// Shared by ModifyStyle and ModifyStyleEx, where index picks the style or the extended style word.
// Bits in remove are cleared before bits in add are set, so a bit named in both ends up set.
// Example: on 0x30, removing 0x10 gives 0x20 and returns TRUE. Removing 0x10 while adding 0x10
// leaves 0x30, so it returns FALSE and nothing is written.
static BOOL Modify(HWND h, int index, DWORD remove, DWORD add, UINT flags) {
  DWORD style = static_cast<DWORD>(::GetWindowLong(h, index));
  DWORD now = (style & ~remove) | add;
  if (now == style) return FALSE;
  ::SetWindowLong(h, index, static_cast<LONG>(now));
  // SetWindowPos runs only when the caller passes flags. The fixed flags keep size, position, Z
  // order and activation as they are, so only the caller's flags, such as a frame change, take
  // effect.
  if (flags)
    ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD r, DWORD a, UINT f) { return Modify(m_hWnd, GWL_STYLE, r, a, f); }
BOOL CWnd::ModifyStyleEx(DWORD r, DWORD a, UINT f) { return Modify(m_hWnd, GWL_EXSTYLE, r, a, f); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// SetWindowLong returns the value it replaced, so this yields the old ID.
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLong(m_hWnd, GWL_ID, id)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* p) { return FromHandle(::SetParent(m_hWnd, p ? p->m_hWnd : nullptr)); }
CWnd* CWnd::GetOwner() const {
  // Falls back to the parent when the window has no owner, so a child reports its parent.
  // GetWindow is called twice: once to test and once for the result.
  return FromHandle(::GetWindow(m_hWnd, GW_OWNER) ? ::GetWindow(m_hWnd, GW_OWNER) : ::GetParent(m_hWnd));
}
// For a top-level window, writing GWL_HWNDPARENT changes the owner rather than the parent; a null
// pointer clears it.
void CWnd::SetOwner(CWnd* o) {
  ::SetWindowLongPtr(m_hWnd, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(o ? o->m_hWnd : nullptr));
}
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetParentOwner() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOTOWNER)); }
CWnd* CWnd::GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetNextWindow(UINT f) const { return FromHandle(::GetWindow(m_hWnd, f)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
CWnd* CWnd::ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }
CWnd* PASCAL CWnd::WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }
CWnd* PASCAL CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* PASCAL CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* PASCAL CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* PASCAL CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
// A null window is never a child, so this gives FALSE without calling the system.
BOOL CWnd::IsChild(const CWnd* w) const { return w && ::IsChild(m_hWnd, w->m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL e) { return ::EnableWindow(m_hWnd, e); }
BOOL CWnd::ShowWindow(int c) { return ::ShowWindow(m_hWnd, c); }

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT f) {
  // The special insert-after values come as CWnd pointers (&wndTop, ...).
  intptr_t v = reinterpret_cast<intptr_t>(after);
  // Win32 encodes HWND_NOTOPMOST, HWND_TOPMOST, HWND_TOP and HWND_BOTTOM as -2 through 1. Pointers
  // in that range therefore pass through as those values and are not dereferenced. A null pointer
  // becomes 0, that is HWND_TOP.
  HWND a = (v >= -2 && v <= 1) ? reinterpret_cast<HWND>(v) : after->m_hWnd;
  return ::SetWindowPos(m_hWnd, a, x, y, cx, cy, f);
}
void CWnd::MoveWindow(int x, int y, int w, int h, BOOL r) { ::MoveWindow(m_hWnd, x, y, w, h, r); }
void CWnd::MoveWindow(LPCRECT rc, BOOL r) {
  // Turns right and bottom into width and height: {10,20,110,70} moves to (10,20) with a size of
  // 100 by 50.
  MoveWindow(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, r);
}
void CWnd::GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
void CWnd::GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
void CWnd::ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
// A RECT holds its top-left and bottom-right corners as two consecutive POINTs, so each corner is
// converted in turn.
void CWnd::ClientToScreen(LPRECT r) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(r));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(r) + 1);
}
void CWnd::ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
void CWnd::ScreenToClient(LPRECT r) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(r));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(r) + 1);
}
// A null target maps the points into screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, LPPOINT p, UINT n) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, p, n);
}
void CWnd::MapWindowPoints(CWnd* to, LPRECT r) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(r), 2);
}
// Grows a client rectangle to the window rectangle for the current styles, assuming no menu; the
// second argument is ignored.
void CWnd::CalcWindowRect(LPRECT r, UINT) { ::AdjustWindowRectEx(r, GetStyle(), FALSE, GetExStyle()); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

// Centers over alt if given, otherwise over the parent, otherwise over the work area.
void CWnd::CenterWindow(CWnd* alt) {
  RECT me, over;
  GetWindowRect(&me);
  HWND ref = alt ? alt->m_hWnd : ::GetParent(m_hWnd);
  // A top-level window is positioned in screen coordinates, so it centers on the reference's
  // window rectangle. A child is positioned in its parent's client coordinates, which start at 0,0
  // just like GetClientRect's result.
  if (ref && !(GetStyle() & WS_CHILD))
    ::GetWindowRect(ref, &over);
  else if (ref)
    ::GetClientRect(ref, &over);
  else
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &over, 0);
  int w = me.right - me.left, h = me.bottom - me.top;
  // Example: a 200 by 100 window over {0,0,1000,600} lands at (400,250).
  int x = (over.left + over.right - w) / 2, y = (over.top + over.bottom - h) / 2;
  if (!(GetStyle() & WS_CHILD)) {
    // A top-level window stays wholly in the work area.
    RECT work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The right edge is clamped first and the left edge last, so the left edge stays visible when
    // the window is wider than the work area. Example: width 200, x 1800 and a work area right
    // edge of 1920 give x 1720.
    x = std::max(std::min(x, static_cast<int>(work.right) - w), static_cast<int>(work.left));
    y = std::max(std::min(y, static_cast<int>(work.bottom) - h), static_cast<int>(work.top));
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::SetWindowText(LPCSTR s) { ::SetWindowText(m_hWnd, s); }
int CWnd::GetWindowText(LPSTR s, int n) const { return ::GetWindowText(m_hWnd, s, n); }
// The buffer is sized from the reported text length plus one for the terminator.
void CWnd::GetWindowText(CString& s) const {
  int n = ::GetWindowTextLength(m_hWnd);
  std::string buf(static_cast<size_t>(n) + 1, '\0');
  int got = ::GetWindowText(m_hWnd, buf.data(), n + 1);
  // Uses the count actually copied, which can be less than the length first reported, so no
  // trailing zeros end up in the string.
  s = CString(buf.data(), got);
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::SetDlgItemText(int id, LPCSTR s) { ::SetDlgItemText(m_hWnd, id, s); }
// A missing control leaves the string empty and returns 0; otherwise the text length is returned.
int CWnd::GetDlgItemText(int id, CString& s) const {
  HWND c = ::GetDlgItem(m_hWnd, id);
  if (!c) {
    s.Empty();
    return 0;
  }
  FromHandle(c)->GetWindowText(s);
  return s.GetLength();
}
void CWnd::SetDlgItemInt(int id, UINT v, BOOL sign) {
  char buf[32];
  // Signed mode reinterprets the bits, so 4294967295 shows as -1.
  if (sign)
    snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
  else
    snprintf(buf, sizeof buf, "%u", v);
  SetDlgItemText(id, buf);
}
// Surrounding whitespace is trimmed first, and everything left must be base-10 digits. On failure
// it returns 0 and sets ok, if given, to FALSE.
UINT CWnd::GetDlgItemInt(int id, BOOL* ok, BOOL sign) const {
  CString s;
  GetDlgItemText(id, s);
  s.TrimLeft();
  s.TrimRight();
  char* end = nullptr;
  const char* p = s;
  // strtoull would wrap a leading minus into a large value, which is why unsigned mode checks for
  // it separately below.
  long long v = sign ? strtoll(p, &end, 10) : static_cast<long long>(strtoull(p, &end, 10));
  // Rejects empty text (end equals p) and trailing characters such as "12abc". In unsigned mode it
  // also rejects a leading minus, so "-5" fails instead of becoming 4294967291.
  bool good = end && end != p && *end == 0 && (!(!sign && s.GetLength() && p[0] == '-'));
  // Range checks differ by mode: "3000000000" passes unsigned but fails signed.
  if (good && sign && (v < INT32_MIN || v > INT32_MAX)) good = false;
  if (good && !sign && (v < 0 || v > UINT32_MAX)) good = false;
  if (ok) *ok = good;
  return good ? static_cast<UINT>(v) : 0;
}
void CWnd::SetFont(CFont* f, BOOL redraw) {
  ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(f ? f->m_hObject : nullptr), redraw);
}
CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
// A null DC returns 0. The handle is detached first, so the CDC object no longer refers to it once
// the system releases it.
int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  HDC h = dc->Detach();
  return ::ReleaseDC(m_hWnd, h);
}
CDC* CWnd::BeginPaint(LPPAINTSTRUCT ps) { return CDC::FromHandle(::BeginPaint(m_hWnd, ps)); }
void CWnd::EndPaint(LPPAINTSTRUCT ps) { ::EndPaint(m_hWnd, ps); }
void CWnd::Invalidate(BOOL e) { ::InvalidateRect(m_hWnd, nullptr, e); }
void CWnd::InvalidateRect(LPCRECT r, BOOL e) { ::InvalidateRect(m_hWnd, r, e); }
void CWnd::InvalidateRgn(CRgn* r, BOOL e) { ::InvalidateRgn(m_hWnd, r ? static_cast<HRGN>(*r) : nullptr, e); }
void CWnd::ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
void CWnd::ValidateRgn(CRgn* r) { ::ValidateRgn(m_hWnd, r ? static_cast<HRGN>(*r) : nullptr); }
BOOL CWnd::GetUpdateRect(LPRECT r, BOOL e) { return ::GetUpdateRect(m_hWnd, r, e); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT r, CRgn* rgn, UINT f) {
  return ::RedrawWindow(m_hWnd, r, rgn ? static_cast<HRGN>(*rgn) : nullptr, f);
}
void CWnd::SetRedraw(BOOL b) { ::SendMessage(m_hWnd, WM_SETREDRAW, b, 0); }
void CWnd::ScrollWindow(int x, int y, LPCRECT r, LPCRECT c) { ::ScrollWindow(m_hWnd, x, y, r, c); }
int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT s, LPCRECT c, CRgn* rgn, LPRECT u, UINT f) {
  return ::ScrollWindowEx(m_hWnd, dx, dy, s, c, rgn ? static_cast<HRGN>(*rgn) : nullptr, u, f);
}

int CWnd::GetScrollPos(int b) const { return ::GetScrollPos(m_hWnd, b); }
int CWnd::SetScrollPos(int b, int p, BOOL r) { return ::SetScrollPos(m_hWnd, b, p, r); }
void CWnd::GetScrollRange(int b, LPINT lo, LPINT hi) const { ::GetScrollRange(m_hWnd, b, lo, hi); }
void CWnd::SetScrollRange(int b, int lo, int hi, BOOL r) { ::SetScrollRange(m_hWnd, b, lo, hi, r); }
BOOL CWnd::SetScrollInfo(int b, LPSCROLLINFO si, BOOL r) {
  // A null structure fails; otherwise this returns TRUE whatever the system call reports.
  if (!si) return FALSE;
  ::SetScrollInfo(m_hWnd, b, si, r);
  return TRUE;
}
BOOL CWnd::GetScrollInfo(int b, LPSCROLLINFO si, UINT mask) {
  if (!si) return FALSE;
  // Only the mask is filled in here; cbSize is used as the caller set it.
  si->fMask = mask;
  return ::GetScrollInfo(m_hWnd, b, si);
}
int CWnd::GetScrollLimit(int b) {
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ::GetScrollInfo(m_hWnd, b, &si);
  // Gives the highest position the thumb can reach: the range maximum less one page beyond its
  // first unit. Example: a range of 0 to 99 with page 10 gives 90; page 0 gives 99.
  return si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
}
void CWnd::ShowScrollBar(UINT b, BOOL s) { ::ShowScrollBar(m_hWnd, static_cast<int>(b), s); }
BOOL CWnd::EnableScrollBar(int f, UINT a) { return ::EnableScrollBar(m_hWnd, static_cast<UINT>(f), a); }

void CWnd::CreateCaret(CBitmap* b) { ::CreateCaret(m_hWnd, b ? static_cast<HBITMAP>(*b) : nullptr, 0, 0); }
void CWnd::CreateSolidCaret(int w, int h) { ::CreateCaret(m_hWnd, nullptr, w, h); }
// Win32 reads bitmap handle 1 as a request for a gray caret.
void CWnd::CreateGrayCaret(int w, int h) { ::CreateCaret(m_hWnd, reinterpret_cast<HBITMAP>(1), w, h); }
CPoint PASCAL CWnd::GetCaretPos() {
  // Starts at the origin, so a failed query returns (0,0).
  POINT p{0, 0};
  ::GetCaretPos(&p);
  return CPoint(p);
}
void PASCAL CWnd::SetCaretPos(POINT p) { ::SetCaretPos(p.x, p.y); }
void CWnd::HideCaret() { ::HideCaret(m_hWnd); }
void CWnd::ShowCaret() { ::ShowCaret(m_hWnd); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT ms, TIMERPROC f) { return ::SetTimer(m_hWnd, id, ms, f); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// Default handlers: the current message goes on to the default procedure.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
// The default hit-test code is passed back unchanged.
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnSettingChange(UINT, LPCSTR) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
BOOL CWnd::OnHelpInfo(void*) { return static_cast<BOOL>(Default()); }
// Unlike the other handlers, this does not call Default. It frees the drop handle, after which the
// dropped file names can no longer be read from it.
void CWnd::OnDropFiles(HDROP hDropInfo) { ::DragFinish(hDropInfo); }
void CWnd::DragAcceptFiles(BOOL bAccept) { ::DragAcceptFiles(m_hWnd, bAccept); }
