#include "bench/app_startup/first_map.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

// Xlib's macros clash with other headers: last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace bench_startup {
namespace {

constexpr int kMapTimeoutMs = 30000;
constexpr int kPollStepMs = 50;
// The process counts as settled once it has used less than kQuietCpuNs of
// processor time in kQuietMs; its processor clock is read every kSampleMs.
constexpr int kQuietMs = 100;
constexpr long long kQuietCpuNs = 2'000'000;
constexpr int kSampleMs = 1;
// The screen counts as settled once unchanged for kScreenQuietMs; a change
// no wider than kBlinkWidth pixels is a caret's blink, not a change.
constexpr int kScreenQuietMs = 1000;
constexpr int kBlinkWidth = 4;
constexpr double kScreenReadMs = 4;  // the screen is read every few milliseconds

using Clock = std::chrono::steady_clock;

// A "Key:  N kB" figure of a /proc file of the process, in bytes.
double ProcKilobytes(pid_t pid, const char* file, const std::string& wanted) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/" + file);
  std::string key;
  while (status >> key) {
    if (key == wanted) {
      double kb = 0;
      status >> kb;
      return kb * 1024;
    }
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

// The processor time the process has used (all its threads), in
// nanoseconds, or -1 when it cannot be read.
long long CpuNanoseconds(clockid_t clock) {
  timespec ts{};
  if (clock_gettime(clock, &ts) != 0) return -1;
  return static_cast<long long>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The screen's pixels as the server holds them, read again and again
// (through shared memory when the server offers it).
class ScreenWatch {
 public:
  explicit ScreenWatch(Display* d) : d_(d) {
    const int screen = DefaultScreen(d);
    width_ = DisplayWidth(d, screen);
    height_ = DisplayHeight(d, screen);
    shm_ = XShmQueryExtension(d);
    for (int i = 0; i < 2 && shm_; ++i) shm_ = MakeShared(i);
    Read(before_);
  }
  ~ScreenWatch() {
    for (int i = 0; i < 2; ++i) {
      if (!images_[i]) continue;
      if (shm_) {
        XShmDetach(d_, &segments_[i]);
        XSync(d_, False);
        shmdt(segments_[i].shmaddr);
      }
      XDestroyImage(images_[i]);
    }
  }
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  // Reads the screen: true when it changed since the last read by more
  // than a caret's blink.
  bool Changed() {
    const int now = 1 - before_;
    if (!Read(now)) return false;
    const bool changed = Differs(images_[before_], images_[now]);
    before_ = now;
    return changed;
  }

 private:
  bool MakeShared(int i) {
    const int screen = DefaultScreen(d_);
    images_[i] = XShmCreateImage(d_, DefaultVisual(d_, screen), DefaultDepth(d_, screen), ZPixmap, nullptr,
                                 &segments_[i], width_, height_);
    if (!images_[i]) return false;
    segments_[i].shmid = shmget(IPC_PRIVATE, size_t(images_[i]->bytes_per_line) * height_, IPC_CREAT | 0600);
    if (segments_[i].shmid < 0) {
      XDestroyImage(images_[i]);
      images_[i] = nullptr;
      return false;
    }
    segments_[i].shmaddr = images_[i]->data = static_cast<char*>(shmat(segments_[i].shmid, nullptr, 0));
    shmctl(segments_[i].shmid, IPC_RMID, nullptr);  // freed once both sides detach
    segments_[i].readOnly = False;
    if (segments_[i].shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(d_, &segments_[i])) return true;
    if (segments_[i].shmaddr != reinterpret_cast<char*>(-1)) shmdt(segments_[i].shmaddr);
    images_[i]->data = nullptr;  // not Xlib's to free
    return false;
  }

  bool Read(int i) {
    const Window root = DefaultRootWindow(d_);
    if (shm_) return XShmGetImage(d_, root, images_[i], 0, 0, AllPlanes);
    if (images_[i]) XDestroyImage(images_[i]);
    images_[i] = XGetImage(d_, root, 0, 0, width_, height_, AllPlanes, ZPixmap);
    return images_[i] != nullptr;
  }

  // True when the images differ in pixels spread wider than a caret.
  static bool Differs(const XImage* a, const XImage* b) {
    if (!a || !b) return false;
    const int bytes = a->bits_per_pixel / 8;
    int left = a->width, right = -1;
    for (int y = 0; y < a->height; ++y) {
      const char* ra = a->data + size_t(y) * a->bytes_per_line;
      const char* rb = b->data + size_t(y) * b->bytes_per_line;
      if (std::memcmp(ra, rb, size_t(a->width) * bytes) == 0) continue;
      int x = 0;
      while (std::memcmp(ra + x * bytes, rb + x * bytes, bytes) == 0) ++x;
      int last = a->width - 1;
      while (std::memcmp(ra + last * bytes, rb + last * bytes, bytes) == 0) --last;
      left = std::min(left, x);
      right = std::max(right, last);
      if (right - left + 1 > kBlinkWidth) return true;
    }
    return false;
  }

  Display* d_;
  int width_ = 0, height_ = 0;
  bool shm_ = false;
  XImage* images_[2] = {nullptr, nullptr};
  XShmSegmentInfo segments_[2] = {};
  int before_ = 0;  // the image read last
};

struct Settling {
  double cpuSeconds = 0;     // from the map until the process began a quiet stretch
  double screenSeconds = 0;  // from the map to the screen's last change before it stayed a second
};

// Waits until the process has settled (its start-up work after the map
// done: the first paints) and the screen with it; the seconds from the
// call until the process began its quiet stretch (a blip in that stretch,
// a blinking caret, does not count; NaN when its processor clock cannot be
// read) and until the screen's last change.
Settling WaitUntilSettled(pid_t pid, ScreenWatch& screen) {
  struct Sample {
    double at;
    long long ns;
  };
  Settling out;
  clockid_t clock{};
  const auto t0 = Clock::now();
  auto since = [t0] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
  const bool cpuClock = clock_getcpuclockid(pid, &clock) == 0;
  if (!cpuClock) out.cpuSeconds = std::nan("");
  bool cpuDone = !cpuClock;
  std::vector<Sample> samples{{0, cpuClock ? CpuNanoseconds(clock) : 0}};
  size_t first = 0;  // the start of the stretch looked at
  double read = -1;  // when the screen was last read
  while (since() * 1e3 < kMapTimeoutMs) {
    if ((since() - read) * 1e3 >= kScreenReadMs) {
      read = since();
      if (screen.Changed()) out.screenSeconds = read;
    }
    if (cpuDone && (since() - out.screenSeconds) * 1e3 >= kScreenQuietMs) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kSampleMs));
    if (cpuDone) continue;
    samples.push_back({since(), CpuNanoseconds(clock)});
    const Sample& now = samples.back();
    if (now.ns < 0) {
      out.cpuSeconds = now.at;
      cpuDone = true;
      continue;
    }
    while (!cpuDone && (now.at - samples[first].at) * 1e3 >= kQuietMs) {
      if (now.ns - samples[first].ns < kQuietCpuNs) {
        out.cpuSeconds = samples[first].at;
        cpuDone = true;
      }
      ++first;
    }
  }
  if (!cpuDone) out.cpuSeconds = since();
  return out;
}

// True when a top-level window was mapped among the queued events.
bool TakeMapNotify(Display* d) {
  bool mapped = false;
  while (XPending(d)) {
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type == MapNotify && !ev.xmap.override_redirect) mapped = true;
  }
  return mapped;
}

}  // namespace

