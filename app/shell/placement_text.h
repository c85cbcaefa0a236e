// The "%04d %04d %04d %04d" rectangle texts under "Window size" and
// "Open Files".
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/windef.h"

// Reads left, top, right and bottom at character positions 0, 5, 10 and
// 15; false for an empty text. A text too short for a number reads it as 0.
bool ParsePlacementRect(const char* text, RECT& out);
CString FormatPlacementRect(const RECT& rect);

// Whether a window placed at `frame` can be used: at least `minimum` in
// size, within the coordinates a window system holds, and showing part of
// `area` (the desktop for a frame, the MDI client area for a child; both in
// the coordinates of `frame`).
bool IsUsablePlacement(const RECT& frame, const RECT& area, SIZE minimum);

// The show command a saved show state gives a reopened window: the states
// that show it (normal, minimised, maximised) as saved, any other the
// default show (-1).
int ReopenShowCommand(int saved);
