// Private: the display's keyboard focus following the program's activation
// among its own windows.
#pragma once

class QWidget;

namespace mirt_ui {

// Activates the top-level `top` and, while one of this program's windows
// holds the display's keys and `top` is shown on the display, moves them
// there at once, dated now. To or from a floating bar's frame it asks the
// window manager nothing (and raises `top` under one): a manager acts on a
// request in its own time and focuses with its clock then (openbox), so a
// request for the frame acted on after the program had moved the keys on
// would take them back. Elsewhere, and where the keys cannot be moved
// (another program in front, a window not yet mapped, a modal window of
// the toolkit running, no display), the manager is asked.
void ActivateWithKeys(QWidget* top);

}  // namespace mirt_ui
