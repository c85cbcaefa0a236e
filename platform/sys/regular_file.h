// Reading a file the user named (settings, keyword lists, racks, scripts):
// only a regular file is read, never a named pipe, device or folder, and
// never more than a limit; opening it never waits for a writer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// The most a settings, keyword, rack or script file is read to.
constexpr size_t kNamedFileLimit = size_t(16) << 20;

// The outcome; `why` is meant to follow the file's name in a message.
struct RegularFileRead {
  bool ok = false;
  bool missing = false;  // the path names nothing
  int error = 0;         // errno of the failure: EISDIR or EACCES for a special file, EFBIG when too large
  std::string why;       // for a failure: "is not a regular file", the system's text, ...
};

// Reads the whole file into bytes when it is a regular file of at most
// `limit` bytes.
RegularFileRead ReadRegularFile(std::string_view path, size_t limit, std::string* bytes);

}  // namespace plat
