// The IDE program under a real X server: its main window comes up and
// Alt+F4 closes it, ending the program, whatever placement the last run
// saved.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/sys/reg_file_format.h"
#include "tests/app_project/real_ide.h"
#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::WindowManager;

constexpr auto kMainTitle = "MIRT";
constexpr int kStartTimeoutMs = 60000;

bool MainWindowShown(const ProgramState& s) { return s.TopLevelTitled(kMainTitle) != nullptr; }

class ShellRealInput : public ::testing::TestWithParam<WindowManager> {};

TEST_P(ShellRealInput, TheMainWindowComesUpAndAltF4EndsTheProgram) {
  RealDisplay display(GetParam());
  ASSERT_TRUE(display.Start(mirt_test::ProgramDir() + "/mirt2")) << display.Error();
  display.WaitForKeysInTopLevel(kMainTitle, "the main window", kStartTimeoutMs);
  display.SavePicture(GetParam() == WindowManager::kNone ? "mirt2_started" : "mirt2_started_openbox");
  display.Key("alt+F4");
  EXPECT_TRUE(display.WaitForExit());
}

// The program starts without the board tools library, the support library
// and the driver libraries they link: each is loaded at its first use.
TEST(ShellRealStart, TheBoardLibrariesAreLoadedAtTheirFirstUseNotAtTheStart) {
  constexpr const char* kLoadedLater[] = {"liba_qjx.so", "libytn1.so", "librizo32.so", "libdovi32.so",
                                          "libmirtboards.so"};
  RealDisplay display(WindowManager::kNone);
  ASSERT_TRUE(display.Start(mirt_test::ProgramDir() + "/mirt2")) << display.Error();
  display.WaitFor(MainWindowShown, "the main window", kStartTimeoutMs);
  const std::string maps = mirt_test::ReadFile("/proc/" + std::to_string(display.ProgramPid()) + "/maps");
  ASSERT_NE(maps.find("/libmirtplatform.so"), std::string::npos) << "the program's own maps";
  for (const char* library : kLoadedLater)
    EXPECT_EQ(maps.find(std::string("/") + library), std::string::npos) << library;
}

// The hive the program wrote on its close, with "Window size"'s "Rect"
// made `rect`; false when the program wrote no such key.
bool SavePlacement(const std::string& hiveFile, const std::string& rect) {
  constexpr auto kSectionTail = "\\Window size", kEntry = "Rect";
  constexpr uint32_t kText = 1;  // REG_SZ
  plat::regfile::ParseResult hive = plat::regfile::Parse(mirt_test::ReadFile(hiveFile));
  for (plat::regfile::Key& key : hive.keys) {
    const std::string tail = kSectionTail;
    if (key.path.size() < tail.size() ||
        key.path.compare(key.path.size() - tail.size(), tail.size(), tail) != 0)
      continue;
    for (plat::regfile::Value& v : key.values)
      if (v.name == kEntry) v = {kEntry, kText, rect + std::string(1, '\0')};
    mirt_test::WriteFile(hiveFile, plat::regfile::Format(hive.keys));
    return true;
  }
  return false;
}

// Saved placements that are empty, absurd, off the screen or not numbers:
// the main window still comes up mapped on the screen with a usable size,
// and Alt+F4 ends the program.
TEST_P(ShellRealInput, EveryPlacementTheLastRunSavedGivesAUsableWindow) {
  constexpr const char* kPlacements[] = {"0000 0000 0000 0000",
                                         "0040 0040 0040 0520",
                                         "-99999999 -99999999 99999999 99999999",
                                         "abc",
                                         "0300 0200 0100 0100",
                                         "-9000 -9000 -8000 -8000",
                                         "0100 0100 0101 0101"};
  constexpr int kUsableSide = 100;
  real_ide::FreshConfigFolder config(GetParam() == WindowManager::kNone ? "placement" : "placement_openbox");
  const std::string hiveFile = config.Path() + "/HKEY_CURRENT_USER.reg";
  {
    real_ide::RealIde first(GetParam());
    ASSERT_TRUE(first.Start());
    first.End();
  }
  for (const char* const& placement : kPlacements) {
    SCOPED_TRACE(placement);
    ASSERT_TRUE(SavePlacement(hiveFile, placement)) << "the close saves the placement";
    real_ide::RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start());
    RealDisplay& display = ide.Display();
    const unsigned long xid = ide.MainWindow();
    display.WaitFor([&](const ProgramState&) { return display.IsMapped(xid); }, "the main window mapped",
                    kStartTimeoutMs);
    const mirt_test::ScreenRect frame = display.FrameRect(xid);
    EXPECT_GE(frame.width, kUsableSide);
    EXPECT_GE(frame.height, kUsableSide);
    EXPECT_TRUE(frame.Contains(frame.CenterX(), frame.CenterY()) && frame.CenterX() >= 0 &&
                frame.CenterY() >= 0 && frame.CenterX() < RealDisplay::kScreenWidth &&
                frame.CenterY() < RealDisplay::kScreenHeight)
        << "the window's middle is on the screen: " << frame.x << "," << frame.y << " " << frame.width << "x"
        << frame.height;
    display.SavePicture("placement_" + std::to_string(&placement - kPlacements) +
                        (GetParam() == WindowManager::kNone ? "" : "_openbox"));
    ide.End();
  }
}

