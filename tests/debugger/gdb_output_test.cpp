/*
 * Tests GdbOutputParser by feeding it gdb text and turning every watcher callback into one string
 * through a recording watcher. Each test first queues with ExpectAnswer the kind of answer each
 * written command owes, in write order, then hands over output with Feed; the queued kinds decide
 * whether text between "(gdb) " prompts becomes a value, a stop, a refusal, Build pane output or
 * nothing. Events beginning "out " are Build pane lines, and Debugging drops them so tests can
 * compare only debugger events. Several tests check that chunk size, error answers or a stop
 * inside an answer leave later answers matched to their own commands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "debugger/debuginfo/gdb_output.h"
#include "tests/support/test_support.h"

namespace {

using Kind = GdbAnswerKind;

// Each event as one text: "<what> <payload>".
class GdbRecordingWatcher : public GdbOutputWatcher {
 public:
  // Each override appends one string headed by the event's name, so a whole session compares as
  // one ordered vector.
  void OnCallStackText(const char* text) override { events.push_back(std::string("frame ") + text); }
  void OnProgramExited(const char* line) override { events.push_back(std::string("exit ") + line); }
  void OnStopLocation(const char* file, int line) override {
    events.push_back(std::string("stop ") + file + ":" + std::to_string(line));
  }
  void OnWatchValue(const char* type, const char* value) override {
    events.push_back(std::string("value ") + type + " | " + value);
  }
  void OnOutputText(const char* line) override { events.push_back(std::string("out ") + line); }
  void OnBreakpointAnswer(const GdbBreakpointAnswer& a) override {
    events.push_back("break " + std::to_string(a.number) + " line " + std::to_string(a.line) +
                     (a.refusal.empty() ? "" : " refused " + a.refusal));
  }
  void OnStopWithoutSource(const GdbPlaceWithoutSource& place) override {
    events.push_back("nosource " + place.function + " | " + place.library + " | " + place.frame);
  }
  void OnAssignRefused(int assignment, const char* text) override {
    events.push_back("refused " + std::to_string(assignment) + " " + text);
  }

  // The events other than Build pane lines.
  std::vector<std::string> Debugging() const {
    std::vector<std::string> kept;
    // rfind with position 0 only matches at the start, so this keeps every event that does not
    // begin with "out ".
    for (const auto& e : events)
      if (e.rfind("out ", 0) != 0) kept.push_back(e);
    return kept;
  }
  std::vector<std::string> events;
};

// The commands of tests/data/gdb/session.txt, recorded from this
// machine's gdb, in the order they were written.
const Kind kSessionCommands[] = {Kind::kOther /* set annotate 1 */,
                                 Kind::kOther /* file */,
                                 Kind::kOther /* b add */,
                                 Kind::kOther /* r */,
                                 Kind::kType /* s */,
                                 Kind::kValue,
                                 Kind::kType /* nosuch */,
                                 Kind::kValue,
                                 Kind::kOther /* bt */,
                                 Kind::kOther /* finish */,
                                 Kind::kOther /* n */,
                                 Kind::kType /* p */,
                                 Kind::kValue,
                                 Kind::kType /* arr */,
                                 Kind::kValue,
                                 Kind::kType /* c */,
                                 Kind::kValue,
                                 Kind::kOther /* c */};

// The queue holds every command of the recording before any text arrives, so the parser can pair
// each answer with its kind whatever the chunking.
std::vector<std::string> ParseInPieces(const std::string& output, size_t piece) {
  GdbRecordingWatcher watcher;
  GdbOutputParser parser(watcher);
  for (Kind k : kSessionCommands) parser.ExpectAnswer(k);
  // The last chunk takes what is left: 10 bytes with piece 4 go as 4, 4 and 2.
  for (size_t at = 0; at < output.size(); at += piece)
    parser.Feed(output.data() + at, std::min(piece, output.size() - at));
  parser.Finish();
  return watcher.events;
}

