// Debugging in the IDE under a real X server, as a person does it: the
// tool bar's Make builds a host-gcc project, its Step Over starts gdb and
// stops in main, a click and the caret keys reach a line where F9 sets a
// breakpoint, F5 runs to it (the execution mark), a watch from the Debug
// menu, F10 steps over and the watch changes; the commands gdb does
// nothing for (Step Out, Run To Cursor, Reset, Set IP, the I/O ports) are
// greyed, say why in the status bar and leave the execution mark where it
// is; Shift+F5 ends the session and leaves none of gdb's own questions in
// the Build pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/bar_reach.h"
#include "tests/support/host_debug_program.h"
#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::kGripperReach;
using real_ide::HasValue;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::Reported;
using real_ide::ScreenRect;
using real_ide::Shows;
using real_ide::WindowManager;

constexpr int kMainFirstLine = mirt_test::kHostMainFirstLine, kCallLine = mirt_test::kHostCallLine,
              kPrintLine = mirt_test::kHostPrintLine;
constexpr auto kDebugSource = mirt_test::kHostDebugProgram;
constexpr auto kDebugProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nSOURCEFILES=demo.c \r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nCFLAGS=-g "
    "-O0\r\nOBJSUFFIX=o\r\nCARDCLASS=QJX\r\nCARDNUMBER=0\r\n";
constexpr auto kWatchBefore = "total=0", kWatchAfter = "total=3";
constexpr int kDebugWaitMs = 60000;
// The Debug menu's items by their place (separators counted) and the
// keys of those that have one.
constexpr int kResetItem = 4, kRunToCursorItem = 9, kSetIpItem = 10, kIoPortsItem = 16;
constexpr auto kRunToCursorKey = "ctrl+F10";
constexpr auto kGdbSessionReason = "gdb session";
constexpr auto kGdbKillQuestion = "Kill the program being debugged?";
constexpr int kMenuSteps = 20;
constexpr auto kIoPortTitle = "I/O-Port Access";

class DebugRealInput : public ::testing::TestWithParam<WindowManager> {};

std::string StatusText(const ProgramState& s) { return s.Value("status-text"); }

// The hot item of the open popup menu ("menu BAR HOT"), -1 when none.
int MenuHot(const ProgramState& s) {
  const std::string v = s.Value("menu");
  const size_t blank = v.rfind(' ');
  return blank == std::string::npos ? -1 : std::stoi(v.substr(blank + 1));
}

// Debug menu item `item` made hot from the keyboard: the state then.
ProgramState DebugMenuItem(RealDisplay& display, int item) {
  display.Key("alt+d");
  ProgramState s = display.Sync();
  for (int i = 0; i < kMenuSteps && MenuHot(s) != item; ++i) {
    display.Key("Down");
    s = display.Sync();
  }
  EXPECT_EQ(MenuHot(s), item) << s.Value("menu");
  return s;
}

