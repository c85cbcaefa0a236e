// The generated makefiles run by a real make through the child-process
// class, as the build does.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/build/makefile_names.h"
#include "app/build/makefile_writer.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/sys/process.h"
#include "plugins/common/option_words.h"
#include "tests/app_build/build_fixture.h"
#include "tests/support/hostile_names.h"
#include "tests/support/test_support.h"

namespace {

// Adds a recording host for the makefile writer, and helpers that run command lines in the project
// folder.
class MakeRunTest : public BuildTest {
 protected:
  // Runs a command line in the project folder; returns its output.
  // A path as one word of a command line, blanks and all.
  static std::string Quoted(const std::string& path) { return '"' + path + '"'; }

  // If the child does not end within WaitDone's roughly 10 s, a failure is recorded and the child
  // killed. The exit code and the output collected so far are returned either way.
  std::string Run(const std::string& commandLine, DWORD* exitCode) {
    CCollectingProcess p(commandLine.c_str(), dir.c_str());
    p.ResumeReader();
    if (!p.WaitDone()) {
      ADD_FAILURE() << commandLine << " did not end";
      p.Kill();
    }
    *exitCode = p.ChildExitCode();
    return p.Output();
  }
  CRecordingHost host;
};

// The cross tool names are shell wrappers that hand everything to the host's gcc and g++. So the
// GNU makefile's commands can be run on this machine.
TEST_F(MakeRunTest, GnuMakefileBuildsARealProgram) {
  std::string tools = mirt_test::MakeTempDir("tools");
  // The cross compilers stand in as wrappers around the host's compilers.
  Script(tools + "/xscale-elf-gcc", "exec gcc \"$@\"\n");
  Script(tools + "/xscale-elf-g++", "exec g++ \"$@\"\n");
  // The make wrapper runs the real make found on the PATH saved in SetUp.
  Script(tools + "/make", "exec " + plat::FindProgram("make", oldPath) + " \"$@\"\n");
  mirt_test::WriteFile(
      InProject("main.c"),
      "#include <stdio.h>\nint twice(int);\nint main(void) { printf(\"%d\\n\", twice(21)); return 0; }\n");
  mirt_test::WriteFile(InProject("util.cpp"), "extern \"C\" int twice(int x) { return 2 * x; }\n");
  project.SetCompiler("xscale-elf-gcc");
  project.SetLinker("xscale-elf-ld");
  project.SetAssembler("xscale-elf-as");
  project.SetCFlags("-O1");
  project.SetExeFile("demo.elf");
  project.SetToolDir(tools.c_str());
  project.SetObjSuffix("o");
  project.SetMakeCommand("make");
  project.AddSourceFile("main.c");
  project.AddSourceFile("util.cpp");
  CMakefileWriter writer(project, host);
  writer.WriteMakefile(MakefilePathOf(project).c_str());
  // No message box means the writer had nothing to refuse.
  ASSERT_TRUE(plat::MessageBoxRecords().empty());

  DWORD code = 99;
  // The wrapper is named with a backslash before "make", and the run is still expected to succeed.
  std::string out = Run("\"" + tools + "\\make\"", &code);
  EXPECT_EQ(code, 0u) << out;
  // The C++ source must have gone through the g++ wrapper, so its name shows in make's output.
  EXPECT_NE(out.find("xscale-elf-g++"), std::string::npos) << out;
  // The built program prints twice(21), that is 42.
  EXPECT_EQ(Run(Quoted(InProject("demo.elf")), &code), "42\n");
  // The rebuild target first removes the objects and the dependency files, in the order the
  // sources were added.
  out = Run("\"" + tools + "\\make\" rebuild", &code);
  EXPECT_EQ(code, 0u) << out;
  EXPECT_NE(out.find("rm -f main.o util.o main.d util.d"), std::string::npos) << out;
}

TEST_F(MakeRunTest, BorlandMakefileRunsTheToolsOnThePath) {
  std::string tools = mirt_test::MakeTempDir("bctools");
  std::string log = InProject("tools.log");
  // Fake tools found through PATH: they log their command line and make
  // their output file.
  Script(tools + "/bcc", "echo \"bcc $*\" >> " + log + "\nfor a; do f=$a; done\ntouch \"${f%.*}.obj\"\n");
  Script(tools + "/tlink", "echo \"tlink $*\" >> " + log + "\ntouch demo.exe\n");
  std::string install = mirt_test::MakeTempDir("inst");
  // The base makefile the writer reads from the installation folder. It links through an
  // "@objects" response file.
  mirt_test::WriteFile(
      install + "/bc.mak",
      "$(EXE): $(OBJS)\n\t$(LINK) $(LINKFLAGS) @objects\n%.obj: %.c\n\t$(CC) $(CFLAGS) -c $<\n");
  mirt_test::WriteFile(InProject("main.c"), "int main(void) { return 0; }\n");
  mirt_test::WriteFile(InProject("io.c"), "int io;\n");
  std::string base = "bc.mak";
  // base outlives every use of the project in this test, so the pointer into it stays valid.
  project.environment.baseMakefile = base.data();
  project.SetCompiler("bcc");
  project.SetLinker("tlink");
  project.SetCFlags("-ml");
  project.SetLinkFlags("/v");
  project.SetObjSuffix("obj");
  project.SetExeFile("demo.exe");
  project.SetToolDir(tools.c_str());
  project.AddSourceFile("main.c");
  project.AddSourceFile("io.c");
  CMakefileWriter writer(project, host);
  writer.SetInstallationDir(install);
  std::string mak = MakefilePathOf(project);
  writer.WriteMakefile(mak.c_str());
  ASSERT_TRUE(plat::MessageBoxRecords().empty());

  DWORD code = 99;
  // The log shows each source compiled with CFLAGS and one link with LINKFLAGS and the response
  // file. The response file lists the objects with a blank after each and a CR LF at the end.
  std::string out = Run("make -f" + Quoted(InProject("demo.mak")), &code);
  EXPECT_EQ(code, 0u) << out;
  EXPECT_EQ(mirt_test::ReadFile(log), "bcc -ml -c main.c\nbcc -ml -c io.c\ntlink /v @objects\n");
  EXPECT_EQ(mirt_test::ReadFile(InProject("objects")), "main.obj io.obj \r\n");
}

constexpr auto kHostMain = "int main(void) { return 0; }\n";
// What make prints when nothing needs building; the checks use it to show the makefile's targets
// name the files that were built.
constexpr auto kUpToDate = "is up to date";

// A project of this machine's gcc in its own folder, made current.
class HostMakeTest : public MakeRunTest {
 protected:
  // Later steps and Make use the current folder, so it must be the project's before the project is
  // reset and its folder set.
  void HostProject(const std::string& folder) {
    std::filesystem::create_directories(folder);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    ResetProject(project);
    project.SetProjectDir(folder.c_str());
    project.SetCompiler("gcc");
    project.SetLinker("gcc");
    project.SetAssembler("as");
    project.SetCFlags("-O0");
    project.SetExeFile("demo.elf");
    project.SetToolDir("/usr/bin");
    project.SetObjSuffix("o");
    project.SetMakeCommand("make");
  }
  // Writes the makefiles and runs make in the current folder.
  std::string Make(DWORD* code, const char* target = "") {
    // A fresh makefile is written on every call, so project changes made between calls take effect
    // on the next run.
    CMakefileWriter writer(project, host);
    writer.WriteMakefile(MakefilePathOf(project).c_str());
    char cwd[4096];
    // make runs in the current folder, the one HostProject made, with an empty target unless one
    // is given.
    std::string folder = getcwd(cwd, sizeof cwd) ? cwd : ".";
    CCollectingProcess p(("make " + std::string(target)).c_str(), folder.c_str());
    p.ResumeReader();
    // An EXPECT rather than an ASSERT, since the helper has to return the output to the caller.
    EXPECT_TRUE(p.WaitDone());
    *code = p.ChildExitCode();
    return p.Output();
  }
};

// Every name reaches gcc as the one file it is; nothing in a name runs.
TEST_F(HostMakeTest, HostileNamesBuildAsTheirOwnFilesAndRunNothing) {
  // Each hostile name is built in a folder of its own, case1, case2 and so on, so leftovers from
  // one name cannot satisfy another.
  int i = 0;
  for (const mirt_test::HostileName& hostile : mirt_test::HostileSourceNames()) {
    SCOPED_TRACE(hostile.what);
    std::string folder = InProject("case" + std::to_string(++i));
    HostProject(folder);
    mirt_test::WriteFile(folder + "/" + hostile.name, kHostMain);
    project.AddSourceFile(hostile.name.c_str());
    DWORD code = 99;
    std::string out = Make(&code);
    EXPECT_EQ(code, 0u) << out;
    // The object name drops the last character of the source name and appends "o". For example, "a
    // b.c" gives "a b.o".
    std::string object = hostile.name.substr(0, hostile.name.size() - 1) + "o";
    EXPECT_TRUE(plat::FileExists(folder + "/" + object)) << out;
    EXPECT_EQ(access((folder + "/demo.elf").c_str(), X_OK), 0) << out;
    // A second run must find everything up to date, which needs the target written with the exact
    // name of the built file.
    EXPECT_NE(Make(&code).find(kUpToDate), std::string::npos) << "the target names the built file";
    // The marker file would only appear if a command inside a name had run.
    EXPECT_FALSE(plat::FileExists(folder + "/" + mirt_test::kInjectionMarker)) << out;
    EXPECT_TRUE(plat::MessageBoxRecords().empty());
  }
  // The marker must not appear in the parent folder either.
  EXPECT_FALSE(plat::FileExists(InProject(mirt_test::kInjectionMarker)));
}

// A missing source named without an extension is a file make has no rule
// for; no rule of make's own hands its name to the shell.
TEST_F(HostMakeTest, AMissingSourceWithoutAnExtensionRunsNothing) {
  // Each name holds "$(" or backquotes, which would run "touch INJ" if make or a shell expanded
  // them.
  constexpr const char* kNames[] = {"a$(b", "run$(touch INJ)", "tick`touch INJ`"};
  int i = 0;
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    std::string folder = InProject("bare" + std::to_string(++i));
    HostProject(folder);
    project.AddSourceFile(name);
    DWORD code = 0;
    std::string out = Make(&code);
    // make must fail for want of a rule. No "/bin/sh" in its output shows that none of make's
    // built-in rules passed the name to a shell.
    EXPECT_NE(code, 0u) << out;
    EXPECT_NE(out.find("No rule to make target"), std::string::npos) << out;
    EXPECT_EQ(out.find("/bin/sh"), std::string::npos) << out;
    EXPECT_FALSE(plat::FileExists(folder + "/" + mirt_test::kInjectionMarker)) << out;
  }
}

