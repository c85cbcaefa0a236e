// A target of 1 MB of memory behind the memory access interface.
#pragma once

#include <cstring>
#include <vector>

#include "debugger/debug_access.h"
#include "debugger/eval/register_by_name.h"
#include "debugger/boards/target_registers.h"

namespace fixture {

// Each override stands in for the board: memory reads and writes go to a local byte vector,
// breakpoint requests are only recorded, and registers live in one stored block.
class FakeTarget : public CDebugAccess {
 public:
  // Sized 0x110000 bytes; At takes every address modulo this size, so linear 0x110005 lands on
  // byte 5.
  std::vector<uint8_t> memory = std::vector<uint8_t>(0x110000, 0);
  int writes = 0;
  bool failWrites = false;
  bool failReads = false;  // as a serial read that times out
  // Reads that touch [failReadFrom, failReadTo) fail too.
  uint32_t failReadFrom = 0, failReadTo = 0;
  struct BoardCall {
    uint32_t linear;
    uint16_t context, kinds;
  };
  std::vector<BoardCall> boardCalls;

  int ReadMemory(const CAddr* address, uint32_t length, uint8_t* buffer) override {
    const uint32_t at = address->Linear();
    // A read fails when failReads is set or when [at, at + length) overlaps [failReadFrom,
    // failReadTo); with both bounds at their default of zero no range matches, since at < 0 never
    // holds.
    if (failReads || (at < failReadTo && at + length > failReadFrom)) return 0;
    for (uint32_t i = 0; i < length; ++i) buffer[i] = At(address->Linear() + i);
    return 1;
  }
  int WriteMemory(const CAddr* address, uint32_t length, const uint8_t* bytes) override {
    // Counted before the failure check, so writes includes refused attempts.
    ++writes;
    if (failWrites) return 0;
    for (uint32_t i = 0; i < length; ++i) At(address->Linear() + i) = bytes[i];
    return 1;
  }
  int PlantBoardBreakpoint(const CAddr* address, uint16_t context, uint16_t kinds) override {
    // Records each request so a test can check the address, context and kinds asked for; memory is
    // left as it was.
    boardCalls.push_back({address->Linear(), context, kinds});
    return 1;
  }
  int ClearBoardBreakpoint(const CAddr* address) override {
    boardClears.push_back(address->Linear());
    return 1;
  }
  std::vector<uint32_t> boardClears;
  int ReadRegisters(TargetRegisters* block) override {
    *block = registers;
    return 1;
  }
  int WriteRegisters(TargetRegisters* block) override {
    // Starts from the block's own record, then overwrites only code, stack and frame from its
    // address fields; cs, ip and ss keep the low 16 bits of their segment or offset.
    KernelRegisterRecord rec = block->Record();
    rec.cs = uint16_t(block->code.segment);
    rec.ip = uint16_t(block->code.offset);
    rec.ss = uint16_t(block->stack.segment);
    rec.esp = block->stack.offset;
    rec.ebp = block->frame.offset;
    registers.SetRecord(rec);
    ++registerWrites;
    return 1;
  }
  int SetRegisterByName(const char* name, double value) override {
    KernelRegisterRecord rec = registers.Record();
    // Applied to a copy of the stored record, which is then written back whole.
    ApplyRegisterByName(rec, name, value);
    registers.SetRecord(rec);
    return 1;
  }

  TargetRegisters registers;
  int registerWrites = 0;

  uint8_t& At(uint32_t linear) { return memory[linear % memory.size()]; }
  template <typename T>
  void Put(uint32_t linear, T v) {
    std::memcpy(&At(linear), &v, sizeof v);
  }
  template <typename T>
  T Get(uint32_t linear) {
    T v;
    std::memcpy(&v, &At(linear), sizeof v);
    return v;
  }
};

}  // namespace fixture
