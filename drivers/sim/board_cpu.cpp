/*
 * Gives each simulated board one x86 processor whose bus reaches the board's memory and ports. An
 * MZ program is placed in conventional memory after a 256-byte prefix, and its entry is published
 * in the task's descriptor and procedure table; Attach then sets the registers and a far return
 * into the prefix. Step and RunFor execute a given count at once. A run started by Go continues
 * from a clock hook that advances every running board by its speed times the elapsed milliseconds,
 * and Finish records the stop and calls the listener. Loading, attaching, register access and
 * execution take the simulator's recursive mutex.
 */
#include "drivers/sim/board_cpu.h"

#include <cctype>
#include <mutex>

#include "drivers/sim/mz_image.h"
#include "drivers/sim/port_model.h"
#include "drivers/sim/simulator.h"
#include "drivers/sim/task_installer.h"

namespace sim {

namespace {

constexpr uint32_t kPrefixSize = 0x100;
// Conventional memory for programs when the board's free RAM lies above it.
constexpr uint32_t kConventionalStart = 0x10000, kConventionalEnd = 0xA0000;
constexpr uint16_t kStartFlags = 0x0202;              // interrupts enabled
// e.g. an 8 MHz board runs 2000 instructions per millisecond of virtual time.
constexpr uint64_t kDefaultInstructionsPerMhz = 250;  // per millisecond

using Lock = std::lock_guard<std::recursive_mutex>;

std::recursive_mutex& Mutex() { return Simulator::Instance().Mutex(); }

// The clock moves every running board program on; stops found there are
// told to their callbacks once the lock is released.
void HookClock() {
  // The hook is installed once per process, on the first BoardCpu::Of, which calls this with the
  // lock held.
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  Simulator::Instance().Clock().OnAdvance([](uint64_t from, uint64_t to) {
    Simulator& s = Simulator::Instance();
    {
      Lock g(s.Mutex());
      for (uint16_t n : s.BoardNumbers())
        if (Board* b = s.FindBoard(n); b && b->cpu) b->cpu->AdvanceTime(to - from);
    }
    s.RunDeferred();
  });
}

void PutProgramPrefix(SparseMemory& m, uint32_t at, uint16_t memoryTop) {
  // The whole prefix is zeroed first, then the exit instructions, the top-of-memory segment at
  // offset 2 and the command tail are set.
  for (uint32_t i = 0; i < kPrefixSize; ++i) m.Write8(at + i, 0);
  m.Write8(at, 0xCD);  // INT 20h
  m.Write8(at + 1, 0x20);
  m.Write16(at + 2, memoryTop);
  m.Write8(at + 0x81, 0x0D);                  // empty command tail
  m.Write8(at + kProgramReturnOffset, 0xCD);  // INT 20h where the program returns to
  m.Write8(at + kProgramReturnOffset + 1, 0x20);
}

// The task's descriptor and procedure table name the program's entry.
void PublishEntry(Board& b, uint16_t task, const LoadedProgram& p) {
  Task& t = b.tasks[task];
  // A zero descriptor pointer leaves no descriptor to update, but the procedure table is still
  // filled.
  uint32_t descriptor = t.info.Get32(kDescriptorPointer);
  if (descriptor) {
    b.memory.Write16(descriptor + 8, p.ip);
    b.memory.Write16(descriptor + 10, p.cs);
  }
  uint16_t procedures = t.info.Get16(kPdtOffset + 2);
  // Every procedure slot gets the same far entry, with the segment in the high word: e.g. cs
  // 0x1234 and ip 0x0010 are stored as 0x12340010.
  for (uint16_t i = 0; i < procedures; ++i)
    t.info.Set32(kPdtOffset + kPdtHeadSize + 4 * i, uint32_t(p.cs) << 16 | p.ip);
}

}  // namespace

// The processor's view of the board: byte reads and writes of the board's memory and of its I/O
// ports.
class BoardCpu::Bus : public CpuBus {
 public:
  explicit Bus(Board& b) : b_(b) {}
  uint8_t ReadMemory(uint32_t linear) override { return b_.memory.Read8(linear); }
  void WriteMemory(uint32_t linear, uint8_t v) override { b_.memory.Write8(linear, v); }
  uint8_t In(uint16_t port) override { return ReadBoardPort(b_, port); }
  void Out(uint16_t port, uint8_t v) override { WriteBoardPort(Simulator::Instance(), b_, port, v); }

