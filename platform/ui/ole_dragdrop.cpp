/*
 * Drag and drop between this program's own windows. Drop targets register one window each in a map
 * shared under a mutex. A drag session follows the pointer to the nearest registered ancestor
 * window and calls enter, scroll, over, leave and drop on its target, which hands each call on to
 * the window when it is a CDropHandler. DoDragDrop first takes a queued drop plan. Without one it
 * runs its own message loop when there is a display, and otherwise reports a headless answer. Data
 * objects and sources hold lists of format and bytes behind shared pointers, and copy them from
 * and to the clipboard.
 */
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/ui/afxole.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/drag_scroll.h"
#include "platform/sys/time.h"
#include "platform/ui/modal.h"

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

namespace {

// Guards the target map and the plan queue; the drag scroll holds are used without it.
std::mutex g_oleDragdropMutex;
std::map<HWND, COleDropTarget*>& Targets() {
  // Never deleted, so the map stays valid while static objects are destroyed at exit.
  static auto* m = new std::map<HWND, COleDropTarget*>;
  return *m;
}
std::deque<plat::DropPlan>& Plans() {
  static auto* d = new std::deque<plat::DropPlan>;
  return *d;
}

// Goes from `h` up through its parents and returns the first registered window that still exists,
// storing it in `*at`; `*at` is left untouched when none is found.
COleDropTarget* TargetFor(HWND h, HWND* at) {
  std::lock_guard<std::mutex> lock(g_oleDragdropMutex);
  for (; h; h = GetParent(h)) {
    auto it = Targets().find(h);
    if (it != Targets().end() && IsWindow(h)) {
      *at = h;
      return it->second;
    }
  }
  return nullptr;
}

// Drag scrolling: how near the client edge a held drag scrolls, how long
// it waits first and then between lines.
constexpr int kDragScrollInset = 11;
constexpr DWORD kDragScrollDelayMs = 50;
constexpr DWORD kDragScrollIntervalMs = 50;
// A byte of a scroll code meaning no scrolling along that axis.
constexpr UINT kNotThatWay = 0xFF;
// Equals MAKEWORD(kNotThatWay, kNotThatWay): no scrolling either way.
constexpr UINT kNoDragScroll = 0xFFFF;

// The scroll request a target's drag is held on, since when, and how long
// until its next line.
struct DragScrollHold {
  UINT code = kNoDragScroll;
  DWORD since = 0;
  DWORD wait = 0;
};
std::map<const COleDropTarget*, DragScrollHold>& DragScrollHolds() {
  static auto* m = new std::map<const COleDropTarget*, DragScrollHold>;
  return *m;
}

// Copy unless the keys ask otherwise, within what the source allows.
DROPEFFECT Filter(DROPEFFECT wanted, DWORD allowed) {
  // Only copy, move and link survive, so a scroll bit never reaches the session's effect; wanted
  // COPY|MOVE with allowed MOVE gives MOVE.
  if (wanted & allowed) return wanted & allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
  return DROPEFFECT_NONE;
}

// One drag over a target: Enter (once), Over, then Drop or Leave.
struct DragSession {
  std::shared_ptr<const OleFormats> data;
  DWORD allowed;
  // The registered window the pointer is over; it is null between targets.
  HWND current = nullptr;
  COleDropTarget* target = nullptr;
  DROPEFFECT effect = DROPEFFECT_NONE;
  COleDataObject object{};

