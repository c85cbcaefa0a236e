/*
 * Keeps the session's breakpoints as owned entries, one per address, with m_byLinear mapping each
 * linear address to its list position. Plant saves the bytes at an address and then writes the
 * breakpoint instruction through g_pDebugAccess. RemoveKinds clears kind bits and, once none
 * remain, writes the saved bytes back before Forget frees the entry. Forget is the only remover,
 * so the map and the list stay in step. Failures go through Tell, which shows them at once or,
 * while a TellOnce lives, keeps only the first for the outermost TellOnce to show.
 */
#include "debugger/breakpoints/breakpoint_addr_list.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "debugger/debug_access.h"
#include "debugger/debuginfo/debug_interp.h"
#include "debugger/debug_message.h"
#include "debugger/session_globals.h"
#include "platform/sys/msgbox.h"

namespace {

std::string AddressText(const CAddr& address) {
  char text[16];
  // Segment and offset are each cut to 16 bits, so 0x1234:0x00FF prints as "1234:00FF".
  std::snprintf(text, sizeof text, "%04X:%04X", unsigned(address.segment & 0xFFFF),
                unsigned(address.offset & 0xFFFF));
  return text;
}

}  // namespace

CBreakpointAddrList::TellOnce::TellOnce(CBreakpointAddrList* list) : m_list(list) {
  if (m_list) ++m_list->m_tellOnceDepth;
}

CBreakpointAddrList::TellOnce::~TellOnce() {
  // Only the outermost guard shows the kept message; inner guards just count down.
  if (!m_list || --m_list->m_tellOnceDepth > 0 || m_list->m_firstUntold.empty()) return;
  const std::string text = std::move(m_list->m_firstUntold);
  // Cleared before showing, so no stale message waits for the next guard.
  m_list->m_firstUntold.clear();
  DebugMessageBox(text.c_str(), "Error", MB_OK);
}

void CBreakpointAddrList::Tell(const std::string& text) {
  if (m_tellOnceDepth == 0) {
    DebugMessageBox(text.c_str(), "Error", MB_OK);
  } else if (m_firstUntold.empty()) {
    m_firstUntold = text;
  }
}

void CBreakpointAddrList::TellNotPlanted(const CAddr& address, const char* reason) {
  Tell("No breakpoint was set at " + AddressText(address) + ": " + reason + ".");
}

void CBreakpointAddrList::TellNotRestored(const CAddr& address) {
  Tell("The program's code under the breakpoint at " + AddressText(address) +
       " could not be written back; the breakpoint stays planted.");
}

CBreakpointAddrList::CBreakpointAddrList(uint16_t opcodeLength, const uint8_t* opcodeBytes)
    : CList(10), m_opcodeLength(opcodeLength), m_opcodeBytes(new uint8_t[opcodeLength ? opcodeLength : 1]) {
  std::memcpy(m_opcodeBytes, opcodeBytes, opcodeLength);
}

CBreakpointAddrList::~CBreakpointAddrList() {
  {
    TellOnce once(this);
    // After RemoveKinds with all kinds, the entry stays at the head only when its restore failed.
    // It is then told and dropped unrestored, so the loop always ends.
    while (POSITION pos = GetHeadPosition()) {
      int restore = 1;
      RemoveKinds(pos, BP_ALL_KINDS, restore);
      if (GetHeadPosition() == pos) {  // could not be restored: nothing more to do now
        TellNotRestored(*GetAt(pos)->address);
        Forget(pos);
      }
    }
  }
  delete[] m_opcodeBytes;
}

POSITION CBreakpointAddrList::Find(const CAddr& address) const {
  auto it = m_byLinear.find(address.Linear());
  return it == m_byLinear.end() ? nullptr : it->second;
}

const CBreakpointAddr* CBreakpointAddrList::EntryAt(const CAddr& address) const {
  POSITION pos = Find(address);
  return pos ? GetAt(pos) : nullptr;
}

int CBreakpointAddrList::WriteOpcode(const CBreakpointAddr& entry, uint16_t kindMask) {
  if (!g_pDebugAccess) return 0;
  if (g_pDebugAccess->m_bThroughBoard)
    g_pDebugAccess->PlantBoardBreakpoint(entry.address, entry.context, kindMask);
  return g_pDebugAccess->WriteMemory(entry.address, m_opcodeLength, m_opcodeBytes);
}

