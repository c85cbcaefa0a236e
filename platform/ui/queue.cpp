// Message retrieval, dispatch, posting and sending.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/base/winerror.h"
#include "platform/base/charcase.h"
#include "platform/base/vector_state.h"
#include "platform/sys/time.h"
#include "platform/ui/hooks.h"
#include "platform/ui/caret.h"
#include "platform/ui/display_activation.h"
#include "platform/ui/foreign_loop.h"
#include "platform/ui/host_call.h"
#include "platform/ui/input.h"
#include "platform/ui/lock_keys.h"
#include "platform/ui/message.h"
#include "platform/ui/paint.h"
#include "platform/ui/qt_input.h"
#include "platform/ui/test_hook.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/typed_text.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd_obj.h"

using namespace mirt_ui;
using Clock = std::chrono::steady_clock;

namespace mirt_ui {
void BlinkCaret();
void UpdateKeyStateFromMessage(ThreadQueue* q, const MSG& m);
}  // namespace mirt_ui

namespace {

bool InRange(UINT msg, UINT lo, UINT hi) {
  if (lo == 0 && hi == 0) return true;
  if (lo <= hi) return msg >= lo && msg <= hi;
  return msg >= lo || msg <= hi;  // a reversed range excludes the middle
}

bool HwndMatches(HWND filter, HWND h) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return h == nullptr;
  return h == filter || IsChild(filter, h);
}

bool IsMouseClientMsg(UINT m) { return m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK; }

bool IsButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
         m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}

// A press in a window that is not active, or in a child that holds no focus,
// asks the window (and through the default procedure its parents) with
// WM_MOUSEACTIVATE; the answer activates its top-level window or not, and
// can eat the press. False when the press is eaten.
bool MouseActivate(ThreadQueue* q, HWND h, LRESULT ht, UINT msg) {
  HWND root = GetAncestor(h, GA_ROOT);
  bool inactive = root != q->active;
  bool unfocused = h != q->focus && !(q->focus && IsChild(h, q->focus));
  if (!inactive && !unfocused) return true;
  LRESULT r = SendMessage(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root), MAKELPARAM(ht, msg));
  if ((r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) && inactive && IsWindow(root) && IsWindowEnabled(root))
    SetActiveWindow(root);
  return r != MA_ACTIVATEANDEAT && r != MA_NOACTIVATEANDEAT && IsWindow(h);
}

// Mouse messages are hit-tested as they are taken from the queue; outside
// the client area they become WM_NC* messages.
// The capture as it stands when a message is taken picks its window (input
// read in one pass can be posted before a press sets the capture or after
// the release that ends it), and the window's place then its client
// coordinates (a window that moved by a drag of its own sees the pointer
// where it is, not where it was before the move). A second press is a
// double click only in the window the first went to, and only where the
// class asks for double clicks; elsewhere it is a plain press (as when the
// first press dropped a list that now holds the capture).
void RetargetByCapture(ThreadQueue* q, MSG& m) {
  HWND capture = q->capture && IsWindow(q->capture) ? q->capture : nullptr;
  HWND target = m.hwnd;
  if (capture)
    target = capture;
  else if (m.lPrivate & kViaCapture)
    target = WindowFromPoint(m.pt);
  auto t = target ? Find(target) : nullptr;
  if (!t || t->queue != q) return;
  bool dblclk =
      m.message == WM_LBUTTONDBLCLK || m.message == WM_RBUTTONDBLCLK || m.message == WM_MBUTTONDBLCLK;
  if (dblclk && (!(t->cls->style & CS_DBLCLKS) || target != q->lastPress)) m.message -= 2;
  if (IsButtonDown(m.message)) q->lastPress = target;
  m.hwnd = target;
  QPoint c = QPoint(m.pt.x, m.pt.y) - ClientOriginOnScreen(*t);
  m.lParam = MAKELPARAM(static_cast<WORD>(c.x()), static_cast<WORD>(c.y()));
}

