// Private: the window manager of the display, when one runs, and waiting
// for its answer to a maximised show.
#pragma once

#include "platform/ui/wnd_obj.h"

namespace mirt_ui {

// True when a window manager runs on the display (one that says so on the
// root window, as managers following the desktop's conventions do).
bool WindowManagerRuns();

// After a top-level window was shown maximised: lets the window manager's
// answer in (its frame around the window, filling the work area), so that
// what is laid out and opened next sees the size the window keeps.
// `kNoManager` at once without a window manager (or for a child window),
// `kLate` after `kMaximiseAnswerMs` when the answer did not come: a loaded
// desktop may take seconds; a manager that never answers holds the start
// no longer than that.
enum class ManagerAnswer { kCame, kNoManager, kLate };
constexpr int kMaximiseAnswerMs = 6000;
ManagerAnswer AwaitMaximisedByManager(Wnd& w);

// The layer guessed the window's size (`kLate`); and the window system gave
// it a geometry, which ends the guess once the manager has framed it.
void NoteSizeGuessed(HWND top);
void NoteGeometryFromSystem(const Wnd& w);

}  // namespace mirt_ui
