/*
 * Decides where a file added to the project goes. The path is made relative to the project folder
 * when there is one, and its extension picks the group. A library lying directly in one of the
 * project's library folders is stored by its bare file name. Unknown or missing extensions fall to
 * the object group.
 */
#include "app/shell/project_file_route.h"

#include <strings.h>

#include <string_view>

#include "project/text_helpers.h"
#include "platform/sys/path.h"

namespace {

// Legend: extension (any letter case) -> group; others are object files.
struct RouteExtension {
  const char* extension;
  ProjectFileGroup group;
};
// Extensions are compared without the dot and without case, so "MAIN.C" is a source and "x.Lib" a
// library.
constexpr RouteExtension kRouteExtensions[] = {
    {"c", ProjectFileGroup::kSource},   {"pas", ProjectFileGroup::kSource},
    {"asm", ProjectFileGroup::kSource}, {"cpp", ProjectFileGroup::kSource},
    {"s", ProjectFileGroup::kSource},   {"lib", ProjectFileGroup::kLibrary},
    {"h", ProjectFileGroup::kHeader},   {"ins", ProjectFileGroup::kInstallation},
};

ProjectFileGroup RouteGroupOf(const std::string& name) {
  size_t dot = name.rfind('.');
  // A name without a dot, or ending in one, matches no entry and is an object: "Makefile" is one.
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  for (const RouteExtension& entry : kRouteExtensions)
    if (dot != std::string::npos && strcasecmp(entry.extension, extension.c_str()) == 0) return entry.group;
  return ProjectFileGroup::kObject;
}

// True when dir (as the file system compares names, either separator) is
// one of the ";"-separated entries.
bool RouteIsLibDir(std::string_view dir, const char* libDirs) {
  if (!libDirs) return false;
  std::string_view rest(libDirs);
  while (true) {
    size_t semi = rest.find(';');
    // With no ";" left, substr(0, npos) is the whole remainder, so the last entry is tested before
    // the loop ends.
    if (plat::SameFilePath(rest.substr(0, semi), dir)) return true;
    if (semi == std::string_view::npos) return false;
    rest.remove_prefix(semi + 1);
  }
}

}  // namespace

ProjectFileRoute RouteProjectFile(const char* path, const char* projectDir, const char* libDirs) {
  ProjectFileRoute route;
  // Without a project folder the path is kept as given.
  route.name = projectDir ? static_cast<const char*>(MakeRelativePath(path, projectDir)) : path;
  route.group = RouteGroupOf(route.name);
  const char* namePart = FileNameFromPath(route.name.c_str());
  size_t nameStart = static_cast<size_t>(namePart - route.name.c_str());
  // Only libraries are shortened, and only when the name has a folder part; nameStart 0 means it
  // has none.
  if (route.group == ProjectFileGroup::kLibrary && nameStart > 0) {
    // The folder part without its trailing separator is what the entries are compared against:
    // "lib/m.lib" gives "lib".
    std::string_view dir(route.name.data(), nameStart - 1);
    if (RouteIsLibDir(dir, libDirs)) route.name = route.name.substr(nameStart);
  }
  return route;
}
