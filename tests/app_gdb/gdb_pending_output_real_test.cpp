// Output that does not end with a line feed, in the IDE on a real display.
// With this machine's gdb: a program prints a prompt and reads its input;
// the prompt shows in the Build pane while the program waits, and its last
// words, printed without a line feed before it ends, show once the session
// ends. A make that pauses within a line and ends without a line feed: the
// line shows during the pause and goes on where it stood, and the IDE's
// closing line stands on a line of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::Shows;
using real_ide::WindowManager;

constexpr auto kFolder = "Eingabe ohne Zeilenende";
constexpr auto kProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo prog.elf\r\nSOURCEFILES=demo.c\r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nCFLAGS=-g "
    "-O0\r\nOBJSUFFIX=o\r\nCARDCLASS=QJX\r\nCARDNUMBER=0\r\n";
constexpr int kDebugWaitMs = 60000;
constexpr auto kMakeCommand = "32794";

// Prints the prompt and waits for input on its terminal (the IDE writes
// none) until GO_FILE (a macro the test defines) exists, at most about a
// minute; then its last words, without a line feed, and its end.
constexpr auto kPromptProgram =
    "#include <stdio.h>\n"
    "#include <sys/select.h>\n"
    "#include <unistd.h>\n"
    "int main(void) {\n"
    "  char name[64];\n"
    "  printf(\"Type your name: \");\n"
    "  fflush(stdout);\n"
    "  for (int i = 0; i < 6000 && access(GO_FILE, F_OK) != 0; ++i) {\n"
    "    fd_set in;\n"
    "    FD_ZERO(&in);\n"
    "    FD_SET(0, &in);\n"
    "    struct timeval wait = {0, 10000};\n"
    "    if (select(1, &in, 0, 0, &wait) <= 0) continue;\n"
    "    if (fgets(name, sizeof name, stdin))\n"
    "      printf(\"Hello %s\", name);\n"
    "    else\n"
    "      usleep(10000); /* no input to come: the wait goes on by the clock */\n"
    "  }\n"
    "  printf(\"no answer, last words\");\n"
    "  fflush(stdout);\n"
    "  return 0;\n"
    "}\n";
constexpr auto kPrompt = "Type your name:";
constexpr auto kPromptLine = "Type your name: no answer, last words";

struct Folder {
  std::string path, project;
};

Folder MakeFolder(const std::string& tempName) {
  Folder f;
  f.path = mirt_test::MakeTempDir(tempName) + "/" + kFolder;
  std::filesystem::create_directories(f.path);
  f.project = mirt_test::WriteFile(f.path + "/demo.kpj", kProject);
  return f;
}

// The pane's lines, each with a line feed, from the first holding `first`.
std::string PaneLinesFrom(const ProgramState& s, const std::string& first) {
  const std::string all = real_ide::BuildPaneLines(s);
  const size_t at = all.find(first);
  if (at == std::string::npos) return "";
  return all.substr(at == 0 ? 0 : all.rfind('\n', at - 1) + 1);
}

TEST(GdbPendingOutputReal, APromptShowsWhileTheProgramWaitsAndItsLastWordsWhenTheSessionEnds) {
  const Folder folder = MakeFolder("prompt");
  const std::string go = folder.path + "/go";
  const std::string source = mirt_test::WriteFile(folder.path + "/demo.c", kPromptProgram);
  const std::string compile =
      "gcc -g -O0 '-DGO_FILE=\"" + go + "\"' -o '" + folder.path + "/demo prog.elf' '" + source + "'";
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
  const mirt_test::ScopedEnv realGdb("MIRT_GDB", nullptr);

  RealIde ide(WindowManager::kNone);
  ASSERT_TRUE(ide.Start({folder.project}));
  RealDisplay& display = ide.Display();
  display.Key("F5");  // Go: gdb runs the program, which prompts and waits
  ProgramState s = display.WaitFor(
      [](const ProgramState& p) {
        return real_ide::BuildPaneLineWith(p, kPrompt) != "" && real_ide::HasValue(p, "debug-session", "1");
      },
      "the prompt while the program waits", kDebugWaitMs);
  display.SavePicture("gdb_real_prompt_shown");
  EXPECT_EQ(real_ide::BuildPaneText(s).rfind(kPrompt, 0), 0u) << "the prompt is the last line";

  mirt_test::WriteFile(go, "");
  s = display.WaitFor(
      [](const ProgramState& p) {
        return real_ide::HasValue(p, "debug-session", "0") &&
               real_ide::BuildPaneLineWith(p, kPromptLine) != "";
      },
      "the last words and the session's end", kDebugWaitMs);
  display.SavePicture("gdb_real_last_words_shown");
  EXPECT_EQ(real_ide::BuildPaneLineWith(s, kPrompt), kPromptLine) << real_ide::BuildPaneLines(s);
  ide.End();
}

// make's stand-in: a line with a pause in it (until the file `go` exists),
// then a line without a line feed.
std::string PausingMake(const std::string& go) {
  return "#!/bin/sh\n"
         "printf 'compiling demo.c'\n"
         "while [ ! -e '" +
         go +
         "' ]; do sleep 0.05; done\n"
         "printf ' ... done\\nlast-no-newline'\n";
}

TEST(GdbPendingOutputReal, AToolsPausedLineShowsAndItsLastPieceStandsApartFromTheIdesLine) {
  const Folder folder = MakeFolder("makepiece");
  const std::string tools = folder.path + "/Werkzeug";
  std::filesystem::create_directories(tools);
  const std::string go = folder.path + "/go";
  mirt_test::WriteFile(tools + "/make", PausingMake(go));
  ASSERT_EQ(chmod((tools + "/make").c_str(), 0755), 0);
  mirt_test::WriteFile(folder.path + "/demo.c", "int main(void) { return 0; }\n");
  std::string project = kProject;
  project.replace(project.find("TOOLDIR=/usr/bin"), std::strlen("TOOLDIR=/usr/bin"), "TOOLDIR=" + tools);
  mirt_test::WriteFile(folder.project, project);

  RealIde ide(WindowManager::kNone);
  ASSERT_TRUE(ide.Start({folder.project}));
  RealDisplay& display = ide.Display();
  ProgramState s = display.Sync();
  const std::string endedBefore = s.Value("builds-ended");
  real_ide::ScreenRect make;
  ASSERT_TRUE(real_ide::Reported(s, "toolbar-button", kMakeCommand, make));
  display.Click(make.CenterX(), make.CenterY());
  s = display.WaitFor(
      [&](const ProgramState& p) { return real_ide::BuildPaneLineWith(p, "compiling demo.c") != ""; },
      "the paused line", kDebugWaitMs);
  EXPECT_EQ(s.Value("builds-ended"), endedBefore) << "the build ended before its pause";
  EXPECT_EQ(real_ide::BuildPaneText(s), "compiling demo.c");

  mirt_test::WriteFile(go, "");
  s = display.WaitFor([&](const ProgramState& p) { return p.Value("builds-ended") != endedBefore; },
                      "the build's end", kDebugWaitMs);
  display.SavePicture("build_last_piece_apart");
  EXPECT_EQ(PaneLinesFrom(s, "compiling demo.c"),
            "compiling demo.c ... done\nlast-no-newline\nExecutable is up to date\n")
      << real_ide::BuildPaneLines(s);
  ide.End();
}

}  // namespace
