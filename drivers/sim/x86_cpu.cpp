/*
 * Adapts libx86emu to a CpuBus. The emulator's memory and port accesses are routed byte by byte to
 * the bus. The interrupt hook decides between stopping and letting the program's own vector run,
 * and the per-instruction hook enforces single-step and the exit address. Run resets the per-run
 * stop state, executes up to an instruction budget, then classifies stops that no hook reported
 * (halt, or a traced step at the budget's end) and records CS:IP. The hooks find the object
 * through the emulator's private pointer, and the first stop reason set in a run is the one
 * reported.
 */
#include "drivers/sim/x86_cpu.h"

#include <x86emu.h>

namespace sim {

namespace {

constexpr uint8_t kIntBreakpoint = 3, kIntTerminate = 0x20, kIntDos = 0x21, kDosExit = 0x4C;

X86Cpu* Self(x86emu_t* emu) { return static_cast<X86Cpu*>(emu->_private); }

// The low byte of the access type gives the width; anything but 16 or 32 bits is one byte.
unsigned AccessSize(unsigned type) {
  switch (type & 0xFF) {
    case X86EMU_MEMIO_16:
      return 2;
    case X86EMU_MEMIO_32:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

X86Cpu::X86Cpu(CpuBus& bus) : bus_(bus), emu_(x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW)) {
  // This must be set before any hook runs, since every static hook finds the object through it.
  emu_->_private = this;
  x86emu_set_memio_handler(emu_, &X86Cpu::MemIo);
  x86emu_set_intr_handler(emu_, &X86Cpu::Interrupt);
  x86emu_set_code_handler(emu_, &X86Cpu::BeforeInstruction);
  SetRegisters(CpuRegisters{});
}

X86Cpu::~X86Cpu() { x86emu_done(emu_); }

CpuRegisters X86Cpu::Registers() const {
  const auto& x = emu_->x86;
  CpuRegisters r;
  r.eax = x.R_EAX;
  r.ebx = x.R_EBX;
  r.ecx = x.R_ECX;
  r.edx = x.R_EDX;
  r.esp = x.R_ESP;
  r.ebp = x.R_EBP;
  r.esi = x.R_ESI;
  r.edi = x.R_EDI;
  r.flags = uint16_t(x.R_FLG);
  r.ip = x.R_IP;
  r.cs = x.R_CS;
  r.ds = x.R_DS;
  r.ss = x.R_SS;
  r.es = x.R_ES;
  r.fs = x.R_FS;
  r.gs = x.R_GS;
  return r;
}

void X86Cpu::SetRegisters(const CpuRegisters& r) {
  auto& x = emu_->x86;
  x.R_EAX = r.eax;
  x.R_EBX = r.ebx;
  x.R_ECX = r.ecx;
  x.R_EDX = r.edx;
  x.R_ESP = r.esp;
  x.R_EBP = r.ebp;
  x.R_ESI = r.esi;
  x.R_EDI = r.edi;
  // Only the low 16 flag bits come from r. The upper half is kept, and bit 1, which is always set
  // on x86, is forced on.
  x.R_EFLG = (x.R_EFLG & 0xFFFF0000u) | r.flags | 0x0002;
  x.R_EIP = r.ip;
  // Segments go through x86emu_set_seg_register so the emulator's segment bases follow the new
  // values.
  x86emu_set_seg_register(emu_, x.R_CS_SEL, r.cs);
  x86emu_set_seg_register(emu_, x.R_DS_SEL, r.ds);
  x86emu_set_seg_register(emu_, x.R_SS_SEL, r.ss);
  x86emu_set_seg_register(emu_, x.R_ES_SEL, r.es);
  x86emu_set_seg_register(emu_, x.R_FS_SEL, r.fs);
  x86emu_set_seg_register(emu_, x.R_GS_SEL, r.gs);
  // Clearing halted lets a following Run continue after an earlier HLT.
  x.mode &= ~uint32_t(_MODE_HALTED);
}

void X86Cpu::SetExitAddress(uint16_t cs, uint16_t ip) {
  exitSet_ = true;
  exitCs_ = cs;
  exitIp_ = ip;
}

CpuStop X86Cpu::Run(uint64_t maxInstructions, bool trace) {
  stop_ = CpuStop{};
  traceFirst_ = trace;
  firstInstruction_ = true;
  traced_ = false;
  emu_->x86.mode &= ~uint32_t(_MODE_HALTED);
  // A zero budget executes nothing and only reports where the processor stands.
  if (maxInstructions > 0) {
    // max_instr is an absolute limit against R_TSC, so the budget counts from where the previous
    // run stopped.
    emu_->max_instr = emu_->x86.R_TSC + maxInstructions;
    x86emu_run(emu_, X86EMU_RUN_MAX_INSTR);
  }
  if (stop_.reason == StopReason::Running) {
    // These cases apply only when no hook stopped the run: an executed HLT leaves the halted mode
    // set.
    if (emu_->x86.mode & _MODE_HALTED) StopAs(StopReason::Halted);
    // The budget ended right after a traced instruction.
    else if (traced_)
      StopAs(StopReason::Step);
  }
  stop_.cs = emu_->x86.R_CS;
  stop_.ip = emu_->x86.R_IP;
  return stop_;
}

void X86Cpu::StopAs(StopReason reason) {
  // The first reason wins; later calls only ask the emulator to stop again.
  if (stop_.reason == StopReason::Running) stop_.reason = reason;
  x86emu_stop(emu_);
}

int X86Cpu::OnInstruction() {
  if (stop_.reason != StopReason::Running) return 1;
  auto& x = emu_->x86;
  // traced_ marks that the previous instruction ran traced, so the stop comes just before the next
  // one and exactly one traced instruction executes.
  if (!firstInstruction_ && traced_) {
    StopAs(StopReason::Step);
    return 1;
  }
  // The check comes before the instruction executes, so the run ends with CS:IP on the exit
  // address.
  if (exitSet_ && x.R_CS == exitCs_ && x.R_IP == exitIp_) {
    StopAs(StopReason::Ended);
    return 1;
  }
  // An instruction is traced when TF is set as it starts, or when it is the first one and trace
  // was asked for.
  traced_ = (x.R_FLG & kFlagTrap) || (firstInstruction_ && traceFirst_);
  firstInstruction_ = false;
  return 0;
}

int X86Cpu::OnInterrupt(uint8_t num, unsigned type) {
  auto& x = emu_->x86;
  bool soft = (type & 0xFF) == INTR_TYPE_SOFT;
  if (soft && num == kIntBreakpoint) {
    StopAs(StopReason::Breakpoint);
    return 1;
  }
  if (soft && (num == kIntTerminate || (num == kIntDos && x.R_AH == kDosExit))) {
    // INT 20h gives exit code 0; function 4Ch of INT 21h gives AL.
    stop_.exitCode = num == kIntDos ? x.R_AL : 0;
    // Control goes back to the program's termination address, as a return
    // from the program would take it there.
    if (exitSet_) {
      x86emu_set_seg_register(emu_, x.R_CS_SEL, exitCs_);
      x.R_EIP = exitIp_;
    }
    StopAs(StopReason::Ended);
    return 1;
  }
  uint32_t vector = 0;
  // Reads the 4-byte real-mode vector at num*4 through the bus, low byte first; INT 21h, for
  // example, reads 0x84 to 0x87.
  for (int i = 0; i < 4; ++i) vector |= uint32_t(bus_.ReadMemory(num * 4u + i)) << (8 * i);
  // For a nonzero vector, returning 0 lets the emulator dispatch the interrupt itself.
  if (vector != 0) return 0;  // the program's own handler
  // No handler: as a real processor, through the empty vector to 0000:0000
  // with the flags and the return address (the faulting instruction, or
  // the one after a software interrupt) on the stack; the stop is there.
  const bool restart = (type & INTR_MODE_RESTART) != 0;
  // Restart-mode interrupts return to the faulting instruction the emulator saved; the others
  // return to the current IP.
  const uint16_t backCs = uint16_t(restart ? x.saved_cs : x.R_CS);
  const uint16_t backIp = uint16_t(restart ? x.saved_eip : x.R_IP);
  // Pushed in INT order (flags, CS, then IP), each as two bytes low byte first at SS*16+SP, with
  // SP wrapping within 16 bits.
  for (uint16_t word : {uint16_t(x.R_FLG), backCs, backIp}) {
    x.R_SP = uint16_t(x.R_SP - 2);
    const uint32_t at = uint32_t(x.R_SS) * 16 + x.R_SP;
    bus_.WriteMemory(at, uint8_t(word));
    bus_.WriteMemory(at + 1, uint8_t(word >> 8));
  }
  // As a real INT does, TF and IF are cleared before entering the vector.
  x.R_FLG &= ~uint32_t(kFlagTrap | kFlagInterrupt);
  x86emu_set_seg_register(emu_, x.R_CS_SEL, 0);
  x.R_EIP = 0;
  stop_.interrupt = num;
  StopAs(StopReason::Fault);
  return 1;
}

unsigned X86Cpu::MemIo(x86emu_s* emu, uint32_t addr, uint32_t* val, unsigned type) {
  CpuBus& bus = Self(emu)->bus_;
  unsigned n = AccessSize(type);
  // The bits above the low byte give the kind of access; reads and instruction fetches share the
  // default case.
  switch (type & ~0xFFu) {
    case X86EMU_MEMIO_W:
      // Multi-byte values use consecutive addresses, low byte first, so a 16-bit port write at
      // 0x300 goes to ports 0x300 and 0x301.
      for (unsigned i = 0; i < n; ++i) bus.WriteMemory(addr + i, uint8_t(*val >> (8 * i)));
      return 0;
    case X86EMU_MEMIO_I: {
      uint32_t v = 0;
      for (unsigned i = 0; i < n; ++i) v |= uint32_t(bus.In(uint16_t(addr + i))) << (8 * i);
      *val = v;
      return 0;
    }
    case X86EMU_MEMIO_O:
      for (unsigned i = 0; i < n; ++i) bus.Out(uint16_t(addr + i), uint8_t(*val >> (8 * i)));
      return 0;
    default: {  // read or instruction fetch
      uint32_t v = 0;
      for (unsigned i = 0; i < n; ++i) v |= uint32_t(bus.ReadMemory(addr + i)) << (8 * i);
      *val = v;
      return 0;
    }
  }
}

int X86Cpu::Interrupt(x86emu_s* emu, uint8_t num, unsigned type) { return Self(emu)->OnInterrupt(num, type); }

int X86Cpu::BeforeInstruction(x86emu_s* emu) { return Self(emu)->OnInstruction(); }

}  // namespace sim
