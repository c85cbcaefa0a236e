// The shell's pure rules: compiler messages, command states, where an
// added file goes, placement texts and the pending build line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/shell/command_ids.h"
#include "app/shell/command_rules.h"
#include "app/build/compiler_message.h"
#include "project/project_data.h"
#include "app/bars/output_control_bar.h"
#include "app/shell/placement_text.h"
#include "app/shell/project_file_route.h"

namespace {

// One line of tool output with the project kind passed to the parser, and the location expected
// from it. The file, line and column are checked only when found is true, so the file values in
// the not-found rows are never compared. The column defaults to 0 in rows that omit it.
struct MessageCase {
  const char* line;
  WORD kind;
  bool found;
  const char* file;
  int lineNumber;
  int column = 0;
};

// Found locations come from the form "Error file line:", the gcc forms "file:line:" and
// "file:line:col:", the same after a linker's "name: " prefix (even with "(.text+0x9)" after the
// line), and Pascal's "file(line):". Rows with no location cover make's own lines, a drive-letter
// path, a space before the number, a signed number, trailing letters after the digits, a Pascal
// message in another layout, and project kind 0. With kind 0, a gcc line that a make project would
// match gives no location.
constexpr MessageCase kMessageCases[] = {
    {"Error main.c 12: Undefined symbol 'x' in function main", kProjectKindMake, true, "main.c", 12},
    {"Warning io.c 7: Possible use of 'p' before definition", kProjectKindMake, true, "io.c", 7},
    {"main.c:15: warning: unused variable 'i'", kProjectKindMake, true, "main.c", 15},
    {"main.c:15: parse error before ';'", kProjectKindMake, true, "main.c", 15},
    {"main.c:15:5: error: expected ';' before '}' token", kProjectKindMake, true, "main.c", 15, 5},
    {"/usr/bin/ld: /w/p/main.c:4: undefined reference to `x_c'", kProjectKindMake, true, "/w/p/main.c", 4},
    {"/usr/bin/ld: main.c:4:(.text+0x9): undefined reference to `x_c'", kProjectKindMake, true, "main.c", 4},
    {"xscale-elf-ld: sub/u.c:12: warning: x", kProjectKindMake, true, "sub/u.c", 12},
    {"/usr/bin/ld: cannot find -lfoo: No such file or directory", kProjectKindMake, false, "", 0},
    {"make: *** [Makefile:12: main.o] Error 1", kProjectKindMake, false, "", 0},
    {"C:\\src\\main.c:15: warning: x", kProjectKindMake, false, "C", 0},
    {"make: *** [all] Error 1", kProjectKindMake, false, "", 0},
    {"Error", kProjectKindMake, false, "", 0},
    {"Error main.c", kProjectKindMake, false, "main.c", 0},
    {"Error main.c x: text", kProjectKindMake, false, "main.c", 0},
    {"gcc -c main.c", kProjectKindMake, false, "", 0},
    {"Total: 12 errors", kProjectKindMake, false, "Total", 0},
    {"Total: 12 warnings", kProjectKindMake, false, "Total", 0},
    {"main.c: 15: text", kProjectKindMake, false, "main.c", 0},
    {"main.c:-15: text", kProjectKindMake, false, "main.c", 0},
    {"main.c:15x: text", kProjectKindMake, false, "main.c", 0},
    {"demo.pas(12): Error 3: Unknown identifier", kProjectKindPascal, true, "demo.pas", 12},
    {"Error demo.pas(12): text", kProjectKindPascal, false, "", 0},
    {"demo.pas: Error without a line", kProjectKindPascal, false, "", 0},
    {"main.c:15: parse error", 0, false, "", 0},
};

// The output line goes with every failure so that the failing row can be told from the others.
TEST(CompilerMessage, TheMessagesOfEachToolchainNameTheirFileAndLine) {
  for (const MessageCase& c : kMessageCases) {
    CompilerMessageLocation where;
    bool found = ParseCompilerMessage(c.line, c.kind, where);
    EXPECT_EQ(found, c.found) << c.line;
    if (c.found) {
      EXPECT_EQ(where.file, c.file) << c.line;
      EXPECT_EQ(where.line, c.lineNumber) << c.line;
      EXPECT_EQ(where.column, c.column) << c.line;
    }
  }
}

// Shorthands of the rule table below.
constexpr int kOff = 0, kOn = 1, kAny = -1;

// The situation is a list of words that RuleContext reads. A checked value of kAny means the
// command's check must be left untouched, not merely any value.
struct RuleCase {
  const char* situation;
  UINT id;
  int enabled;
  int checked;  // kAny: left alone
};

// Each flag is set when its word appears anywhere in the text. For example, "session target
// source" gives project false, session and debugger true, target access true and a source view.
// The debugger flag always follows the session flag. Fields that no word sets keep the defaults of
// CommandContext.
CommandContext RuleContext(const char* situation) {
  CommandContext c;
  std::string s = situation;
  c.project = s.find("project") != std::string::npos;
  c.session = s.find("session") != std::string::npos;
  c.debugger = c.session;
  c.running = s.find("running") != std::string::npos;
  c.building = s.find("building") != std::string::npos;
  c.breakFlag = s.find("break") != std::string::npos;
  c.breakpointsAllowed = s.find("allowed") != std::string::npos;
  c.targetAccess = s.find("target") != std::string::npos;
  if (s.find("source") != std::string::npos) c.view = ActiveViewKind::kSource;
  // This is tested after "source", so a text with both words gets kOther; with neither word the
  // view keeps its default.
  if (s.find("disassembly") != std::string::npos) c.view = ActiveViewKind::kOther;
  // The word "bars" sets all three bars at once, so no row can show one of them without the
  // others.
  c.callStackBarVisible = c.variableBarVisible = c.registersBarVisible = s.find("bars") != std::string::npos;
  c.disassemblyOpen = s.find("disassembly") != std::string::npos;
  // Always set, which is why ID_VIEW_OUTPUT is expected checked even in the empty situation.
  c.outputBarVisible = true;
  return c;
}

// A "session" without "target" stands for a gdb session. In it, Reset, Set IP and I/O ports are
// off while Step Out stays on. With "target" (a board) they turn on. "running" turns off stepping;
// Break also needs "break". Set IP and Run to Cursor need a source view.
const RuleCase kRuleCases[] = {
    {"project building", ID_PROJECT_MAKE, kOff, kAny},
    {"project building", ID_PROJECT_BUILD_ALL, kOff, kAny},
    {"project building", ID_PROJECT_SETTINGS, kOn, kAny},
    {"project building", ID_PROJECT_CLOSE, kOn, kAny},
    {"project", ID_PROJECT_MAKE, kOn, kAny},
    {"", ID_PROJECT_MAKE, kOff, kAny},
    {"", ID_PROJECT_BUILD_ALL, kOff, kAny},
    {"", ID_PROJECT_INSTALL, kOff, kAny},
    {"", ID_PROJECT_SETTINGS, kOff, kAny},
    {"", ID_PROJECT_CLOSE, kOff, kAny},
    {"", ID_PROJECT_INSERT_FILE, kOff, kAny},
    {"", ID_VIEW_PROJECT_TREE, kOff, kOff},
    {"", ID_PROJECT_NEW, kOn, kAny},
    {"", ID_PROJECT_OPEN, kOn, kAny},
    {"", ID_RECENT_PROJECT_FIRST, kOn, kAny},
    {"project", ID_RECENT_PROJECT_LAST, kOff, kAny},
    {"project", ID_PROJECT_NEW, kOff, kAny},
    {"project", ID_PROJECT_INSTALL, kOn, kAny},
    {"project session", ID_PROJECT_INSTALL, kOff, kAny},
    {"", ID_DEBUG_GO, kOff, kAny},
    {"", ID_DEBUG_TRACE_INTO, kOff, kAny},
    {"", ID_DEBUG_STEP_OVER, kOff, kAny},
    {"project", ID_DEBUG_GO, kOn, kAny},
    {"project", ID_DEBUG_TRACE_INTO, kOn, kAny},
    {"project", ID_DEBUG_STEP_OVER, kOn, kAny},
    {"", ID_DEBUG_STEP_OUT, kOff, kAny},
    {"", ID_DEBUG_RESET, kOff, kAny},
    {"", ID_DEBUG_BREAK, kOff, kAny},
    {"", ID_DEBUG_START, kOff, kAny},
    {"project", ID_DEBUG_START, kOn, kAny},
    {"session", ID_DEBUG_START, kOff, kAny},
    {"session running break source", ID_DEBUG_GO, kOff, kAny},
    {"session running break source", ID_DEBUG_STEP_OVER, kOff, kAny},
    {"session running break source", ID_DEBUG_TRACE_INTO, kOff, kAny},
    {"session running break source", ID_DEBUG_STEP_OUT, kOff, kAny},
    {"session running break source", ID_DEBUG_RESET, kOff, kAny},
    {"session running break source", ID_DEBUG_SET_IP, kOff, kAny},
    {"session running break", ID_DEBUG_BREAK, kOn, kAny},
    {"session running", ID_DEBUG_BREAK, kOff, kAny},
    {"session target source", ID_DEBUG_SET_IP, kOn, kAny},
    {"session source", ID_DEBUG_SET_IP, kOff, kAny},
    {"session target", ID_DEBUG_SET_IP, kOff, kAny},
    {"session target", ID_DEBUG_STEP_OUT, kOn, kAny},
    {"session", ID_DEBUG_STEP_OUT, kOn, kAny},
    {"session target", ID_DEBUG_RESET, kOn, kAny},
    {"session", ID_DEBUG_RESET, kOff, kAny},
    {"session target source", ID_DEBUG_RUN_TO_CURSOR, kOn, kAny},
    {"session source", ID_DEBUG_RUN_TO_CURSOR, kOff, kAny},
    {"session target", ID_DEBUG_IO_PORTS, kOn, kAny},
    {"session", ID_DEBUG_IO_PORTS, kOff, kAny},
    {"source", ID_DEBUG_RUN_TO_CURSOR, kOff, kAny},
    {"project source", ID_DEBUG_RUN_TO_CURSOR, kOn, kAny},
    {"", ID_DEBUG_RUN_TO_CURSOR, kOff, kAny},
    {"session running source", ID_DEBUG_RUN_TO_CURSOR, kOff, kAny},
    {"project source", ID_DEBUG_TOGGLE_BREAKPOINT, kOn, kAny},
    {"source", ID_DEBUG_TOGGLE_BREAKPOINT, kOff, kAny},
    {"project session source", ID_DEBUG_TOGGLE_BREAKPOINT, kOff, kAny},
    {"project session allowed source", ID_DEBUG_EDIT_BREAKPOINTS, kOn, kAny},
    {"", ID_DEBUG_NOTHING, kOff, kAny},
    {"", ID_VIEW_CALLSTACK, kOff, kOff},
    {"bars", ID_VIEW_CALLSTACK, kOff, kOff},
    {"session bars", ID_VIEW_CALLSTACK, kOn, kOn},
    {"session target bars", ID_VIEW_REGISTERS, kOn, kOn},
    {"session bars", ID_VIEW_REGISTERS, kOff, kOff},
    {"session bars", ID_VIEW_VARIABLES, kOn, kOn},
    {"session", ID_VIEW_VARIABLES, kOn, kOff},
    {"session target disassembly", ID_VIEW_DISASSEMBLY, kOn, kOn},
    {"session disassembly", ID_VIEW_DISASSEMBLY, kOff, kOff},
    {"session target", ID_VIEW_MEMORY, kOn, kAny},
    {"session", ID_VIEW_MEMORY, kOff, kAny},
    {"", ID_VIEW_MEMORY, kOff, kAny},
    {"", ID_VIEW_OUTPUT, kOn, kOn},
    {"", ID_HELP_MIRT, kOn, kAny},
    {"source", ID_FILE_SAVE, kOn, kAny},
    {"disassembly", ID_FILE_SAVE, kOff, kAny},
    {"disassembly", ID_FILE_SAVE_AS, kOff, kAny},
    {"disassembly", ID_FILE_PRINT, kOff, kAny},
    {"disassembly", ID_FILE_PRINT_PREVIEW, kOff, kAny},
    {"disassembly", ID_FILE_PRINT_SETUP, kOff, kAny},
    {"", ID_INDICATOR_LINE, kOn, kAny},
};

// ASSERT stops at the first command the rules do not know, since its other fields would mean
// nothing.
TEST(CommandRules, EachCommandIsEnabledAndCheckedAsItsSituationSays) {
  for (const RuleCase& c : kRuleCases) {
    CommandState state = CommandStateFor(c.id, RuleContext(c.situation));
    ASSERT_TRUE(state.known) << c.id;
    EXPECT_EQ(state.enabled, c.enabled == kOn) << c.id << " in '" << c.situation << "'";
    // kAny expects kUntouched, so a rule that sets a check where none is expected fails here.
    if (c.checked == kAny)
      EXPECT_EQ(state.check, CommandCheck::kUntouched) << c.id;
    else
      EXPECT_EQ(state.check, c.checked == kOn ? CommandCheck::kChecked : CommandCheck::kUnchecked) << c.id;
  }
}

// In a gdb session the views of the target are greyed with a reason; a
// board session and no session leave the ordinary prompts.
TEST(CommandRules, TargetViewsInAGdbSessionSayWhyTheyAreGreyed) {
  // In a session without a target, each of these views has a reason that mentions gdb. With a
  // target, or with no session, the reason is null and the ordinary prompt stays.
  for (UINT id : {ID_VIEW_REGISTERS, ID_VIEW_DISASSEMBLY, ID_VIEW_MEMORY}) {
    const char* reason = CommandGreyedReason(id, RuleContext("session"));
    ASSERT_NE(reason, nullptr) << id;
    EXPECT_NE(std::string(reason).find("gdb"), std::string::npos) << reason;
    EXPECT_EQ(CommandGreyedReason(id, RuleContext("session target")), nullptr) << id;
    EXPECT_EQ(CommandGreyedReason(id, RuleContext("")), nullptr) << id;
  }
  // The call stack works in a gdb session too, so it gets no reason.
  EXPECT_EQ(CommandGreyedReason(ID_VIEW_CALLSTACK, RuleContext("session")), nullptr);
}

// The run-control commands gdb does nothing for are greyed in a gdb
// session with their own reason.
TEST(CommandRules, RunControlOfABoardInAGdbSessionSaysWhyItIsGreyed) {
  // For each of these commands, the disabled state and a reason containing "gdb session" go
  // together in a session without a target; with a target the reason is gone.
  for (UINT id : {ID_DEBUG_RESET, ID_DEBUG_SET_IP, ID_DEBUG_RUN_TO_CURSOR, ID_DEBUG_IO_PORTS}) {
    EXPECT_FALSE(CommandStateFor(id, RuleContext("session source")).enabled) << id;
    const char* reason = CommandGreyedReason(id, RuleContext("session source"));
    ASSERT_NE(reason, nullptr) << id;
    EXPECT_NE(std::string(reason).find("gdb session"), std::string::npos) << reason;
    EXPECT_EQ(CommandGreyedReason(id, RuleContext("session target source")), nullptr) << id;
  }
  // Go works in both kinds of session, so it has no reason.
  EXPECT_EQ(CommandGreyedReason(ID_DEBUG_GO, RuleContext("session source")), nullptr);
  // gdb steps out ("finish") as a board does.
  EXPECT_TRUE(CommandStateFor(ID_DEBUG_STEP_OUT, RuleContext("session source")).enabled);
  EXPECT_EQ(CommandGreyedReason(ID_DEBUG_STEP_OUT, RuleContext("session source")), nullptr);
}

// Without a project the commands that start its program or work on it are
// greyed, and the status bar says why; with one open their prompts stand.
TEST(CommandRules, CommandsThatNeedAProjectSayWhyTheyAreGreyedWithoutOne) {
  // Only the end of each reason is given; the test puts the fixed "No project open" prefix in
  // front of it and compares the whole text.
  const struct {
    UINT id;
    const char* reason;
  } kCases[] = {
      {ID_DEBUG_GO, "to debug its program"},
      {ID_DEBUG_TRACE_INTO, "to debug its program"},
      {ID_DEBUG_STEP_OVER, "to debug its program"},
      {ID_DEBUG_START, "to debug its program"},
      {ID_DEBUG_RUN_TO_CURSOR, "to debug its program"},
      {ID_PROJECT_MAKE, "first"},
      {ID_PROJECT_INSTALL, "first"},
      {ID_PROJECT_SETTINGS, "first"},
  };
  // "source" alone means no project: the command must be off with exactly that reason. "project
  // source" must turn it on and drop the reason.
  for (const auto& c : kCases) {
    EXPECT_FALSE(CommandStateFor(c.id, RuleContext("source")).enabled) << c.id;
    const char* reason = CommandGreyedReason(c.id, RuleContext("source"));
    ASSERT_NE(reason, nullptr) << c.id;
    EXPECT_EQ(std::string(reason), std::string("No project open: open or make a project ") + c.reason)
        << c.id;
    EXPECT_TRUE(CommandStateFor(c.id, RuleContext("project source")).enabled) << c.id;
    EXPECT_EQ(CommandGreyedReason(c.id, RuleContext("project source")), nullptr) << c.id;
  }
  // Commands that do not need a project get no reason even in the empty context.
  EXPECT_EQ(CommandGreyedReason(ID_PROJECT_NEW, RuleContext("")), nullptr);
  EXPECT_EQ(CommandGreyedReason(ID_DEBUG_OPEN_DEBUGEE, RuleContext("")), nullptr);
}

// While a build runs, Make and Build All are greyed and say why.
TEST(CommandRules, BuildCommandsSayABuildIsRunning) {
  // The reason for Make and Build All while a build runs must contain "A build is running".
  // Settings stays enabled, and so has no reason.
  for (UINT id : {ID_PROJECT_MAKE, ID_PROJECT_BUILD_ALL}) {
    const char* reason = CommandGreyedReason(id, RuleContext("project building"));
    ASSERT_NE(reason, nullptr) << id;
    EXPECT_NE(std::string(reason).find("A build is running"), std::string::npos) << reason;
  }
  EXPECT_EQ(CommandGreyedReason(ID_PROJECT_SETTINGS, RuleContext("project building")), nullptr);
}

// Even with a default context, a command outside these rules is reported as not known.
TEST(CommandRules, CommandsOfOthersAreLeftToThem) {
  constexpr UINT kSomeoneElsesCommand = ID_EDIT_FIND;
  EXPECT_FALSE(CommandStateFor(kSomeoneElsesCommand, CommandContext()).known);
}

// The full path of the file being added and the project's library folders separated by ';'. Then
// the list the file is expected to go to and the name stored for it there.
struct RouteCase {
  const char* path;
  const char* libDirs;
  ProjectFileGroup group;
  const char* name;
};

// Names are made relative to this folder when a path lies inside it.
constexpr const char* kRouteProjectDir = "/work/demo";

// The extension chooses the list, whatever its case (.CPP, .LIB); names not otherwise covered are
// objects, Makefile included. A library inside a listed library folder is stored by its bare name;
// otherwise it keeps its path relative to the project. Folder names must match case: "SUB" does
// not match "sub". An absolute library folder outside the project matches by its full path.
const RouteCase kRouteCases[] = {
    {"/work/demo/main.c", "", ProjectFileGroup::kSource, "main.c"},
    {"/work/demo/src/io.CPP", "", ProjectFileGroup::kSource, "src/io.CPP"},
    {"/work/demo/unit.pas", "", ProjectFileGroup::kSource, "unit.pas"},
    {"/work/demo/start.asm", "", ProjectFileGroup::kSource, "start.asm"},
    {"/work/demo/boot.S", "", ProjectFileGroup::kSource, "boot.S"},
    {"/work/demo/defs.h", "", ProjectFileGroup::kHeader, "defs.h"},
    {"/work/demo/demo.ins", "", ProjectFileGroup::kInstallation, "demo.ins"},
    {"/work/demo/sub/x.LIB", "sub;lib", ProjectFileGroup::kLibrary, "x.LIB"},
    {"/work/demo/sub/x.LIB", "lib", ProjectFileGroup::kLibrary, "sub/x.LIB"},
    {"/work/demo/SUB/x.lib", "lib;sub", ProjectFileGroup::kLibrary, "SUB/x.lib"},  // "SUB" is not "sub"
    {"/work/demo/x.o", "", ProjectFileGroup::kObject, "x.o"},
    {"/work/demo/Makefile", "", ProjectFileGroup::kObject, "Makefile"},
    {"/elsewhere/lib/m.lib", "/elsewhere/lib", ProjectFileGroup::kLibrary, "m.lib"},
};

// Each row's path is routed against the same project folder; a failure names the path.
TEST(ProjectFileRoute, EachFileGoesToTheListOfItsExtension) {
  for (const RouteCase& c : kRouteCases) {
    ProjectFileRoute route = RouteProjectFile(c.path, kRouteProjectDir, c.libDirs);
    EXPECT_EQ(route.group, c.group) << c.path;
    EXPECT_EQ(route.name, c.name) << c.path;
  }
}

// Four four-digit fields. "0010 0020 0810 0620" reads as left 10, top 20, right 810 and bottom
// 620, so 800 wide and 600 high. Formatting those numbers gives the same text back.
TEST(PlacementText, RectanglesReadFromTheirFixedColumns) {
  constexpr auto kText = "0010 0020 0810 0620";
  RECT rect{};
  ASSERT_TRUE(ParsePlacementRect(kText, rect));
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right - rect.left, 800);
  EXPECT_EQ(rect.bottom - rect.top, 600);
  EXPECT_EQ(std::string(FormatPlacementRect(rect)), kText);
  // Empty text is refused.
  EXPECT_FALSE(ParsePlacementRect("", rect));
  RECT cut{};
  // A short text still succeeds: "0001 0002" gives top 2, with right and bottom 0.
  ASSERT_TRUE(ParsePlacementRect("0001 0002", cut)) << "a cut text reads its missing numbers as 0";
  EXPECT_EQ(cut.top, 2);
  EXPECT_EQ(cut.right, 0);
  EXPECT_EQ(cut.bottom, 0);
}

