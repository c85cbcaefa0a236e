// What the benchmarks measure with: seconds on the steady clock, the
// process's resident memory, and caches emptied before a cold run.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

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

// Reads and writes a byte of each cache line of a buffer larger than the
// caches (a plain read may leave them warm), so that what runs next meets
// its data cold, as a user meets a big file or project.
inline void FlushCaches() {
  constexpr size_t kFlushBytes = size_t{256} << 20;
  constexpr size_t kCacheLine = 64;
  static std::vector<unsigned char> junk(kFlushBytes, 1);
  for (size_t i = 0; i < junk.size(); i += kCacheLine) junk[i] = static_cast<unsigned char>(junk[i] + 1);
  benchmark::DoNotOptimize(junk.data());
}

}  // namespace bench_measure