TEST(GdbOutput, RecordedSessionGivesStopsFramesValuesAndTheEnd) {
  const std::string output = mirt_test::ReadFile(mirt_test::DataDir() + "/gdb/session.txt");
  ASSERT_FALSE(output.empty());
  GdbRecordingWatcher watcher;
  // One piece holding the whole recording; the chunked test compares its other sizes against this
  // result.
  watcher.events = ParseInPieces(output, output.size());
  const std::vector<std::string> expected = {
      "stop \\tmp\\gdbt\\t.c:5",
      "value int | 0",
      "value  | <not defined>",
      "frame add (a=1, b=2) at t.c:5\r\n",
      "frame 0x0000555555555194 in main () at t.c:12\r\n",
      "stop \\tmp\\gdbt\\t.c:12",
      "stop \\tmp\\gdbt\\t.c:13",
      "value struct pt {int x;int y;} | {x = 1, y = 2}",
      "value int [3] | {4, 5, 6}",
      "value enum col {RED, GREEN} | GREEN",
      "exit [Inferior 1 (process 7715) exited normally]",
  };
  // An unknown name gives a value event with an empty type and "<not defined>" in place of its
  // value.
  EXPECT_EQ(watcher.Debugging(), expected);
  // Build pane lines come without prompts.
  EXPECT_EQ(watcher.events.front(), "out Reading symbols from /tmp/gdbt/t...");
  // The prompt text never reaches any event, neither Build pane lines nor debugger events.
  for (const auto& e : watcher.events) EXPECT_EQ(e.find("(gdb)"), std::string::npos) << e;
}

TEST(GdbOutput, ReadsOfAnySizeGiveTheSameEvents) {
  const std::string output = mirt_test::ReadFile(mirt_test::DataDir() + "/gdb/session.txt");
  const auto whole = ParseInPieces(output, output.size());
  // Sizes 1 and 2 cut every prompt and annotation apart; the larger ones cut at many other places,
  // and each must match the single-piece result.
  constexpr size_t kPieces[] = {1, 2, 7, 64, 4095};
  for (size_t piece : kPieces) EXPECT_EQ(ParseInPieces(output, piece), whole) << piece;
}

TEST(GdbOutput, AnErrorAnswerDoesNotShiftLaterValues) {
  // Watches: an unknown name, one whose value cannot be read, then a
  // known one; every "p" gets exactly its own answer.
  constexpr auto kOutput =
      "(gdb) No symbol \"x\" in current context.\n"
      "(gdb) No symbol \"x\" in current context.\n"
      "(gdb) type = int *\n"
      "(gdb) Cannot access memory at address 0x0\n"
      "(gdb) type = int\n"
      "(gdb) $1 = 5\n"
      "(gdb) ";
  GdbRecordingWatcher watcher;
  GdbOutputParser parser(watcher);
  // Three watches, each owing a type answer then a value answer; a failed type answer must still
  // use up its own slot.
  for (int watch = 0; watch < 3; ++watch) {
    parser.ExpectAnswer(Kind::kType);
    parser.ExpectAnswer(Kind::kValue);
  }
  parser.Feed(kOutput, std::strlen(kOutput));
  // gdb's complaint is the watch's value, not a line of the Debug pane.
  const std::vector<std::string> expected = {
      "value  | <not defined>", "value  | <Cannot access memory at address 0x0>", "value int | 5"};
  EXPECT_EQ(watcher.events, expected);
}

TEST(GdbOutput, APromptWithoutLineEndCompletesTheAnswerAtOnce) {
  constexpr auto kFailedValue = "(gdb) No symbol \"q\" in current context.\n(gdb) ";
  constexpr auto kUnreadable = "Cannot access memory at address 0x8\n(gdb) ";
  GdbRecordingWatcher watcher;
  GdbOutputParser parser(watcher);
  parser.ExpectAnswer(Kind::kValue);
  parser.ExpectAnswer(Kind::kValue);
  parser.Feed(kFailedValue, std::strlen(kFailedValue));
  // The trailing "(gdb) " has no line end, yet it already closes the first answer, so its event
  // comes without waiting for more input.
  ASSERT_EQ(watcher.events.size(), 1u);
  parser.Feed(kUnreadable, std::strlen(kUnreadable));
  ASSERT_EQ(watcher.events.size(), 2u);
  // The second text starts without a prompt because the first Feed ended with one.
  EXPECT_EQ(watcher.events.back(), "value  | <Cannot access memory at address 0x8>");
}

