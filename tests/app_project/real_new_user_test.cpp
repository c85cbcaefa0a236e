// A new user's first day under a real X server, bare and under openbox, in
// a home folder whose projects live in "Проекты": New Project makes no
// project of a type nobody chose, the Project menu lists every recent
// project and opens the second on the next day, names typed into New
// Project reach the disk as the UTF-8 typed (and letters the source's code
// page lacks are refused where the text goes into a source), and the File
// menu's commands open their dialogs: Open A File from a source window,
// the printer setup, the header and footer, and New Project's folder
// chooser at the location shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <optional>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::Control;
using real_ide::Dialog;
using real_ide::ProgramState;
using real_ide::RealIde;
using real_ide::ScreenRect;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kProjects = "Проекты";
constexpr auto kFolder = "my app";
constexpr auto kSecond = "second";
constexpr auto kTypedName = "größe";
constexpr auto kSourceText = "int main(void) { return 0; }\n";
// A letter Windows-1252 has no byte for.
constexpr auto kCyrillicLetter = "Ж";
constexpr auto kRefusal = "\"Ж\" cannot be typed here";
constexpr auto kNoType = "project type not specified";
constexpr auto kNewProjectTitle = "New Project";
constexpr long long kLocationEdit = 1001, kNameEdit = 1004, kTypeBox = 1013, kBrowseButton = 3,
                    kProgramNumberEdit = 1021;
constexpr int kArrowWidth = 20, kFaceInset = 4;
constexpr auto kFolderChooserTitle = "Choose a directory";
constexpr auto kOpenTitle = "Open A File";
constexpr auto kSourceFilter = "C Source Files";
// File menu from its first item: New, Open, Close All, Save, Save as,
// Print, Print Preview, Page Setup, Header and Footer (separators skipped).
constexpr int kPageSetupDowns = 7, kHeaderFooterDowns = 8;
// Project menu: Close Project is its third item.
constexpr int kCloseProjectDowns = 2;

class NewUserRealInput : public ::testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override {
    m_home = mirt_test::MakeTempDir("newuserhome");
    m_homeVariable.emplace("HOME", m_home);
    m_projects = m_home + "/" + kProjects;
    std::filesystem::create_directories(m_projects);
  }
  // A host project's folder with its main source.
  std::string SourceFolder(const std::string& folder, const std::string& name) {
    const std::string dir = m_projects + "/" + folder;
    std::filesystem::create_directories(dir);
    mirt_test::WriteFile(dir + "/" + name + ".c", kSourceText);
    return dir;
  }

  std::string m_home, m_projects;
  std::optional<mirt_test::ScopedEnv> m_homeVariable;
  real_ide::FreshConfigFolder m_config{"newusercfg"};
};

// Every path below `root`, one a line (what a failure shows).
std::string Listing(const std::string& root) {
  std::string out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) out += e.path().string() + "\n";
  return out;
}

// The message box showing `text`, answered with Return once it has the
// keyboard, and then the keys back in the window `back` (when given).
void AnswerMessage(RealIde& ide, const std::string& text, const std::string& what, unsigned long back = 0) {
  auto box = [&text](const ProgramState& p) -> const WindowState* {
    for (const WindowState& w : p.windows)
      if (w.visible && w.text.rfind(text, 0) == 0)
        if (const WindowState* b = p.ByHandle(w.parent); b && b->visible && b->className == "#32770")
          return b;
    return nullptr;
  };
  ProgramState s = ide.Display().WaitFor([&box](const ProgramState& p) { return box(p) != nullptr; }, what);
  const unsigned long xid = box(s) ? box(s)->xid : 0;
  ide.Display().WaitFor([&ide, xid](const ProgramState&) { return ide.Display().HasInputFocus(xid); },
                        "the keyboard in the box: " + what);
  ide.Display().Key("Return");
  ide.Display().WaitFor([&box](const ProgramState& p) { return box(p) == nullptr; }, what + " answered");
  // A window manager hands the keys back to the window below in its own time.
  if (back) ide.Display().WaitForKeysIn(back, "the window below the box: " + what);
}

bool TreeShows(const ProgramState& s, const std::string& item) {
  ScreenRect r;
  return real_ide::Reported(s, "project-tree-item", item, r);
}

// The colours a combo box's face shows where its text goes.
std::set<unsigned> FaceColours(real_ide::RealDisplay& display, const ScreenRect& box) {
  const ScreenRect face{box.x + kFaceInset, box.y + kFaceInset, box.width - kArrowWidth - 2 * kFaceInset,
                        box.height - 2 * kFaceInset};
  const std::vector<unsigned> pixels = display.Pixels(face);
  return {pixels.begin(), pixels.end()};
}

