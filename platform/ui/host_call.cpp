#include "platform/ui/host_call.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/message.h"
#include "platform/ui/modal.h"
#include "platform/ui/wintypes.h"

namespace mirt_ui {
namespace {

std::mutex g_filtersMutex;
std::vector<HostLoopFilter> g_filters;

}  // namespace

bool OfferToHostLoopFilters(MSG* m) {
  std::vector<HostLoopFilter> filters;
  {
    std::lock_guard<std::mutex> lock(g_filtersMutex);
    filters = g_filters;
  }
  for (HostLoopFilter f : filters)
    if (f(m)) return true;
  return false;
}

namespace {

// The layer's thread for a host without the toolkit's application: it makes
// the application and runs the loop until the process ends.
class HostThread {
 public:
  static HostThread* Started() {
    static HostThread* thread = [] {
      auto* t = new HostThread;  // lives as long as the process
      t->Start();
      return t;
    }();
    return thread;
  }
  static bool IsRunning() { return running_; }

  bool IsCurrent() const { return std::this_thread::get_id() == id_; }

  // At the process's end the thread stops where it is before the objects
  // it works with are destroyed: it waits there until the process is gone.
  // Registered again after each call, so that it runs before the
  // destruction of what that call made (the last registered runs first).
  static void StopAtExit() {
    HostThread* t = running_ ? Started() : nullptr;
    if (!t || t->IsCurrent()) return;
    std::unique_lock<std::mutex> lock(t->stopMutex_);
    if (t->stopAsked_) return;
    t->stopAsked_ = true;
    QMetaObject::invokeMethod(
        qApp,
        [t] {
          std::unique_lock<std::mutex> held(t->stopMutex_);
          t->stopped_ = true;
          t->stopCondition_.notify_all();
          t->stopCondition_.wait(held, [] { return false; });
        },
        Qt::QueuedConnection);
    // A thread busy elsewhere (another thread of the host waits on a dialog)
    // is not waited for long.
    t->stopCondition_.wait_for(lock, std::chrono::seconds(2), [t] { return t->stopped_; });
  }

  // Runs call there and waits for its end.
  void Run(const std::function<void()>& call) {
    std::mutex m;
    std::condition_variable done;
    bool ended = false;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
          call();
          std::lock_guard<std::mutex> lock(m);
          ended = true;
          done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m);
    done.wait(lock, [&] { return ended; });
  }

 private:
  void Start() {
    std::mutex m;
    std::condition_variable started;
    bool ready = false;
    std::thread([&] {
      EnsureApplication();
      {
        std::lock_guard<std::mutex> lock(m);
        id_ = std::this_thread::get_id();
        ready = true;
        started.notify_all();
      }
      Loop();
    }).detach();
    std::unique_lock<std::mutex> lock(m);
    started.wait(lock, [&] { return ready; });
    running_ = true;
  }

  static void Loop() {
    MSG m;
    for (;;) {
      if (!GetMessage(&m, nullptr, 0, 0)) continue;  // a quit ends nothing: the host owns the process
      if (OfferToHostLoopFilters(&m)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }

  std::thread::id id_;
  std::mutex stopMutex_;
  std::condition_variable stopCondition_;
  bool stopAsked_ = false, stopped_ = false;
  static inline std::atomic<bool> running_{false};
};

}  // namespace

void RunHostCall(const std::function<void()>& call) {
  if (!QCoreApplication::instance() && !HostThread::IsRunning() && PersonCanSeeDisplay())
    HostThread::Started();
  if (HostThread::IsRunning()) {
    HostThread* thread = HostThread::Started();
    if (!thread->IsCurrent()) {
      thread->Run(call);
      std::atexit(&HostThread::StopAtExit);
      return;
    }
  }
  call();
}

void AddHostLoopFilter(HostLoopFilter filter) {
  std::lock_guard<std::mutex> lock(g_filtersMutex);
  for (HostLoopFilter f : g_filters)
    if (f == filter) return;
  g_filters.push_back(filter);
}

}  // namespace mirt_ui
