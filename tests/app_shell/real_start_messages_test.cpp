// Messages the IDE raises before its first window, under a real X server:
// a damaged mirt.cfg is shown on the display before the program ends, and
// a settings folder that cannot be one is told on the display, after which
// the IDE runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app_project/real_ide.h"
#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::WindowManager;
using mirt_test::WindowState;

constexpr auto kMainTitle = "MIRT";
constexpr int kStartTimeoutMs = 60000;
constexpr long long kBoxTextId = 0xFFFF, kOkButton = 1;
constexpr int kFatalExitCode = 255;

// The visible message box whose text holds `part`, null when none does.
const WindowState* BoxSaying(const ProgramState& s, const std::string& part) {
  for (const WindowState& w : s.windows)
    if (w.visible && w.className == "Static" && w.id == kBoxTextId && w.text.find(part) != std::string::npos)
      return s.ByHandle(w.parent);
  return nullptr;
}

// Waits for the box saying `part` (captioned `caption`, when given) and
// presses its OK.
void AnswerBox(RealDisplay& display, const std::string& part, const std::string& picture,
               const std::string& caption = "") {
  ProgramState s = display.WaitFor([&](const ProgramState& p) { return BoxSaying(p, part) != nullptr; },
                                   "the message \"" + part + "\" on the display", kStartTimeoutMs);
  display.SavePicture(picture);
  const WindowState* box = BoxSaying(s, part);
  ASSERT_TRUE(box);
  if (!caption.empty()) {
    EXPECT_EQ(box->text, caption);
  }
  // The click goes to OK once the box takes clicks, where it then stands.
  s = display.WaitForClickable(box->xid, "the message \"" + part + "\"");
  box = BoxSaying(s, part);
  ASSERT_TRUE(box);
  for (const WindowState& w : s.windows)
    if (w.className == "Button" && w.id == kOkButton && w.parent == box->hwnd) {
      display.Click(w.rect.CenterX(), w.rect.CenterY());
      break;
    }
  display.WaitForExitOr([&part](const ProgramState& p) { return BoxSaying(p, part) == nullptr; },
                        "the message \"" + part + "\" answered");
}

// A folder holding links to the program's files and a copy of the program,
// which reads its mirt.cfg from its own folder.
std::string ProgramFolderWithConfig(const std::string& config) {
  const std::string folder = mirt_test::MakeTempDir("realcfg") + "/pr\xC3\xB6gram dir";
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(mirt_test::ProgramDir())) {
    const std::string name = entry.path().filename().string();
    if (name == "mirt2" || name == "mirt.cfg" || !entry.is_regular_file()) continue;
    std::filesystem::create_symlink(entry.path(), folder + "/" + name);
  }
  std::filesystem::copy_file(mirt_test::ProgramDir() + "/mirt2", folder + "/mirt2");
  mirt_test::WriteFile(folder + "/mirt.cfg", config);
  return folder + "/mirt2";
}

// $MIRT_CONFIG_DIR for the programs started while it lives.
class ScopedConfigDir {
 public:
  explicit ScopedConfigDir(const std::string& dir) {
    if (const char* old = std::getenv("MIRT_CONFIG_DIR")) m_old = old;
    setenv("MIRT_CONFIG_DIR", dir.c_str(), 1);
  }
  ~ScopedConfigDir() { setenv("MIRT_CONFIG_DIR", m_old.c_str(), 1); }

 private:
  std::string m_old;
};

class StartMessagesRealInput : public ::testing::TestWithParam<WindowManager> {
 protected:
  std::string Picture(const std::string& name) {
    return name + (GetParam() == WindowManager::kNone ? "" : "_openbox");
  }
};

// Each message shows on the display; the last one ends the program with
// its fatal code.
TEST_P(StartMessagesRealInput, ADamagedConfigurationIsShownBeforeTheEnd) {
  constexpr auto kWrongVersion = "VERSION=MIRT-CFG9\r\nENVIRON=Gnu\r\nSETTINGS=gnuopt.dll\r\n";
  ScopedConfigDir config(mirt_test::MakeTempDir("realcfgdir"));
  RealDisplay display(GetParam());
  ASSERT_TRUE(display.Start(ProgramFolderWithConfig(kWrongVersion))) << display.Error();
  AnswerBox(display, "cfg file has wrong version", Picture("start_cfg_wrong_version"));
  AnswerBox(display, "not even one environment specified in mirt.cfg", Picture("start_cfg_no_environment"));
  ASSERT_TRUE(display.WaitForExit());
  EXPECT_TRUE(WIFEXITED(display.ProgramExitStatus()));
  EXPECT_EQ(WEXITSTATUS(display.ProgramExitStatus()), kFatalExitCode);
}

