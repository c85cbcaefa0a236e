// Journey: the IDE ended by a signal (a desktop logout, a closed terminal,
// a service manager, Ctrl+C) loses nothing. A source file with blanks and
// non-ASCII letters in its name is opened and typed into, a new document
// is typed into, a new project is made and not saved; the signal comes
// twice in a row. The file itself is unchanged, its text and the new
// document's are kept in recovery files, the new project is saved, the
// settings are written; the next start names the kept files, opens the
// file and the project again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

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
constexpr auto kMessageBoxClass = "#32770";

struct EndSignal {
  int number;
  const char* name;
};

bool BoxTells(const ProgramState& s, const std::string& part) {
  const WindowState* box = s.Find(kMessageBoxClass);
  if (!box) return false;
  for (const WindowState& w : s.windows)
    if (w.parent == box->hwnd && w.text.find(part) != std::string::npos) return true;
  return false;
}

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

  // The signal twice: the second comes while the first one's end saves.
  const pid_t pid = display.ProgramPid();
  ASSERT_EQ(kill(pid, GetParam().number), 0);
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

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndJourney,
                         ::testing::Values(EndSignal{SIGTERM, "Term"}, EndSignal{SIGHUP, "Hangup"},
                                           EndSignal{SIGINT, "Interrupt"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