// Escape once the toolkit's dialog has the keyboard, and the dialog's end.
void DismissToolkitDialog(RealIde& ide, const std::string& title, unsigned long back) {
  ProgramState s = ide.Display().WaitFor(
      [&title](const ProgramState& p) { return Dialog(p, title) != nullptr; }, "the dialog " + title);
  const unsigned long xid = Dialog(s, title)->xid;
  ide.Display().WaitFor([&ide, xid](const ProgramState&) { return ide.Display().HasInputFocus(xid); },
                        "the keyboard in " + title);
  ide.Display().Key("Escape");
  ide.Display().WaitFor([](const ProgramState& p) { return p.Value("toolkit-dialog").empty(); },
                        title + " closed");
  // A window manager hands the keys back to the window below in its own time.
  ide.Display().WaitForKeysIn(back, "the window below " + title);
}

// Escape once the layer's dialog `title` has the keyboard, and its end.
void EscapeDialog(RealIde& ide, const std::string& title) {
  const ProgramState settled = ide.SettledDialog(title);
  const WindowState* d = Dialog(settled, title);
  const unsigned long xid = d ? d->xid : 0;
  ide.Display().WaitFor([&ide, xid](const ProgramState&) { return ide.Display().HasInputFocus(xid); },
                        "the keyboard in " + title);
  ide.Display().Key("Escape");
  ide.Display().WaitFor([&title](const ProgramState& p) { return !Dialog(p, title); }, title + " closed");
  ide.Display().WaitForKeysIn(ide.MainWindow(), "the main window");
}

ProgramState OpenNewProject(RealIde& ide) {
  // A window manager hands the keys back to the main window in its own time.
  ide.Display().WaitForKeysIn(ide.MainWindow(), "the main window");
  ide.Display().Key("alt+p");
  ide.Display().Key("Return");
  return ide.SettledDialog(kNewProjectTitle);
}

// The type box's list opened by a click and closed again: the box has the keys.
void FocusTypeBox(RealIde& ide, const ProgramState& s) {
  ASSERT_TRUE(ide.ClickControl(s, kNewProjectTitle, kTypeBox));
  ide.Display().WaitFor([](const ProgramState& p) { return p.Find("ComboLBox") != nullptr; },
                        "the type list");
  ide.Display().Key("Escape");
  ide.Display().WaitFor([](const ProgramState& p) { return p.Find("ComboLBox") == nullptr; },
                        "the type list closed");
}

// Replaces the text of the dialog's field with `text`, typed.
void TypeInto(RealIde& ide, const ProgramState& s, long long id, const std::string& text) {
  ASSERT_TRUE(ide.ClickControl(s, kNewProjectTitle, id));
  ide.Display().Key("End");
  ide.Display().Key("shift+Home");
  ide.Display().Type(text);
  ide.Display().Sync();
}

// Project > Close Project, saving the project when asked.
void CloseProject(RealIde& ide, const std::string& root) {
  ide.Display().WaitForKeysIn(ide.MainWindow(), "the main window");
  ide.Display().Key("alt+p");
  for (int i = 0; i < kCloseProjectDowns; ++i) ide.Display().Key("Down");
  ide.Display().Key("Return");
  ProgramState s = ide.Display().WaitFor(
      [&root](const ProgramState& p) { return !TreeShows(p, root) || p.Find("#32770") != nullptr; },
      "the project closed or the save question");
  if (s.Find("#32770")) {
    ide.Display().WaitFor(
        [&ide](const ProgramState& p) {
          const WindowState* box = p.Find("#32770");
          return box && box->xid != 0 && ide.Display().HasInputFocus(box->xid);
        },
        "the keyboard in the save question");
    ide.Display().Key("Return");  // Yes
  }
  ide.Display().WaitFor([&root](const ProgramState& p) { return !TreeShows(p, root); }, "the project closed");
}