// The host environment compiles C++ with g++ and flags of its own: C-only
// options of CFLAGS stay away from it.
TEST_F(HostMakeTest, HostCppSourcesBuildWithGxx) {
  HostProject(InProject("cpp"));
  // "-std=gnu99" and "-Wstrict-prototypes" are C-only. The expected command lines show g++
  // receiving only "-O0" while gcc receives all three.
  project.SetCFlags("-std=gnu99 -Wstrict-prototypes -O0");
  mirt_test::WriteFile(InProject("cpp/main.c"), "int twice(int);\nint main(void) { return twice(0); }\n");
  mirt_test::WriteFile(
      InProject("cpp/util.cpp"),
      "#include <vector>\nextern \"C\" int twice(int x) { return std::vector<int>{x, x}.size() - 2; }\n");
  project.AddSourceFile("main.c");
  project.AddSourceFile("util.cpp");
  DWORD code = 99;
  std::string out = Make(&code);
  EXPECT_EQ(code, 0u) << out;
  EXPECT_NE(out.find("/usr/bin/g++ -O0 -c -o util.o util.cpp"), std::string::npos) << out;
  EXPECT_NE(out.find("/usr/bin/gcc -std=gnu99 -Wstrict-prototypes -O0 -c -o main.o main.c"),
            std::string::npos)
      << out;
}

