// The real-input driver: a private X server (Xvfb) with an optional window
// manager, a program on the window layer started on it, real pointer and
// keyboard events sent through XTest, and the program's state read back
// through the layer's test hook (platform/ui/test_hook.h). See README.md.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <QImage>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/x_server.h"

namespace mirt_test {

// Names tests run with and without a window manager get: "Bare", "Openbox"
// (the last argument of INSTANTIATE_TEST_SUITE_P).
struct WindowManagerName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param == WindowManager::kOpenbox ? "Openbox" : "Bare";
  }
};

// Thrown by a wait that failed, after the failure is recorded: the test
// ends there (the test framework reports it and goes on with the next)
// instead of reading a window that never came.
struct WaitFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  int CenterX() const { return x + width / 2; }
  int CenterY() const { return y + height / 2; }
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  bool operator==(const ScreenRect&) const = default;
};
// "WxH+X+Y", as X11 geometry reads.
std::ostream& operator<<(std::ostream& out, const ScreenRect& r);

// One window of the program as the hook reported it.
struct WindowState {
  std::string hwnd, parent, owner;  // handles as the hook prints them ("0" for none)
  long long id = 0;
  ScreenRect rect;  // window rectangle on the screen
  bool visible = false;
  unsigned long xid = 0;  // native window of a top-level window (0: none yet)
  std::string className, text;
};

// The program's state at one sync.
struct ProgramState {
  std::string focus, active, capture;
  int nativeWindows = 0;
  std::vector<WindowState> windows;
  std::vector<std::pair<std::string, std::string>> values;  // the program's own lines: key, rest

  // The first window of a class (and id, unless -1; and visible when asked).
  enum class Visibility { kAny, kVisibleOnly };
  const WindowState* Find(const std::string& className, long long id = -1,
                          Visibility v = Visibility::kVisibleOnly) const;
  const WindowState* ByHandle(const std::string& hwnd) const;
  int Count(const std::string& className, Visibility v = Visibility::kVisibleOnly) const;
  // The first visible top-level window whose title begins with `prefix`.
  const WindowState* TopLevelTitled(const std::string& prefix) const;
  // The value of the program's first line with this key ("" if none).
  std::string Value(const std::string& key) const;
};

// A program line "key x y w h what" with this key and `what`: its screen
// rectangle goes to `r`.
bool Reported(const ProgramState& s, const std::string& key, const std::string& what, ScreenRect& r);

class RealDisplay;

// What a top-level window asks of a window manager for its frame (the
// hints a manager reads): its type, its owner, whether it asks for the
// minimise and maximise buttons (all when it names none), whether its size
// is fixed; and, when a manager answers, what that allows.
struct FrameRequest {
  std::string type;  // the first _NET_WM_WINDOW_TYPE ("" when none)
  unsigned long transientFor = 0;
  bool minimise = true, maximise = true, fixedSize = false;
  bool managerAllowsMinimise = false, managerAllowsMaximise = false;
};
FrameRequest FrameRequestOf(RealDisplay& display, unsigned long xid);

class RealDisplay {
 public:
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 800;
  // How long a program asked to end is given to end, and a condition to
  // come: bounds for a machine loaded with other work, never reached by a
  // program that works.
  static constexpr int kExitTimeoutMs = 60000;
  static constexpr int kWaitTimeoutMs = 30000;

  explicit RealDisplay(WindowManager wm, int width = kScreenWidth, int height = kScreenHeight);
  ~RealDisplay();  // stops the program, the window manager and the server
  RealDisplay(const RealDisplay&) = delete;
  RealDisplay& operator=(const RealDisplay&) = delete;

  // Starts a program on this display (QT_QPA_PLATFORM=xcb) and waits for the
  // hook's greeting; false (with the reason in Error()) when it did not come.
  bool Start(const std::string& program, const std::vector<std::string>& args = {});
  // Waits until the program has handled everything sent so far and nothing
  // is left in its queue, and returns its state. Without an answer the test
  // fails and ends (WaitFailed).
  ProgramState Sync();
  // The same within `timeoutMs`, without failing the test: false when no
  // answer came in time (the program hangs or has ended).
  bool TrySync(int timeoutMs, ProgramState& state);
  // Syncs until the condition holds (for what other programs, such as the
  // window manager, do in their own time); fails the test after the timeout
  // and ends it (WaitFailed).
  ProgramState WaitFor(const std::function<bool(const ProgramState&)>& condition, const std::string& what,
                       int timeoutMs = kWaitTimeoutMs);
  // The same without failing the test: false when the condition did not
  // come within `timeoutMs` (or the program stopped answering); `state`
  // gets the last state seen.
  bool TryWaitFor(const std::function<bool(const ProgramState&)>& condition, int timeoutMs,
                  ProgramState* state = nullptr);