// A piece with no line feed waits in the pending text and is not shown. When "in.c\n" arrives, the
// whole line is stored once with a CR LF end.
TEST(OutputBar, ALineWrittenInTwoPiecesAppearsOnceItIsComplete) {
  COutputControlBar bar;
  bar.AppendBuildText("gcc -c ma");
  EXPECT_EQ(bar.GetBuildPane().GetStoredText().Str(), "");
  bar.AppendBuildText("in.c\n");
  EXPECT_EQ(bar.GetBuildPane().GetStoredText().Str(), "gcc -c main.c\r\n");
  EXPECT_EQ(bar.GetPendingBuildText(), "");
  // A CR before the line feed does not add a second line end.
  bar.AppendBuildText("ok\r\n");
  EXPECT_EQ(bar.GetBuildPane().GetStoredText().Str(), "gcc -c main.c\r\nok\r\n")
      << "a CR LF line end is one line end";
}

// Clearing drops the waiting prompt too; otherwise "(gdb) " would be put in front of the next
// build line.
TEST(OutputBar, ClearingTheBuildPaneDropsAPieceWaitingForItsLineFeed) {
  COutputControlBar bar;
  bar.AppendBuildText("(gdb) ");
  bar.ClearBuild();
  bar.AppendBuildText("gcc -c main.c\n");
  EXPECT_EQ(bar.GetBuildPane().GetStoredText().Str(), "gcc -c main.c\r\n");
}

