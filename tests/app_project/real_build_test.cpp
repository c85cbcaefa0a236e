// A C programmer's project built under a real X server, bare and under a
// window manager: a main source, sources in a subfolder, a header they
// share, a prebuilt object, a static library and an assembler source, each
// inserted through Insert File. After a header change Make and Build All
// rebuild what reads it (the program run shows the new value), and Build
// All leaves the prebuilt object and the library on disk. A second Make
// during a slow build leaves the IDE answering.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::BuildPaneLines;
using real_ide::BuildPaneText;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::ScreenRect;
using real_ide::WindowManager;

constexpr auto kName = "calc";
constexpr auto kBuilt = "Build terminated successfully";
constexpr auto kMakeCommand = "32794";

// What the command prints on its standard output; empty when it could not run.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The header both the main source and the subfolder's sources read.
void WriteHeader(const std::string& folder, int value) {
  mirt_test::WriteFile(folder + "/p1/common.h", "#define VALUE " + std::to_string(value) + "\n");
}

// The project's files: the main source prints the header's value, twice it
// (p1/util.c), the prebuilt object's 7, the library's 5 and the assembler
// source's 9. The object and the library are made here from sources kept
// outside the project.
void WriteProject(const std::string& root, const std::string& folder) {
  std::filesystem::create_directories(folder + "/p1");
  WriteHeader(folder, 1);
  mirt_test::WriteFile(folder + "/" + kName + ".c",
                       "#include <stdio.h>\n#include \"p1/common.h\"\n"
                       "int util(void); int vend(void); int lib_value(void); int asm_value(void);\n"
                       "int main(void) { printf(\"%d %d %d %d %d\\n\", VALUE, util(), vend(), lib_value(), "
                       "asm_value()); return 0; }\n");
  mirt_test::WriteFile(folder + "/p1/util.c",
                       "#include \"common.h\"\nint util(void) { return 2 * VALUE; }\n");
  mirt_test::WriteFile(folder + "/p1/spare.c", "#include \"common.h\"\nint spare(void) { return VALUE; }\n");
  mirt_test::WriteFile(folder + "/value.asm",
                       ".text\n.globl asm_value\nasm_value:\n  movl $9, %eax\n  ret\n"
                       ".section .note.GNU-stack,\"\",@progbits\n");
  mirt_test::WriteFile(root + "/vendor.c", "int vend(void) { return 7; }\n");
  mirt_test::WriteFile(root + "/foo.c", "int lib_value(void) { return 5; }\n");
  const std::string prepare = "cd " + Quoted(root) + " && gcc -c -o " + Quoted(folder + "/vendor.o") +
                              " vendor.c && gcc -c foo.c && ar rcs " + Quoted(folder + "/libfoo.a") +
                              " foo.o";
  ASSERT_EQ(std::system(prepare.c_str()), 0);
}

class BuildRealInput : public ::testing::TestWithParam<WindowManager> {
 protected:
  real_ide::FreshConfigFolder m_config{"realbuildcfg"};
};

TEST_P(BuildRealInput, HeaderChangesRebuildAndBuildAllKeepsThePrebuiltFiles) {
  const std::string root = mirt_test::MakeTempDir("realbuild");
  const std::string folder = root + "/" + kName;
  WriteProject(root, folder);
  const std::string program = Quoted(folder + "/" + kName + ".elf");

  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  ASSERT_TRUE(ide.NewHostProject(root, kName));
  ASSERT_TRUE(ide.InsertAllFilesOf("p1"));
  // This machine's objects and libraries by their own types, the rest by
  // all files.
  ASSERT_TRUE(ide.InsertFileOfTypeByName("Object Files *.o", "vendor.o"));
  ASSERT_TRUE(ide.InsertFileOfTypeByName("Libraries *.a", "libfoo.a"));
  ASSERT_TRUE(ide.InsertAnyFileByName("value.asm"));

  ProgramState s = ide.Make();
  ASSERT_NE(BuildPaneText(s).find(kBuilt), std::string::npos) << BuildPaneLines(s);
  EXPECT_EQ(Output(program), "1 2 7 5 9\n");

  WriteHeader(folder, 3);
  s = ide.Make();
  EXPECT_NE(BuildPaneText(s).find(kBuilt), std::string::npos) << BuildPaneLines(s);
  EXPECT_EQ(Output(program), "3 6 7 5 9\n") << "Make rebuilt what reads the header: " << BuildPaneLines(s);
  EXPECT_NE(BuildPaneLines(s).find("p1/util.c"), std::string::npos) << BuildPaneLines(s);
  EXPECT_EQ(BuildPaneLines(s).find("value.asm"), std::string::npos)
      << "and nothing else: " << BuildPaneLines(s);

  WriteHeader(folder, 4);
  s = ide.BuildAll();
  EXPECT_NE(BuildPaneText(s).find(kBuilt), std::string::npos) << BuildPaneLines(s);
  EXPECT_EQ(Output(program), "4 8 7 5 9\n")
      << "Build All rebuilt the subfolder's sources: " << BuildPaneLines(s);
  EXPECT_TRUE(std::filesystem::exists(folder + "/vendor.o")) << BuildPaneLines(s);
  EXPECT_TRUE(std::filesystem::exists(folder + "/libfoo.a")) << BuildPaneLines(s);
  ide.ExitSaving();
}

