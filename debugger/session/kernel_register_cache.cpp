/*
 * Caches the target's register record, read over g_pKernelLink with 'J' and written with 'K', so
 * repeated reads between runs cost one exchange. ArmTrap sends a copy with the trap flag set and
 * interrupts off while caching the unmodified registers; Read hides that change in later reads.
 * BeforeStep and BeforeRun drop the cache, and BeforeRun first writes the shown registers back to
 * disarm a pending trap.
 */
#include "debugger/session/kernel_register_cache.h"

#include "debugger/debug_message.h"
#include "debugger/boards/kernel_link.h"
#include "platform/sys/msgbox.h"

namespace borland_registers {

namespace {

constexpr uint16_t kRegisterCacheTrapFlag = 0x100, kRegisterCacheInterruptFlag = 0x200;

struct State {
  const void* link = nullptr;  // the link the record was learnt over
  bool valid = false;
  TargetRegisters shown;
  bool trapArmed = false;
  uint16_t savedInterruptFlag = 0;
};

State& RegisterCache() {
  static State state;
  return state;
}

bool SendRecord(const TargetRegisters& block) {
  uint8_t answer[1] = {};
  if (!g_pKernelLink ||
      !g_pKernelLink->SendKernelCommand('K', block.answer + 1, KernelRegisterRecord::kSize, answer, 0)) {
    DebugMessageBox("Write Registers", "Error", MB_OK);
    return false;
  }
  return true;
}

}  // namespace

void Reset() { RegisterCache() = State(); }

bool Read(TargetRegisters* block, const char* failureText) {
  State& s = RegisterCache();
  // A record learnt over another link is stale, so any change of g_pKernelLink discards the cache.
  if (s.link != g_pKernelLink) Reset();
  if (s.valid) {
    *block = s.shown;
    return true;
  }
  uint8_t answer[1 + KernelRegisterRecord::kSize] = {};
  if (!g_pKernelLink ||
      !g_pKernelLink->SendKernelCommand('J', nullptr, 0, answer, KernelRegisterRecord::kSize)) {
    DebugMessageBox(failureText, "Error", MB_OK);
    return false;
  }
  KernelRegisterRecord rec = KernelRegisterRecord::FromBytes(answer + 1);
  // While a trap is armed, the flags read back as before ArmTrap: trap bit clear, interrupt bit as
  // saved.
  if (s.trapArmed) rec.flags = uint16_t((rec.flags & ~kRegisterCacheTrapFlag) | s.savedInterruptFlag);
  s.shown.SetRecord(rec);
  s.valid = true;
  s.link = g_pKernelLink;
  *block = s.shown;
  return true;
}

bool Write(const TargetRegisters& block) {
  State& s = RegisterCache();
  if (!SendRecord(block)) {
    s.valid = false;
    return false;
  }
  s.shown = block;
  s.valid = true;
  s.link = g_pKernelLink;
  s.trapArmed = false;
  return true;
}

bool ArmTrap(const TargetRegisters& shown) {
  State& s = RegisterCache();
  if (s.link != g_pKernelLink) Reset();
  // If the trap is already armed and the cache is valid, the target already holds the trap record,
  // so nothing is resent.
  if (s.trapArmed && s.valid) return true;
  KernelRegisterRecord rec = shown.Record();
  s.savedInterruptFlag = rec.flags & kRegisterCacheInterruptFlag;
  rec.flags = uint16_t((rec.flags & ~kRegisterCacheInterruptFlag) | kRegisterCacheTrapFlag);
  TargetRegisters armed;
  armed.SetRecord(rec);
  if (!SendRecord(armed)) {
    s.valid = false;
    return false;
  }
  s.shown = shown;
  s.valid = true;
  s.link = g_pKernelLink;
  s.trapArmed = true;
  return true;
}

void BeforeStep() { RegisterCache().valid = false; }

bool BeforeRun() {
  State& s = RegisterCache();
  bool ok = true;
  if (s.trapArmed) {
    TargetRegisters shown;
    // Read yields the unmodified registers, and Write sends them and clears trapArmed, so the run
    // starts without the trap.
    ok = Read(&shown, "Read Registers") && Write(shown);
  }
  s.valid = false;
  return ok;
}

}  // namespace borland_registers
