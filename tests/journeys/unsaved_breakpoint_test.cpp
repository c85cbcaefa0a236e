// Journey: breakpoints belong to the file on disk. F9 on the call of add in
// a host project's source, the line above it deleted (the mark moves up
// one), and the IDE left without saving the edit by each way there is:
// File > Exit answering No, Close Project answering No, Close All
// answering No, Open Project of another project, a SIGTERM and a SIGHUP
// (the edit kept in a recovery file). The file is unchanged, its ".bpl"
// names the marked line as the file has it, and the next start shows the
// mark there and gdb stops on that statement.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::Shows;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kRoot = "demo.elf", kSource = "demo.c";
// The mark on the call of add; the line above it deleted unsaved.
constexpr int kMarkedLine = mirt_test::kHostCallLine, kDeletedLine = kMarkedLine - 1;
constexpr int kDebugWaitMs = 60000;
constexpr auto kMessageBoxClass = "#32770";
constexpr auto kNoMenu = "-1";
constexpr auto kOtherProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=other.elf\r\nSOURCEFILES=other.c \r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nOBJSUFFIX=o\r\n";

std::string LineText(int n) { return std::to_string(n); }

// The question box that is up answered No (its button's letter), and its end.
void AnswerNo(RealDisplay& display, const std::string& what) {
  const ProgramState s =
      display.WaitFor([](const ProgramState& p) { return p.Find(kMessageBoxClass) != nullptr; }, what);
  const WindowState* box = s.Find(kMessageBoxClass);
  ASSERT_NE(box, nullptr);
  const unsigned long xid = box->xid;
  display.WaitForKeysIn(xid, what);
  display.Key("n");
  display.WaitForExitOr(
      [xid](const ProgramState& p) {
        const WindowState* now = p.Find(kMessageBoxClass);
        return now == nullptr || now->xid != xid;
      },
      what + " answered");
}

// The projects of the test: the marked one, another one beside it.
struct Projects {
  std::string folder, project, source, breakpoints, other, otherBreakpoints;
};

// A way to leave the IDE with the edit unsaved; `check` looks at what it
// left behind.
struct EndPath {
  const char* name;
  std::function<void(RealIde&, const Projects&)> end;
  std::function<void(const Projects&)> check = [](const Projects&) {};
};

void FileExitAnsweringNo(RealIde& ide, const Projects&) {
  RealDisplay& display = ide.Display();
  ide.KeysBackInMain();
  display.Key("alt+f");
  display.Key("Up");  // from the first item to the last: Exit
  display.Key("Return");
  AnswerNo(display, "the question to save " + std::string(kSource));
  EXPECT_TRUE(display.WaitForExit());
}

void CloseProjectAnsweringNo(RealIde& ide, const Projects&) {
  RealDisplay& display = ide.Display();
  ide.KeysBackInMain();
  display.Key("alt+p");
  display.Key("Down");
  display.Key("Down");  // New Project, Open Project, CloseProject
  display.Key("Return");
  AnswerNo(display, "the question to save " + std::string(kSource));
  display.WaitFor(
      [](const ProgramState& p) {
        return p.Value("project-file").empty() && !real_ide::DocumentShown(p, kSource);
      },
      "the project and the source closed");
  ide.End();
}

void CloseAllAnsweringNo(RealIde& ide, const Projects&) {
  RealDisplay& display = ide.Display();
  ide.KeysBackInMain();
  display.Key("alt+f");
  display.WaitFor([](const ProgramState& p) { return p.Value("menu") != kNoMenu; }, "the File menu");
  display.Key("c");  // Close All
  AnswerNo(display, "the question to save " + std::string(kSource));
  display.WaitFor([](const ProgramState& p) { return !real_ide::DocumentShown(p, kSource); },
                  "the source closed");
  ide.End();
}

// Open Project is there while no project is open: the marked one is closed
// first (its question answered No), then the other one opened.
void OpenAnotherProject(RealIde& ide, const Projects& projects) {
  RealDisplay& display = ide.Display();
  ide.KeysBackInMain();
  display.Key("alt+p");
  display.Key("Down");
  display.Key("Down");  // New Project, Open Project, CloseProject
  display.Key("Return");
  AnswerNo(display, "the question to save " + std::string(kSource));
  display.WaitFor([](const ProgramState& p) { return p.Value("project-file").empty(); },
                  "the project closed");
  ASSERT_TRUE(ide.OpenProjectByName(projects.other));
  display.WaitFor(
      [](const ProgramState& p) { return p.Value("project-file").find("other.kpj") != std::string::npos; },
      "the other project");
  ide.End();
}

// The other project's list never holds the marked project's breakpoint.
void OtherListHoldsNothingOfIt(const Projects& projects) {
  if (std::filesystem::exists(projects.otherBreakpoints)) {
    EXPECT_EQ(mirt_test::ReadFile(projects.otherBreakpoints).find(kSource), std::string::npos)
        << mirt_test::ReadFile(projects.otherBreakpoints);
  }
}