TEST_P(NewUserRealInput, NewProjectMakesOnlyTheTypeChosen) {
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  ProgramState s = OpenNewProject(ide);
  ASSERT_TRUE(ide.ClickControl(s, kNewProjectTitle, kNameEdit));
  ide.Display().Type("x1");
  s = ide.Display().Sync();
  const WindowState* box = Control(s, *Dialog(s, kNewProjectTitle), kTypeBox);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(FaceColours(ide.Display(), box->rect).size(), 1u) << "the box shows a type while none is chosen";
  ide.Display().SavePicture("new_user_no_type");
  ide.Display().Key("Return");  // Create
  AnswerMessage(ide, kNoType, "the missing type said");
  s = ide.Display().WaitFor([](const ProgramState& p) { return !Dialog(p, kNewProjectTitle); },
                            "New Project ended");
  EXPECT_FALSE(std::filesystem::exists(m_home + "/projects/x1"));
  EXPECT_FALSE(TreeShows(s, "x1.exe"));

  // Chosen by a key, the type shows in the box.
  s = OpenNewProject(ide);
  ASSERT_TRUE(ide.ClickControl(s, kNewProjectTitle, kNameEdit));
  ide.Display().Type("x2");
  FocusTypeBox(ide, s);
  s = ide.Display().WaitFor(
      [&ide](const ProgramState& p) {
        const WindowState* d = Dialog(p, kNewProjectTitle);
        const WindowState* b = d ? Control(p, *d, kTypeBox) : nullptr;
        return b && p.focus == b->hwnd && ide.Display().HasInputFocus(d->xid);
      },
      "the keyboard in the type box");
  ide.Display().Key("Home");
  // The box repaints its face in its own time after the key.
  ide.Display().WaitFor(
      [&ide](const ProgramState& p) {
        const WindowState* d = Dialog(p, kNewProjectTitle);
        const WindowState* b = d ? Control(p, *d, kTypeBox) : nullptr;
        return b && FaceColours(ide.Display(), b->rect).size() > 1u;
      },
      "the chosen type shown in the box");
  ide.Display().SavePicture("new_user_type_chosen");
  EscapeDialog(ide, kNewProjectTitle);
  ide.End();
}

// A program number the board cannot take is refused in the dialog with the
// range, and the dialog stays for another; nothing is made.
TEST_P(NewUserRealInput, NewProjectRefusesAProgramNumberTheBoardCannotTake) {
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  ProgramState s = OpenNewProject(ide);
  ASSERT_TRUE(ide.ClickControl(s, kNewProjectTitle, kNameEdit));
  ide.Display().Type("x3");
  // Legend: the program number typed, the start of the message it brings.
  const std::pair<const char*, const char*> kRefused[] = {
      {"zz",
       "The program number \"zz\" is not a hex number: the board takes program numbers 1 to FFFF (hex)."},
      {"123456789",
       "The program number \"123456789\" is out of range: the board takes program numbers 1 to FFFF (hex)."},
  };
  for (auto [typed, message] : kRefused) {
    SCOPED_TRACE(typed);
    TypeInto(ide, s, kProgramNumberEdit, typed);
    ide.Display().Key("Return");  // Create
    s = ide.Display().Sync();
    const WindowState* dialog = Dialog(s, kNewProjectTitle);
    ASSERT_TRUE(dialog) << "Create ended the dialog";
    AnswerMessage(ide, message, "the program number refused", dialog->xid);
    s = ide.Display().Sync();
    ASSERT_TRUE(Dialog(s, kNewProjectTitle)) << "the dialog stays";
  }
  ide.Display().SavePicture("new_user_program_number_refused");
  EscapeDialog(ide, kNewProjectTitle);
  EXPECT_FALSE(std::filesystem::exists(m_home + "/projects/x3"));
  ide.End();
}

TEST_P(NewUserRealInput, EveryRecentProjectIsListedAndTheSecondOpensNextDay) {
  SourceFolder(kFolder, kFolder);
  SourceFolder(kSecond, kSecond);
  const std::string firstRoot = std::string(kFolder) + ".elf", secondRoot = std::string(kSecond) + ".elf";
  {
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start());
    ASSERT_TRUE(ide.NewHostProject(m_projects, kFolder));
    ide.ExitSaving();
  }
  {
    // The project opened at the start is the first recent one.
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start());
    ide.Display().WaitFor([&firstRoot](const ProgramState& p) { return TreeShows(p, firstRoot); },
                          "the first project back");
    CloseProject(ide, firstRoot);
    ASSERT_TRUE(ide.NewHostProject(m_projects, kSecond));
    ide.ExitSaving();
  }
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  ide.Display().WaitFor([&secondRoot](const ProgramState& p) { return TreeShows(p, secondRoot); },
                        "the last project back");
  CloseProject(ide, secondRoot);
  // The second recent project, by its number in the Project menu.
  ide.Display().WaitForKeysIn(ide.MainWindow(), "the main window");
  ide.Display().Key("alt+p");
  ide.Display().Sync();
  ide.Display().SavePicture("new_user_recent_projects");
  ide.Display().Key("2");
  ide.Display().WaitFor([&firstRoot](const ProgramState& p) { return TreeShows(p, firstRoot); },
                        "the second recent project", real_ide::kStartWaitMs);
  ide.End();
}

