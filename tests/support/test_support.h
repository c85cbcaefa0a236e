// Helpers shared by all test programs.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <string>

namespace mirt_test {

// Built with the address sanitizer (gcc and clang say so differently); it
// keeps freed memory in quarantine, so resident-memory checks don't hold.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Processor time the calling thread has used: what a cost check counts,
// so that other work on the machine never makes a test fail.
inline std::chrono::nanoseconds ThreadCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// A fresh directory under the test program's own temporary root; removed
// with the root when the program ends.
std::string MakeTempDir(const std::string& hint = "t");

// Writes bytes to a file, creating or replacing it; returns the path.
std::string WriteFile(const std::string& path, const std::string& bytes);

// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

// The folder of checked-in test fixtures (tests/data).
std::string DataDir();

// The folder of the test program (where the installation's files are).
std::string ProgramDir();

// Where a test writes its picture <name>: <build>/pictures/<test program>/<name>.png
// (the folder is made).
std::string PicturePath(const std::string& name);

// Waits until thread `tid` of this process sleeps in poll or select (a
// blocking read or write waiting for its descriptor); false when it did not
// within `timeoutMs`.
bool WaitUntilThreadPolls(pid_t tid, int timeoutMs = 30000);
// Waits until thread `tid` of this process sleeps on a word in the kernel
// (a futex: a condition variable's or a lock's wait, a word sleep); false
// when it did not within `timeoutMs`.
bool WaitUntilThreadSleepsOnAWord(pid_t tid, int timeoutMs = 30000);

}  // namespace mirt_test
