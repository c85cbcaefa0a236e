/*
 * Runs DOS-style executables on the simulated board's processor. WriteProgram turns a source into
 * an executable file, and qj8_transfer_and_install loads it for a task number. BoardCpu then
 * exposes the loaded program and can attach to a task and run, step or stop it. The fixture's
 * board() and cpu() give the memory and processor behind the driver calls, so each test installs
 * first, attaches second and only then runs. Timed runs move with the simulator's virtual clock,
 * and stops reach a listener set on the processor.
 */
#include <vector>

#include "drivers/rizo32/rizo32.h"
#include "tests/drivers_cpu/board_fixture.h"
#include "tests/support/test_support.h"

namespace {

using sim::CpuStop;
using sim::StopReason;

// Adds two words of its data segment (paragraph 0x10, reached through a
// relocated segment word) and returns far to the caller.
const char kAddProgram[] =
    "mov ax, 0x10\n"  // relocated: the word at offset 1
    "mov ds, ax\n"
    "mov ax, [0]\n"
    "add ax, [2]\n"
    "mov [4], ax\n"
    "retf\n"
    "times 0x100-($-$$) db 0\n"
    "dw 1200, 34, 0\n";

// The one relocation names offset 1, segment 0: the immediate word of the first MOV, to which the
// loader adds the load segment.
cpu_test::MzLayout AddLayout() {
  cpu_test::MzLayout l = BoardCpuTest::Stack();
  l.relocations = {{1, 0}};
  return l;
}

class BoardProgramTest : public BoardCpuTest {};

TEST_F(BoardProgramTest, InstalledExecutableRunsAtItsRelocatedEntry) {
  std::string file = WriteProgram("ADD.EXE", kAddProgram, AddLayout());
  ASSERT_EQ(qj8_transfer_and_install(file.c_str(), 0, 7, 0x1234, 0, 0x1180, 0), 0);
  const sim::LoadedProgram* p = cpu().Program(7);
  ASSERT_NE(p, nullptr);
  // The program image follows the 0x100-byte prefix, so it loads 0x10 paragraphs past the PSP
  // segment.
  uint16_t load = uint16_t(p->psp + 0x10);
  EXPECT_EQ(p->cs, load);
  EXPECT_EQ(p->ip, 0);
  EXPECT_LT(Linear(p->ss, p->sp), 0xA0000u);  // real-mode memory
  // The task's descriptor names the entry.
  uint32_t descriptor = 0;
  qj8_get_task_info(7, 0x2C, &descriptor);
  uint16_t entry[2] = {};
  qj8_read_memory(descriptor + 8, 4, entry);
  EXPECT_EQ(entry[0], p->ip);
  EXPECT_EQ(entry[1], p->cs);
  // The relocated segment word and the program prefix.
  EXPECT_EQ(board().memory.Read16(Linear(load, 1)), load + 0x10);
  // Read little-endian, 0x20CD is the bytes CD 20, the INT 20h at the start of a program prefix.
  EXPECT_EQ(board().memory.Read16(Linear(p->psp, 0)), 0x20CD);

  ASSERT_TRUE(cpu().Attach(7));
  sim::CpuRegisters r = cpu().Registers();
  EXPECT_EQ(r.cs, p->cs);
  EXPECT_EQ(r.ss, p->ss);
  // Attach pushes a far return address of two words below the program's SP, so the final RETF ends
  // the program.
  EXPECT_EQ(r.esp, uint32_t(p->sp - 4));  // the far return address
  EXPECT_EQ(r.ds, p->psp);
  // Ending leaves the processor at the prefix's return offset instead of running on.
  CpuStop s = cpu().RunFor(100);
  EXPECT_EQ(s.reason, StopReason::Ended);
  EXPECT_EQ(s.cs, p->psp);
  EXPECT_EQ(s.ip, sim::kProgramReturnOffset);
  EXPECT_EQ(board().memory.Read16(Linear(load + 0x10, 4)), 1234);
  // An ended program stays ended.
  EXPECT_EQ(cpu().Step().reason, StopReason::Ended);
  EXPECT_TRUE(cpu().Ended());
}

TEST_F(BoardProgramTest, ProgramTaskIsFoundByFileName) {
  std::string file = WriteProgram("ADD.EXE", kAddProgram, AddLayout());
  ASSERT_EQ(qj8_transfer_and_install(file.c_str(), 0, 7, 0x1234, 0, 0x1180, 0), 0);
  // The task is found by name regardless of case or directory, but only with the full file name
  // including its extension.
  EXPECT_EQ(sim::BoardCpu::FindProgramTask(board(), "add.exe"), 7);
  EXPECT_EQ(sim::BoardCpu::FindProgramTask(board(), "C:\\PRJ\\ADD.EXE"), 7);
  EXPECT_EQ(sim::BoardCpu::FindProgramTask(board(), "ADD"), -1);
}

TEST_F(BoardProgramTest, BrokenExecutableIsNotInstalled) {
  std::string dir = mirt_test::MakeTempDir("bad");
  std::string file = mirt_test::WriteFile(dir + "/BAD.EXE", std::string("MZ") + std::string(40, '\x7F'));
  // A header of junk bytes makes the install fail with an error code and leaves task 7 without a
  // program.
  EXPECT_EQ(qj8_transfer_and_install(file.c_str(), 0, 7, 0x1234, 0, 0x1180, 0), 0x0114);
  EXPECT_EQ(qj8_get_pgm_installed(7), 0);
}

TEST_F(BoardProgramTest, PortAccessReachesTheBoardsPorts) {
  std::string file = WriteProgram("PORTS.EXE",
                                  "in al, 1\n"  // interrupt mask of the master controller
                                  "mov bl, al\n"
                                  "out 85, al\n"  // arm the interrupt test trigger
                                  "out 84, al\n"  // and fire it
                                  "mov dx, 0x300\n"
                                  "mov ax, 0xA55A\n"
                                  "out dx, ax\n"
                                  "mov ax, 0x4C00\n"
                                  "int 0x21\n");
  ASSERT_EQ(qj8_transfer_and_install(file.c_str(), 0, 9, 0x99, 0, 0x1180, 0), 0);
  ASSERT_TRUE(cpu().Attach(9));
  EXPECT_EQ(cpu().RunFor(100).reason, StopReason::Ended);
  // BL kept the byte read from port 1 before the writes; the byte outputs to 85 and 84 raise
  // exactly one board interrupt, and the word written to 0x300 reads back through the driver.
  EXPECT_EQ(cpu().Registers().ebx & 0xFF, 0xB8u);
  EXPECT_EQ(board().interruptCount, 1u);
  EXPECT_EQ(qj8_in16_port(0x300), 0xA55A);
}

TEST_F(BoardProgramTest, RunMovesOnWithTheVirtualClockUntilItsBreakpoint) {
  std::string file = WriteProgram("LOOP.EXE",
                                  "mov cx, 1000\n"
                                  "top: inc ax\n"
                                  "loop top\n"  // 2000 instructions in all
                                  "int3\n"
                                  "retf\n");
  ASSERT_EQ(qj8_transfer_and_install(file.c_str(), 0, 9, 0x99, 0, 0x1180, 0), 0);
  ASSERT_TRUE(cpu().Attach(9));
  std::vector<CpuStop> stops;
  cpu().SetStopListener([&](const CpuStop& s) { stops.push_back(s); });
  // With no immediate share, Go executes nothing at once; at speed 100, each clock unit then runs
  // 100 instructions.
  cpu().SetImmediateShare(0);
  cpu().SetSpeed(100);
  cpu().Go();
  EXPECT_TRUE(cpu().Running());
  sim().Clock().Advance(10);  // 1000 instructions
  EXPECT_TRUE(stops.empty());
  // 1000 instructions are 500 rounds of INC and LOOP, so AX is 500.
  EXPECT_EQ(cpu().Registers().eax, 500u);
  // 11 more units allow 1100 instructions, enough for the last 1000 and the INT3.
  sim().Clock().Advance(11);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].reason, StopReason::Breakpoint);
  EXPECT_EQ(stops[0].ip, 7);  // past the INT3 at 6
  EXPECT_FALSE(cpu().Running());
  EXPECT_EQ(cpu().Registers().eax, 1000u);
  // Time passing does not move a stopped program.
  sim().Clock().Advance(100);
  EXPECT_EQ(stops.size(), 1u);
}

