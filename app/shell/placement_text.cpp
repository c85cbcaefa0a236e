/*
 * Reads and writes window placement texts as four fixed-width numbers, and decides whether a
 * restored placement and a saved show state can be used. ParsePlacementRect reads what
 * FormatPlacementRect writes: each "%04d" field and its blank take five characters.
 */
#include "app/shell/placement_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/base/winuser.h"

namespace {
constexpr size_t kPlacementFieldStep = 5;
// X11 and Windows place windows with 16-bit signed coordinates.
constexpr LONG kWindowCoordinateLimit = 32767;

bool WithinCoordinates(LONG v) { return v >= -kWindowCoordinateLimit && v <= kWindowCoordinateLimit; }
}  // namespace

bool ParsePlacementRect(const char* text, RECT& out) {
  if (!text || !*text) return false;
  size_t length = std::strlen(text);
  LONG* fields[] = {&out.left, &out.top, &out.right, &out.bottom};
  for (size_t i = 0; i < 4; ++i) {
    size_t at = i * kPlacementFieldStep;
    *fields[i] = at < length ? std::atoi(text + at) : 0;
  }
  return true;
}

CString FormatPlacementRect(const RECT& rect) {
  CString text;
  text.Format("%04d %04d %04d %04d", static_cast<int>(rect.left), static_cast<int>(rect.top),
              static_cast<int>(rect.right), static_cast<int>(rect.bottom));
  return text;
}

bool IsUsablePlacement(const RECT& frame, const RECT& area, SIZE minimum) {
  for (LONG v : {frame.left, frame.top, frame.right, frame.bottom})
    if (!WithinCoordinates(v)) return false;
  // A minimum below 1 is raised to 1, so a zero or inverted width or height is never usable.
  if (frame.right - frame.left < std::max<LONG>(minimum.cx, 1) ||
      frame.bottom - frame.top < std::max<LONG>(minimum.cy, 1))
    return false;
  // The overlap test uses strict comparisons, so a frame that only touches the area's edge does
  // not count as showing part of it.
  return frame.left < area.right && frame.right > area.left && frame.top < area.bottom &&
         frame.bottom > area.top;
}

int ReopenShowCommand(int saved) {
  constexpr int kShownStates[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
  for (int shown : kShownStates)
    if (saved == shown) return saved;
  return -1;
}
