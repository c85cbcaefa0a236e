/*
 * Classifies a path by opening it read-only without blocking and asking the descriptor for its
 * mode, falling back to stat when the open is refused.
 */
#include "platform/sys/file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/sys/path.h"

namespace plat {

namespace {

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kDirectory;
  return FileKind::kOther;
}

}  // namespace

FileKind KindOfFile(std::string_view name) {
  const std::string path = NormalizeSeparators(name);
  struct stat st;
  // O_NOCTTY keeps a terminal from becoming the controlling terminal, and O_NONBLOCK keeps a FIFO
  // from waiting for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) {
    const bool known = fstat(fd, &st) == 0;
    close(fd);
    return known ? KindOfMode(st.st_mode) : FileKind::kMissing;
  }
  // One that may not be read still has a kind.
  return stat(path.c_str(), &st) == 0 ? KindOfMode(st.st_mode) : FileKind::kMissing;
}

}  // namespace plat
