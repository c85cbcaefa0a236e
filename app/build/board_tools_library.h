// The board tools library a_qjx and the support library ytn1 it links,
// bound by name at their first use as delay-loaded imports are: the
// program starts without loading them or the driver libraries they link.
#pragma once

#include "platform/base/windef.h"
#include "platform/sys/library.h"

class BoardMemoryFilter;

namespace board_tools {

// a_qjx, loaded at the first call and kept for the process; null, after a
// stop box, when it cannot be loaded.
HMODULE Library();

// An export of a_qjx (Library()) or of ytn1, or null when its library
// cannot be loaded or lacks it.
FARPROC Proc(LPCSTR name);
FARPROC SupportProc(LPCSTR name);

// What a_qjx's board memory reads go through (null: nothing): bound at
// once when a_qjx is loaded, else when it is.
void SetMemoryFilter(BoardMemoryFilter* filter);

}  // namespace board_tools