// Changed flags rebuild what they affect on the next Make, not only on
// Build All.
TEST_F(HostMakeTest, ChangedFlagsRebuildOnMake) {
  HostProject(InProject("flags"));
  mirt_test::WriteFile(InProject("flags/main.c"),
                       "#ifndef ANSWER\n#define ANSWER 1\n#endif\nint main(void) { return ANSWER; }\n");
  project.AddSourceFile("main.c");
  DWORD code = 99;
  // The first run builds and the second must find nothing to do.
  Make(&code);
  EXPECT_NE(Make(&code).find(kUpToDate), std::string::npos);
  // With ANSWER defined as 0, main returns 0 instead of 1. So an exit code of 0 proves the object
  // was compiled again and the program linked again.
  project.SetCFlags("-O0 -DANSWER=0");
  std::string out = Make(&code);
  EXPECT_NE(out.find("-DANSWER=0 -c -o main.o main.c"), std::string::npos) << out;
  CCollectingProcess run(Quoted(InProject("flags/demo.elf")).c_str());
  run.ResumeReader();
  ASSERT_TRUE(run.WaitDone());
  EXPECT_EQ(run.ChildExitCode(), 0u) << "the program was linked again";
  // A change to the link flags only: the output must show a link but no compile of main.o.
  project.SetLinkFlags("-Map demo.map ");
  out = Make(&code);
  EXPECT_EQ(out.find("-c -o main.o"), std::string::npos) << "link flags only link again: " << out;
  EXPECT_NE(out.find("-o demo.elf"), std::string::npos) << out;
}

