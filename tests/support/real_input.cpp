#include "tests/support/real_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/ui/test_hook.h"
#include "tests/support/test_support.h"

// Xlib's macros (Status, None, Bool) clash with Qt and GoogleTest: last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace mirt_test {
namespace {

// Generous bounds: a loaded machine runs a program under the sanitizers
// several times slower than a quiet one.
constexpr int kStartTimeoutMs = 60000;
constexpr int kSyncTimeoutMs = 30000;
constexpr char kSyncAtom[] = "_MIRT_TEST_SYNC";
// A press this near a release before it, in place and time, would make a
// double click with it (the toolkit's double-click time and distance,
// with room to spare).
constexpr auto kDoubleClickTime = std::chrono::milliseconds(700);
constexpr int kDoubleClickDistance = 10;

Display* Dpy(void* d) { return static_cast<Display*>(d); }

using Clock = std::chrono::steady_clock;
int MsLeft(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Reads what came on `fd`; false when nothing came in time, the pipe was
// closed, or the process behind `endFd` (when given) ended first.
bool ReadAvailable(int fd, std::string& into, int timeoutMs, int endFd = -1) {
  pollfd p[2] = {{fd, POLLIN, 0}, {endFd, POLLIN, 0}};
  if (::poll(p, endFd >= 0 ? 2 : 1, timeoutMs) <= 0 || !(p[0].revents & (POLLIN | POLLHUP))) return false;
  char buf[65536];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  into.append(buf, static_cast<size_t>(n));
  return true;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

bool ParseWindow(const std::string& line, WindowState& w) {
  size_t tab = line.find('\t');
  std::string head = line.substr(0, tab);
  w.text = tab == std::string::npos ? "" : line.substr(tab + 1);
  std::istringstream in(head);
  std::string tag;
  in >> tag >> w.hwnd >> w.parent >> w.owner >> w.id >> w.rect.x >> w.rect.y >> w.rect.width >> w.rect.height;
  int visible = 0;
  in >> visible >> w.xid;
  w.visible = visible != 0;
  in >> std::ws;
  std::getline(in, w.className);
  return !in.bad();
}

KeySym NamedKey(const std::string& name) {
  if (name == "alt") return XK_Alt_L;
  if (name == "ctrl") return XK_Control_L;
  if (name == "shift") return XK_Shift_L;
  return XStringToKeysym(name.c_str());
}

}  // namespace

const WindowState* ProgramState::Find(const std::string& className, long long id, Visibility v) const {
  for (const auto& w : windows)
    if (w.className == className && (id == -1 || w.id == id) && (v == Visibility::kAny || w.visible))
      return &w;
  return nullptr;
}

const WindowState* ProgramState::ByHandle(const std::string& hwnd) const {
  for (const auto& w : windows)
    if (w.hwnd == hwnd) return &w;
  return nullptr;
}

int ProgramState::Count(const std::string& className, Visibility v) const {
  int n = 0;
  for (const auto& w : windows)
    if (w.className == className && (v == Visibility::kAny || w.visible)) ++n;
  return n;
}

std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
  return out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

bool Reported(const ProgramState& s, const std::string& key, const std::string& what, ScreenRect& r) {
  for (const auto& [k, v] : s.values) {
    if (k != key) continue;
    std::istringstream in(v);
    std::string rest;
    in >> r.x >> r.y >> r.width >> r.height;
    std::getline(in >> std::ws, rest);
    if (rest == what) return true;
  }
  return false;
}

const WindowState* ProgramState::TopLevelTitled(const std::string& prefix) const {
  for (const auto& w : windows)
    if (w.parent == "0" && w.visible && w.text.rfind(prefix, 0) == 0) return &w;
  return nullptr;
}

std::string ProgramState::Value(const std::string& key) const {
  for (const auto& [k, v] : values)
    if (k == key) return v;
  return "";
}

RealDisplay::RealDisplay(WindowManager wm, int width, int height) : server_(wm, width, height) {
  if (!server_.Connection()) {
    ADD_FAILURE() << "no X server: " << server_.Error();
    return;
  }
  if (!server_.Ok()) ADD_FAILURE() << "no window manager: " << server_.Error();
  Display* d = Dpy(server_.Connection());
  int ev, err, major, minor;
  if (!XTestQueryExtension(d, &ev, &err, &major, &minor)) {
    ADD_FAILURE() << "the server has no XTEST";
    return;
  }
  display_ = d;
  // A key is pressed and released by two requests; on a loaded machine the
  // server's auto-repeat could fire between them and type the key twice.
  XAutoRepeatOff(d);
  XSync(d, False);
}

RealDisplay::~RealDisplay() {
  if (managerResumer_.joinable()) {
    managerResumer_.request_stop();
    managerResumer_.join();
  }
  StopAll();
}

namespace {

// True when a top-level window (a child of the root) asks to be mapped
// maximised: the state a toolkit sets on it just before its map request.
bool AsksMaximised(Display* d) {
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom maximised = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) return false;
  bool asks = false;
  for (unsigned i = 0; i < n && !asks; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, kids[i], state, 0, 16, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
      const Atom* atoms = reinterpret_cast<const Atom*>(data);
      asks = std::find(atoms, atoms + count, maximised) != atoms + count;
      XFree(data);
    }
  }
  if (kids) XFree(kids);
  return asks;
}

}  // namespace

