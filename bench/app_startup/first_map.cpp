#include "bench/app_startup/first_map.h"

#include <poll.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>
#include <fstream>
#include <iterator>
#include <sstream>

// Xlib's macros clash with other headers: last.
#include <X11/Xlib.h>

namespace bench_startup {
namespace {

constexpr int kMapTimeoutMs = 30000;
constexpr int kPollStepMs = 50;
// The process counts as settled after this many samples this far apart
// without CPU time used (the clock ticks are 10 ms).
constexpr int kQuietSamples = 5;
constexpr int kSampleMs = 20;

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

// The CPU time the process has used (user and system), in clock ticks.
long long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command's closing parenthesis: state is field 3,
  // utime and stime fields 14 and 15.
  size_t at = text.rfind(')');
  if (at == std::string::npos) return -1;
  std::istringstream rest(text.substr(at + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int n = 3; n <= 15 && rest >> field; ++n) {
    if (n == 14) utime = std::stoll(field);
    if (n == 15) stime = std::stoll(field);
  }
  return utime + stime;
}

// Waits until the process has used no CPU time for a while (its start-up
// work after the map done: the first paints); the seconds it took.
double WaitUntilSettled(pid_t pid) {
  const auto t0 = Clock::now();
  const auto end = t0 + std::chrono::milliseconds(kMapTimeoutMs);
  long long last = CpuTicks(pid);
  int quiet = 0;
  while (quiet < kQuietSamples && Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kSampleMs));
    const long long now = CpuTicks(pid);
    quiet = now == last ? quiet + 1 : 0;
    last = now;
  }
  return std::chrono::duration<double>(Clock::now() - t0).count() - kQuietSamples * kSampleMs / 1e3;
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
