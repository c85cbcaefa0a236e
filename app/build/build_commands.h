// The command lines of the build commands: make for a makefile project (per
// toolchain), the Pascal compiler once per Pascal source.
#pragma once

#include <string>
#include <vector>

class ProjectData;

enum class BuildKind { kMake, kBuildAll };

// The program that runs a tool of the project (MAKE, PASC): the one in the
// tool folder, else the first on PATH; when there is none, the tool
// folder's, whose start then fails with a message naming it. Paths use "/".
std::string ToolProgram(const ProjectData& project, const char* tool);

// "MAKE -fMAKEFILE" (Borland-style; "-B" for Build All), or "MAKE " and
// "MAKE rebuild" (GNU), MAKE being its ToolProgram. Words with blanks or
// quotes are quoted, so that the program gets each as one argument.
std::string MakeCommandLine(const ProjectData& project, BuildKind kind);

// One compiler call per source that ends in ".pas" (any case), in stored
// order: "PASC -UUNITDIRS -M SOURCE" (PASC its ToolProgram, words quoted
// as for make), without "-U" when UNITDIRS is empty. The compiler's output goes to kPascalOutputFile, which
// the IDE writes itself.
std::vector<std::string> PascalCommandLines(const ProjectData& project);

// The file in the project folder that collects the Pascal compilers' output.
constexpr const char* kPascalOutputFile = "out";
// The line the Build pane shows after the compiler calls.
constexpr const char* kPascalBuildRule = "#########################################################\n";

// The names by which make's output shows that a compiler ran: the GNU cross
// compilers, and for a GNU project its CC as the makefile names it.
std::vector<std::string> CompilerNamesOf(const ProjectData& project);

// The first tool a build of the project runs that is neither in the tool
// folder nor on PATH, named with what it is and where it was looked for;
// empty when every one is there. Make projects: MAKE and CC; the others:
// PASC.
std::string MissingBuildToolMessage(const ProjectData& project);
