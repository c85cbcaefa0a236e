// Scopes, symbols, the line and address maps and the function list.
#include <algorithm>
#include <cstring>

#include "debugger/debuginfo/debug_interp_borland.h"
#include "address/segoff.h"
#include "debugger/session_globals.h"
#include "debugger/boards/target_registers.h"

namespace {

// Returns a new[] copy including the terminator; the caller owns it and must free it with
// delete[].
char* HeapCopy(const char* text) {
  size_t n = std::strlen(text) + 1;
  char* copy = new char[n];
  std::memcpy(copy, text, n);
  return copy;
}

}  // namespace

// Symbol numbers are 1-based: 0 and numbers past the table give nullopt, which the loops below use
// as their stop signal.
std::optional<BorlandSymbol> CDebugInterpBorland::Symbol(uint32_t index) const {
  if (index == 0 || index > m_info.symbols.size()) return std::nullopt;
  return m_info.symbols[index - 1];
}

// Returns nullptr when the object is invalid or the address lies above the highest code. Otherwise
// it returns a new caller-owned handle, which stays 0 (global) when no segment or no scope of the
// segment holds the address. A holding scope replaces the best one so far if it starts later or
// ends earlier. For example, for scopes [100,200) and [120,180) and address 150, the second one
// wins, so nested scopes give the innermost.
ScopeHandle CDebugInterpBorland::FindScope(const CAddr* at) {
  if (!m_valid || m_highestCode.IsLess(*at)) return nullptr;
  ScopeHandle handle = new uint16_t(0);
  size_t segIndex = FindSegment(*at);
  if (segIndex >= m_info.segments.size()) return handle;
  const BorlandSegment& seg = m_info.segments[segIndex];
  const uint32_t linear = at->Linear();
  uint32_t bestStart = 0;
  uint32_t bestEnd = m_highestCode.Linear();
  for (uint32_t i = 0; i < seg.scopeCount; ++i) {
    uint32_t index = uint32_t(seg.firstScope) + i;
    // Stops at the end of the scope table even if scopeCount claims more.
    if (index == 0 || index > m_info.scopes.size()) break;
    const BorlandScope s = m_info.scopes[index - 1];
    uint32_t start = CAddr(seg.codeSegment, s.offset).Linear();
    uint32_t end = start + s.length;
    if (linear < start || linear >= end) continue;
    if (start > bestStart || end < bestEnd) {
      bestStart = start;
      bestEnd = end;
      *handle = uint16_t(index);
    }
  }
  return handle;
}

// When the low three flag bits equal 2, the offset is a signed 16-bit displacement from the frame
// base, so 0xFFFC means frame - 4. This needs the registers of the target. All other symbols get
// their segment relocated by the load segment, which wraps at 16 bits.
CAddr CDebugInterpBorland::SymbolAddress(const BorlandSymbol& s) const {
  if ((s.flags & 7) == 2) {
    // Relative to the frame base SS:BP.
    if (!g_pRegisters) return CAddr::Invalid();
    const CAddr& frame = g_pRegisters->frame;
    uint32_t linear = frame.Linear() + uint32_t(int32_t(int16_t(s.Offset())));
    CAddr out;
    LinearToSegOffNear(out, linear, frame);
    return out;
  }
  return CAddr(uint16_t(s.Segment() + m_loadSegment), s.Offset());
}

// Searches only the handle's own symbols: symbols 1..globalCount for the global scope, otherwise
// the scope's own range. The first name that matches by NamesEqual wins and returns 1. ParentScope
// moves a handle outward.
int CDebugInterpBorland::FindSymbolInScope(ScopeHandle scope, const char* name, TypeHandle* typeOut,
                                           CAddr* addrOut, int* basicOut) {
  if (!m_valid) return 0;
  uint32_t first = 1;
  uint32_t count = m_info.globalCount;
  if (scope && *scope != 0) {
    if (*scope > m_info.scopes.size()) return 0;
    const BorlandScope s = m_info.scopes[*scope - 1];
    first = s.firstSymbol;
    count = s.symbolCount;
  }
  // The counter is 64 bits wide, so first + count cannot wrap.
  for (uint64_t i = first; i < uint64_t(first) + count; ++i) {
    std::optional<BorlandSymbol> sym = Symbol(uint32_t(i));
    if (!sym) break;
    if (!NamesEqual(Name(sym->name), name)) continue;
    *addrOut = SymbolAddress(*sym);
    TypeByIndexRule(sym->type, typeOut, basicOut);
    return 1;
  }
  return 0;
}

bool CDebugInterpBorland::IsGlobalScope(ScopeHandle scope) { return !scope || *scope == 0; }

// Changes the handle in place; a number outside the scope table falls back to global (0).
void CDebugInterpBorland::ParentScope(ScopeHandle scope) {
  if (!scope || *scope == 0) return;
  if (*scope > m_info.scopes.size()) {
    *scope = 0;
    return;
  }
  *scope = m_info.scopes[*scope - 1].parent;
}

// Linear search for a symbol whose relocated segment and offset equal the address exactly; the
// first match is copied, and nullptr means none.
void CDebugInterpBorland::SymbolNameAt(const CAddr* at, char** nameOut) {
  *nameOut = nullptr;
  for (const BorlandSymbol s : m_info.symbols) {
    if (uint16_t(s.Segment() + m_loadSegment) == at->segment && s.Offset() == at->offset) {
      *nameOut = HeapCopy(Name(s.name));
      return;
    }
  }
}