void RealDisplay::DelayWindowManager(int lateMs) {
  const pid_t manager = server_.WindowManagerPid();
  if (manager <= 0 || managerResumer_.joinable()) return;
  ::kill(manager, SIGSTOP);
  managerResumer_ = std::jthread([manager, lateMs, name = DisplayName()](std::stop_token stop) {
    constexpr auto kPoll = std::chrono::milliseconds(10);
    // A connection of its own: the display's is the test thread's.
    if (Display* d = XOpenDisplay(name.c_str())) {
      while (!stop.stop_requested() && !AsksMaximised(d)) std::this_thread::sleep_for(kPoll);
      XCloseDisplay(d);
    }
    const auto resume = std::chrono::steady_clock::now() + std::chrono::milliseconds(lateMs);
    while (!stop.stop_requested() && std::chrono::steady_clock::now() < resume)
      std::this_thread::sleep_for(kPoll);
    ::kill(manager, SIGCONT);
  });
}

void RealDisplay::PauseWindowManager() {
  if (!server_.PauseWindowManager()) ADD_FAILURE() << "the window manager did not stop";
}

void RealDisplay::ResumeWindowManager() {
  if (!server_.ResumeWindowManager()) ADD_FAILURE() << "the window manager did not catch up";
}

ProgramState RealDisplay::SyncWithWindowManager() {
  if (!server_.WindowManagerCaughtUp()) ADD_FAILURE() << "the window manager did not catch up";
  return Sync();
}

void RealDisplay::StopAll() {
  // At once: a program on the layer takes SIGTERM as the end of the
  // session and writes its settings and recovery files, which the next
  // test sharing its settings folder would find.
  StopChild(program_, SIGKILL);
  if (hookFd_ >= 0) ::close(hookFd_);
  hookFd_ = -1;
  if (programFd_ >= 0) ::close(programFd_);
  programFd_ = -1;
  display_ = nullptr;  // the server's own connection, closed with it
}

bool RealDisplay::Start(const std::string& program, const std::vector<std::string>& args) {
  if (!display_) return false;
  // The hook and the process descriptor of a program started before.
  for (int* fd : {&hookFd_, &programFd_})
    if (*fd >= 0) ::close(std::exchange(*fd, -1));
  buffer_.clear();
  bufferAt_ = 0;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  program_ = SpawnChild(argv,
                        {"DISPLAY=" + DisplayName(), "QT_QPA_PLATFORM=xcb",
                         "MIRT_TEST_HOOK=" + std::to_string(fds[1]), "XAUTHORITY=/dev/null"},
                        fds[1], ChildOutput::kKept);
  ::close(fds[1]);
  hookFd_ = fds[0];
  // A child of the program may hold the hook open after the program has
  // ended: its end is watched on its own.
  programFd_ = static_cast<int>(::syscall(SYS_pidfd_open, program_, 0));
  std::string line;
  if (!ReadLine(line, kStartTimeoutMs) || line.rfind("hello ", 0) != 0) {
    error_ = "the program gave no greeting: " + line;
    return false;
  }
  syncWindow_ = std::strtoul(line.c_str() + 6, nullptr, 10);
  return true;
}

bool RealDisplay::ReadLine(std::string& line, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Lines are taken from the front without moving what follows: a long
    // state costs its reading once, not once per line.
    size_t nl = buffer_.find('\n', bufferAt_);
    if (nl != std::string::npos) {
      line.assign(buffer_, bufferAt_, nl - bufferAt_);
      bufferAt_ = nl + 1;
      return true;
    }
    buffer_.erase(0, std::exchange(bufferAt_, 0));
    if (MsLeft(end) <= 0 || !ReadAvailable(hookFd_, buffer_, MsLeft(end), programFd_)) return false;
  }
}

ProgramState RealDisplay::Sync() { return SyncAsking(0); }

ProgramState RealDisplay::SyncAsking(long request) {
  ProgramState state;
  if (!display_ || hookFd_ < 0) {
    ADD_FAILURE() << "no program to sync with";
    throw WaitFailed("no program to sync with");
  }
  if (!TrySyncAsking(kSyncTimeoutMs, request, state)) {
    ADD_FAILURE() << "the program did not answer the sync" << (ProgramRunning() ? "" : " (it ended)");
    throw WaitFailed("no answer to a sync");
  }
  return state;
}

