/*
 * Builds the filter for the Insert File dialog. It holds the common source, header, library and
 * object entries, then the host toolchain's library and object entries when UsesHostToolchain
 * holds for the project, then All Files.
 */
#include "app/shell/insert_file_filter.h"

#include "app/build/makefile_names.h"
#include "project/project_data.h"

namespace {

// Each entry is "text|pattern|".
constexpr const char* kEveryProjectTypes =
    "C sources *.c|*.c|C++ sources *.cpp|*.cpp|C/C++ Header *.h|*.h|i386 Assembler Source Files *.asm|*.asm|"
    "ARM Assembler Source Files *.s|*.s|Pascal sources *.pas|*.pas|Libraries *.lib|*.lib|"
    "Object Files *.obj|*.obj|";
constexpr const char* kHostProjectTypes = "Libraries *.a|*.a|Object Files *.o|*.o|";
constexpr const char* kAllFilesType = "All Files *.*|*.*||";

}  // namespace

std::string InsertFileFilter(const ProjectData& project) {
  std::string filter = kEveryProjectTypes;
  // The host entries go before All Files, whose double bar ends the string.
  if (UsesHostToolchain(project)) filter += kHostProjectTypes;
  return filter + kAllFilesType;
}
