#include "debugger/session/planted_bytes_link.h"

#include "debugger/breakpoints/breakpoint_addr_list.h"
#include "debugger/session_globals.h"

void CPlantedBytesLink::Restore(DWORD address, DWORD length, BYTE* bytes) {
  if (g_pBreakpointAddrList) g_pBreakpointAddrList->RestoreSavedBytes(address, length, bytes);
}