void TranslateMouse(ThreadQueue* q, MSG& m) {
  if (!(m.lPrivate & kFromInput)) return;
  if (IsMouseClientMsg(m.message)) RetargetByCapture(q, m);
  m.lPrivate &= ~(kFromInput | kViaCapture);
  if (!IsMouseClientMsg(m.message) || !IsWindow(m.hwnd)) return;
  LRESULT ht = HTCLIENT;
  if (q->capture != m.hwnd) {
    ht = SendMessage(m.hwnd, WM_NCHITTEST, 0, MAKELPARAM(m.pt.x, m.pt.y));
    if (!IsWindow(m.hwnd)) return;
  }
  if (m.message == WM_MOUSEMOVE || (m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONUP &&
                                    m.message != WM_RBUTTONUP && m.message != WM_MBUTTONUP)) {
    q->mouseWindow = m.hwnd;
    if (!q->capture)
      SendMessage(m.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.hwnd),
                  MAKELPARAM(static_cast<WORD>(ht), m.message));
  }
  if (IsButtonDown(m.message) && !q->capture && !MouseActivate(q, m.hwnd, ht, m.message)) {
    m.message = WM_NULL;  // eaten by MA_ACTIVATEANDEAT or MA_NOACTIVATEANDEAT
    return;
  }
  if (ht != HTCLIENT && IsWindow(m.hwnd)) {
    m.message = m.message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    m.wParam = static_cast<WPARAM>(ht);
    m.lParam = MAKELPARAM(m.pt.x, m.pt.y);
  }
}

}  // namespace

void MenuTakesOverPress(ThreadQueue* q, HWND owner, HWND popup) {
  if (q->lastPress && owner && (q->lastPress == owner || IsChild(owner, q->lastPress))) q->lastPress = popup;
}

bool IsFocusInput(const MSG& m) {
  return (m.lPrivate & kFromInput) &&
         ((m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) || m.message == WM_MOUSEWHEEL);
}

namespace {

// A typed key (or a turn of the wheel) goes to the window that has the
// focus when it is taken, as the keys typed while a dialog opens reach the
// dialog once it has set its focus; the window the toolkit gave it to when
// there is none.
HWND TakenWindow(const ThreadQueue* q, const MSG& m) {
  if (!IsFocusInput(m)) return m.hwnd;
  return q->focus && IsWindow(q->focus) ? q->focus : m.hwnd;
}

bool TakePosted(ThreadQueue* q, MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  std::unique_lock<std::mutex> lock(q->m);
  for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
    const HWND to = TakenWindow(q, *it);
    if (!HwndMatches(filter, to) || !InRange(it->message, lo, hi)) continue;
    *out = *it;
    if (IsFocusInput(*out)) {
      out->hwnd = to;
      out->lPrivate &= ~kFromInput;
    }
    if (remove) q->posted.erase(it);
    return true;
  }
  return false;
}

bool TakePaint(ThreadQueue* q, MSG* out, HWND filter, UINT lo, UINT hi) {
  if (!InRange(WM_PAINT, lo, hi)) return false;
  std::vector<HWND> dirty;
  {
    std::lock_guard<std::mutex> lock(q->m);
    dirty = q->dirty;
  }
  for (HWND h : dirty) {
    auto w = Find(h);
    if (!w || w->noRedraw || !IsWindowVisible(h)) continue;
    if (w->update.isEmpty() && !w->frameDirty && !w->internalPaint) continue;
    if (!HwndMatches(filter, h)) continue;
    *out = MSG{h, WM_PAINT, 0, 0, GetTickCount(), {0, 0}, 0};
    return true;
  }
  return false;
}

bool TakeTimer(ThreadQueue* q, MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  auto now = Clock::now();
  for (auto& t : q->timers) {
    if (t.due > now) continue;
    if (t.system) {
      t.due = now + std::chrono::milliseconds(t.elapse);
      BlinkCaret();
      return false;
    }
    if (!InRange(WM_TIMER, lo, hi) || !HwndMatches(filter, t.hwnd)) continue;
    *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), GetTickCount(), {0, 0}, 0};
    if (remove) t.due = now + std::chrono::milliseconds(std::max<UINT>(t.elapse, 1));
    return true;
  }
  return false;
}

