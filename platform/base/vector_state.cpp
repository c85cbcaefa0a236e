/*
 * Clears the upper vector halves only when the running processor reports AVX. Builds without this
 * path get an empty function.
 */
#include "platform/base/vector_state.h"

namespace plat {

#if MIRT_VECTOR_STATE
namespace {
__attribute__((target("avx"))) void VectorStateZeroUpper() { _mm256_zeroupper(); }
}  // namespace

void ClearUpperVectorState() {
  // The check runs once, and later calls reuse its result.
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) VectorStateZeroUpper();
}
#else
void ClearUpperVectorState() {}
#endif

}  // namespace plat