// A settings folder that is a regular file: the person is told that the
// settings cannot be saved, and the IDE comes up.
TEST_P(StartMessagesRealInput, ASettingsFolderThatIsAFileIsToldOnTheDisplay) {
  const std::string notAFolder =
      mirt_test::WriteFile(mirt_test::MakeTempDir("realcfgfile") + "/settings", "x");
  ScopedConfigDir config(notAFolder);
  RealDisplay display(GetParam());
  ASSERT_TRUE(display.Start(mirt_test::ProgramDir() + "/mirt2")) << display.Error();
  AnswerBox(display, "The settings could not be saved", Picture("start_settings_not_a_folder"), kMainTitle);
  display.WaitForKeysInTopLevel(kMainTitle, "the main window", kStartTimeoutMs);
  display.Key("alt+F4");
  // At the end the person is told again, with the file, that the session's
  // settings are lost.
  constexpr auto kLost = "are lost when the program ends";
  const ProgramState atEnd =
      display.WaitFor([&](const ProgramState& p) { return BoxSaying(p, kLost) != nullptr; },
                      "the box at the end", kStartTimeoutMs);
  EXPECT_NE(BoxSaying(atEnd, notAFolder), nullptr) << "the box names the settings file";
  AnswerBox(display, kLost, Picture("end_settings_not_a_folder"));
  EXPECT_TRUE(display.WaitForExit());
}

// A damaged settings file: the person is told that settings were reset
// and where the old file is kept, and the IDE comes up.
TEST_P(StartMessagesRealInput, ADamagedSettingsFileIsToldOnTheDisplay) {
  const std::string dir = mirt_test::MakeTempDir("realdamaged") + "/s\xC3\xA9ttings";
  std::filesystem::create_directories(dir);
  const std::string hive = dir + "/HKEY_CURRENT_USER.reg";
  constexpr auto kDamaged = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\"a\"=dword:zz\r\n";
  mirt_test::WriteFile(hive, kDamaged);
  ScopedConfigDir config(dir);
  RealDisplay display(GetParam());
  ASSERT_TRUE(display.Start(mirt_test::ProgramDir() + "/mirt2")) << display.Error();
  AnswerBox(display, "The old file is kept as " + hive + ".bad.", Picture("start_settings_damaged"),
            kMainTitle);
  display.WaitForKeysInTopLevel(kMainTitle, "the main window", kStartTimeoutMs);
  EXPECT_EQ(mirt_test::ReadFile(hive + ".bad"), kDamaged);
  display.Key("alt+F4");
  EXPECT_TRUE(display.WaitForExit());
}

// The status bar's key indicators at its right end: lit, a pane shows its
// text (black); unlit, nothing but the pane's face and edges.
constexpr long long kStatusBarId = 59393;
constexpr int kIndicatorsWidth = 105;  // CAP, NUM and SCRL with their gaps
constexpr unsigned kText = 0x000000;

bool IndicatorsShowText(RealDisplay& display, const ProgramState& s) {
  const WindowState* bar = s.Find("AfxControlBar42", kStatusBarId);
  if (!bar) return false;
  const std::vector<unsigned> pixels =
      display.Pixels({bar->rect.x + bar->rect.width - kIndicatorsWidth, bar->rect.y + 2, kIndicatorsWidth,
                      bar->rect.height - 4});
  return std::find(pixels.begin(), pixels.end(), kText) != pixels.end();
}

// A file named on the command line that is a folder: while the box says so,
// the main window behind it shows the keyboard's state (a fresh X server has
// every lock off), and a lock switched on afterwards shows.
TEST_P(StartMessagesRealInput, TheIndicatorsBehindTheStartBoxShowTheKeyboardsState) {
  const std::string folder = mirt_test::MakeTempDir("realnotfile") + "/f\xC3\xB6lder one.c";
  std::filesystem::create_directories(folder);
  RealDisplay display(GetParam());
  ASSERT_TRUE(display.Start(mirt_test::ProgramDir() + "/mirt2", {folder})) << display.Error();
  ProgramState s = display.WaitFor(
      [&](const ProgramState& p) {
        return BoxSaying(p, "is not a regular file") && p.TopLevelTitled(kMainTitle) &&
               p.Find("AfxControlBar42", kStatusBarId) && !IndicatorsShowText(display, p);
      },
      "the box, with every indicator unlit behind it", kStartTimeoutMs);
  display.SavePicture(Picture("start_box_indicators"));
  AnswerBox(display, "is not a regular file", Picture("start_box_answered"));
  display.WaitFor([](const ProgramState& p) { return !BoxSaying(p, "is not a regular file"); },
                  "the box gone");
  // A window manager gives the keys back in its own time: a lock key
  // pressed before goes to no window of the IDE, which sees no input and
  // so does not look at the keyboard again.
  display.WaitForKeysInTopLevel(kMainTitle, "the main window");
  display.Key("Caps_Lock");
  display.WaitFor([&](const ProgramState& p) { return IndicatorsShowText(display, p); }, "CAP lit");
  display.Key("Caps_Lock");
  display.WaitFor([&](const ProgramState& p) { return !IndicatorsShowText(display, p); }, "CAP unlit again");
}

