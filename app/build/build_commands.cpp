#include "app/build/build_commands.h"

#include "project/project_data.h"
#include "app/build/makefile_names.h"
#include "platform/sys/environment.h"
#include "platform/sys/path.h"
#include "platform/sys/process.h"

namespace {

std::string BuildCommandsText(const char* s) { return s ? s : ""; }

// A source as the compiler's argument; one that starts with "-" gets "./"
// in front, so that it is no option.
std::string BuildCommandsSourceArgument(const std::string& source) {
  return plat::CommandLineArgument(!source.empty() && source[0] == '-' ? "./" + source : source);
}

std::string BuildCommandsSearchPath() {
  char path[8192];
  DWORD n = GetEnvironmentVariable("PATH", path, sizeof path);
  return n && n < sizeof path ? std::string(path, n) : std::string();
}

}  // namespace

std::string ToolProgram(const ProjectData& project, const char* tool) {
  std::string name = plat::NormalizeSeparators(BuildCommandsText(tool));
  std::string dir = plat::NormalizeSeparators(BuildCommandsText(project.toolDir));
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (name.find('/') != std::string::npos) return name;
  std::string inTools = dir.empty() ? name : dir + "/" + name;
  if (!dir.empty() && !plat::FindProgram(inTools, "").empty()) return inTools;
  std::string onPath = plat::FindProgram(name, BuildCommandsSearchPath());
  return onPath.empty() ? inTools : onPath;
}

std::string MakeCommandLine(const ProjectData& project, BuildKind kind) {
  std::string make = plat::CommandLineProgram(ToolProgram(project, project.makeCommand));
  if (UsesBorlandToolchain(project))
    return make + (kind == BuildKind::kBuildAll ? " -B" : "") + " " +
           plat::CommandLineArgument("-f" + MakefilePathOf(project));
  return make + (kind == BuildKind::kBuildAll ? " rebuild" : " ");
}

namespace {

// Free Pascal ("fpc", and its compilers "ppc386", "ppcx64", ...) makes the
// units a source uses on its own, and reads "-M" as a language mode that
// needs a name; the Borland-style compilers need "-M" to make them.
bool MakesUnitsByItself(const std::string& program) {
  std::string name = program.substr(program.find_last_of('/') + 1);
  return name.rfind("fpc", 0) == 0 || name.rfind("ppc", 0) == 0;
}

}  // namespace

std::vector<std::string> PascalCommandLines(const ProjectData& project) {
  std::string program = ToolProgram(project, project.pascalCompiler);
  std::string compiler = plat::CommandLineProgram(program);
  std::string makeSwitch = MakesUnitsByItself(program) ? "" : " -M";
  std::string units = BuildCommandsText(project.unitDirs);
  std::vector<std::string> lines;
  for (POSITION pos = project.sources.GetHeadPosition(); pos;) {
    std::string source = static_cast<const char*>(project.sources.GetNext(pos));
    if (!IsPascalSourceName(source)) continue;
    lines.push_back(compiler + (units.empty() ? "" : " " + plat::CommandLineArgument("-U" + units)) +
                    makeSwitch + " " + BuildCommandsSourceArgument(source));
  }
  return lines;
}

namespace {

// Whether the Tools page of the environment's settings names the tool.
enum class OnToolsPage { kEveryEnvironment, kBorlandStyleOnly };

// A tool a build runs. Legend: field = the project's name of the program;
// what = the tool as the message calls it; page = where the Tools page
// shows it (the GNU settings have no Pascal compiler field).
struct BuildTool {
  char* ProjectData::*field;
  const char* what;
  OnToolsPage page;
};
constexpr BuildTool kMakeTool = {&ProjectData::makeCommand, "make program", OnToolsPage::kEveryEnvironment};
constexpr BuildTool kCompilerTool = {&ProjectData::compiler, "compiler", OnToolsPage::kEveryEnvironment};
constexpr BuildTool kPascalTool = {&ProjectData::pascalCompiler, "Pascal compiler",
                                   OnToolsPage::kBorlandStyleOnly};

std::vector<BuildTool> ToolsOfBuild(const ProjectData& project) {
  if (project.kind != kProjectKindMake) return {kPascalTool};
  return {kMakeTool, kCompilerTool};
}

}  // namespace

std::string MissingBuildToolMessage(const ProjectData& project) {
  for (const BuildTool& tool : ToolsOfBuild(project)) {
    std::string name = BuildCommandsText(project.*tool.field);
    if (name.empty() ||
        !plat::FindProgram(ToolProgram(project, name.c_str()), BuildCommandsSearchPath()).empty())
      continue;
    std::string dir = BuildCommandsText(project.toolDir);
    std::string where = dir.empty() ? "was not found on the PATH"
                                    : "was found neither in the tool folder \"" + dir + "\" nor on the PATH";
    const bool named = tool.page == OnToolsPage::kEveryEnvironment || UsesBorlandToolchain(project);
    return "The " + std::string(tool.what) + " \"" + name + "\" " + where +
           (named ? ". Install it, or name its folder on the Tools page of Project Settings."
                  : ". Install it.");
  }
  return "";
}

std::vector<std::string> CompilerNamesOf(const ProjectData& project) {
  std::vector<std::string> names = {"xscale-elf-gcc", "xscale-elf-g++"};
  std::string cc = BuildCommandsText(project.compiler);
  if (!UsesBorlandToolchain(project) && !cc.empty()) names.push_back(GnuToolPath(project.toolDir, cc));
  if (UsesHostToolchain(project)) names.push_back(GnuToolPath(project.toolDir, CxxCompilerOf(project)));
  return names;
}
