// A board project on the simulated rack, as a person works with it: New
// Project for a TESSERA board with the installation's defaults (the
// Connection page shows no kernel folder), Install through the installation
// file, Start Debugging, the memory tool paged with the keys, the disassembly at the
// program's entry with a breakpoint on main's first instruction, Go to it,
// the Registers bar, End Debugging. The next day the source is opened and a
// breakpoint put on a line of main; the day after, the breakpoint is still
// there, the session stops at it, and Go runs on to "End of Program reached".
//
// Three sessions in a row by the same IDE each stop at the breakpoint.
//
// The rack comes from the file MIRT_BOARDS names, as a user configures the
// simulated boards. The Borland toolchain is not on this machine: the
// program that its build would make is put beside the project as demo.exe.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/debugger_session/board_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::Control;
using real_ide::Dialog;
using real_ide::kSettingsTitle;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::ScreenRect;
using real_ide::WindowManager;
using real_ide::WindowState;

// One TESSERA-4/486 board, number 0, at port 300.
constexpr auto kBoardRack = "board 0 type=8 interface=0 address=300 irq=10\n";
// The program goes to task 1, the project's debuggee task; its number,
// interrupt and flags are those the program is built for.
constexpr auto kInstallationFile = "Q8DEVICE 0\r\nQ8INST demo.exe 77 1 1 0 1180\r\n";
constexpr auto kProjectName = "demo";

constexpr long long kKernelPath = 1143;
// Project menu: New Project, Open Project, CloseProject, Insert File Into
// Project, Settings, Make, Build All, Install (separators are skipped).
constexpr int kInstallItemDowns = 7;
// View menu: Toolbar, Status Bar, Document Tabs, Project Tree, Output, Call
// Stack, Variable Watches, Registers, Disassembly, Memory.
constexpr int kRegistersItemDowns = 7, kDisassemblyItemDowns = 8, kMemoryItemDowns = 9;
// The page tree with its branches closed: General, Connection, ...
constexpr int kConnectionItemDowns = 1;

constexpr long long kMemoryList = 1017;
constexpr long long kStatusBarId = 59393;  // AFX_IDW_STATUS_BAR
// The memory tool shows 0xA0 bytes a page; its rows begin "XXXXXXXX:".
constexpr unsigned long kMemoryPageBytes = 0xA0;
constexpr size_t kMemoryAddressDigits = 8;
// main's first instruction: its distance from the entry, the lines the
// caret passes at most on the way, and the instruction pointer there in
// the Registers bar.
constexpr unsigned long kMainOffset = session_test::kMainOffset;
constexpr int kMainDownsAtMost = 40;
constexpr auto kMainIp = "IP=0x0020";
constexpr int kBoardWaitMs = 60000;

constexpr auto kConfigVariable = "MIRT_CONFIG_DIR", kRackVariable = "MIRT_BOARDS";

// The program's source as its debug information numbers it: main's line
// 13 adds one to the counter after helper has run.
constexpr auto kSourceText =
    "/* 1 start */\n\n\n\n\n\n\n\n\nvoid main(void) {\n  counter = 5;\n  helper();\n"
    "  counter = counter + 1;\n}\n\n\n\n\n\nvoid helper(void) {\n  counter = 7;\n}\n";
constexpr int kBreakLine = 13;
constexpr int kStartQuestionsAtMost = 3;
constexpr auto kEndCaption = "Message", kEndText = "End of Program reached";

bool HasValue(const ProgramState& s, const std::string& key, const std::string& value) {
  for (const auto& [k, v] : s.values)
    if (k == key && v == value) return true;
  return false;
}

auto Shows(const std::string& key, const std::string& value) {
  return [key, value](const ProgramState& p) { return HasValue(p, key, value); };
}

// Every line of the program's report under `key`, one a line.
std::string Lines(const ProgramState& s, const std::string& key) {
  std::string all;
  for (const auto& [k, v] : s.values)
    if (k == key) all += v + "\n";
  return all;
}

// The address at the start of a memory row.
unsigned long RowAddress(const std::string& row) {
  return row.size() < kMemoryAddressDigits ? 0 : std::stoul(row.substr(0, kMemoryAddressDigits), nullptr, 16);
}

