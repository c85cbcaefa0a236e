// The build commands' command lines and the compile detection in a tool's
// output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <string>
#include <vector>

#include "app/build/build_commands.h"
#include "app/build/compile_detector.h"
#include "app/build/source_admission.h"
#include "project/project_data.h"
#include "platform/sys/process.h"
#include "tests/support/test_support.h"

namespace {

// Clear comes first because the tests reuse one ProjectData across cases, so sources, unit folders
// and the tool folder of an earlier case must not carry into the next one.
void BuildTestProject(ProjectData& p, const char* compiler) {
  p.Clear();
  p.SetProjectDir("/w/p");
  p.SetToolDir("/opt/bin");
  p.SetMakeCommand("make");
  p.SetCompiler(compiler);
  p.SetExeFile("demo.exe");
  p.SetPascalCompiler("bpc");
}

// A tool folder with an executable "make" and "bpc", its path with a blank.
std::string ToolFolder() {
  std::string dir = mirt_test::MakeTempDir("tool folder");
  for (const char* tool : {"make", "bpc"}) {
    // Each tool is only a shell script that does nothing; the 0755 mode makes it executable, which
    // the tool-folder lookup in MakeIsFoundInTheToolFolderThenOnThePath needs to pick it over the
    // PATH copy.
    std::string path = mirt_test::WriteFile(dir + "/" + tool, "#!/bin/sh\n");
    chmod(path.c_str(), 0755);
  }
  return dir;
}

TEST(BuildCommandsTest, MakeCommandLinePerToolchain) {
  struct Case {
    const char* compiler;
    BuildKind kind;
    const char* arguments;  // after the quoted make program
  };
  // Borland's make gets the project's makefile after -f, with -B added for Build All; the GNU
  // cross toolchain gets one blank for Make and " rebuild" for Build All.
  const Case kCases[] = {
      {"bcc", BuildKind::kMake, " -f/w/p/demo.mak"},
      {"bcc", BuildKind::kBuildAll, " -B -f/w/p/demo.mak"},
      {"xscale-elf-gcc", BuildKind::kMake, " "},
      {"xscale-elf-gcc", BuildKind::kBuildAll, " rebuild"},
  };
  const std::string tools = ToolFolder();
  ProjectData p;
  for (const Case& c : kCases) {
    BuildTestProject(p, c.compiler);
    // Set after each BuildTestProject, which puts /opt/bin back; the blank in this folder is why
    // the expected line quotes the make program.
    p.SetToolDir(tools.c_str());
    std::string line = MakeCommandLine(p, c.kind);
    EXPECT_EQ(line, "\"" + tools + "/make\"" + c.arguments) << c.compiler;
    // Splitting the quoted line must give back the whole path as the first word, blank included.
    EXPECT_EQ(plat::SplitCommandLine(line)[0], tools + "/make");
  }
}

// make is looked for in the tool folder, then on PATH; paths use "/".
TEST(BuildCommandsTest, MakeIsFoundInTheToolFolderThenOnThePath) {
  ProjectData p;
  BuildTestProject(p, "gcc");
  const std::string tools = ToolFolder();
  // A trailing "/" on the tool folder yields tools + "/make", not a doubled "//".
  p.SetToolDir((tools + "/").c_str());
  EXPECT_EQ(ToolProgram(p, "make"), tools + "/make");
  const std::string empty = mirt_test::MakeTempDir("no tools");
  p.SetToolDir(empty.c_str());
  std::string onPath = plat::FindProgram("make", getenv("PATH"));
  ASSERT_FALSE(onPath.empty()) << "the tests need make on the PATH";
  EXPECT_EQ(ToolProgram(p, "make"), onPath);
  // Found neither in the tool folder nor on PATH, the name still resolves inside the tool folder,
  // so a failed start reports a concrete path.
  EXPECT_EQ(ToolProgram(p, "no-such-make"), empty + "/no-such-make") << "named in the start failure";
  p.SetToolDir("\\opt\\bc5\\bin");
  // Backslashes in a stored tool folder come out as "/", and the first "\" becomes the leading
  // "/".
  EXPECT_EQ(ToolProgram(p, "no-such-make"), "/opt/bc5/bin/no-such-make");
}

// A project folder and sources with blanks reach make and the Pascal
// compiler as one argument each; a source that starts with "-" is no option.
TEST(BuildCommandsTest, ArgumentsWithBlanksStayWhole) {
  ProjectData p;
  BuildTestProject(p, "bcc");
  const std::string tools = ToolFolder();
  p.SetToolDir(tools.c_str());
  p.SetProjectDir("/w/my proj");
  // "/w/my proj" must arrive as the single word "-f/w/my proj/demo.mak".
  std::vector<std::string> words = plat::SplitCommandLine(MakeCommandLine(p, BuildKind::kMake));
  EXPECT_EQ(words, (std::vector<std::string>{tools + "/make", "-f/w/my proj/demo.mak"}));
  for (const char* s : {"my unit.pas", "-dash.pas", "q\"uote.pas"}) p.AddSourceFile(s);
  p.SetUnitDirs("/my units");
  // Three Pascal sources give three calls; each source is passed whole, with the unit folders
  // after -U and -M before the name.
  std::vector<std::string> lines = PascalCommandLines(p);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(plat::SplitCommandLine(lines[0]),
            (std::vector<std::string>{tools + "/bpc", "-U/my units", "-M", "my unit.pas"}));
  // A leading "./" keeps "-dash.pas" from being read as a compiler switch.
  EXPECT_EQ(plat::SplitCommandLine(lines[1]).back(), "./-dash.pas");
  EXPECT_EQ(plat::SplitCommandLine(lines[2]).back(), "q\"uote.pas");
}

TEST(BuildCommandsTest, OnePascalCallPerPascalSource) {
  ProjectData p;
  BuildTestProject(p, "bcc");
  const std::string tools = ToolFolder();
  p.SetToolDir(tools.c_str());
  const std::string bpc = "\"" + tools + "/bpc\"";
  // "b.PAS" counts as Pascal whatever its case; "c.c" gets no Pascal call.
  for (const char* s : {"a.pas", "b.PAS", "c.c"}) p.AddSourceFile(s);
  p.SetUnitDirs("/units");
  EXPECT_EQ(PascalCommandLines(p),
            (std::vector<std::string>{bpc + " -U/units -M a.pas", bpc + " -U/units -M b.PAS"}));
  // With no unit folders the -U switch is left out, not passed empty.
  p.SetUnitDirs("");
  EXPECT_EQ(PascalCommandLines(p), (std::vector<std::string>{bpc + " -M a.pas", bpc + " -M b.PAS"}));
}

TEST(BuildCommandsTest, GnuProjectsKnowTheirCompilerByItsMakefileName) {
  ProjectData p;
  BuildTestProject(p, "gcc");
  std::vector<std::string> names = CompilerNamesOf(p);
  // For gcc the list holds the tool folder joined with the compiler name, the form a makefile
  // writes.
  EXPECT_NE(std::find(names.begin(), names.end(), "/opt/bin/gcc"), names.end());
  BuildTestProject(p, "bcc");
  EXPECT_EQ(CompilerNamesOf(p).size(), 2u);
}

// Chunks as a tool's output arrives; compiled: the verdict after all.
struct DetectCase {
  const char* name;
  std::vector<std::string> chunks;
  bool compiled;
};

// The detector keeps state between Feed calls, so a line start is known across chunk boundaries:
// "MAKE Version 5\n" then "\tbcc" is compiled, but without the "\n" the tab lies inside a line and
// is not.
const DetectCase kDetectCases[] = {
    {"borland command at a line start", {"MAKE Version 5\n\tbcc -c main.c\n"}, true},
    {"borland banner only", {"MAKE Version 5\nCopyright\n"}, false},
    {"tab at a chunk start after a line end", {"MAKE Version 5\n", "\tbcc -c main.c\n"}, true},
    {"tab at a chunk start inside a line", {"MAKE Version 5", "\tbcc -c main.c\n"}, false},
    {"gnu compiler by name", {"xscale-elf-gcc -c main.c\n"}, true},
    {"gnu name then a tab inside a line", {"xscale-elf-g++ -c a.cpp\n", "x\ty\n"}, false},
    {"host compiler by its makefile name", {"/usr/bin/gcc -c -o main.o main.c\n"}, true},
    {"nothing to do", {"make: 'demo.exe' is up to date.\n"}, false},
};

TEST(CompileDetectorTest, VerdictFollowsTheLastSignInTheOutput) {
  for (const DetectCase& c : kDetectCases) {
    // A new detector for each case, so no line state or verdict leaks from the case before.
    CCompileDetector detector({"xscale-elf-gcc", "xscale-elf-g++", "/usr/bin/gcc"});
    for (const std::string& chunk : c.chunks) detector.Feed(chunk.data(), chunk.size());
    EXPECT_EQ(detector.Compiled(), c.compiled) << c.name;
  }
}

}  // namespace