// Symbol numbers from m_firstNonScopeSymbol to the last one inclusive; a start of 0 skips the
// nonexistent symbol 0.
bool CDebugInterpBorland::IsTypeSymbolName(const char* name) {
  for (uint64_t i = m_firstNonScopeSymbol; i <= m_info.symbols.size(); ++i) {
    std::optional<BorlandSymbol> s = Symbol(uint32_t(i));
    if (s && NamesEqual(Name(s->name), name)) return true;
  }
  return false;
}

// On a hit, *line is overwritten with the line of the entry found; on a miss it becomes 0xFFFF and
// the address invalid.
void CDebugInterpBorland::LineToAddress(const char* fileName, uint16_t* line, CAddr* addrOut) {
  SCodeAddrTableEntry entry;
  if (m_lines.FindLine(fileName, *line, &entry) == CCodeAddrTable::npos) {
    *line = 0xFFFF;
    *addrOut = CAddr::Invalid();
    return;
  }
  *line = entry.line;
  *addrOut = entry.address;
}

// nullptr and 0xFFFF mean no line. The file name is a caller-owned copy, unlike the pointer
// AddressToLine hands out.
void CDebugInterpBorland::AddressToNearestLine(const CAddr* at, char** fileOut, uint16_t* lineOut) {
  *fileOut = nullptr;
  *lineOut = 0xFFFF;
  if (m_highestCode.IsLess(*at)) return;
  size_t i = m_lines.FindFloor(at->Linear());
  if (i == CCodeAddrTable::npos) return;
  *fileOut = HeapCopy(m_lines.At(i).file);
  *lineOut = m_lines.At(i).line;
}

// Only an address where a table entry starts matches. Otherwise file is null and both lines are
// 0xFFFF. fileOut points into the line table and is not copied.
void CDebugInterpBorland::AddressToLine(const CAddr* at, const char** fileOut, uint16_t* firstLineOut,
                                        uint16_t* lineOut) {
  SCodeAddrTableEntry entry;
  int previous = -1;
  if (m_lines.FindExact(at->Linear(), &entry, &previous) == CCodeAddrTable::npos) {
    *fileOut = nullptr;
    *firstLineOut = 0xFFFF;
    *lineOut = 0xFFFF;
    return;
  }
  *fileOut = entry.file;
  *lineOut = entry.line;
  // After an entry of the last line the first line is the entry's own.
  *firstLineOut = previous < 0 ? 1 : uint16_t(std::min(previous + 1, 0xFFFF));
}

void CDebugInterpBorland::FirstLineAddress(CAddr* out) {
  *out = m_lines.Count() ? m_lines.At(0).address : CAddr::Invalid();
}

// Advances only from an address that starts an entry exactly; any other address, or the last
// entry, gives an invalid address.
void CDebugInterpBorland::NextLineAddress(CAddr* address) {
  size_t i = m_lines.FindExact(address->Linear());
  if (i == CCodeAddrTable::npos || i + 1 >= m_lines.Count()) {
    *address = CAddr::Invalid();
    return;
  }
  *address = m_lines.At(i + 1).address;
}

bool CDebugInterpBorland::IsFunctionStart(CAddr at) {
  // Functions() builds the function list on its first use.
  return Functions().FindExact(at.Linear()) != CFuncTable::npos;
}

// m_functionPos is one cursor per object, so only one walk over the functions runs at a time;
// FirstFunction restarts it.
void CDebugInterpBorland::FirstFunction(CAddr* out) {
  m_functionPos = 0;
  NextFunction(out);
}

void CDebugInterpBorland::NextFunction(CAddr* out) {
  const CFuncTable& functions = Functions();
  if (m_functionPos >= functions.Count()) {
    *out = CAddr::Invalid();
    return;
  }
  *out = functions.AddressAt(m_functionPos++);
}

// Above the highest code both results are invalid. From the entry address up, the range runs to
// the highest code. If no function lies at or below the address, the outputs are left unchanged.
void CDebugInterpBorland::FunctionRange(const CAddr* at, CAddr* startOut, CAddr* endOut) {
  if (m_highestCode.IsLess(*at)) {
    *startOut = CAddr::Invalid();
    *endOut = CAddr::Invalid();
    return;
  }
  if (m_entryAddress.IsValid() && !at->IsLess(m_entryAddress)) {
    *startOut = m_entryAddress;
    *endOut = m_highestCode;
    return;
  }
  CAddr upper = m_entryAddress;
  if (!upper.IsValid()) {
    upper = m_highestCode;
    // The offset is raised by one so that the end lies past the last code byte.
    upper.offset += 1;
  }
  const CFuncTable& functions = Functions();
  size_t i = functions.FindFirstAtOrBelow(at->Linear());
  if (i == CFuncTable::npos) return;
  *startOut = functions.AddressAt(i);
  *endOut = i == 0 ? upper : functions.AddressAt(i - 1);
}

int CDebugInterpBorland::IsNonZeroAddress(const CAddr* address) {
  // Gives 0 when either the segment or the offset is zero, not only when both are.
  return address->segment == 0 || address->offset == 0 ? 0 : 1;
}

bool CDebugInterpBorland::IsLanguageCode4Function(CAddr at) {
  const CFuncTable& functions = Functions();
  size_t i = functions.FindExact(at.Linear());
  // True only for an exact function start whose language byte is 4.
  return i != CFuncTable::npos && functions.LanguageAt(i) == 4;
}
