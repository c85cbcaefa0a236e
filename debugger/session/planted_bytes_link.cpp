#include "debugger/session/planted_bytes_link.h"

#include "debugger/breakpoints/breakpoint_addr_list.h"
#include "debugger/session_globals.h"

CPlantedBytesLink::CPlantedBytesLink() { g_pBoardMemoryFilter = this; }

CPlantedBytesLink::~CPlantedBytesLink() {
  if (g_pBoardMemoryFilter == this) g_pBoardMemoryFilter = nullptr;
}

void CPlantedBytesLink::Restore(DWORD address, DWORD length, BYTE* bytes) {
  if (g_pBreakpointAddrList) g_pBreakpointAddrList->RestoreSavedBytes(address, length, bytes);
}
