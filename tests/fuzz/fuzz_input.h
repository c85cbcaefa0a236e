// What the fuzz targets share: the input as a file, an archive read that
// ends in an archive exception, and a profile file of the process's own.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/afx/archive.h"

namespace mirt_fuzz {

// The fuzzer's bytes read as a file.
class BytesFile : public CFile {
 public:
  BytesFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  UINT Read(void* buf, UINT count) override {
    size_t n = std::min<size_t>(count, size_ - at_);
    memcpy(buf, data_ + at_, n);
    at_ += n;
    return static_cast<UINT>(n);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Runs read(archive) over the bytes loaded as an archive; a damaged or short
// input ends in an archive exception, which is dropped.
template <class Read>
void LoadArchive(const uint8_t* data, size_t size, Read&& read) {
  BytesFile file(data, size);
  try {
    CArchive ar(&file, CArchive::load);
    read(ar);
  } catch (CException* e) {
    e->Delete();
  }
}

// A profile file in a temporary folder of this process's own (removed at
// exit), the settings folder pointed there; each call writes the bytes to it.
inline const std::string& WriteProfileFile(const char* prefix, const char* name, const uint8_t* data,
                                           size_t size) {
  static const std::string file = [&] {
    auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    static const std::filesystem::path removeAtExit = dir;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    setenv("MIRT_CONFIG_DIR", dir.c_str(), 1);
    return (dir / name).string();
  }();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

}  // namespace mirt_fuzz