bool RealDisplay::TrySync(int timeoutMs, ProgramState& state) { return TrySyncAsking(timeoutMs, 0, state); }

bool RealDisplay::TrySyncAsking(int timeoutMs, long request, ProgramState& state) {
  state = ProgramState();
  if (!display_ || hookFd_ < 0) return false;
  Display* d = Dpy(display_);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = syncWindow_;
  ev.xclient.message_type = XInternAtom(d, kSyncAtom, False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(++seq_);
  ev.xclient.data.l[1] = request;
  // The program may end, and its hook's window go, at any time: the error
  // about that window tells its end (no answer comes), not the test's.
  XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XSendEvent(d, syncWindow_, False, NoEventMask, &ev);
  XSync(d, False);
  XSetErrorHandler(before);
  // Answers to earlier syncs that came too late are skipped.
  std::string line, want = "state " + std::to_string(seq_);
  do {
    if (!ReadLine(line, timeoutMs)) return false;
  } while (line != want);
  while (ReadLine(line, timeoutMs) && line != "end") {
    size_t sp = line.find(' ');
    std::string key = line.substr(0, sp), rest = sp == std::string::npos ? "" : line.substr(sp + 1);
    if (key == "focus") {
      state.focus = rest;
    } else if (key == "active") {
      state.active = rest;
    } else if (key == "capture") {
      state.capture = rest;
    } else if (key == "native") {
      state.nativeWindows = std::atoi(rest.c_str());
    } else if (key == "wnd") {
      WindowState w;
      if (ParseWindow(line, w)) state.windows.push_back(w);
    } else {
      state.values.emplace_back(key, rest);
    }
  }
  return true;
}

RealDisplay::Waited RealDisplay::Wait(const std::function<bool(const ProgramState&)>& condition,
                                      int timeoutMs, ProgramState& s) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // A program busy with the work waited for may answer late: it has the
    // whole wait, and at least a sync's time, to answer.
    if (!TrySync(std::max(kSyncTimeoutMs, MsLeft(end)), s)) return Waited::kNoAnswer;
    if (condition(s)) return Waited::kCame;
    if (MsLeft(end) <= 0 || !ProgramRunning()) return Waited::kTimedOut;
    ::usleep(10000);  // the window manager works in its own time
  }
}

ProgramState RealDisplay::WaitFor(const std::function<bool(const ProgramState&)>& condition,
                                  const std::string& what, int timeoutMs) {
  ProgramState s;
  const Waited waited = Wait(condition, timeoutMs, s);
  if (waited != Waited::kCame) {
    ADD_FAILURE() << (waited == Waited::kTimedOut ? "timed out waiting for: "
                                                  : "the program did not answer while waiting for: ")
                  << what << (ProgramRunning() ? "" : " (it ended)");
    throw WaitFailed("no " + what);
  }
  return s;
}

bool RealDisplay::TryWaitFor(const std::function<bool(const ProgramState&)>& condition, int timeoutMs,
                             ProgramState* state) {
  ProgramState s;
  const bool came = Wait(condition, timeoutMs, s) == Waited::kCame;
  if (state) *state = std::move(s);
  return came;
}

void RealDisplay::MoveTo(int x, int y) {
  if (!display_) return;
  XTestFakeMotionEvent(Dpy(display_), -1, x, y, CurrentTime);
  XSync(Dpy(display_), False);
}

void RealDisplay::AwaitTaken(const std::function<bool()>& taken, const std::string& what) {
  auto end = Clock::now() + std::chrono::milliseconds(kSyncTimeoutMs);
  while (!taken()) {
    if (MsLeft(end) <= 0) {
      ADD_FAILURE() << "the server did not take " << what << " (a grab held the input frozen)";
      return;
    }
    ::usleep(1000);  // the window manager lets the input go in its own time
  }
}

bool RealDisplay::ButtonDown(int button) {
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(Dpy(display_), DefaultRootWindow(Dpy(display_)), &root, &child, &rx, &ry, &wx, &wy, &mask);
  return (mask & (Button1Mask << (button - 1))) != 0;
}

bool RealDisplay::KeyIsDown(unsigned char code) {
  char keys[32] = {};
  XQueryKeymap(Dpy(display_), keys);
  return (keys[code / 8] & (1 << (code % 8))) != 0;
}

// A window manager that grabs a button to focus the clicked window freezes
// the pointer until it lets the press go on to the window: the press and
// release count as sent once the server has taken them, so that nothing
// sent after them (a key, a sync) overtakes them.
void RealDisplay::Press(int button) {
  if (!display_) return;
  XTestFakeButtonEvent(Dpy(display_), button, True, CurrentTime);
  XSync(Dpy(display_), False);
  AwaitTaken([&] { return ButtonDown(button); }, "the press of button " + std::to_string(button));
}

