#include "bench/app_startup/first_map.h"

#include <poll.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <fstream>
#include <vector>

// Xlib's macros clash with other headers: last.
#include <X11/Xlib.h>

namespace bench_startup {
namespace {

constexpr int kMapTimeoutMs = 30000;
constexpr int kPollStepMs = 50;
// The process counts as settled once it has used less than kQuietCpuNs of
// processor time in kQuietMs; its processor clock is read every kSampleMs.
constexpr int kQuietMs = 100;
constexpr long long kQuietCpuNs = 2'000'000;
constexpr int kSampleMs = 1;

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

// Waits until the process has settled (its start-up work after the map
// done: the first paints); the seconds from the call until it began its
// quiet stretch. A blip in that stretch (a blinking caret) does not count.
// NaN when the process's processor clock cannot be read.
double WaitUntilSettled(pid_t pid) {
  struct Sample {
    double at;
    long long ns;
  };
  clockid_t clock{};
  const auto t0 = Clock::now();
  auto since = [t0] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
  if (clock_getcpuclockid(pid, &clock) != 0) return std::nan("");
  std::vector<Sample> samples{{0, CpuNanoseconds(clock)}};
  size_t first = 0;  // the start of the stretch looked at
  while (since() * 1e3 < kMapTimeoutMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kSampleMs));
    samples.push_back({since(), CpuNanoseconds(clock)});
    const Sample& now = samples.back();
    if (now.ns < 0) return now.at;
    while ((now.at - samples[first].at) * 1e3 >= kQuietMs) {
      if (now.ns - samples[first].ns < kQuietCpuNs) return samples[first].at;
      ++first;
    }
  }
  return since();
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
  XSync(d, True);  // what came before this program is not its map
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
      out.settledSeconds = out.seconds + WaitUntilSettled(pid);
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