FirstMap StartToFirstMap(const mirt_test::XServer& server, const std::vector<std::string>& argv,
                         const std::vector<std::string>& env, StopBy stop) {
  FirstMap out;
  auto* d = static_cast<Display*>(server.Connection());
  if (!d) return out;
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, True);         // what came before this program is not its map
  ScreenWatch screen(d);  // the screen before the program starts
  std::vector<std::string> all = env;
  all.push_back("DISPLAY=" + server.DisplayName());
  all.push_back("QT_QPA_PLATFORM=xcb");
  all.push_back("XAUTHORITY=/dev/null");
  const auto t0 = Clock::now();
  pid_t pid = mirt_test::SpawnChild(argv, all, -1, mirt_test::ChildOutput::kDiscarded);
  const auto end = t0 + std::chrono::milliseconds(kMapTimeoutMs);
  while (Clock::now() < end) {
    if (TakeMapNotify(d)) {
      out.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
      out.mappedPeakBytes = ProcKilobytes(pid, "status", "VmHWM:");
      out.mapped = true;
      const Settling settling = WaitUntilSettled(pid, screen);
      out.settledSeconds = out.seconds + settling.cpuSeconds;
      out.screenSeconds = out.seconds + settling.screenSeconds;
      out.peakBytes = ProcKilobytes(pid, "status", "VmHWM:");
      out.residentBytes = ProcKilobytes(pid, "status", "VmRSS:");
      out.pssBytes = ProcKilobytes(pid, "smaps_rollup", "Pss:");
      break;
    }
    if (::waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      break;
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    ::poll(&p, 1, kPollStepMs);
  }
  // Killed, a program writes no settings for the next start to find.
  mirt_test::StopChild(pid, stop == StopBy::kKill ? SIGKILL : SIGTERM);
  XSelectInput(d, root, NoEventMask);
  XSync(d, True);
  return out;
}

}  // namespace bench_startup