void RealDisplay::Release(int button) {
  if (!display_) return;
  XTestFakeButtonEvent(Dpy(display_), button, False, CurrentTime);
  XSync(Dpy(display_), False);
  AwaitTaken([&] { return !ButtonDown(button); }, "the release of button " + std::to_string(button));
}

void RealDisplay::AwaitNewPress(int x, int y) {
  // No event tells the double-click time's end.
  if (std::abs(x - lastClickX_) <= kDoubleClickDistance && std::abs(y - lastClickY_) <= kDoubleClickDistance)
    std::this_thread::sleep_until(lastClickEnd_ + kDoubleClickTime);
}

void RealDisplay::Click(int x, int y, int button) {
  AwaitNewPress(x, y);
  MoveTo(x, y);
  Press(button);
  Release(button);
  lastClickX_ = x;
  lastClickY_ = y;
  lastClickEnd_ = Clock::now();
}

void RealDisplay::DoubleClick(int x, int y) {
  AwaitNewPress(x, y);
  MoveTo(x, y);
  // Both clicks reach the server at once, as a mouse's do: it dates each
  // press as it takes it, and a test held up between the clicks on a busy
  // machine would send two single clicks.
  if (display_) {
    for (int click = 0; click < 2; ++click) {
      XTestFakeButtonEvent(Dpy(display_), 1, True, CurrentTime);
      XTestFakeButtonEvent(Dpy(display_), 1, False, CurrentTime);
    }
    XSync(Dpy(display_), False);
    AwaitTaken([&] { return !ButtonDown(1); }, "the double click");
  }
  lastClickX_ = x;
  lastClickY_ = y;
  lastClickEnd_ = Clock::now();
}

void RealDisplay::Drag(int fromX, int fromY, int toX, int toY, int steps) {
  AwaitNewPress(fromX, fromY);
  MoveTo(fromX, fromY);
  Press();
  for (int i = 1; i <= steps; ++i) {
    MoveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    Sync();
  }
  Release();
}

void RealDisplay::ManagerDrag(int fromX, int fromY, int toX, int toY, int steps) {
  AwaitNewPress(fromX, fromY);
  MoveTo(fromX, fromY);
  Press();
  for (int i = 1; i <= steps; ++i) {
    if (!server_.WindowManagerCaughtUp()) ADD_FAILURE() << "the window manager did not catch up";
    MoveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
  }
  if (!server_.WindowManagerCaughtUp()) ADD_FAILURE() << "the window manager did not catch up";
  Release();
}

void RealDisplay::KeyDown(const std::string& name) {
  if (!display_) return;
  KeyCode code = XKeysymToKeycode(Dpy(display_), NamedKey(name));
  if (!code) {
    ADD_FAILURE() << "no key " << name;
    return;
  }
  XTestFakeKeyEvent(Dpy(display_), code, True, CurrentTime);
  XSync(Dpy(display_), False);
  AwaitTaken([&] { return KeyIsDown(code); }, "the key " + name);
}

void RealDisplay::KeyUp(const std::string& name) {
  if (!display_) return;
  KeyCode code = XKeysymToKeycode(Dpy(display_), NamedKey(name));
  if (!code) return;
  XTestFakeKeyEvent(Dpy(display_), code, False, CurrentTime);
  XSync(Dpy(display_), False);
  AwaitTaken([&] { return !KeyIsDown(code); }, "the release of the key " + name);
}

void RealDisplay::Key(const std::string& combo) {
  auto parts = Split(combo, '+');
  for (const auto& p : parts) KeyDown(p);
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) KeyUp(*it);
}

namespace {

// Punctuation by its X key name on the server's US layout. Legend: shift =
// typed with the shift key.
struct TypedPunctuation {
  char c;
  const char* key;
  bool shift;
};
constexpr TypedPunctuation kTypedPunctuation[] = {
    {'/', "slash", false},
    {'-', "minus", false},
    {'.', "period", false},
    {',', "comma", false},
    {'\\', "backslash", false},
    {'=', "equal", false},
    {';', "semicolon", false},
    {'_', "minus", true},
    {':', "semicolon", true},
    {'+', "equal", true},
    {'(', "9", true},
    {')', "0", true},
    {'{', "bracketleft", true},
    {'}', "bracketright", true},
    {'\n', "Return", false},
    {'$', "4", true},
    {'#', "3", true},
    {'%', "5", true},
    {'&', "7", true},
    {'*', "8", true},
    {'\'', "apostrophe", false},
    {'"', "apostrophe", true},
    {'`', "grave", false},
};

}  // namespace

