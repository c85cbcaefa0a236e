// A board session's screen as a person sees it, on the simulated rack:
// View > Disassembly over the program's source maximised in the main
// window shows what a whole repaint of every window draws; Mark All in the
// disassembly takes the closed Find dialog's picture off the screen at
// once, while it walks the lines. Bare and under openbox.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/app_project/real_ide.h"
#include "tests/debugger_session/board_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_compare.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::ScreenRect;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kBoardRack = "board 0 type=8 interface=0 address=300 irq=10\n";
constexpr auto kInstallationFile = "Q8DEVICE 0\r\nQ8INST demo.exe 77 1 1 0 1180\r\n";
constexpr auto kProjectName = "demo";
constexpr auto kSourceText =
    "/* 1 start */\n\n\n\n\n\n\n\n\nvoid main(void) {\n  counter = 5;\n  helper();\n"
    "  counter = counter + 1;\n}\n\n\n\n\n\nvoid helper(void) {\n  counter = 7;\n}\n";
// Project menu: New Project, Open Project, Close Project, Insert File, Settings, Make, Build All, Install.
constexpr int kInstallItemDowns = 7;
// View menu: Toolbar, Status Bar, Document Tabs, Project Tree, Output, Call
// Stack, Variable Watches, Registers, Disassembly.
constexpr int kDisassemblyItemDowns = 8;
constexpr int kBoardWaitMs = 60000;
constexpr int kCaptionReach = 8;  // a point this far into a document window lies on its caption
constexpr int kCaptionGrab = 40;  // this far from a caption's left end, clear of its icon
constexpr int kFillSlack = 4;     // a maximised child covers the MDI area but for its edges
constexpr auto kFindTitle = "Find";
constexpr long long kFindText = 103, kMarkAll = 101;  // the Find dialog's field and its Mark All
constexpr auto kMarked = "push";                      // in many lines of the disassembly
// How soon after the press on Mark All the screen shows what lay under the
// Find dialog.
constexpr int kUncoveredWithinMs = 1000;

bool HasValue(const ProgramState& s, const std::string& key, const std::string& value) {
  for (const auto& [k, v] : s.values)
    if (k == key && v == value) return true;
  return false;
}

// The document window (the MDI child) around the window with the keys.
const WindowState* FocusedDocument(const ProgramState& s) {
  const WindowState* client = s.Find("MDICLIENT");
  if (!client) return nullptr;
  for (const WindowState* w = s.ByHandle(s.focus); w; w = s.ByHandle(w->parent))
    if (w->parent == client->hwnd) return w;
  return nullptr;
}

bool FillsTheMdiArea(const ProgramState& s, const WindowState* child) {
  const WindowState* client = s.Find("MDICLIENT");
  return child && client && child->rect.x <= client->rect.x + kFillSlack &&
         child->rect.y <= client->rect.y + kFillSlack &&
         child->rect.width >= client->rect.width - kFillSlack &&
         child->rect.height >= client->rect.height - kFillSlack;
}