// What gdb owes through a run: nothing it gives at once while the program
// runs; once the stop is read, the rest of the run's answer (its prompt)
// and every command written meanwhile, at once.
TEST(GdbOutput, ARunOwesItsAnswerAtOnceOnceItsStopIsRead) {
  // Legend: a command written (its answer's kind) or output read, and then
  // whether an answer is owed at once and whether a run is still owed.
  struct Step {
    const char* what;
    bool write;
    Kind kind;
    const char* output;
    bool owedAtOnce;
    bool runOwed;
  };
  // Rows are checked after each step; e.g. once "the stop" is read, the run's prompt and the type
  // queued during the run are owed at once, while AwaitingRun stays true until the run's own
  // prompt is read.
  const Step kSteps[] = {
      {"gdb's greeting", false, Kind::kOther, "GNU gdb\n(gdb) ", false, false},
      {"run written", true, Kind::kRun, "", false, true},
      {"the program's start", false, Kind::kOther, "Starting program: /tmp/t\n", false, true},
      {"a watch written while it runs", true, Kind::kType, "", false, true},
      {"the stop", false, Kind::kOther, "\x1a\x1a/tmp/t.c:5:97:beg:0x401136\n", true, true},
      {"the run's prompt", false, Kind::kOther, "(gdb) ", true, false},
      {"the type", false, Kind::kOther, "type = int\n(gdb) ", false, false},
      {"go again", true, Kind::kRun, "", false, true},
      {"its prompt without a stop", false, Kind::kOther, "(gdb) ", false, false},
  };
  GdbRecordingWatcher watcher;
  GdbOutputParser parser(watcher);
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.what);
    // A write step only queues a kind and an output step only feeds text, so each row shows what
    // that one step changed.
    if (step.write)
      parser.ExpectAnswer(step.kind);
    else
      parser.Feed(step.output, std::strlen(step.output));
    EXPECT_EQ(parser.AwaitingAnswer(), step.owedAtOnce);
    EXPECT_EQ(parser.AwaitingRun(), step.runOwed);
  }
}

// The answer of a "kill" the IDE writes itself (gdb's own question and
// its answer to it) is no output; the next answer's lines are again.
TEST(GdbOutput, AQuietAnswerLeavesNoOutput) {
  constexpr auto kKillAnswer =
      "(gdb) Kill the program being debugged? (y or n) [answered Y; input not from terminal]\n"
      "[Inferior 1 (process 4242) killed]\n(gdb) after the kill\n";
  GdbRecordingWatcher watcher;
  GdbOutputParser parser(watcher);
  // The quiet slot takes the kill question and the "killed" line without an event; the next slot's
  // text comes out again as a Build pane line.
  parser.ExpectAnswer(Kind::kQuiet);
  parser.ExpectAnswer(Kind::kOther);
  parser.Feed(kKillAnswer, std::strlen(kKillAnswer));
  EXPECT_EQ(watcher.events, std::vector<std::string>{"out after the kill"});
}

TEST(GdbOutput, TextAfterTheLastLineEndWaitsForTheNextRead) {
  constexpr auto kFirst = "(gdb) $1 = {a = 1, b";
  constexpr auto kSecond = " = 2}\n";
  GdbRecordingWatcher watcher;
  GdbOutputParser parser(watcher);
  parser.ExpectAnswer(Kind::kValue);
  // The value's text stops in the middle of a member with no line end, so nothing is reported
  // until the rest arrives.
  parser.Feed(kFirst, std::strlen(kFirst));
  EXPECT_TRUE(watcher.events.empty());
  parser.Feed(kSecond, std::strlen(kSecond));
  EXPECT_EQ(watcher.events, std::vector<std::string>{"value  | {a = 1, b = 2}"});
}

TEST(GdbOutput, ProgramEndsInEveryFormGdbWrites) {
  const char* ends[] = {"Program exited normally.", "Program exited with code 03.",
                        "[Inferior 1 (process 42) exited normally]",
                        "[Inferior 1 (process 42) exited with code 01]",
                        "Program terminated with signal SIGSEGV, Segmentation fault."};
  for (const char* end : ends) {
    GdbRecordingWatcher watcher;
    // No answers are queued: each exit form is still reported, as one exit event holding the whole
    // line.
    GdbOutputParser parser(watcher);
    std::string line = std::string(end) + "\n";
    parser.Feed(line.data(), line.size());
    EXPECT_EQ(watcher.events, std::vector<std::string>{std::string("exit ") + end});
  }
}

