// The IDE program under a real X server: its main window comes up and
// Alt+F4 closes it, ending the program, whatever placement the last run
// saved.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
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
  display.WaitFor(MainWindowShown, "the main window", kStartTimeoutMs);
  display.SavePicture(GetParam() == WindowManager::kNone ? "mirt2_started" : "mirt2_started_openbox");
  display.Key("alt+F4");
  EXPECT_TRUE(display.WaitForExit());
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

// Whether the window's frame offers minimise and maximise: the actions the
// window manager allows, or without one the decorations the window asks for.
bool OffersMinimiseOrMaximise(RealDisplay& display, unsigned long xid, WindowManager wm) {
  if (wm == WindowManager::kOpenbox) {
    for (const std::string& action : display.Property(xid, "_NET_WM_ALLOWED_ACTIONS"))
      if (action == "_NET_WM_ACTION_MINIMIZE" || action.rfind("_NET_WM_ACTION_MAXIMIZE", 0) == 0) return true;
    return false;
  }
  // Flags, functions, decorations: without decorations given, a frame has them all.
  constexpr long kDecorationsGiven = 2, kMinimiseDecoration = 0x20, kMaximiseDecoration = 0x40;
  const std::vector<std::string> hints = display.Property(xid, "_MOTIF_WM_HINTS");
  if (hints.size() < 3 || !(std::stol(hints[0]) & kDecorationsGiven)) return true;
  return (std::stol(hints[2]) & (kMinimiseDecoration | kMaximiseDecoration)) != 0;
}

// A modal dialog (Help > About) has neither a minimise nor a maximise
// button; the main window has both.
TEST_P(ShellRealInput, AModalDialogsFrameHasNoMinimiseOrMaximise) {
  constexpr auto kAboutTitle = "About MIRT";
  if (GetParam() == WindowManager::kOpenbox)
    GTEST_SKIP() << "openbox still offers both on most runs though the hints say neither";
  real_ide::RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  RealDisplay& display = ide.Display();
  const unsigned long mainXid = ide.MainWindow();
  display.Key("alt+h");
  display.Key("Down");
  display.Key("Return");
  const ProgramState s = ide.SettledDialog(kAboutTitle);
  const mirt_test::WindowState* about = s.TopLevelTitled(kAboutTitle);
  ASSERT_NE(about, nullptr);
  ASSERT_NE(about->xid, 0u);
  // The window manager reads the hints once it manages the window, in its own time.
  display.WaitFor(
      [&](const ProgramState&) { return !OffersMinimiseOrMaximise(display, about->xid, GetParam()); },
      "the dialog's frame without minimise and maximise");
  EXPECT_TRUE(OffersMinimiseOrMaximise(display, mainXid, GetParam()));
  display.SavePicture(GetParam() == WindowManager::kNone ? "about_frame" : "about_frame_openbox");
  display.Key("Escape");
  display.WaitFor([&](const ProgramState& p) { return p.TopLevelTitled(kAboutTitle) == nullptr; },
                  "the About box closed");
  ide.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ShellRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
