// The IDE program under a real X server, driven as a person drives it: the
// steps the real-input tests share (start, the dialogs' controls, a new
// host project from the Project menu, the tool bar's Make button, the end).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/real_input.h"
#include "tests/support/scoped_env.h"

namespace real_ide {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::ScreenRect;
using mirt_test::WindowManager;
using mirt_test::WindowState;

constexpr auto kSettingsTitle = "Project Settings";
// The profile's file in the configuration folder.
constexpr auto kSettingsFile = "HKEY_CURRENT_USER.reg";
// The window class of a message box.
constexpr auto kMessageBoxClass = "#32770";
// A control bar's context menu item Float in Main Window (the framework's
// ID_SEC_MDIFLOAT).
constexpr long long kFloatInMainWindowCommand = 43042;

constexpr int kStartWaitMs = 60000, kBuildWaitMs = 60000;

// The main window, null while it is not shown; its native window (0 then).
const WindowState* MainWindowOf(const ProgramState& s);
unsigned long MainWindowXid(const ProgramState& s);

// The visible dialog with this title, null when there is none.
const WindowState* Dialog(const ProgramState& s, const std::string& title);

// True when a message box shows and a part of it (its text) holds `part`.
bool BoxTells(const ProgramState& s, const std::string& part);

// The IDE started on `display` (no arguments) shows a box at its start that
// tells `part` (`what` names it in a failure): its picture is saved as
// `picture`, and Return answers it once it has the keys. False (with a
// failure) when the IDE did not start.
bool StartAndAnswerBoxTelling(RealDisplay& display, const std::string& part, const std::string& what,
                              const std::string& picture);
// Alt+F4 once the main window has the keys; false when the IDE did not end.
bool EndWithAltF4(RealDisplay& display);

// The control `id` of a dialog, also on a page within it; null when none.
const WindowState* Control(const ProgramState& s, const WindowState& dialog, long long id);

using mirt_test::Reported;

// The Build pane's last line, and the first of its lines holding `part`
// ("" when none does).
std::string BuildPaneText(const ProgramState& s);
// Every line the Build pane holds, each ended by "\n".
std::string BuildPaneLines(const ProgramState& s);
std::string BuildPaneLineWith(const ProgramState& s, const std::string& part);

// True when the program reports the line "key value"; the same as a
// condition for WaitFor.
bool HasValue(const ProgramState& s, const std::string& key, const std::string& value);
std::function<bool(const ProgramState&)> Shows(const std::string& key, const std::string& value);

// An item of the open popup menu (the innermost one) as it shows: its
// command, check, grey, highlight, screen rectangle and text (with its "&").
struct MenuItem {
  long long id = 0;
  bool checked = false, greyed = false, hot = false;
  ScreenRect rect;
  std::string text;
};
std::vector<MenuItem> MenuItems(const ProgramState& s);
// The item of `id` among `items`, null when none.
const MenuItem* FindMenuItem(const std::vector<MenuItem>& items, long long id);
// The keys to the main window with no menu open: a click on its status bar.
void KeysToMainWindow(RealDisplay& display);
// The menu of a key ("alt+p") opened from the main window: its items once
// shown (once they hold the item `id`, when one is given).
std::vector<MenuItem> OpenMenu(RealDisplay& display, const std::string& key, long long id = 0);
// Closes the open menu and its submenu.
void CloseMenus(RealDisplay& display);

// Closes a file dialog's completion list by Escape when it is shown: a
// click elsewhere would only close the list.
void CloseCompletionList(RealDisplay& display);

// Alt+F4 to the main window once it has the keys, and Return to the question to keep
// the project's changes, once it has the keys, where the IDE asks; the
// program's exit status, -1 while it still runs.
int AltF4KeepingChanges(RealDisplay& display);

// True when a document window whose title holds `file` is shown.
bool DocumentShown(const ProgramState& s, const std::string& file);

// A new, empty configuration folder ($MIRT_CONFIG_DIR) for the IDEs
// started while it lives; the folder before comes back at its end.
class FreshConfigFolder {
 public:
  explicit FreshConfigFolder(const std::string& name);
  FreshConfigFolder(const FreshConfigFolder&) = delete;
  FreshConfigFolder& operator=(const FreshConfigFolder&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  mirt_test::ScopedEnv m_variable;
};

// One IDE on its own display.
class RealIde {
 public:
  explicit RealIde(WindowManager wm) : m_display(wm) {}

  RealDisplay& Display() { return m_display; }

