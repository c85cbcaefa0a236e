// File handles: CreateFile, reading, writing, positions, locks, times.
#include "platform/sys/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/sys/errno_map.h"
#include "platform/sys/file_object.h"
#include "platform/sys/path.h"
#include "platform/sys/serial_port.h"
#include "platform/sys/stream_object.h"

using plat::FileObject;

namespace {

// GENERIC_ALL counts as both read and write, and neither access bit gives O_RDONLY. Any
// disposition not listed adds no creation flag.
int OpenFlags(DWORD access, DWORD disposition) {
  bool r = access & (GENERIC_READ | GENERIC_ALL);
  bool w = access & (GENERIC_WRITE | GENERIC_ALL);
  int flags = (r && w) ? O_RDWR : w ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      flags |= O_TRUNC;
      break;
    default:
      break;
  }
  // O_NOCTTY keeps a terminal opened here from becoming the controlling terminal, and O_CLOEXEC
  // keeps the descriptor out of launched programs.
  return flags | O_CLOEXEC | O_NOCTTY;
}

// Empties the open file, also when the handle may not write (Windows
// truncates for CREATE_ALWAYS whatever the access asked for).
bool Truncate(int fd) {
  // ftruncate fails with EINVAL or EBADF when the descriptor is not open for writing. Only in that
  // case is a second, writable descriptor to the same file opened through /proc/self/fd.
  if (ftruncate(fd, 0) == 0) return true;
  if (errno != EINVAL && errno != EBADF) return false;
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  int writable = open(self.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (writable < 0) return false;
  bool ok = ftruncate(writable, 0) == 0;
  // errno is kept across close so the caller sees the ftruncate error.
  int saved = errno;
  close(writable);
  errno = saved;
  return ok;
}

}  // namespace

