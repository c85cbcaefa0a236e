// Journey: the IDE ended by a signal (a desktop logout, a closed terminal,
// a service manager, Ctrl+C) loses nothing. A source file with blanks and
// non-ASCII letters in its name is opened and typed into, a new document
// is typed into, a new project is made and not saved; the signal comes.
// The file itself is unchanged, its text and the new
// document's are kept in recovery files, the new project is saved, the
// settings are written; the next start names the kept files, opens the
// file and the project again. A signal while a box from a gdb stop is up
// ends the program, writing the settings, the layout and the breakpoints;
// a second signal while the end waits for a gdb that never ends ends the
// program at once, with all of them written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/app_project/real_ide.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::BoxTells;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kSourceFolder = "Entwürfe und Tests";
constexpr auto kSourceName = "naïve Übung.c";
constexpr auto kOriginalText = "int kept;\n";
constexpr auto kTypedText = "int typed; ";
constexpr auto kUntitledTitle = "untitled 1";
constexpr auto kUntitledText = "int fresh;";
// A new document's line ends as every line does.
constexpr auto kUntitledKept = "int fresh;\n";
constexpr auto kProjectName = "sigend";
constexpr auto kRecoveredSuffix = ".recovered";
constexpr auto kSettingsFile = "HKEY_CURRENT_USER.reg";
// What the end writes, by its key names in the settings file.
constexpr const char* kWrittenSettings[] = {"\\Open Files]", "\\Open Project]", "\\Window size]",
                                            "\\Layout-Summary]", "\\Views]"};
// What the end writes with a project and no open file.
constexpr const char* kWrittenState[] = {"\\Open Project]", "\\Window size]", "\\Layout-Summary]"};
constexpr auto kMessageBoxClass = "#32770";

struct EndSignal {
  int number;
  const char* name;
};

class SignalEndJourney : public ::testing::TestWithParam<EndSignal> {};

TEST_P(SignalEndJourney, UnsavedWorkIsKeptAndNamedAtTheNextStart) {
  real_ide::FreshConfigFolder config(std::string("signalend") + GetParam().name);
  const std::string folder = mirt_test::MakeTempDir("signalend");
  const std::string source = folder + "/" + kSourceFolder + "/" + kSourceName;
  mirt_test::WriteFile(source, kOriginalText);
  const std::string projectFolder = folder + "/" + kProjectName;
  mirt_test::WriteFile(projectFolder + "/" + kProjectName + ".c", "");
  const std::string projectFile = projectFolder + "/" + kProjectName + ".kpj";

  RealIde ide(WindowManager::kNone);
  ASSERT_TRUE(ide.Start({source}));
  RealDisplay& display = ide.Display();
  display.WaitFor([](const ProgramState& p) { return real_ide::DocumentShown(p, kSourceName); },
                  "the source");
  ASSERT_TRUE(ide.NewHostProject(folder, kProjectName));
  ASSERT_FALSE(std::filesystem::exists(projectFile));

  ASSERT_TRUE(ide.ClickSourceLine(1));
  display.Key("Home");
  display.Type(kTypedText);
  display.WaitFor(
      [](const ProgramState& p) { return real_ide::DocumentShown(p, std::string(kSourceName) + " *"); },
      "the source marked modified");
  display.Key("ctrl+n");
  display.WaitFor([](const ProgramState& p) { return real_ide::DocumentShown(p, kUntitledTitle); },
                  "the new document");
  display.Type(kUntitledText);
  display.WaitFor(
      [](const ProgramState& p) { return real_ide::DocumentShown(p, std::string(kUntitledTitle) + " *"); },
      "the new document marked modified");
  display.SavePicture(std::string("journey_signal_end_typed_") + GetParam().name);

  // One signal: a second one once the end has begun would end the program
  // at once (the platform's end session test has two before the first is
  // read, which make one end).
  const pid_t pid = display.ProgramPid();
  ASSERT_EQ(kill(pid, GetParam().number), 0);
  ASSERT_TRUE(display.WaitForExit());
  const int status = display.ProgramExitStatus();
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam().number);

  // The file as it was; its edited text beside it; the new document's in
  // the settings folder; the new project saved.
  EXPECT_EQ(mirt_test::ReadFile(source), kOriginalText);
  const std::string recovered = source + kRecoveredSuffix;
  EXPECT_EQ(mirt_test::ReadFile(recovered), std::string(kTypedText) + kOriginalText);
  const std::string untitled = config.Path() + "/Recovered/" + kUntitledTitle + kRecoveredSuffix;
  EXPECT_EQ(mirt_test::ReadFile(untitled), kUntitledKept);
  EXPECT_TRUE(std::filesystem::exists(projectFile));
  const std::string settings = mirt_test::ReadFile(config.Path() + "/" + kSettingsFile);
  for (const char* key : kWrittenSettings) EXPECT_NE(settings.find(key), std::string::npos) << key;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/" + kSourceFolder))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

  // The next start: a box names the kept files; the source and the project
  // are open again.
  RealDisplay again(WindowManager::kNone);
  ASSERT_TRUE(again.Start(mirt_test::ProgramDir() + "/mirt2")) << again.Error();
  ProgramState s = again.WaitFor([](const ProgramState& p) { return p.Find(kMessageBoxClass) != nullptr; },
                                 "the box naming the kept files", real_ide::kStartWaitMs);
  again.SavePicture(std::string("journey_signal_end_kept_") + GetParam().name);
  EXPECT_TRUE(BoxTells(s, recovered)) << recovered;
  EXPECT_TRUE(BoxTells(s, untitled)) << untitled;
  EXPECT_TRUE(BoxTells(s, projectFile)) << projectFile;
  again.Key("Return");
  s = again.WaitFor([](const ProgramState& p) { return p.Find(kMessageBoxClass) == nullptr; },
                    "the box closed");
  EXPECT_TRUE(real_ide::DocumentShown(s, kSourceName));
  mirt_test::ScreenRect root;
  EXPECT_TRUE(mirt_test::Reported(s, "project-tree-item", std::string(kProjectName) + ".elf", root));
}

