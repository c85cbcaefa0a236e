// Scroll bars: built-in bars in the non-client area and the scroll-bar
// control, with their geometry, drawing and mouse tracking.
#include "platform/ui/scrollbar.h"

#include "platform/ui/gdi.h"
#include "platform/ui/gdi_obj.h"
#include "platform/ui/input.h"
#include "platform/ui/message.h"
#include "platform/ui/paint.h"
#include "platform/ui/scrollbar_impl.h"
#include "platform/ui/sysmetrics.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/window.h"

namespace mirt_ui {
namespace {

// The highest position the thumb can reach.
int MaxPos(const ScrollBarState& s) { return s.max - std::max<int>(static_cast<int>(s.page) - 1, 0); }

// A bar scrolls only when its range holds at least two values and a nonzero page fits inside max -
// min; a page of 0 counts as no page. With min 0, max 10, page 11 it does not scroll.
bool Scrollable(const ScrollBarState& s) {
  if (s.max <= s.min) return false;
  return s.page == 0 || static_cast<int>(s.page) <= s.max - s.min;
}

// The upper bound is kept at least min, so a page wider than the range still gives std::clamp a
// valid pair. With min 0, max 10, page 20, MaxPos is -9, hi becomes 0 and pos is forced to 0.
void Clamp(ScrollBarState& s) {
  int hi = std::max(s.min, MaxPos(s));
  s.pos = std::clamp(s.pos, s.min, hi);
}

// SB_CTL and SB_HORZ share bars[0]; any other bar value gives null. The state lives inside the
// window, so the window is handed back through keep for the caller to hold while it uses the
// pointer.
ScrollBarState* BarState(HWND h, int bar, WndPtr* keep) {
  auto w = Find(h);
  if (!w) return nullptr;
  *keep = w;
  if (bar == SB_HORZ) return &w->bars[0];
  if (bar == SB_VERT) return &w->bars[1];
  if (bar == SB_CTL) return &w->bars[0];
  return nullptr;
}

bool IsControlVertical(const Wnd& w) { return (w.style & SBS_VERT) != 0; }

// The control repaints through its client area. Built-in bars are drawn straight into the
// non-client DC unless DeferFramePaint takes over the frame's painting.
void Redraw(HWND h, int bar) {
  if (bar == SB_CTL) {
    InvalidateRect(h, nullptr, FALSE);
    return;
  }
  auto w = Find(h);
  if (!w) return;
  if (DeferFramePaint(*w)) return;
  HDC dc = GetNonClientDC(h);
  DrawBuiltInScrollBars(*w, dc);
  ReleaseDC(h, dc);
}

}  // namespace

// Arrows are as long as the bar is thick but at most half its length, so they never overlap. The
// thumb stays empty when the bar cannot scroll, both arrows are disabled or the track is under 8
// px. Example: a vertical 16 x 200 bar has arrows of 16 and a track of 168. With min 0, max 99,
// page 10, the thumb is 168*10/100 = 16. The range is 90 and pos 45 gives an offset of 45*152/90 =
// 76.
ScrollGeometry ComputeScrollGeometry(const QRect& bar, bool vertical, const ScrollBarState& s) {
  ScrollGeometry g;
  g.bar = bar;
  g.vertical = vertical;
  int len = vertical ? bar.height() : bar.width();
  int thick = vertical ? bar.width() : bar.height();
  int arrow = std::min(thick, len / 2);
  if (vertical) {
    g.arrowLo = QRect(bar.left(), bar.top(), bar.width(), arrow);
    g.arrowHi = QRect(bar.left(), bar.top() + len - arrow, bar.width(), arrow);
  } else {
    g.arrowLo = QRect(bar.left(), bar.top(), arrow, bar.height());
    g.arrowHi = QRect(bar.left() + len - arrow, bar.top(), arrow, bar.height());
  }
  int track = len - 2 * arrow;
  if (!Scrollable(s) || s.disabledArrows == ESB_DISABLE_BOTH || track < 8) return g;
  int span = s.max - s.min + 1;
  // The thumb takes the page's share of the track, at least 8 px. Without a page it is square,
  // capped by the track. long long keeps track*page from overflowing.
  int thumb = s.page ? std::max(8, static_cast<int>(static_cast<long long>(track) * s.page / span))
                     : std::min(thick, track);
  thumb = std::min(thumb, track);
  int range = MaxPos(s) - s.min;
  // While dragging, the thumb is drawn at the tracked position, not at the stored one.
  int pos = s.tracking ? s.trackPos : s.pos;
  int off = range > 0 ? static_cast<int>(static_cast<long long>(pos - s.min) * (track - thumb) / range) : 0;
  if (vertical)
    g.thumb = QRect(bar.left(), bar.top() + arrow + off, bar.width(), thumb);
  else
    g.thumb = QRect(bar.left() + arrow + off, bar.top(), thumb, bar.height());
  return g;
}

// Arrows are tested before the thumb. When the thumb is empty the track between the arrows hits
// nothing; otherwise a point before the thumb pages up or left and one after it pages down or
// right.
ScrollPart HitScrollPart(const ScrollGeometry& g, QPoint p) {
  if (!g.bar.contains(p)) return kPartNone;
  if (g.arrowLo.contains(p)) return kPartArrowLo;
  if (g.arrowHi.contains(p)) return kPartArrowHi;
  if (g.thumb.isEmpty()) return kPartNone;
  if (g.thumb.contains(p)) return kPartThumb;
  int c = g.vertical ? p.y() : p.x();
  int t = g.vertical ? g.thumb.top() : g.thumb.left();
  return c < t ? kPartPageLo : kPartPageHi;
}

// The bars lie just outside the client rectangle. QRect right() and bottom() are inclusive, hence
// the +1. Any bar other than SB_VERT gets the horizontal rectangle.
QRect BuiltInBarRect(const Wnd& w, int bar) {
  const QRect& c = w.client;
  int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  if (bar == SB_VERT) return QRect(c.right() + 1, c.top(), cx, c.height());
  return QRect(c.left(), c.bottom() + 1, c.width(), cy);
}

void DrawScrollBar(HDC dc, const ScrollGeometry& g, const ScrollBarState& s, bool enabled) {
  // QRect edges are inclusive, while RECT right and bottom are exclusive.
  auto rectOf = [](const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  };
  // Track: the classic dither of button face and highlight.
  RECT all = rectOf(g.bar);
  WORD bits[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  HBITMAP pat = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH track = CreatePatternBrush(pat);
  // The colours of the pattern brush come from the DC's text and background colours, so they are
  // set only for this fill and then restored.
  COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
  COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillRect(dc, &all, track);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  DeleteObject(track);
  DeleteObject(pat);
  bool inactive = !enabled || !Scrollable(s);
  UINT lo = g.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
  UINT hi = g.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
  RECT a = rectOf(g.arrowLo), b = rectOf(g.arrowHi);
  // Bit 1 of disabledArrows greys the low arrow and bit 2 the high one; an inactive bar greys
  // both.
  DrawFrameControl(dc, &a, DFC_SCROLL, lo | ((inactive || (s.disabledArrows & 1)) ? DFCS_INACTIVE : 0));
  DrawFrameControl(dc, &b, DFC_SCROLL, hi | ((inactive || (s.disabledArrows & 2)) ? DFCS_INACTIVE : 0));
  if (!g.thumb.isEmpty() && !inactive) {
    RECT t = rectOf(g.thumb);
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

// Each bar is drawn only when its style bit is set: bars[1] is vertical and bars[0] horizontal.
// When both show, the corner square where they meet is filled with button face.
void DrawBuiltInScrollBars(Wnd& w, HDC dc) {
  bool enabled = !(w.style & WS_DISABLED);
  if (w.style & WS_VSCROLL) {
    QRect r = BuiltInBarRect(w, SB_VERT);
    DrawScrollBar(dc, ComputeScrollGeometry(r, true, w.bars[1]), w.bars[1], enabled);
  }
  if (w.style & WS_HSCROLL) {
    QRect r = BuiltInBarRect(w, SB_HORZ);
    DrawScrollBar(dc, ComputeScrollGeometry(r, false, w.bars[0]), w.bars[0], enabled);
  }
  if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
    QRect v = BuiltInBarRect(w, SB_VERT), h = BuiltInBarRect(w, SB_HORZ);
    RECT box{v.left(), h.top(), v.left() + v.width(), h.top() + h.height()};
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  }
}

// Runs a modal loop with the mouse captured by owner. An arrow or page press sends its code at
// once, then repeats from a timer. A thumb press drags trackPos and sends SB_THUMBTRACK on each
// change. The loop ends on button up, Escape, loss of capture, the owner's destruction or WM_QUIT.
// After it, SB_THUMBPOSITION (for a drag) and SB_ENDSCROLL are sent.
void TrackScrollBar(HWND owner, int bar, HWND notify, POINT screenPt) {
  auto w = Find(owner);
  if (!w) return;
  bool vertical = bar == SB_VERT || (bar == SB_CTL && IsControlVertical(*w));
  ScrollBarState& s = bar == SB_VERT ? w->bars[1] : w->bars[0];
  // The window is looked up again on each call, so a move or resize during the loop is followed.
  // The loop checks IsWindow before each use.
  auto geometry = [&]() {
    auto cur = Find(owner);
    // The control has no frame, so its client rectangle at its own offset serves as the bar in
    // window coordinates.
    QRect r = bar == SB_CTL ? QRect(cur->client.topLeft(), cur->client.size()) : BuiltInBarRect(*cur, bar);
    return ComputeScrollGeometry(r, vertical, s);
  };
  auto toWindow = [&](POINT screen) {
    auto cur = Find(owner);
    return QPoint(screen.x, screen.y) - WindowOriginOnScreen(*cur);
  };
  ScrollGeometry g = geometry();
  ScrollPart part = HitScrollPart(g, toWindow(screenPt));
  if (part == kPartNone) return;
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  // For the control, lParam of the scroll message is its own handle; built-in bars send 0.
  LPARAM ctl = bar == SB_CTL ? reinterpret_cast<LPARAM>(owner) : 0;
  auto send = [&](int code, int pos) {
    // The position travels in the high word of wParam, so it is cut to 16 bits. Nothing is sent
    // once the notify window is gone.
    if (IsWindow(notify)) SendMessage(notify, msg, MAKEWPARAM(code, static_cast<WORD>(pos)), ctl);
  };
  // For the thumb, code is never used: only the arrow and page paths send it.
  int code = part == kPartArrowLo   ? SB_LINEUP
             : part == kPartArrowHi ? SB_LINEDOWN
             : part == kPartPageLo  ? SB_PAGEUP
                                    : SB_PAGEDOWN;
  SetCapture(owner);
  constexpr UINT_PTR kRepeat = 0x5C0;
  int grab = 0;
  if (part == kPartThumb) {
    QPoint p = toWindow(screenPt);
    // This is the pointer's distance from the thumb's start, so the thumb keeps its place under
    // the cursor while dragged.
    grab = vertical ? p.y() - g.thumb.top() : p.x() - g.thumb.left();
    s.tracking = true;
    s.trackPos = s.pos;
  } else {
    send(code, 0);
    SetTimer(owner, kRepeat, 400, nullptr);
  }
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    // Stops if the owner was destroyed or another window took the capture.
    if (!IsWindow(owner) || GetCapture() != owner) break;
    if (m.message == WM_LBUTTONUP) break;
    if (m.message == WM_MOUSEMOVE && part == kPartThumb) {
      // Mouse coordinates arrive relative to the owner's client area and are turned into window
      // coordinates through the screen.
      POINT sp{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
      ClientToScreen(owner, &sp);
      QPoint p = toWindow(sp);
      ScrollGeometry cur = geometry();
      // Example, reusing the bar above: track 168 and thumb 16 give a room of 152, with a range of
      // 90. An offset of 76 gives pos 45, and an offset past 152 clamps to pos 90. Room is at
      // least 1, so the division never divides by zero.
      int trackStart = vertical ? cur.arrowLo.bottom() + 1 : cur.arrowLo.right() + 1;
      int trackLen = (vertical ? cur.arrowHi.top() : cur.arrowHi.left()) - trackStart;
      int thumbLen = vertical ? cur.thumb.height() : cur.thumb.width();
      int off = (vertical ? p.y() : p.x()) - grab - trackStart;
      int room = std::max(1, trackLen - thumbLen);
      int range = MaxPos(s) - s.min;
      int pos = s.min + static_cast<int>(static_cast<long long>(std::clamp(off, 0, room)) * range / room);
      if (pos != s.trackPos) {
        s.trackPos = pos;
        Redraw(owner, bar);
        send(SB_THUMBTRACK, pos);
      }
      continue;
    }
    if (m.message == WM_TIMER && m.hwnd == owner && m.wParam == kRepeat) {
      // The first repeat comes after 400 ms and each later one after 50 ms.
      SetTimer(owner, kRepeat, 50, nullptr);
      POINT cp;
      GetCursorPos(&cp);
      // Repeats only while the cursor stays over the pressed part, so paging stops once the thumb
      // reaches the cursor.
      if (HitScrollPart(geometry(), toWindow(cp)) == part) send(code, 0);
      continue;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
    // Other mouse input is swallowed during tracking. Everything else is dispatched, so other
    // windows still paint and run timers.
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  // GetMessage consumed WM_QUIT, so it is posted again for the outer loop to see.
  if (m.message == WM_QUIT) PostQuitMessage(static_cast<int>(m.wParam));
  if (IsWindow(owner)) {
    KillTimer(owner, kRepeat);
    if (part == kPartThumb) {
      s.tracking = false;
      // Only the final position is reported; s.pos is left for the receiver to set.
      send(SB_THUMBPOSITION, s.trackPos);
    }
    send(SB_ENDSCROLL, 0);
    if (GetCapture() == owner) ReleaseCapture();
    Redraw(owner, bar);
  }
}

namespace {

// SBM_ messages map onto the Set/Get functions with SB_CTL, which use bars[0] of the control.
LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto w = Find(h);
  if (!w) return 0;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      QRect r(QPoint(0, 0), w->client.size());
      bool vertical = IsControlVertical(*w);
      // The control draws in client coordinates.
      DrawScrollBar(dc, ComputeScrollGeometry(r, vertical, w->bars[0]), w->bars[0],
                    !(w->style & WS_DISABLED));
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    // CS_DBLCLKS turns a quick second press into WM_LBUTTONDBLCLK; it is tracked like a first
    // press.
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ClientToScreen(h, &pt);
      // TrackScrollBar works in window coordinates; the control has no frame.
      TrackScrollBar(h, SB_CTL, GetParent(h), pt);
      return 0;
    }
    case SBM_SETPOS:
      return SetScrollPos(h, SB_CTL, static_cast<int>(wp), static_cast<BOOL>(lp));
    case SBM_GETPOS:
      return GetScrollPos(h, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      SetScrollRange(h, SB_CTL, static_cast<int>(wp), static_cast<int>(lp), msg == SBM_SETRANGEREDRAW);
      // Returns the position after the new range has clamped it.
      return GetScrollPos(h, SB_CTL);
    case SBM_GETRANGE:
      GetScrollRange(h, SB_CTL, reinterpret_cast<LPINT>(wp), reinterpret_cast<LPINT>(lp));
      return 0;
    case SBM_ENABLE_ARROWS:
      return EnableScrollBar(h, SB_CTL, static_cast<UINT>(wp));
    case SBM_SETSCROLLINFO:
      return SetScrollInfo(h, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lp), static_cast<BOOL>(wp));
    case SBM_GETSCROLLINFO:
      return GetScrollInfo(h, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lp));
  }
  return DefWindowProc(h, msg, wp, lp);
}

void RegisterScrollBarClass() {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
  wc.lpfnWndProc = ScrollBarProc;
  // By the Win32 convention, a class background may be a colour index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_SCROLLBAR + 1);
  wc.lpszClassName = "SCROLLBAR";
  RegisterClass(&wc);
}

const bool kScrollbarRegistered = AddSystemClass(&RegisterScrollBarClass);

}  // namespace
}  // namespace mirt_ui

