// The worker's operations on a fake target and run control: temporary
// breakpoints per command, stop reports, the resume rule, Reset, the call
// stack walk, watches, and the command loop's end.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "debugger/session/frame_messages.h"
#include "debugger/session_globals.h"
#include "debugger/boards/target_registers.h"
#include "platform/sys/file.h"
#include "platform/sys/pipe.h"
#include "tests/debugger/boxes.h"
#include "tests/debugger/debug_info_helpers.h"
#include "tests/debugger_session/worker_fixture.h"

namespace session_test {
namespace {

// helper's line 8; its frame at BP 0x200 returns to main's line 6.
const CAddr kInHelper(kCodeSegment, 0x14);
constexpr uint16_t kSp = 0x100, kBp = 0x200;
constexpr uint32_t kStackLinear = 0x20000;
const CAddr kReturnIntoMain(kCodeSegment, 0x0A);

class WorkerTest : public testing::Test {
 protected:
  void SetUp() override {
    w.SetRegisters(kInHelper, kSp, kBp);
    PutFar(kStackLinear + kBp + 2, kReturnIntoMain);
  }
  void PutFar(uint32_t linear, CAddr a) {
    w.target.Put<uint16_t>(linear, uint16_t(a.offset));
    w.target.Put<uint16_t>(linear + 2, uint16_t(a.segment));
  }
  WorkerWorld w;
};

struct RunCase {
  const char* command;
  std::function<int(CDebugWorker&)> run;
  const char* breakpointsAfter;  // "linear:kinds" (2 trace, 4 step over, 10 return)
};

TEST_F(WorkerTest, EachRunningCommandLeavesItsTemporaryBreakpoints) {
  const RunCase kCases[] = {
      {"Go", [](CDebugWorker& k) { return k.Go(); }, "10120:10 "},
      {"TraceInto", [](CDebugWorker& k) { return k.TraceInto(kStepSourceLine); },
       "10100:6 10105:2 1010a:12 10110:6 10114:6 10120:16 "},
      {"StepOver", [](CDebugWorker& k) { return k.StepOver(kStepSourceLine); },
       "1010a:10 10110:4 10114:4 10120:14 "},
      {"StepOut", [](CDebugWorker& k) { return k.StepOut(); }, "1010a:10 10120:10 "},
      {"RunToLine", [](CDebugWorker& k) { return k.RunToLine(kSourceFile, 3); }, "10100:10 10120:10 "},
  };
  for (const RunCase& c : kCases) {
    SCOPED_TRACE(c.command);
    w.breakpoints->RemoveAllOfKind(BP_ALL_KINDS);
    // Left from an earlier step: a return stop outside and inside helper,
    // a trace and a step-over stop in main.
    w.breakpoints->Add(CAddr(kCodeSegment, 0x00), BP_RETURN | BP_STEP_OVER, 0);
    w.breakpoints->Add(CAddr(kCodeSegment, 0x20), BP_RETURN, 0);
    w.breakpoints->Add(CAddr(kCodeSegment, 0x05), BP_TRACE, 0);
    w.control.calls.clear();
    const int writes = w.target.registerWrites;
    w.worker->SetQuietStop(1);
    EXPECT_EQ(c.run(*w.worker), 1);
    EXPECT_EQ(w.Breakpoints(), c.breakpointsAfter);
    EXPECT_EQ(w.control.calls, std::vector<std::string>{"Go"});
    EXPECT_GT(w.target.registerWrites, writes) << "registers go to the target before it runs";
    EXPECT_EQ(w.worker->m_bQuietStop, 0) << "running clears a quiet stop";
    EXPECT_TRUE(w.worker->IsRunning());
  }
}

// A run command whose stops cannot be planted (the target's reads fail)
// runs nothing: the program's bytes stay, the user is told once, and the
// stop where the program is is reported again.
TEST_F(WorkerTest, ARunCommandWhoseStopsCannotBePlantedRunsNothing) {
  constexpr auto kNotPlanted = "[Error] No breakpoint was set at ";
  const struct {
    const char* command;
    std::function<int(CDebugWorker&)> run;
    const char* told;  // the start of the one message
  } kCases[] = {
      {"TraceInto", [](CDebugWorker& k) { return k.TraceInto(kStepSourceLine); }, kNotPlanted},
      {"StepOver", [](CDebugWorker& k) { return k.StepOver(kStepSourceLine); }, kNotPlanted},
      {"StepOut", [](CDebugWorker& k) { return k.StepOut(); },
       "[Error] The program was not run: its return address could not be read."},
      {"RunToLine", [](CDebugWorker& k) { return k.RunToLine(kSourceFile, 3); }, kNotPlanted},
  };
  const std::vector<uint8_t> before = w.target.memory;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    w.control.calls.clear();
    w.frame.Take();
    fixture::ClearBoxes();
    w.target.failReads = true;
    EXPECT_EQ(c.run(*w.worker), 1);
    w.target.failReads = false;
    EXPECT_EQ(w.Breakpoints(), "");
    EXPECT_TRUE(w.control.calls.empty()) << "nothing runs";
    EXPECT_FALSE(w.worker->IsRunning());
    EXPECT_TRUE(w.target.memory == before);
    const std::string told = fixture::BoxesShown();
    EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
    EXPECT_EQ(told.find('\n'), told.size() - 1) << "one message: " << told;
    const auto records = w.frame.Take();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().message, WM_STOP_LOCATION);
  }
}

