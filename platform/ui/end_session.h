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
// program at once); a signal that comes once the end has begun ends the
// program at once, with what the end saved so far.
#pragma once

namespace mirt_ui {

// Installs the signal handlers and the session manager's hooks, once; the
// application object must exist. AfxWinMain calls it.
void WatchEndSession();

// Asks every top-level window WM_QUERYENDSESSION; false when one refused.
bool QueryEndSession();

// Sends WM_ENDSESSION (TRUE, flags) to every top-level window and ends the
// process with exitCode. A second call while the first runs does nothing.
void EndSession(unsigned long flags, int exitCode);

}  // namespace mirt_ui
