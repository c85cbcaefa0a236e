// The upper halves of the vector registers, left clean for the code run
// next. Left in use (by a routine built for AVX or AVX-512, or by the
// toolkit's drawing, whose fills return with them in use), they make every
// SSE instruction that follows (the C library's, the toolkit's, ours) wait
// on them.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MIRT_VECTOR_STATE 1
#else
#define MIRT_VECTOR_STATE 0
#endif

namespace plat {

// Clears them where the processor has AVX (else nothing to clear): after
// the toolkit's drawing, before control goes back to other code.
void ClearUpperVectorState();

#if MIRT_VECTOR_STATE
// A routine built for AVX or AVX-512 (chosen at run time: the rest of the
// program is built without them) holds one of these for its whole body, so
// that it returns clean at every exit whatever the compiler does. Held by
// the routine that code built without AVX calls, never by a helper inlined
// into a loop: that would clear the loop's own vectors.
struct VectorExit {
  VectorExit() = default;
  VectorExit(const VectorExit&) = delete;
  VectorExit& operator=(const VectorExit&) = delete;
  __attribute__((target("avx"), always_inline)) inline ~VectorExit() { _mm256_zeroupper(); }
};
#endif

}  // namespace plat