// A return address whose stack bytes cannot be read is no address: Step
// Out plants nothing at 0000:0000 from the unread bytes.
TEST_F(WorkerTest, AnUnreadableReturnAddressPlantsNothing) {
  w.target.failReadFrom = kStackLinear + kBp + 2;
  w.target.failReadTo = w.target.failReadFrom + 4;
  w.worker->SetQuietStop(1);
  fixture::ClearBoxes();
  w.worker->StepOut();
  EXPECT_EQ(w.Breakpoints(), "");
  EXPECT_EQ(w.target.At(0), 0) << "the interrupt vector table stays as it was";
  EXPECT_TRUE(w.control.calls.empty()) << "nothing runs";
  EXPECT_EQ(fixture::BoxesShown(),
            "[Error] The program was not run: its return address could not be read.\n");
}

// In a module whose functions start with end points, the return address
// noted at the last end point may be another function's. A step over after
// a stop at a breakpoint takes the return address from the function's own
// frame; after the end point's own stop the noted one stands.
TEST(WorkerEndPoints, StepOverAfterABreakpointStopReturnsWhereTheFrameSays) {
  constexpr uint8_t kLanguageWithEndPoints = 4;
  const CAddr kNotedElsewhere(kCodeSegment, 0x05);
  const struct {
    const char* stop;
    bool breakpointAtIp;
    const char* returnBreakpoint;  // "linear:kinds"
  } kCases[] = {
      {"at a breakpoint", true, "1010a:10"},
      {"at an end point", false, "10105:10"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stop);
    WorkerWorld w(kLanguageWithEndPoints);
    w.SetRegisters(kInHelper, kSp, kBp);
    w.target.Put<uint16_t>(kStackLinear + kBp + 2, uint16_t(kReturnIntoMain.offset));
    w.target.Put<uint16_t>(kStackLinear + kBp + 4, uint16_t(kReturnIntoMain.segment));
    w.worker->m_frameAddress = kNotedElsewhere;
    if (c.breakpointAtIp) w.breakpoints->AddUserBreakpoint(kInHelper);
    w.worker->SetQuietStop(1);
    ASSERT_EQ(w.worker->StepOver(kStepSourceLine), 1);
    const std::string planted = w.Breakpoints();
    EXPECT_NE(planted.find(c.returnBreakpoint), std::string::npos) << planted;
  }
}

TEST_F(WorkerTest, InstructionStepsGoToTheRunControl) {
  EXPECT_EQ(w.worker->TraceInto(kStepInstruction), 1);
  EXPECT_EQ(w.worker->StepOver(kStepInstruction), 1);
  EXPECT_EQ(w.control.calls, (std::vector<std::string>{"SingleStep", "SingleStep"}));
  EXPECT_EQ(w.worker->TraceInto(0), 0) << "an unknown mode does nothing";
  EXPECT_EQ(w.control.calls.size(), 2u);
}

// Where the board sends a program that ends through the system.
const CAddr kTermination(0x1000, 0x50);

struct StopCase {
  const char* what;
  CAddr exit;
  CAddr ip;
  FrameRecord report;
};

