#include "tests/support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

// Xlib's macros (Status, None, Bool) clash with other headers: last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace mirt_test {
namespace {

constexpr int kStartTimeoutMs = 15000;
constexpr int kStopGraceMs = 2000;

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

Display* Dpy(void* d) { return static_cast<Display*>(d); }

// Reads what came on `fd` within the time; false when nothing came.
bool ReadSome(int fd, std::string& into, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & (POLLIN | POLLHUP))) return false;
  char buf[256];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  into.append(buf, static_cast<size_t>(n));
  return true;
}

}  // namespace

pid_t SpawnChild(const std::vector<std::string>& argv, const std::vector<std::string>& env, int keepFd,
                 ChildOutput output) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  ::setpgid(0, 0);
  for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
  if (output == ChildOutput::kDiscarded) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
  }
  if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

void StopChild(pid_t& pid, int signal) {
  if (pid <= 0) return;
  ::kill(-pid, signal);
  ::kill(pid, signal);
  auto end = Clock::now() + std::chrono::milliseconds(kStopGraceMs);
  while (::waitpid(pid, nullptr, WNOHANG) == 0) {
    if (Clock::now() > end) {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      break;
    }
    ::usleep(2000);
  }
  pid = -1;
}

XServer::XServer(WindowManager wm, int width, int height) {
  if (StartServer(width, height) && wm == WindowManager::kOpenbox) StartWindowManager();
}

XServer::~XServer() {
  if (display_) XCloseDisplay(Dpy(display_));
  display_ = nullptr;
  StopChild(wm_);
  StopChild(server_);
}

bool XServer::StartServer(int width, int height) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "no pipe for the X server's display number";
    return false;
  }
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  server_ = SpawnChild({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
                        "tcp", "-noreset", "+extension", "XTEST"},
                       {}, fds[1], ChildOutput::kDiscarded);
  ::close(fds[1]);
  std::string got;
  auto end = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (got.find('\n') == std::string::npos && MsLeft(end) > 0)
    if (!ReadSome(fds[0], got, MsLeft(end))) break;
  ::close(fds[0]);
  if (got.find('\n') == std::string::npos) {
    error_ = "Xvfb did not start (is it installed? scripts/setup.sh)";
    return false;
  }
  number_ = std::atoi(got.c_str());
  display_ = XOpenDisplay(DisplayName().c_str());
  if (!display_) {
    error_ = "cannot open " + DisplayName();
    return false;
  }
  return true;
}

// openbox publishes its work area before its start-up ends, and a map
// request that reaches it before then is read but left unhandled until
// another event wakes its loop: the window stays unmapped meanwhile. A
// probe window, asked again and again to be mapped, taken into a frame
// shows that it handles new windows.
bool XServer::AwaitManagerTakesWindows(std::chrono::steady_clock::time_point end) {
  constexpr int kAskAgainMs = 50;
  Display* d = Dpy(display_);
  const Window root = DefaultRootWindow(d);
  const Window probe = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  bool framed = false;
  for (Clock::time_point ask = Clock::now(); !framed && MsLeft(end) > 0;) {
    if (Clock::now() >= ask) {
      XMapWindow(d, probe);
      XSync(d, False);
      ask = Clock::now() + std::chrono::milliseconds(kAskAgainMs);
    }
    Window r = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    framed = XQueryTree(d, probe, &r, &parent, &kids, &n) && parent != root;
    if (kids) XFree(kids);
    if (!framed) ::usleep(5000);  // another program's start-up: nothing to sync with
  }
  XDestroyWindow(d, probe);
  XSync(d, False);
  if (!framed) {
    error_ = "openbox did not take in a window";
    return false;
  }
  return AwaitManagerHandledAll(end);
}

// openbox has handled all that reached it before (the probe's end too,
// which it may handle holding the server: stopped there by a test, it
// would hold up every other program, seen as a program that never
// greets): it answers a request for a frame's extents, on a window of
// ours never mapped, by setting them on it.
bool XServer::AwaitManagerHandledAll(std::chrono::steady_clock::time_point end) {
  Display* d = Dpy(display_);
  const Window root = DefaultRootWindow(d);
  const Window asking = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = asking;
  request.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XSync(d, False);
  bool answered = false;
  while (!answered && MsLeft(end) > 0) {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    answered = XGetWindowProperty(d, asking, extents, 0, 4, False, XA_CARDINAL, &type, &format, &n, &after,
                                  &data) == Success &&
               data && n == 4;
    if (data) XFree(data);
    if (!answered) ::usleep(5000);  // another program's work: nothing to sync with
  }
  XDestroyWindow(d, asking);
  XSync(d, False);
  if (!answered) error_ = "openbox did not answer";
  return answered;
}

bool XServer::PauseWindowManager() {
  constexpr auto kAnswer = std::chrono::seconds(10);
  if (wm_ <= 0 || !AwaitManagerHandledAll(std::chrono::steady_clock::now() + kAnswer)) return false;
  return ::kill(wm_, SIGSTOP) == 0;
}

bool XServer::ResumeWindowManager() {
  constexpr auto kAnswer = std::chrono::seconds(10);
  if (wm_ <= 0 || ::kill(wm_, SIGCONT) != 0) return false;
  return AwaitManagerHandledAll(std::chrono::steady_clock::now() + kAnswer);
}

bool XServer::WindowManagerCaughtUp() {
  constexpr auto kAnswer = std::chrono::seconds(10);
  return wm_ <= 0 || AwaitManagerHandledAll(std::chrono::steady_clock::now() + kAnswer);
}

bool XServer::StartWindowManager() {
  Display* d = Dpy(display_);
  wm_ = SpawnChild({"openbox", "--sm-disable"}, {"DISPLAY=" + DisplayName()}, -1, ChildOutput::kDiscarded);
  // openbox names itself on the root window as soon as it owns the screen,
  // but manages new windows only once its start-up has also published the
  // work area; a program mapped in between keeps a bare window.
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom workArea = XInternAtom(d, "_NET_WORKAREA", False);
  auto has = [&](Atom property, Atom kind, unsigned long least) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), property, 0, 4, False, kind, &type, &format, &n, &after,
                           &data) != Success ||
        !data)
      return false;
    XFree(data);
    return n >= least;
  };
  auto end = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (MsLeft(end) > 0) {
    if (has(check, XA_WINDOW, 1) && has(workArea, XA_CARDINAL, 4)) return AwaitManagerTakesWindows(end);
    if (::waitpid(wm_, nullptr, WNOHANG) == wm_) {
      wm_ = -1;
      break;
    }
    ::usleep(5000);  // another program's start-up: nothing to sync with
  }
  error_ = "openbox did not start (is it installed? scripts/setup.sh)";
  return false;
}

}  // namespace mirt_test
