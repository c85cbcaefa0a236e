// Private to the MDI frame and its client: children given their default
// size while the frame's size was the layer's guess (its window manager's
// answer to the maximised show came late).
#pragma once

#include "platform/ui/wintypes.h"

namespace afx {

// `child` of the MDI `client` took the default share of the client area
// while the frame's size was guessed: once the answer has sized the client,
// it takes its share again, unless it was moved or sized meanwhile.
void NoteSizedFromGuess(HWND client, HWND child);

}  // namespace afx