// Every case with the termination address known: only a stop there, at
// the exit address or at 0:0 is an end.
TEST_F(WorkerTest, StopsAreReportedAsLocationProgramEndOrCrash) {
  const StopCase kCases[] = {
      {"at a line",
       CAddr(0x1000, 0x30),
       CAddr(kCodeSegment, 0x0A),
       {WM_STOP_LOCATION, Delivery::Sent, "a.c:6@1010a"}},
      {"inside a line",
       CAddr(0x1000, 0x30),
       CAddr(kCodeSegment, 0x0B),
       {WM_STOP_LOCATION, Delivery::Sent, ":0@1010b"}},
      {"at the exit address",
       CAddr(0x1000, 0x30),
       CAddr(0x1000, 0x30),
       {WM_PROGRAM_END, Delivery::Posted, ""}},
      {"at the termination address (ended through the system)",
       CAddr(0x1000, 0x30),
       kTermination,
       {WM_PROGRAM_END, Delivery::Posted, ""}},
      {"just before the termination address",
       CAddr(0x1000, 0x30),
       CAddr(0x1000, 0x4E),
       {WM_STOP_LOCATION, Delivery::Sent, ":0@1004e"}},
      {"at 0:0 with exit 0:0", CAddr(0, 0), CAddr(0, 0), {WM_SYSTEM_CRASHED, Delivery::Posted, ""}},
      {"at 0:0 through an empty vector",
       CAddr(0x1000, 0x30),
       CAddr(0, 0),
       {WM_SYSTEM_CRASHED, Delivery::Posted, ""}},
  };
  for (const StopCase& c : kCases) {
    SCOPED_TRACE(c.what);
    w.worker->m_exitAddress = c.exit;
    w.worker->m_terminationAddress = kTermination;
    w.SetRegisters(c.ip, kSp, kBp);
    w.worker->OnTargetStopped();
    ExpectFrameSequence(w.frame.Take(), {c.report});
    EXPECT_FALSE(w.worker->IsRunning());
  }
}

TEST_F(WorkerTest, AQuietStopReportsNothing) {
  w.worker->SetQuietStop(1);
  w.worker->OnTargetStopped();
  EXPECT_TRUE(w.frame.Take().empty());
}

TEST_F(WorkerTest, AStopJustBehindTheBreakAddressResumesAtTheResumeAddress) {
  struct Case {
    uint16_t ipOffset;
    uint16_t expectedOffset;
  } kCases[] = {{0x03, 0x20}, {0x0A, 0x0A}};  // 3 bytes behind resumes; 10 behind does not
  w.control.stoppedAtBreakpoint = 1;
  w.control.breakAddress = CAddr(kCodeSegment, 0x00);
  const CAddr resume(kCodeSegment, 0x20);
  w.worker->SetResumeAddress(&resume);
  for (const Case& c : kCases) {
    w.SetRegisters(CAddr(kCodeSegment, c.ipOffset), kSp, kBp);
    w.worker->OnTargetStopped();
    EXPECT_EQ(g_pRegisters->code.offset, c.expectedOffset);
    EXPECT_EQ(w.target.registers.code.offset, c.expectedOffset);
  }
}

TEST_F(WorkerTest, ResetTwiceReportsTheSameStartAndPutsTheExitAddressOnTheStack) {
  const CAddr start(kCodeSegment, 0x00);
  w.SetRegisters(start, kSp, kBp);
  w.worker->SaveStartRegisters();
  w.worker->m_exitAddress = CAddr(0x1000, 0x30);
  for (int round = 0; round < 2; ++round) {
    w.SetRegisters(kInHelper, kSp - 8, kBp);
    w.worker->Reset();
    ExpectFrameSequence(w.frame.Take(), {{WM_STOP_LOCATION, Delivery::Sent, "a.c:3@10100"}});
    EXPECT_EQ(w.target.Get<uint16_t>(kStackLinear + kSp), 0x30);
    EXPECT_EQ(w.target.Get<uint16_t>(kStackLinear + kSp + 2), 0x1000);
  }
}

