// The screen against a whole repaint of every window of the program under
// test, to the pixel: what the user sees after a step against what a full
// repaint of every window draws.
#pragma once

#include <string>

#include "tests/support/real_input.h"

namespace mirt_test {

// Moves the pointer to the screen's bottom left corner (no tip, no hot
// button under it), reads the screen, has the program repaint every window
// whole and reads it again. "" when both are the same; else how many
// pixels differ, the first with the windows under it (the innermost last),
// and the pictures <name>_shown, <name>_repainted and <name>_difference
// (the differing pixels red) written beside the test's other pictures.
std::string DifferenceFromWholeRepaint(RealDisplay& display, const std::string& name);

}  // namespace mirt_test