// The program's name comes from the project's: blanks and "$" in it, and
// a source beside the project folder reached through "..".
TEST_F(HostMakeTest, ProgramNamesAndSourcesUpTheTree) {
  // A blank and a "$(shell ...)" in the program name: make would create the marker if it expanded
  // it.
  constexpr auto kProgram = "my demo $(shell touch INJ).elf";
  constexpr auto kSharedSource = "../shared dir/util.c";
  HostProject(InProject("up/project"));
  std::filesystem::create_directories(InProject("up/shared dir"));
  mirt_test::WriteFile(InProject("up/project/main.c"),
                       "int helper(void);\nint main(void) { return helper(); }\n");
  mirt_test::WriteFile(InProject("up/shared dir/util.c"), "int helper(void) { return 0; }\n");
  project.SetExeFile(kProgram);
  project.AddSourceFile("main.c");
  project.AddSourceFile(kSharedSource);
  DWORD code = 99;
  std::string out = Make(&code);
  EXPECT_EQ(code, 0u) << out;
  EXPECT_EQ(access(InProject(std::string("up/project/") + kProgram).c_str(), X_OK), 0) << out;
  // A source reached through ".." has its object under obj, with ".." written as "up". So
  // "../shared dir/util.c" gives obj/up/shared dir/util.o.
  EXPECT_TRUE(plat::FileExists(InProject("up/project/obj/up/shared dir/util.o"))) << out;
  EXPECT_NE(Make(&code).find(kUpToDate), std::string::npos);
  // The rebuild target's removal commands must not expand the program name either.
  out = Make(&code, "rebuild");
  EXPECT_EQ(code, 0u) << out;
  EXPECT_FALSE(plat::FileExists(InProject("up/project/") + mirt_test::kInjectionMarker)) << out;
}