class BoardScreenJourney : public ::testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override {
    m_config.emplace("MIRT_CONFIG_DIR", mirt_test::MakeTempDir("jscreencfg"));
    m_rack.emplace("MIRT_BOARDS",
                   mirt_test::WriteFile(mirt_test::MakeTempDir("jscreenrack") + "/rack.txt", kBoardRack));
  }
  std::string Picture(const std::string& name) const {
    return name + (GetParam() == WindowManager::kNone ? "" : "_openbox");
  }

  // A board project with the program installed on the rack, its source open
  // and maximised in the main window, a session started and View >
  // Disassembly shown over the source.
  void DisassemblyOverTheMaximisedSource(RealIde& ide) {
    const std::string folder = mirt_test::MakeTempDir("jscreen");
    const std::string projectDir = folder + "/" + kProjectName;
    ASSERT_EQ(mkdir(projectDir.c_str(), 0755), 0);
    mirt_test::WriteFile(projectDir + "/demo.exe", mirt_test::ReadFile(session_test::WriteBoardProgram()));
    mirt_test::WriteFile(projectDir + "/demo.ins", kInstallationFile);
    mirt_test::WriteFile(projectDir + "/" + session_test::kProgramSource, kSourceText);
    RealDisplay& display = ide.Display();
    ASSERT_TRUE(ide.NewBoardProject(folder, kProjectName));
    display.Key("alt+p");
    for (int i = 0; i < kInstallItemDowns; ++i) display.Key("Down");
    display.Key("Return");
    ProgramState s = display.WaitFor(
        [](const ProgramState& p) {
          return HasValue(p, "debug-pane-line", "installation was succesful") ||
                 HasValue(p, "debug-pane-line", "installation failed");
        },
        "the installation's end", kBoardWaitMs);
    ASSERT_TRUE(HasValue(s, "debug-pane-line", "installation was succesful"));

    // The source opened, and maximised by a double click on its caption.
    ASSERT_TRUE(ide.OpenFileByName(session_test::kProgramSource));
    s = display.WaitFor([](const ProgramState& p) { return FocusedDocument(p) != nullptr; }, "the source");
    const WindowState* source = FocusedDocument(s);
    const std::string sourceHwnd = source->hwnd;
    display.WaitForClickable(ide.MainWindow(), "the main window");
    display.DoubleClick(source->rect.x + kCaptionGrab, source->rect.y + kCaptionReach);
    display.WaitFor([&](const ProgramState& p) { return FillsTheMdiArea(p, p.ByHandle(sourceHwnd)); },
                    "the source maximised");

    // Debug > Start Debugging, then View > Disassembly.
    ide.KeysBackInMain();
    display.Key("alt+d");
    display.Key("Return");
    display.WaitFor([](const ProgramState& p) { return HasValue(p, "debug-session", "1"); }, "the session",
                    kBoardWaitMs);
    ASSERT_FALSE(HasFailure());
    display.Key("alt+v");
    for (int i = 0; i < kDisassemblyItemDowns; ++i) display.Key("Down");
    display.Key("Return");
    display.WaitFor([](const ProgramState& p) { return !p.Value("disass-execution-line").empty(); },
                    "the disassembly at the program's entry", kBoardWaitMs);
  }

  std::optional<mirt_test::ScopedEnv> m_config, m_rack;
};

TEST_P(BoardScreenJourney, DisassemblyOverAMaximisedSourceIsDrawnWhole) {
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  DisassemblyOverTheMaximisedSource(ide);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(mirt_test::DifferenceFromWholeRepaint(ide.Display(), Picture("board_disassembly_over_source")),
            "");
}

// Mark All closes the Find dialog and walks every line of the disassembly:
// what the dialog covered shows again at once, not once the walk is done.
TEST_P(BoardScreenJourney, MarkAllInTheDisassemblyTakesTheFindDialogOffTheScreenAtOnce) {
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  DisassemblyOverTheMaximisedSource(ide);
  ASSERT_FALSE(HasFailure());
  RealDisplay& display = ide.Display();
  display.Key("ctrl+f");
  ProgramState s = ide.SettledDialog(kFindTitle);
  display.WaitForKeysInTopLevel(kFindTitle, "the keys in the Find dialog");
  display.Type(kMarked);
  s = ide.WaitForControlText(kFindTitle, kFindText, kMarked);
  s = display.SyncRepaintedWhole();
  const WindowState* dialog = real_ide::Dialog(s, kFindTitle);
  const WindowState* markAll = dialog ? real_ide::Control(s, *dialog, kMarkAll) : nullptr;
  ASSERT_TRUE(dialog && markAll);
  const ScreenRect area = display.FrameRect(dialog->xid);
  const std::vector<unsigned> withTheDialog = display.Pixels(area);
  display.Click(markAll->rect.CenterX(), markAll->rect.CenterY());
  // From the press on, the screen is read without waiting for the program.
  const auto pressed = std::chrono::steady_clock::now();
  bool uncovered = false;
  long long uncoveredMs = 0;
  while (!uncovered && uncoveredMs <= kBoardWaitMs) {
    uncovered = display.PixelsNow(area) != withTheDialog;
    uncoveredMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed)
            .count();
  }
  display.SavePicture(Picture("board_mark_all_uncovered"));
  ASSERT_TRUE(uncovered) << "the dialog's picture stayed";
  EXPECT_LE(uncoveredMs, kUncoveredWithinMs) << "the Find dialog's picture stayed " << uncoveredMs << " ms";
  EXPECT_EQ(mirt_test::DifferenceFromWholeRepaint(display, Picture("board_mark_all")), "");
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BoardScreenJourney,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