  // Starts bin/mirt2 (or `program`, with `args`) and waits until its main
  // window is shown and has the keys; false (with a failure) when it did not come.
  bool Start(const std::vector<std::string>& args = {}, const std::string& program = "");
  // Waits until the dialog is shown and stands still; its state.
  ProgramState SettledDialog(const std::string& title);
  // Project > Settings from the keyboard; the state once the dialog stands.
  ProgramState OpenSettings();
  // Project > Settings, and the page `pageDowns` below the first in its
  // page tree; the state once the page's control `control` shows.
  ProgramState OpenSettingsPage(int pageDowns, long long control, const std::string& what);
  // A click on OK of the dialog `title`, the dialog's end and the keys back
  // in the main window.
  ProgramState PressOk(const std::string& title);
  // Clicks the control of the dialog in `s` and waits for the focus in it.
  bool ClickControl(const ProgramState& s, const std::string& title, long long id);
  // Waits until the control `id` of the dialog `title` shows `text` (what
  // was typed into it has landed there).
  ProgramState WaitForControlText(const std::string& title, long long id, const std::string& text);
  // Project > New Project: a project `name` for this machine's gcc in
  // `folder`/`name`, which must hold `name`.c; false when it does not reach
  // the project tree.
  bool NewHostProject(const std::string& folder, const std::string& name);
  // The same with the location the dialog offers, only the name typed.
  bool NewHostProjectAtOfferedLocation(const std::string& name);
  // Project > Insert File Into Project, `typed` typed into the file
  // dialog's name field key by key, and its OK; false when the dialog did
  // not come or did not go.
  bool InsertFileByName(const std::string& typed);
  // The same with "All Files" chosen in the dialog's list of file types
  // first, for a file no other entry shows (a prebuilt object, a library).
  bool InsertAnyFileByName(const std::string& typed);
  // The same with the entry `type` chosen in the list of file types by its
  // keys (Home, then Down to it); false (with a failure) when the list does
  // not offer it.
  bool InsertFileOfTypeByName(const std::string& type, const std::string& typed);
  // File > Open (Ctrl+O), `typed` typed into the file dialog's name field
  // key by key, and its OK; false when the dialog did not come or did not go.
  bool OpenFileByName(const std::string& typed);
  // Project > Open Project (while no project is open) with the path typed
  // into its file dialog; false
  // when the dialog's field never came or the dialog did not go.
  bool OpenProjectByName(const std::string& typed);
  // Project > Insert File Into Project, `folder` typed into the name field
  // and entered, every file of its list chosen (a click on the first, then
  // Ctrl+A), and its OK; false when the dialog did not come or did not go.
  bool InsertAllFilesOf(const std::string& folder);
  // The tool bar's Make button; the state once the build has ended (well or not).
  ProgramState Make();
  // The same with the tool bar's Build All button.
  ProgramState BuildAll();
  // Alt+F4 on the main window, and the program's end.
  void End();

  // Clicks the middle of `r`, in the top-level `window` once the window
  // manager has given it the keys, and waits until `done` holds (`what`);
  // false (with a failure) when it did not come.
  bool ClickFor(unsigned long window, const ScreenRect& r,
                const std::function<bool(const ProgramState&)>& done, const std::string& what);
  // Clicks the middle of source line `n`, and waits until the editor has
  // the keys and its caret there, and the main window the keyboard; false
  // when the line is not shown or the caret did not come.
  bool ClickSourceLine(int n);
  // Opens `file` from the project tree: its groups opened from the
  // keyboard, then a double click on it; false when no editor shows it.
  bool OpenFromProjectTree(const std::string& root, const std::string& file);
  // The same for each of `sources` (names as the tree shows them); false
  // when one did not come up in an editor window.
  bool OpenProjectSources(const std::string& root, const std::vector<std::string>& sources);
  // Double-clicks the Build pane's first row holding `part`, and waits until
  // `done` holds; false when no row holds it or `done` did not come.
  bool OpenBuildMessage(const std::string& part, const std::function<bool(const ProgramState&)>& done);
  // Debug > Watch Expression with `expression`.
  void WatchExpression(const std::string& expression);
  // File > Exit, Yes to the question to save the project, and the
  // program's end. (Under openbox, Alt+F4 sent at machine speed lets the
  // Alt's release reach the program before openbox's close request: a lone
  // Alt, which opens the menu bar.)
  void ExitSaving();

  unsigned long MainWindow() const { return m_mainWindow; }
  // Waits until keys go to the main window again after a dialog's end.
  ProgramState KeysBackInMain();
  // Waits until keys go to a file dialog that is coming (a window manager
  // focuses it in its own time; keys sent before reach another window).
  ProgramState KeysInFileDialog();

  // Project > New Project: a project `name` for the TESSERA boards in
  // `folder`/`name` (made when missing); false when it does not reach the
  // project tree.
  bool NewBoardProject(const std::string& folder, const std::string& name);
  // The same for the X-ZOR-400 boards (GNU xscale-elf), the type list's
  // second entry.
  bool NewXZorProject(const std::string& folder, const std::string& name);

 private:
  // New Project with the type list's entry that `typeKeys` pick, waiting
  // for the tree's `root`; the filled-in dialog's picture under `picture`.
  // An empty `folder` keeps the location the dialog offers.
  bool NewProjectOfType(const std::string& folder, const std::string& name,
                        const std::vector<std::string>& typeKeys, const std::string& root,
                        const std::string& picture);
  // A click on the tool bar's button of `command` (`what`); the state once
  // the build has ended.
  ProgramState BuildByButton(const std::string& command, const std::string& what);
  // Project > Insert File from the keyboard.
  void OpenInsertFile();
  // Project > Insert File, then `text` typed into its name field a key at
  // a time; false when the dialog's field never came.
  bool OpenInsertFileAndType(const std::string& text);
  // Once a file dialog is coming: `text` typed into its name field a key at
  // a time; false when the field never came.
  bool TypeIntoFileDialog(const std::string& text);
  // The typed name shown in the file dialog's field (its picture under
  // `picture`), then its OK; false when the dialog did not go.
  bool ChooseTypedFile(const std::string& typed, const std::string& picture);

  RealDisplay m_display;
  unsigned long m_mainWindow = 0;
};

}  // namespace real_ide