// A host project in a folder with blanks and non-ASCII letters whose
// program was built from a source in a folder of it whose name holds a
// "\": gdb names the source, the IDE reads the "\" as a separator, and the
// folder it names is missing. A breakpoint by the source's bare name; the
// breakpoint list is written with CR LF line ends: the IDE writes its own.
struct GoneSourceProject {
  std::string folder, projectFile, listFile, source;
};
constexpr auto kGoneFolder = "Entwurf\\weg";
constexpr auto kCannotBeRead = "cannot be read.";
constexpr auto kBreakFile = "demo.c";
constexpr int kBreakLine = mirt_test::kHostPrintLine;
constexpr int kDebugWaitMs = 60000;

GoneSourceProject MakeGoneSourceProject(const std::string& name) {
  GoneSourceProject p;
  p.folder = mirt_test::MakeTempDir(name) + "/Projekt für Stopps";
  p.source = mirt_test::WriteFile(p.folder + "/" + kGoneFolder + "/demo.c", mirt_test::kHostDebugProgram);
  const std::string build = "gcc -g -O0 -o '" + p.folder + "/demo.elf' '" + p.source + "'";
  EXPECT_EQ(std::system(build.c_str()), 0) << build;
  p.projectFile = mirt_test::WriteFile(p.folder + "/demo.kpj", mirt_test::kHostDebugProject);
  p.listFile = mirt_test::WriteFile(p.folder + "/demo.bpl",
                                    std::string(kBreakFile) + "\r\n" + std::to_string(kBreakLine) + "\r\n");
  return p;
}

std::string WrittenBreakpoints() {
  return std::string(kBreakFile) + "\n" + std::to_string(kBreakLine) + "\n";
}

void ExpectSettingsWritten(const real_ide::FreshConfigFolder& config) {
  const std::string settings = mirt_test::ReadFile(config.Path() + "/" + kSettingsFile);
  for (const char* key : kWrittenState) EXPECT_NE(settings.find(key), std::string::npos) << key;
}

bool BoxUp(const ProgramState& s, const std::string& part) { return BoxTells(s, part); }

TEST(SignalInBoxJourney, ASignalWithABoxUpFromAGdbStopEndsTheProgramAndWritesItsState) {
  real_ide::FreshConfigFolder config("signalbox");
  const GoneSourceProject project = MakeGoneSourceProject("signalbox");
  ASSERT_FALSE(HasFailure());

  RealIde ide(WindowManager::kNone);
  ASSERT_TRUE(ide.Start({project.projectFile}));
  RealDisplay& display = ide.Display();
  display.Key("F10");  // gdb runs to main
  display.WaitFor([](const ProgramState& p) { return BoxUp(p, kCannotBeRead); },
                  "the box saying the stop's source cannot be read", kDebugWaitMs);
  display.SavePicture("journey_signal_in_box");

  ASSERT_EQ(kill(display.ProgramPid(), SIGTERM), 0);
  ASSERT_TRUE(display.WaitForExit()) << "the IDE hangs after the signal";
  const int status = display.ProgramExitStatus();
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  ExpectSettingsWritten(config);
  EXPECT_EQ(mirt_test::ReadFile(project.listFile), WrittenBreakpoints());
}