// A line shown before its end came: the next text takes its place, unless
// the line was closed as it stood.
TEST(TextDisplay, AnOpenLineIsTakenBackByTheRestOfItsLine) {
  // ShowOpenLine shows text as a line for now. The next ShowOpenLine or AppendText replaces that
  // line, and CloseOpenLine keeps it. In the table, "Type: " is replaced by "Type: A"; the append
  // "Type: Ada\nnext" replaces it again and adds "next". After "last" is closed, "own line" goes
  // below it.
  CTextDisplay display;
  display.AppendText("before");
  // Legend: the step, its text, the pane's text after it.
  enum class Step { kOpen, kAppend, kClose };
  struct Case {
    Step step;
    const char* text;
    const char* after;
  } const kCases[] = {
      {Step::kOpen, "Type: ", "before\r\nType: \r\n"},
      {Step::kOpen, "Type: A", "before\r\nType: A\r\n"},
      {Step::kAppend, "Type: Ada\nnext", "before\r\nType: Ada\r\nnext\r\n"},
      {Step::kOpen, "last", "before\r\nType: Ada\r\nnext\r\nlast\r\n"},
      {Step::kClose, "", "before\r\nType: Ada\r\nnext\r\nlast\r\n"},
      {Step::kAppend, "own line", "before\r\nType: Ada\r\nnext\r\nlast\r\nown line\r\n"},
  };
  // SCOPED_TRACE marks each failure with the step's text, since every step checks the whole pane.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    if (c.step == Step::kOpen) display.ShowOpenLine(c.text);
    if (c.step == Step::kAppend) display.AppendText(c.text);
    if (c.step == Step::kClose) display.CloseOpenLine();
    EXPECT_EQ(display.GetStoredText().Str(), c.after);
  }
}