TEST_P(NewUserRealInput, TypedNamesReachTheDiskAsTyped) {
  const std::string folder = SourceFolder(kFolder, kTypedName);
  const std::string root = std::string(kTypedName) + ".elf", source = std::string(kTypedName) + ".c";
  {
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start());
    ProgramState s = OpenNewProject(ide);
    TypeInto(ide, s, kNameEdit, kTypedName);
    TypeInto(ide, s, kLocationEdit, folder);
    FocusTypeBox(ide, s);
    ide.Display().Key("End");  // the host's environment
    ide.Display().Sync();
    ide.Display().SavePicture("new_user_typed_names");
    ide.Display().Key("Return");
    ide.Display().WaitFor([&root](const ProgramState& p) { return TreeShows(p, root); }, "the new project");

    // A letter the source's code page lacks is refused in the editor and in Find.
    ASSERT_TRUE(ide.OpenFromProjectTree(root, source));
    ASSERT_TRUE(ide.ClickSourceLine(1));
    ide.Display().Type(kCyrillicLetter);
    AnswerMessage(ide, kRefusal, "the editor's refusal", ide.MainWindow());
    ide.Display().Key("ctrl+f");
    const ProgramState withFind = ide.SettledDialog("Find");
    const WindowState* findDialog = Dialog(withFind, "Find");
    ASSERT_NE(findDialog, nullptr);
    const unsigned long find = findDialog->xid;
    auto findHasKeys = [&ide, find](const ProgramState&) { return ide.Display().HasInputFocus(find); };
    ide.Display().WaitFor(findHasKeys, "the keyboard in Find");
    ide.Display().Type(kCyrillicLetter);
    AnswerMessage(ide, kRefusal, "Find's refusal", find);
    ide.Display().WaitFor(findHasKeys, "the keyboard back in Find");
    ide.Display().Key("Escape");
    ide.Display().WaitFor([](const ProgramState& p) { return !Dialog(p, "Find"); }, "Find closed");
    ide.ExitSaving();
  }
  // Saved at the exit, the project's file has the name typed, in the folder typed.
  EXPECT_TRUE(std::filesystem::exists(folder + "/" + kTypedName + ".kpj")) << Listing(m_home);
  EXPECT_EQ(mirt_test::ReadFile(folder + "/" + source), kSourceText);
  // The next day the project comes back from its folder.
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  ide.Display().WaitFor([&root](const ProgramState& p) { return TreeShows(p, root); }, "the project back");
  ide.End();
}