// A second Make while a slow build runs: the IDE answers at once, its
// Project menu opens with Make greyed, and one build runs. The bound tells
// an IDE that waits for the build (its 8 s) from one that answers, with
// room for a sanitized IDE on a loaded machine.
TEST_P(BuildRealInput, ASecondMakeDuringASlowBuildLeavesTheMenusAnswering) {
  constexpr auto kAnswerBound = std::chrono::milliseconds(1000);
  constexpr auto kSlowLine = "slow build";
  constexpr int kTries = 3;
  const std::string folder = mirt_test::MakeTempDir("realslow");
  const std::string tools = folder + "/tools";
  std::filesystem::create_directories(tools);
  const std::string make =
      mirt_test::WriteFile(tools + "/make", std::string("#!/bin/sh\necho ") + kSlowLine + "\nsleep 8\n");
  std::filesystem::permissions(make, std::filesystem::perms::owner_all);
  mirt_test::WriteFile(folder + "/demo.c", "int main(void) { return 0; }\n");
  const std::string project = mirt_test::WriteFile(
      folder + "/demo.kpj",
      "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nSOURCEFILES=demo.c "
      "\r\nTOOLDIR=" +
          tools + "\r\nMAKE=make\r\nCC=gcc\r\nOBJSUFFIX=o\r\n");

  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start({project}));
  RealDisplay& display = ide.Display();
  ProgramState s = display.Sync();
  ScreenRect button;
  ASSERT_TRUE(real_ide::Reported(s, "toolbar-button", kMakeCommand, button));
  const std::string before = s.Value("builds-ended");
  display.WaitForClickable(ide.MainWindow(), "the main window");
  display.Click(button.CenterX(), button.CenterY());
  display.WaitFor(
      [&](const ProgramState& p) { return BuildPaneLines(p).find(kSlowLine) != std::string::npos; },
      "the slow build's first line");

  // Each try: the time from the input having reached the program to its
  // answer (the driver's click first waits out the double-click time). The
  // best of a few tries bounds it: a loaded machine may delay one, a frozen
  // IDE delays them all.
  auto answerTime = [&display](const std::function<void()>& input) {
    auto best = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < kTries; ++i) {
      input();
      const auto start = std::chrono::steady_clock::now();
      display.Sync();
      best = std::min(best, std::chrono::steady_clock::now() - start);
      display.Key("Escape");
      display.Key("Escape");
    }
    return best;
  };
  EXPECT_LT(answerTime([&] { display.Click(button.CenterX(), button.CenterY()); }), kAnswerBound)
      << "a second Make is answered at once";
  EXPECT_LT(answerTime([&] { display.Key("alt+p"); }), kAnswerBound) << "the menu key is answered at once";
  display.Key("alt+p");
  s = display.WaitFor([](const ProgramState& p) { return !real_ide::MenuItems(p).empty(); },
                      "the Project menu");
  const auto items = real_ide::MenuItems(s);  // keeps the item found in it
  const real_ide::MenuItem* item = real_ide::FindMenuItem(items, std::stoll(kMakeCommand));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->greyed) << "Make is greyed while the build runs";
  EXPECT_EQ(s.Value("builds-ended"), before) << "all this while the build ran";
  display.Key("Escape");
  display.Key("Escape");

  s = display.WaitFor([&](const ProgramState& p) { return p.Value("builds-ended") != before; },
                      "the build's end", real_ide::kBuildWaitMs);
  const std::string lines = BuildPaneLines(s);
  EXPECT_EQ(lines.find(kSlowLine), lines.rfind(kSlowLine)) << "one build ran: " << lines;
  // A second Make kept for later would start at this end and grey Make again.
  display.Key("alt+p");
  s = display.WaitFor([](const ProgramState& p) { return !real_ide::MenuItems(p).empty(); },
                      "the Project menu");
  const auto after = real_ide::MenuItems(s);
  const real_ide::MenuItem* makeItem = real_ide::FindMenuItem(after, std::stoll(kMakeCommand));
  ASSERT_NE(makeItem, nullptr);
  EXPECT_FALSE(makeItem->greyed) << "no build runs after the first one's end";
  display.Key("Escape");
  display.Key("Escape");
  ide.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BuildRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
