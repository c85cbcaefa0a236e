/*
 * Decides whether a stop's missing file may be made: only for a path strictly inside the project
 * folder, with both made absolute before they are compared.
 */
#include "app/shell/stop_file_rule.h"

#include "platform/sys/path.h"

bool StopFileMayBeMade(const char* projectDir, const std::string& path) {
  if (!projectDir || !*projectDir || path.empty()) return false;
  std::string folder = plat::AbsolutePath(projectDir);
  // The trailing "/" keeps "/p" from matching "/pq/x", and the size check rejects the folder
  // itself.
  if (folder.empty() || folder.back() != '/') folder += '/';
  const std::string file = plat::AbsolutePath(path);
  return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0;
}

std::string MissingStopFileText(const std::string& path, int line) {
  return "The program stopped at line " + std::to_string(line) + " of " + path +
         ", which does not exist; no file is made outside the project's folder.";
}