// Caps Lock switched on before the IDE starts (the keys went to no window
// of it) shows lit once the main window is up.
TEST_P(StartMessagesRealInput, ALockSwitchedBeforeTheStartShowsLit) {
  RealDisplay display(GetParam());
  display.Key("Caps_Lock");
  ASSERT_TRUE(display.Start(mirt_test::ProgramDir() + "/mirt2")) << display.Error();
  display.WaitFor(
      [&](const ProgramState& p) { return p.TopLevelTitled(kMainTitle) && IndicatorsShowText(display, p); },
      "CAP lit", kStartTimeoutMs);
  display.SavePicture(Picture("start_caps_lock"));
}

// The tool bar's buttons of the commands that need a project: Make, Go.
constexpr const char* kProjectCommands[] = {"32794", "32774"};
constexpr auto kHostProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nSOURCEFILES=demo.c \r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nCFLAGS=-g -O0\r\nOBJSUFFIX=o\r\nCARDCLASS=QJX\r\n"
    "CARDNUMBER=0\r\n";

bool HasValue(const ProgramState& s, const std::string& key, const std::string& value) {
  for (const auto& [k, v] : s.values)
    if (k == key && v == value) return true;
  return false;
}

// The pixels of each of those buttons, in the order above; empty while one
// is not reported.
std::vector<std::vector<unsigned>> ProjectButtons(RealDisplay& display, const ProgramState& s) {
  std::vector<std::vector<unsigned>> all;
  for (const char* command : kProjectCommands) {
    mirt_test::ScreenRect r;
    if (!mirt_test::Reported(s, "toolbar-button", command, r)) return {};
    all.push_back(display.Pixels(r));
  }
  return all;
}

void ExpectButtonsEnabled(const ProgramState& s, bool enabled, const std::string& when) {
  for (const char* command : kProjectCommands)
    EXPECT_TRUE(HasValue(s, "toolbar-button-enabled", std::string(command) + (enabled ? " 1" : " 0")))
        << command << (enabled ? " greyed " : " enabled ") << when;
}

// A file named on the command line that is a folder: while the box says so,
// the tool bar behind it shows Make and Go as they are, greyed without a
// project and enabled with the project the last day left open, and drawn
// as they are once the box is answered.
TEST_P(StartMessagesRealInput, TheToolBarBehindTheStartBoxShowsTheCommandsState) {
  // Legend: the case, and whether a project is open (Make and Go enabled).
  struct Case {
    const char* what;
    bool project;
  };
  const Case kCases[] = {{"no project", false}, {"the last day's project", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string dir = mirt_test::MakeTempDir("realbarbox");
    ScopedConfigDir config(dir + "/config");
    if (c.project) {
      mirt_test::WriteFile(dir + "/demo.c", "int main(void) { return 0; }\n");
      const std::string project = mirt_test::WriteFile(dir + "/demo.kpj", kHostProject);
      real_ide::RealIde day(GetParam());
      ASSERT_TRUE(day.Start({project}));
      day.Display().WaitFor([](const ProgramState& p) { return !p.Value("project-file").empty(); },
                            "the project open");
      day.End();
    }
    const std::string folder = dir + "/f\xC3\xB6lder.c";
    std::filesystem::create_directories(folder);
    const std::string part = "is not a regular file";
    RealDisplay display(GetParam());
    ASSERT_TRUE(display.Start(mirt_test::ProgramDir() + "/mirt2", {folder})) << display.Error();
    display.WaitFor(
        [&](const ProgramState& p) {
          return BoxSaying(p, part) && p.TopLevelTitled(kMainTitle) && !ProjectButtons(display, p).empty();
        },
        "the box, with the tool bar behind it", kStartTimeoutMs);
    ProgramState s = display.SyncRepaintedWhole();
    ASSERT_NE(BoxSaying(s, part), nullptr);
    ExpectButtonsEnabled(s, c.project, "behind the box");
    const std::vector<std::vector<unsigned>> behindTheBox = ProjectButtons(display, s);
    const std::string picture = std::string("start_box_tool_bar") + (c.project ? "_project" : "");
    display.SavePicture(Picture(picture));
    AnswerBox(display, part, Picture(picture + "_answered"));
    display.WaitForKeysInTopLevel(kMainTitle, "the main window");
    s = display.SyncRepaintedWhole();
    ExpectButtonsEnabled(s, c.project, "after the box");
    EXPECT_EQ(ProjectButtons(display, s), behindTheBox) << "the buttons drawn otherwise behind the box";
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, StartMessagesRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