TEST_P(DebugRealInput, BuildBreakStepWatchAndStop) {
  const std::string folder = mirt_test::MakeTempDir("debugreal");
  mirt_test::WriteFile(folder + "/demo.c", kDebugSource);
  const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", kDebugProject);
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start({project}));
  RealDisplay& display = ide.Display();
  ProgramState s = ide.Make();
  ASSERT_NE(s.Value("build-pane-last-line").find("successfully"), std::string::npos)
      << s.Value("build-pane-last-line");

  // The tool bar's Step Over without a session starts gdb and stops at
  // main's first line.
  ScreenRect stepButton;
  ASSERT_TRUE(Reported(s, "toolbar-button", "32780", stepButton));
  display.Click(stepButton.CenterX(), stepButton.CenterY());
  display.WaitFor(Shows("source-execution-line", std::to_string(kMainFirstLine)), "the stop in main",
                  kDebugWaitMs);
  s = display.Sync();
  // A click on the line before main's first (main's opening line, shown
  // in the smallest frame too), then the caret goes down to the call. The
  // stop put the caret on main's first line, so the caret on the clicked
  // line shows the click was taken: a window manager may hold a click a
  // while and let keys typed after it through first.
  constexpr int kClickedLine = kMainFirstLine - 1;
  ScreenRect clicked;
  ASSERT_TRUE(Reported(s, "source-line", std::to_string(kClickedLine), clicked));
  display.Click(clicked.x + clicked.width / 2, clicked.CenterY());
  display.WaitFor(Shows("source-caret-line", std::to_string(kClickedLine)), "the caret on the clicked line");
  for (int line = kClickedLine; line < kCallLine; ++line) display.Key("Down");
  display.WaitFor(Shows("source-caret-line", std::to_string(kCallLine)), "the caret on the call");
  display.Key("F9");
  display.WaitFor(Shows("source-breakpoint-line", std::to_string(kCallLine)), "the breakpoint mark");

  display.Key("F5");
  display.WaitFor(Shows("source-execution-line", std::to_string(kCallLine)), "the stop at the breakpoint",
                  kDebugWaitMs);

  ide.WatchExpression("total");
  display.WaitFor(Shows("watch", kWatchBefore), "the watch's first value", kDebugWaitMs);

  display.Key("F10");
  display.WaitFor(Shows("source-execution-line", std::to_string(kPrintLine)), "the step over", kDebugWaitMs);
  s = display.WaitFor(Shows("watch", kWatchAfter), "the watch's new value", kDebugWaitMs);
  EXPECT_TRUE(HasValue(s, "debug-session", "1"));
  display.SavePicture(GetParam() == WindowManager::kNone ? "debug_stopped" : "debug_stopped_openbox");

  // gdb does nothing for these: their keys leave the mark where the
  // program stands.
  display.Key(kRunToCursorKey);
  s = display.Sync();
  EXPECT_TRUE(HasValue(s, "source-execution-line", std::to_string(kPrintLine)));
  // In the menu each is greyed with the reason in the status bar; Return
  // on it does nothing.
  for (int item : {kResetItem, kRunToCursorItem, kSetIpItem, kIoPortsItem}) {
    s = DebugMenuItem(display, item);
    EXPECT_NE(StatusText(s).find(kGdbSessionReason), std::string::npos) << item << ": " << StatusText(s);
    display.Key("Return");
    display.Key("Escape");
    display.Key("Escape");
    s = display.WaitFor([](const ProgramState& p) { return MenuHot(p) < 0; }, "the menu closed");
    EXPECT_TRUE(HasValue(s, "source-execution-line", std::to_string(kPrintLine))) << item;
    EXPECT_TRUE(HasValue(s, "debug-session", "1")) << item;
    EXPECT_EQ(s.TopLevelTitled(kIoPortTitle), nullptr) << item;
  }

  s = display.WaitFor(Shows("source-has-keys", "1"), "the keys in the source");
  display.Key("shift+F5");
  s = display.WaitFor(Shows("debug-session", "0"), "the end of the session", kDebugWaitMs);
  for (const auto& [k, v] : s.values) EXPECT_NE(k, "source-execution-line") << v;
  // The keys stay in the source that had them, not in the Debug pane.
  EXPECT_TRUE(HasValue(s, "source-has-keys", "1")) << "focus " << s.focus;
  EXPECT_EQ(real_ide::BuildPaneLineWith(s, kGdbKillQuestion), "") << real_ide::BuildPaneLines(s);

  real_ide::AltF4KeepingChanges(display);
  EXPECT_FALSE(display.ProgramRunning());
}

// The id of the window that has the keys, -1 when none of the program's.
long long FocusId(const ProgramState& s) {
  const real_ide::WindowState* w = s.ByHandle(s.focus);
  return w ? w->id : -1;
}

std::function<bool(const ProgramState&)> KeysIn(long long id) {
  return [id](const ProgramState& p) { return FocusId(p) == id; };
}

constexpr long long kProjectTreeId = 3097, kBuildPaneId = 3093, kDebugPaneId = 3094;
// Line 4 uses a name nobody declared.
constexpr auto kBrokenSource =
    "int main(void)\n"
    "{\n"
    "  int total = 0;\n"
    "  total = total + missing;\n"
    "  return total;\n"
    "}\n";
constexpr int kErrorLine = 4;
constexpr auto kTwoSourceProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nSOURCEFILES=demo.c more.c \r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nCFLAGS=-g "
    "-O0\r\nOBJSUFFIX=o\r\nCARDCLASS=QJX\r\nCARDNUMBER=0\r\n";
constexpr auto kErrorAt = "demo.c:4:";