const char* CBreakpointAddrList::Plant(const CAddr& address, uint16_t kindMask, uint16_t context) {
  // An address already listed only gains the kinds and takes the new context; nothing is written,
  // since the instruction is already there.
  if (POSITION pos = Find(address)) {
    CBreakpointAddr* e = GetAt(pos);
    e->kinds |= kindMask;
    e->context = context;
    return nullptr;
  }
  // Without the replaced bytes the breakpoint could never be taken out.
  std::unique_ptr<uint8_t[]> saved(new uint8_t[m_opcodeLength ? m_opcodeLength : 1]());
  if (!g_pDebugAccess || !g_pDebugAccess->ReadMemory(&address, m_opcodeLength, saved.get()))
    return "the program's code there could not be read";
  auto* e = new CBreakpointAddr;
  e->address = new CAddr(address);
  e->savedBytes = saved.release();
  e->kinds = kindMask;
  e->context = context;
  // The entry is listed and mapped before the write, so Forget can undo both if the write fails.
  POSITION pos = AddTail(e);
  m_byLinear[address.Linear()] = pos;
  if (!WriteOpcode(*e, kindMask)) {
    // The board drops its record before the entry is freed.
    if (g_pDebugAccess && g_pDebugAccess->m_bThroughBoard) g_pDebugAccess->ClearBoardBreakpoint(e->address);
    Forget(pos);
    return "the breakpoint instruction could not be written there";
  }
  return nullptr;
}

bool CBreakpointAddrList::Add(const CAddr& address, uint16_t kindMask, uint16_t context) {
  const char* reason = Plant(address, kindMask, context);
  if (reason) TellNotPlanted(address, reason);
  return reason == nullptr;
}

void CBreakpointAddrList::Forget(POSITION pos) {
  CBreakpointAddr* e = GetAt(pos);
  m_byLinear.erase(e->address->Linear());
  RemoveAt(pos);
  delete e->address;
  delete[] e->savedBytes;
  delete e;
}

void CBreakpointAddrList::RemoveKinds(POSITION pos, uint16_t kindMask, int& restore) {
  CBreakpointAddr* e = GetAt(pos);
  // For example, clearing BP_TRACE from kinds 0x03 leaves 0x01, and the entry stays planted.
  e->kinds &= uint16_t(~kindMask);
  if (e->kinds != 0) return;
  if (restore) {
    if (m_opcodeLength && e->savedBytes[0] == 0xCC)
      DebugMessageBox("Unable to restore opcode!", "Fatal Error");
    // The write's result goes back through restore so the caller can tell the user.
    restore = g_pDebugAccess && g_pDebugAccess->WriteMemory(e->address, m_opcodeLength, e->savedBytes);
    if (!restore) return;  // keep the saved bytes: they are the only copy
  }
  Forget(pos);
}

void CBreakpointAddrList::RemoveKindsAt(const CAddr& address, uint16_t kindMask) {
  if (POSITION pos = Find(address)) {
    int restore = 1;
    RemoveKinds(pos, kindMask, restore);
    if (!restore) TellNotRestored(address);
  }
}

void CBreakpointAddrList::RemoveAllOfKind(uint16_t kind) {
  TellOnce once(this);
  for (POSITION pos = GetHeadPosition(); pos;) {
    POSITION here = pos;
    // The position is advanced before RemoveKinds, which may free the current entry.
    CBreakpointAddr* e = GetNext(pos);
    if (e->kinds & kind) {
      int restore = 1;
      RemoveKinds(here, kind, restore);
      if (!restore) TellNotRestored(*e->address);
    }
  }
}

void CBreakpointAddrList::RemoveOutsideFunction(const CAddr& address, uint16_t kind) {
  if (!g_pDebugInterp) return;
  CAddr start = CAddr::Invalid(), end = CAddr::Invalid();
  g_pDebugInterp->FunctionRange(&address, &start, &end);
  TellOnce once(this);
  for (POSITION pos = GetHeadPosition(); pos;) {
    POSITION here = pos;
    CBreakpointAddr* e = GetNext(pos);
    // Outside means before start or at or after end: the function is the range [start, end).
    if ((e->kinds & kind) && (e->address->IsLess(start) || !e->address->IsLess(end))) {
      int restore = 1;
      RemoveKinds(here, kind, restore);
      if (!restore) TellNotRestored(*e->address);
    }
  }
}

