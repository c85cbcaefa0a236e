// A board-kernel session against a kernel that answers with the fuzz
// input: the handshake, runs with their stop handling, single steps,
// memory and register access. Its first bytes also choose the operations.
#include <cstdint>
#include <vector>

#include "debugger/breakpoints/breakpoint_addr_list.h"
#include "debugger/boards/kernel_link.h"
#include "debugger/session/debug_access_borland.h"
#include "debugger/session/debug_control_borland.h"
#include "debugger/session/debug_worker.h"
#include "debugger/session_globals.h"
#include "debugger/boards/target_registers.h"
#include "tests/fuzz/debugger_link/scripted_link.h"

namespace {

// The one-byte breakpoint instruction for the breakpoint list: 0xCC is the x86 int3 opcode.
constexpr uint8_t kFuzzSessionInt3 = 0xCC;
// At most this many operations run for one input; the loop ends sooner once the link has no bytes
// left.
constexpr int kFuzzSessionOps = 12;
// Reads and writes of this many bytes, against the 4-byte read, so a transfer needs more than a
// short answer.
constexpr uint32_t kFuzzSessionLongRead = 300;

void FuzzSessionOperation(uint8_t choice, fuzz_link::ScriptedLink& link, CDebugControlBorland& control,
                          CDebugAccessBorland& access) {
  link.splitMode = 0;  // no pauses between bytes here
  // Each operation takes four more input bytes for its address: two bytes make each half, one of
  // them shifted up by 8.
  const CAddr at(link.Next() | link.Next() << 8, link.Next() | link.Next() << 8);
  // The same choice byte that picks the case is also tested with choice & 1 in some cases; values
  // 7, 15 and so on fall to the default.
  switch (choice % 8) {
    case 0:
      control.Go(nullptr);
      break;
    case 1:
      control.SingleStep();
      break;
    case 2:
      control.RunUntilStop(&at);
      break;
    case 3: {
      std::vector<uint8_t> bytes(choice & 1 ? kFuzzSessionLongRead : 4);
      access.ReadMemory(&at, uint32_t(bytes.size()), bytes.data());
      break;
    }
    case 4: {
      std::vector<uint8_t> bytes(kFuzzSessionLongRead, 0x90);
      access.WriteMemory(&at, uint32_t(bytes.size()), bytes.data());
      break;
    }
    case 5:
      access.SetRegisterByName(choice & 1 ? "Flags.Z" : "EAX", double(choice));
      break;
    case 6:
      // Writes back the registers object that the entry points g_pRegisters at.
      access.WriteRegisters(g_pRegisters);
      break;
    default: {
      CAddr back;
      access.ReadFrameReturnAddress(&back);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_link::ScriptedLink link(data, size);
  link.splitMode = 0;
  // Each global is pointed at a local before the control object is made, and all are cleared
  // before returning so none outlives this call.
  g_pKernelLink = &link;
  CDebugAccessBorland access;
  g_pDebugAccess = &access;
  TargetRegisters registers;
  g_pRegisters = &registers;
  auto* breakpoints = new CBreakpointAddrList(1, &kFuzzSessionInt3);
  g_pBreakpointAddrList = breakpoints;
  CDebugWorker worker("PROG.EXE", nullptr, nullptr);
  g_pDebugWorker = &worker;
  CAddr start;
  int ok = 0;
  uint16_t time = 0, date = 0;
  // start is passed by address and then handed to AddUserBreakpoint, so the breakpoint is set only
  // after the control has been made.
  auto* control = new CDebugControlBorland("C:\\PRJ\\PROG.EXE", &start, &ok, &time, &date);
  g_pDebugControl = control;
  breakpoints->AddUserBreakpoint(start);
  // Each round uses one choice byte and four address bytes, plus whatever the operation reads from
  // the link.
  for (int op = 0; op < kFuzzSessionOps && !link.Exhausted(); ++op)
    FuzzSessionOperation(link.Next(), link, *control, access);
  link.splitMode = 0;
  // The control is deleted before the breakpoint list and the globals are cleared, while
  // everything it was made with still exists.
  delete control;
  g_pDebugControl = nullptr;
  delete breakpoints;
  g_pBreakpointAddrList = nullptr;
  g_pDebugWorker = nullptr;
  g_pRegisters = nullptr;
  g_pDebugAccess = nullptr;
  g_pKernelLink = nullptr;
  return 0;
}