// The document window (an MDI child's title) whose view has the keys, ""
// when the keys are in no document.
std::string DocumentWithKeys(const ProgramState& s) {
  const real_ide::WindowState* client = s.Find("MDICLIENT");
  for (const real_ide::WindowState* w = s.ByHandle(s.focus); w && client; w = s.ByHandle(w->parent))
    if (w->parent == client->hwnd) return w->text;
  return "";
}

std::function<bool(const ProgramState&)> KeysInDocument(const std::string& file) {
  return [file](const ProgramState& p) {
    return DocumentWithKeys(p).find(file) != std::string::npos && HasValue(p, "source-has-keys", "1");
  };
}

// The IDE's end by Alt+F4, keeping the project's changes when it asks.
void EndKeepingChanges(RealDisplay& display) {
  real_ide::AltF4KeepingChanges(display);
  EXPECT_FALSE(display.ProgramRunning());
}

// By keys alone: a project opened at the start gives the keys to no pane;
// a failed build leaves them where they were; F6 takes them to the project
// tree, whose arrows reach the source and Enter opens it; F6 on to the
// Build pane, where the arrows reach the compiler's message and Enter
// opens its line as a double click does; F6 to the Debug pane, whose Enter
// puts nothing into the source; Shift+F6 back. The next day the IDE
// reopens both sources: F6 takes the keys from the reopened source to the
// docked tree and Shift+F6 back, while Ctrl+Tab and Ctrl+F6 go from
// document to document only.
TEST_P(DebugRealInput, F6ReachesEveryPaneAndEnterOpensWhatADoubleClickOpens) {
  // The second day's start reopens what the first day left open.
  const real_ide::FreshConfigFolder config("keysrealconfig");
  const std::string folder = mirt_test::MakeTempDir("keysreal");
  mirt_test::WriteFile(folder + "/demo.c", kBrokenSource);
  mirt_test::WriteFile(folder + "/more.c", "int more(void) { return 1; }\n");
  const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", kTwoSourceProject);
  {
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start({project}));
    RealDisplay& display = ide.Display();
    const ProgramState started = display.Sync();
    EXPECT_FALSE(FocusId(started) == kBuildPaneId || FocusId(started) == kDebugPaneId)
        << "the start gave the keys to an output pane";
    ProgramState s = ide.Make();
    ASSERT_NE(real_ide::BuildPaneLineWith(s, kErrorAt), "") << real_ide::BuildPaneLines(s);
    EXPECT_EQ(s.focus, started.focus) << "the build's end took the keys";

    display.Key("F6");
    display.WaitFor(KeysIn(kProjectTreeId), "the keys in the project tree");
    display.Key("Home");
    display.Key("Right");  // the project's item opens
    display.Key("Down");   // "Sources"
    display.Key("Right");  // it opens
    display.Key("Down");   // demo.c
    display.Key("Return");
    s = display.WaitFor(KeysInDocument("demo.c"), "demo.c opened by Enter, with the keys");
    const std::string sourceBefore = s.Value("document");

    display.Key("F6");
    display.WaitFor(KeysIn(kProjectTreeId), "the keys in the project tree again");
    display.Key("F6");
    display.WaitFor(KeysIn(kBuildPaneId), "the keys in the Build pane");
    // The pane takes no change from the keys.
    const auto rows = [](const ProgramState& p) {
      std::string all;
      for (const auto& [k, v] : p.values)
        if (k == "build-pane-row") all += v + "\n";
      return all;
    };
    display.Key("ctrl+Home");
    const std::string rowsBefore = rows(display.Sync());
    for (const char* key : {"Delete", "Return", "ctrl+v", "ctrl+x", "x"}) display.Key(key);
    s = display.Sync();
    EXPECT_EQ(rows(s), rowsBefore);
    EXPECT_EQ(FocusId(s), kBuildPaneId);
    // The caret goes up from the pane's end to the compiler's message.
    display.Key("ctrl+End");
    s = display.Sync();
    for (int i = 0; i < kMenuSteps && s.Value("build-pane-caret-line").find(kErrorAt) == std::string::npos;
         ++i) {
      display.Key("Up");
      s = display.Sync();
    }
    ASSERT_NE(s.Value("build-pane-caret-line").find(kErrorAt), std::string::npos)
        << real_ide::BuildPaneLines(s);
    display.Key("Return");
    s = display.WaitFor(
        [](const ProgramState& p) {
          return HasValue(p, "source-caret-line", std::to_string(kErrorLine)) &&
                 HasValue(p, "source-has-keys", "1");
        },
        "the message's line opened by Enter");
    display.SavePicture(GetParam() == WindowManager::kNone ? "keys_build_message"
                                                           : "keys_build_message_openbox");

    // F6 through the tree and the Build pane to the Debug pane: Enter there
    // changes no text.
    for (long long id : {kProjectTreeId, kBuildPaneId, kDebugPaneId}) {
      display.Key("F6");
      display.WaitFor(KeysIn(id), "the keys in pane " + std::to_string(id));
    }
    display.Key("Return");
    s = display.Sync();
    EXPECT_EQ(FocusId(s), kDebugPaneId);
    EXPECT_EQ(s.Value("document"), sourceBefore) << "Enter in the Debug pane reached the source";
    // Shift+F6 goes back; F6 from the last pane comes round to the source.
    display.Key("shift+F6");
    display.WaitFor(KeysIn(kBuildPaneId), "Shift+F6 back to the Build pane");
    display.Key("F6");
    display.Key("F6");
    s = display.WaitFor(KeysInDocument("demo.c"), "F6 round to the source");
    EXPECT_EQ(s.Value("document"), sourceBefore);
    // The tree's next source, opened by Enter too.
    display.Key("F6");
    display.WaitFor(KeysIn(kProjectTreeId), "the keys in the project tree for more.c");
    display.Key("Down");
    display.Key("Return");
    display.WaitFor(KeysInDocument("more.c"), "more.c opened by Enter, with the keys");
    EndKeepingChanges(display);
  }

  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  RealDisplay& display = ide.Display();
  ProgramState s = display.WaitFor(
      [](const ProgramState& p) {
        return real_ide::DocumentShown(p, "demo.c") && real_ide::DocumentShown(p, "more.c");
      },
      "both sources reopened");
  // The source in front has the keys; Ctrl+Tab and Ctrl+F6 go to the other
  // document and back, never to a pane.
  s = display.WaitFor([](const ProgramState& p) { return !DocumentWithKeys(p).empty(); },
                      "the keys in a reopened source");
  const std::string front = DocumentWithKeys(s).find("more.c") != std::string::npos ? "more.c" : "demo.c";
  const std::string other = front == "more.c" ? "demo.c" : "more.c";
  display.Key("ctrl+Tab");
  display.WaitFor(KeysInDocument(other), "Ctrl+Tab to the other source");
  display.Key("ctrl+F6");
  display.WaitFor(KeysInDocument(front), "Ctrl+F6 back to the first source");
  // F6 from the reopened source reaches the docked tree; Shift+F6 comes back.
  display.Key("F6");
  s = display.WaitFor(KeysIn(kProjectTreeId), "the keys in the docked project tree");
  display.SavePicture(GetParam() == WindowManager::kNone ? "keys_reopened_tree"
                                                         : "keys_reopened_tree_openbox");
  display.Key("shift+F6");
  display.WaitFor(KeysInDocument(front), "Shift+F6 back to the reopened source");
  EndKeepingChanges(display);
}

