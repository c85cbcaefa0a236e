// Loading the 100 MB file in a fresh process, as a user opening it meets
// it: each load runs in a child process of its own, the baseline too (one
// read into an uninitialised buffer, then memchr for 32-bit line starts in
// a reserved vector). Reported: the median ratio of five loads, their
// spread (slowest over fastest), resident memory over the file size, the
// child's peak resident memory against the baseline child's, and closing
// (destroying) the loaded buffer against its load. time_ratio is of the
// wall-clock times, cpu_ratio of the processor time the child's threads
// spent (user and system) on the same loads: the baseline's time follows
// its page faults, so its wall clock swings with the machine's memory
// pressure. BM_LoadFileTwoCores holds both children to two processors.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/editor/bench_measure.h"
#include "bench/editor/bench_text.h"
#include "bench/median.h"
#include "editor/editbuffer.h"

namespace {

using bench::Median;

using bench_measure::Clock;
using bench_measure::ResidentBytes;
using bench_measure::SecondsSince;
constexpr int kRuns = 5;

// The processor time of the process's threads so far, in seconds.
double ProcessCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Result {
  double load = 0;    // seconds
  double cpu = 0;     // processor seconds of the load
  double close = 0;   // seconds
  double memory = 0;  // resident bytes added by the load
  double peak = 0;    // the child process's peak resident bytes
  long lines = 0;
};

Result Baseline(const char* path) {
  Result r;
  long before = ResidentBytes();
  const double cpu = ProcessCpuSeconds();
  auto t = Clock::now();
  int fd = ::open(path, O_RDONLY);
  struct stat st {};
  ::fstat(fd, &st);
  size_t size = static_cast<size_t>(st.st_size);
  char* bytes = static_cast<char*>(std::malloc(size));  // left uninitialised
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, bytes + got, size - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  std::vector<uint32_t> starts;
  starts.reserve(size / 16 + 1);
  for (const char* p = bytes; p != nullptr && p < bytes + got;) {
    starts.push_back(static_cast<uint32_t>(p - bytes));
    p = static_cast<const char*>(std::memchr(p, '\n', bytes + got - p));
    if (p != nullptr) ++p;
  }
  r.load = SecondsSince(t);
  r.cpu = ProcessCpuSeconds() - cpu;
  r.memory = double(ResidentBytes() - before);
  r.lines = static_cast<long>(starts.size());
  t = Clock::now();
  std::free(bytes);
  std::vector<uint32_t>().swap(starts);
  r.close = SecondsSince(t);
  return r;
}

Result Load(const char* path) {
  Result r;
  auto* buffer = new EditBuffer;
  buffer->SetLockFiles(FALSE);
  long before = ResidentBytes();
  const double cpu = ProcessCpuSeconds();
  auto t = Clock::now();
  int rc = buffer->LoadFile(path);
  r.load = SecondsSince(t);
  r.cpu = ProcessCpuSeconds() - cpu;
  r.memory = double(ResidentBytes() - before);
  r.lines = rc == 0 ? buffer->m_nLineCount : -1;
  t = Clock::now();
  delete buffer;
  r.close = SecondsSince(t);
  return r;
}

// Processors a child may run on: all, or the first two it may use (the
// load's side thread then shares them with the loading thread).
enum class ChildCores { kAll, kTwo };

void HoldToTwo() {
  cpu_set_t allowed, two;
  CPU_ZERO(&two);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &two);
      ++taken;
    }
  }
  sched_setaffinity(0, sizeof two, &two);
}

// Runs `work` in a child process and brings its result back.
Result InChild(Result (*work)(const char*), const char* path, ChildCores cores) {
  int fds[2];
  Result r;
  r.lines = -1;
  if (::pipe(fds) != 0) return r;
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (cores == ChildCores::kTwo) HoldToTwo();
    Result mine = work(path);
    ssize_t sent = ::write(fds[1], &mine, sizeof mine);
    ::_exit(sent == static_cast<ssize_t>(sizeof mine) ? 0 : 1);  // no exit handlers: the file stays
  }
  ::close(fds[1]);
  if (child < 0 || ::read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r.lines = -1;
  ::close(fds[0]);
  int status = 0;
  struct rusage usage {};
  if (child > 0) ::wait4(child, &status, 0, &usage);
  r.peak = double(usage.ru_maxrss) * 1024;
  return r;
}

void Load(benchmark::State& state, ChildCores cores) {
  const std::string& path = bench_text::BigFile();
  double size = 0;
  {
    struct stat st {};
    ::stat(path.c_str(), &st);
    size = double(st.st_size);
  }
  for (auto _ : state) {
    std::vector<double> base, load, baseCpu, loadCpu, close, memory, peak;
    for (int run = 0; run < kRuns; ++run) {
      Result b = InChild(Baseline, path.c_str(), cores);
      Result l = InChild(Load, path.c_str(), cores);
      if (b.lines != bench_text::BigFileLines() || l.lines != bench_text::BigFileLines()) {
        state.SkipWithError("a load failed");
        return;
      }
      base.push_back(b.load);
      load.push_back(l.load);
      baseCpu.push_back(b.cpu);
      loadCpu.push_back(l.cpu);
      close.push_back(l.close);
      memory.push_back(l.memory);
      peak.push_back(l.peak / b.peak);
    }
    double median = Median(load);
    state.SetIterationTime(median);
    state.counters["base_ms"] = Median(base) * 1e3;
    state.counters["load_ms"] = median * 1e3;
    state.counters["time_ratio"] = median / Median(base);
    state.counters["base_cpu_ms"] = Median(baseCpu) * 1e3;
    state.counters["load_cpu_ms"] = Median(loadCpu) * 1e3;
    state.counters["cpu_ratio"] = Median(loadCpu) / Median(baseCpu);
    state.counters["spread"] =
        *std::max_element(load.begin(), load.end()) / *std::min_element(load.begin(), load.end());
    state.counters["memory_ratio"] = Median(memory) / size;
    state.counters["peak_ratio"] = Median(peak);
    state.counters["close_ms"] = Median(close) * 1e3;
    state.counters["close_ratio"] = Median(close) / median;
  }
}
void BM_LoadFile(benchmark::State& state) { Load(state, ChildCores::kAll); }
void BM_LoadFileTwoCores(benchmark::State& state) { Load(state, ChildCores::kTwo); }
BENCHMARK(BM_LoadFile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFileTwoCores)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
