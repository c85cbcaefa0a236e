/*
 * Table-driven checks of the naming helpers used when a makefile is generated: object names from
 * source names, tool directories rewritten as GNU-style paths, linker flags wrapped for the
 * compiler driver, the makefile path and the Borland toolchain test. Each row goes through one
 * helper, and its input is streamed as failure context.
 */
#include <gtest/gtest.h>

#include "project/project_data.h"
#include "app/build/makefile_names.h"

namespace {

// Only the last extension is replaced ("a.b.c" gives "a.b.o"), a name without one gains the
// suffix, a dot in a directory part such as "dir.x" is not an extension, and backslashes are kept.
TEST(MakefileNames, ObjectNames) {
  struct Case {
    const char *source, *suffix, *object;
  } cases[] = {
      {"main.c", "o", "main.o"},
      {"sub\\util.cpp", "o", "sub\\util.o"},
      {"main.c", "obj", "main.obj"},
      {"sub\\util.cpp", "obj", "sub\\util.obj"},
      {"a.b.c", "o", "a.b.o"},
      {"noext", "o", "noext.o"},
      {"dir.x\\noext", "obj", "dir.x\\noext.obj"},
  };
  for (const Case& c : cases) EXPECT_EQ(ObjectNameOf(c.source, c.suffix), c.object) << c.source;
}

// A drive path under C:\cyg loses that prefix and uses slashes; other drive paths only swap
// backslashes for slashes; Unix and empty paths pass unchanged.
TEST(MakefileNames, GnuToolDirs) {
  struct Case {
    const char *toolDir, *gnu;
  } cases[] = {
      {"C:\\cyg\\usr\\local\\bin", "/usr/local/bin"},
      {"C:\\tools\\bin", "C:/tools/bin"},
      {"/opt/cross/bin", "/opt/cross/bin"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GnuToolDir(c.toolDir), c.gnu) << c.toolDir;
}

// Each emitted option starts with a blank and an option's argument joins it by comma ("-Map
// Mapfile" gives "-Wl,-Map,Mapfile"). Only the exact word "-static" stays bare, so "-staticlib" is
// wrapped, and a word without a dash ("junk") is dropped.
TEST(MakefileNames, LinkerOptionsBecomeWlOptions) {
  struct Case {
    const char *flags, *joined;
  } cases[] = {
      // gcc links statically with its own "-static" (its support library
      // included); behind -Wl it would still ask for the shared one.
      {"-static -Map Mapfile --cref ", " -static -Wl,-Map,Mapfile -Wl,--cref"},
      {"-static", " -static"},
      {"-staticlib -s", " -Wl,-staticlib -Wl,-s"},
      {"-T link.ld -s ", " -Wl,-T,link.ld -Wl,-s"},
      {"-a -b", " -Wl,-a -Wl,-b"},
      {"junk -x", " -Wl,-x"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinLinkerOptions(c.flags), c.joined) << c.flags;
}

// The name is cut at its first dot, so "demo.v2.exe" still gives demo.mak. The Borland test is
// case-sensitive: "BCC" does not match.
TEST(MakefileNames, MakefilePathAndToolchain) {
  ProjectData p;
  p.SetProjectDir("/prj");
  p.SetExeFile("demo.exe");
  EXPECT_EQ(MakefilePathOf(p), "/prj/demo.mak");
  p.SetExeFile("demo.v2.exe");
  EXPECT_EQ(MakefilePathOf(p), "/prj/demo.mak");
  p.SetExeFile("demo");
  EXPECT_EQ(MakefilePathOf(p), "/prj/demo.mak");
  p.SetCompiler("bcc");
  EXPECT_TRUE(UsesBorlandToolchain(p));
  p.SetCompiler("BCC");
  EXPECT_FALSE(UsesBorlandToolchain(p));
  p.SetCompiler("xscale-elf-gcc");
  EXPECT_FALSE(UsesBorlandToolchain(p));
}

}  // namespace