// The IDE's own lines and the end of the output put a piece still waiting
// for its line feed on a line of its own.
TEST(OutputBar, APieceWaitingForItsLineFeedShowsBeforeTheIdesLineAndAtTheEnd) {
  // AppendBuildLines first puts the waiting piece on a line of its own, and EndBuildOutput does
  // the same. After that, "next\n" starts a new line and nothing waits.
  COutputControlBar bar;
  bar.AppendBuildText("last-no-newline");
  bar.AppendBuildLines("Executable is up to date\r\n");
  EXPECT_EQ(bar.GetBuildPane().GetStoredText().Str(), "last-no-newline\r\nExecutable is up to date\r\n");
  bar.ClearBuild();
  bar.AppendBuildText("last words");
  bar.EndBuildOutput();
  bar.AppendBuildText("next\n");
  EXPECT_EQ(bar.GetBuildPane().GetStoredText().Str(), "last words\r\nnext\r\n");
  EXPECT_EQ(bar.GetPendingBuildText(), "");
}

// Every append ends with a line end, so an empty append adds an empty line ("\r\n").
TEST(TextDisplay, AppendedTextEndsALineAndItsLineFeedsBecomeLineEnds) {
  CTextDisplay display;
  display.AppendText("a\nb");
  EXPECT_EQ(display.GetStoredText().Str(), "a\r\nb\r\n");
  display.AppendText("");
  EXPECT_EQ(display.GetStoredText().Str(), "a\r\nb\r\n\r\n");
  display.Clear();
  EXPECT_EQ(display.GetStoredText().Str(), "");
}