TEST_F(WorkerTest, CallStackWalksTheFrameChainAndStopsOnACycle) {
  // helper's frame links to a main frame at 0x300 whose link points at
  // itself: the walk must end there.
  constexpr uint16_t kMainBp = 0x300;
  w.target.Put<uint16_t>(kStackLinear + kBp, kMainBp);
  w.target.Put<uint16_t>(kStackLinear + kMainBp, kMainBp);
  PutFar(kStackLinear + kMainBp + 2, CAddr(kCodeSegment, 0x05));
  w.worker->SendCallStack();
  ExpectFrameSequence(w.frame.Take(), {{WM_CALLSTACK_TEXT, Delivery::Sent,
                                        "helper(), line 8\r\nmain(), line 6\r\nmain(), line 4\r\n"}});
}

TEST_F(WorkerTest, CallStackOfALongChainStopsAtTheDepthLimit) {
  // Every frame links to the next higher one, each returning into main.
  constexpr uint16_t kFrameSize = 6;  // link word and far return address
  uint16_t bp = kBp;
  for (int i = 0; i < CDebugWorker::kMaxCallStackDepth + 10; ++i, bp += kFrameSize) {
    w.target.Put<uint16_t>(kStackLinear + bp, uint16_t(bp + kFrameSize));
    PutFar(kStackLinear + bp + 2, kReturnIntoMain);
  }
  w.worker->SendCallStack();
  const auto records = w.frame.Take();
  ASSERT_EQ(records.size(), 1u);
  size_t lines = 0;
  for (char ch : records[0].text) lines += ch == '\n';
  EXPECT_EQ(lines, size_t(CDebugWorker::kMaxCallStackDepth) + 1) << "helper, then one line per frame walked";
}

TEST_F(WorkerTest, WatchesAnswerTheirValueOrNotDefined) {
  constexpr int16_t kCounter = 42;
  w.target.Put<int16_t>(kCounterLinear, kCounter);
  w.worker->EvaluateWatch("counter");
  w.worker->EvaluateWatch("nosuch");
  ExpectFrameSequence(w.frame.Take(), {{WM_WATCH_VALUE, Delivery::Sent, "int|42 (0x2a)"},
                                       {WM_WATCH_VALUE, Delivery::Sent, "|<not defined>"}});
}

// One watch whose expression names a structure, a number, nothing and the
// structure again as the program goes on: each answer carries its type's
// text, so the watch window drops members that no longer exist.
TEST_F(WorkerTest, AWatchThatChangesItsTypeSendsEachTypesText) {
  constexpr uint32_t kData = 0x10200;
  constexpr int16_t kA = 1, kB = 2, kNumber = 9;
  w.target.Put<int16_t>(kData + kPairStructOffset, kA);
  w.target.Put<int16_t>(kData + kPairStructOffset + 2, kB);
  w.target.Put<int16_t>(kData + kPairNumberOffset, kNumber);
  const struct {
    uint16_t ip;
    const char* answer;  // "type|value"
  } kSteps[] = {
      {0x05, "struct pair|{a = 1 (0x1), b = 2 (0x2)}"},
      {0x14, "int|9 (0x9)"},
      {0x20, "|<not defined>"},
      {0x0A, "struct pair|{a = 1 (0x1), b = 2 (0x2)}"},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.ip);
    w.SetRegisters(CAddr(kCodeSegment, step.ip), kSp, kBp);
    w.worker->EvaluateWatch("pair");
    ExpectFrameSequence(w.frame.Take(), {{WM_WATCH_VALUE, Delivery::Sent, step.answer}});
  }
}

TEST_F(WorkerTest, LineBreakpointsByLineAndAnInvalidLine) {
  w.worker->SetLineBreakpoint(kSourceFile, 4);
  EXPECT_EQ(w.Breakpoints(), "10105:1 ");
  w.frame.Take();
  w.worker->SetLineBreakpoint(kSourceFile, 99);
  EXPECT_EQ(fixture::BoxesShown(), "[Error] Unable to set breakpoint (Address/Line invalid).\n");
  // The Debug pane names the breakpoint the box does not.
  const auto records = w.frame.Take();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].message, WM_OUTPUT_TEXT);
  EXPECT_EQ(records[0].wParam, kOutputPaneDebug);
  EXPECT_EQ(records[0].text, std::string("Unable to set breakpoint at line 99 of ") + kSourceFile +
                                 ": no code of the program lies there.");
  w.worker->ClearLineBreakpoint(kSourceFile, 4);
  EXPECT_EQ(w.Breakpoints(), "");
}