// The caption colours of a floating bar's frame (COLOR_ACTIVECAPTION,
// COLOR_INACTIVECAPTION), and a point on its caption clear of its text and
// close box.
constexpr unsigned kActiveCaption = 0x000080, kInactiveCaption = 0x808080;
constexpr int kCaptionDown = 8, kCaptionFromRight = 30;
constexpr long long kProjectBarId = 59142;
constexpr auto kGoToTitle = "Go To";

// The top-level frame the project tree floats in, null while it is docked.
const real_ide::WindowState* FloatingTreeFrame(const ProgramState& s) {
  const real_ide::WindowState* w = s.Find("SysTreeView32", kProjectTreeId);
  while (w && w->parent != "0") w = s.ByHandle(w->parent);
  const real_ide::WindowState* main = real_ide::MainWindowOf(s);
  return w && main && w->hwnd != main->hwnd ? w : nullptr;
}

// The user time a window gives the window manager for its map
// (_NET_WM_USER_TIME, on the window _NET_WM_USER_TIME_WINDOW names when it
// names one): 0 asks the manager not to give it the keys. -1 when none.
long long MapUserTime(RealDisplay& display, unsigned long xid) {
  const std::vector<std::string> timeWindow = display.Property(xid, "_NET_WM_USER_TIME_WINDOW");
  const unsigned long holder = timeWindow.empty() ? xid : std::stoul(timeWindow[0]);
  const std::vector<std::string> time = display.Property(holder, "_NET_WM_USER_TIME");
  return time.empty() ? -1 : std::stoll(time[0]);
}

