/*
 * Takes a file's stamp from stat, following links; when stat fails, the stamp stays at its default
 * with exists false.
 */
#include "platform/sys/file_stamp.h"

#include <sys/stat.h>

namespace plat {

FileStamp StampOf(const std::string& path) {
  FileStamp stamp;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.dev = st.st_dev;
  stamp.ino = st.st_ino;
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.mtimeSec = st.st_mtim.tv_sec;
  stamp.mtimeNsec = st.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace plat
