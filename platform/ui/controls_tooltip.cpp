// The tool-tip control: tools by window and rectangle or by window handle,
// texts given, from resources or asked for (TTN_NEEDTEXT), shown after a
// pause over a tool as relayed mouse messages tell.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/controls_impl.h"
#include "platform/ui/system_classes.h"

namespace mirt_ui {
namespace {

// Timer ids, told apart in WM_TIMER. The show timer fires initialDelay ms after the pointer
// settles on a new tool.
const UINT_PTR kShowTimer = 1;
// While a tip is up, the pointer is looked for this often: a tip whose
// pointer left its tool goes, also when no window relays the move.
const UINT_PTR kLeaveTimer = 2;
const UINT kLeaveCheckMs = 100;
// The tip stands this far below the pointer.
const int kBelowPointer = 20;

// One registered tool, keyed by its hwnd and id pair. Its text comes from exactly one source: the
// copied text, a resource id loaded from inst, or a TTN_NEEDTEXT callback. Assign clears the other
// sources.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{0, 0, 0, 0};
  HINSTANCE inst = nullptr;
  std::string text;
  bool callback = false;
  UINT_PTR resource = 0;
  LPARAM param = 0;
};

// hover and shown are indexes into tools, with -1 meaning none. text keeps the last text shown so
// that painting needs no new lookup. A maxWidth of zero or less means single-line tips.
struct TipState {
  std::vector<Tool> tools;
  bool active = true;
  int hover = -1;  // tool under the mouse
  int shown = -1;  // tool whose tip is up
  std::string text;
  int initialDelay = 500;
  int maxWidth = -1;
};

// Because tools are matched on this pair, a second TTM_ADDTOOL with the same hwnd and uId updates
// that tool in place instead of adding a duplicate.
bool Same(const Tool& t, HWND hwnd, UINT_PTR id) { return t.hwnd == hwnd && t.id == id; }

// Linear search in adding order; a null TOOLINFO finds nothing.
int FindTool(TipState& s, const TOOLINFO* ti) {
  if (!ti) return -1;
  for (size_t i = 0; i < s.tools.size(); ++i)
    if (Same(s.tools[i], ti->hwnd, ti->uId)) return static_cast<int>(i);
  return -1;
}

// Overwrites every field. A string text is copied into the tool, so the caller's buffer need not
// outlive the call. A null text leaves no source, and ShowTip skips tools whose text comes out
// empty.
void Assign(Tool& t, const TOOLINFO* ti) {
  t.flags = ti->uFlags;
  t.hwnd = ti->hwnd;
  t.id = ti->uId;
  t.rect = ti->rect;
  t.inst = ti->hinst;
  t.param = ti->lParam;
  t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
  t.resource = 0;
  t.text.clear();
  if (t.callback || !ti->lpszText) return;
  if (IS_INTRESOURCE(ti->lpszText))
    t.resource = reinterpret_cast<UINT_PTR>(ti->lpszText);
  else
    t.text = ti->lpszText;
}

// Fills everything except lpszText, which the caller's structure keeps as it was.
void Describe(const Tool& t, TOOLINFO* ti) {
  ti->uFlags = t.flags;
  ti->hwnd = t.hwnd;
  ti->uId = t.id;
  ti->rect = t.rect;
  ti->hinst = t.inst;
  ti->lParam = t.param;
}

// The tool under a point of a window.
int HitTool(TipState& s, HWND w, POINT p) {
  for (size_t i = 0; i < s.tools.size(); ++i) {
    const Tool& t = s.tools[i];
    if (t.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(t.id) == w) return static_cast<int>(i);
    } else if (t.hwnd == w && PtInRect(&t.rect, p)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Where a tip of this size stands for the pointer at `p`: below it, kept
// within the screen (above the pointer when there is no room below).
POINT TipPlace(POINT p, SIZE size) {
  // For example, on a 1024x768 screen with the pointer at (1000,760) and an 80x20 tip, at starts
  // at (1000,780). Since 780+20>768, y becomes 740. x is clamped to 1024-80=944, giving (944,740).
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  POINT at{p.x, p.y + kBelowPointer};
  if (at.y + size.cy > screenH) at.y = p.y - size.cy;
  at.x = std::max(0, std::min(at.x, screenW - size.cx));
  at.y = std::max(0, std::min(at.y, screenH - size.cy));
  return at;
}

// Resource text is loaded into a 512-byte buffer. A callback tool sends TTN_NEEDTEXT to its
// window, whose answer may be a string pointer, a resource id loaded with di.hinst, or text
// written into szText.
std::string TextOf(HWND tip, const Tool& t) {
  if (t.resource) {
    char buf[512] = {0};
    LoadString(t.inst, static_cast<UINT>(t.resource), buf, sizeof buf);
    return buf;
  }
  if (!t.callback) return t.text;
  NMTTDISPINFO di{};
  di.hdr.hwndFrom = tip;
  di.hdr.idFrom = t.id;
  di.hdr.code = TTN_NEEDTEXT;
  di.uFlags = t.flags;
  di.lParam = t.param;
  if (t.hwnd) SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&di));
  if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACK) {
    if (IS_INTRESOURCE(di.lpszText)) {
      char buf[512] = {0};
      LoadString(di.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(di.lpszText)), buf, sizeof buf);
      return buf;
    }
    return di.lpszText;
  }
  return di.szText;
}