// Keys and pointer input that a person gave the layer's windows.
bool IsPersonInput(const MSG& m) {
  return (m.lPrivate & kFromInput) || (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
         m.message == WM_MOUSEWHEEL;
}

// A disabled top-level window (the owner of a modal dialog) and its
// children take no input, also none that was queued before it was disabled.
bool RootDisabled(HWND h) {
  HWND root = h ? GetAncestor(h, GA_ROOT) : nullptr;
  return root && !IsWindowEnabled(root);
}

void PumpQt(ThreadQueue* q) {
  if (!q->guiThread) return;
  const LayerLoopScope ours;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  plat::ClearUpperVectorState();  // the toolkit's drawing leaves them in use
  NoteToolkitEventsProcessed();
}

bool PeekPosted(ThreadQueue* q, MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
  for (;;) {
    if (TakePosted(q, msg, filter, lo, hi, remove)) {
      if (remove && IsDisplayActivation(*msg)) {
        FollowDisplayActivation(q, msg->hwnd);
        continue;
      }
      if (remove) {
        if (IsPersonInput(*msg) && (q->personDialogs > 0 || RootDisabled(msg->hwnd))) {
          if ((msg->lPrivate & kFromInput) && IsButtonDown(msg->message))
            BringModalWindowForward(q, msg->hwnd);
          continue;
        }
        TranslateMouse(q, *msg);
        if (mirt_ui::InputHooksSwallow(*msg)) continue;
        UpdateKeyStateFromMessage(q, *msg);
        q->lastMsg = *msg;
      }
      return true;
    }
    break;
  }
  if (q->quit && InRange(WM_QUIT, lo, hi)) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, GetTickCount(), {0, 0}, 0};
    if (remove) q->quit = false;
    return true;
  }
  return false;
}

// Nothing posted, to paint or due: the thread has done all it was given
// (another thread may be sending meanwhile).
bool NothingLeft(ThreadQueue* q) {
  MSG m;
  {
    std::lock_guard<std::mutex> lock(q->m);
    if (!q->posted.empty() || q->quit) return false;
  }
  if (TakePaint(q, &m, nullptr, 0, 0)) return false;
  const auto now = Clock::now();
  return std::none_of(q->timers.begin(), q->timers.end(),
                      [now](const auto& t) { return !t.system && t.due <= now; });
}

bool PeekCore(ThreadQueue* q, MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
  // A sync of the test driver is answered once this thread has done all it
  // was given, also while another thread's sends keep coming.
  if (q->guiThread && TestSyncRipe() && NothingLeft(q)) AnswerTestSync();
  q->ServeSent();
  if (PeekPosted(q, msg, filter, lo, hi, remove)) return true;
  // Input the toolkit holds comes before painting and timers, as a person's
  // keys come before WM_PAINT: a stream of sent messages and the painting
  // each causes never keeps it waiting.
  if (q->guiThread) {
    PumpQt(q);
    if (PeekPosted(q, msg, filter, lo, hi, remove)) return true;
  }
  if (TakePaint(q, msg, filter, lo, hi)) return true;
  if (TakeTimer(q, msg, filter, lo, hi, remove)) return true;
  return false;
}

std::chrono::milliseconds UntilNextTimer(ThreadQueue* q) {
  if (q->timers.empty()) return std::chrono::milliseconds(-1);
  auto next = q->timers.front().due;
  for (auto& t : q->timers) next = std::min(next, t.due);
  auto d = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
  return std::max(d, std::chrono::milliseconds(0));
}

// Blocks until something may have arrived.
void WaitForInput(ThreadQueue* q) {
  auto wait = UntilNextTimer(q);
  if (q->guiThread) {
    const LayerLoopScope ours;
    if (ServeTestHook()) return;
    std::optional<QTimer> wake;  // only when a timer of ours is running
    if (wait.count() >= 0) {
      wake.emplace();
      wake->setSingleShot(true);
      wake->start(static_cast<int>(wait.count()));
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    plat::ClearUpperVectorState();
    NoteToolkitEventsProcessed();
    return;
  }
  std::unique_lock<std::mutex> lock(q->m);
  auto ready = [q] { return !q->posted.empty() || !q->sent.empty() || q->quit; };
  if (wait.count() >= 0)
    q->cv.wait_for(lock, wait, ready);
  else
    q->cv.wait(lock, ready);
}

std::mutex g_regMutex;
std::map<std::string, UINT> g_registered;

}  // namespace