namespace {

// Free Pascal makes units by itself and reads "-M" as a mode needing a
// name: it really compiles the program that the call names.
TEST(BuildCommandsTest, FreePascalCompilesWithoutTheMakeSwitch) {
  // getenv may return null when PATH is unset, so an empty search path is passed instead.
  const std::string fpc = plat::FindProgram("fpc", std::getenv("PATH") ? std::getenv("PATH") : "");
  if (fpc.empty()) GTEST_SKIP() << "no fpc on this machine";
  ProjectData p;
  BuildTestProject(p, "gcc");
  const std::string dir = mirt_test::MakeTempDir("fpc");
  p.SetProjectDir(dir.c_str());
  p.SetToolDir("/usr/bin");
  p.SetPascalCompiler("fpc");
  p.AddSourceFile("hello.pas");
  mirt_test::WriteFile(dir + "/hello.pas", "program hello;\nbegin\n  writeln('hi');\nend.\n");
  std::vector<std::string> lines = PascalCommandLines(p);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find(" -M"), std::string::npos) << lines[0];
  // The command runs inside the project folder because the line names the source relatively, as
  // "hello.pas"; its output is thrown away and only the exit status counts.
  const std::string run = "cd '" + dir + "' && " + lines[0] + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(run.c_str()), 0) << run;
  // The built program "hello" must exist and be executable, proof that fpc compiled the named
  // program.
  EXPECT_EQ(access((dir + "/hello").c_str(), X_OK), 0) << run;
}