// Stands for a gdb whose end never comes: it writes its number to `self`,
// a process of a session of its own holds its output open (its number in
// `holder`), and every line it is told is written to `told`.
struct NeverEndingGdb {
  std::string script, self, holder, told;
};

NeverEndingGdb MakeNeverEndingGdb(const std::string& folder) {
  NeverEndingGdb g{folder + "/never-ending-gdb", folder + "/gdb.pid", folder + "/holder.pid",
                   folder + "/told.txt"};
  mirt_test::WriteFile(g.script,
                       "#!/bin/sh\n"
                       "echo $$ > '" +
                           g.self +
                           "'\n"
                           "setsid sh -c 'echo $$ > \"$0\"; exec sleep 300' '" +
                           g.holder +
                           "' &\n"
                           "while read -r line; do printf '%s\\n' \"$line\" >> '" +
                           g.told + "'; done\n");
  chmod(g.script.c_str(), 0755);
  return g;
}

// Waits for the file to hold `line` as a line of its own; false when it did
// not within kDebugWaitMs.
bool FileGetsLine(const std::string& path, const std::string& line) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDebugWaitMs);
  while (std::chrono::steady_clock::now() < until) {
    if (("\n" + mirt_test::ReadFile(path)).find("\n" + line + "\n") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Waits until the process numbered in `pidFile` has ended (gone or a zombie);
// false when it did not within kDebugWaitMs. The IDE that ends it answers no
// sync then.
bool ProcessEnds(const std::string& pidFile) {
  const std::string stat =
      "/proc/" + std::to_string(std::atoi(mirt_test::ReadFile(pidFile).c_str())) + "/stat";
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDebugWaitMs);
  while (std::chrono::steady_clock::now() < until) {
    const std::string text = mirt_test::ReadFile(stat);
    const size_t close = text.rfind(')');
    if (text.empty() || (close != std::string::npos && text.compare(close, 3, ") Z") == 0)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(SignalInBoxJourney, ASecondSignalWhileTheEndWaitsForGdbEndsTheProgramAtOnce) {
  real_ide::FreshConfigFolder config("signalstuck");
  const GoneSourceProject project = MakeGoneSourceProject("signalstuck");
  // A command line of one word: the IDE splits it at blanks.
  const NeverEndingGdb gdb = MakeNeverEndingGdb(mirt_test::MakeTempDir("stuckgdb"));
  RealIde ide(WindowManager::kNone);
  bool started = false;
  {
    const mirt_test::ScopedEnv standIn("MIRT_GDB", gdb.script);
    started = ide.Start({project.projectFile});
  }
  ASSERT_TRUE(started);
  RealDisplay& display = ide.Display();
  display.Key("F5");
  display.WaitFor(real_ide::Shows("debug-session", "1"), "the session", kDebugWaitMs);
  ASSERT_TRUE(FileGetsLine(gdb.told, "r"));

  // The end writes the state, then ends gdb (running the program, it gets
  // no time to quit) and waits for its output, which never ends.
  ASSERT_EQ(kill(display.ProgramPid(), SIGTERM), 0);
  ASSERT_TRUE(ProcessEnds(gdb.self)) << "the end never ended gdb";
  ASSERT_EQ(kill(display.ProgramPid(), SIGTERM), 0);
  const bool ended = display.WaitForExit();
  const std::string holderPid = mirt_test::ReadFile(gdb.holder);
  if (!holderPid.empty()) kill(std::atoi(holderPid.c_str()), SIGKILL);
  ASSERT_TRUE(ended) << "the second signal did not end the program";
  const int status = display.ProgramExitStatus();
  ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  ExpectSettingsWritten(config);
  EXPECT_EQ(mirt_test::ReadFile(project.listFile), WrittenBreakpoints());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndJourney,
                         ::testing::Values(EndSignal{SIGTERM, "Term"}, EndSignal{SIGHUP, "Hangup"},
                                           EndSignal{SIGINT, "Interrupt"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
