/*
 * Passes the board tools' memory traffic to the session: read bytes get the breakpoints' saved
 * bytes put back, and writes are posted to the frame.
 */
#include "debugger/session/planted_bytes_link.h"

#include "debugger/breakpoints/breakpoint_addr_list.h"
#include "debugger/session/debugger.h"
#include "debugger/session/frame_messages.h"
#include "debugger/session_globals.h"
#include "platform/ui/message.h"

void CPlantedBytesLink::Restore(DWORD address, DWORD length, BYTE* bytes) {
  if (g_pBreakpointAddrList) g_pBreakpointAddrList->RestoreSavedBytes(address, length, bytes);
}

void CPlantedBytesLink::Written(DWORD address, DWORD length) {
  // PostMessage returns at once; the length rides in WPARAM and the address in LPARAM.
  if (g_pDebugFrame) PostMessage(g_pDebugFrame, WM_TARGET_MEMORY_WRITTEN, WPARAM(length), LPARAM(address));
}