// The hive the program wrote on its close, with one document under "Open
// Files": `path` saved at `rect` with show state `status`.
bool SaveOpenFile(const std::string& hiveFile, const std::string& path, const std::string& rect,
                  uint32_t status) {
  constexpr auto kSizeTail = "\\Window size", kOpenFiles = "\\Open Files";
  constexpr uint32_t kText = 1, kNumber = 4;  // REG_SZ, REG_DWORD
  plat::regfile::ParseResult hive = plat::regfile::Parse(mirt_test::ReadFile(hiveFile));
  std::string appKey;
  for (const plat::regfile::Key& key : hive.keys) {
    const std::string tail = kSizeTail;
    if (key.path.size() > tail.size() &&
        key.path.compare(key.path.size() - tail.size(), tail.size(), tail) == 0)
      appKey = key.path.substr(0, key.path.size() - tail.size());
  }
  if (appKey.empty()) return false;
  std::erase_if(hive.keys, [&](const plat::regfile::Key& k) { return k.path == appKey + kOpenFiles; });
  const std::string statusBytes{char(status & 0xff), char(status >> 8 & 0xff), char(status >> 16 & 0xff),
                                char(status >> 24 & 0xff)};
  hive.keys.push_back({appKey + kOpenFiles,
                       {{"1", kText, path + std::string(1, '\0')},
                        {"Rect1", kText, rect + std::string(1, '\0')},
                        {"status1", kNumber, statusBytes}}});
  mirt_test::WriteFile(hiveFile, plat::regfile::Format(hive.keys));
  return true;
}

// Legend: the saved rectangle and show state of the one document of the
// last run, and the picture's name.
struct SavedDocument {
  const char* rect;
  uint32_t status;
  const char* picture;
};
constexpr uint32_t kShowNormal = 1, kHidden = 0;
constexpr SavedDocument kSavedDocuments[] = {
    {"-99999999 -99999999 99999999 99999999", kShowNormal, "reopened_absurd"},
    {"0100 0100 0100 0100", kShowNormal, "reopened_empty"},
    {"5000 5000 5400 5300", kShowNormal, "reopened_off_client"},
    {"0010 0020 0210 0170", kHidden, "reopened_hidden_state"},
};

// Documents the last run saved with a broken placement or a hidden state
// reopen as a child window of a usable size inside the main window.
TEST_P(ShellRealInput, EveryDocumentTheLastRunSavedReopensShown) {
  constexpr auto kFileName = "real file \xc3\xa4.c";
  constexpr int kUsableSide = 100;
  real_ide::FreshConfigFolder config(GetParam() == WindowManager::kNone ? "reopen" : "reopen_openbox");
  const std::string hiveFile = config.Path() + "/HKEY_CURRENT_USER.reg";
  const std::string source =
      mirt_test::WriteFile(mirt_test::MakeTempDir("reopen") + "/" + kFileName, "int real;\n");
  {
    real_ide::RealIde first(GetParam());
    ASSERT_TRUE(first.Start());
    first.End();
  }
  for (const SavedDocument& saved : kSavedDocuments) {
    SCOPED_TRACE(saved.rect);
    ASSERT_TRUE(SaveOpenFile(hiveFile, source, saved.rect, saved.status)) << "the close saves the placement";
    real_ide::RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start());
    RealDisplay& display = ide.Display();
    const ProgramState s = display.WaitFor(
        [&](const ProgramState& st) {
          for (const mirt_test::WindowState& w : st.windows)
            if (w.visible && w.text.rfind(kFileName, 0) == 0) return true;
          return false;
        },
        "the document's window shown", kStartTimeoutMs);
    const mirt_test::WindowState* client = s.Find("MDICLIENT");
    ASSERT_NE(client, nullptr);
    for (const mirt_test::WindowState& w : s.windows) {
      if (!w.visible || w.text.rfind(kFileName, 0) != 0) continue;
      EXPECT_GE(w.rect.width, kUsableSide) << w.text;
      EXPECT_GE(w.rect.height, kUsableSide) << w.text;
      EXPECT_TRUE(client->rect.Contains(w.rect.CenterX(), w.rect.CenterY()))
          << "the document's middle is in the client area: " << w.rect.x << "," << w.rect.y << " "
          << w.rect.width << "x" << w.rect.height;
    }
    display.SavePicture(std::string(saved.picture) + (GetParam() == WindowManager::kNone ? "" : "_openbox"));
    ide.End();
  }
}

