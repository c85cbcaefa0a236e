/*
 * Builds the filter strings for the Insert File and Open Debugee dialogs from fixed
 * "text|pattern|" entries. The host toolchain's entries are added when UsesHostToolchain holds for
 * the project, and the string ends with All Files.
 */
#include "app/shell/file_type_filters.h"

#include "app/build/makefile_names.h"
#include "project/project_data.h"

namespace {

// Each entry is "text|pattern|".
constexpr const char* kEveryProjectSources =
    "C sources *.c|*.c|C++ sources *.cpp|*.cpp|C/C++ Header *.h|*.h|i386 Assembler Source Files *.asm|*.asm|"
    "ARM Assembler Source Files *.s|*.s|Pascal sources *.pas|*.pas|Libraries *.lib|*.lib|"
    "Object Files *.obj|*.obj|";
constexpr const char* kHostProjectObjects = "Libraries *.a|*.a|Object Files *.o|*.o|";
constexpr const char* kBoardPrograms = "Executable Files *.exe|*.exe|";
constexpr const char* kHostPrograms = "Programs *.elf|*.elf|";
// The second bar after the last pattern ends the whole filter string, as MFC's file dialogs
// expect.
constexpr const char* kAllFilesType = "All Files *.*|*.*||";

// `every`, then `host` for a project built with this machine's tools, then all files.
std::string FilterFor(const ProjectData& project, const char* every, const char* host) {
  std::string filter = every;
  // For a board project, Insert File gets the common entries and All Files only; a host project
  // also gets "*.a" and "*.o" between them.
  if (UsesHostToolchain(project)) filter += host;
  return filter + kAllFilesType;
}

}  // namespace

std::string InsertFileFilter(const ProjectData& project) {
  return FilterFor(project, kEveryProjectSources, kHostProjectObjects);
}

std::string OpenDebugeeFilter(const ProjectData& project) {
  return FilterFor(project, kBoardPrograms, kHostPrograms);
}
