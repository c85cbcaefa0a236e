#include "app/shell/start_folders.h"

#include "project/project_data.h"
#include "platform/sys/file.h"
#include "platform/sys/path.h"

namespace {
constexpr const char* kProjectsFolderName = "projects";
}  // namespace

std::string DialogStartFolder() {
  if (g_project.filePath && *g_project.filePath && g_project.projectDir && *g_project.projectDir)
    return plat::NormalizeSeparators(g_project.projectDir);
  return plat::AbsolutePath(".");
}

std::string NewProjectStartFolder(const std::string& lastUsed) {
  if (!lastUsed.empty() && plat::DirectoryExists(plat::NormalizeSeparators(lastUsed)))
    return plat::NormalizeSeparators(lastUsed);
  return plat::JoinPath(plat::HomeDir(), kProjectsFolderName);
}

std::string ResolveNewProjectLocation(const std::string& typed) {
  std::string location = plat::NormalizeSeparators(typed);
  if (!location.empty() && location[0] == '/') return location;
  if (location == "~") return plat::HomeDir();
  if (location.rfind("~/", 0) == 0) location.erase(0, 2);
  return plat::CleanPath(plat::JoinPath(plat::HomeDir(), location));
}

bool MakeFolderPath(const std::string& folder) {
  std::string path = plat::NormalizeSeparators(folder);
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    if (!plat::DirectoryExists(path.substr(0, at))) CreateDirectory(path.substr(0, at).c_str(), nullptr);
  if (!plat::DirectoryExists(path)) CreateDirectory(path.c_str(), nullptr);
  return plat::DirectoryExists(path);
}