  // Pointer: moves, presses and releases real buttons (1 left, 2 middle, 3 right).
  void MoveTo(int x, int y);
  void Press(int button = 1);
  void Release(int button = 1);
  // A click or drag near the last click waits until it can not make a
  // double click with it.
  void Click(int x, int y, int button = 1);
  void DoubleClick(int x, int y);
  void Drag(int fromX, int fromY, int toX, int toY, int steps = 8);
  // A drag the window manager takes (a frame moved by its title bar): each
  // step goes once the manager has handled the one before. openbox drops a
  // move whose press, motions and release it takes in one turn.
  void ManagerDrag(int fromX, int fromY, int toX, int toY, int steps = 8);
  // Keys by X key names joined with "+": "alt+f", "ctrl+F4", "F10", "Escape", "Return".
  void Key(const std::string& combo);
  void KeyDown(const std::string& name);
  void KeyUp(const std::string& name);
  // Letters, digits, blanks, common punctuation, "\n" as Return; any other
  // character (UTF-8) from a key the server's layout is given for it.
  void Type(const std::string& text);

  // Native window facts, from the X server.
  bool IsOverrideRedirect(unsigned long xid);
  unsigned long TransientFor(unsigned long xid);  // 0 when none
  // The 32-bit items of a window's property `name` (atoms by their names,
  // other items as decimal numbers); empty when it has none.
  std::vector<std::string> Property(unsigned long xid, const std::string& name);
  bool IsMapped(unsigned long xid);
  // True when the server's keyboard focus lies in the window or within it.
  bool HasInputFocus(unsigned long xid);  // mapped and all its ancestors too
  // Stands for a window manager handing a window the keys on its own (acting
  // late on a click or on a program's request): the server's focus goes to
  // the window, dated now.
  void GiveInputFocus(unsigned long xid);
  // The display activates a top-level window on its own, as a person does
  // it past the program: under a window manager a click on the title of
  // the frame it put around the window (it focuses and raises it), or a
  // task bar's request to the manager where another window covers that
  // title or the window is minimised (which restores it); without one the
  // server's focus given to it.
  void ActivateByTheDisplay(unsigned long xid);
  // Whether another top-level window stacked above the window's frame
  // covers the screen point (x, y).
  bool TitleCovered(unsigned long xid, int x, int y);
  // True when a key typed now goes to the window or within it: it has the
  // focus, or (without a window manager) the focus follows the pointer and
  // the window under the pointer is this one. Under a window manager only
  // the focus it gives counts.
  bool KeysGoTo(unsigned long xid);
  // True while another client (a window manager's menu) holds the keyboard.
  bool KeyboardGrabbed();
  // Opens the window manager's window menu with Alt+Space and waits until
  // the menu holds the keyboard, so that the next key goes to it (under a
  // window manager: without one Alt+Space opens the program's own menu).
  void OpenWindowMenu();
  // Waits until keys go to the window (a window manager, or the program,
  // gives it the focus in its own time); fails the test after the timeout.
  // The state returned is one synced after that, as WaitForClickable's.
  ProgramState WaitForKeysIn(unsigned long xid, const std::string& what, int timeoutMs = kWaitTimeoutMs);
  // The same for the top-level window titled `title`, once it is shown.
  ProgramState WaitForKeysInTopLevel(const std::string& title, const std::string& what,
                                     int timeoutMs = kWaitTimeoutMs);
  // Waits until a click on the window (a top-level window's native one)
  // goes to the program: it is mapped and, under a window manager, has the
  // keyboard focus (the manager has taken it in and given it the keys; a
  // bare server's focus follows the pointer or the program). Fails the test
  // after the timeout. The state returned is one synced after that: it
  // shows the window where the manager put it.
  ProgramState WaitForClickable(unsigned long xid, const std::string& what, int timeoutMs = kWaitTimeoutMs);
  // The same for any of the program's top-level windows (a probe's one window).
  ProgramState WaitForProgramClickable(const std::string& what, int timeoutMs = kWaitTimeoutMs);
  // The frame the window manager put around a window (the window itself when none).
  ScreenRect FrameRect(unsigned long xid);
  // The frame once a move under way has ended: synced with the window
  // manager until the frame stands still (the last place after a while).
  ScreenRect FrameAtRest(unsigned long xid);
  // True when the first window (with its frame) stands above the second in
  // the screen's stacking order.
  bool IsStackedAbove(unsigned long upper, unsigned long lower);
  // The colour 0xRRGGBB of a screen pixel, and of every pixel of an area
  // (rows top down), once the program has shown all it drew so far: after
  // a sync of their own, so a state taken before may be older than them.
  unsigned PixelAt(int x, int y);
  std::vector<unsigned> Pixels(const ScreenRect& area);
  // The same as the screen shows it now, without waiting for the program
  // (which may be busy): for what a person sees while it is.
  std::vector<unsigned> PixelsNow(const ScreenRect& area);

