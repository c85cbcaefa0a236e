// The end of the session: SIGTERM, SIGHUP and SIGINT, and the desktop's
// session manager, end the program the way the end of a Windows session
// does. Each top-level window of the GUI thread gets WM_ENDSESSION (TRUE),
// then the process ends (ExitProcess). A signal reaches the GUI thread
// through a pipe its handler writes to; nobody was asked first, so lParam
// carries ENDSESSION_CRITICAL and message boxes take their default answer.
// A session manager that lets the program interact sends
// WM_QUERYENDSESSION first (a window answering FALSE cancels the logout),
// and WM_ENDSESSION comes when it ends the program. Signals that come
// before the event loop read the first are one end with it (one that finds
// the first still unread after 10 seconds, the event loop stuck, ends the
// program at once). The end first keeps the person's work (recovery files,
// settings), then does its slow steps (waits for other programs): a signal
// that comes while the work is being kept waits for it to be kept and then
// ends the program at once, cutting the slow steps short; one that comes
// after ends the program at once.
#pragma once

namespace mirt_ui {

// Installs the signal handlers and the session manager's hooks, once; the
// application object must exist. AfxWinMain calls it.
void WatchEndSession();

// Asks every top-level window WM_QUERYENDSESSION; false when one refused.
bool QueryEndSession();

// Sends WM_ENDSESSION (TRUE, flags) to every top-level window and ends the
// process with exitCode. A second call while the first runs does nothing.
// Until EndSessionWorkKept (or the last window's end) the end is keeping
// the person's work.
void EndSession(unsigned long flags, int exitCode);

// Called by a window's WM_ENDSESSION once it has kept the person's work:
// what follows are slow steps that a further signal may cut short. When a
// signal came meanwhile, the process ends here (ExitProcess, with the
// status of the signal that began the end). Does nothing outside an end.
void EndSessionWorkKept();

}  // namespace mirt_ui