// Include folders and definitions as the settings plug-in writes them:
// blanks, quotes and "$" reach gcc inside one word each, and nothing in
// them runs.
TEST_F(HostMakeTest, FoldersAndDefinitionsWithBlanksQuotesAndDollarsAreOneWordEach) {
  constexpr auto kIncludeFolder = "my inc $(shell touch INJ)";
  constexpr auto kQuoteFolder = "it's";
  constexpr auto kMessage = "MSG=\"hi there\"";
  constexpr auto kCost = "COST=$5";
  HostProject(InProject("words"));
  std::filesystem::create_directories(InProject("words/") + kIncludeFolder);
  std::filesystem::create_directories(InProject("words/") + kQuoteFolder);
  mirt_test::WriteFile(InProject("words/") + kIncludeFolder + "/hdr.h", "#define FROM_HDR 1\n");
  mirt_test::WriteFile(InProject("words/") + kQuoteFolder + "/quote.h", "#define FROM_QUOTE 1\n");
  mirt_test::WriteFile(InProject("words/main.c"),
                       "#include <string.h>\n#include \"hdr.h\"\n#include \"quote.h\"\n"
                       "#define STR(x) #x\n#define XSTR(x) STR(x)\n"
                       "int main(void) { return !(FROM_HDR && FROM_QUOTE && strcmp(MSG, \"hi there\") == 0 &&"
                       " strcmp(XSTR(COST), \"$5\") == 0); }\n");
  // Each folder and definition becomes one word through OptionWord. main returns 0 only if both
  // headers were found, MSG is the string "hi there" and COST turns into the string "$5".
  const std::string flags = "-O0 " + OptionWord("-I", kIncludeFolder) + " " + OptionWord("-I", kQuoteFolder) +
                            " " + OptionWord("-D", kMessage) + " " + OptionWord("-D", kCost) + " ";
  project.SetCFlags(flags.c_str());
  project.AddSourceFile("main.c");
  DWORD code = 99;
  std::string out = Make(&code);
  ASSERT_EQ(code, 0u) << out;
  CCollectingProcess run(Quoted(InProject("words/demo.elf")).c_str());
  run.ResumeReader();
  ASSERT_TRUE(run.WaitDone());
  EXPECT_EQ(run.ChildExitCode(), 0u) << "each folder and definition arrived whole: " << out;
  EXPECT_FALSE(plat::FileExists(InProject("words/") + mirt_test::kInjectionMarker)) << out;
}

// Library folders reach the linker as one word each: a library in a folder
// with a blank and "$" is found.
TEST_F(HostMakeTest, LibraryFoldersWithBlanksAndDollarsAreOneWordEach) {
  constexpr auto kLibraryFolder = "my libs $(shell touch INJ)";
  HostProject(InProject("libs"));
  const std::string folder = InProject("libs/") + kLibraryFolder;
  std::filesystem::create_directories(folder);
  mirt_test::WriteFile(folder + "/helper.c", "int helper(void) { return 0; }\n");
  DWORD code = 99;
  // The shared library is made directly in the folder with the awkward name, both paths quoted.
  std::string made = Run(
      "gcc -shared -fPIC -o " + Quoted(folder + "/libhelper.so") + " " + Quoted(folder + "/helper.c"), &code);
  ASSERT_EQ(code, 0u) << made;
  mirt_test::WriteFile(InProject("libs/main.c"), "int helper(void);\nint main(void) { return helper(); }\n");
  project.AddSourceFile("main.c");
  // Library folders are separated by ";". The first does not exist, and the second is a name
  // relative to the project folder, which is current.
  project.SetLibDirs((std::string("/nowhere;") + kLibraryFolder).c_str());
  project.AddLibrary("helper");

  std::string out = Make(&code);
  EXPECT_EQ(code, 0u) << out;
  // Only linking is checked; the program is not run.
  EXPECT_EQ(access(InProject("libs/demo.elf").c_str(), X_OK), 0) << out;
  EXPECT_FALSE(plat::FileExists(InProject("libs/") + mirt_test::kInjectionMarker)) << out;
}