  void Move(HWND under, POINT screen, DWORD keys) {
    HWND at = nullptr;
    COleDropTarget* t = under ? TargetFor(under, &at) : nullptr;
    // Compares the registered window, not the one under the pointer, so moving between two
    // children of one target keeps the session without a leave.
    if (at != current) {
      Leave();
      current = at;
      target = t;
      if (!t) return;
      object.Attach(data);
      POINT p = screen;
      ScreenToClient(at, &p);
      // Enter's answer is replaced by Over's on this same move, because the code below runs for
      // the entering move too.
      effect = Filter(t->OnDragEnter(CWnd::FromHandle(at), &object, keys, CPoint(p)), allowed);
    }
    if (!target) return;
    POINT p = screen;
    ScreenToClient(current, &p);
    // At the edge the window scrolls first; the target then places the
    // drop and says what it takes there.
    CWnd* w = CWnd::FromHandle(current);
    target->OnDragScroll(w, keys, CPoint(p));
    effect = Filter(target->OnDragOver(w, &object, keys, CPoint(p)), allowed);
  }
  void Leave() {
    // A destroyed window gets no leave call, but the session still forgets it.
    if (target && IsWindow(current)) target->OnDragLeave(CWnd::FromHandle(current));
    target = nullptr;
    current = nullptr;
    effect = DROPEFFECT_NONE;
  }
  DROPEFFECT Drop(POINT screen) {
    // With no target or a refused effect, the drop becomes a leave and nothing is dropped.
    if (!target || effect == DROPEFFECT_NONE) {
      Leave();
      return DROPEFFECT_NONE;
    }
    POINT p = screen;
    ScreenToClient(current, &p);
    CWnd* w = CWnd::FromHandle(current);
    DROPEFFECT ex = target->OnDropEx(w, &object, effect, allowed, CPoint(p));
    DROPEFFECT result = ex;
    // OnDropEx's -1 hands the drop to OnDrop, whose TRUE yields the effect agreed during the drag.
    if (ex == static_cast<DROPEFFECT>(-1))
      result = target->OnDrop(w, &object, effect, CPoint(p)) ? effect : DROPEFFECT_NONE;
    target = nullptr;
    current = nullptr;
    return result;
  }
};

DWORD KeyStateNow() {
  DWORD k = 0;
  // The high bit of GetKeyState means down; the result uses the MK_ flags a mouse message's wParam
  // carries, without Alt.
  if (GetKeyState(VK_CONTROL) & 0x8000) k |= MK_CONTROL;
  if (GetKeyState(VK_SHIFT) & 0x8000) k |= MK_SHIFT;
  if (GetKeyState(VK_LBUTTON) & 0x8000) k |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) & 0x8000) k |= MK_RBUTTON;
  return k;
}

// How often a pointer held still is passed to the target again (so that
// it scrolls at the edge).
constexpr UINT kDragPollMs = 25;

// A timer of the drag loop's own, gone with the loop.
class DragPollTimer {
 public:
  // A thread timer with no window; SetTimer picks the id that Is matches on.
  DragPollTimer() : m_id(SetTimer(nullptr, 0, kDragPollMs, nullptr)) {}
  ~DragPollTimer() { KillTimer(nullptr, m_id); }
  bool Is(const MSG& m) const { return m.message == WM_TIMER && m.hwnd == nullptr && m.wParam == m_id; }

 private:
  UINT_PTR m_id;
};

