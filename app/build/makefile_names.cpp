/*
 * Derives from a project's settings the names its build uses: the makefile's path, each source's
 * object and dependency file, how library entries are told apart, where the GNU tools live, how
 * LINKFLAGS reach the linker through gcc, and the C++ compiler and flags of a host build. Null C
 * strings read as empty through NameOrEmpty. GnuObjectNames is the one function that looks across
 * entries, keeping every source's object distinct.
 */
#include "app/build/makefile_names.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "project/project_data.h"
#include "plugins/common/option_words.h"
#include "plugins/common/project_toolchain.h"

namespace {

const char* NameOrEmpty(const char* s) { return s ? s : ""; }

constexpr char kStaticSwitch[] = "-static";
// sizeof counts the terminating NUL, so the length is 7.
constexpr size_t kStaticSwitchLength = sizeof kStaticSwitch - 1;

}  // namespace

bool UsesBorlandToolchain(const ProjectData& project) {
  return ToolchainOfCompiler(project.compiler) == ProjectToolchain::kBorland;
}

std::string MakefilePathOf(const ProjectData& project) {
  std::string exe = NameOrEmpty(project.exeFile);
  // Without a "." find gives npos and substr keeps the whole name; "prog.exe" in "C:\p" gives
  // "C:/p/prog.mak".
  return MakefileName(NameOrEmpty(project.projectDir)) + "/" + exe.substr(0, exe.find('.')) + ".mak";
}

std::string ObjectNameOf(const char* source, const char* suffix) {
  std::string name = NameOrEmpty(source);
  size_t dot = name.rfind('.');
  size_t sep = name.find_last_of("\\/");
  // A dot before the last separator belongs to a folder: "src.v1/main" with "o" gives
  // "src.v1/main.o", while "a.c" gives "a.o".
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
    return name + "." + NameOrEmpty(suffix);
  return name.substr(0, dot + 1) + NameOrEmpty(suffix);
}

namespace {

bool IsOutsideProject(const std::string& source) {
  return !source.empty() && (source[0] == '/' || source == ".." || source.rfind("../", 0) == 0);
}

// An outside source's place under the object folder: "/" at the start
// left out, each ".." as "up".
std::string OutsidePlaceOf(const std::string& source) {
  std::string out;
  size_t start = source[0] == '/' ? 1 : 0;
  // Looping while start <= size takes the last part too; empty parts and "." add nothing, so
  // "../lib/x.c" becomes "obj/up/lib/x.c" and "/usr/x.c" "obj/usr/x.c".
  while (start <= source.size()) {
    size_t end = source.find('/', start);
    if (end == std::string::npos) end = source.size();
    std::string part = source.substr(start, end - start);
    if (!part.empty() && part != ".") out += "/" + (part == ".." ? std::string("up") : part);
    start = end + 1;
  }
  return kOutsideObjectFolder + out;
}

}  // namespace

std::vector<std::string> GnuObjectNames(const std::vector<std::string>& sources, const char* suffix) {
  std::vector<std::string> objects;
  for (const std::string& entry : sources) {
    std::string source = MakefileName(entry);
    std::string place = IsOutsideProject(source) ? OutsidePlaceOf(source) : source;
    const auto taken = [&objects](const std::string& name) {
      return std::find(objects.begin(), objects.end(), name) != objects.end();
    };
    std::string object = ObjectNameOf(place.c_str(), suffix);
    // Trace with suffix "o": "x.c" takes "x.o"; "x.cpp" finds it taken and gets "x.cpp.o"; a
    // second "x.cpp" finds both taken and gets "x.cpp.2.o".
    if (taken(object)) object = place + "." + NameOrEmpty(suffix);
    for (int n = 2; taken(object); ++n) object = place + "." + std::to_string(n) + "." + NameOrEmpty(suffix);
    objects.push_back(object);
  }
  return objects;
}

std::string DependencyNameOf(const std::string& object) {
  size_t dot = object.rfind('.');
  // Only a dot after the last "/" counts, so "dir.v/x" gives "dir.v/x.d".
  if (dot == std::string::npos || object.find('/', dot) != std::string::npos) return object + ".d";
  return object.substr(0, dot) + ".d";
}

bool IsArchiveName(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  return strcasecmp(ext.c_str(), "a") == 0 || strcasecmp(ext.c_str(), "lib") == 0;
}

