// A whole session with the debug kernel as a task on the simulated board,
// reached through the board driver: the program runs on the board's
// processor in real time; stops come back as service requests.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "project/project_data.h"
#include "debugger/boards/driver_binding.h"
#include "debugger/boards/kalven_board_qjx.h"
#include "debugger/breakpoints/breakpoint_addr_list.h"
#include "debugger/session/debug_access_host.h"
#include "debugger/session/debug_control_host.h"
#include "debugger/session/debug_worker.h"
#include "debugger/session/debugger_host.h"
#include "debugger/session/frame_messages.h"
#include "debugger/session_globals.h"
#include "debugger/boards/target_registers.h"
#include "drivers/sim/simulator.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "tests/debugger_session/board_program.h"
#include "tests/debugger_session/frame_recorder.h"
#include "tests/debugger_session/message_boxes.h"
#include "tests/debugger_session/session_fixture.h"

namespace session_test {
namespace {

class HostSessionTest : public SessionFixture<CDebuggerHost> {
 protected:
  void SetUp() override {
    ResetRealTimeBoards();
    project.SetDebuggeeNum(kProgramTask);
    project.SetKernelNum(kKernelTask);
    board = std::make_unique<CKalvenBoardQJx>(0, &project);
    ASSERT_EQ(board->Open(nullptr), 0);
    path = WriteBoardProgram();
    InstallOnBoard(path);
    const std::string kernelDir = plat::ProgramDir() + "/";
    ASSERT_EQ(board->LoadDebugKernel(0, 0, 0, kKernelTask, kernelDir.c_str()), 0);
  }
  void TearDown() override {
    SessionFixture::TearDown();
    board.reset();
    g_boardServiceCallback = nullptr;
    sim::Simulator::Instance().Configure();
  }
  void Open() override {
    debugger = std::make_unique<CDebuggerHost>(path.c_str(), kProgramTask, kKernelTask, frame.Window(),
                                               &infoOk, &time, &date, board.get());
  }

