// The main frame's private messages: the debugger's and the build's, and
// the two the source views send.
#pragma once

#include "debugger/session/frame_messages.h"
#include "editor/view/sourcedebugport.h"

// Posted by the frame to itself: shows the boxes its handlers of the
// debugger's reports gathered.
constexpr UINT WM_SHOW_TOLD_BOXES = kFrameMessageEnd + 0;  // 0, 0
// Posted by a Pascal build's compiler call that ended before the last: the
// frame starts the next one.
constexpr UINT WM_BUILD_NEXT_CALL = kFrameMessageEnd + 1;  // 0, 0