// How a document comes up with the IDE: named on its command line, or
// reopened from the last run's "Open Files" with no placement kept.
enum class StartOpen { kCommandLine, kReopened };
// Legend: how the document comes, the pictures' name, the test's.
struct StartDocument {
  StartOpen how;
  const char* picture;
  const char* name;
};
constexpr StartDocument kStartDocuments[] = {
    {StartOpen::kCommandLine, "start_file_command_line", "CommandLine"},
    {StartOpen::kReopened, "start_file_reopened", "Reopened"},
};

void PrintTo(const StartDocument& start, std::ostream* out) { *out << start.name; }

// One test for each window manager and way the document comes: a start
// with a document and a File > Open takes a loaded machine about a minute
// under the sanitizers.
class ShellStartDocument : public ::testing::TestWithParam<std::tuple<WindowManager, StartDocument>> {};

// The first shown document window whose title begins with `file`.
const mirt_test::WindowState* DocumentWindow(const ProgramState& s, const std::string& file) {
  for (const mirt_test::WindowState& w : s.windows)
    if (w.visible && w.parent != "0" && w.text.rfind(file, 0) == 0) return &w;
  return nullptr;
}

// The document `startFile`, opened as `ide` started, and the one File >
// Open opens then (`openedPath`, named `openedFile`) get the same size:
// three quarters of the laid-out client area, not of the frame as it was
// before it was shown maximised. The main window, shown maximised, fills
// the screen with its frame. Pictures under `picture`.
void ExpectStartSizeIsFileOpenSize(real_ide::RealIde& ide, const std::string& startFile,
                                   const std::string& openedPath, const std::string& openedFile,
                                   const std::string& picture) {
  constexpr int kShare = 4;  // the client area's quarters a document takes
  RealDisplay& display = ide.Display();
  ProgramState s = display.WaitFor([&](const ProgramState& p) { return DocumentWindow(p, startFile); },
                                   "the document opened at the start", kStartTimeoutMs);
  const mirt_test::ScreenRect started = DocumentWindow(s, startFile)->rect;
  display.SavePicture(picture);
  const mirt_test::ScreenRect frame = display.FrameRect(ide.MainWindow());
  EXPECT_EQ(frame.width, RealDisplay::kScreenWidth);
  EXPECT_EQ(frame.height, RealDisplay::kScreenHeight);
  ASSERT_TRUE(ide.OpenFileByName(openedPath));
  s = display.WaitFor([&](const ProgramState& p) { return DocumentWindow(p, openedFile); },
                      "the document opened by File > Open");
  const mirt_test::ScreenRect opened = DocumentWindow(s, openedFile)->rect;
  const mirt_test::WindowState* client = s.Find("MDICLIENT");
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(started.width, opened.width);
  EXPECT_EQ(started.height, opened.height);
  EXPECT_GE(started.width, client->rect.width * (kShare - 1) / kShare - kShare);
  EXPECT_GE(started.height, client->rect.height * (kShare - 1) / kShare - kShare);
  display.SavePicture(picture + "_and_opened");
}

constexpr auto kStartFile = "start file \xc3\xa4.c", kOpenedFile = "opened file \xc3\xb6.c";