  ProjectData project;
  std::unique_ptr<CKalvenBoardQJx> board;
};

TEST_F(HostSessionTest, BreakpointsStepsAndWatchesOnTheBoard) {
  Open();
  ASSERT_TRUE(debugger->Started());
  EXPECT_EQ(infoOk, 1);
  startSegment = g_pRegisters->code.segment;
  char start[64];
  std::snprintf(start, sizeof start, "program starts at %04x:0000", startSegment);
  ExpectFrameSequence(frame.Take(), {{WM_OUTPUT_TEXT, Delivery::Sent, start}});

  debugger->StartProgram(1);
  GoToLine(13, 0x38);
  ExpectWatch("counter", "int|7 (0x7)");
  debugger->RequestCallStack();
  ExpectFrameSequence(Await(WM_CALLSTACK_TEXT), {{WM_CALLSTACK_TEXT, Delivery::Sent, "main(), line 13\r\n"}});

  debugger->StepOver(kStepSourceLine);
  ExpectStop(14, 0x40);
  ExpectWatch("counter", "int|8 (0x8)");

  debugger->TraceInto(kStepInstruction);  // pop bp
  ExpectFrameSequence(Await(WM_STOP_LOCATION),
                      {{WM_STOP_LOCATION, Delivery::Sent, ":0@" + Hex(startSegment * 16 + 0x41)}});
}

// Sessions one after another with the kernel left on the board: each takes
// the program from its start and stops at the breakpoint, whether the one
// before ran the program to its end or was ended while stopped at the mark.
TEST_F(HostSessionTest, EverySessionTakesTheProgramFromItsStart) {
  const struct {
    const char* what;
    bool runToEnd;  // Go once more after the stop, to the program's end
  } kSessions[] = {{"first: on to the end", true}, {"second: ended at the mark", false}, {"third", false}};
  for (const auto& session : kSessions) {
    SCOPED_TRACE(session.what);
    ASSERT_NO_FATAL_FAILURE(Begin());
    debugger->StartProgram(1);
    GoToLine(13, 0x38);
    ExpectWatch("counter", "int|7 (0x7)");
    if (session.runToEnd) {
      debugger->Go();
      ExpectEnd();
    }
    debugger.reset();
    frame.Take();
  }
}

class HostSessionEndTest : public HostSessionTest, public testing::WithParamInterface<ProgramEnding> {};

// From a breakpoint Go runs to the end, however the program reaches it:
// the end is told, and a Go after it runs nothing and tells it again.
TEST_P(HostSessionEndTest, TheEndOfTheProgramIsToldAndGoAfterItSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  PutEnding(GetParam(), uint16_t(startSegment));
  debugger->StartProgram(1);
  GoToLine(13, 0x38);
  debugger->Go();
  ExpectEnd();
  debugger->Go();
  ExpectEnd();

  // Reset brings the program back to its start; it runs again.
  debugger->Reset();
  Await(WM_STOP_LOCATION);
  debugger->Go();
  ExpectStop(13, 0x38);
}

INSTANTIATE_TEST_SUITE_P(Endings, HostSessionEndTest, testing::ValuesIn(kProgramEndings),
                         [](const testing::TestParamInfo<ProgramEnding>& info) { return info.param.name; });

// A fault no handler takes (a division by zero put on main's last line)
// sends the processor through the empty vector: the crash is told, and a
// Go after it runs nothing and tells it again.
TEST_F(HostSessionTest, AFaultIsToldAsACrashAndGoAfterItSaysWhy) {
  constexpr uint16_t kLine14 = 0x40;
  const uint8_t kDivideByZero[] = {0x31, 0xC9, 0xF7, 0xF1};  // xor cx, cx; div cx
  ASSERT_NO_FATAL_FAILURE(Begin());
  debugger->StartProgram(1);
  debugger->SetLineBreakpoint(kProgramSource, 13, 1);
  debugger->Go();
  Await(WM_STOP_LOCATION);
  const CAddr line14(uint16_t(startSegment), kLine14);
  ASSERT_TRUE(g_pDebugAccess->WriteMemory(&line14, sizeof kDivideByZero, kDivideByZero));
  debugger->Go();
  ExpectFrameSequence(Await(WM_SYSTEM_CRASHED), {{WM_SYSTEM_CRASHED, Delivery::Posted, ""}});
  debugger->Go();
  ExpectFrameSequence(Await(WM_SYSTEM_CRASHED), {{WM_SYSTEM_CRASHED, Delivery::Posted, ""}});
}

// A breakpoint on the line that calls helper, then a step over the call:
// the stop is on main's next line with helper's work done.
TEST_F(HostSessionTest, StepOverACallRightAfterABreakpointStop) {
  constexpr uint16_t kLine12 = 0x30, kLine13 = 0x38;
  ASSERT_NO_FATAL_FAILURE(Begin());
  debugger->StartProgram(1);
  GoToLine(12, kLine12);
  debugger->StepOver(kStepSourceLine);
  ExpectStop(13, kLine13);
  ExpectWatch("counter", "int|7 (0x7)");
}

// A breakpoint on helper's first instruction, before its frame exists;
// steps over its lines, and out of it back into main.
TEST_F(HostSessionTest, StepsFromABreakpointOnAFunctionsFirstInstruction) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  debugger->StartProgram(1);
  StepThroughHelper();
}

// With end points at every function start, a Go from the start code meets
// main's and helper's end points: the worker restarts the program from
// each without a report and stops only at the breakpoint.
TEST_F(HostSessionTest, EndPointStopsRestartTheProgramWithoutAReport) {
  constexpr uint16_t kLine13 = 0x38, kLine14 = 0x40;
  path = WriteBoardProgram(kLanguageWithEndPoints);
  InstallOnBoard(path);
  ASSERT_NO_FATAL_FAILURE(Begin());
  debugger->StartProgram(1);
  GoToLine(13, kLine13);
  ExpectWatch("counter", "int|7 (0x7)");  // helper ran through its end point

  debugger->StepOver(kStepSourceLine);
  ExpectStop(14, kLine14);
  ExpectWatch("counter", "int|8 (0x8)");
}

TEST_F(HostSessionTest, AFinishedProcedureCallIsToldFromTheWorkerThread) {
  constexpr WORD kProcedure = 0;  // the program has procedures 0 and 1 (its start-up)
  Open();
  ASSERT_TRUE(debugger->Started());
  debugger->StartProgram(0);
  board->CallProc(kProgramTask, kProcedure);  // this thread is not the worker's
  EXPECT_TRUE(frame.PumpUntil(
      [] {
        for (const plat::MessageBoxRecord& r : plat::MessageBoxRecords())
          if (r.caption == "Debugger" && r.text == "Function or procedure call finished!") return true;
        return false;
      },
      kWaitMs));
}

TEST_F(HostSessionTest, ReadsInsideTheKernelsSaveAreaComeFromItsCopy) {
  constexpr uint16_t kSaveSegment = 0x5000, kSaveOffset = 0x0000, kSaveSize = 0x10;
  constexpr uint32_t kSaveLinear = 0x50000;
  constexpr uint32_t kBefore = 8, kAfter = 8;  // the read starts before the area and ends after it
  CDebugAccessHost access(kKernelTask, kProgramTask, board.get());
  auto word = [&](WORD index, uint16_t v) { board->WriteParBlock(kKernelTask, index, 2, &v); };
  word(host_kernel::kSaveOffset, kSaveOffset);
  word(host_kernel::kSaveSegment, kSaveSegment);
  word(host_kernel::kSaveSize, kSaveSize);
  std::vector<uint8_t> memory(kBefore + kSaveSize + kAfter, 0x11), copy(kSaveSize, 0x22);
  board->WriteMemory(kSaveLinear - kBefore, WORD(memory.size()), memory.data());
  board->WriteParBlock(kKernelTask, host_kernel::kSaveCopy, kSaveSize, copy.data());

  std::vector<uint8_t> read(memory.size());
  const CAddr at(0, kSaveLinear - kBefore);
  ASSERT_EQ(access.ReadMemory(&at, uint32_t(read.size()), read.data()), 1);
  std::vector<uint8_t> expected(kBefore, 0x11);
  expected.insert(expected.end(), kSaveSize, 0x22);  // the area's first byte included
  expected.insert(expected.end(), kAfter, 0x11);
  EXPECT_EQ(read, expected);

  const CAddr none(0, 0);
  const uint8_t byte = 0x90;
  EXPECT_EQ(access.WriteMemory(&none, 1, &byte), 0) << "nothing is written at 0:0";
}

// A board read that fails plants nothing: the program's byte stays as it
// was, also after the breakpoint is taken away, and the user is told.
TEST_F(HostSessionTest, ABreakpointWhoseByteTheBoardCannotReadIsNotPlanted) {
  constexpr uint8_t kInt3 = 0xCC, kCode = 0x55;
  const CAddr kAt(0x1234, 0x0005);
  constexpr uint32_t kLinear = 0x12345;
  board->WriteMemory(kLinear, 1, &kCode);
  CDebugAccessHost access(kKernelTask, kProgramTask, board.get());
  CDebugAccess* const before = g_pDebugAccess;
  g_pDebugAccess = &access;
  {
    CBreakpointAddrList list(1, &kInt3);
    for (const char* call : {"qj8_read_memory", "qj8_read_ram"})
      sim::Simulator::Instance().Faults().Add({call, 2, 0x26, -1});
    plat::ClearMessageBoxRecords();
    EXPECT_FALSE(list.AddUserBreakpoint(kAt));
    sim::Simulator::Instance().Faults().Clear();
    EXPECT_TRUE(session_test::SomeBoxStartsWith("No breakpoint was set at 1234:0005"));
    list.RemoveUserBreakpoint(kAt);
  }
  g_pDebugAccess = before;
  uint8_t byte = 0;
  ASSERT_EQ(board->ReadMemory(kLinear, 1, &byte), 1);
  EXPECT_EQ(byte, kCode);
}

TEST_F(HostSessionTest, AProgramNotOnTheBoardIsAResult) {
  const std::string other = path.substr(0, path.rfind('/') + 1) + "OTHER.EXE";
  std::rename(path.c_str(), other.c_str());
  path = other;
  debugger = std::make_unique<CDebuggerHost>(path.c_str(), 0, kKernelTask, frame.Window(), &infoOk, &time,
                                             &date, board.get());
  EXPECT_FALSE(debugger->Started());
  EXPECT_EQ(time | date, 0);
  EXPECT_EQ(g_pDebugWorker, nullptr);
}

TEST(HostTaskFileName, PadsTheNameToEightAndKeepsTheExtension) {
  struct Case {
    const char* path;
    const char* name;
  } kCases[] = {{"C:\\PRJ\\TEST.EXE", "TEST    .EXE"},
                {"/prj/longername.exe", "longerna.exe"},
                {"EIGHTCHR.EXE", "EIGHTCHR.EXE"},
                {"NOEXT", "NOEXT   "}};
  for (const Case& c : kCases) {
    char out[16];
    MakeTaskFileName(c.path, out);
    EXPECT_STREQ(out, c.name) << c.path;
  }
}

}  // namespace
}  // namespace session_test
