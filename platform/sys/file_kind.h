// What a path names, found without waiting: a named pipe or a device is
// opened non-blocking, so looking at it never waits for a writer.
#pragma once

#include <string_view>

namespace plat {

enum class FileKind { kMissing, kRegular, kDirectory, kOther };

// kMissing also for a path that can be neither opened nor looked at.
FileKind KindOfFile(std::string_view path);

}  // namespace plat