  // Writes the screen as "<name>.png" into the build tree's pictures folder (PicturePath).
  std::string SavePicture(const std::string& name);
  // The whole screen (0xFFRRGGBB pixels), once the program has shown all it drew so far.
  QImage Screen();
  // The state once the program has repainted every shown window whole
  // (each window's paint and frame, each widget shown again from its
  // window's image): the screen then shows what a full repaint draws.
  // Carets stop blinking from the first such sync on.
  ProgramState SyncRepaintedWhole();
  // The state once carets have stopped blinking, each shown where it stands.
  ProgramState SyncCaretsSteady();
  // Sets a window's size through the server, as a tool such as xdotool
  // does (a window manager may answer it in its own way).
  void ResizeWindow(unsigned long xid, int width, int height);
  // Asks the window manager to maximise a window or restore it, as a task
  // bar does (_NET_WM_STATE); nothing happens without a manager.
  void AskManagerToMaximise(unsigned long xid, bool maximised);
  // Maps another program's plain window over an area, on top of all, and
  // returns it; UnmapCover takes it away again (what it covered is exposed).
  unsigned long MapCover(const ScreenRect& area);
  void UnmapCover(unsigned long cover);

  bool ProgramRunning();
  // Waits until the program has ended; false (without a failure) when it
  // still runs after `timeoutMs`.
  bool WaitForExit(int timeoutMs = kExitTimeoutMs);
  // Syncs until the program has ended (true) or the condition holds
  // (false): a program asked to end may first ask a question. Fails the
  // test when neither came within the timeout.
  bool WaitForExitOr(const std::function<bool(const ProgramState&)>& condition, const std::string& what,
                     int timeoutMs = kExitTimeoutMs);
  // The program's wait status once ProgramRunning saw it end (-1 before).
  int ProgramExitStatus() const { return exitStatus_; }
  pid_t ProgramPid() const { return program_; }
  pid_t ServerPid() const { return server_.ServerPid(); }
  // Stands for a window manager that answers late (a loaded desktop):
  // stops it now, and resumes it `lateMs` after a top-level window of the
  // program asked to be mapped maximised (at the latest at the display's end).
  void DelayWindowManager(int lateMs);
  // Stands for a window manager too busy to answer for a while: stopped
  // between the two calls, it then catches up with what came meanwhile.
  // Fails the test when it does not answer.
  void PauseWindowManager();
  void ResumeWindowManager();
  // The state once the window manager has handled all the program asked of
  // it (a frame unmapped, a window moved) and the program has drawn.
  ProgramState SyncWithWindowManager();
  const std::string& Error() const { return error_; }
  std::string DisplayName() const { return server_.DisplayName(); }

 private:
  // Sync and TrySync asking the program first for `request` (the hook's
  // kSync*, 0 for nothing).
  ProgramState SyncAsking(long request);
  bool TrySyncAsking(int timeoutMs, long request, ProgramState& state);
  void TypeCharacter(char32_t c);
  bool ReadLine(std::string& line, int timeoutMs);
  // Waits until the program has drawn and shown all it was given so far,
  // windows it has mapped too (without a failure when it does not answer).
  void SettleScreen();
  // True when a click on the window goes to the program (WaitForClickable).
  bool Clickable(unsigned long xid);
  // The state of a sync sent once a window is clickable (`waited` when the
  // program does not answer): a manager places a window before it gives it
  // the focus, and a state synced before the wait saw the focus may still
  // show the window where the program asked for it.
  ProgramState StateOnceClickable(const ProgramState& waited);
  // Waits until a press at (x, y) can not make a double click with the last click.
  void AwaitNewPress(int x, int y);
  // Waits until the server has taken input sent to it (a grab may hold it).
  void AwaitTaken(const std::function<bool()>& taken, const std::string& what);
  bool ButtonDown(int button);
  bool KeyIsDown(unsigned char code);
  enum class Waited { kCame, kTimedOut, kNoAnswer };
  Waited Wait(const std::function<bool(const ProgramState&)>& condition, int timeoutMs, ProgramState& s);
  void StopAll();

  XServer server_;
  pid_t program_ = -1;
  int exitStatus_ = -1;
  void* display_ = nullptr;  // Display*: the server's connection, once it has XTEST
  int hookFd_ = -1;
  int programFd_ = -1;  // the program's process descriptor: readable once it has ended
  // What the hook wrote and was not read yet: the bytes from bufferAt_ on.
  std::string buffer_;
  size_t bufferAt_ = 0;
  unsigned long syncWindow_ = 0;
  // Where and when the last click ended (a click there waits out the double-click time).
  int lastClickX_ = -1000, lastClickY_ = -1000;
  std::chrono::steady_clock::time_point lastClickEnd_;
  unsigned seq_ = 0;
  std::string error_;
  std::jthread managerResumer_;  // DelayWindowManager's
};

}  // namespace mirt_test