namespace {

// The code point of the UTF-8 sequence at `i`, which moves past it.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  const int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t c = more == 3 ? b & 0x07 : more == 2 ? b & 0x0F : more == 1 ? b & 0x1F : b;
  for (int k = 0; k < more && i < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return c;
}

// A key code the server's layout leaves without a key sym; 0 when none is left.
KeyCode SpareKeyCode(Display* d) {
  int low = 0, high = 0, per = 0;
  XDisplayKeycodes(d, &low, &high);
  KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &per);
  if (!syms) return 0;
  KeyCode spare = 0;
  for (int code = high; code >= low && !spare; --code) {
    bool empty = true;
    for (int k = 0; k < per; ++k) empty = empty && syms[(code - low) * per + k] == NoSymbol;
    if (empty) spare = static_cast<KeyCode>(code);
  }
  XFree(syms);
  return spare;
}

}  // namespace

void RealDisplay::TypeCharacter(char32_t c) {
  if (!display_) return;
  Display* d = Dpy(display_);
  // Latin-1 key syms are their code points; the others are 0x1000000 + the code point.
  const KeySym sym = c >= 0x20 && c < 0x100 ? static_cast<KeySym>(c) : static_cast<KeySym>(0x1000000 | c);
  KeyCode code = XKeysymToKeycode(d, sym);
  if (!code) {
    code = SpareKeyCode(d);
    if (!code) {
      ADD_FAILURE() << "no key left for U+" << std::hex << static_cast<unsigned>(c);
      return;
    }
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(d, code, 2, both, 1);
    XSync(d, False);
    Sync();  // the program has the new layout before the key comes
  }
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XSync(d, False);
}

void RealDisplay::Type(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      TypeCharacter(NextCodePoint(text, i));
      continue;
    }
    const char c = text[i++];
    std::string name = c == ' ' ? "space" : std::string(1, c);
    bool shift = c >= 'A' && c <= 'Z';
    if (shift) name = std::string(1, static_cast<char>(c - 'A' + 'a'));
    for (const TypedPunctuation& p : kTypedPunctuation)
      if (p.c == c) {
        name = p.key;
        shift = p.shift;
      }
    Key(shift ? "shift+" + name : name);
  }
}

bool RealDisplay::IsOverrideRedirect(unsigned long xid) {
  XWindowAttributes a{};
  return display_ && XGetWindowAttributes(Dpy(display_), xid, &a) && a.override_redirect;
}

unsigned long RealDisplay::TransientFor(unsigned long xid) {
  Window owner = 0;
  if (!display_ || !XGetTransientForHint(Dpy(display_), xid, &owner)) return 0;
  return owner;
}

std::vector<std::string> RealDisplay::Property(unsigned long xid, const std::string& name) {
  constexpr long kMostItems = 64;
  std::vector<std::string> items;
  if (!display_) return items;
  Display* d = Dpy(display_);
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, xid, XInternAtom(d, name.c_str(), False), 0, kMostItems, False, AnyPropertyType,
                         &type, &format, &n, &after, &data) != Success ||
      !data)
    return items;
  if (format == 32) {
    const auto* values = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i < n; ++i) {
      if (type == XA_ATOM) {
        char* atomName = XGetAtomName(d, static_cast<Atom>(values[i]));
        items.emplace_back(atomName ? atomName : "");
        if (atomName) XFree(atomName);
      } else {
        items.push_back(std::to_string(values[i]));
      }
    }
  }
  XFree(data);
  return items;
}

FrameRequest FrameRequestOf(RealDisplay& display, unsigned long xid) {
  // _MOTIF_WM_HINTS: flags, functions, decorations (legend of their bits).
  constexpr long kFunctionsGiven = 1, kDecorationsGiven = 2;
  constexpr long kAllFunctions = 1, kMinimiseFunction = 8, kMaximiseFunction = 16;
  constexpr long kAllDecorations = 1, kMinimiseDecoration = 0x20, kMaximiseDecoration = 0x40;
  // WM_NORMAL_HINTS: flags, four unused, least width and height, most width and height.
  constexpr long kLeastGiven = 16, kMostGiven = 32;
  constexpr size_t kLeastAt = 5, kMostAt = 7;
  FrameRequest r;
  const std::vector<std::string> types = display.Property(xid, "_NET_WM_WINDOW_TYPE");
  if (!types.empty()) r.type = types.front();
  r.transientFor = display.TransientFor(xid);
  const std::vector<std::string> motif = display.Property(xid, "_MOTIF_WM_HINTS");
  if (motif.size() >= 3) {
    const long flags = std::stol(motif[0]), functions = std::stol(motif[1]),
               decorations = std::stol(motif[2]);
    auto asks = [&](long given, long all, long items, long bit) {
      return !(flags & given) || (items & all) || (items & bit);
    };
    r.minimise = asks(kFunctionsGiven, kAllFunctions, functions, kMinimiseFunction) ||
                 asks(kDecorationsGiven, kAllDecorations, decorations, kMinimiseDecoration);
    r.maximise = asks(kFunctionsGiven, kAllFunctions, functions, kMaximiseFunction) ||
                 asks(kDecorationsGiven, kAllDecorations, decorations, kMaximiseDecoration);
  }
  const std::vector<std::string> size = display.Property(xid, "WM_NORMAL_HINTS");
  if (size.size() > kMostAt + 1) {
    const long flags = std::stol(size[0]);
    r.fixedSize = (flags & kLeastGiven) && (flags & kMostGiven) && size[kLeastAt] == size[kMostAt] &&
                  size[kLeastAt + 1] == size[kMostAt + 1];
  }
  for (const std::string& action : display.Property(xid, "_NET_WM_ALLOWED_ACTIONS")) {
    r.managerAllowsMinimise = r.managerAllowsMinimise || action == "_NET_WM_ACTION_MINIMIZE";
    r.managerAllowsMaximise = r.managerAllowsMaximise || action.rfind("_NET_WM_ACTION_MAXIMIZE", 0) == 0;
  }
  return r;
}

