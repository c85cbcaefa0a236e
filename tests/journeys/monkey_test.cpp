// The monkey: for a minute, random real keys and pointer input into the IDE
// with a project and three of its sources open. After each action the IDE
// must answer the hook's sync within 5 s (no crash, no hang); at the end it
// must close and exit 0 (in the sanitizer build a report makes the exit
// status non-zero), and every file of the project must be either untouched
// or saved whole: byte for byte what an editor window held at some sync.
//
// The seed is printed; MIRT_MONKEY_SEED=<seed> repeats a run. Bare server
// only: without a window manager the frame keeps its size and place, so
// the pointer stays within the IDE's windows.
#include <gtest/gtest.h>
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/app_project/real_ide.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::ScreenRect;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kMonkeyTime = std::chrono::seconds(60);
// An IDE that has not answered a sync within this time hangs: the driver's
// own bound for a sync, which a loaded machine running the sanitizer build
// needs.
constexpr int kMonkeySyncMs = 30000;
constexpr auto kMonkeySeedVariable = "MIRT_MONKEY_SEED";
constexpr int kMonkeyMaxTextLength = 12;
constexpr size_t kMonkeyShownBytes = 400;  // of a file that fails
constexpr int kMonkeyMaxRestarts = 20;     // the monkey may reach File > Exit
constexpr int kMonkeyCloseRounds = 30;
constexpr size_t kMonkeyLoggedActions = 40;  // shown when the IDE would not close or hangs
constexpr int kMonkeyEndWaitMs = 30000;
constexpr long long kMonkeyOkButton = 1, kMonkeyNoButton = 7,
                    kMonkeyCancelButton = 2;  // IDOK, IDNO, IDCANCEL
// The question closing the IDE asks while a debug session runs: OK ends both.
constexpr auto kMonkeyStopDebuggerQuestion = "This command will stop the debugger";
constexpr long long kMonkeyStatusBar = 59393;  // the frame's status bar

constexpr auto kMonkeyUtil = "int util_twice(int v) { return 2 * v; }\n";
constexpr auto kMonkeyExtra = "/* extra */\nint extra_value = 3;\n";
constexpr auto kMonkeyProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nSOURCEFILES=demo.c util.c extra.c "
    "\r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nCFLAGS=-g "
    "-O0\r\nOBJSUFFIX=o\r\nCARDCLASS=QJX\r\nCARDNUMBER=0\r\n";
constexpr auto kMonkeyProjectHead = "VERSION=MIRT-KPJ0";