TEST(GdbOutput, AnnotationPathsBecomeDrivePaths) {
  struct Case {
    const char* text;
    const char* file;
    int line;
  };
  const Case cases[] = {{"//c/src/main.c:12:", "c:\\src\\main.c", 12},
                        {"//d/x/y.c:3:40:beg:0x1000", "d:\\x\\y.c", 3},
                        {"/tmp/a.c:9:1:beg:0x1", "\\tmp\\a.c", 9},
                        {"main.c:7", "main.c", 7},
                        {"/tmp/co:lon 12:3.c:9:1:beg:0x1", "\\tmp\\co:lon 12:3.c", 9},
                        {"nocolon", "nocolon", 0},
                        {"big.c:59391:1:beg:0x1139", "big.c", 59391},
                        {"big.c:2147483647", "big.c", 2147483647},
                        {"big.c:99999999999", "big.c", 0}};
  for (const Case& c : cases) {
    GdbLocation location = ParseGdbLocation(c.text);
    EXPECT_EQ(location.file, c.file) << c.text;
    EXPECT_EQ(location.line, c.line) << c.text;
  }
}

TEST(GdbOutput, AFrameLineKeepsItsTextAfterTheNumber) {
  constexpr auto kFrames = "#0  add (a=1) at t.c:5\n#10 0x1 in main () at t.c:12\n";
  GdbRecordingWatcher watcher;
  GdbOutputParser parser(watcher);
  // With no answers queued, each "#N" frame line becomes a frame event: the number and the spaces
  // after it are dropped and "\r\n" is appended, for one space as for two.
  parser.Feed(kFrames, std::strlen(kFrames));
  const std::vector<std::string> expected = {"frame add (a=1) at t.c:5\r\n",
                                             "frame 0x1 in main () at t.c:12\r\n"};
  EXPECT_EQ(watcher.events, expected);
}

// What this machine's gdb answers to "b FILE:LINE": the number and the
// line it chose, or why it set none; its own question is no output.
TEST(GdbOutput, BreakpointAnswersGiveTheNumberAndTheLineGdbChose) {
  struct Case {
    const char* answer;
    const char* event;
  };
  // The answers cover the chosen line after a "Note:" line, the "file:line" form with several
  // locations, refusals whose first line is the reason, and an empty answer, which gets a refusal
  // text of its own.
  const Case cases[] = {
      {"Breakpoint 6 at 0x1588: file shapes.cpp, line 7.\n", "break 6 line 7"},
      {"Note: breakpoint 2 also set at pc 0x142d.\nBreakpoint 3 at 0x142d: file shapes.cpp, line 21.\n",
       "break 3 line 21"},
      {"Breakpoint 4 at 0x1189: shapes.h:12. (2 locations)\n", "break 4 line 12"},
      {"No line 18 in file \"util.h\".\nMake breakpoint pending on future shared library load? (y or [n]) "
       "[answered N; input not from terminal]\n",
       "break 0 line 0 refused No line 18 in file \"util.h\"."},
      {"No source file named nosuch.c.\nMake breakpoint pending on future shared library load? (y or [n]) "
       "[answered N; input not from terminal]\n",
       "break 0 line 0 refused No source file named nosuch.c."},
      {"", "break 0 line 0 refused gdb set no breakpoint there."},
  };
  for (const Case& c : cases) {
    GdbRecordingWatcher watcher;
    GdbOutputParser parser(watcher);
    parser.ExpectAnswer(Kind::kBreak);
    // Each answer is framed by prompts, as gdb writes it after the command and before the next
    // one.
    const std::string output = std::string("(gdb) ") + c.answer + "(gdb) ";
    parser.Feed(output.data(), output.size());
    ASSERT_FALSE(watcher.events.empty()) << c.answer;
    EXPECT_EQ(watcher.events.back(), c.event) << c.answer;
    // gdb's pending question and its automatic "N" reply never show up in any event.
    for (const auto& e : watcher.events) EXPECT_EQ(e.find("pending on future"), std::string::npos) << e;
  }
}

