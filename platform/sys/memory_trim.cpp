/*
 * Asks glibc's allocator to hand free heap memory back; elsewhere does nothing.
 */
#include "platform/sys/memory_trim.h"

#include <malloc.h>

namespace plat {

void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace plat
