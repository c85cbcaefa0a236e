// A megabyte of typical 16-bit code as the target's memory, shared by the
// disassembler's benchmarks.
#pragma once

#include <vector>

#include "disasm/disass_neighbours.h"
#include "disasm/listing_line.h"

namespace bench_code {

// A mix of common instructions, repeated to 1 MB.
const std::vector<BYTE>& Code();

// Lines on one screen of the disassembly window.
constexpr int kScreenLines = 60;
// Decodes and formats the screen's lines from an address.
void DecodeScreen(CDisassx86& disass, DWORD at);

// Reads from Code() as one copy; fails past its end.
class MemoryTarget : public CDisassTarget {
 public:
  BOOL ReadMemory(DWORD linear, WORD count, BYTE* buffer) override;
};

// Reads Code() by one system call per read (pread of a memory file), as a
// board's driver answers each read of its memory; counts the reads.
class DriverTarget : public CDisassTarget {
 public:
  DriverTarget();
  ~DriverTarget() override;
  DriverTarget(const DriverTarget&) = delete;
  DriverTarget& operator=(const DriverTarget&) = delete;
  BOOL ReadMemory(DWORD linear, WORD count, BYTE* buffer) override;
  long reads = 0;

 private:
  int m_fd = -1;
};

}  // namespace bench_code