void Hide(HWND h, TipState& s) {
  // Both timers are killed even when no tip is up, which also cancels a pending show. hover is
  // left for callers to reset.
  KillTimer(h, kShowTimer);
  KillTimer(h, kLeaveTimer);
  if (s.shown >= 0) {
    s.shown = -1;
    ShowWindow(h, SW_HIDE);
  }
}

// Does nothing when inactive, with no hovered tool, or when the text is empty. DT_CALCRECT
// measures one line, or wraps at maxWidth when that is positive. Padding of 8 by 4 matches the
// InflateRect in PaintTooltip: 60x13 text gives a 68x17 window. The leave timer then starts
// polling.
void ShowTip(HWND h, TipState& s) {
  KillTimer(h, kShowTimer);
  if (!s.active || s.hover < 0 || s.hover >= static_cast<int>(s.tools.size())) return;
  s.text = TextOf(h, s.tools[static_cast<size_t>(s.hover)]);
  if (s.text.empty()) return;
  s.shown = s.hover;
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, ControlFont(h));
  RECT r{0, 0, s.maxWidth > 0 ? s.maxWidth : 0, 0};
  DrawText(dc, s.text.c_str(), -1, &r,
           DT_CALCRECT | DT_NOPREFIX | (s.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  POINT p;
  GetCursorPos(&p);
  SetWindowText(h, s.text.c_str());
  const POINT at = TipPlace(p, SIZE{r.right + 8, r.bottom + 4});
  SetWindowPos(h, HWND_TOPMOST, at.x, at.y, r.right + 8, r.bottom + 4, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(h, nullptr, TRUE);
  SetTimer(h, kLeaveTimer, kLeaveCheckMs, nullptr);
}

// The tool's area on the screen.
RECT ToolOnScreen(const Tool& t) {
  RECT r{0, 0, 0, 0};
  if (t.flags & TTF_IDISHWND) {
    GetWindowRect(reinterpret_cast<HWND>(t.id), &r);
    return r;
  }
  r = t.rect;
  // Converts both corners of the client rect to screen coordinates.
  MapWindowPoints(t.hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The tip goes once the pointer has left its tool (or the tool's window has gone).
void CheckPointer(HWND h, TipState& s) {
  if (s.shown < 0 || s.shown >= static_cast<int>(s.tools.size())) return Hide(h, s);
  const Tool& t = s.tools[static_cast<size_t>(s.shown)];
  POINT p;
  GetCursorPos(&p);
  const RECT r = ToolOnScreen(t);
  // The tip also goes when the tool's window has been destroyed; clearing hover lets a later move
  // start a new delay.
  if (!IsWindow(t.hwnd) || !PtInRect(&r, p)) {
    Hide(h, s);
    s.hover = -1;
  }
}

// The relayed coordinates are client coordinates of m->hwnd, as HitTool expects. Moving within the
// same tool returns early, so the delay is not restarted. Any button press, or a left or right
// release, hides the tip.
void Relay(HWND h, TipState& s, const MSG* m) {
  if (!m) return;
  switch (m->message) {
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
      int hit = HitTool(s, m->hwnd, p);
      if (hit == s.hover) return;
      Hide(h, s);
      s.hover = hit;
      if (hit >= 0 && s.active) SetTimer(h, kShowTimer, static_cast<UINT>(s.initialDelay), nullptr);
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      Hide(h, s);
      return;
  }
}

// A pale yellow box with a black frame around the text.
void PaintTooltip(HWND h, TipState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  // This brush is created for each paint and must be deleted. The stock black brush below is not
  // deleted.
  HBRUSH bg = CreateSolidBrush(RGB(255, 255, 225));
  FillRect(dc, &r, bg);
  DeleteObject(bg);
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HGDIOBJ old = SelectObject(dc, ControlFont(h));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  // An inset of 4 by 2 leaves the text area the size that ShowTip measured.
  InflateRect(&r, -4, -2);
  DrawText(dc, s.text.c_str(), -1, &r, DT_NOPREFIX | (s.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  EndPaint(h, &ps);
}

LRESULT CALLBACK TipProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT fontResult;
  if (HandleFontMessage(h, msg, wp, lp, &fontResult)) return fontResult;
  TipState* s;
  LRESULT answered;
  // PaintedControlMessage supplies this window's TipState and may handle messages itself,
  // including painting through PaintTooltip.
  if (PaintedControlMessage(h, msg, wp, lp, &s, &answered, PaintTooltip)) return answered;
  auto* ti = reinterpret_cast<TOOLINFO*>(lp);
  switch (msg) {
    case WM_TIMER:
      if (wp == kShowTimer) ShowTip(h, *s);
      if (wp == kLeaveTimer) CheckPointer(h, *s);
      return 0;
    case WM_MOUSEACTIVATE:
      // Clicking the tip does not take activation from the application's window.
      return MA_NOACTIVATE;
    case TTM_ADDTOOL: {
      if (!ti) return FALSE;
      int i = FindTool(*s, ti);
      if (i < 0) {
        s->tools.emplace_back();
        i = static_cast<int>(s->tools.size()) - 1;
      }
      Assign(s->tools[static_cast<size_t>(i)], ti);
      return TRUE;
    }
    case TTM_DELTOOL: {
      int i = FindTool(*s, ti);
      if (i < 0) return 0;
      // A tool that is shown or hovered is hidden before removal, and hover is reset so no stale
      // index is kept.
      if (i == s->shown || i == s->hover) Hide(h, *s), s->hover = -1;
      s->tools.erase(s->tools.begin() + i);
      return 0;
    }
    case TTM_NEWTOOLRECT: {
      int i = FindTool(*s, ti);
      if (i >= 0) s->tools[static_cast<size_t>(i)].rect = ti->rect;
      return 0;
    }
    case TTM_GETTOOLINFO: {
      int i = FindTool(*s, ti);
      if (i < 0) return FALSE;
      Describe(s->tools[static_cast<size_t>(i)], ti);
      return TRUE;
    }
    case TTM_SETTOOLINFO:
    case TTM_UPDATETIPTEXT: {
      int i = FindTool(*s, ti);
      if (i < 0) return 0;
      Tool& t = s->tools[static_cast<size_t>(i)];
      if (msg == TTM_SETTOOLINFO) {
        Assign(t, ti);
      } else {
        // Starts from the tool's current settings and takes only the caller's text and hinst, so
        // flags, rect and param stay unchanged.
        TOOLINFO copy = *ti;
        Describe(t, &copy);
        copy.lpszText = ti->lpszText;
        copy.hinst = ti->hinst;
        Assign(t, &copy);
      }
      // A tip that is up is measured and shown again with the new text.
      if (i == s->shown) ShowTip(h, *s);
      return 0;
    }
    case TTM_GETTEXT: {
      int i = FindTool(*s, ti);
      if (i < 0 || !ti->lpszText) return 0;
      std::string t = TextOf(h, s->tools[static_cast<size_t>(i)]);
      // Copies the resolved text, which may come from a TTN_NEEDTEXT callback, with its terminator
      // into the caller's buffer.
      memcpy(ti->lpszText, t.c_str(), t.size() + 1);
      return 0;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(s->tools.size());
    case TTM_HITTEST: {
      auto* ht = reinterpret_cast<TTHITTESTINFO*>(lp);
      if (!ht) return FALSE;
      int i = HitTool(*s, ht->hwnd, ht->pt);
      if (i < 0) return FALSE;
      Describe(s->tools[static_cast<size_t>(i)], &ht->ti);
      return TRUE;
    }
    case TTM_ACTIVATE:
      s->active = wp != 0;
      if (!s->active) Hide(h, *s);
      return 0;
    case TTM_POP:
      Hide(h, *s);
      return 0;
    case TTM_RELAYEVENT:
      Relay(h, *s, reinterpret_cast<const MSG*>(lp));
      return 0;
    case TTM_SETDELAYTIME:
      // Only the initial delay is kept, taken from the low word as a signed short. Negative values
      // are ignored, and wp is not looked at.
      if (static_cast<short>(LOWORD(lp)) >= 0) s->initialDelay = static_cast<short>(LOWORD(lp));
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      int old = s->maxWidth;
      s->maxWidth = static_cast<int>(lp);
      // Returns the previous width. A value of zero or less switches tips back to single-line.
      return old;
    }
    case TTM_UPDATE:
      // Shows the current tip again, asking for its text and measuring it anew.
      if (s->shown >= 0) ShowTip(h, *s);
      return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// CS_SAVEBITS lets the system save the screen under the tip while it is shown.
void RegisterTip() { RegisterControlClass(TOOLTIPS_CLASS, TipProc, CS_SAVEBITS, IDC_ARROW); }
const bool kTooltipRegistered = AddSystemClass(&RegisterTip);

}  // namespace
}  // namespace mirt_ui