// The display's keys stay in the main window for half a second.
void KeysStayInMain(RealDisplay& display) {
  constexpr int kLooks = 25, kLookMs = 20;
  for (int i = 0; i < kLooks; ++i) {
    const ProgramState s = display.Sync();
    ASSERT_TRUE(display.KeysGoTo(real_ide::MainWindowXid(s))) << "the keys left the main window";
    ::usleep(kLookMs * 1000);
  }
}

// A floating frame shown without activation: it tells the window manager
// not to give it the keys, and for a while after its map they stay in the
// main window (where Alt+F4 ends the IDE, not the frame).
void FrameLeavesTheKeysInMain(RealDisplay& display) {
  const ProgramState s = display.Sync();
  const real_ide::WindowState* frame = FloatingTreeFrame(s);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(MapUserTime(display, frame->xid), 0) << "the floating frame asks the window manager for the keys";
  KeysStayInMain(display);
}

// Shift+F6 to the floating tree and on to the document while the window
// manager is too busy to answer: once it catches up, the keys (and so
// Alt+F4) are still in the main window, not in the tree's frame.
void KeysBackInMainPastABusyManager(RealDisplay& display, const std::string& document) {
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    display.PauseWindowManager();
    display.Key("shift+F6");
    display.WaitFor(KeysIn(kProjectTreeId), "the keys in the floating project tree");
    display.Key("shift+F6");
    display.WaitFor(KeysInDocument(document), "the keys back in " + document);
    display.ResumeWindowManager();
    KeysStayInMain(display);
    // F6 through the tree to the Build pane, where the next round starts.
    display.Key("F6");
    display.WaitFor(KeysIn(kProjectTreeId), "the keys in the tree again");
    display.Key("F6");
    display.WaitFor(KeysIn(kBuildPaneId), "the keys in the Build pane again");
  }
}

unsigned CaptionPixel(RealDisplay& display, const real_ide::WindowState& frame) {
  return display.PixelAt(frame.rect.x + frame.rect.width - kCaptionFromRight, frame.rect.y + kCaptionDown);
}

