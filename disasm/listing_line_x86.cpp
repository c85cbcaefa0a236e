/*
 * Formats x86 disassembly lines and supplies the disassembler with code bytes. The constructor
 * records the target and registers ReadCodeBytes with DisasmInit, so every decode reads its bytes
 * through it. ReadCodeBytes puts back the bytes a planted breakpoint replaced, then reads the rest
 * from the target via ReadTargetCode. A line is the address as eight hex digits, a colon and a
 * space, with the instruction text at kDisassTextColumn.
 */
#include "disasm/listing_line.h"

#include <cctype>
#include <cstring>

#include "address/segoff.h"
#include "disasm/code_read_ahead.h"
#include "disasm/instruction_text.h"
#include "disasm/disass_neighbours.h"

CDisassTarget* g_pDisassTarget = nullptr;
CDisass* g_pDisass = nullptr;

namespace {

// "%08x: " of the address.
void WriteAddress(char* line, DWORD address) {
  static const char kDigits[] = "0123456789abcdef";
  // Digits are written from the right, so 0x1234 gives "00001234".
  for (int i = 7; i >= 0; --i, address >>= 4) line[i] = kDigits[address & 15];
  line[8] = ':';
  line[9] = ' ';
}

bool StartsWithNoCase(const char* text, const char* word) {
  for (; *word; ++text, ++word) {
    // Only the text is lowered, so word must be given in lower case.
    if (std::tolower(static_cast<unsigned char>(*text)) != *word) return false;
  }
  return true;
}

}  // namespace

int ReadCodeBytes(DWORD address, BYTE* buffer, int count) {
  if (g_pDisassBreakpoints && count > 0) {
    CAddr at;
    LinearToSegOff(at, address);
    BYTE* saved = nullptr;
    DWORD savedCount = 0;
    if (g_pDisassBreakpoints->GetSavedBytes(&at, &saved, &savedCount)) {
      // Only the low 16 bits hold the count, and no more than count bytes are used; the target
      // supplies the rest, starting just after them.
      int k = static_cast<int>(savedCount & 0xFFFF);
      if (k > count) k = count;
      if (saved && k > 0) std::memcpy(buffer, saved, k);
      delete[] saved;
      buffer += k;
      address += k;
      count -= k;
    }
  }
  if (count <= 0) return 0;
  // With no target, any bytes still wanted count as unreadable.
  if (!g_pDisassTarget) return 1;
  return ReadTargetCode(*g_pDisassTarget, address, buffer, count);
}

CDisassx86::CDisassx86(CDisassTarget* target) {
  g_pDisassTarget = target;
  DisasmInit(ReadCodeBytes);
}

DWORD CDisassx86::FormatLine(DWORD address, char* line) {
  WriteAddress(line, address);
  return DisasmInstruction(address, line + kDisassTextColumn);
}

DWORD CDisassx86::FormatPreviousLine(DWORD* address, char* line) {
  // The instruction text comes first because the start address is known only after DisasmPrevious
  // returns.
  DWORD start = DisasmPrevious(address, line + kDisassTextColumn);
  WriteAddress(line, start);
  return start;
}

int CDisassx86::IsCallInstruction(const char* line) {
  // A line shorter than the text column holds no instruction text.
  if (std::strlen(line) < size_t(kDisassTextColumn)) return 0;
  const char* text = line + kDisassTextColumn;
  return StartsWithNoCase(text, "call") || StartsWithNoCase(text, "lcall") ? 1 : 0;
}
