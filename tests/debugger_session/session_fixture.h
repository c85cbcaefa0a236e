// What the board session tests share, whichever way the session reaches
// the kernel: the frame that records its messages, the session, where its
// program lies, and the checks a step of a session ends with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "debugger/boards/target_registers.h"
#include "debugger/session/debug_worker.h"
#include "debugger/session/frame_messages.h"
#include "debugger/session_globals.h"
#include "platform/base/windef.h"
#include "tests/debugger_session/board_program.h"
#include "tests/debugger_session/frame_recorder.h"

namespace session_test {

template <class Debugger>
class SessionFixture : public testing::Test {
 protected:
  static constexpr DWORD kWaitMs = 10000;

  void TearDown() override { debugger.reset(); }

  // Makes the session, each kind its own way.
  virtual void Open() = 0;
  // Opens the session, notes where its program lies and drops the start's
  // messages.
  void Begin() {
    Open();
    ASSERT_TRUE(debugger->Started());
    startSegment = g_pRegisters->code.segment;
    frame.Take();
  }
  // Waits for the frame message a command ends with; the records so far.
  std::vector<FrameRecord> Await(UINT message) {
    EXPECT_TRUE(frame.WaitForMessage(message, kWaitMs));
    return frame.Take();
  }
  // The next stop is at `line`, at `offset` in the program's code.
  void ExpectStop(int line, uint16_t offset) {
    ExpectFrameSequence(Await(WM_STOP_LOCATION), {{WM_STOP_LOCATION, Delivery::Sent, StopAt(line, offset)}});
  }
  // Sets a breakpoint on `line` and runs to it.
  void GoToLine(int line, uint16_t offset) {
    debugger->SetLineBreakpoint(kProgramSource, line, 1);
    debugger->Go();
    ExpectStop(line, offset);
  }
  // From a breakpoint on helper's first instruction, before its frame
  // exists, over its lines and out of it back into main.
  void StepThroughHelper() {
    GoToLine(20, 0x60);
    for (auto [line, offset] : {std::pair{21, 0x68}, {22, 0x70}, {13, 0x38}}) {
      debugger->StepOver(kStepSourceLine);
      ExpectStop(line, uint16_t(offset));
    }
  }
  // The watch shows "type|value".
  void ExpectWatch(const char* expression, const std::string& shown) {
    debugger->EvaluateWatch(expression);
    ExpectFrameSequence(Await(WM_WATCH_VALUE), {{WM_WATCH_VALUE, Delivery::Sent, shown}});
  }
  // The program's end is told.
  void ExpectEnd() { ExpectFrameSequence(Await(WM_PROGRAM_END), {{WM_PROGRAM_END, Delivery::Posted, ""}}); }
  uint32_t Code(uint16_t offset) const { return startSegment * 16 + offset; }
  std::string StopAt(int line, uint16_t offset) const {
    return std::string(kProgramSource) + ":" + std::to_string(line) + "@" + Hex(Code(offset));
  }

  std::string path;
  FakeFrame frame;
  std::unique_ptr<Debugger> debugger;
  int infoOk = -1;
  uint16_t time = 0, date = 0;
  uint32_t startSegment = 0;
};

}  // namespace session_test
