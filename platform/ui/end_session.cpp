#include "platform/ui/end_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <vector>

#include "platform/sys/msgbox.h"
#include "platform/sys/process_exit.h"
#include "platform/sys/thread.h"
#include "platform/ui/ui.h"
#include "platform/ui/wnd_obj.h"

namespace mirt_ui {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
// Shells report a program ended by signal n with status 128 + n.
constexpr int kSignalStatusBase = 128;

// A signal the event loop has not read this long after the first one
// finds it stuck: the signal then ends the program at once.
constexpr time_t kStuckLoopSeconds = 10;

int g_signalPipe[2] = {-1, -1};
// When the oldest signal not yet read came (monotonic seconds; 0: none).
std::atomic<time_t> g_signalPendingSince{0};
static_assert(std::atomic<time_t>::is_always_lock_free);
// Set once the end has begun: a signal then ends the program at once with
// what the end has saved so far, unless the end is still keeping the
// person's work.
std::atomic<bool> g_endBegun{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// Set while the end keeps the person's work (from its start to
// EndSessionWorkKept): a signal then only asks the end to hurry.
std::atomic<bool> g_keepingWork{false};
// The signal that came while the work was being kept (0: none).
std::atomic<int> g_hurriedBy{0};
static_assert(std::atomic<int>::is_always_lock_free);
bool g_ending = false;
int g_endExitCode = 0;
// The session manager asked the program to save (its quit then ends the
// session), and whether the person could answer the questions then.
bool g_sessionManagerCommitted = false;
bool g_sessionManagerAsked = false;

time_t MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + 1;  // never 0
}

// Ends the program by the signal's own default action.
void EndAtOnce(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

// Async-signal-safe: one byte, the signal's number, into the pipe. A full
// pipe already holds a signal that will end the program. Once the end has
// begun, or when a signal has waited unread too long, the signal ends the
// program at once.
void OnEndSignal(int signal) {
  const int saved = errno;
  if (g_endBegun.load()) {
    // The work being kept is never cut short: the end ends once it is kept.
    if (g_keepingWork.load()) {
      int none = 0;
      g_hurriedBy.compare_exchange_strong(none, signal);
      if (g_keepingWork.load()) {
        errno = saved;
        return;
      }
    }
    EndAtOnce(signal);
  }
  const time_t now = MonotonicSeconds();
  time_t pending = 0;
  if (!g_signalPendingSince.compare_exchange_strong(pending, now) && now - pending >= kStuckLoopSeconds)
    EndAtOnce(signal);
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
  errno = saved;
}

// The GUI thread's top-level windows, as they are when the end begins.
std::vector<HWND> OwnTopLevels() {
  std::vector<HWND> own;
  const DWORD self = GetCurrentThreadId();
  for (HWND h : TopLevels())
    if (GetWindowThreadProcessId(h, nullptr) == self) own.push_back(h);
  return own;
}

void TakeSignals() {
  unsigned char byte = 0;
  int signal = 0;
  g_signalPendingSince.store(0);
  while (::read(g_signalPipe[0], &byte, 1) == 1)
    if (signal == 0) signal = byte;
  if (signal != 0) EndSession(ENDSESSION_CRITICAL, kSignalStatusBase + signal);
}

bool WatchSignals() {
  if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] { TakeSignals(); });
  struct sigaction action {};
  action.sa_handler = &OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
  return true;
}

// The session manager's "die": the session ends now.
class SessionQuitFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!g_sessionManagerCommitted || watched != QCoreApplication::instance() ||
        event->type() != QEvent::Quit)
      return false;
    EndSession(g_sessionManagerAsked ? 0 : ENDSESSION_CRITICAL, 0);
    return true;
  }
};

void WatchSessionManager() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return;
  QObject::connect(app, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
    g_sessionManagerCommitted = true;
    if (manager.allowsInteraction()) {
      if (QueryEndSession())
        g_sessionManagerAsked = true;
      else
        manager.cancel();
    }
    manager.release();
  });
  app->installEventFilter(new SessionQuitFilter(app));
}

}  // namespace

void WatchEndSession() {
  static bool watching = false;
  if (watching || !QCoreApplication::instance()) return;
  watching = true;
  WatchSignals();
  WatchSessionManager();
}

bool QueryEndSession() {
  for (HWND h : OwnTopLevels())
    if (IsWindow(h) && !SendMessage(h, WM_QUERYENDSESSION, 0, 0)) return false;
  return true;
}

void EndSession(unsigned long flags, int exitCode) {
  if (g_ending) return;
  g_ending = true;
  g_endExitCode = exitCode;
  g_keepingWork.store(true);
  g_endBegun.store(true);
  if (flags & ENDSESSION_CRITICAL) plat::SetMessageBoxAsking(plat::Asking::kNobody);
  for (HWND h : OwnTopLevels())
    if (IsWindow(h)) SendMessage(h, WM_ENDSESSION, TRUE, static_cast<LPARAM>(flags));
  ExitProcess(static_cast<UINT>(exitCode));
}

void EndSessionWorkKept() {
  if (!g_ending || !g_keepingWork.load()) return;
  g_keepingWork.store(false);
  // A signal that came while the work was kept: the slow steps are cut.
  if (g_hurriedBy.load() != 0) ExitProcess(static_cast<UINT>(g_endExitCode));
}

}  // namespace mirt_ui