// A library entry links by its bare name, also a versioned one ("lua5.3"
// is "-llua5.3"), or as a file when it names one (".a", ".so", ".so.N").
TEST_F(HostMakeTest, LibrariesLinkByVersionedNamesAndByFileNames) {
  HostProject(InProject("versioned"));
  const std::string folder = InProject("versioned/lib");
  std::filesystem::create_directories(folder);
  struct Library {
    const char* entry;  // as the project lists it
    const char* file;   // as it is made in the library folder
    const char* function;
  };
  // A versioned bare name, a static archive named by its file, and a shared library with a version
  // number.
  const Library libraries[] = {
      {"calc5.3", "libcalc5.3.a", "calc"},
      {"libpart.a", "libpart.a", "part"},
      {"libshared.so.2", "libshared.so.2", "shared"},
  };
  std::string declarations, calls;
  DWORD code = 99;
  for (const Library& lib : libraries) {
    const std::string source = folder + "/" + lib.function + ".c";
    mirt_test::WriteFile(source, std::string("int ") + lib.function + "(void) { return 0; }\n");
    const std::string file = Quoted(folder + "/" + lib.file);
    // A file name containing ".so" is built as a shared library. Any other is compiled and packed
    // into an archive with ar.
    const bool shared = std::string(lib.file).find(".so") != std::string::npos;
    const std::vector<std::string> steps =
        shared ? std::vector<std::string>{"gcc -shared -fPIC -o " + file + " " + Quoted(source)}
               : std::vector<std::string>{"gcc -c -o " + Quoted(source + ".o") + " " + Quoted(source),
                                          "ar rcs " + file + " " + Quoted(source + ".o")};
    for (const std::string& step : steps) {
      std::string made = Run(step, &code);
      ASSERT_EQ(code, 0u) << made;
    }
    project.AddLibrary(lib.entry);
    declarations += std::string("int ") + lib.function + "(void);\n";
    // main ends up returning 0 + calc() + part() + shared(), each of which returns 0.
    calls += std::string(" + ") + lib.function + "()";
  }
  mirt_test::WriteFile(InProject("versioned/main.c"),
                       declarations + "int main(void) { return 0" + calls + "; }\n");
  project.AddSourceFile("main.c");
  project.SetLibDirs("lib");

  std::string out = Make(&code);
  EXPECT_EQ(code, 0u) << out;
  // The bare name becomes "-l" followed by the name. The two file names become "-l:" followed by
  // the file, in the order added.
  EXPECT_NE(out.find("-lcalc5.3 -l:libpart.a -l:libshared.so.2"), std::string::npos) << out;
  EXPECT_EQ(access(InProject("versioned/demo.elf").c_str(), X_OK), 0) << out;
}

// An empty tool folder means the tools on the PATH.
TEST_F(HostMakeTest, AnEmptyToolFolderTakesTheToolsOnThePath) {
  HostProject(InProject("path"));
  // With no tool folder the makefile names the tools bare. Its lines end in CR LF, as the check
  // shows.
  project.SetToolDir("");
  mirt_test::WriteFile(InProject("path/main.c"), kHostMain);
  project.AddSourceFile("main.c");
  DWORD code = 99;
  std::string out = Make(&code);
  EXPECT_EQ(code, 0u) << out;
  EXPECT_NE(mirt_test::ReadFile(InProject("path/Makefile")).find("CC = gcc\r\n"), std::string::npos);
  EXPECT_EQ(access(InProject("path/demo.elf").c_str(), X_OK), 0) << out;
}

}  // namespace

namespace {

// Runs a program of the project and returns what it printed.
std::string RunProgram(const std::string& path) {
  // The path is quoted so a blank in it stays inside one word.
  CCollectingProcess run(('"' + path + '"').c_str());
  run.ResumeReader();
  EXPECT_TRUE(run.WaitDone()) << path;
  return run.Output();
}

// The shared header of the project below, with the value it gives.
void WriteHeader(const std::string& folder, int value) {
  // The header lives in the p1 subfolder, and VALUE is what the rebuild checks look for in the
  // program's output.
  mirt_test::WriteFile(folder + "/p1/common.h", "#define VALUE " + std::to_string(value) + "\n");
}

}  // namespace

