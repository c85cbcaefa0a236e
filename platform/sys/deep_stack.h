// Work that recurses deeply, run on a thread of its own with a large stack
// while the caller waits: the stack's pages are only taken as they are used.
#pragma once

#include <cstddef>
#include <functional>

namespace plat {

// Runs `work` on a new thread with a stack of `stackBytes` and waits for
// it; false (and `work` not run) when no such thread could be made.
bool RunOnDeepStack(size_t stackBytes, const std::function<void()>& work);

}  // namespace plat