// A document opened as the IDE starts, with settings of its own, gets the
// size File > Open gives a document.
TEST_P(ShellStartDocument, GetsTheSizeFileOpenGives) {
  const auto& [manager, start] = GetParam();
  const std::string picture =
      std::string(start.picture) + (manager == WindowManager::kOpenbox ? "_openbox" : "");
  const std::string folder = mirt_test::MakeTempDir("start size \xc3\xbc");
  const std::string startPath = mirt_test::WriteFile(folder + "/" + kStartFile, "int start;\n");
  const std::string openedPath = mirt_test::WriteFile(folder + "/" + kOpenedFile, "int opened;\n");
  real_ide::FreshConfigFolder config(picture);
  std::vector<std::string> args;
  if (start.how == StartOpen::kCommandLine) {
    args.push_back(startPath);
  } else {
    {
      real_ide::RealIde first(manager);
      ASSERT_TRUE(first.Start());
      first.End();
    }
    ASSERT_TRUE(SaveOpenFile(config.Path() + "/HKEY_CURRENT_USER.reg", startPath, "", kShowNormal));
  }
  real_ide::RealIde ide(manager);
  ASSERT_TRUE(ide.Start(args));
  ExpectStartSizeIsFileOpenSize(ide, kStartFile, openedPath, kOpenedFile, picture);
  ide.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ShellStartDocument,
                         ::testing::Combine(::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                                            ::testing::ValuesIn(kStartDocuments)),
                         [](const ::testing::TestParamInfo<std::tuple<WindowManager, StartDocument>>& info) {
                           const WindowManager manager = std::get<0>(info.param);
                           return mirt_test::WindowManagerName()(
                                      ::testing::TestParamInfo<WindowManager>(manager, info.index)) +
                                  std::get<1>(info.param).name;
                         });

// Legend: how late the window manager answers the main window's maximised
// show, the pictures' name, and the test's.
struct LateAnswer {
  int lateMs;
  const char* picture;
  const char* name;
};
constexpr LateAnswer kLateAnswers[] = {
    // late for an unloaded desktop, within the layer's wait
    {3000, "late_manager", "WithinTheLayersWait"},
    // after the layer stopped waiting and went on with its guess
    {8000, "late_manager_after_wait", "AfterTheLayersWait"},
};

void PrintTo(const LateAnswer& late, std::ostream* out) { *out << late.name; }

// One test for each answer: a start with a document and a File > Open
// takes a loaded machine about a minute under the sanitizers.
class ShellLateManager : public ::testing::TestWithParam<LateAnswer> {};

// The window manager answers the main window's maximised show late (a
// loaded desktop: openbox stopped until well after the IDE asked): the
// window still ends maximised in the manager's frame, laid out at the size
// it got there, and the document opened at the start gets the size File >
// Open gives.
TEST_P(ShellLateManager, StillGivesTheStartDocumentTheSizeFileOpenGives) {
  const LateAnswer& late = GetParam();
  const std::string folder = mirt_test::MakeTempDir("late manager \xc3\xbc");
  const std::string startPath = mirt_test::WriteFile(folder + "/" + kStartFile, "int start;\n");
  const std::string openedPath = mirt_test::WriteFile(folder + "/" + kOpenedFile, "int opened;\n");
  real_ide::FreshConfigFolder config(late.picture);
  real_ide::RealIde ide(WindowManager::kOpenbox);
  ide.Display().DelayWindowManager(late.lateMs);
  ASSERT_TRUE(ide.Start({startPath}));
  const ProgramState s = ide.Display().Sync();
  const mirt_test::WindowState* main = real_ide::MainWindowOf(s);
  const mirt_test::WindowState* client = s.Find("MDICLIENT");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(
      main->rect.Contains(client->rect.x, client->rect.y) &&
      main->rect.Contains(client->rect.x + client->rect.width - 1, client->rect.y + client->rect.height - 1))
      << "the client area lies in the main window: " << client->rect.x << "," << client->rect.y << " "
      << client->rect.width << "x" << client->rect.height;
  ExpectStartSizeIsFileOpenSize(ide, kStartFile, openedPath, kOpenedFile, late.picture);
  ide.End();
}

INSTANTIATE_TEST_SUITE_P(Answers, ShellLateManager, ::testing::ValuesIn(kLateAnswers),
                         [](const ::testing::TestParamInfo<LateAnswer>& info) { return info.param.name; });

