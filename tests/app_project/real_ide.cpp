/*
 * Drives the IDE under a real X server through a RealDisplay: it starts the program, sends keys
 * and clicks, and after each step waits on ProgramState snapshots until the expected windows,
 * focus or reported values show up. Free functions read a snapshot's windows and its keyed values
 * ("build-pane-line", "menu-item", "toolbar-button" and others). RealIde's methods chain these
 * reads into menu walks, dialog fills and builds. Start must succeed first, because the
 * m_mainWindow it stores is what KeysBackInMain, BuildByButton and the click helpers wait on. Most
 * keyboard sequences begin by waiting for the keys to be back in the main window, so keys never
 * land in a window that is just closing. Failures are reported through ADD_FAILURE or a false
 * return, and callers stop at the first false.
 */
#include "tests/app_project/real_ide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "tests/support/bar_reach.h"
#include "tests/support/test_support.h"

namespace real_ide {

namespace {

using mirt_test::kStatusBarReach;

// Command ids looked up among the "toolbar-button" values by BuildByButton; Make and BuildAll
// differ only in which id they pass.
constexpr auto kMakeCommand = "32794", kBuildAllCommand = "32829";
// The Build pane's last line after a build.
constexpr long long kLocationEdit = 1001, kNameEdit = 1004, kTypeBox = 1013;
// Compared exactly by Dialog(), so it must match the dialog's title byte for byte.
constexpr auto kNewProjectTitle = "New Project";
// kOkButton is also the id that ChooseTypedFile and InsertAllFilesOf look up as the file dialog's
// accept button.
constexpr long long kSettingsPageTree = 1000, kOkButton = 1;
// Project menu: New Project, Open Project, Close Project, Insert File Into
// Project, Settings (the separator is skipped).
constexpr int kSettingsItemDowns = 4, kInsertFileItemDowns = 3;
// The file dialog's name field, the area where its list's rows start, and a
// point inside its first row.
constexpr long long kFileNameField = 1152, kFileList = 1120, kFileTypeList = 1136;
// Offsets from the list's top-left corner; InsertAllFilesOf clicks there to give the list the keys
// before Ctrl+A.
constexpr int kFirstRowX = 40, kFirstRowY = 8;
constexpr int kFirstItemInset = 8;  // pixels into a tree's first row
// FreshConfigFolder points this variable at its own temporary folder for as long as the object
// lives.
constexpr auto kConfigVariable = "MIRT_CONFIG_DIR";
// Matched exactly by Dialog() in WatchExpression.
constexpr auto kWatchTitle = "Watch Expression";
// OpenFromProjectTree waits for the input focus on this tree before it sends arrow keys.
constexpr long long kProjectTree = 3097;
constexpr auto kNoMenu = "-1";       // the state's "menu" while no menu is open
constexpr long long kYesButton = 6;  // the question box's Yes
// From the Debug menu's first item, Up wraps to its last: "Access
// I/O-Ports", then "Watch Selection", then "Watch Expression".
constexpr int kUpsToWatchExpression = 3;

// Predicate for Start's first wait: a main window exists once MainWindowXid gives a non-zero xid.
bool MainWindowShown(const ProgramState& s) { return MainWindowXid(s) != 0; }

// True when `w` lies within the window `ancestor`.
bool RealIdeWithin(const ProgramState& s, const WindowState& w, const std::string& ancestor) {
  // Starts at w's parent, so w is never its own ancestor; the walk ends when ByHandle finds no
  // window for a handle.
  for (const WindowState* p = s.ByHandle(w.parent); p; p = s.ByHandle(p->parent))
    if (p->hwnd == ancestor) return true;
  return false;
}

// Double-clicks the rectangle `find` gives, in the main window `main` once
// it has the keys, and waits until `done` holds; false when `find` gave
// none or `done` did not come.
bool RealIdeDoubleClick(RealDisplay& display, unsigned long main,
                        const std::function<bool(const ProgramState&, ScreenRect&)>& find,
                        const std::function<bool(const ProgramState&)>& done, const std::string& what) {
  ScreenRect r;
  const ProgramState now = display.WaitForClickable(main, "the main window");
  // When done already holds, nothing is clicked, so repeated calls do not double-click an item
  // that has already answered.
  if (done(now)) return true;
  if (!find(now, r)) return false;
  display.DoubleClick(r.CenterX(), r.CenterY());
  // The result is done applied to the state WaitFor returns, so a wait that ends without the
  // condition gives false.
  return done(display.WaitFor(done, what));
}

// A window's place, seen at one sync after another: settled once two
// syncs in a row saw it in the same place (a window manager may move a
// new window after it first appeared).
struct RealIdePlace {
  ScreenRect last;
  bool seen = false;
  // True only from the second call on, when the rectangle equals the previous one: (10,10,200,100)
  // then (50,40,200,100) gives false twice, and a third (50,40,200,100) gives true.
  bool Settled(const ScreenRect& now) {
    const bool same =
        seen && now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height;
    // Updated on every call, so a move restarts the count and two more equal syncs are needed.
    last = now;
    seen = true;
    return same;
  }
};

}  // namespace

// A prefix test: rfind at position 0 finds "MIRT" only at the start of the text. The first visible
// top-level window (parent "0") in the snapshot's order wins.
const WindowState* MainWindowOf(const ProgramState& s) {
  for (const WindowState& w : s.windows)
    if (w.parent == "0" && w.visible && w.text.rfind("MIRT", 0) == 0) return &w;
  return nullptr;
}

// Zero stands for "no main window"; callers such as MainWindowShown and Start treat it that way.
unsigned long MainWindowXid(const ProgramState& s) {
  const WindowState* main = MainWindowOf(s);
  return main ? main->xid : 0;
}

// Returns the first visible "#32770" window whose text equals the title exactly; a title that
// merely contains it does not match.
const WindowState* Dialog(const ProgramState& s, const std::string& title) {
  for (const WindowState& w : s.windows)
    if (w.visible && w.className == "#32770" && w.text == title) return &w;
  return nullptr;
}

// Looks only at the first "#32770" window Find returns, and only at its direct children, for a
// text containing part.
bool BoxTells(const ProgramState& s, const std::string& part) {
  const WindowState* box = s.Find("#32770");
  if (!box) return false;
  for (const WindowState& w : s.windows)
    if (w.parent == box->hwnd && w.text.find(part) != std::string::npos) return true;
  return false;
}

bool StartAndAnswerBoxTelling(RealDisplay& display, const std::string& part, const std::string& what,
                              const std::string& picture) {
  // Always starts mirt2 from the program folder with no arguments; a failed start is reported with
  // the display's own error.
  if (!display.Start(mirt_test::ProgramDir() + "/mirt2")) {
    ADD_FAILURE() << display.Error();
    return false;
  }
  // Uses the long start wait, because the box comes up while the program is still starting.
  display.WaitFor([&part](const ProgramState& p) { return BoxTells(p, part); }, what, kStartWaitMs);
  display.SavePicture(picture);
  // The box asks for the keys once it is mapped; until then they go to no window of the program.
  display.WaitFor(
      [&display](const ProgramState& p) {
        // A zero xid means the box has no X window yet, so KeysGoTo is asked only about a real
        // window.
        const WindowState* box = p.Find(kMessageBoxClass);
        return box && box->xid && display.KeysGoTo(box->xid);
      },
      "the keys in the box");
  // Return answers the box with its default button.
  display.Key("Return");
  return true;
}

// Returns whether the program exited after Alt+F4; a program that asks a question first makes this
// false.
bool EndWithAltF4(RealDisplay& display) {
  display.WaitForKeysInTopLevel("MIRT", "the main window");
  display.Key("alt+F4");
  return display.WaitForExit();
}

const WindowState* Control(const ProgramState& s, const WindowState& dialog, long long id) {
  // The dialog's own controls first: a control's parts may carry the same id.
  for (const WindowState& w : s.windows)
    if (w.id == id && w.parent == dialog.hwnd) return &w;
  // Second pass: any visible window at any depth under the dialog, found through its parent chain.
  for (const WindowState& w : s.windows)
    if (w.visible && w.id == id && RealIdeWithin(s, w, dialog.hwnd)) return &w;
  return nullptr;
}

// The single last line of the Build pane; the tests search it for "Build terminated successfully"
// or "Executable is up to date".
std::string BuildPaneText(const ProgramState& s) { return s.Value("build-pane-last-line"); }

// Every "build-pane-line" entry in the order the values hold them, each followed by a newline;
// empty when the pane reported none.
std::string BuildPaneLines(const ProgramState& s) {
  std::string all;
  for (const auto& [k, v] : s.values)
    if (k == "build-pane-line") all += v + "\n";
  return all;
}

// The first line that contains part, or an empty string, which callers test with empty().
std::string BuildPaneLineWith(const ProgramState& s, const std::string& part) {
  for (const auto& [k, v] : s.values)
    if (k == "build-pane-line" && v.find(part) != std::string::npos) return v;
  return "";
}

// Checks every entry under the key, because keys such as "build-pane-line" occur many times.
bool HasValue(const ProgramState& s, const std::string& key, const std::string& value) {
  for (const auto& [k, v] : s.values)
    if (k == key && v == value) return true;
  return false;
}

// Each "menu-item" value reads as id, three 0/1 flags (checked, greyed, hot), the rectangle's x,
// y, width and height, a blank and then the text: "7 0 1 0 10 20 80 18 Open" gives id 7, greyed
// true, rectangle (10,20,80,18) and text "Open".
std::vector<MenuItem> MenuItems(const ProgramState& s) {
  std::vector<MenuItem> items;
  for (const auto& [key, rest] : s.values) {
    if (key != "menu-item") continue;
    std::istringstream in(rest);
    MenuItem item;
    int checked = 0, greyed = 0, hot = 0;
    in >> item.id >> checked >> greyed >> hot >> item.rect.x >> item.rect.y >> item.rect.width >>
        item.rect.height;
    item.checked = checked != 0;
    item.greyed = greyed != 0;
    item.hot = hot != 0;
    in.get();  // the blank before the text
    std::getline(in, item.text);
    items.push_back(item);
  }
  return items;
}

// Returns a pointer into items, valid only while that vector lives; the first entry with the id
// wins.
const MenuItem* FindMenuItem(const std::vector<MenuItem>& items, long long id) {
  for (const MenuItem& item : items)
    if (item.id == id) return &item;
  return nullptr;
}

void KeysToMainWindow(RealDisplay& display) {
  const ProgramState s = display.Sync();
  const WindowState* main = MainWindowOf(s);
  ASSERT_NE(main, nullptr);
  // The click lands kStatusBarReach pixels above the main window's bottom edge, centred across it,
  // to give the main window the keys.
  display.Click(main->rect.CenterX(), main->rect.y + main->rect.height - kStatusBarReach);
  display.WaitFor(
      [&display](const ProgramState& p) {
        const WindowState* m = MainWindowOf(p);
        // The focus alone is not enough: the wait also needs no menu open, so a later menu key
        // starts from a closed menu bar.
        return m && display.HasInputFocus(m->xid) && p.Value("menu") == kNoMenu;
      },
      "the keys at the main window");
}

// Brings the keys to the main window, presses the menu key and returns the items seen. With a
// non-zero id it waits for that item; with id 0 it waits for any item.
std::vector<MenuItem> OpenMenu(RealDisplay& display, const std::string& key, long long id) {
  KeysToMainWindow(display);
  display.Key(key);
  return MenuItems(display.WaitFor(
      [id](const ProgramState& p) {
        const std::vector<MenuItem> items = MenuItems(p);
        return id ? FindMenuItem(items, id) != nullptr : !items.empty();
      },
      key));
}

void CloseMenus(RealDisplay& display) {
  // Sends at most two Escapes and stops early once "menu" reads kNoMenu; a deeper stack of open
  // menus leaves the following wait to time out.
  for (int level = 0; level < 2 && display.Sync().Value("menu") != kNoMenu; ++level) display.Key("Escape");
  display.WaitFor([](const ProgramState& p) { return p.Value("menu") == kNoMenu; }, "the menus closed");
}

std::function<bool(const ProgramState&)> Shows(const std::string& key, const std::string& value) {
  // Key and value are captured by copy, so the returned predicate can outlive the caller's
  // strings.
  return [key, value](const ProgramState& p) { return HasValue(p, key, value); };
}

void CloseCompletionList(RealDisplay& display) {
  // A non-empty "toolkit-popup" value means a popup list is shown.
  auto shown = [](const ProgramState& p) { return !p.Value("toolkit-popup").empty(); };
  // Returns without a key when no list shows, so no Escape reaches the dialog beneath it.
  if (!shown(display.Sync())) return;
  display.Key("Escape");
  display.WaitFor([&shown](const ProgramState& p) { return !shown(p); }, "the completion list closed");
}

// A substring match on any visible child window: "a.c" also matches a window titled "data.c".
bool DocumentShown(const ProgramState& s, const std::string& file) {
  for (const WindowState& w : s.windows)
    if (w.visible && w.parent != "0" && w.text.find(file) != std::string::npos) return true;
  return false;
}

// m_variable is built from m_path, so it relies on m_path being initialized before it.
FreshConfigFolder::FreshConfigFolder(const std::string& name)
    : m_path(mirt_test::MakeTempDir(name)), m_variable(kConfigVariable, m_path) {}

// An empty program name picks mirt2 in the program folder; args are passed to the program as
// given.
bool RealIde::Start(const std::vector<std::string>& args, const std::string& program) {
  if (!m_display.Start(program.empty() ? mirt_test::ProgramDir() + "/mirt2" : program, args)) {
    ADD_FAILURE() << m_display.Error();
    return false;
  }
  // Waits up to the start wait for the main window. If none appears, m_mainWindow stays 0 and
  // Start returns false.
  ProgramState s = m_display.WaitFor(MainWindowShown, "the main window", kStartWaitMs);
  m_mainWindow = MainWindowXid(s);
  if (!m_mainWindow) return false;
  // The keys go to the main window once it has the input focus.
  const unsigned long main = m_mainWindow;
  // main is a copy of m_mainWindow captured by value; the predicate ignores the state and asks the
  // display about the X focus.
  m_display.WaitFor([this, main](const ProgramState&) { return m_display.HasInputFocus(main); },
                    "the keys in the main window", kStartWaitMs);
  return true;
}

// First waits up to the start wait for the dialog to exist, then for it to be mapped with a
// rectangle that stayed the same over two syncs.
ProgramState RealIde::SettledDialog(const std::string& title) {
  m_display.WaitFor([&title](const ProgramState& p) { return Dialog(p, title) != nullptr; },
                    "the dialog " + title, kStartWaitMs);
  // Clicks land where the dialog's controls are once the server shows it
  // and it has settled.
  RealIdePlace place;
  return m_display.WaitFor(
      [this, &place, &title](const ProgramState& p) {
        const WindowState* d = Dialog(p, title);
        return d && d->xid != 0 && m_display.IsMapped(d->xid) && place.Settled(d->rect);
      },
      "the dialog " + title + " in its place");
}

ProgramState RealIde::OpenSettings() {
  KeysBackInMain();
  m_display.Key("alt+p");
  // Counts Downs from the Project menu's first item, as listed beside kSettingsItemDowns.
  for (int i = 0; i < kSettingsItemDowns; ++i) m_display.Key("Down");
  m_display.Key("Return");
  return SettledDialog(kSettingsTitle);
}

ProgramState RealIde::OpenSettingsPage(int pageDowns, long long control, const std::string& what) {
  ProgramState s = OpenSettings();
  const WindowState* dialog = Dialog(s, kSettingsTitle);
  const WindowState* tree = dialog ? Control(s, *dialog, kSettingsPageTree) : nullptr;
  if (!tree) {
    ADD_FAILURE() << "no page tree in " << kSettingsTitle;
    return s;
  }
  // The page tree takes the keys from a click on its first item, which is
  // the page shown; the arrow keys walk to the page.
  const std::string treeHandle = tree->hwnd;
  // Aims at the tree's horizontal middle, kFirstItemInset pixels below its top, which lies inside
  // its first row.
  m_display.Click(tree->rect.x + tree->rect.width / 2, tree->rect.y + kFirstItemInset);
  m_display.WaitFor([&treeHandle](const ProgramState& p) { return p.focus == treeHandle; },
                    "the keys in the tree");
  // Home moves to the first page whichever row the click selected, so pageDowns always counts from
  // the top: OpenSettingsPage(2, ...) lands on the third page.
  m_display.Key("Home");
  for (int i = 0; i < pageDowns; ++i) m_display.Key("Down");
  // Returns once the page's control shows anywhere under the Settings dialog, found through
  // Control's two passes.
  return m_display.WaitFor(
      [control](const ProgramState& p) {
        const WindowState* d = Dialog(p, kSettingsTitle);
        return d && Control(p, *d, control) != nullptr;
      },
      what);
}

// Uses the current snapshot, without waiting for the dialog; it fails at once when the dialog or
// its OK is missing.
ProgramState RealIde::PressOk(const std::string& title) {
  ProgramState s = m_display.Sync();
  const WindowState* d = Dialog(s, title);
  const WindowState* ok = d ? Control(s, *d, kOkButton) : nullptr;
  if (!ok) {
    ADD_FAILURE() << "no OK in " << title;
    return s;
  }
  m_display.Click(ok->rect.CenterX(), ok->rect.CenterY());
  // After the dialog has gone, the returned state is the one in which the main window has the keys
  // again.
  m_display.WaitFor([&title](const ProgramState& p) { return !Dialog(p, title); }, title + " closed");
  return KeysBackInMain();
}

ProgramState RealIde::KeysBackInMain() {
  // A window manager hands the keys back to the main window in its own time.
  return m_display.WaitForKeysIn(m_mainWindow, "the main window");
}

// Returns true only when the control itself holds the focus after the click.
bool RealIde::ClickControl(const ProgramState& s, const std::string& title, long long id) {
  const WindowState* d = Dialog(s, title);
  const WindowState* c = d ? Control(s, *d, id) : nullptr;
  if (!c) {
    ADD_FAILURE() << "no control " << id << " in " << title;
    return false;
  }
  // The click goes to the control once the window manager has given the
  // dialog the keys.
  const std::string hwnd = c->hwnd;
  const ScreenRect at = c->rect;
  // Waits on the dialog's X window, not on the control, because the window manager gives the keys
  // to top-level windows.
  m_display.WaitForClickable(d->xid, "the dialog " + title);
  m_display.Click(at.CenterX(), at.CenterY());
  const ProgramState after = m_display.WaitFor([&hwnd](const ProgramState& p) { return p.focus == hwnd; },
                                               "the focus in control " + std::to_string(id) + " of " + title);
  return after.focus == hwnd;
}

// Waits until the control, or a direct child of it, has exactly this text.
ProgramState RealIde::WaitForControlText(const std::string& title, long long id, const std::string& text) {
  return m_display.WaitFor(
      [&](const ProgramState& p) {
        const WindowState* d = Dialog(p, title);
        const WindowState* c = d ? Control(p, *d, id) : nullptr;
        if (!c) return false;
        // A combo box shows its text in its edit.
        for (const WindowState& w : p.windows)
          if ((w.hwnd == c->hwnd || w.parent == c->hwnd) && w.text == text) return true;
        return false;
      },
      "\"" + text + "\" in control " + std::to_string(id) + " of " + title);
}

// name + ".elf" is the root item NewProjectOfType waits for in the project tree.
bool RealIde::NewHostProject(const std::string& folder, const std::string& name) {
  // End takes the type list's last entry, the host environment.
  return NewProjectOfType(folder, name, {"End"}, name + ".elf", "project_new_dialog");
}

// An empty folder leaves the location field untouched, so the project lands where the dialog
// offers.
bool RealIde::NewHostProjectAtOfferedLocation(const std::string& name) {
  return NewProjectOfType("", name, {"End"}, name + ".elf", "project_new_offered_location");
}

// Only sends the keys and does not wait for the dialog; the callers wait through KeysInFileDialog.
void RealIde::OpenInsertFile() {
  KeysBackInMain();
  m_display.Key("alt+p");
  for (int i = 0; i < kInsertFileItemDowns; ++i) m_display.Key("Down");
  m_display.Key("Return");
}

bool RealIde::OpenInsertFileAndType(const std::string& text) {
  OpenInsertFile();
  return TypeIntoFileDialog(text);
}

// The dialog is taken as the name field's parent; the wait ends when that window's X window has
// the input focus.
ProgramState RealIde::KeysInFileDialog() {
  return m_display.WaitFor(
      [this](const ProgramState& p) {
        const WindowState* name = p.Find("Edit", kFileNameField);
        const WindowState* dialog = name ? p.ByHandle(name->parent) : nullptr;
        return dialog && m_display.HasInputFocus(dialog->xid);
      },
      "the keys in the file dialog");
}

bool RealIde::TypeIntoFileDialog(const std::string& text) {
  const ProgramState s = KeysInFileDialog();
  const WindowState* name = s.Find("Edit", kFileNameField);
  if (!name) return false;
  m_display.Click(name->rect.CenterX(), name->rect.CenterY());
  m_display.Key("ctrl+a");
  // One letter at a time (all bytes of a UTF-8 letter together): the
  // dialog follows the typed folders as they come.
  for (size_t at = 0; at < text.size();) {
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    m_display.Type(text.substr(at, end - at));
    m_display.Sync();
    at = end;
  }
  return true;
}

// The && stops at a failed typing, so ChooseTypedFile never runs on a dialog that is not there.
bool RealIde::InsertFileByName(const std::string& typed) {
  return OpenInsertFileAndType(typed) && ChooseTypedFile(typed, "project_insert_file_typed");
}

bool RealIde::InsertAnyFileByName(const std::string& typed) {
  OpenInsertFile();
  const ProgramState s = KeysInFileDialog();
  // Looked up in the snapshot in which the file dialog has the keys.
  const WindowState* types = s.Find("ComboBox", kFileTypeList);
  if (!types) {
    ADD_FAILURE() << "no list of file types";
    return false;
  }
  // The list's last entry, all files, from its dropped list.
  m_display.Click(types->rect.CenterX(), types->rect.CenterY());
  // End then Return picks the type list's last entry.
  m_display.Key("End");
  m_display.Key("Return");
  m_display.Sync();
  return TypeIntoFileDialog(typed) && ChooseTypedFile(typed, "project_insert_any_file_typed");
}

// The offered types are the "toolkit-dialog-filter" values in their order. Home and then one Down
// for each entry before the match picks it, so a match in third place takes two Downs.
bool RealIde::InsertFileOfTypeByName(const std::string& type, const std::string& typed) {
  OpenInsertFile();
  const ProgramState s = KeysInFileDialog();
  std::vector<std::string> offered;
  for (const auto& [key, rest] : s.values)
    if (key == "toolkit-dialog-filter") offered.push_back(rest);
  const auto entry = std::find(offered.begin(), offered.end(), type);
  const WindowState* types = s.Find("ComboBox", kFileTypeList);
  // The type must equal an offered filter text exactly.
  if (entry == offered.end() || !types) {
    ADD_FAILURE() << "no \"" << type << "\" in the list of file types";
    return false;
  }
  m_display.Click(types->rect.CenterX(), types->rect.CenterY());
  m_display.Key("Home");
  for (auto i = offered.begin(); i != entry; ++i) m_display.Key("Down");
  m_display.Key("Return");
  m_display.Sync();
  return TypeIntoFileDialog(typed) && ChooseTypedFile(typed, "project_insert_file_of_type_typed");
}

// Ctrl+O opens the File > Open dialog, which the typing then fills.
bool RealIde::OpenFileByName(const std::string& typed) {
  KeysBackInMain();
  m_display.Key("ctrl+o");
  return TypeIntoFileDialog(typed) && ChooseTypedFile(typed, "file_open_typed");
}

bool RealIde::OpenProjectByName(const std::string& typed) {
  KeysBackInMain();
  // Project menu: New Project, then Open Project.
  m_display.Key("alt+p");
  m_display.Key("Down");
  m_display.Key("Return");
  return TypeIntoFileDialog(typed) && ChooseTypedFile(typed, "project_open_typed");
}

// The wait requires the field to hold exactly typed, so a completion that changed the text makes
// it time out.
bool RealIde::ChooseTypedFile(const std::string& typed, const std::string& picture) {
  auto field = [](const ProgramState& p) { return p.Find("Edit", kFileNameField); };
  m_display.WaitFor(
      [&field, &typed](const ProgramState& p) {
        const WindowState* f = field(p);
        return f && f->text == typed;
      },
      "the typed name in the file dialog");
  m_display.SavePicture(picture);
  // Its Open button, once the field's completion list is closed.
  CloseCompletionList(m_display);
  const ProgramState s = m_display.Sync();
  // Takes the first "Button" with kOkButton's id anywhere in the snapshot.
  const WindowState* ok = s.Find("Button", kOkButton);
  if (!ok) return false;
  m_display.Click(ok->rect.CenterX(), ok->rect.CenterY());
  auto closed = [&field](const ProgramState& p) { return field(p) == nullptr; };
  // Succeeds only when the name field is gone both after the click and once the main window has
  // the keys back.
  return closed(m_display.WaitFor(closed, "the file dialog closed")) && closed(KeysBackInMain());
}

bool RealIde::InsertAllFilesOf(const std::string& folder) {
  // Types the folder name into the field; Return below enters that folder.
  if (!OpenInsertFileAndType(folder)) return false;
  auto field = [](const ProgramState& p) { return p.Find("Edit", kFileNameField); };
  ProgramState s;
  // Entering the folder clears the name field, which is what the next wait watches for.
  m_display.Key("Return");
  m_display.WaitFor(
      [&field](const ProgramState& p) {
        const WindowState* f = field(p);
        return f && f->text.empty();
      },
      "the folder entered");
  // A click on the list's first row, then Ctrl+A there: every entry, once
  // the dialog's own thread has listed them.
  auto several = [&field](const ProgramState& p) {
    const WindowState* f = field(p);
    // Two or more names in the field show as quoted names with a blank between them, `" "`.
    return f && f->text.find("\" \"") != std::string::npos;
  };
  // atoi gives 0 for a missing value, so the wait needs at least two listed rows.
  s = m_display.WaitFor(
      [](const ProgramState& p) { return std::atoi(p.Value("toolkit-dialog-rows").c_str()) > 1; },
      "the folder's files listed");
  CloseCompletionList(m_display);
  const WindowState* list = s.Find("SysListView32", kFileList);
  if (!list) return false;
  m_display.Click(list->rect.x + kFirstRowX, list->rect.y + kFirstRowY);
  // Ctrl+A in the list selects every row, and the dialog writes all their names into the name
  // field.
  m_display.Key("ctrl+a");
  m_display.WaitFor(several, "the names of all files in the name field");
  m_display.SavePicture("project_insert_all_files");
  CloseCompletionList(m_display);
  s = m_display.Sync();
  const WindowState* ok = s.Find("Button", kOkButton);
  if (!ok) return false;
  m_display.Click(ok->rect.CenterX(), ok->rect.CenterY());
  auto closed = [&field](const ProgramState& p) { return field(p) == nullptr; };
  return closed(m_display.WaitFor(closed, "the file dialog closed")) && closed(KeysBackInMain());
}

// The key list is pressed in the closed type box after its dropped list is closed.
bool RealIde::NewBoardProject(const std::string& folder, const std::string& name) {
  // Home takes the type list's first entry, the TESSERA boards'.
  return NewProjectOfType(folder, name, {"Home"}, name + ".exe", "project_new_board_dialog");
}

bool RealIde::NewXZorProject(const std::string& folder, const std::string& name) {
  // Home then Down picks the type list's second entry.
  return NewProjectOfType(folder, name, {"Home", "Down"}, name + ".elf", "project_new_xzor_dialog");
}

// Flow: open the dialog from the Project menu, type the name, optionally replace the location,
// pick the type with typeKeys, press Create, then wait for root in the project tree.
bool RealIde::NewProjectOfType(const std::string& folder, const std::string& name,
                               const std::vector<std::string>& typeKeys, const std::string& root,
                               const std::string& picture) {
  // Project > New Project: the menu's first item.
  KeysBackInMain();
  m_display.Key("alt+p");
  m_display.Key("Return");
  ProgramState s = SettledDialog(kNewProjectTitle);
  if (!Dialog(s, kNewProjectTitle)) return false;
  // ClickControl reports a failure itself; this returns false without going on.
  if (!ClickControl(s, kNewProjectTitle, kNameEdit)) return false;
  m_display.Type(name);
  // Waits until the name field shows the name; the wait's result is not checked here.
  WaitForControlText(kNewProjectTitle, kNameEdit, name);
  if (!folder.empty()) {
    if (!ClickControl(s, kNewProjectTitle, kLocationEdit)) return false;
    // End then Shift+Home selects the field's whole text, so the typing replaces it with
    // folder/name.
    m_display.Key("End");
    m_display.Key("shift+Home");
    m_display.Type(folder + "/" + name);
    WaitForControlText(kNewProjectTitle, kLocationEdit, folder + "/" + name);
  }
  // The type box: its list opened by the click is closed again, and the
  // key picks the entry.
  if (!ClickControl(s, kNewProjectTitle, kTypeBox)) return false;
  // The click drops the list ("ComboLBox"); Escape closes it so the keys that follow move the
  // selection in the box itself.
  m_display.WaitFor([](const ProgramState& p) { return p.Find("ComboLBox") != nullptr; }, "the type list");
  m_display.Key("Escape");
  m_display.WaitFor([](const ProgramState& p) { return p.Find("ComboLBox") == nullptr; },
                    "the type list closed");
  for (const std::string& key : typeKeys) m_display.Key(key);
  m_display.Sync();
  m_display.SavePicture(picture);
  m_display.Key("Return");  // Create
  // Waits until the dialog is gone and the tree reports root; the return checks the item again and
  // that the dialog stays gone once the keys are back.
  s = m_display.WaitFor(
      [&root](const ProgramState& p) {
        ScreenRect r;
        return !Dialog(p, kNewProjectTitle) && Reported(p, "project-tree-item", root, r);
      },
      "the new project in the tree");
  ScreenRect r;
  return Reported(s, "project-tree-item", root, r) && !Dialog(KeysBackInMain(), kNewProjectTitle);
}

ProgramState RealIde::Make() { return BuildByButton(kMakeCommand, "Make"); }

ProgramState RealIde::BuildAll() { return BuildByButton(kBuildAllCommand, "Build All"); }

// Looks the button's rectangle up among the "toolbar-button" values under the command id; a
// missing button is a failure and returns the current state.
ProgramState RealIde::BuildByButton(const std::string& command, const std::string& what) {
  ScreenRect button;
  ProgramState s = m_display.Sync();
  if (!Reported(s, "toolbar-button", command, button)) {
    ADD_FAILURE() << "no " << what << " button";
    return s;
  }
  // The frame counts the builds that ended. The click goes to the button
  // once the main window has the keys.
  const std::string before = s.Value("builds-ended");
  auto ended = [&before](const ProgramState& p) { return p.Value("builds-ended") != before; };
  m_display.WaitForClickable(m_mainWindow, "the main window");
  m_display.Click(button.CenterX(), button.CenterY());
  // Waits up to kBuildWaitMs and returns that state, so callers read the Build pane as the build
  // left it.
  return m_display.WaitFor(ended, "the end of " + what, kBuildWaitMs);
}

// Reports a program that did not exit as a failed expectation and goes on.
void RealIde::End() {
  KeysBackInMain();
  m_display.Key("alt+F4");
  EXPECT_TRUE(m_display.WaitForExit()) << "the program did not end";
}

// Waits until the window can take a click, clicks the rectangle's centre and returns done on the
// state the wait gives.
bool RealIde::ClickFor(unsigned long window, const ScreenRect& r,
                       const std::function<bool(const ProgramState&)>& done, const std::string& what) {
  m_display.WaitForClickable(window, "the window clicked for " + what);
  m_display.Click(r.CenterX(), r.CenterY());
  return done(m_display.WaitFor(done, what));
}

bool RealIde::ClickSourceLine(int n) {
  const std::string line = std::to_string(n);
  ScreenRect row;
  // The row comes from the "source-line" value stored under the line number's text.
  if (!Reported(m_display.Sync(), "source-line", line, row)) {
    ADD_FAILURE() << "line " << n << " is not shown";
    return false;
  }
  const bool caret = ClickFor(
      m_mainWindow, row,
      [&line](const ProgramState& p) {
        return HasValue(p, "source-caret-line", line) && HasValue(p, "source-has-keys", "1");
      },
      "the caret on line " + line + " with the keys");
  if (!caret) return false;
  const unsigned long main = m_mainWindow;
  // Waits for the X input focus as well, since the caret and the keys flag come from the program's
  // own report.
  m_display.WaitFor([this, main](const ProgramState&) { return m_display.HasInputFocus(main); },
                    "the keyboard in the main window");
  return true;
}

bool RealIde::OpenFromProjectTree(const std::string& root, const std::string& file) {
  // Builds a predicate for each text, true while the tree reports an item with that text.
  auto treeShows = [](const std::string& text) {
    return [text](const ProgramState& p) {
      ScreenRect r;
      return Reported(p, "project-tree-item", text, r);
    };
  };
  ScreenRect item;
  if (!Reported(m_display.Sync(), "project-tree-item", root, item)) return false;
  m_display.Click(item.CenterX(), item.CenterY());
  m_display.WaitFor(
      [](const ProgramState& p) {
        const WindowState* tree = p.Find("SysTreeView32", kProjectTree);
        return tree && p.focus == tree->hwnd;
      },
      "the keys in the project tree");
  m_display.Key("Home");
  m_display.Key("Right");  // the root opens
  m_display.WaitFor(treeShows("Sources"), "the Sources group");
  // Down from the root goes to its first child, which the steps take to be "Sources".
  m_display.Key("Down");
  m_display.Key("Right");  // "Sources" opens
  m_display.WaitFor(treeShows(file), "the item " + file);
  return RealIdeDoubleClick(
      m_display, m_mainWindow,
      [&file](const ProgramState& p, ScreenRect& r) { return Reported(p, "project-tree-item", file, r); },
      [&file](const ProgramState& p) { return DocumentShown(p, file); }, "an editor on " + file);
}

// An empty list succeeds with nothing done. The first source opens the tree; the rest are found in
// the tree already expanded.
bool RealIde::OpenProjectSources(const std::string& root, const std::vector<std::string>& sources) {
  if (sources.empty()) return true;
  if (!OpenFromProjectTree(root, sources.front())) return false;
  for (size_t i = 1; i < sources.size(); ++i) {
    const std::string& file = sources[i];
    auto find = [&file](const ProgramState& p, ScreenRect& r) {
      return Reported(p, "project-tree-item", file, r);
    };
    ScreenRect r;
    // Waits for the item to be reported, filling r, before the double click looks it up again.
    m_display.WaitFor([&find, &r](const ProgramState& p) { return find(p, r); }, "the item " + file);
    if (!RealIdeDoubleClick(
            m_display, m_mainWindow, find, [&file](const ProgramState& p) { return DocumentShown(p, file); },
            "an editor on " + file))
      return false;
  }
  return true;
}

bool RealIde::OpenBuildMessage(const std::string& part,
                               const std::function<bool(const ProgramState&)>& done) {
  return RealIdeDoubleClick(
      m_display, m_mainWindow,
      [&part](const ProgramState& p, ScreenRect& r) {
        // Uses the first "build-pane-row" value that contains part; its first four numbers are the
        // row's x, y, width and height.
        for (const auto& [k, v] : p.values) {
          if (k != "build-pane-row" || v.find(part) == std::string::npos) continue;
          std::istringstream in(v);
          // False when those four numbers do not parse, so no click is made.
          return static_cast<bool>(in >> r.x >> r.y >> r.width >> r.height);
        }
        return false;
      },
      done, "the answer to a double click on the message " + part);
}

// Alt+D opens the Debug menu; the Ups walk from its first item as described above the constant.
void RealIde::WatchExpression(const std::string& expression) {
  KeysBackInMain();
  m_display.Key("alt+d");
  for (int i = 0; i < kUpsToWatchExpression; ++i) m_display.Key("Up");
  m_display.Key("Return");
  m_display.WaitFor([](const ProgramState& p) { return Dialog(p, kWatchTitle) != nullptr; },
                    "the Watch Expression dialog");
  m_display.Type(expression);
  m_display.WaitFor(
      [&expression](const ProgramState& p) {
        const WindowState* d = Dialog(p, kWatchTitle);
        // The focused window is taken from the snapshot's focus handle, but only while the Watch
        // Expression dialog is shown.
        const WindowState* f = d ? p.ByHandle(p.focus) : nullptr;
        return f && f->text == expression;
      },
      "the expression typed into " + std::string(kWatchTitle));
  // Return accepts the dialog; nothing waits here for it to close.
  m_display.Key("Return");
}

int AltF4KeepingChanges(RealDisplay& display) {
  // The keys go to the main window, not to a window just floated or closed.
  display.WaitFor([&display](const ProgramState& p) { return display.KeysGoTo(MainWindowXid(p)); },
                  "the keys in the main window");
  display.Key("alt+F4");
  // When the program asks about keeping the project's changes instead of exiting, the branch gives
  // the question box the keys and answers it with Return.
  if (!display.WaitForExitOr([](const ProgramState& p) { return p.Find("#32770") != nullptr; },
                             "the question to keep the project's changes")) {
    const ProgramState state = display.Sync();
    if (const WindowState* box = state.Find("#32770"))
      display.WaitForKeysIn(box->xid, "the keys in the question");
    display.Key("Return");
    display.WaitForExit();
  }
  // Gives -1 while the program still runs, otherwise its exit status.
  return display.ProgramRunning() ? -1 : display.ProgramExitStatus();
}

void RealIde::ExitSaving() {
  // Returns the Yes button only when its parent is the question box, so a Yes button in any other
  // window is not clicked.
  auto yesOf = [](const ProgramState& p) -> const WindowState* {
    const WindowState* box = p.Find("#32770");
    const WindowState* yes = p.Find("Button", kYesButton);
    return box && yes && yes->parent == box->hwnd ? yes : nullptr;
  };
  // File > Exit: Up from the menu's first item wraps to its last.
  KeysBackInMain();
  m_display.Key("alt+f");
  // Up from the File menu's first item wraps to its last item, Exit.
  m_display.Key("Up");
  m_display.Key("Return");
  // Waits with TryWaitFor for the default timeout, so a missing question becomes a failure that
  // names the saved picture, not a thrown wait.
  if (!m_display.TryWaitFor([&yesOf](const ProgramState& p) { return yesOf(p) != nullptr; },
                            RealDisplay::kWaitTimeoutMs)) {
    ADD_FAILURE() << "timed out waiting for the save question; picture "
                  << m_display.SavePicture("exit_saving_no_question");
    return;
  }
  // The click goes where the button stands once a window manager has placed
  // the box and given it the keys: before that the box shows where the
  // program asked for it, which the manager may change.
  const ProgramState asked = m_display.Sync();
  const WindowState* box = asked.Find("#32770");
  if (!box) return;
  m_display.WaitForClickable(box->xid, "the save question");
  RealIdePlace place;
  // place carries Yes's rectangle across syncs; the click goes to place.last, the rectangle seen
  // on both of the last two syncs.
  const ProgramState s = m_display.WaitFor(
      [&yesOf, &place](const ProgramState& p) {
        const WindowState* yes = yesOf(p);
        return yes && place.Settled(yes->rect);
      },
      "the save question in its place");
  if (!yesOf(s)) return;
  m_display.Click(place.last.CenterX(), place.last.CenterY());
  // A program still running after the click leaves a picture behind, and the expectation below
  // fails.
  if (!m_display.WaitForExit()) m_display.SavePicture("exit_saving_still_running");
  EXPECT_FALSE(m_display.ProgramRunning());
}

}  // namespace real_ide
