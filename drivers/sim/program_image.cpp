/*
 * Loads a program file into a ProgramImage. The path's backslashes become slashes and the whole
 * file is read as bytes. A file that starts with the descriptor magic has its key=value lines
 * parsed into the image's fields. A file that starts with "MZ" is marked executable and must parse
 * as an MZ image. The file's modification time is then packed into DOS date and time words.
 */
#include "drivers/sim/program_image.h"

#include <ctime>
#include <filesystem>
#include <sstream>

#include "drivers/sim/mz_image.h"
#include "platform/sys/regular_file.h"

namespace sim {

// Only the separators change, so "a\b.exe" becomes "a/b.exe"; case and drive letters stay as they
// are.
std::string HostPath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

namespace {

void ReadDescriptor(const std::string& text, ProgramImage* img) {
  std::istringstream in(text);
  std::string line;
  // The first line is the magic the caller has already matched, so it is skipped without parsing.
  std::getline(in, line);  // magic
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string k = line.substr(0, eq), v = line.substr(eq + 1);
    // Every value is parsed as a number: program in hex, the rest in decimal. Role keeps the raw
    // text, unknown keys are ignored, and numbers are cut to the field width, so program=1FFFF
    // stores 0xFFFF.
    unsigned long n = std::strtoul(v.c_str(), nullptr, k == "program" ? 16 : 10);
    if (k == "role")
      img->role = v;
    else if (k == "program")
      img->program = uint16_t(n);
    else if (k == "procedures")
      img->procedures = uint16_t(n);
    else if (k == "params")
      img->paramSize = uint32_t(n);
    else if (k == "data")
      img->dataSize = uint32_t(n);
    else if (k == "processor")
      img->processor = uint8_t(n);
    else if (k == "language")
      img->language = uint8_t(n);
    else if (k == "type")
      img->programType = uint8_t(n);
  }
}

void SetDosStamp(const std::string& path, ProgramImage* img) {
  std::error_code ec;
  auto ft = std::filesystem::last_write_time(path, ec);
  // Without a timestamp the image keeps its default date and time words.
  if (ec) return;
  auto sys = std::chrono::file_clock::to_sys(ft);
  std::time_t t = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  localtime_r(&t, &tm);
  // DOS packing puts years since 1980 in bits 9-15, the month in bits 5-8 and the day in bits 0-4.
  // Seconds are kept in two-second units, so 13:45:31 becomes 13<<11 | 45<<5 | 15.
  img->dosDate = uint16_t((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  img->dosTime = uint16_t(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
}

}  // namespace

ImageStatus LoadProgramImage(const std::string& path, ProgramImage* out) {
  std::string host = HostPath(path);
  std::error_code ec;
  // An empty path, or one that is not a regular file, is NotFound; a file that is read but empty
  // is ReadError.
  if (host.empty() || !std::filesystem::is_regular_file(host, ec)) return ImageStatus::NotFound;
  std::string text;
  if (!plat::ReadRegularFile(host, plat::kNamedFileLimit, &text).ok || text.empty())
    return ImageStatus::ReadError;
  ProgramImage img;
  img.bytes.assign(text.begin(), text.end());
  if (text.rfind("KALVEN-SIM-PROGRAM", 0) == 0)
    ReadDescriptor(text, &img);
  else if (text.size() >= 2 && text[0] == 'M' && text[1] == 'Z')
    img.executable = true;
  // A broken executable is not loaded.
  MzImage mz;
  // Descriptor files and unknown data load as they are; only MZ-marked bytes are checked.
  if (img.executable && !ParseMz(img.bytes.data(), img.bytes.size(), &mz)) return ImageStatus::ReadError;
  SetDosStamp(host, &img);
  *out = std::move(img);
  return ImageStatus::Ok;
}

}  // namespace sim
