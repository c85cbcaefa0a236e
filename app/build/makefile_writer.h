// Writes the build description of the open project before a Make or
// Build All: a GNU "Makefile", or for the Borland-style toolchain a ".mak"
// makefile, its "objects" file and the environment's base makefile. Then
// saves the modified sources, clears the Build pane and puts the tool
// folder on this process's PATH (once), which make and the tools inherit.
#pragma once

#include <string>

#include "platform/base/windef.h"

class CMakefileHost;
class ProjectData;

class CMakefileWriter {
 public:
  CMakefileWriter(const ProjectData& project, CMakefileHost& host);

  // makefilePath: where the ".mak" goes (MakefilePathOf); the GNU branch
  // ignores it. "Makefile" and "objects" go to the current folder.
  // Failures are shown in boxes (caption "MIRT Error") and skip the rest.
  void WriteMakefile(LPCSTR makefilePath);

  // The folder of the base makefiles (default: the program's folder).
  void SetInstallationDir(const std::string& dir) { m_installDir = dir; }

  // The texts the two branches write.
  std::string GnuMakefileText() const;
  // What the objects and the program are built with: each text is kept in
  // a file of the project folder that the makefile's rules depend on,
  // rewritten only when it changed.
  std::string CompileFlagsText() const;
  std::string LinkFlagsText() const;
  std::string ObjectsFileText() const;
  std::string BorlandMakefileHead() const;

 private:
  bool WriteGnu();
  bool WriteBorland(LPCSTR makefilePath);
  // The message refusing the first name of the project that the ".mak" or
  // "objects" file cannot carry, or empty.
  std::string BorlandNameRefusal() const;
  void CommonTail(bool saveDocuments);
  std::string SourceObjects() const;  // "name " per source object

  // The variable lines of the GNU makefile, one text per line.
  struct GnuLines {
    std::string cc, cxx, link, as, cFlags, cxxFlags, exe, asFlags, lFlags, libs, objs;
  };
  GnuLines GnuVariableLines() const;

  const ProjectData& m_project;
  CMakefileHost& m_host;
  std::string m_installDir;
};

// The files whose times tell when the flags last changed.
constexpr const char* kCompileFlagsFile = "Makefile.cflags";
constexpr const char* kLinkFlagsFile = "Makefile.lflags";

// Puts the tool folder in front of PATH unless PATH already holds it.
void PutToolDirOnPath(const char* toolDir);
