/*
 * Writes recovery copies without ever replacing an existing name. A free name is looked for beside
 * the original first, then in the fallback folder, and each write goes through the atomic replace.
 * The announce callback hears each path just before its write, so it is told two paths when the
 * write beside the original fails and the fallback is tried.
 */
#include "app/shell/recovery_file.h"

#include <filesystem>
#include <system_error>

#include "platform/sys/atomic_file.h"
#include "platform/sys/path.h"

namespace {

constexpr const char* kRecoveredSuffix = ".recovered";
// Names tried in one folder before it counts as full.
constexpr int kRecoveryNameTries = 1000;

// The first free recovery name for `name` in `folder`; "" when none is.
std::string FreeRecoveryName(const std::string& folder, const std::string& name) {
  const std::string base = plat::JoinPath(folder, name + kRecoveredSuffix);
  if (!PathTaken(base)) return base;
  for (int n = 2; n <= kRecoveryNameTries; ++n) {
    std::string numbered = base + "-" + std::to_string(n);
    if (!PathTaken(numbered)) return numbered;
  }
  return "";
}

// Writes into `folder`; the path, or "" with the reason.
std::string WriteIn(const std::string& folder, const std::string& name, std::string_view bytes,
                    std::string* error, const RecoveryAnnounce& announce) {
  const std::string path = FreeRecoveryName(folder, name);
  if (path.empty()) {
    *error = folder + ": no free name for " + name + kRecoveredSuffix;
    return "";
  }
  if (announce) announce(path);
  if (!plat::ReplaceFileAtomically(path, bytes, error)) return "";
  return path;
}

}  // namespace

bool PathTaken(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as taken. A failure other than
  // not-found gives type none, which also counts as taken.
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::string RecoveredFolderIn(const std::string& settingsFolder) {
  return plat::JoinPath(settingsFolder, kRecoveredFolderName);
}

std::string WriteRecoveryFile(const std::string& original, std::string_view bytes,
                              const std::string& fallbackFolder, std::string* error,
                              const RecoveryAnnounce& announce) {
  std::string reason;
  const std::string name = plat::FileNamePart(original);
  // A bare title has no folder part, so it goes straight to the fallback folder.
  if (plat::HasDirectoryPart(original)) {
    std::string path = WriteIn(plat::DirectoryPart(original), name, bytes, &reason, announce);
    if (!path.empty()) return path;
  }
  std::error_code ec;
  // A failure here is ignored; the write that follows then fails and gives its own reason.
  std::filesystem::create_directories(fallbackFolder, ec);
  std::string path = WriteIn(fallbackFolder, name, bytes, &reason, announce);
  // error is written only when the fallback also failed and the caller gave one.
  if (path.empty() && error) *error = reason;
  return path;
}
