// What the processor reports of the vector registers' upper halves (the
// in-use bits XGETBV gives for index 1): in use from a write of a wide
// register until something clears them. While they are, every SSE
// instruction run next waits on them.
#pragma once

#include <cpuid.h>

#include <cstdint>

namespace mirt_test {

// Bit 2: the upper halves of ymm0-15; bit 6: of zmm0-15.
constexpr std::uint64_t kUpperVectorHalves = (1u << 2) | (1u << 6);

inline std::uint64_t VectorStateInUse() {
  std::uint32_t lo = 0, hi = 0;
  asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
  return (std::uint64_t{hi} << 32) | lo;
}

// Whether the processor tells the state in use (and has AVX2 to leave it so).
inline bool CanTellVectorState() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid_count(0xd, 1, &a, &b, &c, &d) == 0 || (a & (1u << 2)) == 0) return false;
  return __builtin_cpu_supports("avx2");
}

inline void ClearUpperVectorHalves() { asm volatile("vzeroupper" ::: "memory"); }
inline void DirtyUpperVectorHalves() { asm volatile("vpcmpeqb %%ymm7, %%ymm7, %%ymm7" ::: "xmm7"); }

// True when the probe sees a wide write and a clear (checked once per test).
inline bool VectorProbeWorks() {
  ClearUpperVectorHalves();
  if ((VectorStateInUse() & kUpperVectorHalves) != 0) return false;
  DirtyUpperVectorHalves();
  bool seen = (VectorStateInUse() & kUpperVectorHalves) != 0;
  ClearUpperVectorHalves();
  return seen;
}

}  // namespace mirt_test
