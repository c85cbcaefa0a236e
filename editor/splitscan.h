// A long scan for a LiteralScan's strings shared with the side thread: a
// first stretch is scanned alone (a hit is mostly near), then the rest in
// chunks of a stretch each, taken in order by whichever thread is free:
// the caller starts at once, the side thread joins when it runs (on a busy
// machine it may take none), and the caller waits for it only once it has
// begun. The hit of the earliest chunk with one is the answer. Chunks are
// cut right after a NUL byte (as ends each line's text in a block), where
// no string can begin before the cut and end after it.
#pragma once

#include <cstddef>

class LiteralScan;

// Whether the side thread is asked only while a processor is free for it
// (plat::SideThread::RunsBeside), or whenever it is free itself.
enum class SplitScanBeside { kWhenProcessorFree, kWhenThreadFree };

struct SplitScanSizes {
  size_t splitFrom = 1u << 20;  // shorter scans are not split
  size_t stretch = 256u << 10;  // scanned alone first, and the chunks' size
  SplitScanBeside beside = SplitScanBeside::kWhenProcessorFree;
};

// LiteralScan::Find over [p, p + n): the same offset for one string; for
// several, an occurrence in the same NUL-ended line; -1 for none.
long SplitScanFind(const LiteralScan& scan, const char* p, size_t n, const SplitScanSizes& sizes = {});