// Legend: a dialog of the IDE, the keys that open it from the main window
// with a document open, its title, whether a person may size it (a file
// dialog), the picture's name.
struct IdeDialog {
  std::vector<std::string> keys;
  const char* title;
  bool sizable;
  const char* picture;
};
const IdeDialog kIdeDialogs[] = {
    {{"alt+h", "Down", "Return"}, "About MIRT", false, "about_frame"},
    {{"alt+f", "Up", "Up", "Return"}, "Editor options", false, "options_frame"},  // File > Options
    {{"ctrl+o"}, "Open A File", true, "open_frame"},
    {{"ctrl+f"}, "Find", false, "find_frame"},
    {{"ctrl+h"}, "Replace", false, "replace_frame"},
};

// A dialog's frame asks for neither a minimise nor a maximise button, is a
// dialog transient for its owner, keeps its size unless a person may size
// it; a window manager then offers no maximising of a dialog of fixed size.
// (openbox 3.6 offers minimising every dialog whatever it asks.)
void ExpectDialogFrame(RealDisplay& display, unsigned long xid, unsigned long owner, bool sizable,
                       WindowManager wm) {
  mirt_test::FrameRequest r = mirt_test::FrameRequestOf(display, xid);
  if (wm == WindowManager::kOpenbox)
    display.WaitFor(
        [&](const ProgramState&) {
          r = mirt_test::FrameRequestOf(display, xid);
          return r.managerAllowsMinimise;
        },
        "the window manager's answer to the dialog's hints");
  EXPECT_EQ(r.type, "_NET_WM_WINDOW_TYPE_DIALOG");
  EXPECT_EQ(r.transientFor, owner);
  EXPECT_FALSE(r.minimise);
  EXPECT_FALSE(r.maximise);
  EXPECT_EQ(r.fixedSize, !sizable);
  if (wm == WindowManager::kOpenbox) {
    EXPECT_EQ(r.managerAllowsMaximise, sizable);
  }
}

// The IDE's dialogs (its own, the toolkit's file dialog, Find and Replace)
// have frames without minimise and maximise buttons; the main window's
// frame has both. So has the message box of a folder named at the start.
TEST_P(ShellRealInput, ADialogsFrameHasNoMinimiseOrMaximise) {
  const bool openbox = GetParam() == WindowManager::kOpenbox;
  const std::string folder = mirt_test::MakeTempDir("dialog frames \xc3\xa4");
  const std::string source = mirt_test::WriteFile(folder + "/frame file \xc3\xb6.c", "int frame;\n");
  {
    real_ide::RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start({source}));
    RealDisplay& display = ide.Display();
    const unsigned long mainXid = ide.MainWindow();
    const mirt_test::FrameRequest main = mirt_test::FrameRequestOf(display, mainXid);
    EXPECT_TRUE(main.minimise && main.maximise && !main.fixedSize);
    for (const IdeDialog& dialog : kIdeDialogs) {
      SCOPED_TRACE(dialog.title);
      for (const std::string& key : dialog.keys) display.Key(key);
      const ProgramState s = display.WaitFor(
          [&](const ProgramState& p) {
            const mirt_test::WindowState* w = p.TopLevelTitled(dialog.title);
            return w && w->xid != 0 && display.IsMapped(w->xid);
          },
          std::string("the dialog ") + dialog.title);
      ExpectDialogFrame(display, s.TopLevelTitled(dialog.title)->xid, mainXid, dialog.sizable, GetParam());
      display.SavePicture(std::string(dialog.picture) + (openbox ? "_openbox" : ""));
      display.WaitForKeysIn(s.TopLevelTitled(dialog.title)->xid, dialog.title);
      display.Key("Escape");
      display.WaitFor([&](const ProgramState& p) { return p.TopLevelTitled(dialog.title) == nullptr; },
                      std::string("the dialog closed: ") + dialog.title);
      ide.KeysBackInMain();
    }
    ide.End();
  }
  // A folder named at the start: the message box that says it is no file.
  RealDisplay display(GetParam());
  ASSERT_TRUE(display.Start(mirt_test::ProgramDir() + "/mirt2", {folder})) << display.Error();
  const ProgramState s = display.WaitFor(
      [&](const ProgramState& p) {
        const mirt_test::WindowState* box = p.Find("#32770");
        return box && box->xid != 0 && display.IsMapped(box->xid) && MainWindowShown(p);
      },
      "the box saying the folder is no file", kStartTimeoutMs);
  ExpectDialogFrame(display, s.Find("#32770")->xid, real_ide::MainWindowXid(s), false, GetParam());
  display.SavePicture(openbox ? "message_box_frame_openbox" : "message_box_frame");
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ShellRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