// After a run gdb is asked "frame" and "info symbol $pc": read only when
// the run showed no source line, they say where the program stands.
TEST(GdbOutput, AStopWithoutSourceSaysTheFunctionAndTheLibrary) {
  struct Case {
    const char* name;
    const char* run;
    const char* frame;
    const char* symbol;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"a C library function without its source",
       "__strlen_evex () at ../sysdeps/x86_64/multiarch/strlen-evex.S:68\n"
       "68\t../sysdeps/x86_64/multiarch/strlen-evex.S: No such file or directory.\n",
       "#0  __strlen_evex () at ../sysdeps/x86_64/multiarch/strlen-evex.S:68\n"
       "68\t../sysdeps/x86_64/multiarch/strlen-evex.S: No such file or directory.\n",
       "__strlen_evex in section .text of /lib/x86_64-linux-gnu/libc.so.6\n",
       {"out __strlen_evex () at ../sysdeps/x86_64/multiarch/strlen-evex.S:68",
        "out 68\t../sysdeps/x86_64/multiarch/strlen-evex.S: No such file or directory.",
        "nosource __strlen_evex | /lib/x86_64-linux-gnu/libc.so.6 | __strlen_evex () at "
        "../sysdeps/x86_64/multiarch/strlen-evex.S:68"}},
      {"a library without line information",
       "0x00007ffff7e3b4a0 in foo () from /lib/libfoo.so\n",
       "#0  0x00007ffff7e3b4a0 in foo () from /lib/libfoo.so\n",
       "foo + 16 in section .text of /lib/libfoo.so\n",
       {"out 0x00007ffff7e3b4a0 in foo () from /lib/libfoo.so",
        "nosource foo | /lib/libfoo.so | 0x00007ffff7e3b4a0 in foo () from /lib/libfoo.so"}},
      {"a source line: the questions are not read",
       "main () at lib.c:5\n\032\032/tmp/lib.c:5:102:beg:0x555555555163\n",
       "#0  main () at lib.c:5\n\032\032/tmp/lib.c:5:102:beg:0x555555555163\n",
       "main + 11 in section .text\n",
       {"out main () at lib.c:5", "stop \\tmp\\lib.c:5"}},
      {"a finish that did not run: the frame's source line is the stop",
       "\"finish\" not meaningful in the outermost frame.\n",
       "#0  main () at lib.c:5\n\032\032/tmp/lib.c:5:102:beg:0x555555555163\n",
       "main + 11 in section .text\n",
       {"out \"finish\" not meaningful in the outermost frame.", "stop \\tmp\\lib.c:5"}},
      {"a frame line with nothing after its number: no place to tell",
       "0x0000000000000000 in ?? ()\n",
       "#0   \n",
       "No symbol matches $pc.\n",
       {"out 0x0000000000000000 in ?? ()"}},
      {"the program's end: nothing stands",
       "[Inferior 1 (process 7) exited normally]\n",
       "No stack.\n",
       "No registers.\n",
       {"exit [Inferior 1 (process 7) exited normally]"}},
  };
  for (const Case& c : cases) {
    GdbRecordingWatcher watcher;
    GdbOutputParser parser(watcher);
    // Two runs, each followed by the frame and symbol questions, so the parser's state after the
    // first run is checked on the second.
    for (Kind k :
         {Kind::kRun, Kind::kStopFrame, Kind::kStopSymbol, Kind::kRun, Kind::kStopFrame, Kind::kStopSymbol})
      parser.ExpectAnswer(k);
    std::string output = std::string("(gdb) ") + c.run + "(gdb) " + c.frame + "(gdb) " + c.symbol + "(gdb) ";
    parser.Feed(output.data(), output.size());
    EXPECT_EQ(watcher.events, c.events) << c.name;
    // The next run is read afresh.
    watcher.events.clear();
    // Skipping the 6 bytes of the leading "(gdb) " works because the first Feed already ended with
    // a prompt, so the second run's answer follows at once.
    parser.Feed(output.data() + 6, output.size() - 6);
    EXPECT_EQ(watcher.events, c.events) << c.name << ", again";
  }
}

// An invalid watch: gdb's complaint once, as the watch's value, never in
// the Debug pane (it comes at every stop).
TEST(GdbOutput, AnInvalidWatchSaysWhyInItsValueOnly) {
  constexpr auto kOutput =
      "(gdb) A syntax error in expression, near `'.\n"
      "(gdb) A syntax error in expression, near `'.\n"
      "(gdb) ";
  GdbRecordingWatcher watcher;
  GdbOutputParser parser(watcher);
  // The type and value answers both carry the same syntax error, but only one value event is
  // given, with the error in angle brackets.
  parser.ExpectAnswer(Kind::kType);
  parser.ExpectAnswer(Kind::kValue);
  parser.Feed(kOutput, std::strlen(kOutput));
  EXPECT_EQ(watcher.events, std::vector<std::string>{"value  | <A syntax error in expression, near `'.>"});
}

