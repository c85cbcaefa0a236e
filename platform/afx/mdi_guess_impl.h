// Private to the MDI frame and its client: children given their default
// size while the frame's size was the layer's guess (its window manager's
// answer to the maximised show came late), and the scroll bars' measure
// asked for by a child that moved.
#pragma once

#include "platform/ui/wintypes.h"

namespace afx {

// `child` of the MDI `client` took the default share of the client area
// while the frame's size was guessed: once the answer has sized the client,
// it takes its share again, unless it was moved or sized meanwhile.
void NoteSizedFromGuess(HWND client, HWND child);

// A child of `client` moved, changed size or showed: the client measures
// its scroll bars once the messages waiting now are handled, a single time
// for any number of moves until then.
void RequestChildScroll(HWND client);

}  // namespace afx
