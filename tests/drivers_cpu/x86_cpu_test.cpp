/*
 * Tests the bare X86Cpu interpreter on a fake bus: memory reads zero until written, port reads
 * come from a table, and port writes are recorded byte by byte. Load assembles a source, places it
 * at segment kCode and sets the segments and a stack. Run then executes up to a budget of
 * instructions and returns a CpuStop saying why it stopped and where. The cases cover halts, INT3
 * and trap-flag stops, program ends through DOS interrupts or an exit address, interrupts without
 * a handler, and a register round trip.
 */
#include <gtest/gtest.h>

#include <map>

#include "drivers/sim/sparse_memory.h"
#include "drivers/sim/x86_cpu.h"
#include "tests/drivers_cpu/program_builder.h"

namespace {

using sim::CpuStop;
using sim::StopReason;

// Memory and ports of a bare machine: port reads answer from a table, port
// writes are logged.
class FakeBus : public sim::CpuBus {
 public:
  uint8_t ReadMemory(uint32_t a) override { return mem.Read8(a); }
  void WriteMemory(uint32_t a, uint8_t v) override { mem.Write8(a, v); }
  // Ports missing from the table read 0xFF.
  uint8_t In(uint16_t port) override { return inputs.count(port) ? inputs[port] : 0xFF; }
  // Every byte written is kept in order, so a word OUT shows up as two entries.
  void Out(uint16_t port, uint8_t v) override { outputs.push_back({port, v}); }

