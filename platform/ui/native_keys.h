// Private: the display's keyboard focus following the program's activation
// among its own windows.
#pragma once

class QWidget;

namespace mirt_ui {

// Activates the top-level `top`. While one of this program's windows holds
// the display's keys and `top` is shown on the display, the program moves
// them there itself, dated now, and raises `top` under a window manager;
// otherwise (another program in front, a window not yet mapped, a modal
// window of the toolkit running, no display) it asks the window manager.
// A manager acts on a request in its own time and focuses with its clock
// then (openbox): a request for another of the program's windows, acted on
// after the program had moved the keys on, would take them back.
void ActivateWithKeys(QWidget* top);

}  // namespace mirt_ui