// Output past a pane's bound: the pane keeps at most the bound, its oldest
// lines went first, its first line says how many, and the line after that
// note is the first one kept, so that nothing between is lost unsaid.
TEST(TextDisplay, OutputPastTheBoundDropsTheOldestLinesAndSaysHowMany) {
  // The flood is two and a half times the bound, so the pane must drop lines. Each batch holds
  // only whole 64-byte lines: 65536 / 64 = 1024 lines per batch, and the pane's size is checked
  // after every append.
  constexpr size_t kBatchBytes = 64 * 1024;  // as a session's reader sends
  constexpr size_t kLineBytes = 64;
  constexpr size_t kFloodBytes = CTextDisplay::kKeptBytes * 5 / 2;
  // "line <number>" padded to kLineBytes with its line feed.
  auto lineText = [](size_t n) {
    std::string line = "line " + std::to_string(n);
    line.resize(kLineBytes - 1, '.');
    return line + "\n";
  };
  CTextDisplay pane;
  size_t lines = 0;
  for (size_t sent = 0; sent < kFloodBytes; sent += kBatchBytes) {
    std::string batch;
    while (batch.size() + kLineBytes <= kBatchBytes) batch += lineText(lines++);
    // Without its line feed, the last line still gets its line end from AppendText, so each batch
    // stores 1024 lines.
    batch.pop_back();  // the pane ends the batch's last line itself
    pane.AppendText(batch.c_str());
    ASSERT_LE(pane.GetStoredText().size(), CTextDisplay::kKeptBytes);
  }
  const std::string text = pane.GetStoredText().Str();
  const size_t dropped = pane.GetDroppedLines();
  EXPECT_GT(dropped, 0u);
  // The first stored line is the note. Lines are numbered from 0, so the first line kept after it
  // must be numbered with the count of dropped lines.
  const size_t noteEnd = text.find("\r\n");
  EXPECT_EQ(text.substr(0, noteEnd), CTextDisplay::DroppedNote(dropped));
  const std::string oldestKept = lineText(dropped);
  EXPECT_EQ(text.substr(noteEnd + 2, kLineBytes - 1), oldestKept.substr(0, kLineBytes - 1));
  const std::string last = lineText(lines - 1);
  // Stored lines end in CR LF, so the last 65 bytes are the 63 characters of the last line sent
  // followed by "\r\n".
  EXPECT_EQ(text.substr(text.size() - kLineBytes - 1), last.substr(0, kLineBytes - 1) + "\r\n");
  // Every line is either counted as dropped or still there.
  EXPECT_EQ(dropped + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) - 1, lines);
  // Clearing also sets the dropped count back to zero.
  pane.Clear();
  EXPECT_EQ(pane.GetDroppedLines(), 0u);
}

