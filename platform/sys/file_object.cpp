#include "platform/sys/file_object.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "platform/sys/file.h"

namespace plat {

namespace {

struct Opening {
  DWORD access;
  DWORD share;
};

struct ShareTable {
  std::mutex mutex;
  std::map<std::pair<dev_t, ino_t>, std::vector<Opening>> files;
};

ShareTable& Shares() {
  static ShareTable* table = new ShareTable;
  return *table;
}

bool Reads(DWORD access) { return access & (GENERIC_READ | GENERIC_ALL); }
bool Writes(DWORD access) { return access & (GENERIC_WRITE | GENERIC_ALL); }

// The rights that count in share checks, generic and specific: reading
// (also executing), writing (also appending) and deleting.
constexpr DWORD kReadDataRight = 0x0001, kWriteDataRight = 0x0002, kAppendDataRight = 0x0004,
                kExecuteRight = 0x0020, kDeleteRight = 0x00010000;

bool SharesRead(DWORD access) {
  return access & (GENERIC_READ | GENERIC_EXECUTE | GENERIC_ALL | kReadDataRight | kExecuteRight);
}
bool SharesWrite(DWORD access) {
  return access & (GENERIC_WRITE | GENERIC_ALL | kWriteDataRight | kAppendDataRight);
}
bool SharesDelete(DWORD access) { return access & (GENERIC_ALL | kDeleteRight); }

// An opening without any of those rights (attributes only, or none) keeps
// nobody out and is kept out by nobody.
bool TakesPart(DWORD access) { return SharesRead(access) || SharesWrite(access) || SharesDelete(access); }

// Whether what one opening asks for is allowed by the other's share mode.
bool Allows(const Opening& holder, const Opening& asking) {
  return (!SharesRead(asking.access) || (holder.share & FILE_SHARE_READ)) &&
         (!SharesWrite(asking.access) || (holder.share & FILE_SHARE_WRITE)) &&
         (!SharesDelete(asking.access) || (holder.share & FILE_SHARE_DELETE));
}

// Whether a new opening fits with one already there, both ways round.
bool Compatible(const Opening& a, const Opening& b) {
  if (!TakesPart(a.access) || !TakesPart(b.access)) return true;
  return Allows(a, b) && Allows(b, a);
}

}  // namespace

bool ShareTableEnter(dev_t dev, ino_t ino, DWORD access, DWORD share) {
  ShareTable& t = Shares();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto& list = t.files[{dev, ino}];
  Opening mine{access, share};
  for (const Opening& other : list)
    if (!Compatible(other, mine)) {
      if (list.empty()) t.files.erase({dev, ino});
      return false;
    }
  list.push_back(mine);
  return true;
}

void ShareTableLeave(dev_t dev, ino_t ino, DWORD access, DWORD share) {
  ShareTable& t = Shares();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.files.find({dev, ino});
  if (it == t.files.end()) return;
  auto& list = it->second;
  for (auto o = list.begin(); o != list.end(); ++o)
    if (o->access == access && o->share == share) {
      list.erase(o);
      break;
    }
  if (list.empty()) t.files.erase(it);
}

FileObject::FileObject(int fd, std::string path, DWORD access, DWORD share, dev_t dev, ino_t ino)
    : m_fd(fd), m_path(std::move(path)), m_access(access), m_share(share), m_dev(dev), m_ino(ino) {}

FileObject::~FileObject() {
  struct stat st;
  if (deleteOnClose && stat(m_path.c_str(), &st) == 0 && st.st_dev == m_dev && st.st_ino == m_ino)
    unlink(m_path.c_str());
  if (m_fd >= 0) close(m_fd);  // also drops the locks of this descriptor
  if (lockFd >= 0) close(lockFd);
  ShareTableLeave(m_dev, m_ino, m_access, m_share);
}

bool FileObject::CanRead() const { return Reads(m_access); }
bool FileObject::CanWrite() const { return Writes(m_access); }

}  // namespace plat
