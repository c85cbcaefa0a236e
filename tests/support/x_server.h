// A private X server (Xvfb on a free display) with an optional window
// manager, for the real-input driver and the start-up benchmark; and the
// child processes they start beside it. Free of GoogleTest.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace mirt_test {

enum class WindowManager { kNone, kOpenbox };

enum class ChildOutput { kKept, kDiscarded };

// Starts a child in a process group of its own that dies with this
// program; `env` entries ("NAME=value") are added, `keepFd` stays open in it.
pid_t SpawnChild(const std::vector<std::string>& argv, const std::vector<std::string>& env, int keepFd,
                 ChildOutput output);
// Ends a child and its group with `signal` (after 2 s with SIGKILL) and
// reaps it; pid becomes -1.
void StopChild(pid_t& pid, int signal = SIGTERM);

class XServer {
 public:
  // Starts the server with a screen of this size and, when asked, openbox,
  // waiting until it manages new windows. Error() says what failed.
  XServer(WindowManager wm, int width, int height);
  ~XServer();  // closes the connection, stops the window manager and the server
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  std::string DisplayName() const { return ":" + std::to_string(number_); }
  // This program's connection to the server (a Display*; null when none).
  void* Connection() const { return display_; }
  bool HasWindowManager() const { return wm_ > 0; }
  pid_t ServerPid() const { return server_; }
  pid_t WindowManagerPid() const { return wm_; }
  // Stops the window manager once it has handled all that reached it
  // (stopped while it holds the server, it would hold up every program),
  // and lets it go on, waiting until it has caught up; false when it did
  // not answer.
  bool PauseWindowManager();
  bool ResumeWindowManager();
  // Waits until the window manager has handled all that reached it (true
  // at once without one); false when it did not answer.
  bool WindowManagerCaughtUp();

 private:
  bool StartServer(int width, int height);
  bool StartWindowManager();
  bool AwaitManagerTakesWindows(std::chrono::steady_clock::time_point end);
  bool AwaitManagerHandledAll(std::chrono::steady_clock::time_point end);

  pid_t server_ = -1, wm_ = -1;
  int number_ = -1;
  void* display_ = nullptr;
  std::string error_;
};

}  // namespace mirt_test
