// Private: the message queue of one thread.
#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui/answer_spin.h"
#include "platform/ui/wintypes.h"

class ThreadQueue;

// Thread-local state of the message fast path: the layer is linked at
// load time, so its few thread-locals can live in the static TLS block.
#define MIRT_FAST_TLS __attribute__((tls_model("initial-exec")))

// Lives in a Qt thread; a wake-up event lets that thread serve sent
// messages also when it runs a Qt event loop of its own.
class QueueNotifier : public QObject {
  Q_OBJECT
 public:
  explicit QueueNotifier(ThreadQueue* q) : queue_(q) {}
  bool event(QEvent* e) override;
  std::atomic<bool> pending{false};
  // Set while the thread only looks at its queue (GetQueueStatus): a
  // wake-up taken then serves nothing and is sent again afterwards.
  bool holdSent = false;
  bool heldWake = false;

 private:
  ThreadQueue* queue_;
};

// A message a thread sent to another and waits on, on the sender's stack.
// The sender spins, then sleeps, on state; the answering thread does not
// touch the message after setting it to kAnswered.
struct SentMessage {
  enum State : uint32_t {
    kWaiting,   // the sender is awake or spins
    kAsleep,    // the sender sleeps on state
    kPoked,     // a message was sent to the sender meanwhile
    kAnswered,  // result holds the answer
  };
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  std::atomic<uint32_t> state{kWaiting};
  // Set: the receiving thread runs call(callArg) in place of a window's
  // procedure.
  LRESULT (*call)(void*) = nullptr;
  void* callArg = nullptr;
};

struct QueueTimer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  std::chrono::steady_clock::time_point due;
  bool system = false;  // caret blinking: no WM_TIMER
};

struct CaretState {
  HWND hwnd = nullptr;
  HBITMAP bitmap = nullptr;
  int width = 0, height = 0;
  POINT pos{0, 0};
  int hideCount = 1;
  bool drawn = false;
};

class ThreadQueue {
 public:
  static ThreadQueue* Current();
  // Keeps every live thread's queue from being deleted while held: another
  // thread's queue is used only under it. Windows of a thread that ended
  // have the ended queue, which answers nothing.
  static std::unique_lock<std::mutex> HoldQueues();
  static ThreadQueue* EndedThreads();
  static ThreadQueue* ForThreadHeld(DWORD tid);  // the thread's queue (under HoldQueues), or null
  static ThreadQueue* GuiHeld();                 // the toolkit thread's queue (under HoldQueues), or null
  // The calling thread's queue, made before the toolkit's application, becomes
  // the toolkit thread's queue once the application lives on this thread: its
  // waits then serve the toolkit's input (a host's first call may ask for the
  // active window before the first window makes the application).
  static void NoteToolkitThread();
  ~ThreadQueue();

  void Wake();
  void Post(const MSG& m, bool front = false);
  // Queues a message of another thread and wakes this one to serve it.
  void Deliver(SentMessage* s);
  // The calling thread's own queue: waits until s is answered, serving the
  // messages sent here meanwhile.
  void AwaitAnswer(SentMessage& s);
  // Serves messages other threads sent here; true if any.
  bool ServeSent();
  // Answers (0) every message this thread is serving for another thread
  // now, before its handler returns: the sender goes on, and the handler's
  // own end answers nothing more. Owner thread only.
  void AnswerServed();
  static void Complete(SentMessage* s);

  std::mutex m;
  std::condition_variable cv;
  std::deque<MSG> posted;
  std::deque<SentMessage*> sent;
  bool quit = false;
  int quitCode = 0;
  DWORD tid = 0;
  bool guiThread = false;
  bool ended = false;  // the queue of windows whose thread ended
  QueueNotifier* notifier = nullptr;
  // State word of the answer this thread waits on in AwaitAnswer; changed
  // by its own thread, read with m held.
  std::atomic<std::atomic<uint32_t>*> awaited{nullptr};

  // Owner thread only.
  std::vector<QueueTimer> timers;
  std::vector<HWND> dirty;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HWND mouseWindow = nullptr;
  HWND lastPress = nullptr;  // the window the last button press went to
  HCURSOR cursor = nullptr;
  BYTE keys[256] = {};
  bool altAlone = false;  // Alt is down and no other key or button came since
  CaretState caret;
  UINT caretBlink = 530;
  MSG lastMsg{};
  int sendDepth = 0;  // >0 while serving a message sent from another thread
  // The messages from other threads being served, innermost last; null
  // once answered early (AnswerServed).
  std::vector<SentMessage*> serving;
  AnswerSpin answerSpin;  // for the messages this thread sends to others
  // >0 while a dialog that a person answers runs on this queue: the keys and
  // pointer input meant for the layer's windows are dropped as taken, as a
  // disabled owner would get none.
  int personDialogs = 0;
};

DWORD CurrentThreadId();

// Runs call(arg) on the toolkit's thread as a message sent there: that
// thread serves it wherever it serves sent messages (its loops and its
// waits for other threads), and this one waits, serving what is sent to it.
// False when the toolkit's thread has no queue yet; *result is 0 when the
// call was answered early (ThreadQueue::AnswerServed).
bool SendCallToGuiThread(LRESULT (*call)(void*), void* arg, LRESULT* result);

// The modifier keys held now, as the toolkit knows them.
struct HeldModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};
// Marks Shift, Ctrl and Alt up in the queue's key state where the toolkit
// says they are not held: keys let go while a dialog of the toolkit had the
// keyboard never reached the queue. A key the toolkit says is held is left
// as the queue knows it (its release still comes to the queue).
void NoteModifiersLetGo(ThreadQueue* q, const HeldModifiers& held);

// A person pressed a button on a window that takes no input while a modal
// window runs (a disabled owner, a floating frame disabled with it): the
// modal window comes forward with the keys, as a click beside a modal
// dialog does on Windows. Without a window manager nothing else hands the
// keys back to it. The display may also give a window that takes no input
// the keys on its own (the manager acting on a click, or on the toolkit's
// request for the window pressed, after the modal window took them): they
// then go on to the modal window the same way, with no beep.
enum class ModalBeep { kBeep, kSilent };
void BringModalWindowForward(ThreadQueue* q, HWND pressed, ModalBeep beep = ModalBeep::kBeep);

// Drops the keys and pointer input a person gave that waits in q for a
// window `behind` names: input that came while a modal window ran reaches
// no window behind it, also once the modal window has gone.
void DropPersonInput(ThreadQueue* q, const std::function<bool(HWND)>& behind);

// The calling thread's queue once it has one, else null (no call needed).
MIRT_FAST_TLS extern constinit thread_local ThreadQueue* t_currentQueue;

// MSG::lPrivate bit of messages made from real input: mouse messages are
// hit-tested, key and wheel messages go to the focus window as they are
// taken from the queue (posted ones are not).
constexpr DWORD kFromInput = 0x80000000u;
// With kFromInput: the capture chose the message's window when it was posted.
constexpr DWORD kViaCapture = 0x40000000u;

// A key or wheel message made from real input that has not been taken
// yet: the focus window when it is taken gets it.
bool IsFocusInput(const MSG& m);

// A menu opened by a press in `owner` (or a window within it) takes that
// press over: a second press, which the menu's `popup` takes by its
// capture, is still a double click (on a menu bar's icon of a child's
// system menu, one runs the menu's default command).
void MenuTakesOverPress(ThreadQueue* q, HWND owner, HWND popup);
