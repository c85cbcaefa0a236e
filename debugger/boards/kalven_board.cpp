/*
 * Defines the process-wide board state and the helpers every driver family shares: putting back
 * code bytes the debug kernel replaced, decoding and walking the kernel's chained list of such
 * bytes, and remembering an install file that could not be read.
 */
#include "debugger/boards/kalven_board.h"

#include <unistd.h>

#include <set>

BoardServiceCallback g_boardServiceCallback = nullptr;
DWORD g_zorHandle = 0;
BYTE g_zorInstalledTasks[128] = {};
CKalvenBoard* g_pBoard = nullptr;
constinit ChooseVantorFile g_chooseVantorFile = nullptr;

namespace {
const int kMaxMinedRecords = 65536;
}

void CKalvenBoard::RestoreMinedBytes(const CList<CMinedAddr, const CMinedAddr&>& mined, DWORD address,
                                     WORD length, BYTE* buffer) {
  for (POSITION pos = mined.GetHeadPosition(); pos;) {
    const CMinedAddr& m = mined.GetNext(pos);
    // The unsigned subtraction also rejects addresses below the range. Example: address 0x1000,
    // length 16, mined 0x100A sets buffer[10].
    if (m.address >= address && m.address - address < length) buffer[m.address - address] = m.saved;
  }
}

void DecodeMinedRecord(const BYTE* r, DWORD* next, CMinedAddr* entry) {
  *next = r[0] | r[1] << 8 | r[2] << 16 | static_cast<DWORD>(r[3]) << 24;
  DWORD offset = r[4] | r[5] << 8, segment = r[6] | r[7] << 8;
  // Real-mode style: segment 0x1234, offset 0x0010 give 0x12350.
  entry->address = segment * 16 + offset;
  entry->saved = r[10];
}

WORD WalkMinedList(DWORD head, const MinedRecordReader& read, CList<CMinedAddr, const CMinedAddr&>& list) {
  std::set<DWORD> seen;
  for (DWORD at = head; at != 0;) {
    // A repeated address ends a cycle and the count ends a chain longer than 65536; records read
    // before the stop stay in list.
    if (!seen.insert(at).second || static_cast<int>(seen.size()) > kMaxMinedRecords) return kMinedListBroken;
    DWORD next = 0;
    CMinedAddr entry;
    if (!read(at, &next, &entry)) return kMinedListBroken;
    list.AddTail(entry);
    at = next;
  }
  return 0;
}

void CKalvenBoard::NoteProgramFile(LPCSTR file) {
  // A null file is not checked, and a readable file leaves an earlier missing name in place.
  if (file && access(file, R_OK) != 0) m_missingProgramFile = file;
}