bool RealDisplay::IsMapped(unsigned long xid) {
  XWindowAttributes a{};
  return display_ && XGetWindowAttributes(Dpy(display_), xid, &a) && a.map_state == IsViewable;
}

namespace {

// True when window w is xid or lies within it.
bool WithinWindow(Display* d, Window w, unsigned long xid) {
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  for (; w > PointerRoot; w = parent) {
    if (w == xid) return true;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return false;
    if (kids) XFree(kids);
    if (w == root) break;
  }
  return false;
}

// The deepest window under the pointer.
Window WindowUnderPointer(Display* d) {
  Window w = DefaultRootWindow(d), root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  while (XQueryPointer(d, w, &root, &child, &rx, &ry, &wx, &wy, &mask) && child != None) w = child;
  return w;
}

}  // namespace

bool RealDisplay::HasInputFocus(unsigned long xid) {
  if (!display_) return false;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(Dpy(display_), &focus, &revert);
  return WithinWindow(Dpy(display_), focus, xid);
}

void RealDisplay::GiveInputFocus(unsigned long xid) {
  if (!display_) return;
  XSetInputFocus(Dpy(display_), xid, RevertToParent, CurrentTime);
  XSync(Dpy(display_), False);
}

bool RealDisplay::KeyboardGrabbed() {
  if (!display_) return false;
  Display* d = Dpy(display_);
  const int r = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (r == GrabSuccess) XUngrabKeyboard(d, CurrentTime);
  XSync(d, False);
  return r == AlreadyGrabbed;
}

// A program asks the manager to activate a window it shows, and the request
// may reach the manager after the manager has focused the window itself and
// opened its menu at the keys sent meanwhile: the manager then takes the menu
// down. The menu is asked for again while it does not hold the keyboard.
void RealDisplay::OpenWindowMenu() {
  constexpr int kTries = 4;
  for (int i = 0; i < kTries; ++i) {
    Key("alt+space");
    if (TryWaitFor([this](const ProgramState&) { return KeyboardGrabbed(); }, kWaitTimeoutMs / kTries))
      return;
  }
  ADD_FAILURE() << "timed out waiting for: the window menu";
}

bool RealDisplay::KeysGoTo(unsigned long xid) {
  if (!display_ || !xid) return false;
  if (HasInputFocus(xid)) return true;
  // Under a window manager a focus on the pointer is a moment's: the
  // focused window went away and the manager has yet to hand the keys on
  // (the window under the pointer may still be the frame it is taking down).
  if (server_.HasWindowManager()) return false;
  // Without one the focus follows the pointer: the keys go to the window
  // under it, which must be this one, not one lying over it.
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(Dpy(display_), &focus, &revert);
  return focus == PointerRoot && WithinWindow(Dpy(display_), WindowUnderPointer(Dpy(display_)), xid);
}

ProgramState RealDisplay::WaitForKeysIn(unsigned long xid, const std::string& what, int timeoutMs) {
  return StateOnceClickable(
      WaitFor([this, xid](const ProgramState&) { return KeysGoTo(xid); }, "the keys in " + what, timeoutMs));
}

ProgramState RealDisplay::WaitForKeysInTopLevel(const std::string& title, const std::string& what,
                                                int timeoutMs) {
  return StateOnceClickable(WaitFor(
      [this, &title](const ProgramState& s) {
        const WindowState* w = s.TopLevelTitled(title);
        return w != nullptr && KeysGoTo(w->xid);
      },
      "the keys in " + what, timeoutMs));
}