bool ThreadQueue::ServeSent() {
  // Only the messages waiting when this began: a thread that sends again
  // as soon as it has its answer never keeps this one from its input and
  // painting (its next message waits for the next pass).
  size_t waiting = 0;
  {
    std::lock_guard<std::mutex> lock(m);
    waiting = sent.size();
  }
  bool any = false;
  for (; waiting > 0; --waiting) {
    SentMessage* s = nullptr;
    {
      std::lock_guard<std::mutex> lock(m);
      if (sent.empty()) break;
      s = sent.front();
      sent.pop_front();
    }
    any = true;
    ++sendDepth;
    serving.push_back(s);
    LRESULT result = 0;
    if (s->call) {
      result = s->call(s->callArg);
    } else if (auto w = Find(s->hwnd)) {
      result = CallWindowProc(w->proc, s->hwnd, s->msg, s->wParam, s->lParam);
    }
    SentMessage* unanswered = serving.back();
    serving.pop_back();
    --sendDepth;
    if (unanswered) {
      unanswered->result = result;
      Complete(unanswered);
    }
  }
  return any;
}

void DropPersonInput(ThreadQueue* q, const std::function<bool(HWND)>& behind) {
  std::lock_guard<std::mutex> lock(q->m);
  std::erase_if(q->posted, [&behind](const MSG& m) { return IsPersonInput(m) && behind(m.hwnd); });
}

void ThreadQueue::AnswerServed() {
  for (SentMessage*& s : serving)
    if (s) {
      s->result = 0;
      Complete(std::exchange(s, nullptr));
    }
}

BOOL PeekMessage(LPMSG msg, HWND h, UINT lo, UINT hi, UINT remove) {
  ThreadQueue* q = ThreadQueue::Current();
  MSG tmp;
  if (!msg) msg = &tmp;
  if (!PeekCore(q, msg, h, lo, hi, remove & PM_REMOVE)) return FALSE;
  if (remove & PM_REMOVE) NoteMessageTaken();
  return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND h, UINT lo, UINT hi) {
  ThreadQueue* q = ThreadQueue::Current();
  MSG tmp;
  if (!msg) msg = &tmp;
  // Waiting runs Qt's pending events first, so no separate pump is needed.
  for (;;) {
    if (PeekCore(q, msg, h, lo, hi, true)) {
      NoteMessageTaken();
      return msg->message != WM_QUIT;
    }
    WaitForInput(q);
  }
}

BOOL WaitMessage() {
  ThreadQueue* q = ThreadQueue::Current();
  MSG m;
  if (!PeekCore(q, &m, nullptr, 0, 0, false)) WaitForInput(q);
  return TRUE;
}

BOOL TranslateMessage(const MSG* m) {
  if (!m || !(m->lPrivate & ~kFromInput)) return FALSE;
  if (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN) return FALSE;
  const auto code = static_cast<char32_t>((m->lPrivate & ~kFromInput) - 1);
  return mirt_ui::PostTypedCharacter(*m, code) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* m) {
  if (!m) return 0;
  if (m->message == WM_TIMER && m->lParam) {
    reinterpret_cast<TIMERPROC>(m->lParam)(m->hwnd, WM_TIMER, m->wParam, GetTickCount());
    return 0;
  }
  auto w = Find(m->hwnd);
  if (!w) return 0;
  if (m->message == WM_PAINT) {
    w->paintServed = false;
    LRESULT r = CallWindowProc(w->proc, m->hwnd, WM_PAINT, 0, 0);
    // A handler that never began painting would get WM_PAINT forever.
    if (auto again = Find(m->hwnd); again && !again->paintServed) {
      again->frameDirty = false;
      again->internalPaint = false;
      ValidateRect(m->hwnd, nullptr);
    }
    return r;
  }
  return CallWindowProc(w->proc, m->hwnd, m->message, m->wParam, m->lParam);
}

BOOL PostMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (!h) return PostThreadMessage(CurrentThreadId(), msg, wp, lp);
  if (h == HWND_BROADCAST) {
    for (HWND t : TopLevels()) PostMessage(t, msg, wp, lp);
    return TRUE;
  }
  auto w = Find(h);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Where input last left the pointer: asking the display would make each
  // post a round trip to the server.
  const MSG m{h, msg, wp, lp, GetTickCount(), LastCursorPos(), 0};
  if (w->queue == t_currentQueue) {
    w->queue->Post(m);
    return TRUE;
  }
  auto held = ThreadQueue::HoldQueues();
  if (w->queue->ended) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  w->queue->Post(m);
  return TRUE;
}

