#include "editor/splitscan.h"

#include <atomic>
#include <cstring>

#include "editor/literalscan.h"
#include "platform/sys/side_thread.h"

namespace {

// Just after the first NUL in [from, end), or null when there is none.
const char* SplitscanCut(const char* from, const char* end) {
  if (from >= end) return nullptr;
  auto nul = static_cast<const char*>(std::memchr(from, '\0', static_cast<size_t>(end - from)));
  return nul != nullptr ? nul + 1 : nullptr;
}

// The first hit a thread found: in which chunk, and where.
struct SplitscanHit {
  long chunk = -1;
  const char* at = nullptr;
};

// [from, end) in chunks of about `stretch` bytes, each ending just after a
// NUL, taken in order by whichever thread is free.
struct SplitscanJob {
  const LiteralScan* scan;
  const char* from;
  const char* end;
  size_t stretch;
  long chunks;
  std::atomic<long> next{0};   // the next chunk to take
  std::atomic<long> first{0};  // the earliest chunk with a hit so far (chunks: none)
  SplitscanHit mine, side;

  // Where chunk i begins: just after the first NUL from its nominal start.
  const char* Start(long i) const {
    if (i == 0) return from;
    if (i >= chunks) return end;
    const char* cut = SplitscanCut(from + static_cast<size_t>(i) * stretch, end);
    return cut != nullptr ? cut : end;
  }
};

// Takes chunks until none is left or a hit is found in this or an earlier
// one: each thread's chunks come in order, so its first hit is its leftmost.
void SplitscanTake(SplitscanJob& job, SplitscanHit& hit) {
  for (;;) {
    long i = job.next.fetch_add(1, std::memory_order_relaxed);
    if (i >= job.chunks || i > job.first.load(std::memory_order_relaxed)) return;
    const char* s = job.Start(i);
    const char* e = job.Start(i + 1);
    if (s >= e) continue;
    long at = job.scan->Find(s, static_cast<size_t>(e - s));
    if (at < 0) continue;
    hit = {i, s + at};
    for (long seen = job.first.load(std::memory_order_relaxed);
         i < seen && !job.first.compare_exchange_weak(seen, i, std::memory_order_relaxed);) {
    }
    return;
  }
}

void SplitscanSide(void* arg) {
  auto* job = static_cast<SplitscanJob*>(arg);
  SplitscanTake(*job, job->side);
}

}  // namespace

long SplitScanFind(const LiteralScan& scan, const char* p, size_t n, const SplitScanSizes& sizes) {
  const char* end = p + n;
  if (n < sizes.splitFrom || sizes.stretch >= n || scan.HasNul()) return scan.Find(p, n);
  // A hit nearby is found alone, touching nothing further on: the side
  // thread would only be kept waiting for it.
  long at = scan.Find(p, sizes.stretch);
  if (at >= 0) return at;
  // An occurrence across the end of that stretch begins after its last NUL.
  auto nul = static_cast<const char*>(::memrchr(p, '\0', sizes.stretch));
  if (nul == nullptr) return scan.Find(p, n);
  const char* rest = nul + 1;
  // On one processor, or a busy machine, the side thread would only take
  // turns with this one, and a chunk it took could keep this one waiting.
  if (sizes.beside == SplitScanBeside::kWhenProcessorFree && !plat::SideThread::RunsBeside()) {
    at = scan.Find(rest, static_cast<size_t>(end - rest));
    return at >= 0 ? static_cast<long>(rest - p) + at : -1;
  }
  SplitscanJob job;
  job.scan = &scan;
  job.from = rest;
  job.end = end;
  job.stretch = sizes.stretch;
  job.chunks = static_cast<long>((static_cast<size_t>(end - rest) + sizes.stretch - 1) / sizes.stretch);
  job.first.store(job.chunks, std::memory_order_relaxed);
  // The side thread takes chunks once it runs; this one starts at once and
  // never waits for it unless it has begun (then for one chunk at most).
  plat::SideThread& side = plat::SideThread::Shared();
  const bool started = side.TryStart(SplitscanSide, &job);
  SplitscanTake(job, job.mine);
  if (started && !side.Withdraw()) side.Wait();
  const SplitscanHit* best = &job.mine;
  if (job.side.at != nullptr && (best->at == nullptr || job.side.chunk < best->chunk)) best = &job.side;
  return best->at != nullptr ? static_cast<long>(best->at - p) : -1;
}
