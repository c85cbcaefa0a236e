/*
 * Builds the small program the worker tests run on, loads it with its debug information, and
 * points the session globals at this world's fake target, fake control, breakpoint list, evaluator
 * and register block before making the worker. The globals point into one world at a time and are
 * cleared by its destructor. SetRegisters keeps the target's registers and the session's copy
 * equal, and Breakpoints turns the list into sorted text for the tests to compare.
 */
#include "tests/debugger_session/worker_fixture.h"

#include <algorithm>
#include <cstdio>

#include "debugger/session_globals.h"
#include "debugger/boards/target_registers.h"
#include "tests/debugger/boxes.h"
#include "tests/debugger/debug_info_helpers.h"

namespace session_test {

namespace {

// The one byte each breakpoint writes: the x86 INT3 opcode.
constexpr uint8_t kWorkerInt3 = 0xCC;

fixture::BorlandExe WorkerProgram(uint8_t language) {
  fixture::BorlandExe x;
  uint16_t seg = x.AddSegment(x.AddModule("m", language), 0x10, 0, 0x40);
  x.AddLines(seg, kSourceFile, {{3, 0x00}, {4, 0x05}, {6, 0x0A}, {7, 0x10}, {8, 0x14}, {12, 0x20}});
  uint32_t fn = x.AddType(kTypeFunction, "", 0, 0);
  x.AddSymbol("main", fn, 0x10, 0x00);
  x.AddSymbol("helper", fn, 0x10, 0x10);
  x.AddSymbol("counter", kTypeInt, 0x20, 0x00);
  // "pair": a structure in main, a number in helper, nothing on line 12.
  const uint32_t pairType =
      x.AddType(kTypeStruct, "pair", 4, x.AddMembers({{"a", kTypeInt}, {"b", kTypeInt}}));
  x.AddScope(seg, 0, 0x00, 0x10, {{"pair", pairType, 0x20, kPairStructOffset}});
  x.AddScope(seg, 0, 0x10, 0x10, {{"pair", kTypeInt, 0x20, kPairNumberOffset}});
  return x;
}

}  // namespace

WorkerWorld::WorkerWorld(uint8_t language) {
  fixture::ClearBoxes();
  interp = fixture::Load(WorkerProgram(language));
  breakpoints = std::make_unique<CBreakpointAddrList>(1, &kWorkerInt3);
  eval = std::make_unique<CEvalBorland>();
  registers = std::make_unique<TargetRegisters>();
  g_pDebugAccess = &target;
  g_pDebugControl = &control;
  g_pDebugInterp = interp.get();
  g_pBreakpointAddrList = breakpoints.get();
  g_pEval = eval.get();
  g_pRegisters = registers.get();
  // Made only after every global is set, so anything its constructor reaches through them finds
  // this world.
  worker = std::make_unique<CDebugWorker>("a.exe", frame.Window(), nullptr);
  g_pDebugWorker = worker.get();
}

WorkerWorld::~WorkerWorld() {
  breakpoints.reset();  // restores the code while the target is there
  g_pDebugWorker = nullptr;
  g_pDebugAccess = nullptr;
  g_pDebugControl = nullptr;
  g_pDebugInterp = nullptr;
  g_pBreakpointAddrList = nullptr;
  g_pEval = nullptr;
  g_pRegisters = nullptr;
}

// Only CS, IP, SS, SP and BP are set and the rest of the record stays zero; SS is always
// kStackSegment, so SP 0x100 lies at linear 0x20100, and the session's block is then copied from
// the target's.
void WorkerWorld::SetRegisters(CAddr code, uint16_t sp, uint16_t bp) {
  KernelRegisterRecord rec{};
  rec.cs = uint16_t(code.segment);
  rec.ip = uint16_t(code.offset);
  rec.ss = kStackSegment;
  rec.esp = sp;
  rec.ebp = bp;
  target.registers.SetRecord(rec);
  *registers = target.registers;
}

// Entries with no kinds left are skipped; the rest sort by linear address, then kinds, each in hex
// with a trailing space, so a line breakpoint at 1010:0005 gives "10105:1 " and an empty list
// gives "".
std::string WorkerWorld::Breakpoints() const {
  std::vector<std::pair<uint32_t, uint16_t>> entries;
  POSITION pos = breakpoints->GetHeadPosition();
  while (pos) {
    const CBreakpointAddr* e = breakpoints->GetNext(pos);
    if (e->kinds) entries.emplace_back(e->address->Linear(), e->kinds);
  }
  std::sort(entries.begin(), entries.end());
  std::string out;
  for (auto [linear, kinds] : entries) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%x:%x ", linear, kinds);
    out += buf;
  }
  return out;
}

}  // namespace session_test