// The disassembly's row of line `number`: its rectangle and text.
bool DisassemblyRow(const ProgramState& s, const std::string& number, ScreenRect& r, std::string& text) {
  for (const auto& [k, v] : s.values) {
    if (k != "disass-line") continue;
    // "x y w h number text"
    std::istringstream in(v);
    std::string n;
    in >> r.x >> r.y >> r.width >> r.height >> n >> std::ws;
    std::getline(in, text);
    if (n == number) return true;
  }
  return false;
}

// The linear address a disassembly line begins with ("00010100: push cs").
unsigned long LineAddress(const std::string& text) { return std::stoul(text, nullptr, 16); }

std::string AddressText(unsigned long address) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lx:", address);
  return text;
}

class BoardProjectJourney : public ::testing::TestWithParam<WindowManager> {
 protected:
  // The IDE starts with a profile of its own and the rack of one board.
  void SetUp() override {
    m_config.emplace(kConfigVariable, mirt_test::MakeTempDir("jboardcfg"));
    m_rack.emplace(kRackVariable,
                   mirt_test::WriteFile(mirt_test::MakeTempDir("jboardrack") + "/rack.txt", kBoardRack));
  }

  std::string Picture(const std::string& name) const {
    return name + (GetParam() == WindowManager::kNone ? "" : "_openbox");
  }

  std::optional<mirt_test::ScopedEnv> m_config, m_rack;
};