bool CBreakpointAddrList::PlantAll(uint16_t kind, const std::vector<CAddr>& addresses) {
  TellOnce once(this);
  bool all = true;
  // Add runs for every address even after a failure, because it sits before the && and is never
  // skipped.
  for (const CAddr& a : addresses) all = Add(a, kind, m_context) && all;
  return all;
}

bool CBreakpointAddrList::PlantAtAllLines() {
  std::vector<CAddr> lines;
  CAddr a;
  if (g_pDebugInterp)
    for (g_pDebugInterp->FirstLineAddress(&a); a.IsValid(); g_pDebugInterp->NextLineAddress(&a))
      lines.push_back(a);
  return PlantAll(BP_TRACE, lines);
}

bool CBreakpointAddrList::PlantInFunction(const CAddr& address) {
  if (!g_pDebugInterp) return true;
  CAddr start = CAddr::Invalid(), end = CAddr::Invalid();
  g_pDebugInterp->FunctionRange(&address, &start, &end);
  // When no function is found there is nothing to plant, which counts as success.
  if (!start.IsValid()) return true;
  std::vector<CAddr> lines{start};
  CAddr a = start;
  // Takes the function's first line and every later line address below end.
  for (g_pDebugInterp->NextLineAddress(&a); a.IsValid() && a.IsLess(end); g_pDebugInterp->NextLineAddress(&a))
    lines.push_back(a);
  return PlantAll(BP_STEP_OVER, lines);
}

bool CBreakpointAddrList::PlantEndPoints() {
  std::vector<CAddr> points;
  CAddr a;
  if (g_pDebugInterp)
    for (g_pDebugInterp->FirstLineAddress(&a); a.IsValid(); g_pDebugInterp->NextLineAddress(&a))
      if (g_pDebugInterp->IsLanguageCode4Function(a)) points.push_back(a);
  return PlantAll(BP_END_POINT, points);
}

bool CBreakpointAddrList::IsEndPointOnly(const CAddr& address) const {
  const CBreakpointAddr* e = EntryAt(address);
  // True only when BP_END_POINT is the sole kind at that address.
  return e && e->kinds == BP_END_POINT;
}

bool CBreakpointAddrList::IsEndPoint(const CAddr& address) const {
  const CBreakpointAddr* e = EntryAt(address);
  return e && (e->kinds & BP_END_POINT);
}

bool CBreakpointAddrList::IsBreakpointSet(const CAddr& address) const {
  const CBreakpointAddr* e = EntryAt(address);
  return e && (e->kinds & BP_USER);
}

void CBreakpointAddrList::RestoreSavedBytes(uint32_t linear, uint32_t length, uint8_t* bytes) const {
  // The end is 64-bit, so linear + length cannot wrap.
  const uint64_t end = uint64_t(linear) + length;
  for (POSITION pos = GetHeadPosition(); pos;) {
    const CBreakpointAddr* e = GetNext(pos);
    if (!e->address || !e->savedBytes) continue;
    const uint64_t at = e->address->Linear();
    for (uint16_t i = 0; i < m_opcodeLength; ++i)
      if (at + i >= linear && at + i < end) bytes[at + i - linear] = e->savedBytes[i];
  }
}

int CBreakpointAddrList::GetSavedBytes(const CAddr& address, uint8_t** bytesOut, uint16_t* lengthOut) const {
  const CBreakpointAddr* e = EntryAt(address);
  if (!e) return 0;
  *bytesOut = new uint8_t[m_opcodeLength ? m_opcodeLength : 1];
  std::memcpy(*bytesOut, e->savedBytes, m_opcodeLength);
  *lengthOut = m_opcodeLength;
  return 1;
}

int CBreakpointAddrList::RestoreOriginal(const CAddr& address) {
  const CBreakpointAddr* e = EntryAt(address);
  if (!e) return 0;
  // The entry stays listed, so Replant can write the instruction back later.
  if (g_pDebugAccess && g_pDebugAccess->WriteMemory(e->address, m_opcodeLength, e->savedBytes)) return 1;
  TellNotRestored(address);
  return 0;
}

int CBreakpointAddrList::Replant(const CAddr& address) {
  const CBreakpointAddr* e = EntryAt(address);
  if (!e || !g_pDebugAccess) return 0;
  // Returns the write's result; a failure is not told to the user.
  return g_pDebugAccess->WriteMemory(e->address, m_opcodeLength, m_opcodeBytes);
}