TEST_F(BoardProgramTest, StopRequestHaltsARunningProgram) {
  std::string file = WriteProgram("SPIN.EXE", "top: inc ax\njmp top\n");
  ASSERT_EQ(qj8_transfer_and_install(file.c_str(), 0, 9, 0x99, 0, 0x1180, 0), 0);
  ASSERT_TRUE(cpu().Attach(9));
  std::vector<CpuStop> stops;
  cpu().SetStopListener([&](const CpuStop& s) { stops.push_back(s); });
  // A share of 1000 makes Go run that many instructions at once: 500 INC/JMP pairs, which leaves
  // IP back on the INC at 0.
  cpu().SetImmediateShare(1000);
  cpu().Go();
  EXPECT_TRUE(cpu().Running());
  EXPECT_EQ(cpu().Registers().eax, 500u);
  // Stop reports through the listener before it returns.
  cpu().Stop();
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].reason, StopReason::StopRequest);
  EXPECT_EQ(stops[0].ip, 0);
  EXPECT_FALSE(cpu().Running());
  cpu().Stop();  // nothing runs: no second report
  EXPECT_EQ(stops.size(), 1u);
}

TEST_F(BoardProgramTest, ResetDropsTheProgramsAndTheProcessor) {
  std::string file = WriteProgram("ADD.EXE", kAddProgram, AddLayout());
  ASSERT_EQ(qj8_transfer_and_install(file.c_str(), 0, 7, 0x1234, 0, 0x1180, 0), 0);
  ASSERT_NE(cpu().Program(7), nullptr);
  // Resetting the board drops its processor object and the installed program, so task 7 can no
  // longer be attached.
  ASSERT_EQ(qj8_reset(0, 0, 1, 0, 0, nullptr, "ROM", 30), 0);
  EXPECT_EQ(board().cpu, nullptr);
  EXPECT_EQ(cpu().Program(7), nullptr);
  EXPECT_FALSE(cpu().Attach(7));
}

