// What identifies a version of a file cheaply: a rewrite changes it (a
// file replaced whole gets another inode, one written in place another
// size or change time).
#pragma once

#include <cstdint>
#include <string>

namespace plat {

struct FileStamp {
  bool exists = false;
  uint64_t dev = 0, ino = 0, size = 0;
  int64_t mtimeSec = 0, mtimeNsec = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` now; exists is false when there is none.
FileStamp StampOf(const std::string& path);

}  // namespace plat