BOOL PostThreadMessage(DWORD tid, UINT msg, WPARAM wp, LPARAM lp) {
  const MSG m{nullptr, msg, wp, lp, GetTickCount(), {0, 0}, 0};
  if (tid == CurrentThreadId()) {
    ThreadQueue::Current()->Post(m);
    return TRUE;
  }
  auto held = ThreadQueue::HoldQueues();
  ThreadQueue* q = ThreadQueue::ForThreadHeld(tid);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID_VALUE);
    return FALSE;
  }
  q->Post(m);
  return TRUE;
}

void PostQuitMessage(int code) {
  ThreadQueue* q = ThreadQueue::Current();
  q->quit = true;
  q->quitCode = code;
}

namespace {
// Broadcasts, unknown handles and windows of other threads.
[[gnu::noinline]] LRESULT SendMessageSlow(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (h == HWND_BROADCAST) {
    std::vector<HWND> tops = TopLevels();
    for (HWND t : tops) SendMessage(t, msg, wp, lp);
    return 0;
  }
  ThreadQueue* self = ThreadQueue::Current();
  WndPtr w = Find(h);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (w->queue == self) {
    WNDPROC proc = w->proc;
    return proc ? proc(h, msg, wp, lp) : 0;
  }
  SentMessage s{h, msg, wp, lp};
  {
    // The target thread may end meanwhile: its queue is used only while held.
    auto held = ThreadQueue::HoldQueues();
    if (w->queue->ended) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    w->queue->Deliver(&s);
  }
  self->AwaitAnswer(s);
  return s.result;
}
}  // namespace

// A window of the calling thread: its procedure is called at once.
LRESULT SendMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Wnd* w = FindRawInTable(h);
  if (w && w->queue == t_currentQueue) {
    WNDPROC proc = w->proc;
    return proc ? proc(h, msg, wp, lp) : 0;
  }
  return SendMessageSlow(h, msg, wp, lp);
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SendMessage(c, msg, wp, lp) : 0;
}

BOOL SendNotifyMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto w = Find(h);
  if (!w) return FALSE;
  if (w->queue->tid == CurrentThreadId()) {
    SendMessage(h, msg, wp, lp);
    return TRUE;
  }
  return PostMessage(h, msg, wp, lp);
}

LRESULT SendMessageTimeout(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT, UINT, PDWORD_PTR res) {
  if (!IsWindow(h)) return 0;
  LRESULT r = SendMessage(h, msg, wp, lp);
  if (res) *res = static_cast<DWORD_PTR>(r);
  return 1;
}

BOOL InSendMessage() { return ThreadQueue::Current()->sendDepth > 0; }

namespace {
// Takes the input the toolkit holds into the queue without serving what
// other threads sent: a status only looks at the queue, as a pending send
// stays pending until the thread takes its messages.
void PumpQtHoldingSent(ThreadQueue* q) {
  QueueNotifier* n = q->notifier;
  if (!n) return PumpQt(q);
  const bool outer = std::exchange(n->holdSent, true);
  PumpQt(q);
  n->holdSent = outer;
  if (!outer && std::exchange(n->heldWake, false)) q->Wake();  // a toolkit loop of its own still serves them
}
}  // namespace

DWORD GetQueueStatus(UINT flags) {
  ThreadQueue* q = ThreadQueue::Current();
  PumpQtHoldingSent(q);
  DWORD st = 0;
  {
    std::lock_guard<std::mutex> lock(q->m);
    for (const MSG& m : q->posted) {
      if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)
        st |= QS_KEY;
      else if (m.message == WM_MOUSEMOVE)
        st |= QS_MOUSEMOVE;
      else if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST)
        st |= QS_MOUSEBUTTON;
      else
        st |= QS_POSTMESSAGE;
    }
    if (!q->sent.empty()) st |= QS_SENDMESSAGE;
    for (HWND h : q->dirty)
      if (auto w = Find(h); w && (!w->update.isEmpty() || w->frameDirty)) st |= QS_PAINT;
  }
  auto now = Clock::now();
  for (auto& t : q->timers)
    if (!t.system && t.due <= now) st |= QS_TIMER;
  st &= flags;
  return MAKELONG(st, st);
}

BOOL GetInputState() { return (GetQueueStatus(QS_INPUT) & 0xFFFF) != 0; }
DWORD GetMessageTime() { return ThreadQueue::Current()->lastMsg.time; }
DWORD GetMessagePos() {
  const MSG& m = ThreadQueue::Current()->lastMsg;
  return MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y));
}
LONG GetMessageExtraInfo() { return 0; }