// A program that writes no line feed fills the Build pane in rows: what
// waits for a line feed is at most a row.
TEST(OutputBar, OutputWithoutLineFeedsGoesInWholeRows) {
  // Five pieces of 100000 'x' and no line feed. Whatever is shown leaves in whole rows, so the
  // shown count is a multiple of kRowBytes and at most one row waits. Each row is stored with a CR
  // LF, which adds 2 bytes per row to the stored size.
  constexpr size_t kPieceBytes = 100 * 1000;
  constexpr int kPieces = 5;
  COutputControlBar bar;
  for (int i = 0; i < kPieces; ++i) bar.AppendBuildText(std::string(kPieceBytes, 'x').c_str());
  EXPECT_LE(bar.GetPendingBuildText().size(), CTextDisplay::kRowBytes);
  const size_t shown = kPieces * kPieceBytes - bar.GetPendingBuildText().size();
  EXPECT_EQ(shown % CTextDisplay::kRowBytes, 0u);
  EXPECT_EQ(bar.GetBuildPane().GetStoredText().size(), shown + shown / CTextDisplay::kRowBytes * 2);
  // Whole lines before a piece still waiting go at once.
  bar.ClearBuild();
  // The complete line "done" goes to the pane at once, while "waiting" stays pending.
  bar.AppendBuildText("done\nwaiting");
  EXPECT_EQ(bar.GetBuildPane().GetStoredText().Str(), "done\r\n");
  EXPECT_EQ(bar.GetPendingBuildText(), "waiting");
}

}  // namespace