bool RealDisplay::Clickable(unsigned long xid) {
  return xid != 0 && (server_.HasWindowManager() ? HasInputFocus(xid) : IsMapped(xid));
}

ProgramState RealDisplay::StateOnceClickable(const ProgramState& waited) {
  ProgramState s;
  return ProgramRunning() && TrySync(kSyncTimeoutMs, s) ? s : waited;
}

ProgramState RealDisplay::WaitForClickable(unsigned long xid, const std::string& what, int timeoutMs) {
  return StateOnceClickable(WaitFor([this, xid](const ProgramState&) { return Clickable(xid); },
                                    what + " ready for a click", timeoutMs));
}

ProgramState RealDisplay::WaitForProgramClickable(const std::string& what, int timeoutMs) {
  return StateOnceClickable(WaitFor(
      [this](const ProgramState& p) {
        for (const WindowState& w : p.windows)
          if (w.parent == "0" && w.visible && Clickable(w.xid)) return true;
        return false;
      },
      what + " ready for a click", timeoutMs));
}

namespace {
// The child of the root that holds a window: the window manager's frame, or the window itself.
Window TopOf(Display* d, Window w) {
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  for (;;) {
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
    if (kids) XFree(kids);
    if (parent == root || !parent) return w;
    w = parent;
  }
}
}  // namespace

void RealDisplay::ActivateByTheDisplay(unsigned long xid) {
  if (!display_) return;
  if (!server_.HasWindowManager()) {
    GiveInputFocus(xid);
    return;
  }
  Display* d = Dpy(display_);
  // Minimised (not mapped), it has no title to click: the task bar's
  // request restores it.
  if (IsMapped(xid)) {
    const ScreenRect frame = FrameAtRest(xid);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, xid, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    if (y <= frame.y) {
      ADD_FAILURE() << "no title above window " << xid;
      return;
    }
    // A third of the way along the title: clear of the buttons at its ends.
    const int titleX = frame.x + frame.width / 3, titleY = (frame.y + y) / 2;
    if (!TitleCovered(xid, titleX, titleY)) {
      Click(titleX, titleY);
      return;
    }
  }
  // Out of sight behind another window (or minimised): a task bar's click
  // asks the manager to activate it, which raises (and restores) it too.
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = xid;
  ev.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = 2;  // from a pager or task bar
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XSync(d, False);
}

bool RealDisplay::TitleCovered(unsigned long xid, int x, int y) {
  Display* d = Dpy(display_);
  const Window frame = TopOf(d, xid);
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  if (!frame || !XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) return false;
  bool above = false, covered = false;
  // The root's children run from the bottom of the stack to its top.
  for (unsigned i = 0; i < n && !covered; ++i) {
    if (kids[i] == frame) {
      above = true;
      continue;
    }
    XWindowAttributes a{};
    if (!above || !XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable) continue;
    covered = x >= a.x && y >= a.y && x < a.x + a.width && y < a.y + a.height;
  }
  if (kids) XFree(kids);
  return covered;
}

bool RealDisplay::IsStackedAbove(unsigned long upper, unsigned long lower) {
  if (!display_ || !upper || !lower) return false;
  Display* d = Dpy(display_);
  const Window a = TopOf(d, upper), b = TopOf(d, lower);
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  if (!a || !b || !XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) return false;
  int at = -1, bt = -1;  // the root's children, bottom first
  for (unsigned i = 0; i < n; ++i) {
    if (kids[i] == a) at = static_cast<int>(i);
    if (kids[i] == b) bt = static_cast<int>(i);
  }
  if (kids) XFree(kids);
  return at >= 0 && bt >= 0 && at > bt;
}