TEST_P(BoardProjectJourney, NewProjectInstallMemoryDisassemblyBreakpointRegisters) {
  // The folder holds what the build made: the program and its
  // installation file.
  const std::string folder = mirt_test::MakeTempDir("jboard");
  const std::string projectDir = folder + "/" + kProjectName;
  ASSERT_EQ(mkdir(projectDir.c_str(), 0755), 0);
  mirt_test::WriteFile(projectDir + "/demo.exe", mirt_test::ReadFile(session_test::WriteBoardProgram()));
  mirt_test::WriteFile(projectDir + "/demo.ins", kInstallationFile);

  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  RealDisplay& display = ide.Display();
  ASSERT_TRUE(ide.NewBoardProject(folder, kProjectName));

  // Project > Settings, Connection page: a new project leaves the kernel
  // folder empty, which means the installation's own kernel programs.
  ProgramState s = ide.OpenSettingsPage(kConnectionItemDowns, kKernelPath, "the Connection page");
  const WindowState* path = Control(s, *Dialog(s, kSettingsTitle), kKernelPath);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->text, "");
  display.SavePicture(Picture("journey_board_kernel_path"));
  ide.PressOk(kSettingsTitle);
  const std::string project = mirt_test::ReadFile(projectDir + "/demo.kpj");
  EXPECT_NE(project.find("KERNELDIR=\r\n"), std::string::npos) << project;

  // Project > Install runs the installation file on the board.
  display.Key("alt+p");
  for (int i = 0; i < kInstallItemDowns; ++i) display.Key("Down");
  display.Key("Return");
  s = display.WaitFor(
      [](const ProgramState& p) {
        return HasValue(p, "debug-pane-line", "installation was succesful") ||
               HasValue(p, "debug-pane-line", "installation failed");
      },
      "the installation's end", kBoardWaitMs);
  ASSERT_TRUE(HasValue(s, "debug-pane-line", "installation was succesful")) << Lines(s, "debug-pane-line");
  display.SavePicture(Picture("journey_board_installed"));

  // Debug > Start Debugging: the kernel goes onto the board and the
  // program waits at its start.
  display.Key("alt+d");
  display.Key("Return");
  s = display.WaitFor(Shows("debug-session", "1"), "the session", kBoardWaitMs);
  ASSERT_FALSE(HasFailure()) << Lines(s, "debug-pane-line");
  EXPECT_TRUE(HasValue(s, "debug-pane-line", "debug kernel succesfully installed"))
      << Lines(s, "debug-pane-line");

  // View > Memory; Page Down in its list shows the next page.
  display.Key("alt+v");
  for (int i = 0; i < kMemoryItemDowns; ++i) display.Key("Down");
  display.Key("Return");
  s = display.WaitFor([](const ProgramState& p) { return !p.Value("memory-first-row").empty(); },
                      "the memory tool");
  const unsigned long firstPage = RowAddress(s.Value("memory-first-row"));
  const WindowState* list = s.Find("LISTBOX", kMemoryList);
  ASSERT_NE(list, nullptr);
  const WindowState* tool = s.ByHandle(list->parent);
  ASSERT_NE(tool, nullptr);
  const std::string toolTitle = tool->text;
  s = ide.SettledDialog(toolTitle);
  ASSERT_TRUE(ide.ClickControl(s, toolTitle, kMemoryList));
  display.Key("Next");
  s = display.WaitFor(
      [firstPage](const ProgramState& p) {
        return RowAddress(p.Value("memory-first-row")) == firstPage + kMemoryPageBytes;
      },
      "the next page");
  ASSERT_FALSE(HasFailure());
  display.SavePicture(Picture("journey_board_memory"));
  // A click on the main window's status bar makes it the active window; the
  // display alone then activates the memory tool again (its frame's title
  // clicked, or without a window manager the server's focus given): the keys
  // go to its list, which pages on, and Escape closes it.
  const WindowState* toolNow = real_ide::Dialog(s, toolTitle);
  ASSERT_TRUE(toolNow && toolNow->xid);
  const unsigned long toolXid = toolNow->xid;
  const WindowState* status = s.Find("AfxControlBar42", kStatusBarId);
  ASSERT_NE(status, nullptr);
  const std::string mainHwnd = real_ide::MainWindowOf(s)->hwnd;
  display.Click(status->rect.x + status->rect.width / 3, status->rect.CenterY());
  display.WaitFor(
      [&](const ProgramState& p) { return p.active == mainHwnd && display.HasInputFocus(ide.MainWindow()); },
      "the main window active");
  display.ActivateByTheDisplay(toolXid);
  display.WaitFor([&](const ProgramState&) { return display.HasInputFocus(toolXid); },
                  "the display's keys in the memory tool");
  display.Key("Next");
  display.WaitFor(
      [firstPage](const ProgramState& p) {
        return RowAddress(p.Value("memory-first-row")) == firstPage + 2 * kMemoryPageBytes;
      },
      "the page after the next");
  display.Key("Escape");
  display.WaitFor([](const ProgramState& p) { return p.Value("memory-first-row").empty(); },
                  "the memory tool closed");
  // The keys come back to the main window in its own time (a window manager's too).
  ide.KeysBackInMain();

  // View > Disassembly opens at the program's entry, marked as the
  // execution line; the caret keys go down to main's first instruction,
  // where F9 puts a breakpoint.
  display.Key("alt+v");
  for (int i = 0; i < kDisassemblyItemDowns; ++i) display.Key("Down");
  display.Key("Return");
  std::string entryLine, entryText;
  ScreenRect entryRow;
  s = display.WaitFor(
      [&](const ProgramState& p) {
        entryLine = p.Value("disass-execution-line");
        return !entryLine.empty() && DisassemblyRow(p, entryLine, entryRow, entryText);
      },
      "the entry in the disassembly", kBoardWaitMs);
  ASSERT_FALSE(HasFailure());
  display.SavePicture(Picture("journey_board_disassembly"));
  const std::string mainText = AddressText(LineAddress(entryText) + kMainOffset);
  // The caret starts on the entry: a click there, once the main window has
  // the keys, gives them to the view, and Down moves the caret.
  display.WaitForClickable(ide.MainWindow(), "the main window");
  display.Click(entryRow.x + entryRow.width / 2, entryRow.CenterY());
  display.Key("Down");
  s = display.WaitFor(
      [&entryLine](const ProgramState& p) { return p.Value("disass-caret-line") != entryLine; },
      "the disassembly's caret moved by Down");
  std::string mainLine;
  for (int i = 0; i < kMainDownsAtMost && mainLine.empty(); ++i) {
    const std::string caret = s.Value("disass-caret-line");
    std::string text;
    ScreenRect row;
    if (DisassemblyRow(s, caret, row, text) && text.rfind(mainText, 0) == 0) {
      mainLine = caret;
      break;
    }
    display.Key("Down");
    s = display.Sync();
  }
  ASSERT_FALSE(mainLine.empty()) << "no line " << mainText << " below the entry";
  display.Key("F9");
  display.WaitFor(Shows("disass-breakpoint-line", mainLine), "the breakpoint mark");
  ASSERT_FALSE(HasFailure());

  // Go runs the program on the board's kernel to the breakpoint.
  display.Key("F5");
  s = display.WaitFor(Shows("disass-execution-line", mainLine), "the stop on main", kBoardWaitMs);
  ASSERT_FALSE(HasFailure()) << Lines(s, "debug-pane-line");

  // View > Registers shows the instruction pointer there.
  display.Key("alt+v");
  for (int i = 0; i < kRegistersItemDowns; ++i) display.Key("Down");
  display.Key("Return");
  s = display.WaitFor(Shows("register", kMainIp), "the registers at main", kBoardWaitMs);
  display.SavePicture(Picture("journey_board_registers"));

  // Debug > End Debugging.
  display.Key("shift+F5");
  s = display.WaitFor(Shows("debug-session", "0"), "the end of the session", kBoardWaitMs);
  EXPECT_TRUE(HasValue(s, "debug-pane-line", "End of debugging")) << Lines(s, "debug-pane-line");
  ide.End();

  // The next day the program's source is opened with the IDE, which brings
  // back the project; F9 on a line of main puts a breakpoint there.
  const std::string source =
      mirt_test::WriteFile(projectDir + "/" + session_test::kProgramSource, kSourceText);
  {
    RealIde day2(GetParam());
    ASSERT_TRUE(day2.Start({source}));
    day2.Display().WaitFor(
        [](const ProgramState& p) {
          return !p.Value("source-caret-line").empty() && !p.Value("project-tree-item").empty();
        },
        "the source and the project", real_ide::kStartWaitMs);
    // The editor's window is small: the caret goes down from the first line.
    ASSERT_TRUE(day2.ClickSourceLine(1));
    for (int line = 1; line < kBreakLine; ++line) day2.Display().Key("Down");
    day2.Display().WaitFor(Shows("source-caret-line", std::to_string(kBreakLine)),
                           "the caret on main's line");
    day2.Display().Key("F9");
    day2.Display().WaitFor(Shows("source-breakpoint-line", std::to_string(kBreakLine)),
                           "the breakpoint mark");
    ASSERT_FALSE(HasFailure());
    day2.End();
  }

  // Another start: the breakpoint is kept. The session runs to it and on to
  // the program's end, which a message box tells.
  RealIde day3(GetParam());
  ASSERT_TRUE(day3.Start());
  RealDisplay& again = day3.Display();
  again.WaitFor(Shows("source-breakpoint-line", std::to_string(kBreakLine)), "the breakpoint kept",
                real_ide::kStartWaitMs);
  ASSERT_FALSE(HasFailure());
  // The rack started afresh with this run of the IDE: the session's start
  // asks to put the program on the board again, and Yes (the default) runs
  // the installation file.
  again.Key("alt+d");
  again.Key("Return");
  for (int question = 0; question < kStartQuestionsAtMost; ++question) {
    s = again.WaitFor(
        [](const ProgramState& p) {
          return HasValue(p, "debug-session", "1") || p.Find("#32770") != nullptr;
        },
        "the session or its question", kBoardWaitMs);
    if (HasValue(s, "debug-session", "1") || HasFailure()) break;
    again.SavePicture(Picture("journey_board_start_question"));
    again.Key("Return");
    again.WaitFor([](const ProgramState& p) { return p.Find("#32770") == nullptr; }, "the question answered");
  }
  again.WaitFor(Shows("debug-session", "1"), "the session again", kBoardWaitMs);
  ASSERT_FALSE(HasFailure());
  // Go after the question: the window manager gives the keys back to the
  // main window in its own time.
  day3.KeysBackInMain();
  again.Key("F5");
  again.WaitFor(Shows("source-execution-line", std::to_string(kBreakLine)), "the stop at the kept breakpoint",
                kBoardWaitMs);
  ASSERT_FALSE(HasFailure());
  again.Key("F5");
  s = again.WaitFor([](const ProgramState& p) { return real_ide::Dialog(p, kEndCaption) != nullptr; },
                    "the end of the program", kBoardWaitMs);
  const WindowState* box = real_ide::Dialog(s, kEndCaption);
  ASSERT_NE(box, nullptr);
  bool told = false;
  for (const WindowState& w : s.windows)
    if (w.parent == box->hwnd && w.text == kEndText) told = true;
  EXPECT_TRUE(told) << "no \"" << kEndText << "\" in the box";
  again.SavePicture(Picture("journey_board_program_end"));
  again.Key("Return");
  again.WaitFor([](const ProgramState& p) { return real_ide::Dialog(p, kEndCaption) == nullptr; },
                "the box closed");
  // The keys go back to the main window once the box has gone.
  const unsigned long mainWindow = day3.MainWindow();
  again.WaitFor([&again, mainWindow](const ProgramState&) { return again.HasInputFocus(mainWindow); },
                "the keys back in the main window");
  again.Key("shift+F5");
  again.WaitFor(Shows("debug-session", "0"), "the end of the second session", kBoardWaitMs);
  day3.End();
}