// The Project Window floated on the first day comes back floating with the
// project and its source the next day: its caption shows inactive while the
// keys are in the reopened source (also once a dialog has given the main
// window the activation back), active once F6 has given it the keys,
// whose arrows and Enter open the other source; F6 on to the Build pane
// leaves it inactive again.
TEST_P(DebugRealInput, AFloatingProjectWindowShowsActiveOnlyWithTheKeys) {
  const real_ide::FreshConfigFolder config("floatkeysconfig");
  const std::string folder = mirt_test::MakeTempDir("floatkeys");
  mirt_test::WriteFile(folder + "/demo.c", kBrokenSource);
  mirt_test::WriteFile(folder + "/more.c", "int more(void) { return 1; }\n");
  const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", kTwoSourceProject);
  const std::string suffix = GetParam() == WindowManager::kNone ? "" : "_openbox";
  {
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start({project}));
    ASSERT_TRUE(ide.OpenFromProjectTree("demo.elf", "demo.c"));
    RealDisplay& display = ide.Display();
    const ProgramState s = display.Sync();
    const real_ide::WindowState* bar = s.Find("AfxControlBar42", kProjectBarId);
    ASSERT_NE(bar, nullptr);
    display.DoubleClick(bar->rect.CenterX(), bar->rect.y + kGripperReach);
    display.WaitFor([](const ProgramState& p) { return FloatingTreeFrame(p) != nullptr; },
                    "the Project Window floating");
    if (GetParam() == WindowManager::kOpenbox) FrameLeavesTheKeysInMain(display);
    EndKeepingChanges(display);
  }
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  RealDisplay& display = ide.Display();
  ProgramState s = display.WaitFor(
      [](const ProgramState& p) { return FloatingTreeFrame(p) && KeysInDocument("demo.c")(p); },
      "the floating Project Window and the keys in the reopened source");
  display.SavePicture("floating_tree_inactive" + suffix);
  if (GetParam() == WindowManager::kOpenbox) FrameLeavesTheKeysInMain(display);
  EXPECT_EQ(CaptionPixel(display, *FloatingTreeFrame(s)), kInactiveCaption)
      << "the caption shows active while the keys are in the source";
  // A dialog's end gives the main window the activation back, and the
  // keys go back to the source: the caption stays inactive.
  display.Key("ctrl+g");
  s = ide.SettledDialog(kGoToTitle);
  display.WaitForKeysIn(real_ide::Dialog(s, kGoToTitle)->xid, "the keys in the Go To dialog");
  display.Key("Escape");
  s = display.WaitFor(
      [](const ProgramState& p) { return !real_ide::Dialog(p, kGoToTitle) && KeysInDocument("demo.c")(p); },
      "the keys back in the source after the dialog");
  ide.KeysBackInMain();
  s = display.Sync();
  display.SavePicture("floating_tree_after_dialog" + suffix);
  EXPECT_EQ(CaptionPixel(display, *FloatingTreeFrame(s)), kInactiveCaption)
      << "the caption shows active after a dialog while the keys are in the source";

  display.Key("F6");
  s = display.WaitFor(KeysIn(kProjectTreeId), "the keys in the floating project tree");
  display.SavePicture("floating_tree_active" + suffix);
  EXPECT_EQ(CaptionPixel(display, *FloatingTreeFrame(s)), kActiveCaption);
  // The arrows reach more.c below demo.c, and Enter opens it.
  display.Key("Home");
  display.Key("Right");
  display.Key("Down");
  display.Key("Right");
  display.Key("Down");
  display.Key("Down");
  display.Key("Return");
  display.WaitFor(KeysInDocument("more.c"), "more.c opened by Enter, with the keys");
  s = display.Sync();
  EXPECT_EQ(CaptionPixel(display, *FloatingTreeFrame(s)), kInactiveCaption) << "more.c has the keys";

  display.Key("F6");
  display.WaitFor(KeysIn(kProjectTreeId), "the keys in the floating project tree again");
  display.Key("F6");
  s = display.WaitFor(KeysIn(kBuildPaneId), "the keys in the Build pane");
  EXPECT_EQ(CaptionPixel(display, *FloatingTreeFrame(s)), kInactiveCaption) << "the Build pane has the keys";
  if (GetParam() == WindowManager::kOpenbox) KeysBackInMainPastABusyManager(display, "more.c");
  EndKeepingChanges(display);
}

// With no project open, Go and Trace Into are greyed and say why, and F5
// and F11 start nothing (no box about a program that cannot be opened).
TEST_P(DebugRealInput, GoAndTraceAreGreyedWithoutAProject) {
  // A first start: no project of an earlier test comes back.
  const real_ide::FreshConfigFolder config("keysnoproject");
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  RealDisplay& display = ide.Display();
  constexpr int kGoItem = 1, kTraceItem = 6;
  for (int item : {kGoItem, kTraceItem}) {
    ProgramState s = DebugMenuItem(display, item);
    const std::vector<real_ide::MenuItem> items = real_ide::MenuItems(s);
    const real_ide::MenuItem* shown = real_ide::FindMenuItem(items, item == kGoItem ? 32774 : 32775);
    ASSERT_NE(shown, nullptr) << item;
    EXPECT_TRUE(shown->greyed) << shown->text;
    EXPECT_NE(StatusText(s).find("No project open"), std::string::npos) << item << ": " << StatusText(s);
    display.Key("Escape");
    display.Key("Escape");
    display.WaitFor([](const ProgramState& p) { return MenuHot(p) < 0; }, "the menu closed");
  }
  display.Key("F5");
  display.Key("F11");
  ProgramState s = display.Sync();
  EXPECT_EQ(s.Find("#32770"), nullptr) << "a box came up";
  EXPECT_TRUE(HasValue(s, "debug-session", "0"));
  ide.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DebugRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