TEST_F(BoardProgramTest, ProgramsShareConventionalMemory) {
  std::string file = WriteProgram("ADD.EXE", kAddProgram, AddLayout());
  // Task 7 is installed twice, and its second region must still stay clear of task 8's.
  for (uint16_t task : {7, 8, 7})
    ASSERT_EQ(qj8_transfer_and_install(file.c_str(), 0, task, 0x1234, 0, 0x1180, 0), 0);
  const sim::LoadedProgram* a = cpu().Program(7);
  const sim::LoadedProgram* b = cpu().Program(8);
  ASSERT_TRUE(a && b);
  // Two regions are apart when one ends at or before the other begins.
  bool apart =
      a->regionStart + a->regionSize <= b->regionStart || b->regionStart + b->regionSize <= a->regionStart;
  EXPECT_TRUE(apart);
  // Each runs on its own data.
  ASSERT_TRUE(cpu().Attach(8));
  EXPECT_EQ(cpu().RunFor(100).reason, StopReason::Ended);
  // The data sits at psp+0x20: 0x10 paragraphs of prefix plus the data segment's 0x10 paragraphs
  // into the image.
  EXPECT_EQ(board().memory.Read16(Linear(uint16_t(b->psp + 0x20), 4)), 1234);
  EXPECT_EQ(board().memory.Read16(Linear(uint16_t(a->psp + 0x20), 4)), 0);
}

}  // namespace