using namespace mirt_ui;

// Steps run in order: range, then page, then position, then Clamp, so the position always fits the
// new range and page. For built-in bars, a change of range or page shows the bar exactly when it
// can scroll. SIF_DISABLENOSCROLL instead keeps the bar shown. Returns the clamped position.
int SetScrollInfo(HWND h, int bar, LPCSCROLLINFO si, BOOL redraw) {
  WndPtr keep;
  ScrollBarState* s = BarState(h, bar, &keep);
  if (!s || !si) return 0;
  bool wasScrollable = Scrollable(*s);
  const ScrollBarState before = *s;
  if (si->fMask & SIF_RANGE) {
    s->min = si->nMin;
    s->max = si->nMax;
  }
  if (si->fMask & SIF_PAGE) {
    // A long long span survives min INT_MIN and max INT_MAX. A negative span (max below min)
    // forces the page to 0. Example: min 0, max 9, page 30 gives a page of 10.
    long long span = static_cast<long long>(s->max) - s->min + 1;
    s->page = static_cast<UINT>(std::clamp<long long>(si->nPage, 0, std::max<long long>(span, 0)));
  }
  if (si->fMask & SIF_POS) s->pos = si->nPos;
  Clamp(*s);
  // The style is read before any show or hide, so a change of visibility also counts as something
  // to redraw.
  const DWORD styleBefore = keep->style;
  if (bar != SB_CTL && (si->fMask & (SIF_RANGE | SIF_PAGE))) {
    bool now = Scrollable(*s);
    DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    bool shown = (keep->style & bit) != 0;
    if (si->fMask & SIF_DISABLENOSCROLL) {
      if (!shown) ShowScrollBar(h, bar, TRUE);
    } else if (now != shown || now != wasScrollable) {
      if (now != shown) ShowScrollBar(h, bar, now);
    }
  }
  // A bar that stays as it was shows the same image: nothing to draw.
  const bool same = s->min == before.min && s->max == before.max && s->page == before.page &&
                    s->pos == before.pos && keep->style == styleBefore;
  if (redraw && !same) Redraw(h, bar);
  return s->pos;
}

