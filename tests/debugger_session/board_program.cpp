#include "tests/debugger_session/board_program.h"

#include <gtest/gtest.h>

#include <mutex>

#include "debugger/boards/driver_binding.h"
#include "drivers/rizo32/rizo32.h"
#include "drivers/sim/simulator.h"
#include "platform/sys/msgbox.h"
#include "tests/debugger/borland_fixture.h"
#include "tests/drivers_cpu/program_builder.h"
#include "tests/support/test_support.h"

namespace session_test {

namespace {

constexpr char kBoardProgramAsm[] =
    "bits 16\n"
    "start: push cs\n"
    "  call main\n"
    "  mov ax, 0x4C00\n"
    "  int 0x21\n"
    "  times 0x20-($-$$) nop\n"
    "main: push bp\n"
    "  mov bp, sp\n"
    "  times 0x28-($-$$) nop\n"
    "  mov word [cs:0xF0], 5\n"
    "  times 0x30-($-$$) nop\n"
    "  push cs\n"
    "  call helper\n"
    "  times 0x38-($-$$) nop\n"
    "  inc word [cs:0xF0]\n"
    "  times 0x40-($-$$) nop\n"
    "  pop bp\n"
    "  retf\n"
    "  times 0x60-($-$$) nop\n"
    "helper: push bp\n"
    "  mov bp, sp\n"
    "  times 0x68-($-$$) nop\n"
    "  mov word [cs:0xF0], 7\n"
    "  times 0x70-($-$$) nop\n"
    "  pop bp\n"
    "  retf\n"
    "  times 0xF0-($-$$) db 0\n"
    "  dw 0\n";

constexpr uint16_t kBoardProgramLine13 = 0x38;
// 0xF0 for the code and padding, plus the 2 bytes of counter's `dw`.
constexpr uint16_t kBoardProgramCodeLength = 0xF2;
constexpr uint16_t kBoardProgramLoadParagraphs = 0x1180;

}  // namespace

const std::vector<ProgramEnding> kProgramEndings = {
    {"MainReturns", {}},
    {"Int21Function4CInMain", {0xB8, 0x03, 0x4C, 0xCD, 0x21}},  // mov ax, 4C03h; int 21h
    {"Int20InMain", {0xCD, 0x20}},                              // int 20h
};

void PutEnding(const ProgramEnding& ending, uint16_t codeSegment) {
  // The write happens under the simulator's mutex, so it cannot interleave with other code that
  // holds that lock on the board.
  std::lock_guard<std::recursive_mutex> lock(sim::Simulator::Instance().Mutex());
  sim::Board* board = sim::Simulator::Instance().FindBoard(0);
  ASSERT_NE(board, nullptr);
  // Real-mode linear address: for example, segment 0x1000 gives 0x10000 + 0x38 = 0x10038.
  const uint32_t at = uint32_t(codeSegment) * 16 + kBoardProgramLine13;
  board->memory.Write(at, ending.line13.data(), uint32_t(ending.line13.size()));
}

std::string WriteBoardProgram(uint8_t language, MainRoutine main) {
  cpu_test::MzLayout layout;
  layout.ss = 0x40;
  layout.sp = 0x100;
  layout.extraParagraphs = 0x50;
  fixture::BorlandExe x;
  x.mzFile = cpu_test::MzFile(cpu_test::Assemble(kBoardProgramAsm), layout);
  uint16_t seg = x.AddSegment(x.AddModule("prog", language), 0, 0, kBoardProgramCodeLength);
  // These pairs of line and offset must match the padding offsets in kBoardProgramAsm, or stops
  // would map to the wrong lines.
  x.AddLines(seg, kProgramSource,
             {{1, 0x00},
              {10, 0x20},
              {11, 0x28},
              {12, 0x30},
              {13, 0x38},
              {14, 0x40},
              {20, 0x60},
              {21, 0x68},
              {22, 0x70}});
  uint32_t fn = x.AddType(kTypeFunction, "", 0, 0);
  // With kUnnamed the routine at 0x20 is called "begin", so a debugger looking for "main" does not
  // find it.
  x.AddSymbol(main == MainRoutine::kNamedMain ? "main" : "begin", fn, 0, kMainOffset);
  x.AddSymbol("helper", fn, 0, kHelperOffset);
  x.AddSymbol("counter", kTypeInt, 0, kCounterOffset);
  // The return value is the full path of the written PROG.EXE.
  const std::string dir = mirt_test::MakeTempDir("prog");
  return mirt_test::WriteFile(dir + "/" + kProgramName, x.Write());
}

void ResetRealTimeBoards() {
  sim::Simulator::Instance().Configure();
  sim::Simulator::Instance().SetRealTime(true);
  plat::ClearMessageBoxRecords();
  SetDriverLibraryName(DriverLibrary::Rizo, "rizo32.dll");
}

void StartBoard() { ASSERT_EQ(qj8_start(0, 0, 1, 0, 0, nullptr, 0x50), 0); }

void InstallOnBoard(const std::string& path) {
  ASSERT_EQ(qj8_transfer_and_install(path.c_str(), 0, kProgramTask, 0x77, 1, kBoardProgramLoadParagraphs, 0),
            0);
}

}  // namespace session_test
