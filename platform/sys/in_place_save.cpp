/*
 * Overwrites an existing file's bytes through its own descriptor instead of replacing the file, so
 * its inode and links stay. First the old bytes are read and kept as a synced copy in the folder
 * set by SetSafetyCopyFolder. After a successful rewrite the copy is removed. After a failed one
 * the old bytes are written back, and the copy survives only when that also fails. With no folder
 * set, nothing is written.
 */
#include "platform/sys/in_place_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/sys/atomic_file.h"
#include "platform/sys/path.h"

namespace plat {

namespace {

// Guards g_safetyFolder between SetSafetyCopyFolder and SafetyCopyFolder.
std::mutex g_folderMutex;
std::string g_safetyFolder;

bool ReadAll(int fd, std::string* bytes) {
  char block[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes->append(block, size_t(n));
  }
}

bool WriteAllAt(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // pwrite at offset done writes from the file start whatever the descriptor's position, which
    // ReadAll left at the end.
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The bytes written from the start, the file cut to them and synced.
bool Rewrite(int fd, std::string_view bytes) {
  return WriteAllAt(fd, bytes) && ftruncate(fd, off_t(bytes.size())) == 0 && fsync(fd) == 0;
}

std::string CopyName(const std::string& folder, const std::string& target) {
  return JoinPath(folder, FileNamePart(target) + ".saving-" + RandomSuffix());
}

// A synced copy of `bytes` in the safety folder; its path, or "".
std::string KeepCopy(const std::string& target, std::string_view bytes) {
  const std::string folder = SafetyCopyFolder();
  if (folder.empty()) {
    errno = EACCES;
    return "";
  }
  // mkdir errors are ignored: an existing folder is fine, and any other problem shows up in the
  // open below.
  mkdir(folder.c_str(), 0700);
  // Up to 100 random names are tried; O_EXCL refuses one already taken, and after that errno is
  // set to EEXIST.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string copy = CopyName(folder, target);
    const int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return "";
    const bool ok = Rewrite(fd, bytes);
    const int err = errno;
    close(fd);
    if (!ok) {
      unlink(copy.c_str());
      errno = err;
      return "";
    }
    SyncDirectory(folder);
    return copy;
  }
  errno = EEXIST;
  return "";
}

}  // namespace

void SetSafetyCopyFolder(std::string folder) {
  std::lock_guard<std::mutex> lock(g_folderMutex);
  g_safetyFolder = std::move(folder);
}

std::string SafetyCopyFolder() {
  std::lock_guard<std::mutex> lock(g_folderMutex);
  return g_safetyFolder;
}

// True only when an open failed with EACCES or EPERM, the resolved target is an existing regular
// file, and ReplaceRefusal gives 0 for it.
bool FolderRefusesOnlyNewFiles(const std::string& path, int openErrno) {
  if (openErrno != EACCES && openErrno != EPERM) return false;
  struct stat st;
  const std::string target = ResolveTarget(path);
  return stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ReplaceRefusal(target) == 0;
}

InPlaceResult ReplaceFileInPlace(const std::string& path, std::string_view bytes, int* errnoOut,
                                 std::string* keptCopy) {
  const std::string target = ResolveTarget(path);
  auto fail = [errnoOut](InPlaceResult result) {
    // An errno of 0 is reported as EIO so that a failure never reads as no error.
    if (errnoOut) *errnoOut = errno ? errno : EIO;
    return result;
  };
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(InPlaceResult::kNoCopy);
  std::string old;
  if (!ReadAll(fd, &old)) {
    const int err = errno;
    close(fd);
    errno = err;
    return fail(InPlaceResult::kNoCopy);
  }
  const std::string copy = KeepCopy(target, old);
  if (copy.empty()) {
    const int err = errno;
    close(fd);
    errno = err;
    return fail(InPlaceResult::kNoCopy);
  }
  // Only after the rewrite is synced is the copy unlinked and its folder synced.
  if (Rewrite(fd, bytes)) {
    close(fd);
    unlink(copy.c_str());
    SyncDirectory(DirectoryPart(copy));
    return InPlaceResult::kSaved;
  }
  const int err = errno;
  // The old bytes back; the copy stays when even that fails.
  const bool restored = Rewrite(fd, old);
  close(fd);
  if (restored)
    unlink(copy.c_str());
  else if (keptCopy)
    *keptCopy = copy;
  errno = err;
  return fail(InPlaceResult::kWriteFailed);
}

}  // namespace plat