struct RefusalCase {
  const char* what;
  const char* compiler;
  std::vector<const char*> sources;  // in the project already
  const char* inserted;
  // An empty string means the insert is accepted; any other text must appear within the refusal
  // message.
  const char* refusal;  // a part of the message; empty: taken
};

// Every source kind Insert File offers is built by the environment's tools
// or refused at the insert with its reason.
TEST(SourceAdmissionTest, SourcesTheEnvironmentCannotBuildAreRefusedWithTheReason) {
  // Object names clash only within one folder: x.cpp beside x.c would both make x.o, while x.c in
  // "sub" is taken.
  const RefusalCase kCases[] = {
      {"a C source", "gcc", {"main.c"}, "util.c", ""},
      {"an .asm source on the host", "gcc", {"main.c"}, "start.asm", ""},
      {"an .s source on the host", "gcc", {"main.c"}, "start.s", ""},
      {"the same source again", "gcc", {"main.c"}, "main.c", ""},
      {"x.cpp beside x.c", "gcc", {"x.c"}, "x.cpp", "its object \"x.o\" is the object of \"x.c\""},
      {"sub/x.s beside sub/x.c", "xscale-elf-gcc", {"sub/x.c"}, "sub/x.s", "is the object of \"sub/x.c\""},
      {"x.c in another folder", "gcc", {"x.c"}, "sub/x.c", ""},
      {"Pascal on the host", "gcc", {}, "hello.pas", "this environment has no Pascal compiler"},
      {"Pascal on the board", "xscale-elf-gcc", {}, "hello.pas", "this environment has no Pascal compiler"},
      {"Pascal into an empty Borland project", "bcc", {}, "hello.pas", ""},
      {"Pascal beside C", "bcc", {"main.c"}, "hello.pas", "builds C, C++ and assembler sources with make"},
      {"C beside Pascal", "bcc", {"hello.pas"}, "main.c", "builds Pascal sources"},
      {"ARM assembler in Borland", "bcc", {"main.c"}, "start.s", "no assembler for ARM sources"},
      {"i386 assembler in Borland", "bcc", {"main.c"}, "start.asm", ""},
  };
  for (const RefusalCase& c : kCases) {
    SCOPED_TRACE(c.what);
    ProjectData p;
    BuildTestProject(p, c.compiler);
    // The object suffix "o" makes the clash messages name objects such as "x.o".
    p.SetObjSuffix("o");
    for (const char* s : c.sources) p.AddSourceFile(s);
    std::string refusal = SourceRefusal(p, c.inserted);
    if (*c.refusal == '\0') {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
      // Every refusal must also name the inserted file, so the user sees which insert failed.
      EXPECT_NE(refusal.find(c.inserted), std::string::npos) << "the message names the file: " << refusal;
    }
  }
}

}  // namespace
