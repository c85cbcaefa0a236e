/*
 * Moves target memory and the register record over the kernel link. Reads are sent as 'F' requests
 * of at most 127 bytes and writes as 'G' requests of at most 121 bytes, each behind a 5-byte
 * little-endian header, with the address advanced between chunks. Register reads and writes go to
 * borland_registers. WriteRegisters fetches the current record first, so only CS, IP, SS and the
 * low words of EBP and ESP take new values. SetRegisterByName edits the cached g_pRegisters record
 * and writes all of it back.
 */
#include "debugger/session/debug_access_borland.h"

#include "debugger/debug_message.h"
#include "debugger/boards/kernel_link.h"
#include "debugger/eval/register_by_name.h"
#include "debugger/session/kernel_register_cache.h"
#include "debugger/session_globals.h"
#include "platform/sys/msgbox.h"

namespace {

constexpr char kBorlandAccessReadLetter = 'F', kBorlandAccessWriteLetter = 'G';
// count byte, offset word, segment word
constexpr uint32_t kBorlandAccessHeader = 5;

// Moves an address on by n bytes within the 16-bit offset: past 0xFFFF
// the segment steps up by 8 and the offset down by 0x80.
void BorlandAccessAdvance(CAddr& at, uint32_t n) {
  at.offset += n;
  if (at.offset >= 0x10000) {
    at.segment += 8;
    at.offset -= 0x80;
  }
}

void BorlandAccessHeader(uint8_t* request, uint32_t count, const CAddr& at) {
  // The count fits in one byte because a chunk is at most 127. Offset and segment are stored low
  // byte first, e.g. 0x1234 gives 0x34, 0x12.
  request[0] = uint8_t(count);
  request[1] = uint8_t(at.offset);
  request[2] = uint8_t(at.offset >> 8);
  request[3] = uint8_t(at.segment);
  request[4] = uint8_t(at.segment >> 8);
}

bool BorlandAccessRead(const CAddr& at, uint32_t count, uint8_t* out) {
  uint8_t request[kBorlandAccessHeader];
  BorlandAccessHeader(request, count, at);
  // The data follows one leading byte of the answer, hence the size kReadChunk + 1 and the copy
  // from answer[1].
  uint8_t answer[CDebugAccessBorland::kReadChunk + 1] = {};
  if (!g_pKernelLink || !g_pKernelLink->SendKernelCommand(kBorlandAccessReadLetter, request,
                                                          kBorlandAccessHeader, answer, WORD(count))) {
    DebugMessageBox("Read Memory", "Error", MB_OK);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) out[i] = answer[1 + i];
  return true;
}

}  // namespace

bool BorlandReadRegisterRecord(TargetRegisters* block, const char* failureText) {
  return borland_registers::Read(block, failureText);
}

bool BorlandWriteRegisterRecord(const TargetRegisters& block) { return borland_registers::Write(block); }

int CDebugAccessBorland::ReadMemory(const CAddr* address, uint32_t length, uint8_t* buffer) {
  CAddr at = *address;
  // For example, 300 bytes go as 127, 127 and a final 46. A length of 0 still sends one request
  // with count 0.
  while (length > kReadChunk) {
    if (!BorlandAccessRead(at, kReadChunk, buffer)) return 0;
    buffer += kReadChunk;
    length -= kReadChunk;
    BorlandAccessAdvance(at, kReadChunk);
  }
  return BorlandAccessRead(at, length, buffer);
}

int CDebugAccessBorland::WriteMemory(const CAddr* address, uint32_t length, const uint8_t* bytes) {
  CAddr at = *address;
  // For example, 250 bytes go as 121, 121 and 8. Because this is a do-while, a length of 0 still
  // sends one header-only 'G'.
  do {
    const uint32_t count = length < kWriteChunk ? length : kWriteChunk;
    uint8_t request[kBorlandAccessHeader + kWriteChunk];
    BorlandAccessHeader(request, count, at);
    for (uint32_t i = 0; i < count; ++i) request[kBorlandAccessHeader + i] = bytes[i];
    uint8_t answer[1] = {};
    // Unlike a failed read, a failed write shows no box.
    if (!g_pKernelLink || !g_pKernelLink->SendKernelCommand(kBorlandAccessWriteLetter, request,
                                                            WORD(kBorlandAccessHeader + count), answer, 0))
      return 0;
    bytes += count;
    length -= count;
    BorlandAccessAdvance(at, count);
  } while (length > 0);
  return 1;
}

int CDebugAccessBorland::ReadRegisters(TargetRegisters* block) {
  return BorlandReadRegisterRecord(block, "reading CPU registers failed");
}

int CDebugAccessBorland::ReadStackRegisters(TargetRegisters* block) {
  return BorlandReadRegisterRecord(block, "Read Registers");
}

int CDebugAccessBorland::WriteRegisters(TargetRegisters* block) {
  TargetRegisters current;
  // Without the kernel's record nothing is written back.
  if (!BorlandReadRegisterRecord(&current, "Read Registers")) return 0;
  // Starting from the target's own record keeps every register not listed below at its current
  // value.
  KernelRegisterRecord rec = current.Record();
  rec.cs = uint16_t(block->code.segment);
  rec.ip = uint16_t(block->code.offset);
  // rec.ss is assigned from the frame and then from the stack, so stack.segment is the value
  // written.
  rec.ss = uint16_t(block->frame.segment);
  // Keeps the high 16 bits and replaces the low 16, e.g. EBP 0x12345678 with frame offset 0xABCD
  // gives 0x1234ABCD.
  rec.ebp = (rec.ebp & 0xFFFF0000u) | (block->frame.offset & 0xFFFF);
  rec.ss = uint16_t(block->stack.segment);
  rec.esp = (rec.esp & 0xFFFF0000u) | (block->stack.offset & 0xFFFF);
  current.SetRecord(rec);
  return BorlandWriteRegisterRecord(current);
}

int CDebugAccessBorland::SetRegisterByName(const char* name, double value) {
  if (!g_pRegisters) return 0;
  KernelRegisterRecord rec = g_pRegisters->Record();
  // The result is not checked, so an unknown name still writes the unchanged record back.
  ApplyRegisterByName(rec, name, value);
  g_pRegisters->SetRecord(rec);
  return BorlandWriteRegisterRecord(*g_pRegisters);
}
