#include "platform/sys/crash_report.h"
#include "platform/base/sanitized.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;
// Room for the report when the stack itself overflowed.
constexpr size_t kAlternateStackBytes = 64 * 1024;

constexpr bool kSanitized = mirt::kAddressSanitized;

void WriteText(const char* text) {
  const ssize_t n = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)n;
}

void WriteNumber(int value) {
  char digits[16];
  int at = sizeof digits;
  digits[--at] = '\0';
  do {
    digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && at > 0);
  WriteText(digits + at);
}

// Only calls safe in a signal handler; the stack was walked once before,
// so backtrace loads nothing now.
void OnFatalSignal(int signal) {
  WriteText("\nfatal signal ");
  WriteNumber(signal);
  const char* name = sigabbrev_np(signal);
  WriteText(" (SIG");
  WriteText(name ? name : "?");
  WriteText("), the stack:\n");
  void* frames[kMaxFrames];
  backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), STDERR_FILENO);
  // The handler was reset on entry: the same signal ends the process now.
  ::raise(signal);
}

}  // namespace

void ReportFatalSignals() {
  static std::atomic<bool> installed{false};
  if (kSanitized || installed.exchange(true)) return;
  void* frames[1];
  (void)backtrace(frames, 1);
  stack_t alternate{};
  alternate.ss_sp = std::malloc(kAlternateStackBytes);
  alternate.ss_size = kAlternateStackBytes;
  if (alternate.ss_sp) ::sigaltstack(&alternate, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_RESETHAND | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int signal : kFatalSignals) ::sigaction(signal, &action, nullptr);
}

}  // namespace plat