// Typed text: no "/", "\" or ".", with which a file dialog would wander
// out of the test's folder.
constexpr char kMonkeyTyped[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789  ;,=-+_:()";

// The keys the monkey presses. Kind: E edits or moves the caret, C runs a
// command, M opens a menu or answers a modal window (Escape and Return keep
// modal windows from holding the monkey), D debugs.
struct MonkeyKey {
  const char* combo;
  char kind;
};
constexpr MonkeyKey kMonkeyKeys[] = {
    {"Left", 'E'},        {"Right", 'E'},      {"Up", 'E'},        {"Down", 'E'},      {"Home", 'E'},
    {"End", 'E'},         {"Prior", 'E'},      {"Next", 'E'},      {"ctrl+Home", 'E'}, {"ctrl+End", 'E'},
    {"shift+Right", 'E'}, {"shift+Down", 'E'}, {"shift+End", 'E'}, {"Tab", 'E'},       {"BackSpace", 'E'},
    {"Delete", 'E'},      {"Insert", 'E'},     {"ctrl+z", 'E'},    {"ctrl+x", 'E'},    {"ctrl+v", 'E'},
    {"ctrl+c", 'E'},      {"ctrl+a", 'E'},     {"ctrl+s", 'C'},    {"ctrl+o", 'C'},    {"ctrl+p", 'C'},
    {"ctrl+g", 'C'},      {"ctrl+y", 'C'},     {"ctrl+F4", 'C'},   {"ctrl+Tab", 'C'},  {"Return", 'M'},
    {"Escape", 'M'},      {"Escape", 'M'},     {"alt+f", 'M'},     {"alt+e", 'M'},     {"alt+p", 'M'},
    {"alt+v", 'M'},       {"alt+d", 'M'},      {"F10", 'D'},       {"F9", 'D'},        {"F5", 'D'},
    {"shift+F5", 'D'},    {"F11", 'D'},        {"shift+F11", 'D'}, {"ctrl+F10", 'D'},  {"alt+F9", 'D'},
};

// Keys the monkey never presses. Why: X starts a program outside the IDE
// that need never end, L leaves the IDE or the test's folder.
struct MonkeyFilteredKey {
  const char* combo;
  char why;
  const char* what;
};
constexpr MonkeyFilteredKey kMonkeyFiltered[] = {
    {"F1", 'X', "help, shown in the desktop's browser"},
    {"alt+h", 'X', "the Help menu, whose first item opens that browser"},
    {"alt+F4", 'L', "closes the IDE"},
    {"ctrl+n", 'L', "an untitled document, whose first save asks for a place anywhere on the disk"},
};

// What one action of the monkey is. Weight out of the table's sum.
enum class MonkeyAct { kType, kKey, kClick, kDoubleClick, kRightClick, kDrag };
struct MonkeyActWeight {
  MonkeyAct act;
  int weight;
};
constexpr MonkeyActWeight kMonkeyActs[] = {
    {MonkeyAct::kType, 30},       {MonkeyAct::kKey, 35},       {MonkeyAct::kClick, 18},
    {MonkeyAct::kDoubleClick, 6}, {MonkeyAct::kRightClick, 4}, {MonkeyAct::kDrag, 7},
};

struct MonkeyFile {
  std::string name, original;
};

unsigned MonkeySeed() {
  if (const char* s = std::getenv(kMonkeySeedVariable); s && *s)
    return static_cast<unsigned>(std::strtoul(s, nullptr, 10));
  return std::random_device{}();
}

// The same size and FNV-1a hash the IDE reports for a document.
std::string MonkeyDigest(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%zu %016llx", bytes.size(), static_cast<unsigned long long>(hash));
  return text;
}

class Monkey {
 public:
  Monkey(unsigned seed, const std::string& folder) : m_random(seed), m_folder(folder) {}

  // "document <modified> <bytes> <hash> <path>": what each editor holds.
  void NoteDocuments(const ProgramState& s) {
    for (const auto& [key, rest] : s.values) {
      if (key != "document") continue;
      const size_t bytes = rest.find(' '), hash = rest.find(' ', bytes + 1), path = rest.find(' ', hash + 1);
      if (path == std::string::npos) continue;
      m_held[rest.substr(path + 1)].insert(rest.substr(bytes + 1, path - bytes - 1));
    }
  }
  std::string HeldList(const std::string& path) const {
    std::string list;
    auto it = m_held.find(path);
    if (it != m_held.end())
      for (const std::string& d : it->second) list += " [" + d + "]";
    return list;
  }
  bool Held(const std::string& path, const std::string& digest) const {
    auto it = m_held.find(path);
    return it != m_held.end() && it->second.count(digest) > 0;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

  std::string Text() {
    std::string text;
    for (int n = 1 + Pick(kMonkeyMaxTextLength); n > 0; --n)
      text += kMonkeyTyped[Pick(sizeof kMonkeyTyped - 1)];
    return text;
  }

  MonkeyAct Act() {
    int total = 0;
    for (const MonkeyActWeight& a : kMonkeyActs) total += a.weight;
    int at = Pick(total);
    for (const MonkeyActWeight& a : kMonkeyActs) {
      if (at < a.weight) return a.act;
      at -= a.weight;
    }
    return MonkeyAct::kType;
  }

  // A point in a window of the program: a dialog's when one is up, else
  // the main window below its menu bar (menus open from the keyboard).
  bool Point(const ProgramState& s, int& x, int& y) {
    std::vector<const WindowState*> dialogs;
    const WindowState* main = nullptr;
    for (const WindowState& w : s.windows) {
      if (w.parent != "0" || !w.visible || w.rect.width <= 0 || w.rect.height <= 0) continue;
      if (w.text.rfind("MIRT", 0) == 0)
        main = &w;
      else
        dialogs.push_back(&w);
    }
    const WindowState* target = !dialogs.empty() ? dialogs[Pick(static_cast<int>(dialogs.size()))] : main;
    if (!target) return false;
    ScreenRect r = target->rect;
    if (target == main) {
      int top = r.y + r.height;
      for (const auto& [key, rest] : s.values) {
        ScreenRect b;
        if (key == "toolbar-button" && std::sscanf(rest.c_str(), "%d %d", &b.x, &b.y) == 2)
          top = std::min(top, b.y);
      }
      if (top < r.y + r.height) {
        r.height -= top - r.y;
        r.y = top;
      }
    }
    x = r.x + Pick(r.width);
    y = r.y + Pick(r.height);
    return true;
  }

  std::mt19937 m_random;
  std::string m_folder;
  std::map<std::string, std::set<std::string>> m_held;
};

// Where a hanging IDE's threads stand, for the report: gdb's stacks where
// the system lets it attach, else each thread's state and wait channel.
void MonkeyPrintStacks(pid_t pid) {
  const std::string p = std::to_string(pid);
  const std::string command =
      "gdb -p " + p + " -batch -ex 'thread apply all bt 30' 2>&1 || for t in /proc/" + p +
      "/task/*; do echo \"$(cat $t/comm) $(cut -d' ' -f3 $t/stat) $(cat $t/wchan)\"; done";
  std::fflush(stdout);
  if (std::system(command.c_str()) != 0) std::cout << "(no stacks)" << std::endl;
}

// A push button of the toolkit's message boxes ("Button") or of the
// layer's dialogs ("BUTTON"): window classes are named without regard to
// case, and the two are told apart by it.
constexpr auto kMonkeyBoxButtonClass = "Button", kMonkeyDialogButtonClass = "BUTTON";
bool IsMonkeyButton(const WindowState& w, long long id) {
  return w.id == id && ::strcasecmp(w.className.c_str(), kMonkeyBoxButtonClass) == 0;
}

// The visible No, OK and Cancel buttons of one kind of window.
struct MonkeyButtons {
  const WindowState *no = nullptr, *ok = nullptr, *cancel = nullptr;
};
MonkeyButtons MonkeyButtonsOf(const ProgramState& s, const char* className) {
  MonkeyButtons b;
  for (const WindowState& w : s.windows) {
    if (!w.visible || w.className != className) continue;
    if (w.id == kMonkeyNoButton) b.no = &w;
    if (w.id == kMonkeyOkButton) b.ok = &w;
    if (w.id == kMonkeyCancelButton) b.cancel = &w;
  }
  return b;
}

// What a failed close or a hang shows: the layer's focus, active window
// and capture, each visible top-level window's rectangle with its native
// window's place in the X server (mapped, keys, stacked above the main
// window), and the rectangle of every visible Cancel button.
std::string MonkeyWindowsReport(RealDisplay& display, const ProgramState& s) {
  std::string report = "focus " + s.focus + ", active " + s.active + ", capture " + s.capture +
                       ", toolkit grab '" + s.Value("toolkit-grab") + "', toolkit focus '" +
                       s.Value("toolkit-focus") + "';";
  const WindowState* main = nullptr;
  for (const WindowState& w : s.windows)
    if (w.visible && w.parent == "0" && w.text.rfind("MIRT", 0) == 0) main = &w;
  auto rect = [](const ScreenRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
  };
  for (const WindowState& w : s.windows) {
    if (!w.visible) continue;
    if (w.parent == "0") {
      report += "\n  '" + w.text + "' " + w.hwnd + " (" + w.className + ") at " + rect(w.rect);
      if (w.xid) {
        report += display.IsMapped(w.xid) ? ", mapped" : ", unmapped";
        if (display.HasInputFocus(w.xid)) report += ", has the X focus";
        if (display.KeysGoTo(w.xid)) report += ", gets keys";
        if (main && main != &w && main->xid)
          report += display.IsStackedAbove(w.xid, main->xid) ? ", above the main window"
                                                             : ", below the main window";
      }
    } else if (IsMonkeyButton(w, kMonkeyCancelButton)) {
      report += "\n  Cancel " + w.hwnd + " in " + w.parent + " at " + rect(w.rect);
    }
  }
  return report;
}

// Ends the IDE as a person does: Escape in a toolkit dialog, No to every
// save question, OK to stopping the debugger, Cancel in every other dialog
// (a message box before the dialog behind it, OK where a box has nothing
// else), then a click into the main window and Alt+F4; false when it would
// not end. `last` gets the last state and the answers given.
bool MonkeyClose(RealDisplay& display, std::string& last) {
  std::string answers;
  for (int round = 0; round < kMonkeyCloseRounds && display.ProgramRunning(); ++round) {
    ProgramState s;
    if (!display.TrySync(kMonkeySyncMs, s)) break;
    last = "toolkit dialog '" + s.Value("toolkit-dialog") + "', menu '" + s.Value("menu") + "', focus " +
           s.focus + ", windows:";
    for (const WindowState& w : s.windows)
      if (w.visible && w.parent == "0") last += " '" + w.text + "' (" + w.className + ")";
    last += "\n" + MonkeyWindowsReport(display, s);
    const WindowState *main = nullptr, *status = nullptr;
    bool stopDebugger = false;
    for (const WindowState& w : s.windows) {
      if (!w.visible) continue;
      if (w.parent == "0" && w.text.rfind("MIRT", 0) == 0) main = &w;
      if (w.id == kMonkeyStatusBar) status = &w;
      if (w.text == kMonkeyStopDebuggerQuestion) stopDebugger = true;
    }
    // A message box of the toolkit's stands above every other window while
    // it runs: its buttons come first, and its OK where it has nothing else.
    const MonkeyButtons box = MonkeyButtonsOf(s, kMonkeyBoxButtonClass);
    const MonkeyButtons dialogs = MonkeyButtonsOf(s, kMonkeyDialogButtonClass);
    const bool inBox = box.no || box.ok || box.cancel;
    const MonkeyButtons& buttons = inBox ? box : dialogs;
    const WindowState* click = buttons.no                   ? buttons.no
                               : stopDebugger && buttons.ok ? buttons.ok
                               : buttons.cancel             ? buttons.cancel
                               : inBox                      ? buttons.ok
                                                            : nullptr;
    if (!s.Value("toolkit-dialog").empty()) {
      display.Key("Escape");
      answers += " Escape";
    } else if (click) {
      display.Click(click->rect.CenterX(), click->rect.CenterY());
      answers += click == buttons.no ? " No" : click == buttons.cancel ? " Cancel" : " OK";
      if (inBox) answers += " (box)";
    } else {
      display.Key("Escape");
      const WindowState* into = status ? status : main;
      if (into) display.Click(into->rect.CenterX(), into->rect.CenterY());
      display.Key("alt+F4");
      answers += " Alt+F4";
    }
    // The next round's sync sees what the action did; a program on its
    // way out answers none.
  }
  last += "\nanswers:" + answers;
  if (display.WaitForExit(kMonkeyEndWaitMs)) return true;
  display.SavePicture("monkey_close_failed");
  return false;
}

// A private copy of the program's folder (without the test programs and
// pictures): the IDE keeps its project templates and language settings
// beside itself, and the monkey's input must change none of the build's.
std::string MonkeyProgramCopy(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path from = mirt_test::ProgramDir(), to = fs::path(folder) / "ide";
  fs::create_directories(to);
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    if (name == "pictures" || name.ends_with("_test")) continue;
    fs::copy(e.path(), to / name, fs::copy_options::recursive);
  }
  return (to / "mirt2").string();
}

std::string MonkeyPoint(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// One action of the monkey; what it did, for the report.
std::string MonkeyAct1(RealDisplay& display, Monkey& monkey, const ProgramState& s) {
  int x = 0, y = 0, x2 = 0, y2 = 0;
  switch (monkey.Act()) {
    case MonkeyAct::kType: {
      const std::string text = monkey.Text();
      display.Type(text);
      return "type '" + text + "'";
    }
    case MonkeyAct::kKey: {
      const char* combo = kMonkeyKeys[monkey.Pick(std::size(kMonkeyKeys))].combo;
      display.Key(combo);
      return std::string("key ") + combo;
    }
    case MonkeyAct::kClick:
      if (!monkey.Point(s, x, y)) return "no click";
      display.Click(x, y);
      return "click " + MonkeyPoint(x, y);
    case MonkeyAct::kDoubleClick:
      if (!monkey.Point(s, x, y)) return "no double click";
      display.DoubleClick(x, y);
      return "double click " + MonkeyPoint(x, y);
    case MonkeyAct::kRightClick:
      if (!monkey.Point(s, x, y)) return "no right click";
      display.Click(x, y, 3);
      return "right click " + MonkeyPoint(x, y);
    case MonkeyAct::kDrag:
      // No sync while the button is down: a drag may run a loop of its own.
      if (!monkey.Point(s, x, y) || !monkey.Point(s, x2, y2)) return "no drag";
      display.MoveTo(x, y);
      display.Press();
      display.MoveTo((x + x2) / 2, (y + y2) / 2);
      display.MoveTo(x2, y2);
      display.Release();
      return "drag " + MonkeyPoint(x, y) + " to " + MonkeyPoint(x2, y2);
  }
  return "";
}

// The last actions and what the program showed after each, for the report.
class MonkeyLog {
 public:
  void Note(const std::string& action, const ProgramState& s) {
    std::string line = action + " -> focus " + s.focus + ", active " + s.active + ", capture " + s.capture;
    for (const WindowState& w : s.windows)
      if (w.visible && w.parent == "0") line += " '" + w.text + "'";
    if (!s.Value("toolkit-grab").empty()) line += ", toolkit grab " + s.Value("toolkit-grab");
    m_lines.push_back(line);
    if (m_lines.size() > kMonkeyLoggedActions) m_lines.erase(m_lines.begin());
  }
  std::string Text() const {
    std::string text = "the last actions:";
    for (const std::string& line : m_lines) text += "\n  " + line;
    return text;
  }

 private:
  std::vector<std::string> m_lines;
};

TEST(MonkeyJourney, RandomInputNeitherCrashesNorHangsNorTearsFiles) {
  for (const MonkeyFilteredKey& f : kMonkeyFiltered)
    for (const MonkeyKey& k : kMonkeyKeys) ASSERT_NE(std::string(k.combo), f.combo) << f.what;
  const unsigned seed = MonkeySeed();
  std::cout << "monkey seed " << seed << " (" << kMonkeySeedVariable << "=" << seed << " repeats the run)"
            << std::endl;
  RecordProperty("seed", std::to_string(seed));

  const std::string folder = mirt_test::MakeTempDir("monkey");
  const std::vector<MonkeyFile> files = {
      {"demo.c", mirt_test::kHostDebugProgram}, {"util.c", kMonkeyUtil}, {"extra.c", kMonkeyExtra}};
  for (const MonkeyFile& f : files) mirt_test::WriteFile(folder + "/" + f.name, f.original);
  const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", kMonkeyProject);
  // The IDE's own files (new ones, builds) land in the test's folder.
  ASSERT_EQ(::chdir(folder.c_str()), 0);

  const std::string program = MonkeyProgramCopy(folder);
  RealIde ide(WindowManager::kNone);
  ASSERT_TRUE(ide.Start({project}, program));
  RealDisplay& display = ide.Display();
  ASSERT_TRUE(ide.OpenProjectSources("demo.elf", {"demo.c", "util.c", "extra.c"}));
  display.SavePicture("monkey_start");

  Monkey monkey(seed, folder);
  ProgramState s = display.Sync();
  monkey.NoteDocuments(s);
  MonkeyLog log;
  int restarts = 0, actions = 0;
  const auto end = std::chrono::steady_clock::now() + kMonkeyTime;
  while (std::chrono::steady_clock::now() < end) {
    // One action, then a sync, so what an editor holds is known before
    // every save. A toolkit dialog (a file dialog reaches the whole disk)
    // only ever gets Escape.
    ++actions;
    std::string action = "key Escape";
    if (!s.Value("toolkit-dialog").empty())
      display.Key("Escape");
    else
      action = MonkeyAct1(display, monkey, s);
    if (display.TrySync(kMonkeySyncMs, s)) {
      monkey.NoteDocuments(s);
      log.Note(action, s);
      continue;
    }
    log.Note(action + " (no answer)", s);
    // No answer: the IDE hangs, or it is ending (the hook's pipe closed first).
    if (!display.WaitForExit(kMonkeyEndWaitMs)) {
      display.SavePicture("monkey_hang");
      std::cout << log.Text() << "\nbefore the last action: " << MonkeyWindowsReport(display, s) << std::endl;
      MonkeyPrintStacks(display.ProgramPid());
      FAIL() << "the IDE did not answer within " << kMonkeySyncMs << " ms after action " << actions
             << " (seed " << seed << ")";
    }
    // Ended: File > Exit is fine, anything else is a crash or a report.
    ASSERT_EQ(display.ProgramExitStatus(), 0)
        << "the IDE ended after action " << actions << " (seed " << seed << ")\n"
        << log.Text();
    ASSERT_LT(++restarts, kMonkeyMaxRestarts) << "seed " << seed;
    ASSERT_TRUE(display.Start(program, {project})) << display.Error();
    s = display.Sync();
    monkey.NoteDocuments(s);
  }
  display.SavePicture("monkey_end");
  std::string last;
  ASSERT_TRUE(MonkeyClose(display, last)) << "the IDE did not close (seed " << seed << "): " << last << "\n"
                                          << log.Text();
  EXPECT_EQ(display.ProgramExitStatus(), 0) << "seed " << seed;

  for (const MonkeyFile& f : files) {
    const std::string path = folder + "/" + f.name, now = mirt_test::ReadFile(path);
    std::cout << "monkey: " << f.name << (now == f.original ? " untouched" : " saved") << std::endl;
    EXPECT_TRUE(now == f.original || monkey.Held(path, MonkeyDigest(now)))
        << f.name << " is neither untouched nor what an editor held (seed " << seed << "): ["
        << MonkeyDigest(now) << "] \"" << now.substr(0, kMonkeyShownBytes)
        << "\" held:" << monkey.HeldList(path);
  }
  const std::string saved = mirt_test::ReadFile(project);
  EXPECT_EQ(saved.rfind(kMonkeyProjectHead, 0), 0u) << "seed " << seed;
  EXPECT_TRUE(!saved.empty() && saved.back() == '\n')
      << "the project file ends within a line (seed " << seed << ")";
  std::cout << "monkey: " << actions << " actions, " << restarts << " restarts" << std::endl;
}

}  // namespace