// A project as a C programmer has one: sources in a subfolder sharing a
// header, a prebuilt object without a source, a static library and an
// assembler source. Make and Build All rebuild what a changed header
// touches, and Build All deletes nothing the user put there.
TEST_F(HostMakeTest, HeaderChangesRebuildAndCleanKeepsTheUsersFiles) {
  // The program prints VALUE, 2*VALUE from util.c, 7 from the prebuilt object, 5 from the library
  // and 9 from the assembler source.
  const std::string folder = InProject("full");
  HostProject(folder);
  std::filesystem::create_directories(folder + "/p1");
  std::filesystem::create_directories(folder + "/lib");
  WriteHeader(folder, 1);
  mirt_test::WriteFile(folder + "/p1/main.c",
                       "#include <stdio.h>\n#include \"common.h\"\n"
                       "int util(void); int vend(void); int lib_value(void); int asm_value(void);\n"
                       "int main(void) { printf(\"%d %d %d %d %d\\n\", VALUE, util(), vend(), lib_value(), "
                       "asm_value()); return 0; }\n");
  mirt_test::WriteFile(folder + "/p1/util.c",
                       "#include \"common.h\"\nint util(void) { return 2 * VALUE; }\n");
  mirt_test::WriteFile(folder + "/p1/value.asm",
                       ".text\n.globl asm_value\nasm_value:\n  movl $9, %eax\n  ret\n"
                       ".section .note.GNU-stack,\"\",@progbits\n");
  mirt_test::WriteFile(folder + "/vendor.c", "int vend(void) { return 7; }\n");
  mirt_test::WriteFile(folder + "/foo.c", "int lib_value(void) { return 5; }\n");
  DWORD code = 99;
  // vendor.o and libfoo.a are built outside make and added as object files. The build must link
  // them, and Build All must leave them in place.
  std::string made =
      Run("gcc -c -o " + Quoted(folder + "/vendor.o") + " " + Quoted(folder + "/vendor.c"), &code);
  ASSERT_EQ(code, 0u) << made;
  made = Run("gcc -c -o " + Quoted(folder + "/foo.o") + " " + Quoted(folder + "/foo.c"), &code);
  ASSERT_EQ(code, 0u) << made;
  made = Run("ar rcs " + Quoted(folder + "/lib/libfoo.a") + " " + Quoted(folder + "/foo.o"), &code);
  ASSERT_EQ(code, 0u) << made;
  project.AddSourceFile("p1/main.c");
  project.AddSourceFile("p1/util.c");
  project.AddSourceFile("p1/value.asm");
  project.AddObjectFile("vendor.o");
  project.AddObjectFile("lib/libfoo.a");

  std::string out = Make(&code);
  ASSERT_EQ(code, 0u) << out;
  EXPECT_EQ(RunProgram(folder + "/demo.elf"), "1 2 7 5 9\n") << out;

  // With VALUE 3, "3 6 7 5 9" shows both main.c and util.c were compiled again. value.asm, which
  // does not include the header, must not show up in the output.
  WriteHeader(folder, 3);
  out = Make(&code);
  ASSERT_EQ(code, 0u) << out;
  EXPECT_EQ(RunProgram(folder + "/demo.elf"), "3 6 7 5 9\n")
      << "Make rebuilt what includes the header: " << out;
  EXPECT_EQ(out.find("value.asm"), std::string::npos) << "nothing else: " << out;

  WriteHeader(folder, 4);
  // Build All with VALUE 4 must give "4 8 7 5 9", keep both prebuilt files, and compile p1/main.c
  // into p1/main.o.
  out = Make(&code, "rebuild");
  ASSERT_EQ(code, 0u) << out;
  EXPECT_EQ(RunProgram(folder + "/demo.elf"), "4 8 7 5 9\n") << "Build All rebuilt the subfolder: " << out;
  EXPECT_TRUE(plat::FileExists(folder + "/vendor.o")) << out;
  EXPECT_TRUE(plat::FileExists(folder + "/lib/libfoo.a")) << out;
  EXPECT_NE(out.find("-c -o p1/main.o p1/main.c"), std::string::npos) << out;
  // Right after Build All, a Make must find nothing left to do.
  EXPECT_NE(Make(&code).find(kUpToDate), std::string::npos);
}