  sim::SparseMemory mem;
  std::map<uint16_t, uint8_t> inputs;
  std::vector<std::pair<uint16_t, uint8_t>> outputs;
};

constexpr uint16_t kCode = 0x2000, kStack = 0x3000;

class X86CpuTest : public ::testing::Test {
 protected:
  void Load(const std::string& source) {
    std::vector<uint8_t> bin = cpu_test::Assemble(source);
    // Code goes at linear kCode*16, offset 0 of segment kCode, with the stack top at kStack:1000h;
    // calling Load again resets the registers for the next case.
    bus.mem.Write(kCode * 16u, bin.data(), uint32_t(bin.size()));
    sim::CpuRegisters r;
    r.cs = r.ds = r.es = kCode;
    r.ss = kStack;
    r.esp = 0x1000;
    cpu.SetRegisters(r);
  }
  FakeBus bus;
  sim::X86Cpu cpu{bus};
};

TEST_F(X86CpuTest, ArithmeticResultReachesMemory) {
  Load(
      "mov ax, 1234\n"
      "mov bx, 4321\n"
      "add ax, bx\n"
      "imul ax, ax, 3\n"
      "mov [result], ax\n"
      "mov eax, 0x12345678\n"
      "hlt\n"
      "result: dw 0\n");
  CpuStop s = cpu.Run(100);
  EXPECT_EQ(s.reason, StopReason::Halted);
  uint32_t result = kCode * 16u + cpu.Registers().ip;  // `result` follows the HLT
  // (1234+4321)*3 = 16665 is read back from the word the program stored.
  EXPECT_EQ(bus.mem.Read16(result), (1234 + 4321) * 3);
  EXPECT_EQ(cpu.Registers().eax, 0x12345678u);
}

TEST_F(X86CpuTest, BreakpointStopsPastTheInt3) {
  Load(
      "mov cx, 5\n"
      "int3\n"
      "mov cx, 6\n"
      "hlt\n");
  CpuStop s = cpu.Run(100);
  EXPECT_EQ(s.reason, StopReason::Breakpoint);
  EXPECT_EQ(s.cs, kCode);
  EXPECT_EQ(s.ip, 4);  // B9 05 00, CC
  EXPECT_EQ(cpu.Registers().ecx, 5u);
  EXPECT_EQ(cpu.Registers().esp, 0x1000u);  // nothing pushed
  // It goes on from there.
  EXPECT_EQ(cpu.Run(100).reason, StopReason::Halted);
  EXPECT_EQ(cpu.Registers().ecx, 6u);
}

TEST_F(X86CpuTest, TrapFlagStepsOneInstructionAtATime) {
  Load(
      "inc ax\n"     // 0
      "inc ax\n"     // 1
      "add ax, 5\n"  // 2 (3 bytes)
      "inc ax\n"     // 5
      "hlt\n");      // 6
  sim::CpuRegisters r = cpu.Registers();
  // With the trap flag set, each Run stops after one instruction whatever the budget.
  r.flags |= sim::kFlagTrap;
  cpu.SetRegisters(r);
  const uint16_t ips[] = {1, 2, 5, 6};
  // AX after each step: 1, 2, then 2+5 = 7, then 8.
  const uint32_t axes[] = {1, 2, 7, 8};
  for (int i = 0; i < 4; ++i) {
    CpuStop s = cpu.Run(1000);
    EXPECT_EQ(s.reason, StopReason::Step) << i;
    EXPECT_EQ(s.ip, ips[i]);
    EXPECT_EQ(cpu.Registers().eax, axes[i]);
  }
  // Without the flag, a traced run stops after one instruction as well.
  r = cpu.Registers();
  r.flags &= ~sim::kFlagTrap;
  r.ip = 0;
  cpu.SetRegisters(r);
  CpuStop s = cpu.Run(1000, true);
  EXPECT_EQ(s.reason, StopReason::Step);
  EXPECT_EQ(s.ip, 1);
}

TEST_F(X86CpuTest, TrapSetByPopfTakesEffectAfterTheNextInstruction) {
  Load(
      "pushf\n"
      "pop bx\n"
      "or bx, 0x100\n"
      "push bx\n"
      "popf\n"    // at 7
      "inc ax\n"  // at 8: runs, then the trap
      "inc ax\n"
      "hlt\n");
  // 0x100 is the trap flag bit. POPF at 7 sets it, but the trap fires only after the INC at 8, so
  // the stop is at 9 with AX 1.
  CpuStop s = cpu.Run(1000);
  EXPECT_EQ(s.reason, StopReason::Step);
  EXPECT_EQ(s.ip, 9);
  EXPECT_EQ(cpu.Registers().eax, 1u);
}

TEST_F(X86CpuTest, PortsGoThroughTheBus) {
  bus.inputs[0x21] = 0xB8;
  Load(
      "in al, 0x21\n"
      "mov [0x100], al\n"
      "mov al, 0x55\n"
      "out 0x84, al\n"
      "mov dx, 0x300\n"
      "mov ax, 0x1234\n"
      "out dx, ax\n"
      "hlt\n");
  EXPECT_EQ(cpu.Run(100).reason, StopReason::Halted);
  EXPECT_EQ(bus.mem.Read8(kCode * 16u + 0x100), 0xB8);
  // The word OUT to 0x300 goes out low byte first, then the high byte at 0x301.
  std::vector<std::pair<uint16_t, uint8_t>> expected = {{0x84, 0x55}, {0x300, 0x34}, {0x301, 0x12}};
  EXPECT_EQ(bus.outputs, expected);
}

TEST_F(X86CpuTest, ProgramEnds) {
  struct Case {
    const char* source;
    uint16_t ip;
    uint8_t exitCode;
  };
  // The exit address is 0x4000:0000, pushed as a far return address;
  // however the program ends, the processor stands there.
  constexpr uint16_t kExitSegment = 0x4000, kExitOffset = 0;
  const Case cases[] = {
      {"mov ax, 0x4C07\nint 0x21\n", kExitOffset, 7},
      {"int 0x20\n", kExitOffset, 0},
      {"push word 0x4000\npush word 0\nretf\n", kExitOffset, 0},
  };
  for (const Case& c : cases) {
    Load(c.source);
    // Each case reloads its code and sets the exit address again before running.
    cpu.SetExitAddress(kExitSegment, kExitOffset);
    CpuStop s = cpu.Run(100);
    EXPECT_EQ(s.reason, StopReason::Ended) << c.source;
    EXPECT_EQ(s.cs, kExitSegment) << c.source;
    EXPECT_EQ(s.ip, c.ip) << c.source;
    // INT 21h with AX 4C07h passes AL on as 7, while INT 20h and the RETF give 0.
    EXPECT_EQ(s.exitCode, c.exitCode) << c.source;
  }
}

// Without an exit address the processor stays behind the ending interrupt.
TEST_F(X86CpuTest, ProgramEndWithoutExitAddressStaysBehindTheInterrupt) {
  // mov ax (3 bytes) and int 0x21 (2 bytes) leave IP at 5.
  constexpr uint16_t kBehindInt21 = 5;
  Load("mov ax, 0x4C00\nint 0x21\n");
  CpuStop s = cpu.Run(100);
  EXPECT_EQ(s.reason, StopReason::Ended);
  EXPECT_EQ(s.ip, kBehindInt21);
}

// Without a handler the processor goes through the empty vector to
// 0000:0000 and stops there; the stack holds the flags and where it came
// from: after a software interrupt, or on the faulting instruction.
TEST_F(X86CpuTest, InterruptsWithoutVectorGoToZeroWithTheirReturnAddress) {
  constexpr uint32_t kStackTop = kStack * 16u + 0x1000;
  // The interrupt pushes flags, CS and IP in that order, so IP lies 6 bytes below the top and CS
  // 4.
  constexpr uint32_t kPushedIp = kStackTop - 6, kPushedCs = kStackTop - 4;
  struct Case {
    const char* source;
    uint8_t interrupt;
    uint16_t returnIp;
  };
  const Case cases[] = {
      {"mov ax, 0x0900\nint 0x21\nhlt\n", 0x21, 5},  // not an exit: back after the INT at 3
      {"xor dx, dx\nxor cx, cx\ndiv cx\n", 0, 4},    // division by zero at 4
  };
  for (const Case& c : cases) {
    Load(c.source);
    CpuStop s = cpu.Run(100);
    // The stop is a Fault carrying the interrupt number, with CS:IP at the empty vector's
    // 0000:0000.
    EXPECT_EQ(s.reason, StopReason::Fault) << c.source;
    EXPECT_EQ(s.interrupt, c.interrupt) << c.source;
    EXPECT_EQ(s.cs, 0) << c.source;
    EXPECT_EQ(s.ip, 0) << c.source;
    EXPECT_EQ(bus.mem.Read16(kPushedIp), c.returnIp) << c.source;
    EXPECT_EQ(bus.mem.Read16(kPushedCs), kCode) << c.source;
  }
}

TEST_F(X86CpuTest, ProgramsOwnVectorIsCalled) {
  Load(
      "mov word [es:0x60*4], handler\n"
      "mov word [es:0x60*4+2], cs\n"
      "int 0x60\n"
      "hlt\n"
      "handler: mov bx, 0xBEEF\n"
      "iret\n");
  sim::CpuRegisters r = cpu.Registers();
  // ES is set to 0 so that [es:0x60*4] writes vector 60h in the table at linear 0x180.
  r.es = 0;
  cpu.SetRegisters(r);
  EXPECT_EQ(cpu.Run(100).reason, StopReason::Halted);
  EXPECT_EQ(cpu.Registers().ebx, 0xBEEFu);
}

TEST_F(X86CpuTest, BudgetEndsARunningLoop) {
  Load(
      "top: inc ax\n"
      "jmp top\n");
  // 1001 instructions of alternating INC and JMP run the INC 501 times; the loop never halts, so
  // the reason stays Running.
  CpuStop s = cpu.Run(1001);
  EXPECT_EQ(s.reason, StopReason::Running);
  EXPECT_EQ(cpu.Registers().eax, 501u);
  // A zero budget executes nothing.
  EXPECT_EQ(cpu.Run(0).reason, StopReason::Running);
  EXPECT_EQ(cpu.Registers().eax, 501u);
}

TEST_F(X86CpuTest, RegistersRoundTrip) {
  // Distinct values in every field make a swapped or dropped register show up.
  sim::CpuRegisters r;
  r.eax = 0x11223344;
  r.ebx = 2;
  r.ecx = 3;
  r.edx = 4;
  r.esp = 0xFFFE;
  r.ebp = 6;
  r.esi = 7;
  r.edi = 0x80000008;
  r.flags = 0x0ED7;
  r.ip = 0x1234;
  r.cs = 0x1000;
  r.ds = 0x2000;
  r.ss = 0x3000;
  r.es = 0x4000;
  r.fs = 0x5000;
  r.gs = 0x6000;
  cpu.SetRegisters(r);
  EXPECT_EQ(cpu.Registers(), r);
}

}  // namespace