std::function<void(RealIde&, const Projects&)> EndBySignal(int number) {
  return [number](RealIde& ide, const Projects&) {
    RealDisplay& display = ide.Display();
    ASSERT_EQ(kill(display.ProgramPid(), number), 0);
    ASSERT_TRUE(display.WaitForExit());
    const int status = display.ProgramExitStatus();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  };
}

// The edit is kept beside the file, not in it.
void EditKeptInRecoveryFile(const Projects& projects) {
  const std::string kept = mirt_test::ReadFile(projects.source + ".recovered");
  EXPECT_FALSE(kept.empty());
  EXPECT_NE(kept, mirt_test::kHostDebugProgram);
}

const EndPath kEndPaths[] = {
    {"exit_no", FileExitAnsweringNo},
    {"close_project_no", CloseProjectAnsweringNo},
    {"close_all_no", CloseAllAnsweringNo},
    {"open_another_project", OpenAnotherProject, OtherListHoldsNothingOfIt},
    {"sigterm", EndBySignal(SIGTERM), EditKeptInRecoveryFile},
    {"sighup", EndBySignal(SIGHUP), EditKeptInRecoveryFile},
};

class UnsavedBreakpointJourney : public ::testing::TestWithParam<EndPath> {};

TEST_P(UnsavedBreakpointJourney, TheListKeepsTheLineOnDiskAndGdbStopsThereTheNextDay) {
  const std::string picture = std::string("journey_unsaved_bp_") + GetParam().name;
  Projects projects;
  projects.folder = mirt_test::MakeTempDir("unsavedbp");
  projects.source = mirt_test::WriteFile(projects.folder + "/" + kSource, mirt_test::kHostDebugProgram);
  projects.project = mirt_test::WriteFile(projects.folder + "/demo.kpj", mirt_test::kHostDebugProject);
  projects.breakpoints = projects.folder + "/demo.bpl";
  const std::string otherFolder = projects.folder + "/other";
  ASSERT_EQ(mkdir(otherFolder.c_str(), 0755), 0);
  mirt_test::WriteFile(otherFolder + "/other.c", "int main(void) { return 0; }\n");
  projects.other = mirt_test::WriteFile(otherFolder + "/other.kpj", kOtherProject);
  projects.otherBreakpoints = otherFolder + "/other.bpl";

  {
    real_ide::FreshConfigFolder config("unsavedbp1");
    RealIde ide(WindowManager::kNone);
    ASSERT_TRUE(ide.Start({projects.project}));
    RealDisplay& display = ide.Display();
    ASSERT_TRUE(ide.OpenFromProjectTree(kRoot, kSource));
    ASSERT_TRUE(ide.ClickSourceLine(kMarkedLine));
    display.Key("F9");
    display.WaitFor(Shows("source-breakpoint-line", LineText(kMarkedLine)), "the breakpoint mark");
    // The line above the mark deleted (selected with Shift+Down from its start).
    ASSERT_TRUE(ide.ClickSourceLine(kDeletedLine));
    display.Key("Home");
    display.Key("shift+Down");
    display.Key("Delete");
    display.WaitFor(
        [](const ProgramState& p) {
          return real_ide::HasValue(p, "source-breakpoint-line", LineText(kMarkedLine - 1)) &&
                 real_ide::DocumentShown(p, std::string(kSource) + " *");
        },
        "the mark one line up in the modified source");
    ASSERT_FALSE(HasFailure());
    display.SavePicture(picture + "_edited");
    GetParam().end(ide, projects);
    ASSERT_FALSE(HasFailure());
  }

  EXPECT_EQ(mirt_test::ReadFile(projects.source), mirt_test::kHostDebugProgram);
  const std::string listed = mirt_test::ReadFile(projects.breakpoints);
  EXPECT_NE(listed.find(std::string(kSource) + "\n" + LineText(kMarkedLine) + "\n"), std::string::npos)
      << listed;
  GetParam().check(projects);

  // The next day: the mark on the call, and gdb stops there.
  real_ide::FreshConfigFolder config("unsavedbp2");
  RealIde again(WindowManager::kNone);
  ASSERT_TRUE(again.Start({projects.project}));
  RealDisplay& day2 = again.Display();
  if (!real_ide::DocumentShown(day2.Sync(), kSource)) {
    ASSERT_TRUE(again.OpenFromProjectTree(kRoot, kSource));
  }
  ProgramState s = day2.WaitFor(Shows("source-breakpoint-line", LineText(kMarkedLine)),
                                "the mark on the call", real_ide::kStartWaitMs);
  EXPECT_EQ(s.Value("source-breakpoint-line"), LineText(kMarkedLine));
  s = again.Make();
  ASSERT_NE(s.Value("build-pane-last-line").find("successfully"), std::string::npos)
      << real_ide::BuildPaneLines(s);
  day2.Key("F5");
  s = day2.WaitFor([](const ProgramState& p) { return !p.Value("source-execution-line").empty(); },
                   "the stop", kDebugWaitMs);
  EXPECT_EQ(s.Value("source-execution-line"), LineText(kMarkedLine));
  day2.SavePicture(picture + "_next_day");
  day2.Key("shift+F5");
  day2.WaitFor(Shows("debug-session", "0"), "the end of the session", kDebugWaitMs);
  again.End();
}

