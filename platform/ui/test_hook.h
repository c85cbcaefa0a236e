// The hook through which a test driver on a real X display reads a running
// program (tests/support/README.md describes the driver). It is active when
// the environment names a file descriptor in MIRT_TEST_HOOK and the program
// runs on the xcb platform; otherwise nothing here does anything.
//
// The driver sends the client message "_MIRT_TEST_SYNC" (first long: a
// sequence number; second: kSyncRepaintWhole or 0) to the window named in
// the hook's greeting. The message
// arrives after every input the driver sent before it; once the GUI thread's
// queue is empty after it (nothing posted, to paint or due, while other
// threads may still send) and the toolkit's held repaints are done and on
// the server, the hook writes the program's state to the descriptor:
//   hello <native window> <pid>            once, when the hook starts
//   state <sequence>                       then lines of the state:
//   focus|active|capture <hwnd>            (0 for none)
//   menu <bar item> <hot item of each open popup level>  (-1: none)
//   native <n>                             native top-level windows alive
//   wnd <hwnd> <parent> <owner> <id> <x> <y> <cx> <cy> <visible> <xid> <class>\t<text>
//                                          every window, rectangle on screen,
//                                          the first 64 KB of its text
//   wnd lines of widgets marked by ShowInTestState (handle: the widget)
//   <program lines>                        added by the program's reporters
//   end
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace mirt_ui {

// A sync that asks first for a whole repaint of every shown window (each
// window's WM_PAINT and frame, then each widget shown again from its
// window's image), after which carets stop blinking: a picture taken at its
// answer shows what a full repaint draws, to compare with one taken before.
constexpr long kSyncRepaintWhole = 1;
// A sync that first stops carets blinking, each shown where it stands: two
// pictures taken from then on do not differ by a caret's blink.
constexpr long kSyncSteadyCarets = 2;

// The layer's own Qt widgets that are no windows of it (the message box and
// its parts) show in the state as windows of `className` with `id`: a
// visible marked top-level widget with its visible marked descendants.
void ShowInTestState(QWidget* widget, const char* className, int id);

// Adds lines ("key value\n") to every state the hook writes.
using TestStateReporter = std::function<void(std::string& out)>;
void AddTestStateReporter(TestStateReporter reporter);

// Called by the GUI thread's queue before it waits: answers a waiting sync
// when nothing is left to do. True when it answered (the caller looks again
// before it waits).
bool ServeTestHook();
// True while a sync waits for its answer.
bool TestSyncWaiting();
// The queue tells each pass through the toolkit's events; a sync is ripe
// two passes after it came, when the input given before it has reached
// the queue.
void NoteToolkitEventsProcessed();
bool TestSyncRipe();
// Answers the waiting syncs now: the caller found nothing of its own left
// to do (nothing posted, to paint or due), though another thread may be
// sending meanwhile.
void AnswerTestSync();

}  // namespace mirt_ui
