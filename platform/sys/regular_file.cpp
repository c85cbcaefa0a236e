/*
 * Reads a file the caller names into a string only when the opened object is a regular file no
 * larger than `limit`, and reports the outcome as a RegularFileRead carrying an errno and a phrase
 * for messages. The type and size are checked on the open descriptor, so they belong to the file
 * that is then read.
 */
#include "platform/sys/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sys/path.h"

namespace plat {

namespace {

RegularFileRead Refused(int error, std::string why) {
  RegularFileRead r;
  r.error = error;
  r.why = std::move(why);
  return r;
}

RegularFileRead TooLarge(size_t limit) {
  return Refused(EFBIG, "is larger than " + std::to_string(limit) + " bytes");
}

}  // namespace

RegularFileRead ReadRegularFile(std::string_view name, size_t limit, std::string* bytes) {
  const std::string path = NormalizeSeparators(name);
  // Without waiting: a named pipe without a writer would hold the open.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    RegularFileRead r = Refused(error, std::strerror(error));
    r.missing = error == ENOENT;
    return r;
  }
  struct stat st {};
  // When fstat fails, `st` stays zeroed, so the error given is EACCES.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Refused(S_ISDIR(st.st_mode) ? EISDIR : EACCES, "is not a regular file");
  }
  // A file already over the limit is refused before any byte is read, and `bytes` is left as it
  // was.
  if (size_t(st.st_size) > limit) {
    close(fd);
    return TooLarge(limit);
  }
  bytes->clear();
  char chunk[1 << 14];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    // A read cut short by a signal is tried again and does not count as a failure.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      return Refused(error, std::strerror(error));
    }
    if (got == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (bytes->size() + size_t(got) > limit) {
      close(fd);
      return TooLarge(limit);
    }
    bytes->append(chunk, size_t(got));
  }
  close(fd);
  RegularFileRead r;
  r.ok = true;
  return r;
}

}  // namespace plat