// Validates the arguments, sends COM port names to the serial code and opens the path without
// truncating it. It then enters the file in the share table, truncates if asked and wraps the
// descriptor in a FileObject handle.
HANDLE CreateFile(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition,
                  DWORD flagsAndAttributes, HANDLE) {
  // Dispositions outside the CREATE_NEW to TRUNCATE_EXISTING range are rejected, as is
  // TRUNCATE_EXISTING without write access. An empty name gives ERROR_PATH_NOT_FOUND, and a null
  // name gives ERROR_INVALID_PARAMETER.
  if (!name || !*name || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
      (disposition == TRUNCATE_EXISTING && !(access & (GENERIC_WRITE | GENERIC_ALL)))) {
    SetLastError(name && !*name ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (plat::IsComPortName(name)) return plat::OpenComPort(name, access, disposition);
  std::string path = plat::NormalizeSeparators(name);
  struct stat before;
  // Whether the file existed before the call decides three things: the CREATE_NEW refusal, whether
  // a failure unlinks the file, and whether ERROR_ALREADY_EXISTS is reported.
  bool existed = stat(path.c_str(), &before) == 0;
  if (existed && S_ISDIR(before.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // open still carries O_EXCL for CREATE_NEW, so a file that appears between stat and open makes
  // open fail rather than be reused.
  if (existed && disposition == CREATE_NEW) {
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
  }
  // Truncation waits until the share check has passed.
  // Opened without waiting (a named pipe without a writer would hold the
  // open for ever); reads and writes then wait as usual.
  int flags = OpenFlags(access, disposition) & ~O_TRUNC;
  // A file created here gets mode 0666 less the umask.
  int fd = open(path.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) {
    plat::SetLastErrorForPath(errno, path);
    return INVALID_HANDLE_VALUE;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // A failed open never leaves a file it created behind.
  auto fail = [&](DWORD error) {
    close(fd);
    if (!existed) unlink(path.c_str());
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  };
  struct stat st;
  // Share checks use the device and inode of the opened file, so two paths to the same file are
  // checked against each other.
  fstat(fd, &st);
  if (!plat::ShareTableEnter(st.st_dev, st.st_ino, access, share)) return fail(ERROR_SHARING_VIOLATION);
  // Only an existing file is truncated, since a new one is already empty, and only after the share
  // check has passed. A refused open therefore never empties a file another handle uses.
  if (existed && (OpenFlags(access, disposition) & O_TRUNC) && !Truncate(fd)) {
    // errno is read before ShareTableLeave and close can change it, and the share entry just taken
    // is released before failing.
    DWORD error = plat::Win32ErrorFromErrno(errno);
    plat::ShareTableLeave(st.st_dev, st.st_ino, access, share);
    return fail(error);
  }
  auto file = std::make_shared<FileObject>(fd, plat::AbsolutePath(path), access, share, st.st_dev, st.st_ino);
  file->deleteOnClose = flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE;
  HANDLE h = plat::AddHandle(file);
  // An existing file opened with CREATE_ALWAYS or OPEN_ALWAYS succeeds but sets
  // ERROR_ALREADY_EXISTS. Every other success clears the last error.
  bool reportExisting = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

namespace {

// The file of a handle opened for the transfer asked; null with the last
// error set otherwise.
std::shared_ptr<FileObject> FileForTransfer(HANDLE h, bool writing, const void* buffer, DWORD count) {
  auto f = plat::FindHandle<FileObject>(h);
  if (!f) return nullptr;
  if (!(writing ? f->CanWrite() : f->CanRead())) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // A null buffer is accepted only for a zero-byte transfer.
  if (!buffer && count) {
    SetLastError(ERROR_NOACCESS);
    return nullptr;
  }
  return f;
}

// Moves count bytes with read or write, again after short transfers and
// interruptions; reading stops at the end of the file. False on an error.
template <class Io>
bool Transfer(Io io, DWORD count, DWORD& done) {
  // For example, a 100-byte write that the system takes as 60 bytes then 40 calls io(0), then
  // io(60), and ends with done at 100. A read that reaches the end after 30 bytes returns true
  // with done at 30.
  done = 0;
  while (done < count) {
    ssize_t n = io(done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      plat::SetLastErrorFromErrno(errno);
      return false;
    }
    // Zero means end of file for a read, or a device that took nothing for a write. The loop stops
    // with done short of count.
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  return true;
}

}  // namespace

BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED) {
  if (read) *read = 0;
  // Stream handles are looked up first and do their own transfer. The file path below runs only
  // when h is not a stream.
  if (auto stream = plat::FindStream(h)) {
    DWORD done = 0;
    BOOL ok =
        (!buffer && toRead) ? (SetLastError(ERROR_NOACCESS), FALSE) : stream->Read(buffer, toRead, &done);
    if (read) *read = done;
    return ok;
  }
  auto f = FileForTransfer(h, false, buffer, toRead);
  if (!f) return FALSE;
  char* p = static_cast<char*>(buffer);
  DWORD done = 0;
  bool ok = Transfer([&](DWORD at) { return ::read(f->fd(), p + at, toRead - at); }, toRead, done);
  if (read) *read = done;
  return ok ? TRUE : FALSE;
}

BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED) {
  if (written) *written = 0;
  if (auto stream = plat::FindStream(h)) {
    DWORD done = 0;
    BOOL ok =
        (!buffer && toWrite) ? (SetLastError(ERROR_NOACCESS), FALSE) : stream->Write(buffer, toWrite, &done);
    if (written) *written = done;
    return ok;
  }
  auto f = FileForTransfer(h, true, buffer, toWrite);
  if (!f) return FALSE;
  const char* p = static_cast<const char*>(buffer);
  DWORD done = 0;
  bool ok = Transfer([&](DWORD at) { return ::write(f->fd(), p + at, toWrite - at); }, toWrite, done);
  if (written) *written = done;
  // A write that stops short still reports the partial count in *written, but the call fails with
  // ERROR_DISK_FULL.
  if (ok && done < toWrite) {
    SetLastError(ERROR_DISK_FULL);  // the device took no more
    return FALSE;
  }
  return ok ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE h) {
  if (auto stream = plat::FindStream(h)) stream->Close();  // wakes a thread blocked on it
  // The result depends only on removing the handle, so an unknown handle gives FALSE even after a
  // stream close.
  return plat::RemoveHandle(h) ? TRUE : FALSE;
}

namespace {

// Works out the target position itself instead of handing distance to lseek with SEEK_CUR or
// SEEK_END. A negative result is then caught as ERROR_NEGATIVE_SEEK, and the position moves only
// when the result is valid. For example, on a 10-byte file, FILE_END with -20 gives -10, which
// fails and leaves the position alone.
bool Seek(HANDLE h, LONGLONG distance, DWORD method, LONGLONG& result) {
  auto f = plat::FindHandle<FileObject>(h);
  if (!f) return false;
  int whence = method == FILE_BEGIN     ? SEEK_SET
               : method == FILE_CURRENT ? SEEK_CUR
               : method == FILE_END     ? SEEK_END
                                        : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  off_t base = 0;
  // lseek with offset 0 reads the current position without moving it.
  if (whence == SEEK_CUR) base = lseek(f->fd(), 0, SEEK_CUR);
  if (whence == SEEK_END) {
    struct stat st;
    // For FILE_END the base is the size from fstat. A failed fstat gives -1, which takes the errno
    // branch below.
    base = fstat(f->fd(), &st) == 0 ? st.st_size : -1;
  }
  if (base < 0) {
    plat::SetLastErrorFromErrno(errno);
    return false;
  }
  if (base + distance < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return false;
  }
  off_t pos = lseek(f->fd(), base + distance, SEEK_SET);
  if (pos < 0) {
    plat::SetLastErrorFromErrno(errno);
    return false;
  }
  result = pos;
  return true;
}

}  // namespace

DWORD SetFilePointer(HANDLE h, LONG low, PLONG high, DWORD method) {
  // With high given, distance is the 64-bit value high:low, with low taken unsigned: high 1 and
  // low 0 give 4294967296. Without high, low alone is sign-extended, so -1 moves back one byte.
  LONGLONG distance = high ? ((static_cast<LONGLONG>(*high) << 32) | static_cast<DWORD>(low)) : low;
  LONGLONG pos;
  if (!Seek(h, distance, method, pos)) return INVALID_SET_FILE_POINTER;
  if (high) *high = static_cast<LONG>(pos >> 32);
  // Success clears the last error, so a caller can tell a real position whose low half equals
  // INVALID_SET_FILE_POINTER from a failure.
  SetLastError(ERROR_SUCCESS);
  // Only the low 32 bits are returned; the high half went to *high above.
  return static_cast<DWORD>(pos);
}

BOOL SetFilePointerEx(HANDLE h, LARGE_INTEGER distance, PLARGE_INTEGER newPos, DWORD method) {
  LONGLONG pos;
  if (!Seek(h, distance.QuadPart, method, pos)) return FALSE;
  if (newPos) newPos->QuadPart = pos;
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE h, PLARGE_INTEGER size) {
  auto f = plat::FindHandle<FileObject>(h);
  if (!f) return FALSE;
  struct stat st;
  if (fstat(f->fd(), &st) != 0) {
    plat::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  if (size) size->QuadPart = st.st_size;
  return TRUE;
}

namespace {

DWORD FileTypeOf(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return FILE_TYPE_UNKNOWN;
  // Directories count as disk files along with regular files, sockets count as pipes, and anything
  // else (block devices included) is unknown.
  if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return FILE_TYPE_DISK;
  if (S_ISCHR(st.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}

}  // namespace

DWORD GetFileType(HANDLE h) {
  int fd = -1;
  if (auto stream = plat::FindStream(h))
    fd = stream->Descriptor();
  else if (auto f = plat::FindHandle<FileObject>(h))
    fd = f->fd();
  else
    return FILE_TYPE_UNKNOWN;
  // Clearing the last error here means FILE_TYPE_UNKNOWN from FileTypeOf comes with ERROR_SUCCESS.
  // A handle that neither lookup finds returns before this line.
  SetLastError(ERROR_SUCCESS);
  return FileTypeOf(fd);
}

DWORD GetFileSize(HANDLE h, LPDWORD high) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h, &size)) return INVALID_FILE_SIZE;
  if (high) *high = static_cast<DWORD>(size.QuadPart >> 32);
  // As with SetFilePointer, success clears the last error so that a size whose low half equals
  // INVALID_FILE_SIZE can be told from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size.QuadPart);
}

BOOL FlushFileBuffers(HANDLE h) {
  auto f = plat::FindHandle<FileObject>(h);
  if (!f) return FALSE;
  // EINVAL means the descriptor cannot be synced (a pipe or character device), and that case is
  // treated as nothing to flush.
  if (fsync(f->fd()) != 0 && errno != EINVAL) {
    plat::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL SetEndOfFile(HANDLE h) {
  auto f = plat::FindHandle<FileObject>(h);
  if (!f) return FALSE;
  if (!f->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  off_t pos = lseek(f->fd(), 0, SEEK_CUR);
  // The file then ends at the current position: ftruncate shortens the file, or extends it with
  // zeros, to pos.
  if (pos < 0 || ftruncate(f->fd(), pos) != 0) {
    plat::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

namespace {

uint64_t Join(DWORD low, DWORD high) { return (static_cast<uint64_t>(high) << 32) | low; }

// Uses open-file-description locks, which belong to the descriptor rather than the process, so two
// handles in one process can conflict. F_OFD_SETLK fails at once with EAGAIN or EACCES instead of
// waiting.
bool SetLock(int fd, uint64_t offset, uint64_t length, short type) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool Overlap(uint64_t o1, uint64_t l1, uint64_t o2, uint64_t l2) {
  // Ranges are half-open, and an empty range overlaps nothing. (0,10) and (10,5) do not overlap
  // because 10 < 10 fails, while (0,10) and (9,5) do.
  return l1 && l2 && o1 < o2 + l2 && o2 < o1 + l1;
}

// The descriptor that carries the handle's exclusive locks: its own when it
// may write, else one opened for writing on the same file, which a lock
// needs (the lock is about the range, not the handle's access). When the
// file may not be written, -1: the handle's own descriptor then carries
// shared locks.
int LockDescriptor(FileObject& f) {
  if (f.CanWrite()) return f.fd();
  // -2 marks that no writable descriptor has been tried yet. A failed open stores -1, so the
  // attempt is made once per file object.
  if (f.lockFd == -2) {
    std::string self = "/proc/self/fd/" + std::to_string(f.fd());
    f.lockFd = open(self.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  }
  return f.lockFd;
}

}  // namespace

BOOL LockFile(HANDLE h, DWORD offLow, DWORD offHigh, DWORD lenLow, DWORD lenHigh) {
  auto f = plat::FindHandle<FileObject>(h);
  if (!f) return FALSE;
  uint64_t offset = Join(offLow, offHigh), length = Join(lenLow, lenHigh);
  // Rejects a range whose end wraps past 2^64 or exceeds INT64_MAX, since l_start and l_len are
  // signed off_t.
  if (offset + length < offset || offset + length > INT64_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(f->lockMutex);
  // A lock never conflicts with another lock held through the same descriptor (the two would
  // merge), so overlaps with this handle's own ranges are refused from its list.
  for (const auto& [o, l] : f->locks)
    if (Overlap(offset, length, o, l)) {
      SetLastError(ERROR_LOCK_VIOLATION);
      return FALSE;
    }
  // A zero-length lock is accepted and keeps nothing out.
  if (length != 0) {
    int fd = LockDescriptor(*f);
    // With a writable lock descriptor the range gets an exclusive lock. Otherwise it gets a shared
    // lock on the handle's own descriptor, which keeps out others' exclusive locks but not their
    // shared ones.
    if (!(fd >= 0 ? SetLock(fd, offset, length, F_WRLCK) : SetLock(f->fd(), offset, length, F_RDLCK))) {
      // EAGAIN or EACCES mean another holder's lock covers part of the range.
      SetLastError(errno == EAGAIN || errno == EACCES ? ERROR_LOCK_VIOLATION
                                                      : plat::Win32ErrorFromErrno(errno));
      return FALSE;
    }
  }
  // Zero-length locks are recorded too, so a matching UnlockFile finds them.
  f->locks.emplace_back(offset, length);
  return TRUE;
}

BOOL UnlockFile(HANDLE h, DWORD offLow, DWORD offHigh, DWORD lenLow, DWORD lenHigh) {
  auto f = plat::FindHandle<FileObject>(h);
  if (!f) return FALSE;
  uint64_t offset = Join(offLow, offHigh), length = Join(lenLow, lenHigh);
  std::lock_guard<std::mutex> lock(f->lockMutex);
  for (auto it = f->locks.begin(); it != f->locks.end(); ++it) {
    // Only an exact match of offset and length unlocks. Locking 0..100 and then unlocking 0..50
    // fails with ERROR_NOT_LOCKED.
    if (it->first != offset || it->second != length) continue;
    if (length != 0) {
      int fd = LockDescriptor(*f);
      // The unlock goes through the descriptor chosen the same way as in LockFile (lockFd is
      // cached), because the lock can only be released through the description that holds it.
      SetLock(fd >= 0 ? fd : f->fd(), offset, length, F_UNLCK);
    }
    f->locks.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_NOT_LOCKED);
  return FALSE;
}

BOOL GetFileTime(HANDLE h, LPFILETIME creation, LPFILETIME access, LPFILETIME write) {
  auto f = plat::FindHandle<FileObject>(h);
  if (!f) return FALSE;
  struct stat st;
  if (fstat(f->fd(), &st) != 0) {
    plat::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  // POSIX keeps no creation time: the change time stands in for it.
  if (creation) *creation = plat::FileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  if (access) *access = plat::FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  if (write) *write = plat::FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  return TRUE;
}

BOOL SetFileTime(HANDLE h, const FILETIME*, const FILETIME* access, const FILETIME* write) {
  auto f = plat::FindHandle<FileObject>(h);
  if (!f) return FALSE;
  struct timespec times[2];
  const FILETIME* given[2] = {access, write};
  for (int i = 0; i < 2; ++i) {
    // A null time is left unchanged through UTIME_OMIT. The creation time argument is ignored, as
    // there is no such time to set.
    if (!given[i]) {
      times[i].tv_nsec = UTIME_OMIT;
      times[i].tv_sec = 0;
      continue;
    }
    int64_t s, ns;
    plat::UnixFromFileTime(*given[i], s, ns);
    times[i].tv_sec = static_cast<time_t>(s);
    times[i].tv_nsec = static_cast<long>(ns);
  }
  if (futimens(f->fd(), times) != 0) {
    plat::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}