// Three sessions in a row with the program left on the board, each stopping
// at the breakpoint on main's line: the first runs on to the program's end,
// the second is ended while it stands at the mark, the third comes after
// that.
TEST_P(BoardProjectJourney, EverySessionStopsAtTheMarkHoweverTheLastEnded) {
  const std::string folder = mirt_test::MakeTempDir("jboard3");
  const std::string projectDir = folder + "/" + kProjectName;
  ASSERT_EQ(mkdir(projectDir.c_str(), 0755), 0);
  mirt_test::WriteFile(projectDir + "/demo.exe", mirt_test::ReadFile(session_test::WriteBoardProgram()));
  mirt_test::WriteFile(projectDir + "/demo.ins", kInstallationFile);
  const std::string source =
      mirt_test::WriteFile(projectDir + "/" + session_test::kProgramSource, kSourceText);

  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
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
  ASSERT_TRUE(HasValue(s, "debug-pane-line", "installation was succesful")) << Lines(s, "debug-pane-line");

  // The source opened; F9 on main's line (the caret goes down from the first line).
  // File > Open starts in the project's folder: the source's name is enough.
  ASSERT_TRUE(ide.OpenFileByName(session_test::kProgramSource));
  ASSERT_TRUE(ide.ClickSourceLine(1));
  for (int line = 1; line < kBreakLine; ++line) display.Key("Down");
  display.WaitFor(Shows("source-caret-line", std::to_string(kBreakLine)), "the caret on main's line");
  display.Key("F9");
  display.WaitFor(Shows("source-breakpoint-line", std::to_string(kBreakLine)), "the breakpoint mark");
  ASSERT_FALSE(HasFailure());

  const struct {
    const char* name;
    bool runToEnd;  // F5 once more after the stop, to the program's end
  } kSessions[] = {{"first", true}, {"second", false}, {"third", false}};
  for (const auto& session : kSessions) {
    SCOPED_TRACE(session.name);
    ide.KeysBackInMain();
    display.Key("alt+d");
    display.Key("Return");  // Start Debugging
    s = display.WaitFor(Shows("debug-session", "1"), "the session", kBoardWaitMs);
    ASSERT_FALSE(HasFailure()) << Lines(s, "debug-pane-line");
    display.Key("F5");
    s = display.WaitFor(
        [](const ProgramState& p) {
          return !p.Value("source-execution-line").empty() || real_ide::Dialog(p, kEndCaption) != nullptr;
        },
        "a stop or the program's end", kBoardWaitMs);
    ASSERT_EQ(s.Value("source-execution-line"), std::to_string(kBreakLine)) << Lines(s, "debug-pane-line");
    display.SavePicture(Picture(std::string("journey_board_session_") + session.name));
    if (session.runToEnd) {
      display.Key("F5");
      s = display.WaitFor([](const ProgramState& p) { return real_ide::Dialog(p, kEndCaption) != nullptr; },
                          "the end of the program", kBoardWaitMs);
      const WindowState* box = real_ide::Dialog(s, kEndCaption);
      ASSERT_NE(box, nullptr);
      display.WaitForKeysIn(box->xid, "the keys in the box");
      display.Key("Return");
      display.WaitFor([](const ProgramState& p) { return real_ide::Dialog(p, kEndCaption) == nullptr; },
                      "the box closed");
      ide.KeysBackInMain();
    }
    display.Key("shift+F5");
    display.WaitFor(Shows("debug-session", "0"), "the end of the session", kBoardWaitMs);
    ASSERT_FALSE(HasFailure());
  }
  // The new project is saved at the exit.
  ide.ExitSaving();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BoardProjectJourney,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