// The person's drag: mouse moves until the button is let go or Esc.
DROPEFFECT RunDragLoop(DragSession& s) {
  HWND capture = GetCapture();
  DragPollTimer poll;
  bool moved = false;
  POINT last{0, 0};
  for (;;) {
    MSG m;
    // GetMessage returns 0 on WM_QUIT: the quit is posted again so the loop outside ends too, and
    // the drag is cancelled.
    if (!GetMessage(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      s.Leave();
      return DROPEFFECT_NONE;
    }
    if (poll.Is(m)) {
      // A pointer held still is passed again at its last point, so OnDragScroll's delays keep
      // running; nothing is passed before the first move.
      if (moved) s.Move(WindowFromPoint(last), last, KeyStateNow());
      continue;
    }
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP) {
      // Mouse coordinates are client ones of m.hwnd and are turned into screen ones for
      // WindowFromPoint.
      POINT screen{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
      ClientToScreen(m.hwnd, &screen);
      last = screen;
      moved = true;
      if (m.message == WM_MOUSEMOVE) {
        s.Move(WindowFromPoint(screen), screen, static_cast<DWORD>(m.wParam));
        // No effect shows the no-entry cursor.
        SetCursor(LoadCursor(nullptr, s.effect ? IDC_ARROW : IDC_NO));
        continue;
      }
      // Either button's release ends the drag; the last Move reads the keys now, then the capture
      // is released if it is still the one held at the start.
      s.Move(WindowFromPoint(screen), screen, KeyStateNow());
      if (capture && GetCapture() == capture) ReleaseCapture();
      return s.Drop(screen);
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      s.Leave();
      return DROPEFFECT_NONE;
    }
    // Other key messages are swallowed so no window acts on them during the drag; only Esc cancels
    // it.
    if (m.message == WM_KEYDOWN || m.message == WM_KEYUP) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

}  // namespace

BOOL AfxOleInit() { return TRUE; }

namespace plat {
void PushDropPlan(const DropPlan& plan) {
  std::lock_guard<std::mutex> lock(g_oleDragdropMutex);
  // Each DoDragDrop takes one plan, in the order they were pushed.
  Plans().push_back(plan);
}
}  // namespace plat

namespace mirt_ui {
// One drag without a person: a single Move enters and passes over at `client` (relative to
// `hwnd`), then the drop follows.
DROPEFFECT DropOn(HWND hwnd, std::shared_ptr<const OleFormats> data, POINT client, DWORD keys,
                  DWORD allowed) {
  DragSession s{std::move(data), allowed};
  POINT screen = client;
  ClientToScreen(hwnd, &screen);
  s.Move(hwnd, screen, keys);
  return s.Drop(screen);
}
}  // namespace mirt_ui

// ---- COleDataObject ----

BOOL COleDataObject::AttachClipboard() {
  // Made before the clipboard opens, so a failed open leaves m_formats as it was.
  auto f = std::make_shared<OleFormats>();
  if (!OpenClipboard(nullptr)) return FALSE;
  for (UINT fmt = EnumClipboardFormats(0); fmt; fmt = EnumClipboardFormats(fmt)) {
    HANDLE h = GetClipboardData(fmt);
    const auto* p = static_cast<const unsigned char*>(GlobalLock(h));
    // Formats whose data cannot be locked are skipped; the rest are copied whole by GlobalSize.
    if (p)
      f->items.emplace_back(static_cast<CLIPFORMAT>(fmt), std::vector<unsigned char>(p, p + GlobalSize(h)));
    GlobalUnlock(h);
  }
  CloseClipboard();
  m_formats = f;
  return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const {
  if (!m_formats) return FALSE;
  for (auto& [f, bytes] : m_formats->items)
    if (f == format) return TRUE;
  return FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format) const {
  if (!m_formats) return nullptr;
  for (auto& [f, bytes] : m_formats->items) {
    if (f != format) continue;
    // Each call returns a fresh moveable copy of the first matching format; empty data gives a
    // zero-size block with nothing copied.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (h && !bytes.empty()) memcpy(GlobalLock(h), bytes.data(), bytes.size()), GlobalUnlock(h);
    return h;
  }
  return nullptr;
}

BOOL COleDataObject::GetNextFormat(CLIPFORMAT* format) {
  // m_next is a cursor over the stored order, so each format is given once.
  if (!m_formats || m_next >= m_formats->items.size() || !format) return FALSE;
  *format = m_formats->items[m_next++].first;
  return TRUE;
}

// ---- COleDataSource ----

COleDataSource::COleDataSource() : m_formats(std::make_shared<OleFormats>()) {}
COleDataSource::~COleDataSource() = default;

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL h, const void*) {
  if (!h) return;
  const auto* p = static_cast<const unsigned char*>(GlobalLock(h));
  std::vector<unsigned char> bytes(p, p + GlobalSize(h));
  GlobalUnlock(h);
  // The handle passed in is freed after copying, so the source owns it from the call on.
  GlobalFree(h);
  // A format cached again replaces its bytes in place, keeping its position in the list.
  for (auto& item : m_formats->items)
    if (item.first == format) {
      item.second = std::move(bytes);
      return;
    }
  m_formats->items.emplace_back(format, std::move(bytes));
}

// Replaces the list instead of clearing it, so a drag session holding the old shared pointer keeps
// its data.
void COleDataSource::Empty() { m_formats = std::make_shared<OleFormats>(); }

DROPEFFECT COleDataSource::DoDragDrop(DWORD effects, LPCRECT, void*) {
  DragSession s{m_formats, effects};
  plat::DropPlan plan;
  bool planned = false;
  {
    std::lock_guard<std::mutex> lock(g_oleDragdropMutex);
    if (!Plans().empty()) {
      plan = Plans().front();
      Plans().pop_front();
      planned = true;
    }
  }
  DROPEFFECT result = DROPEFFECT_NONE;
  if (planned) {
    // A plan with no target drops nothing and answers DROPEFFECT_NONE.
    if (plan.target) result = mirt_ui::DropOn(plan.target, m_formats, plan.point, plan.keyState, effects);
  } else if (!plat::IsHeadless()) {
    result = RunDragLoop(s);
  } else {
    mirt_ui::ReportHeadless("drag", "", "DROPEFFECT_NONE");
  }
  // Every path records its result, planned, run or headless.
  mirt_ui::RecordModal("drag", "", static_cast<INT_PTR>(result));
  return result;
}

void COleDataSource::SetClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  for (auto& [f, bytes] : m_formats->items) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!h) continue;
    if (!bytes.empty()) memcpy(GlobalLock(h), bytes.data(), bytes.size()), GlobalUnlock(h);
    // A block the clipboard took belongs to it; only a refused one is freed here.
    if (!SetClipboardData(f, h)) GlobalFree(h);
  }
  CloseClipboard();
}