INSTANTIATE_TEST_SUITE_P(EndPaths, UnsavedBreakpointJourney, ::testing::ValuesIn(kEndPaths),
                         [](const ::testing::TestParamInfo<EndPath>& info) { return info.param.name; });

// A mark whose line the unsaved edit deleted: the file on disk still has
// the line, so the list keeps it there; the mark below, moved up by the
// edit, keeps its line on disk too.
constexpr int kLowerMarkedLine = kMarkedLine + 2;
const EndPath kDeletedMarkEndPaths[] = {
    {"exit_no", FileExitAnsweringNo},
    {"sighup", EndBySignal(SIGHUP), EditKeptInRecoveryFile},
};

class DeletedMarkJourney : public ::testing::TestWithParam<EndPath> {};

TEST_P(DeletedMarkJourney, TheListKeepsTheDeletedLineAndTheMovedOneAsOnDisk) {
  const std::string picture = std::string("journey_deleted_mark_") + GetParam().name;
  Projects projects;
  projects.folder = mirt_test::MakeTempDir("deletedmark");
  projects.source = mirt_test::WriteFile(projects.folder + "/" + kSource, mirt_test::kHostDebugProgram);
  projects.project = mirt_test::WriteFile(projects.folder + "/demo.kpj", mirt_test::kHostDebugProject);
  projects.breakpoints = projects.folder + "/demo.bpl";

  {
    real_ide::FreshConfigFolder config("deletedmark1");
    RealIde ide(WindowManager::kNone);
    ASSERT_TRUE(ide.Start({projects.project}));
    RealDisplay& display = ide.Display();
    ASSERT_TRUE(ide.OpenFromProjectTree(kRoot, kSource));
    for (int line : {kMarkedLine, kLowerMarkedLine}) {
      ASSERT_TRUE(ide.ClickSourceLine(line));
      display.Key("F9");
      display.WaitFor(Shows("source-breakpoint-line", LineText(line)), "the mark on line " + LineText(line));
    }
    // The marked line deleted (selected with Shift+Down from its start).
    ASSERT_TRUE(ide.ClickSourceLine(kMarkedLine));
    display.Key("Home");
    display.Key("shift+Down");
    display.Key("Delete");
    display.WaitFor(
        [](const ProgramState& p) {
          return real_ide::HasValue(p, "source-breakpoint-line", LineText(kLowerMarkedLine - 1)) &&
                 !real_ide::HasValue(p, "source-breakpoint-line", LineText(kMarkedLine)) &&
                 real_ide::DocumentShown(p, std::string(kSource) + " *");
        },
        "the marked line gone and the lower mark one line up");
    ASSERT_FALSE(HasFailure());
    display.SavePicture(picture + "_edited");
    GetParam().end(ide, projects);
    ASSERT_FALSE(HasFailure());
  }

  EXPECT_EQ(mirt_test::ReadFile(projects.source), mirt_test::kHostDebugProgram);
  const std::string listed = mirt_test::ReadFile(projects.breakpoints);
  for (int line : {kMarkedLine, kLowerMarkedLine})
    EXPECT_NE(listed.find(std::string(kSource) + "\n" + LineText(line) + "\n"), std::string::npos)
        << line << ": " << listed;
  GetParam().check(projects);

  // The next start shows both marks where the file has them.
  real_ide::FreshConfigFolder config("deletedmark2");
  RealIde again(WindowManager::kNone);
  ASSERT_TRUE(again.Start({projects.project}));
  RealDisplay& day2 = again.Display();
  if (!real_ide::DocumentShown(day2.Sync(), kSource)) {
    ASSERT_TRUE(again.OpenFromProjectTree(kRoot, kSource));
  }
  day2.WaitFor(
      [](const ProgramState& p) {
        return real_ide::HasValue(p, "source-breakpoint-line", LineText(kMarkedLine)) &&
               real_ide::HasValue(p, "source-breakpoint-line", LineText(kLowerMarkedLine));
      },
      "both marks", real_ide::kStartWaitMs);
  day2.SavePicture(picture + "_next_start");
  again.End();
}

INSTANTIATE_TEST_SUITE_P(EndPaths, DeletedMarkJourney, ::testing::ValuesIn(kDeletedMarkEndPaths),
                         [](const ::testing::TestParamInfo<EndPath>& info) { return info.param.name; });

}  // namespace
