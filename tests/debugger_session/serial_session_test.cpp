// A whole session with the debug kernel over a pseudo-terminal: the
// program runs on the simulated board's processor; the frame sees what a
// user sees (start, stops, watches, registers, call stack, program end).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "debugger/boards/kernel_link.h"
#include "debugger/session/debug_worker.h"
#include "debugger/session/debugger_borland.h"
#include "debugger/session/frame_messages.h"
#include "debugger/session_globals.h"
#include "debugger/boards/target_registers.h"
#include "drivers/rizo32/rizo32.h"
#include "drivers/serial_kernel/serial_kernel.h"
#include "drivers/sim/simulator.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/registry.h"
#include "tests/debugger_session/board_program.h"
#include "tests/debugger_session/frame_recorder.h"
#include "tests/debugger_session/session_fixture.h"

namespace session_test {
namespace {

constexpr uint16_t kPcPort = 9;
constexpr uint32_t kBaud = 19200;

class SerialSessionTest : public SessionFixture<CDebuggerBorland> {
 protected:
  void SetUp() override {
    sim::Simulator::Instance().Configure();
    plat::ClearMessageBoxRecords();
    path = WriteBoardProgram();
    StartBoard();
    InstallOnBoard(path);
    kernel = std::make_unique<sim::SerialKernel>(0);
    ASSERT_FALSE(kernel->DevicePath().empty());
    HKEY key;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\mirt2\\Ports", &key), ERROR_SUCCESS);
    std::string dev = kernel->DevicePath();
    RegSetValueEx(key, "COM9", 0, REG_SZ, reinterpret_cast<const BYTE*>(dev.c_str()), DWORD(dev.size() + 1));
    RegCloseKey(key);
  }
  void TearDown() override {
    SessionFixture::TearDown();
    kernel.reset();
  }
  void Open() override {
    debugger = std::make_unique<CDebuggerBorland>(path.c_str(), frame.Window(), &ok, &infoOk, &time, &date,
                                                  kPcPort, kBaud, nullptr);
  }

  std::unique_ptr<sim::SerialKernel> kernel;
  int ok = -1;
};

TEST_F(SerialSessionTest, StartRunsToMainAndBreakpointsStepsAndWatchesFollowTheProgram) {
  Open();
  ASSERT_TRUE(debugger->Started());
  EXPECT_EQ(infoOk, 1);
  EXPECT_NE(time | date, 0);
  startSegment = g_pRegisters->code.segment;
  char start[64];
  std::snprintf(start, sizeof start, "program starts at %04x:0000", startSegment);
  ExpectFrameSequence(frame.Take(), {{WM_OUTPUT_TEXT, Delivery::Sent, start}});

  debugger->StartProgram(1);
  ExpectStop(10, kMainOffset);

  GoToLine(13, 0x38);

  ExpectWatch("counter", "int|7 (0x7)");
  debugger->RequestCallStack();
  ExpectFrameSequence(Await(WM_CALLSTACK_TEXT), {{WM_CALLSTACK_TEXT, Delivery::Sent, "main(), line 13\r\n"}});
  debugger->RequestRegisters();
  auto registers = Await(WM_REGISTER_TEXT);
  ASSERT_EQ(registers.size(), 1u);
  EXPECT_NE(registers[0].text.find("IP"), std::string::npos) << registers[0].text;

  debugger->StepOver(kStepSourceLine);
  ExpectStop(14, 0x40);
  ExpectWatch("counter", "int|8 (0x8)");

  debugger->Go();
  ExpectEnd();
}

class SerialSessionEndTest : public SerialSessionTest, public testing::WithParamInterface<ProgramEnding> {};

// However the program ends, the end is told (no stop where the board put
// it); after the end a Go runs nothing and says again that the program is
// over; Reset brings it back to main, and it runs again to its end.
TEST_P(SerialSessionEndTest, GoAfterTheEndRunsNothingAndSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  PutEnding(GetParam(), uint16_t(startSegment));
  debugger->StartProgram(1);
  Await(WM_STOP_LOCATION);
  debugger->Go();
  ExpectEnd();
  debugger->Go();
  ExpectEnd();
  debugger->StepOver(kStepSourceLine);
  ExpectEnd();

  debugger->Reset();
  ExpectStop(10, kMainOffset);
  GoToLine(13, 0x38);
  debugger->Go();
  ExpectEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, SerialSessionEndTest, testing::ValuesIn(kProgramEndings),
                         [](const testing::TestParamInfo<ProgramEnding>& info) { return info.param.name; });

// A breakpoint on the line that calls helper, then a step over that call:
// the stop is on the next line of main, with helper's work done.
TEST_F(SerialSessionTest, StepOverACallRightAfterABreakpointStop) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  debugger->StartProgram(1);
  Await(WM_STOP_LOCATION);
  GoToLine(12, 0x30);
  debugger->StepOver(kStepSourceLine);
  ExpectStop(13, 0x38);
  ExpectWatch("counter", "int|7 (0x7)");
}

// A breakpoint on helper's first instruction, before its frame exists;
// steps over its lines, and out of it back into main.
TEST_F(SerialSessionTest, StepsFromABreakpointOnAFunctionsFirstInstruction) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  debugger->StartProgram(1);
  Await(WM_STOP_LOCATION);
  StepThroughHelper();
}