ScreenRect RealDisplay::FrameRect(unsigned long xid) {
  if (!display_) return {};
  Display* d = Dpy(display_);
  Window w = TopOf(d, xid);
  if (!w) return {};
  XWindowAttributes a{};
  XGetWindowAttributes(d, w, &a);
  return ScreenRect{a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

ScreenRect RealDisplay::FrameAtRest(unsigned long xid) {
  constexpr int kSyncsToRest = 50;
  ScreenRect last = FrameRect(xid);
  for (int i = 0; i < kSyncsToRest; ++i) {
    SyncWithWindowManager();
    const ScreenRect now = FrameRect(xid);
    if (now == last) break;
    last = now;
  }
  return last;
}

void RealDisplay::SettleScreen() {
  // A window the program mapped before its last answer may still wait for
  // the server's expose to draw itself: the program has drawn that, and
  // shown all it drew, once it answers a sync sent after it.
  ProgramState s;
  if (ProgramRunning()) TrySync(kSyncTimeoutMs, s);
}

unsigned RealDisplay::PixelAt(int x, int y) {
  if (!display_) return 0;
  SettleScreen();
  Display* d = Dpy(display_);
  XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 0;
  unsigned p = static_cast<unsigned>(XGetPixel(img, 0, 0)) & 0xFFFFFF;
  XDestroyImage(img);
  return p;
}

std::vector<unsigned> RealDisplay::Pixels(const ScreenRect& area) {
  if (!display_ || area.width <= 0 || area.height <= 0) return {};
  SettleScreen();
  return PixelsNow(area);
}

std::vector<unsigned> RealDisplay::PixelsNow(const ScreenRect& area) {
  std::vector<unsigned> out;
  if (!display_ || area.width <= 0 || area.height <= 0) return out;
  Display* d = Dpy(display_);
  XImage* img = XGetImage(d, DefaultRootWindow(d), area.x, area.y, static_cast<unsigned>(area.width),
                          static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (!img) return out;
  out.reserve(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x)
      out.push_back(static_cast<unsigned>(XGetPixel(img, x, y)) & 0xFFFFFF);
  XDestroyImage(img);
  return out;
}

QImage RealDisplay::Screen() {
  if (!display_) return QImage();
  SettleScreen();
  Display* d = Dpy(display_);
  XWindowAttributes root{};
  XGetWindowAttributes(d, DefaultRootWindow(d), &root);
  XImage* img = XGetImage(d, DefaultRootWindow(d), 0, 0, root.width, root.height, AllPlanes, ZPixmap);
  if (!img) return QImage();
  QImage pic(root.width, root.height, QImage::Format_RGB32);
  for (int y = 0; y < root.height; ++y)
    for (int x = 0; x < root.width; ++x) pic.setPixel(x, y, 0xFF000000u | (XGetPixel(img, x, y) & 0xFFFFFF));
  XDestroyImage(img);
  return pic;
}

std::string RealDisplay::SavePicture(const std::string& name) {
  const QImage pic = Screen();
  if (pic.isNull()) return "";
  std::string path = PicturePath(name);
  pic.save(QString::fromStdString(path));
  return path;
}

ProgramState RealDisplay::SyncRepaintedWhole() { return SyncAsking(mirt_ui::kSyncRepaintWhole); }

ProgramState RealDisplay::SyncCaretsSteady() { return SyncAsking(mirt_ui::kSyncSteadyCarets); }

void RealDisplay::ResizeWindow(unsigned long xid, int width, int height) {
  if (!display_) return;
  Display* d = Dpy(display_);
  XResizeWindow(d, xid, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(d, False);
}

void RealDisplay::AskManagerToMaximise(unsigned long xid, bool maximised) {
  if (!display_) return;
  Display* d = Dpy(display_);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = xid;
  ev.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = maximised ? 1 : 0;  // add, remove
  ev.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  ev.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  ev.xclient.data.l[3] = 1;  // from a normal application
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XSync(d, False);
}

unsigned long RealDisplay::MapCover(const ScreenRect& area) {
  if (!display_) return 0;
  Display* d = Dpy(display_);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = 0x804020;
  const Window cover =
      XCreateWindow(d, DefaultRootWindow(d), area.x, area.y, static_cast<unsigned>(area.width),
                    static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(d, cover);
  XSync(d, False);
  return cover;
}

void RealDisplay::UnmapCover(unsigned long cover) {
  if (!display_ || !cover) return;
  Display* d = Dpy(display_);
  XDestroyWindow(d, cover);
  XSync(d, False);
}

bool RealDisplay::WaitForExit(int timeoutMs) {
  // The program's end wakes a poll on its process descriptor; without one
  // (an old kernel) the end is looked for every few milliseconds.
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (ProgramRunning() && MsLeft(end) > 0) {
    if (programFd_ >= 0) {
      pollfd p{programFd_, POLLIN, 0};
      ::poll(&p, 1, MsLeft(end));
    } else {
      ::usleep(2000);
    }
  }
  return !ProgramRunning();
}

bool RealDisplay::WaitForExitOr(const std::function<bool(const ProgramState&)>& condition,
                                const std::string& what, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // A program on its way out closes the hook: the sync fails at once.
    ProgramState s;
    const bool answered = ProgramRunning() && TrySync(std::max(kSyncTimeoutMs, MsLeft(end)), s);
    if (!answered) {
      if (WaitForExit(MsLeft(end))) return true;
      ADD_FAILURE() << "the program neither ended nor showed " << what;
      return false;
    }
    if (condition(s)) return false;
    if (MsLeft(end) <= 0) {
      ADD_FAILURE() << "the program neither ended nor showed " << what;
      return false;
    }
    ::usleep(10000);  // the window manager works in its own time
  }
}

bool RealDisplay::ProgramRunning() {
  if (program_ <= 0) return false;
  if (::waitpid(program_, &exitStatus_, WNOHANG) == program_) {
    program_ = -1;
    return false;
  }
  return true;
}

}  // namespace mirt_test
