/*
 * Reaches target memory and registers through a kernel task's parameter block on the board.
 * ReadMemory splits a range into pieces that lie wholly inside or wholly outside the kernel's save
 * area, whose segment, offset and size it reads from that block. Pieces inside are served from the
 * saved copy, and the rest come straight from board memory. The register record sits at kRecord in
 * the same block, and breakpoints are planted or cleared through CallKernel's 8-byte request.
 * Every method returns 0 when the board pointer is null.
 */
#include "debugger/session/debug_access_host.h"

#include <algorithm>

#include "debugger/debug_message.h"
#include "debugger/boards/kalven_board.h"
#include "debugger/eval/register_by_name.h"
#include "debugger/session_globals.h"
#include "debugger/boards/target_registers.h"
#include "platform/sys/msgbox.h"

namespace {

// Four bytes of linear address, then two of context and two of kinds, each low byte first.
constexpr WORD kHostAccessCallLength = 8;
// Board memory is read in pieces of at most this many bytes (a length word).
constexpr uint32_t kHostAccessChunk = 0x8000;

uint16_t HostAccessWord(CKalvenBoard* board, uint16_t task, uint16_t index) {
  // The bytes start zeroed, so a read that fills nothing yields 0.
  uint8_t bytes[2] = {};
  board->ReadParBlock(task, index, sizeof bytes, bytes);
  return uint16_t(bytes[0] | bytes[1] << 8);
}

}  // namespace

CDebugAccessHost::CDebugAccessHost(uint16_t kernel, uint16_t debuggee, CKalvenBoard* b)
    : kernelTask(kernel), debuggeeTask(debuggee), board(b) {
  m_bThroughBoard = 1;
  // Only a box is shown; the object is still built, and each method checks board itself.
  if (!board) DebugMessageBox("Got a NULL pointer! This should not happen!", "Fatal error", MB_OK);
}

int CDebugAccessHost::ReadMemory(const CAddr* address, uint32_t length, uint8_t* buffer) {
  if (!board) return 0;
  uint32_t linear = address->Linear();
  // Real-mode linear address, segment times 16 plus offset, e.g. 0x1000:0x0020 gives 0x10020.
  const uint32_t base = uint32_t(HostAccessWord(board, kernelTask, host_kernel::kSaveSegment)) * 16 +
                        HostAccessWord(board, kernelTask, host_kernel::kSaveOffset);
  const uint32_t end = base + HostAccessWord(board, kernelTask, host_kernel::kSaveSize);
  while (length > 0) {
    // A piece lies wholly inside the save area (served from its copy) or
    // wholly outside it.
    const bool inside = linear >= base && linear < end;
    uint32_t piece = std::min(length, kHostAccessChunk);
    // For example, with the area at 0x10000 to 0x10100, reading 0x400 bytes from 0xFF80 gives 0x80
    // from memory, then 0x100 from the copy, then 0x280 from memory.
    if (inside) piece = std::min(piece, end - linear);
    if (!inside && linear < base) piece = std::min(piece, base - linear);
    // A piece inside the area is read at its distance from base, counted from kSaveCopy in the
    // kernel's block.
    const WORD read = inside ? board->ReadParBlock(kernelTask, WORD(linear - base + host_kernel::kSaveCopy),
                                                   WORD(piece), buffer)
                             : board->ReadMemory(linear, WORD(piece), buffer);
    // A zero count fails the whole call. Bytes from earlier pieces are already in the buffer.
    if (!read) return 0;
    linear += piece;
    buffer += piece;
    length -= piece;
  }
  return 1;
}

int CDebugAccessHost::WriteMemory(const CAddr* address, uint32_t length, const uint8_t* bytes) {
  // Address 0000:0000 is refused, and the whole length goes out in one board call.
  if (!board || (address->segment == 0 && address->offset == 0)) return 0;
  return board->WriteMemory(address->Linear(), WORD(length), bytes) ? 1 : 0;
}

int CDebugAccessHost::ReadRegisters(TargetRegisters* block) {
  if (!board) return 0;
  uint8_t bytes[KernelRegisterRecord::kSize] = {};
  // The read's result is not checked; the record is parsed from the zero-initialised bytes and 1
  // is returned.
  board->ReadParBlock(kernelTask, host_kernel::kRecord, sizeof bytes, bytes);
  block->SetRecord(KernelRegisterRecord::FromBytes(bytes));
  return 1;
}

int CDebugAccessHost::WriteRegisters(TargetRegisters* block) {
  if (!board) return 0;
  // Starts from the block's own record, without reading the target first. As in the Borland
  // version, stack.segment is the SS that ends up written.
  KernelRegisterRecord rec = block->Record();
  rec.cs = uint16_t(block->code.segment);
  rec.ip = uint16_t(block->code.offset);
  rec.ss = uint16_t(block->frame.segment);
  rec.ebp = (rec.ebp & 0xFFFF0000u) | (block->frame.offset & 0xFFFF);
  rec.ss = uint16_t(block->stack.segment);
  rec.esp = (rec.esp & 0xFFFF0000u) | (block->stack.offset & 0xFFFF);
  block->SetRecord(rec);
  // Writes kSize bytes starting one past the first byte of answer, after SetRecord has stored the
  // edited record there.
  board->WriteParBlock(kernelTask, host_kernel::kRecord, KernelRegisterRecord::kSize, block->answer + 1);
  return 1;
}

int CDebugAccessHost::SetRegisterByName(const char* name, double value) {
  if (!board || !g_pRegisters) return 0;
  KernelRegisterRecord rec = g_pRegisters->Record();
  // The result is not checked, so an unknown name still writes the unchanged record.
  ApplyRegisterByName(rec, name, value);
  g_pRegisters->SetRecord(rec);
  board->WriteParBlock(kernelTask, host_kernel::kRecord, KernelRegisterRecord::kSize,
                       g_pRegisters->answer + 1);
  return 1;
}

int CDebugAccessHost::CallKernel(uint16_t function, const CAddr& address, uint16_t context, uint16_t kinds) {
  if (!board) return 0;
  const uint32_t linear = address.Linear();
  const uint8_t request[kHostAccessCallLength] = {
      uint8_t(linear),  uint8_t(linear >> 8),  uint8_t(linear >> 16), uint8_t(linear >> 24),
      uint8_t(context), uint8_t(context >> 8), uint8_t(kinds),        uint8_t(kinds >> 8)};
  WORD length = kHostAccessCallLength, answer = 0;
  // A nonzero result from CallFunc is treated as failure. The answer word is not examined.
  if (board->CallFunc(kernelTask, function, &length, request, &answer, 0) != 0) {
    DebugMessageBox("Error calling Debug Kernel", "Fatal error", MB_OK);
    return 0;
  }
  return 1;
}

int CDebugAccessHost::PlantBoardBreakpoint(const CAddr* address, uint16_t context, uint16_t kinds) {
  return CallKernel(host_kernel::kFuncPlant, *address, context, kinds);
}

int CDebugAccessHost::ClearBoardBreakpoint(const CAddr* address) {
  // Clearing passes the debuggee task as the context and no kinds, while planting takes the
  // caller's values.
  return CallKernel(host_kernel::kFuncClear, *address, debuggeeTask, 0);
}