UINT RegisterWindowMessage(LPCSTR s) {
  if (!s || !*s) return 0;
  std::string k = s;
  for (char& c : k) c = static_cast<char>(mirt::ToUpper1252(static_cast<unsigned char>(c)));
  std::lock_guard<std::mutex> lock(g_regMutex);
  auto it = g_registered.find(k);
  if (it != g_registered.end()) return it->second;
  UINT id = 0xC000 + static_cast<UINT>(g_registered.size());
  if (id > 0xFFFF) return 0;
  g_registered[k] = id;
  return id;
}

DWORD GetWindowThreadProcessId(HWND h, LPDWORD pid) {
  auto w = Find(h);
  if (!w) return 0;
  if (pid) *pid = static_cast<DWORD>(getpid());
  return w->queue->tid;
}

BOOL PumpWaitingMessages() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      return FALSE;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return TRUE;
}

void ServeSentMessages() { ThreadQueue::Current()->ServeSent(); }

BOOL WaitServingMessages(const std::function<bool()>& ready, DWORD ms) {
  ThreadQueue* q = ThreadQueue::Current();
  // The thread waited on may be the one waiting for this thread's answer to
  // the message it serves (a box up inside a sent message, and the session
  // ended there): the senders are answered first.
  q->AnswerServed();
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    q->ServeSent();
    if (ready()) return TRUE;
    if (ms != INFINITE && Clock::now() >= end) return FALSE;
    std::unique_lock<std::mutex> lock(q->m);
    q->cv.wait_for(lock, std::chrono::milliseconds(2), [q] { return !q->sent.empty(); });
  }
}

BOOL WaitForQueueStatus(UINT flags, DWORD ms) {
  ThreadQueue* q = ThreadQueue::Current();
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (HIWORD(GetQueueStatus(flags)) != 0) return TRUE;
    if (ms != INFINITE && Clock::now() >= end) return FALSE;
    // A send or post from another thread wakes the wait; the toolkit's
    // input, painting and timers are looked at again soon.
    std::unique_lock<std::mutex> lock(q->m);
    q->cv.wait_for(lock, std::chrono::milliseconds(2),
                   [q, flags] { return (flags & QS_SENDMESSAGE) && !q->sent.empty(); });
  }
}

// ---- Serving the queue from a loop of the host's ----

namespace mirt_ui {
namespace {

thread_local int t_layerLoops = 0;
QTimer* g_foreignServe = nullptr;

void ServeInForeignLoop() {
  if (t_layerLoops > 0) return;
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      QCoreApplication::exit(static_cast<int>(m.wParam));
      return;
    }
    if (OfferToHostLoopFilters(&m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

void ScheduleForeignServe(std::chrono::milliseconds wait) {
  if (g_foreignServe->isActive() && g_foreignServe->remainingTime() <= wait.count()) return;
  g_foreignServe->start(static_cast<int>(wait.count()));
}

// Runs in the toolkit's loop before it waits: it must not process events
// itself, only arrange for the queue to be served.
void BeforeForeignLoopWaits() {
  if (t_layerLoops > 0) return;
  ThreadQueue* q = ThreadQueue::Current();
  if (!q->guiThread) return;
  // A pass of the toolkit's loop counts for the hook as one of the layer's.
  NoteToolkitEventsProcessed();
  if (TestSyncWaiting() || !NothingLeft(q)) return ScheduleForeignServe(std::chrono::milliseconds(0));
  const auto wait = UntilNextTimer(q);
  if (wait.count() >= 0) ScheduleForeignServe(wait);
}

}  // namespace

LayerLoopScope::LayerLoopScope() { ++t_layerLoops; }
LayerLoopScope::~LayerLoopScope() { --t_layerLoops; }

void ServeQueueInForeignLoops() {
  if (g_foreignServe || !qApp || QThread::currentThread() != qApp->thread()) return;
  g_foreignServe = new QTimer(qApp);
  g_foreignServe->setSingleShot(true);
  QObject::connect(g_foreignServe, &QTimer::timeout, ServeInForeignLoop);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread()))
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, BeforeForeignLoopWaits);
}

}  // namespace mirt_ui