// Sources that would make one object get one each, so all link ("x.cpp.c"
// makes "x.cpp.o" before "x.cpp" would take it); and a source outside the
// project has its object under the project.
TEST_F(HostMakeTest, EverySourceHasAnObjectOfItsOwnInsideTheProject) {
  const std::string folder = InProject("twins/project");
  HostProject(folder);
  std::filesystem::create_directories(InProject("twins/shared"));
  // x.c, x.cpp.c and x.cpp could all claim one object name. The checks below require three
  // distinct objects, x.o, x.cpp.o and x.cpp.2.o, and a program that prints "1234".
  mirt_test::WriteFile(folder + "/x.cpp.c", "int x_cpp_c(void) { return 4; }\n");
  mirt_test::WriteFile(folder + "/x.c", "int x_c(void) { return 1; }\n");
  mirt_test::WriteFile(folder + "/x.cpp", "extern \"C\" int x_cpp(void) { return 2; }\n");
  mirt_test::WriteFile(
      folder + "/main.c",
      "#include <stdio.h>\nint x_c(void); int x_cpp(void); int far(void); int x_cpp_c(void);\n"
      "int main(void) { printf(\"%d%d%d%d\\n\", x_c(), x_cpp(), far(), x_cpp_c()); return 0; }\n");
  mirt_test::WriteFile(InProject("twins/shared/far.c"), "int far(void) { return 3; }\n");
  project.AddSourceFile("main.c");
  project.AddSourceFile("x.cpp.c");
  project.AddSourceFile("x.c");
  project.AddSourceFile("x.cpp");
  project.AddSourceFile("../shared/far.c");
  DWORD code = 99;
  std::string out = Make(&code);
  ASSERT_EQ(code, 0u) << out;
  EXPECT_EQ(RunProgram(folder + "/demo.elf"), "1234\n") << out;
  EXPECT_TRUE(plat::FileExists(folder + "/x.o"));
  EXPECT_TRUE(plat::FileExists(folder + "/x.cpp.o"));
  EXPECT_TRUE(plat::FileExists(folder + "/x.cpp.2.o"));
  // The outside source's object goes under obj/up, and none is written in the shared folder.
  EXPECT_TRUE(plat::FileExists(folder + "/obj/up/shared/far.o")) << out;
  EXPECT_FALSE(plat::FileExists(InProject("twins/shared/far.o"))) << "nothing is written beside it";
}

// "Name of Linker" is what links the host program.
TEST_F(HostMakeTest, TheLinkerNamedOnTheToolsPageLinks) {
  const std::string folder = InProject("linker");
  HostProject(folder);
  const std::string log = folder + "/linker.log";
  // The wrapper logs its arguments and then runs gcc. With the tool folder empty, the linker's
  // full path is used as given.
  Script(folder + "/mylink", "echo \"mylink $*\" >> '" + log + "'\nexec gcc \"$@\"\n");
  project.SetToolDir("");
  project.SetLinker((folder + "/mylink").c_str());
  mirt_test::WriteFile(folder + "/main.c", kHostMain);
  project.AddSourceFile("main.c");
  DWORD code = 99;
  std::string out = Make(&code);
  ASSERT_EQ(code, 0u) << out;
  // The log naming main.o shows that the wrapper is what ran the link step.
  EXPECT_NE(mirt_test::ReadFile(log).find("main.o"), std::string::npos) << out;
  EXPECT_EQ(access((folder + "/demo.elf").c_str(), X_OK), 0) << out;
}
