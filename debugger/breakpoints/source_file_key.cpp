/*
 * Builds one comparable key per source file, and compares two paths by their spelling first and by
 * their keys only when the spellings differ.
 */
#include "debugger/breakpoints/source_file_key.h"

#include <filesystem>

#include "platform/sys/path.h"
#include "project/project_data.h"

std::string SourceFileKey(std::string_view path) {
  if (path.empty()) return {};
  const std::string absolute = plat::IsAbsolutePath(path) || !g_project.projectDir
                                   ? plat::AbsolutePath(path)
                                   : plat::CleanPath(plat::JoinPath(g_project.projectDir, path));
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::canonical(absolute, ec);
  // canonical fails for a file that does not exist, and the cleaned absolute path is then the key.
  return ec ? absolute : resolved.string();
}

bool SameSourceFile(std::string_view a, std::string_view b) {
  // The spelling check runs first so that equal spellings need no file system lookup.
  if (plat::SameFilePath(a, b)) return true;
  return SourceFileKey(a) == SourceFileKey(b);
}
