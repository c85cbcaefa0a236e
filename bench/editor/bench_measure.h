// What the editor's benchmarks measure with: seconds on the steady clock
// and the process's resident memory.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace bench_measure {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Resident bytes of this process, from /proc/self/statm (0 where unreadable).
inline long ResidentBytes() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (f != nullptr) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace bench_measure