BOOL GetScrollInfo(HWND h, int bar, LPSCROLLINFO si) {
  WndPtr keep;
  ScrollBarState* s = BarState(h, bar, &keep);
  if (!s || !si) return FALSE;
  if (si->fMask & SIF_RANGE) {
    si->nMin = s->min;
    si->nMax = s->max;
  }
  if (si->fMask & SIF_PAGE) si->nPage = s->page;
  if (si->fMask & SIF_POS) si->nPos = s->pos;
  // When no drag is under way, the tracked position reported is the stored one.
  if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s->tracking ? s->trackPos : s->pos;
  return TRUE;
}

// Returns the previous position. The new one is clamped by SetScrollInfo, and an unchanged one
// draws nothing.
int SetScrollPos(HWND h, int bar, int pos, BOOL redraw) {
  WndPtr keep;
  ScrollBarState* s = BarState(h, bar, &keep);
  if (!s) return 0;
  int old = s->pos;
  if (pos == old) return old;  // nothing moves, nothing to draw
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(h, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND h, int bar) {
  WndPtr keep;
  ScrollBarState* s = BarState(h, bar, &keep);
  return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND h, int bar, int lo, int hi, BOOL redraw) {
  // Rejects any range whose span exceeds INT_MAX. The bar is looked up first so an unknown window
  // gives FALSE; the position is then clamped to the new range.
  if (static_cast<long long>(hi) - lo > 0x7FFFFFFF) return FALSE;
  SCROLLINFO si{sizeof si, SIF_RANGE, lo, hi, 0, 0, 0};
  WndPtr keep;
  if (!BarState(h, bar, &keep)) return FALSE;
  SetScrollInfo(h, bar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND h, int bar, LPINT lo, LPINT hi) {
  WndPtr keep;
  ScrollBarState* s = BarState(h, bar, &keep);
  if (!s) return FALSE;
  // Either output pointer may be null and is then skipped.
  if (lo) *lo = s->min;
  if (hi) *hi = s->max;
  return TRUE;
}

BOOL ShowScrollBar(HWND h, int bar, BOOL show) {
  auto w = Find(h);
  if (!w) return FALSE;
  // For the control, the window itself is shown or hidden.
  if (bar == SB_CTL) return ShowWindow(h, show ? SW_SHOW : SW_HIDE), TRUE;
  // Any bar value other than SB_VERT or SB_HORZ changes both bars.
  DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : (WS_VSCROLL | WS_HSCROLL);
  DWORD style = show ? (w->style | bits) : (w->style & ~bits);
  if (style == w->style) return TRUE;
  w->style = style;
  // SWP_FRAMECHANGED makes the non-client area, where built-in bars live, get laid out and drawn
  // again. An unchanged style returns before this.
  SetWindowPos(h, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

BOOL EnableScrollBar(HWND h, UINT bar, UINT arrows) {
  WndPtr keep;
  if (bar == SB_BOTH) return EnableScrollBar(h, SB_HORZ, arrows) && EnableScrollBar(h, SB_VERT, arrows);
  ScrollBarState* s = BarState(h, static_cast<int>(bar), &keep);
  if (!s) return FALSE;
  // Returns FALSE when the arrow flags are already the ones asked for; otherwise it stores them
  // and redraws.
  if (s->disabledArrows == arrows) return FALSE;
  s->disabledArrows = arrows;
  Redraw(h, static_cast<int>(bar));
  return TRUE;
}
