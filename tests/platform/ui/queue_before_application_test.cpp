// A thread that asked the layer something (which made its message queue)
// before the toolkit's application existed, and then made the application:
// its waits serve the toolkit as the first window's thread's do (a host's
// first call to a modal dialog asks for the active window first). The
// program makes the application itself, in this test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/sys/thread.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"

namespace {

constexpr UINT kFromToolkit = WM_USER + 1;
constexpr UINT kGaveUp = WM_USER + 2;

TEST(QueueBeforeApplication, ItsWaitServesTheToolkitOnceTheApplicationIsMade) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the test needs a process without the application";
  (void)GetActiveWindow();  // the thread's queue, before the application
  mirt_ui::EnsureApplication();
  const DWORD self = GetCurrentThreadId();
  // Only the toolkit's loop runs this timer's call.
  QTimer::singleShot(0, [self] { PostThreadMessage(self, kFromToolkit, 0, 0); });
  // A wait that never serves the toolkit is ended by this one's message;
  // the wait's end stops it.
  std::mutex mutex;
  std::condition_variable_any never;
  std::jthread watchdog([&](std::stop_token stop) {
    std::unique_lock lock(mutex);
    never.wait_for(lock, stop, std::chrono::seconds(10), [] { return false; });
    if (!stop.stop_requested()) PostThreadMessage(self, kGaveUp, 0, 0);
  });
  MSG m{};
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  watchdog.request_stop();
  watchdog.join();
  EXPECT_EQ(m.message, kFromToolkit) << "the wait never let the toolkit run";
}

}  // namespace
