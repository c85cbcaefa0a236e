// Gives the memory that the heap holds free back to the system, as far as
// the allocator can: after a flood of output has gone through, the
// process's size comes down to what it still keeps.
#pragma once

namespace plat {

void ReturnFreeMemory();

}  // namespace plat