// A name typed with a "/" is refused at Create, naming the character, and
// nothing reaches the disk; the dialog stays, and a name with blanks and
// Cyrillic letters makes the project. Closed without being saved, it
// leaves no file and no entry in the Project menu's recent list.
TEST_P(NewUserRealInput, ASeparatorInTheNameIsRefusedAndAnUnsavedProjectIsNotListed) {
  constexpr auto kSeparated = "Проекты/my app", kName = "my app Проект";
  constexpr auto kRefused = "The project name \"Проекты/my app\" contains a slash \"/\"";
  constexpr long long kFirstRecent = 32808, kLastRecent = 32811, kNoButton = 7;
  const std::string root = std::string(kName) + ".elf";
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  ProgramState s = OpenNewProject(ide);
  const unsigned long dialog = Dialog(s, kNewProjectTitle)->xid;
  TypeInto(ide, s, kLocationEdit, m_projects);
  TypeInto(ide, s, kNameEdit, kSeparated);
  ide.WaitForControlText(kNewProjectTitle, kNameEdit, kSeparated);
  FocusTypeBox(ide, s);
  ide.Display().Key("End");  // the host's environment
  ide.Display().Key("Return");
  AnswerMessage(ide, kRefused, "the refusal of the name", dialog);
  s = ide.Display().Sync();
  ASSERT_NE(Dialog(s, kNewProjectTitle), nullptr) << "the dialog went with the refused name";
  EXPECT_TRUE(std::filesystem::is_empty(m_projects)) << Listing(m_projects);

  TypeInto(ide, s, kNameEdit, kName);
  ide.WaitForControlText(kNewProjectTitle, kLocationEdit, m_projects + "/" + kName);
  ide.Display().SavePicture("new_user_name_with_blanks");
  ide.Display().Key("Return");
  ide.Display().WaitFor([&root](const ProgramState& p) { return TreeShows(p, root); }, "the new project");
  EXPECT_TRUE(std::filesystem::is_directory(m_projects + "/" + kName)) << Listing(m_projects);

  // Close Project, No to saving it.
  ide.Display().WaitForKeysIn(ide.MainWindow(), "the main window");
  ide.Display().Key("alt+p");
  for (int i = 0; i < kCloseProjectDowns; ++i) ide.Display().Key("Down");
  ide.Display().Key("Return");
  s = ide.Display().WaitFor(
      [&ide](const ProgramState& p) {
        const WindowState* box = p.Find("#32770");
        return box && box->xid != 0 && ide.Display().HasInputFocus(box->xid) && Control(p, *box, kNoButton);
      },
      "the keyboard in the save question");
  // Where the manager put the box: the state above may show it before.
  s = ide.Display().WaitForClickable(s.Find("#32770")->xid, "the save question");
  const WindowState* no = Control(s, *s.Find("#32770"), kNoButton);
  ASSERT_NE(no, nullptr);
  ide.Display().Click(no->rect.CenterX(), no->rect.CenterY());
  ide.Display().WaitFor([&root](const ProgramState& p) { return !TreeShows(p, root); }, "the project closed");
  EXPECT_FALSE(std::filesystem::exists(m_projects + "/" + kName + "/" + kName + ".kpj"))
      << Listing(m_projects);

  ide.Display().WaitForKeysIn(ide.MainWindow(), "the main window");
  ide.Display().Key("alt+p");
  s = ide.Display().WaitFor([](const ProgramState& p) { return !real_ide::MenuItems(p).empty(); },
                            "the Project menu");
  ide.Display().SavePicture("new_user_unsaved_not_recent");
  for (const real_ide::MenuItem& item : real_ide::MenuItems(s)) {
    if (item.id >= kFirstRecent && item.id <= kLastRecent) {
      EXPECT_EQ(item.text.find("my app"), std::string::npos) << item.text;
    }
  }
  ide.Display().Key("Escape");
  ide.Display().Key("Escape");
  ide.End();
}

TEST_P(NewUserRealInput, FileCommandsOpenTheirDialogs) {
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  ide.Display().Key("ctrl+n");
  ide.Display().WaitFor([](const ProgramState& p) { return real_ide::HasValue(p, "source-has-keys", "1"); },
                        "a source window");
  ide.Display().Key("ctrl+o");
  ProgramState s = ide.Display().WaitFor(
      [](const ProgramState& p) { return !p.Value("toolkit-dialog").empty(); }, "the open dialog");
  EXPECT_EQ(s.Value("toolkit-dialog"), kOpenTitle);
  EXPECT_EQ(s.Value("toolkit-dialog-filter").rfind(kSourceFilter, 0), 0u) << s.Value("toolkit-dialog-filter");
  DismissToolkitDialog(ide, kOpenTitle, ide.MainWindow());

  struct MenuDialog {
    int downs;
    const char* title;
  };
  // Legend: File menu item (Downs from its first item), the dialog it opens.
  const MenuDialog kFileDialogs[] = {{kPageSetupDowns, "Print Setup"}, {kHeaderFooterDowns, "Page Setup"}};
  for (const MenuDialog& d : kFileDialogs) {
    ide.Display().Key("alt+f");
    for (int i = 0; i < d.downs; ++i) ide.Display().Key("Down");
    ide.Display().Key("Return");
    EscapeDialog(ide, d.title);
  }

  // The folder chooser starts at the nearest folder of the location that exists.
  s = OpenNewProject(ide);
  TypeInto(ide, s, kLocationEdit, m_projects + "/" + kFolder);
  const WindowState* newProject = Dialog(s, kNewProjectTitle);
  ASSERT_NE(newProject, nullptr);
  const unsigned long newProjectWindow = newProject->xid;
  const WindowState* browse = Control(s, *newProject, kBrowseButton);
  ASSERT_NE(browse, nullptr);
  ide.Display().Click(browse->rect.CenterX(), browse->rect.CenterY());
  s = ide.Display().WaitFor(
      [](const ProgramState& p) { return p.Value("toolkit-dialog") == kFolderChooserTitle; },
      "the folder chooser");
  EXPECT_EQ(s.Value("toolkit-dialog-folder"), m_projects);
  DismissToolkitDialog(ide, kFolderChooserTitle, newProjectWindow);
  EscapeDialog(ide, kNewProjectTitle);
  ide.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, NewUserRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
