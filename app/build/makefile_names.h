// Names and texts the makefile writer and the build commands derive from
// the project.
#pragma once

#include <string>
#include <vector>

class ProjectData;

// The Borland-style toolchain: CC contains "bcc" (letter case counts).
bool UsesBorlandToolchain(const ProjectData& project);
// The project folder, "/" and EXE with its part from the first "." on
// replaced by ".mak" (".mak" appended when EXE has no ".").
std::string MakefilePathOf(const ProjectData& project);
// The source entry with the text after its last "." replaced by the
// suffix; an entry whose file name has no "." gets "." and the suffix.
std::string ObjectNameOf(const char* source, const char* suffix);
// The GNU makefile's object of each source, in the sources' order: as
// ObjectNameOf for a source in the project folder or below it; a source
// outside it (an absolute path or one that climbs with "..") gets its
// object under kOutsideObjectFolder, "/" standing for the root and "up"
// for each ".."; a name an earlier source's object has already taken
// becomes the source's whole name, "." and the suffix ("x.cpp.o" beside
// "x.o"), and when that too is taken the source's whole name, ".2." and the
// suffix (".3." and on), so every source has an object of its own.
std::vector<std::string> GnuObjectNames(const std::vector<std::string>& sources, const char* suffix);
// The folder of the project that holds the objects of outside sources.
constexpr const char* kOutsideObjectFolder = "obj";
// The compiler's dependency file of an object: its name with the text from
// its last "." on replaced by ".d".
std::string DependencyNameOf(const std::string& object);
// True for a name of a static library archive (".a", ".lib", any case).
bool IsArchiveName(const std::string& name);
// True for a library's file name: an archive, or a shared library (".so",
// ".so.2", ".so.1.2"); false for a library's bare name, also a versioned
// one ("lua5.3", "python3.11").
bool IsLibraryFileName(const std::string& name);
// TOOLDIR from its first "\usr\" on (all of it without one), with "/" for
// every "\".
std::string GnuToolDir(const char* toolDir);

// A tool as the GNU makefile names it: "GNU tool folder/tool", or the tool
// alone (found on the PATH) when the tool folder is empty.
std::string GnuToolPath(const char* toolDir, const std::string& tool);
// LINKFLAGS as -Wl options, but "-static" as gcc's own: " -static
// -Wl,-Map,Mapfile" for "-static -Map Mapfile ".
std::string JoinLinkerOptions(const char* linkFlags);
// A project's name with "/" for every "\\", as makefiles and commands use it.
std::string MakefileName(const std::string& name);
// The GNU environment of this machine's own tools: a project whose CC is
// neither Borland's nor an "xscale-elf-" cross compiler, or names none
// (ToolchainOfCompiler, which the settings pages follow too).
bool UsesHostToolchain(const ProjectData& project);
// The C++ compiler: "xscale-elf-g++" for the board environments; for the
// host, the C compiler's C++ twin ("gcc" gives "g++", "cc" "c++", "clang"
// "clang++").
std::string CxxCompilerOf(const ProjectData& project);
// The C++ flags: CFLAGS for the board environments; for the host, CFLAGS
// without the options that only C takes ("-std=" and C-only warnings).
std::string CxxFlagsOf(const ProjectData& project);