// Without "main" the start plants no end breakpoint at the far pointer
// that happens to be on the stack (here the program prefix, outside the
// program's code); the end is still told when the program returns there.
TEST_F(SerialSessionTest, WithoutMainNoEndBreakpointLandsOutsideTheProgram) {
  path = WriteBoardProgram(kLanguagePlain, MainRoutine::kUnnamed);
  InstallOnBoard(path);
  Open();
  ASSERT_TRUE(debugger->Started());
  const CAddr stack = g_pRegisters->stack;
  sim::Board* board = sim::Simulator::Instance().FindBoard(0);
  ASSERT_NE(board, nullptr);
  const uint32_t stackLinear = stack.Linear();
  const uint32_t pointed =
      uint32_t(board->memory.Read16(stackLinear + 2)) * 16 + board->memory.Read16(stackLinear);
  const uint8_t before = board->memory.Read8(pointed);
  debugger->StartProgram(1);
  Await(WM_STOP_LOCATION);
  EXPECT_EQ(board->memory.Read8(pointed), before) << "nothing planted at " << Hex(pointed);
  debugger->Go();
  ExpectEnd();
}

TEST_F(SerialSessionTest, StepIntoAFunctionAndOutAgain) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  debugger->StartProgram(1);
  Await(WM_STOP_LOCATION);
  debugger->RunToLine(kProgramSource, 12);
  ExpectStop(12, 0x30);
  debugger->TraceInto(kStepSourceLine);
  ExpectStop(20, kHelperOffset);
  debugger->RequestCallStack();
  ExpectFrameSequence(Await(WM_CALLSTACK_TEXT),
                      {{WM_CALLSTACK_TEXT, Delivery::Sent, "helper(), line 20\r\nmain(), line 12\r\n"}});
  debugger->TraceInto(kStepSourceLine);
  ExpectStop(21, 0x68);
  debugger->StepOut();
  ExpectStop(13, 0x38);
  ExpectWatch("counter", "int|7 (0x7)");
}

