#include "project/text_helpers.h"

#include <cstring>
#include <string_view>

#include "platform/sys/path.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Length of the folder part: everything before the last separator.
size_t FolderLength(const char* path) {
  return size_t(FileNameFromPath(path) - path) - (FileNameFromPath(path) == path ? 0 : 1);
}

// The first `n` bytes of two paths are the same folder as the file system
// compares names: byte for byte, "\\" standing for "/".
bool SameFolderPrefix(const char* a, const char* b, size_t n) {
  return plat::SameFilePath(std::string_view(a, n), std::string_view(b, n));
}

}  // namespace

const char* FileNameFromPath(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p) {
    if (IsSeparator(*p)) name = p + 1;
  }
  return name;
}

CString MakeRelativePath(const char* path, const char* directory) {
  if (!path) return CString();
  if (!directory) return CString(path);
  // A folder named with a trailing separator is the same folder.
  size_t dirLength = strlen(directory);
  while (dirLength > 1 && IsSeparator(directory[dirLength - 1])) --dirLength;
  const bool root = dirLength == 1 && IsSeparator(directory[0]);
  // Inside the folder only at a folder boundary: "prj2/x.c" is not in "prj".
  const size_t boundary = root ? 0 : dirLength;
  if (FolderLength(path) < boundary || !SameFolderPrefix(path, directory, dirLength) ||
      !IsSeparator(path[boundary]))
    return CString(path);
  return CString(path + boundary + 1);
}

int SafeStrEqual(const char* a, const char* b) {
  if (!a || !b) return a == b ? 1 : 0;
  return strcmp(a, b) == 0 ? 1 : 0;
}