// "set var": gdb's first word against it is reported with the number the
// assignment was written with, never output; a function it called may stop
// at a breakpoint, and that stop is shown.
TEST(GdbOutput, ARefusedAssignmentIsReportedNotOutput) {
  struct Case {
    const char* name;
    const char* answer;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"not an lvalue",
       "Left operand of assignment is not an lvalue.\n",
       {"refused 7 Left operand of assignment is not an lvalue."}},
      {"accepted", "", {}},
      // Recorded from this machine's gdb for "set var x = f()".
      {"a stop in the function it called",
       "\nBreakpoint 1, f () at t.c:3\n"
       "\032\032/tmp/t.c:3:21:beg:0x55555555512d\n"
       "The program being debugged stopped while in a function called from GDB.\n"
       "Evaluation of the expression containing the function\n"
       "(f) will be abandoned.\n"
       "When the function is done executing, GDB will silently stop.\n",
       {"stop \\tmp\\t.c:3",
        "refused 7 The program being debugged stopped while in a function called from GDB."}},
  };
  for (const Case& c : cases) {
    GdbRecordingWatcher watcher;
    GdbOutputParser parser(watcher);
    // The second argument is the number reported with a refusal; an accepted, empty answer gives
    // no event at all.
    parser.ExpectAnswer(Kind::kAssign, 7);
    const std::string output = std::string("(gdb) ") + c.answer + "(gdb) ";
    parser.Feed(output.data(), output.size());
    // For the call that stops, the stop comes first, and only the first line after its annotation
    // becomes the refusal text; the lines after it are not reported.
    EXPECT_EQ(watcher.events, c.events) << c.name;
  }
}

// Two assignments written before gdb answers either: each refusal carries
// the number of the assignment it answers, whichever of them gdb refused.
TEST(GdbOutput, EachRefusalNamesTheAssignmentItAnswers) {
  struct Case {
    const char* first;
    const char* second;
    std::vector<std::string> events;
  };
  constexpr auto kNoLvalue = "Left operand of assignment is not an lvalue.\n";
  const Case cases[] = {
      {kNoLvalue, "", {"refused 8 Left operand of assignment is not an lvalue."}},
      {"", kNoLvalue, {"refused 9 Left operand of assignment is not an lvalue."}},
      {"No symbol \"q\" in current context.\n",
       kNoLvalue,
       {"refused 8 No symbol \"q\" in current context.",
        "refused 9 Left operand of assignment is not an lvalue."}},
  };
  for (const Case& c : cases) {
    GdbRecordingWatcher watcher;
    GdbOutputParser parser(watcher);
    parser.ExpectAnswer(Kind::kAssign, 8);
    // Answers are matched to assignments in the order they were queued, so an accepted first
    // answer still uses up number 8, and a refusal of the second reports 9.
    parser.ExpectAnswer(Kind::kAssign, 9);
    const std::string output = std::string("(gdb) ") + c.first + "(gdb) " + c.second + "(gdb) ";
    parser.Feed(output.data(), output.size());
    EXPECT_EQ(watcher.events, c.events) << c.first << c.second;
  }
}

// A watch "f()" that stops at a breakpoint in f shows that stop; a later
// run to a place without source is still told.
TEST(GdbOutput, AStopInAWatchLeavesTheNextRunWithoutSourceTold) {
  constexpr auto kOutput =
      "(gdb) type = int\n"
      "(gdb) \nBreakpoint 1, f () at t.c:3\n\032\032/tmp/t.c:3:21:beg:0x55555555512d\n"
      "The program being debugged stopped while in a function called from GDB.\n"
      "(gdb) 0x00007ffff7e3b4a0 in foo () from /lib/libfoo.so\n"
      "(gdb) #0  0x00007ffff7e3b4a0 in foo () from /lib/libfoo.so\n"
      "(gdb) foo + 16 in section .text of /lib/libfoo.so\n"
      "(gdb) ";
  GdbRecordingWatcher watcher;
  GdbOutputParser parser(watcher);
  // The value answer holds a stop in the called function; the later run, frame and symbol answers
  // must still pair up to report the place without source.
  for (Kind k : {Kind::kType, Kind::kValue, Kind::kRun, Kind::kStopFrame, Kind::kStopSymbol})
    parser.ExpectAnswer(k);
  parser.Feed(kOutput, std::strlen(kOutput));
  const std::vector<std::string> expected = {
      "stop \\tmp\\t.c:3",
      "value  | <The program being debugged stopped while in a function called from GDB.>",
      "nosource foo | /lib/libfoo.so | 0x00007ffff7e3b4a0 in foo () from /lib/libfoo.so"};
  // Debugging drops the "out" line that echoes the run's stop in foo, leaving the stop, the
  // watch's value and the place without source.
  EXPECT_EQ(watcher.Debugging(), expected);
}

}  // namespace