TEST_F(SerialSessionTest, InstructionStepsKeepTheTrapUntilTheProgramRuns) {
  constexpr uint16_t kTrapFlag = 0x100;
  ASSERT_NO_FATAL_FAILURE(Begin());
  debugger->StartProgram(1);
  Await(WM_STOP_LOCATION);
  debugger->TraceInto(kStepInstruction);  // arms the trap: one 'K'
  Await(WM_STOP_LOCATION);
  kernel->ClearLog();
  debugger->TraceInto(kStepInstruction);  // mov bp, sp
  ExpectFrameSequence(Await(WM_STOP_LOCATION), {{WM_STOP_LOCATION, Delivery::Sent, ":0@" + Hex(Code(0x23))}});
  EXPECT_EQ(kernel->Log(), (std::vector<std::string>{"D", "J"})) << "a step of a stepping session";
  EXPECT_EQ(g_pRegisters->Record().flags & kTrapFlag, 0) << "the trap is not shown";
  EXPECT_NE(kernel->Reg16(sim::SerialKernel::FLAGS) & kTrapFlag, 0);
  GoToLine(13, 0x38);
  ExpectWatch("counter", "int|7 (0x7)");
}

// With end points at every function start, a Go from main's start meets
// three stops in a row it must not report: the step over main's lifted end
// point, helper's end point and the step over it. The program runs on.
TEST_F(SerialSessionTest, EndPointStopsRunOnUntilTheBreakpointWithoutAReport) {
  constexpr uint16_t kLine13 = 0x38, kLine14 = 0x40;
  // The steps over main's and helper's lifted end points, the run to
  // helper's end point and the run on to the breakpoint.
  constexpr long kRunsToTheBreakpoint = 4;
  path = WriteBoardProgram(kLanguageWithEndPoints);
  InstallOnBoard(path);
  ASSERT_NO_FATAL_FAILURE(Begin());
  debugger->StartProgram(1);
  ExpectStop(10, kMainOffset);

  debugger->SetLineBreakpoint(kProgramSource, 13, 1);
  kernel->ClearLog();
  debugger->Go();
  ExpectStop(13, kLine13);
  const std::vector<std::string> log = kernel->Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "J"), kRunsToTheBreakpoint) << testing::PrintToString(log);
  ExpectWatch("counter", "int|7 (0x7)");  // helper ran through its end point

  debugger->StepOver(kStepSourceLine);
  ExpectStop(14, kLine14);
  debugger->Go();
  ExpectEnd();
}

TEST_F(SerialSessionTest, ABreakStopsARunningProgramAndShowsWhereItIs) {
  constexpr uint8_t kJumpToItself[] = {0xEB, 0xFE};
  constexpr uint16_t kLoopOffset = 0x28;
  ASSERT_NO_FATAL_FAILURE(Begin());
  debugger->StartProgram(1);
  Await(WM_STOP_LOCATION);
  ASSERT_EQ(qj8_write_memory(Code(kLoopOffset), sizeof kJumpToItself, kJumpToItself), 0);
  debugger->Go();
  ASSERT_TRUE(frame.PumpUntil([&] { return debugger->IsRunning() && kernel->Running(); }, kWaitMs));
  debugger->Break();
  ExpectStop(11, kLoopOffset);
  EXPECT_TRUE(plat::MessageBoxRecords().empty()) << plat::MessageBoxRecords().front().text;
}

TEST_F(SerialSessionTest, AProgramNotOnTheBoardIsAResultNotASession) {
  const std::string other = path.substr(0, path.rfind('/') + 1) + "OTHER.EXE";
  std::rename(path.c_str(), other.c_str());
  path = other;
  Open();
  EXPECT_FALSE(debugger->Started());
  EXPECT_EQ(ok, 1) << "the kernel answered";
  EXPECT_EQ(time | date, 0);
  EXPECT_EQ(g_pDebugWorker, nullptr) << "the worker and its objects are gone";
  EXPECT_EQ(g_pKernelLink, nullptr);
  EXPECT_EQ(g_pRegisters, nullptr);
}

TEST_F(SerialSessionTest, ASilentKernelMeansNoCommunication) {
  kernel->SetSilent(true);
  Open();
  EXPECT_FALSE(debugger->Started());
  EXPECT_EQ(ok, 0);
}

}  // namespace
}  // namespace session_test
