/*
 * Builds one megabyte of code once and serves it to the disassembler's benchmarks through two
 * targets. MemoryTarget copies straight out of the shared buffer. DriverTarget copies the buffer
 * into an anonymous memory file when constructed, then answers each read with one pread and counts
 * the reads. DecodeScreen formats kScreenLines consecutive lines from an address.
 */
#include "bench/disasm/bench_code.h"

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "disasm/listing_line.h"

namespace bench_code {

const std::vector<BYTE>& Code() {
  // Built on the first call only; the fixed seed 7 gives every run and every benchmark the same
  // bytes.
  static std::vector<BYTE> code = [] {
    const std::vector<std::vector<BYTE>> forms = {{0x55},
                                                  {0x8B, 0xEC},
                                                  {0x83, 0xEC, 0x08},
                                                  {0x8B, 0x46, 0x04},
                                                  {0x89, 0x46, 0xFE},
                                                  {0xB8, 0x34, 0x12},
                                                  {0xE8, 0x10, 0x00},
                                                  {0x74, 0x05},
                                                  {0x26, 0x8B, 0x07},
                                                  {0x3B, 0xC3},
                                                  {0xC4, 0x5E, 0x06},
                                                  {0xF3, 0xA4},
                                                  {0x50},
                                                  {0x5D},
                                                  {0xC3},
                                                  {0xFF, 0x76, 0x08},
                                                  {0xC6, 0x06, 0x34, 0x12, 0x01},
                                                  {0x66, 0x8B, 0x07},
                                                  {0xDD, 0x46, 0xF8},
                                                  {0x0F, 0xB6, 0xC3}};
    std::mt19937 rng(7);
    std::vector<BYTE> v;
    // Whole forms are appended until at least 0x100000 bytes exist, and the resize then cuts the
    // last form, so the final bytes may end partway through an instruction.
    while (v.size() < 0x100000) {
      const auto& f = forms[rng() % forms.size()];
      v.insert(v.end(), f.begin(), f.end());
    }
    v.resize(0x100000);
    return v;
  }();
  return code;
}

BOOL MemoryTarget::ReadMemory(DWORD linear, WORD count, BYTE* buffer) {
  const auto& code = Code();
  // An address at or past the end copies nothing; otherwise the part before the end is copied and
  // a short copy fails, e.g. linear 0xFFFFE with count 4 copies 2 bytes and returns FALSE.
  if (linear >= code.size()) return FALSE;
  const size_t whole = std::min<size_t>(count, code.size() - linear);
  std::memcpy(buffer, code.data() + linear, whole);
  return whole == count;
}

DriverTarget::DriverTarget() : m_fd(memfd_create("bench_code", 0)) {
  const auto& code = Code();
  // If memfd_create fails or the write comes up short, m_fd stays or becomes -1 and every later
  // ReadMemory returns FALSE.
  if (m_fd >= 0 && write(m_fd, code.data(), code.size()) != static_cast<ssize_t>(code.size())) {
    close(m_fd);
    m_fd = -1;
  }
}

DriverTarget::~DriverTarget() {
  if (m_fd >= 0) close(m_fd);
}

BOOL DriverTarget::ReadMemory(DWORD linear, WORD count, BYTE* buffer) {
  // Counted before the read, so failed reads count too.
  ++reads;
  return m_fd >= 0 && pread(m_fd, buffer, count, linear) == static_cast<ssize_t>(count);
}

void DecodeScreen(CDisassx86& disass, DWORD at) {
  char line[kDisassLineSize];
  // FormatLine returns the address after the line it wrote, so each line starts where the previous
  // one ended.
  for (int n = 0; n < kScreenLines; ++n) at = disass.FormatLine(at, line);
  benchmark::DoNotOptimize(at);
}

}  // namespace bench_code