// The debug information names lines up to 65,535: a line beyond is refused
// with a message, never taken for the line it wraps to.
TEST_F(WorkerTest, LinesBeyondTheDebugInformationAreRefusedNotWrapped) {
  constexpr int kWrapsToLine4 = 65536 + 4, kWrapsToLine6 = 65536 + 6;
  const uint16_t ip = w.target.registers.code.offset;
  struct {
    std::function<void()> command;
    const char* refused;
    int line;
  } cases[] = {
      {[&] { w.worker->SetLineBreakpoint(kSourceFile, kWrapsToLine4); }, "Unable to set breakpoint",
       kWrapsToLine4},
      {[&] { w.worker->SetIPToLine(kSourceFile, kWrapsToLine6); }, "Unable to set the instruction pointer",
       kWrapsToLine6},
      {[&] { w.worker->RunToLine(kSourceFile, kWrapsToLine4); }, "Unable to run to the line", kWrapsToLine4},
  };
  for (const auto& c : cases) {
    fixture::ClearBoxes();
    c.command();
    EXPECT_EQ(fixture::BoxesShown(),
              std::string("[Error] ") + c.refused + ": line " + std::to_string(c.line) +
                  " lies beyond line 65535, the last line the debug information can name.\n");
    EXPECT_EQ(w.Breakpoints(), "");
    EXPECT_EQ(w.target.registers.code.offset, ip);
    EXPECT_TRUE(w.frame.Take().empty());
  }
}

// Line 65,535 is a line like any other: a breakpoint on it, Set IP to it
// and a stop at its code name it.
TEST_F(WorkerTest, TheLastSixteenBitLineIsALine) {
  constexpr uint16_t kLastLine = 0xFFFF, kLineBefore = kLastLine - 1;
  constexpr uint16_t kLastLineOffset = 0x05;
  fixture::BorlandExe x;
  uint16_t seg = x.AddSegment(x.AddModule("m"), 0x10, 0, 0x40);
  x.AddLines(seg, kSourceFile, {{kLineBefore, 0x00}, {kLastLine, kLastLineOffset}});
  x.AddSymbol("main", x.AddType(kTypeFunction, "", 0, 0), 0x10, 0x00);
  w.interp = fixture::Load(x);
  g_pDebugInterp = w.interp.get();

  w.worker->SetLineBreakpoint(kSourceFile, kLastLine);
  EXPECT_EQ(w.Breakpoints(), "10105:1 ");
  EXPECT_EQ(fixture::BoxesShown(), "");
  w.worker->ClearLineBreakpoint(kSourceFile, kLastLine);
  EXPECT_EQ(w.Breakpoints(), "");
  w.worker->SetIPToLine(kSourceFile, kLastLine);
  EXPECT_EQ(w.target.registers.code.offset, kLastLineOffset);
  ExpectFrameSequence(w.frame.Take(), {{WM_STOP_LOCATION, Delivery::Posted, "a.c:65535@10105"}});
  w.SetRegisters(CAddr(kCodeSegment, kLastLineOffset), kSp, kBp);
  w.worker->OnTargetStopped();
  ExpectFrameSequence(w.frame.Take(), {{WM_STOP_LOCATION, Delivery::Sent, "a.c:65535@10105"}});
}

TEST_F(WorkerTest, SetIPToLinePostsAStopThatOutlivesTheCall) {
  std::string file = kSourceFile;
  w.worker->SetIPToLine(file.c_str(), 6);
  file = "overwritten";
  EXPECT_EQ(w.target.registers.code.offset, 0x0A);
  ExpectFrameSequence(w.frame.Take(), {{WM_STOP_LOCATION, Delivery::Posted, "a.c:6@1010a"}});
}

TEST_F(WorkerTest, CommandLoopEndsWhenItsPipeCloses) {
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  CDebugWorker looping("a.exe", w.frame.Window(), readEnd);
  std::thread loop([&] { looping.CommandLoop(); });
  const uint8_t kUnknownOpcode = 77;
  DWORD written = 0;
  WriteFile(writeEnd, &kUnknownOpcode, 1, &written, nullptr);
  CloseHandle(writeEnd);
  loop.join();  // hangs here if the loop spins on a closed pipe
  CloseHandle(readEnd);
  SUCCEED();
}

}  // namespace
}  // namespace session_test
