/*
 * Runs one job at a time on a single worker thread that TryStart starts on first use. TryStart
 * hands over the job under `m_lock`, marks `m_busy` running and wakes the thread. Run takes the
 * job and clears `m_job`, runs it, then marks `m_busy` idle and wakes any sleepers. Wait blocks
 * until the job is done and frees the thread, and the destructor stops and joins it.
 */
#include "platform/sys/side_thread.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/sys/futex_word.h"

namespace plat {

namespace {

// How long a lingering side looks for the other before it sleeps.
constexpr auto kLinger = std::chrono::microseconds(200);

}  // namespace

SideThread::~SideThread() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stop = true;
  }
  m_wake.notify_one();
  if (m_thread.joinable()) m_thread.join();
}

SideThread& SideThread::Shared() {
  static SideThread shared(Linger::kYes);
  return shared;
}

namespace {

// Tasks ready to run on the machine now (the kernel's load line counts
// them before the '/'), or 0 when not known.
int SideThreadRunning() {
  // The descriptor is opened once and kept; pread at offset 0 reads the current line on each call.
  // If the open failed, the result is always 0.
  static const int file = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
  char line[128];
  ssize_t got = file >= 0 ? ::pread(file, line, sizeof line - 1, 0) : -1;
  if (got <= 0) return 0;
  line[got] = '\0';
  const char* slash = std::strchr(line, '/');
  if (slash == nullptr) return 0;
  // Walks back from the '/' over digits: from "0.52 0.40 0.30 3/812 9" it returns 3.
  const char* digits = slash;
  while (digits > line && digits[-1] >= '0' && digits[-1] <= '9') --digits;
  return digits < slash ? std::atoi(digits) : 0;
}

}  // namespace

bool SideThread::RunsBeside() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return true;
  const int count = CPU_COUNT(&allowed);
  if (count <= 1) return false;
  // The shared thread looking for its next job is one of them.
  int running = SideThreadRunning();
  // The lingering shared thread is counted as ready to run, yet it gives way to real work.
  if (Shared().m_spinning.load(std::memory_order_relaxed)) --running;
  // An unknown load (0) still counts the caller. With 4 processors allowed, 3 running gives true
  // and 4 gives false.
  return RunsBeside(count, std::max(running, 1));
}

bool SideThread::TryStart(void (*job)(void*), void* arg) {
  std::lock_guard<std::mutex> hold(m_lock);
  // Once thread creation has failed, it is never tried again.
  if (m_taken || m_failed || m_stop) return false;
  if (!m_thread.joinable()) {
    try {
      m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      m_failed = true;
      return false;
    }
  }
  m_taken = true;
  m_job = job;
  m_arg = arg;
  m_busy.store(kRunning, std::memory_order_release);
  m_wake.notify_one();
  return true;
}

void SideThread::Wait() {
  if (m_linger == Linger::kNo ||
      !SpinWhileWordIs(&m_busy, kRunning, std::chrono::steady_clock::now() + kLinger)) {
    while (Busy()) SleepWhileWordIs(&m_busy, kRunning);
  }
  std::lock_guard<std::mutex> hold(m_lock);
  m_taken = false;
}

bool SideThread::Withdraw() {
  std::lock_guard<std::mutex> hold(m_lock);
  // `m_job` is null once Run has taken the job.
  if (m_job == nullptr) return false;  // begun, or done
  m_job = nullptr;
  m_arg = nullptr;
  m_taken = false;
  m_busy.store(kIdle, std::memory_order_release);
  return true;
}

void SideThread::Run() {
  for (;;) {
    if (m_linger == Linger::kYes) {
      m_spinning.store(true, std::memory_order_relaxed);
      // Spins while the word is idle, so a job given soon after the last one is seen without
      // sleeping on the condition variable.
      SpinWhileWordIs(&m_busy, kIdle, std::chrono::steady_clock::now() + kLinger);
      m_spinning.store(false, std::memory_order_relaxed);
    }
    void (*job)(void*) = nullptr;
    void* arg = nullptr;
    {
      std::unique_lock<std::mutex> hold(m_lock);
      m_wake.wait(hold, [this] { return m_stop || m_job != nullptr; });
      // Stopping while a job is pending still runs that job first.
      if (m_job == nullptr) return;  // stopped with nothing to do
      job = m_job;
      arg = m_arg;
      m_job = nullptr;
    }
    job(arg);
    // The release store publishes the job's writes to a caller that sees Busy() become false.
    m_busy.store(kIdle, std::memory_order_release);
    WakeWordSleepers(&m_busy);
  }
}

}  // namespace plat