bool IsLibraryFileName(const std::string& name) {
  if (IsArchiveName(name)) return true;
  // ".so" and any version numbers after it.
  std::string rest = name;
  // Numeric parts are peeled from the end until "so" is met: "libz.so.1.2" loses "2" and "1", then
  // matches; "lua5.3" loses "3" and runs out of dots. dot > 0 refuses a bare ".so".
  for (size_t dot = rest.rfind('.'); dot != std::string::npos; dot = rest.rfind('.')) {
    const std::string part = rest.substr(dot + 1);
    if (strcasecmp(part.c_str(), "so") == 0) return dot > 0;
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return false;
    rest.erase(dot);
  }
  return false;
}

std::string GnuToolDir(const char* toolDir) {
  std::string dir = NameOrEmpty(toolDir);
  size_t usr = dir.find("\\usr\\");
  if (usr != std::string::npos) dir = dir.substr(usr);
  for (char& c : dir)
    if (c == '\\') c = '/';
  return dir;
}

std::string GnuToolPath(const char* toolDir, const std::string& tool) {
  std::string dir = GnuToolDir(toolDir);
  return dir.empty() ? tool : dir + "/" + tool;
}

std::string JoinLinkerOptions(const char* linkFlags) {
  std::string in = NameOrEmpty(linkFlags), out;
  size_t i = 0;
  auto copyWord = [&] {
    while (i < in.size() && in[i] != ' ') out += in[i++];
  };
  // Only a word starting with "-" opens an option; any other character is stepped over one by one
  // unless its word directly follows an option's word.
  while (i < in.size()) {
    if (in[i] != '-') {
      ++i;
      continue;
    }
    // "-static" goes to gcc itself: behind -Wl gcc still asks the linker for
    // its shared support library, which a static link cannot find.
    if (in.compare(i, kStaticSwitchLength, kStaticSwitch) == 0 &&
        (i + kStaticSwitchLength == in.size() || in[i + kStaticSwitchLength] == ' ')) {
      // The boundary test keeps "-staticfoo" out of this branch; it goes behind -Wl like any other
      // option.
      out += " -static";
      i += kStaticSwitchLength;
      continue;
    }
    out += " -Wl,";
    copyWord();
    // At most one following word that is not an option joins the option after a ",", and ++i steps
    // over the blank between them: "-Map Mapfile" gives "-Wl,-Map,Mapfile".
    if (i + 1 < in.size() && in[i + 1] != ' ' && in[i + 1] != '-') {
      out += ',';
      ++i;
      copyWord();
    }
  }
  return out;
}

std::string MakefileName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

namespace {

// Options of CFLAGS that g++ refuses or warns about.
bool IsCOnlyOption(const std::string& word) {
  static const char* const kCOnly[] = {"-Wstrict-prototypes",
                                       "-Wmissing-prototypes",
                                       "-Wold-style-definition",
                                       "-Wnested-externs",
                                       "-Wimplicit-function-declaration",
                                       "-Wbad-function-cast"};
  // "-std=" matches as a prefix, the warnings only whole: "-std=c99" is dropped,
  // "-Wstrict-prototypes=x" is kept.
  if (word.rfind("-std=", 0) == 0) return true;
  for (const char* option : kCOnly)
    if (word == option) return true;
  return false;
}

}  // namespace

bool UsesHostToolchain(const ProjectData& project) {
  return ToolchainOfCompiler(project.compiler) == ProjectToolchain::kHost;
}

std::string CxxCompilerOf(const ProjectData& project) {
  if (!UsesHostToolchain(project)) return "xscale-elf-g++";
  std::string cc = NameOrEmpty(project.compiler);
  struct Twin {
    const char* c;
    const char* cxx;
  };
  // Order matters: "gcc" also ends in "cc", so it is tried first; "arm-linux-gcc" gives
  // "arm-linux-g++", not "arm-linux-gc++". An empty or unmatched CC gives "g++".
  static const Twin kTwins[] = {{"gcc", "g++"}, {"clang", "clang++"}, {"cc", "c++"}};
  for (const Twin& twin : kTwins) {
    size_t n = std::strlen(twin.c);
    if (cc.size() >= n && cc.compare(cc.size() - n, n, twin.c) == 0)
      return cc.substr(0, cc.size() - n) + twin.cxx;
  }
  return "g++";
}

std::string CxxFlagsOf(const ProjectData& project) {
  std::string flags = NameOrEmpty(project.cFlags);
  if (!UsesHostToolchain(project)) return flags;
  std::string out;
  size_t i = 0;
  while (i < flags.size()) {
    size_t end = OptionWordEnd(flags, i);
    std::string word = flags.substr(i, end - i);
    if (!word.empty() && !IsCOnlyOption(word)) out += (out.empty() ? "" : " ") + word;
    // end + 1 steps past the separator OptionWordEnd stopped at; empty words are dropped and the
    // kept ones joined by single blanks.
    i = end + 1;
  }
  return out;
}
