/*
 * Chooses the folders the file dialogs and New Project start in, turns a typed location into a
 * path under the home folder, and makes chains of folders. Paths are first brought to "/"
 * separators. MakeFolderPath makes each parent in turn from the top down and keeps only the first
 * failure's reason.
 */
#include "app/shell/start_folders.h"

#include <string>

#include "platform/base/winerror.h"
#include "platform/sys/message_text.h"
#include "project/project_data.h"
#include "platform/sys/file.h"
#include "platform/sys/path.h"

namespace {
constexpr const char* kProjectsFolderName = "projects";
}  // namespace

std::string DialogStartFolder() {
  // Both the project file and the project folder must be set and non-empty; otherwise the current
  // folder, made absolute, is used.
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
  // A path starting with "/" is used as typed, without CleanPath.
  if (!location.empty() && location[0] == '/') return location;
  if (location == "~") return plat::HomeDir();
  // "~/work" and "work" both end up as the home folder joined with "work".
  if (location.rfind("~/", 0) == 0) location.erase(0, 2);
  return plat::CleanPath(plat::JoinPath(plat::HomeDir(), location));
}

namespace {

// Makes one folder when missing; the reason of the first failure into *why.
void MakeFolder(const std::string& path, std::string* why) {
  if (plat::DirectoryExists(path)) return;
  // A file in the way is named as such, not as a folder that exists.
  if (plat::FileExists(path)) {
    if (why && why->empty()) *why = path + ": a file has this name, so no folder can be made there";
    return;
  }
  if (CreateDirectory(path.c_str(), nullptr)) return;
  if (why && why->empty()) *why = path + ": " + plat::SystemErrorText(GetLastError());
}

}  // namespace

bool MakeFolderPath(const std::string& folder, std::string* why) {
  std::string path = plat::NormalizeSeparators(folder);
  // Each prefix before a "/" is made in turn, and starting the search at 1 skips a leading "/":
  // "/a/b" makes "/a", then "/a/b".
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    MakeFolder(path.substr(0, at), why);
  MakeFolder(path, why);
  // Success is judged by the folder existing afterwards, so a folder that was already there
  // counts.
  return plat::DirectoryExists(path);
}

bool MakeAndEnterFolder(const std::string& folder, std::string* why) {
  if (!MakeFolderPath(folder, why)) return false;
  // The folder is entered as given, not in its normalised form.
  if (SetCurrentDirectory(folder.c_str())) return true;
  // This reason replaces any that MakeFolderPath left.
  if (why) *why = folder + ": " + plat::SystemErrorText(GetLastError());
  return false;
}