// ---- COleDropTarget ----

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* w) {
  // Fails for a null or windowless CWnd and for a target already registered; a later target on the
  // same window replaces the map entry.
  if (!w || !w->m_hWnd || m_hWnd) return FALSE;
  std::lock_guard<std::mutex> lock(g_oleDragdropMutex);
  m_hWnd = w->m_hWnd;
  Targets()[m_hWnd] = this;
  return TRUE;
}

void COleDropTarget::Revoke() {
  DragScrollHolds().erase(this);
  if (!m_hWnd) return;
  std::lock_guard<std::mutex> lock(g_oleDragdropMutex);
  auto it = Targets().find(m_hWnd);
  // Removes the entry only while it still points here, so a newer target registered for the same
  // window stays.
  if (it != Targets().end() && it->second == this) Targets().erase(it);
  m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* w, COleDataObject* d, DWORD keys, CPoint p) {
  auto* h = dynamic_cast<CDropHandler*>(w);
  // Windows that are not CDropHandler refuse every drop.
  return h ? h->OnDragEnter(d, keys, p) : DROPEFFECT_NONE;
}
DROPEFFECT COleDropTarget::OnDragOver(CWnd* w, COleDataObject* d, DWORD keys, CPoint p) {
  auto* h = dynamic_cast<CDropHandler*>(w);
  return h ? h->OnDragOver(d, keys, p) : DROPEFFECT_NONE;
}
void COleDropTarget::OnDragLeave(CWnd* w) {
  if (auto* h = dynamic_cast<CDropHandler*>(w)) h->OnDragLeave();
}
BOOL COleDropTarget::OnDrop(CWnd* w, COleDataObject* d, DROPEFFECT e, CPoint p) {
  auto* h = dynamic_cast<CDropHandler*>(w);
  return h ? h->OnDrop(d, e, p) : FALSE;
}
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
  return static_cast<DROPEFFECT>(-1);  // OnDrop decides
}
UINT DragScrollMessage() {
  // Registered once by name; every call returns the same message id.
  static const UINT message = RegisterWindowMessage("MirtDragScroll");
  return message;
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd* w, DWORD keys, CPoint p) {
  UINT code = kNoDragScroll;
  if (w != nullptr && w->m_hWnd != nullptr) {
    CRect client;
    w->GetClientRect(&client);
    CRect inner = client;
    inner.DeflateRect(kDragScrollInset, kDragScrollInset);
    // Only points within 11 pixels inside the client edge scroll; for a 200 by 200 client the
    // inner rectangle is 11,11 to 189,189.
    if (client.PtInRect(p) && !inner.PtInRect(p)) {
      UINT horz = p.x < inner.left ? SB_LINEUP : p.x >= inner.right ? SB_LINEDOWN : kNotThatWay;
      UINT vert = p.y < inner.top ? SB_LINEUP : p.y >= inner.bottom ? SB_LINEDOWN : kNotThatWay;
      // The low byte is the horizontal request and the high byte the vertical; a point at (5, 100)
      // gives MAKEWORD(SB_LINEUP, kNotThatWay).
      code = MAKEWORD(horz, vert);
      // With FALSE the window is only asked whether it can scroll that way; zero means no scroll.
      if (!SendMessage(w->m_hWnd, DragScrollMessage(), code, FALSE)) code = kNoDragScroll;
    }
  }
  DragScrollHold& hold = DragScrollHolds()[this];
  if (code == kNoDragScroll) {
    hold = DragScrollHold{};
    return DROPEFFECT_NONE;
  }
  DWORD now = GetTickCount();
  // A new direction restarts the wait, so the first line comes 50 ms after the edge is reached.
  if (code != hold.code) hold = DragScrollHold{code, now, kDragScrollDelayMs};
  // Unsigned subtraction keeps the interval right across a tick count wrap.
  if (now - hold.since >= hold.wait) {
    SendMessage(w->m_hWnd, DragScrollMessage(), code, TRUE);
    hold.since = now;
    hold.wait = kDragScrollIntervalMs;
  }
  // Move ignores this answer; it reports scrolling plus copy with Ctrl, else move.
  return DROPEFFECT_SCROLL | ((keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE);
}

// The defaults refuse every drag, so a handler overrides the calls it takes.
DROPEFFECT CDropHandler::OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT CDropHandler::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void CDropHandler::OnDragLeave() {}
BOOL CDropHandler::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
