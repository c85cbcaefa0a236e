// Checks of how a dialog's controls show what they hold: controls another
// control paints over, and edits whose text does not show whole from its
// first character. Each returns one line per fault, empty when none.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace ui_test {

// Visible controls that overlap a visible sibling; a group box only frames
// the controls inside it and overlaps none.
std::vector<std::string> OverlappingControls(HWND dialog);

// Visible single-line edits whose text is wider than their formatting
// rectangle in their font, or whose first character is not at its left.
std::vector<std::string> CutEditTexts(HWND dialog);

// A top-level window's caption that does not fit its title bar: the text in
// the caption font beside the icon and the three caption buttons. Empty
// when it fits.
std::string CutCaption(HWND window);

}  // namespace ui_test
