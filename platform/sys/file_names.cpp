// Files and folders by name: delete, move, copy, attributes, folders,
// current folder, temporary names, full path names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/atomic_file.h"
#include "platform/sys/errno_map.h"
#include "platform/sys/file.h"
#include "platform/sys/file_object.h"
#include "platform/sys/path.h"

namespace {

// A NULL name fails with ERROR_INVALID_PARAMETER and an empty one with ERROR_PATH_NOT_FOUND;
// callers return at once on false.
bool CheckName(LPCSTR name) {
  if (name && *name) return true;
  SetLastError(name ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
  return false;
}

// Copies a Win32 name result: the length without NUL when it fits, else the
// size needed with the NUL.
DWORD CopyName(const std::string& s, DWORD size, LPSTR buffer) {
  // size must exceed the length to leave room for the NUL: for "abc", a size of 3 writes nothing
  // and returns 4, while a size of 4 copies and returns 3. A NULL buffer only asks for the size.
  if (!buffer || size <= s.size()) return static_cast<DWORD>(s.size() + 1);
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return static_cast<DWORD>(s.size());
}

// Reads the whole file into out, retrying reads cut short by a signal; on a read error errno is
// saved across close so the caller can map it.
bool ReadWhole(const std::string& path, std::string& out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[65536];
  out.clear();
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      close(fd);
      errno = e;
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

// Copies by reading every source byte into memory and writing them through an AtomicFileWriter,
// committed only after Open and Write succeed. stat follows symbolic links, so a link copies its
// target's bytes; a folder source fails with ERROR_ACCESS_DENIED.
bool CopyContent(const std::string& from, const std::string& to) {
  struct stat st;
  if (stat(from.c_str(), &st) != 0) {
    plat::SetLastErrorForPath(errno, from);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::string bytes;
  if (!ReadWhole(from, bytes)) {
    plat::SetLastErrorForPath(errno, from);
    return false;
  }
  plat::AtomicFileWriter w(to);
  if (!(w.Open() && w.Write(bytes) && w.Commit())) {
    plat::SetLastErrorForPath(w.ErrorCode(), to);
    return false;
  }
  // The copy keeps the original's mode and last write time, as on Windows.
  chmod(to.c_str(), st.st_mode & 07777);
  // times[0] is the access time and times[1] the modification time, in the order utimensat takes
  // them.
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  utimensat(AT_FDCWD, to.c_str(), times, 0);
  return true;
}

// Windows deletes and renames through an opening for deleting that lets
// others read, write and delete: refused while a handle of the process
// does not share deleting. A symbolic link itself is never open.
bool OthersLetDelete(const struct stat& st) {
  // The same delete right that SharesDelete in file_object.cpp looks for, so the probe below
  // counts as an opening for deleting.
  constexpr DWORD kDeleteRight = 0x00010000;
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  if (S_ISLNK(st.st_mode)) return true;
  // A probe opening entered and left at once: it fails only if some current opening of the file
  // does not share deleting, since the probe itself shares everything.
  if (!plat::ShareTableEnter(st.st_dev, st.st_ino, kDeleteRight, kShareAll)) return false;
  plat::ShareTableLeave(st.st_dev, st.st_ino, kDeleteRight, kShareAll);
  return true;
}

// A file without the owner's write permission carries the read-only
// attribute, which keeps it from being deleted or replaced.
bool IsReadOnlyFile(const struct stat& st) { return S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR); }

}  // namespace

// lstat rather than stat, so a symbolic link is deleted itself and its target's mode plays no
// part. A missing path skips the checks and unlink reports the error.
BOOL DeleteFile(LPCSTR name) {
  if (!CheckName(name)) return FALSE;
  std::string path = plat::NormalizeSeparators(name);
  struct stat st;
  bool found = lstat(path.c_str(), &st) == 0;
  // Folders and read-only files are refused with ERROR_ACCESS_DENIED before the share table is
  // consulted.
  if (found && (S_ISDIR(st.st_mode) || IsReadOnlyFile(st))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (found && !OthersLetDelete(st)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (unlink(path.c_str()) != 0) {
    plat::SetLastErrorForPath(errno, path);
    return FALSE;
  }
  return TRUE;
}

// The source name is checked before the reboot flag and the new name after it, so a bad new name
// with MOVEFILE_DELAY_UNTIL_REBOOT reports ERROR_CALL_NOT_IMPLEMENTED.
BOOL MoveFileEx(LPCSTR existing, LPCSTR newName, DWORD flags) {
  if (!CheckName(existing)) return FALSE;
  if (flags & MOVEFILE_DELAY_UNTIL_REBOOT) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
  }
  if (!CheckName(newName)) return FALSE;
  std::string from = plat::NormalizeSeparators(existing), to = plat::NormalizeSeparators(newName);
  struct stat src, dst;
  if (lstat(from.c_str(), &src) != 0) {
    plat::SetLastErrorForPath(errno, from);
    return FALSE;
  }
  bool targetExists = lstat(to.c_str(), &dst) == 0;
  // A target that is the source's own inode, such as another hard link or the same path, is not
  // treated as an obstacle; POSIX rename then does nothing and succeeds.
  bool sameFile = targetExists && src.st_dev == dst.st_dev && src.st_ino == dst.st_ino;
  if (targetExists && !sameFile) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    // Replacing refuses a folder on either side, a read-only target, and a target held open
    // without delete sharing, all with ERROR_ACCESS_DENIED.
    if (S_ISDIR(dst.st_mode) || S_ISDIR(src.st_mode) || IsReadOnlyFile(dst) || !OthersLetDelete(dst)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  if (!OthersLetDelete(src)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (rename(from.c_str(), to.c_str()) == 0) return TRUE;
  if (errno != EXDEV) {
    // The source was just found, so ENOENT points to a missing folder in the new name and is
    // reported against that path.
    plat::SetLastErrorForPath(errno, errno == ENOENT ? to : from);
    return FALSE;
  }
  // Across file systems only a file may move, and only by copying when MOVEFILE_COPY_ALLOWED is
  // given; MoveFile always passes it.
  if (!(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(src.st_mode)) {
    SetLastError(ERROR_NOT_SAME_DEVICE);
    return FALSE;
  }
  if (!CopyContent(from, to)) return FALSE;
  // Copy, then delete: if unlink fails, the copy stays at the new name and FALSE is returned.
  if (unlink(from.c_str()) != 0) {
    plat::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFile(LPCSTR existing, LPCSTR newName) {
  return MoveFileEx(existing, newName, MOVEFILE_COPY_ALLOWED);
}

// Both names are checked before either is normalized; stat follows links, so an existing target is
// judged by what it points to.
BOOL CopyFile(LPCSTR existing, LPCSTR newName, BOOL failIfExists) {
  if (!CheckName(existing) || !CheckName(newName)) return FALSE;
  std::string from = plat::NormalizeSeparators(existing), to = plat::NormalizeSeparators(newName);
  struct stat dst, src;
  if (stat(to.c_str(), &dst) == 0) {
    if (failIfExists) {
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    // Onto itself: the source, open for reading, keeps its own writing out.
    if (stat(from.c_str(), &src) == 0 && src.st_dev == dst.st_dev && src.st_ino == dst.st_ino) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return FALSE;
    }
    // Overwriting needs a target that is not a folder and is writable; access checks against the
    // process's real user id.
    if (S_ISDIR(dst.st_mode) || access(to.c_str(), W_OK) != 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  return CopyContent(from, to) ? TRUE : FALSE;
}

// Builds attributes from stat: a folder, read-only when the owner lacks write permission, and
// hidden for dot names other than "." and "..". With none of these it returns
// FILE_ATTRIBUTE_NORMAL. For example, a 0555 folder ".git" gives 0x10|0x02|0x01 = 0x13.
DWORD GetFileAttributes(LPCSTR name) {
  if (!CheckName(name)) return INVALID_FILE_ATTRIBUTES;
  std::string path = plat::NormalizeSeparators(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    plat::SetLastErrorForPath(errno, path);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= FILE_ATTRIBUTE_DIRECTORY;
  if (!(st.st_mode & S_IWUSR)) attr |= FILE_ATTRIBUTE_READONLY;
  std::string base = plat::FileNamePart(path);
  if (base.size() > 1 && base[0] == '.' && base != "..") attr |= FILE_ATTRIBUTE_HIDDEN;
  return attr ? attr : FILE_ATTRIBUTE_NORMAL;
}

// Only the read-only bit takes effect. Setting it clears all three write bits, while clearing it
// restores only the owner's, so 0664 becomes 0444 and then 0644. The other attribute bits are
// ignored.
BOOL SetFileAttributes(LPCSTR name, DWORD attributes) {
  if (!CheckName(name)) return FALSE;
  std::string path = plat::NormalizeSeparators(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    plat::SetLastErrorForPath(errno, path);
    return FALSE;
  }
  mode_t mode = st.st_mode & 07777;
  if (attributes & FILE_ATTRIBUTE_READONLY)
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  else
    mode |= S_IWUSR;
  if (chmod(path.c_str(), mode) != 0) {
    plat::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectory(LPCSTR name, LPSECURITY_ATTRIBUTES) {
  if (!CheckName(name)) return FALSE;
  std::string path = plat::NormalizeSeparators(name);
  // The mode is 0777 before the umask. ENOENT means a parent folder is missing, reported as
  // ERROR_PATH_NOT_FOUND.
  if (mkdir(path.c_str(), 0777) != 0) {
    if (errno == EEXIST)
      SetLastError(ERROR_ALREADY_EXISTS);
    else
      SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : plat::Win32ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectory(LPCSTR name) {
  if (!CheckName(name)) return FALSE;
  std::string path = plat::NormalizeSeparators(name);
  if (rmdir(path.c_str()) != 0) {
    // rmdir on a file gives ENOTDIR, reported as ERROR_DIRECTORY; other errors, such as a
    // non-empty folder, go through the path mapping.
    if (errno == ENOTDIR)
      SetLastError(ERROR_DIRECTORY);
    else
      plat::SetLastErrorForPath(errno, path);
    return FALSE;
  }
  return TRUE;
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) {
  char buf[4096];
  // A current folder whose path needs more than 4096 bytes makes getcwd fail, and 0 is returned.
  if (!getcwd(buf, sizeof buf)) {
    plat::SetLastErrorFromErrno(errno);
    return 0;
  }
  return CopyName(buf, size, buffer);
}

BOOL SetCurrentDirectory(LPCSTR name) {
  if (!CheckName(name)) return FALSE;
  std::string path = plat::NormalizeSeparators(name);
  if (chdir(path.c_str()) != 0) {
    // ENOTDIR, where the name is a file, maps to ERROR_DIRECTORY, and ENOENT to
    // ERROR_FILE_NOT_FOUND.
    if (errno == ENOENT || errno == ENOTDIR)
      SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY : ERROR_FILE_NOT_FOUND);
    else
      plat::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

DWORD GetTempPath(DWORD size, LPSTR buffer) {
  const char* env = std::getenv("TMPDIR");
  // TMPDIR when set and non-empty, otherwise /tmp. The trailing "/" lets callers append a file
  // name directly.
  std::string dir = env && *env ? plat::NormalizeSeparators(env) : "/tmp";
  if (dir.back() != '/') dir += '/';
  return CopyName(dir, size, buffer);
}

// out must hold MAX_PATH bytes; a name of MAX_PATH or more characters fails with
// ERROR_BUFFER_OVERFLOW and out is left untouched.
UINT GetTempFileName(LPCSTR dir, LPCSTR prefix, UINT unique, LPSTR out) {
  if (!dir || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Only the first three characters of the prefix are used: "tmpfile" becomes "tmp".
  std::string pre = prefix ? std::string(prefix).substr(0, 3) : "";
  // The name keeps the caller's separators: "\" when the folder has them.
  std::string folder = dir;
  bool backslashes = folder.find('\\') != std::string::npos;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += backslashes ? '\\' : '/';
  auto nameFor = [&](UINT n) {
    char hex[16];
    // Only the low 16 bits appear in the name: 0x1A2B3 gives "A2B3", so a prefix "tmp" in "/tmp/"
    // yields "/tmp/tmpA2B3.TMP".
    std::snprintf(hex, sizeof hex, "%X", n & 0xFFFF);
    return folder + pre + hex + ".TMP";
  };
  auto store = [&](const std::string& name) {
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return false;
    }
    std::memcpy(out, name.c_str(), name.size() + 1);
    return true;
  };
  // With a number given, the name is only built; no file is created or checked.
  if (unique) {
    unique &= 0xFFFF;
    return store(nameFor(unique)) ? unique : 0;
  }
  // The start mixes the tick count with the process id. The loop tries each of the 65536 values
  // once and skips 0, which is the value that asks for a fresh name.
  UINT start = (GetTickCount() ^ static_cast<UINT>(getpid())) & 0xFFFF;
  for (UINT i = 0; i < 0x10000; ++i) {
    UINT n = (start + i) & 0xFFFF;
    if (n == 0) continue;
    std::string name = nameFor(n);
    // O_EXCL makes creating the file the step that claims the name, so two callers never get the
    // same one.
    int fd = open(plat::NormalizeSeparators(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      // A name too long for out is unlinked again so no stray file remains.
      if (!store(name)) {
        unlink(plat::NormalizeSeparators(name).c_str());
        return 0;
      }
      return n;
    }
    if (errno != EEXIST) {
      // ENOENT here means the folder itself is missing, reported as ERROR_DIRECTORY.
      SetLastError(errno == ENOENT ? ERROR_DIRECTORY : plat::Win32ErrorFromErrno(errno));
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetFullPathName(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart) {
  if (!CheckName(name)) return 0;
  std::string full = plat::AbsolutePath(name);
  std::string in = plat::NormalizeSeparators(name);
  if (in.size() > 1 && in.back() == '/' && full != "/") full += '/';  // a trailing "/" stays
  DWORD n = CopyName(full, size, buffer);
  // filePart is set only when the name was copied (n < size). It points just past the last "/", or
  // is NULL when the path ends with "/": for "/x/y" it points at "y", for "/x/y/" it is NULL.
  if (filePart && buffer && n < size) {
    size_t slash = full.rfind('/');
    *filePart = slash + 1 < full.size() ? buffer + slash + 1 : nullptr;
  }
  return n;
}