 private:
  Board& b_;
};

BoardCpu::BoardCpu(Board& board)
    : board_(board), bus_(std::make_unique<Bus>(board)), cpu_(std::make_unique<X86Cpu>(*bus_)) {
  // A zero MHz byte in task 0's parameters falls back to 8 MHz, which is 2000 instructions per
  // millisecond.
  uint8_t mhz = board.tasks[0].params.Get8(39);
  speed_ = (mhz ? mhz : 8) * kDefaultInstructionsPerMhz;
}

BoardCpu::~BoardCpu() = default;

BoardCpu& BoardCpu::Of(Board& board) {
  Lock g(Mutex());
  HookClock();
  // Made under the lock, so concurrent first uses share one instance.
  if (!board.cpu) board.cpu = std::make_shared<BoardCpu>(board);
  return *board.cpu;
}

// Uses the board's own allocator while the request still fits below kConventionalEnd. Otherwise it
// takes the first gap from kConventionalStart between this board's loaded programs. The task's old
// entry is dropped first so that its space can be reused.
bool BoardCpu::AllocateRegion(uint16_t task, uint32_t size, uint32_t* start) {
  programs_.erase(task);
  if (uint64_t(board_.allocNext) + size <= kConventionalEnd) {
    *start = board_.Allocate(size);
    return true;
  }
  // First gap between the programs already loaded.
  uint32_t at = kConventionalStart;
  std::map<uint32_t, uint32_t> used;
  for (auto& [t, p] : programs_) used[p.regionStart] = p.regionSize;
  // Regions are walked in address order. A gap is found as soon as the candidate ends at or before
  // the next region; otherwise the candidate moves past that region, rounded up to 16 bytes. E.g.
  // with regions at 0x10000 (0x2000 bytes) and 0x14000, a 0x1000 request gets 0x12000.
  for (auto [s, n] : used) {
    if (uint64_t(at) + size <= s) break;
    at = std::max(at, (s + n + 15) & ~15u);
  }
  // Fails when even the last gap ends past conventional memory.
  if (uint64_t(at) + size > kConventionalEnd) return false;
  *start = at;
  return true;
}

bool BoardCpu::LoadProgram(uint16_t task, const ProgramImage& image) {
  Lock g(Mutex());
  // The earlier program is dropped and detached before parsing, so a failed load leaves the task
  // without any program.
  programs_.erase(task);
  if (attached_ == task) attached_ = -1;
  MzImage mz;
  if (!image.executable || !ParseMz(image.bytes.data(), image.bytes.size(), &mz)) return false;
  // The region is the prefix plus the image's memory need, rounded up to 16 bytes; e.g. 0x100 +
  // 0x1234 = 0x1334 becomes 0x1340.
  uint32_t size = (kPrefixSize + MzMemorySize(mz) + 15) & ~15u, start = 0;
  if (!AllocateRegion(task, size, &start)) return false;
  LoadedProgram p;
  p.regionStart = start;
  p.regionSize = size;
  p.psp = uint16_t(start >> 4);
  // The module is loaded one prefix (16 paragraphs) after the prefix segment; the image's cs and
  // ss are relative to this load segment.
  uint16_t load = uint16_t(p.psp + kPrefixSize / 16);
  // The word at prefix offset 2 gets the paragraph just past the region.
  PutProgramPrefix(board_.memory, start, uint16_t((start + size) >> 4));
  LoadMz(mz, load, board_.memory);
  p.cs = uint16_t(load + mz.cs);
  p.ip = mz.ip;
  p.ss = uint16_t(load + mz.ss);
  p.sp = mz.sp;
  programs_[task] = p;
  PublishEntry(board_, task, p);
  return true;
}

const LoadedProgram* BoardCpu::Program(uint16_t task) const {
  auto it = programs_.find(task);
  return it == programs_.end() ? nullptr : &it->second;
}

int BoardCpu::FindProgramTask(const Board& board, const std::string& fileName) {
  auto baseName = [](std::string path) {
    path = HostPath(path);
    // A path without '/' is kept whole, because npos + 1 wraps to 0.
    path = path.substr(path.find_last_of('/') + 1);
    for (char& c : path) c = char(toupper((unsigned char)c));
    return path;
  };
  std::string wanted = baseName(fileName);
  for (uint16_t t = 1; t < board.tasks.size(); ++t)
    if (board.tasks[t].program != 0 && baseName(board.tasks[t].file) == wanted) return t;
  return -1;
}

bool BoardCpu::Attach(uint16_t task) {
  Lock g(Mutex());
  const LoadedProgram* p = Program(task);
  if (!p) return false;
  // Attaching clears the running and ended state and the last stop, so the program starts afresh.
  running_ = ended_ = false;
  last_ = CpuStop{};
  attached_ = task;
  // The program is called far: its return address is the prefix.
  uint16_t sp = uint16_t(p->sp - 4);
  uint32_t stack = uint32_t(p->ss) * 16 + sp;
  board_.memory.Write16(stack, kProgramReturnOffset);
  board_.memory.Write16(stack + 2, p->psp);
  CpuRegisters r;
  r.cs = p->cs;
  r.ip = p->ip;
  r.ss = p->ss;
  r.esp = sp;
  r.ds = r.es = p->psp;
  r.flags = kStartFlags;
  cpu_->SetRegisters(r);
  cpu_->SetExitAddress(p->psp, kProgramReturnOffset);
  return true;
}

CpuRegisters BoardCpu::Registers() const {
  Lock g(Mutex());
  return cpu_->Registers();
}

void BoardCpu::SetRegisters(const CpuRegisters& r) {
  Lock g(Mutex());
  cpu_->SetRegisters(r);
}

KernelRegisterRecord BoardCpu::Record() const { return KernelRegisterRecord::From(Registers()); }

// Registers put back by the debugger (its Reset to the start) let an ended
// program run again from there.
void BoardCpu::SetRecord(const KernelRegisterRecord& record) {
  SetRegisters(record.Registers());
  Lock g(Mutex());
  // ended_ is cleared after the registers change, so the next Execute runs instead of returning
  // the old stop.
  ended_ = false;
}

CpuStop BoardCpu::Execute(uint64_t instructions, bool trace) {
  // An ended program keeps returning its last stop without executing.
  if (ended_) return last_;
  // With nothing attached, the result is a Fault at the current cs:ip, and last_ is left
  // untouched.
  if (attached_ < 0) {
    CpuStop none;
    none.reason = StopReason::Fault;
    CpuRegisters r = cpu_->Registers();
    none.cs = r.cs;
    none.ip = r.ip;
    return none;
  }
  CpuStop s = cpu_->Run(instructions, trace);
  if (s.reason == StopReason::Ended) ended_ = true;
  return s;
}

CpuStop BoardCpu::Step() {
  Lock g(Mutex());
  running_ = false;
  // A step also ends a run started by Go, since running_ is cleared first.
  last_ = Execute(1, true);
  return last_;
}

CpuStop BoardCpu::RunFor(uint64_t instructions) {
  Lock g(Mutex());
  running_ = false;
  CpuStop s = Execute(instructions, false);
  // Only a real stop is kept as the last stop; a slice that merely used up its count leaves last_
  // as it was.
  if (s.reason != StopReason::Running) last_ = s;
  return s;
}

void BoardCpu::Go() {
  Lock g(Mutex());
  running_ = true;
  // Go runs immediate_ instructions at once (1,000,000 by default); AdvanceTime runs the rest as
  // the clock moves.
  CpuStop s = Execute(immediate_, false);
  if (s.reason != StopReason::Running) Finish(s);
}

void BoardCpu::Stop() {
  Lock g(Mutex());
  // A stop request while nothing runs does nothing and calls no listener.
  if (!running_) return;
  CpuStop s;
  s.reason = StopReason::StopRequest;
  CpuRegisters r = cpu_->Registers();
  s.cs = r.cs;
  s.ip = r.ip;
  Finish(s);
}

void BoardCpu::AdvanceTime(uint64_t ms) {
  Lock g(Mutex());
  if (!running_ || ms == 0) return;
  // e.g. 5 ms at 2000 instructions per millisecond executes 10,000 instructions.
  CpuStop s = Execute(ms * speed_, false);
  if (s.reason != StopReason::Running) Finish(s);
}

// Called with the lock held, so the listener also runs under it.
void BoardCpu::Finish(const CpuStop& stop) {
  running_ = false;
  last_ = stop;
  if (listener_) listener_(stop);
}

}  // namespace sim
