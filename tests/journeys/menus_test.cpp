// Journey: what the IDE's menus, buttons and dialogs say, as a person meets
// them with the pointer and the keys: every tool bar button shows its tip
// and a prompt, every menu item a prompt; the Window menu names the open
// document; each file dialog's filter shows its pattern once; and the
// project tree's groups stand in the same order on the day files are
// inserted and after a restart.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app_project/real_ide.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::CloseMenus;
using real_ide::FindMenuItem;
using real_ide::MenuItem;
using real_ide::MenuItems;
using real_ide::OpenMenu;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::ScreenRect;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kRoot = "demo.elf", kSource = "demo.c";
constexpr auto kTipClass = "tooltips_class32";
constexpr auto kIdlePrompt = "Ready";
constexpr int kAwayFromBar = 150;  // the pointer this far below a button rests on no button

// The tips of the IDE's own buttons (the standard ones are the toolkit layer's).
struct OwnTip {
  const char* command;
  const char* tip;
};
const OwnTip kOwnTips[] = {
    {"32794", "Make"},      {"32829", "Build All"},  {"32774", "Go"},
    {"32780", "Step Over"}, {"32775", "Trace Into"}, {"32777", "Toggle Breakpoint"},
};

// The menu bar's menus with a source open, by their Alt keys.
constexpr const char* kMenuKeys[] = {"alt+f", "alt+e", "alt+p", "alt+v", "alt+d", "alt+w", "alt+h"};
constexpr long long kFirstWindowListItem = 0xFF00;
constexpr auto kWindowListPrompt = "Activate this window";

// The file dialogs with filters, by their menu and item; Open Project is
// offered once the project is closed (Project > Close Project first).
enum class Project { kOpen, kClosedFirst };
struct FileDialogCase {
  const char* menu;
  long long item;
  const char* name;
  Project project;
};
const FileDialogCase kFileDialogs[] = {
    {"alt+f", 0xE101, "File > Open", Project::kOpen},
    {"alt+f", 0xE104, "File > Save As", Project::kOpen},
    {"alt+p", 32796, "Project > Insert File Into Project", Project::kOpen},
    {"alt+p", 32793, "Project > Open Project", Project::kClosedFirst},
};
constexpr long long kCloseProject = 32797;

class MenusJourney : public testing::TestWithParam<WindowManager> {
 protected:
  std::string Suffix() const { return GetParam() == WindowManager::kNone ? "" : "_openbox"; }

  // The IDE with the demo project and its source in an editor.
  void StartWithSource(RealIde& ide, const std::string& configName) {
    m_config = std::make_unique<real_ide::FreshConfigFolder>(configName + Suffix());
    const std::string folder = mirt_test::MakeTempDir("menus \xd0\x9f\xd1\x80\xd0\xbe");
    mirt_test::WriteFile(folder + "/" + kSource, mirt_test::kHostDebugProgram);
    const std::string project = mirt_test::WriteFile(folder + "/my app.kpj", mirt_test::kHostDebugProject);
    ASSERT_TRUE(ide.Start({project}));
    ASSERT_TRUE(ide.OpenFromProjectTree(kRoot, kSource));
  }

  std::unique_ptr<real_ide::FreshConfigFolder> m_config;
};

TEST_P(MenusJourney, EveryToolBarButtonShowsItsTipAndAPrompt) {
  RealIde ide(GetParam());
  ASSERT_NO_FATAL_FAILURE(StartWithSource(ide, "menus_tips"));
  RealDisplay& display = ide.Display();
  std::vector<std::pair<std::string, ScreenRect>> buttons;
  for (const auto& [key, rest] : display.Sync().values) {
    if (key != "toolbar-button") continue;
    std::istringstream in(rest);
    ScreenRect r;
    std::string command;
    in >> r.x >> r.y >> r.width >> r.height >> command;
    buttons.emplace_back(command, r);
  }
  ASSERT_GE(buttons.size(), std::size(kOwnTips));
  for (const auto& [command, r] : buttons) {
    SCOPED_TRACE(command);
    display.MoveTo(r.CenterX(), r.CenterY());
    ProgramState s = display.WaitFor(
        [](const ProgramState& p) {
          const WindowState* tip = p.Find(kTipClass);
          const std::string prompt = p.Value("status-text");
          return tip && !tip->text.empty() && !prompt.empty() && prompt != kIdlePrompt;
        },
        "the button's tip and prompt");
    const WindowState* shown = s.Find(kTipClass);
    ASSERT_NE(shown, nullptr);
    const std::string tip = shown->text;
    for (const OwnTip& own : kOwnTips)
      if (command == own.command) {
        EXPECT_EQ(tip, own.tip);
      }
    if (command == kOwnTips[0].command) display.SavePicture("menus_make_tip" + Suffix());
    // Away from the bar: tip and prompt go before the next button.
    display.MoveTo(r.CenterX(), r.CenterY() + kAwayFromBar);
    display.WaitFor(
        [](const ProgramState& p) { return !p.Find(kTipClass) && p.Value("status-text") == kIdlePrompt; },
        "the tip gone");
  }
  ide.End();
}

TEST_P(MenusJourney, EveryMenuItemShowsAPromptAndTheWindowMenuNamesTheDocument) {
  RealIde ide(GetParam());
  ASSERT_NO_FATAL_FAILURE(StartWithSource(ide, "menus_prompts"));
  RealDisplay& display = ide.Display();
  bool windowListed = false;
  for (const char* key : kMenuKeys) {
    SCOPED_TRACE(key);
    const std::vector<MenuItem> items = OpenMenu(display, key);
    for (const MenuItem& item : items) {
      SCOPED_TRACE(item.text);
      display.MoveTo(item.rect.CenterX(), item.rect.CenterY());
      const ProgramState s = display.WaitFor(
          [&item](const ProgramState& p) {
            const std::vector<MenuItem> shownItems = MenuItems(p);
            const MenuItem* shown = FindMenuItem(shownItems, item.id);
            return shown && shown->hot;
          },
          "the item highlighted");
      const std::string prompt = s.Value("status-text");
      EXPECT_FALSE(prompt.empty());
      EXPECT_NE(prompt, kIdlePrompt);
      if (item.id >= kFirstWindowListItem) {
        windowListed = true;
        EXPECT_EQ(item.text, std::string("&1 ") + kSource);
        EXPECT_EQ(prompt, kWindowListPrompt);
        display.SavePicture("menus_window_list" + Suffix());
      }
    }
    CloseMenus(display);
  }
  EXPECT_TRUE(windowListed) << "the Window menu lists no document";
  ide.End();
}

// Each pattern a filter's text names ("*.c") stands in it once.
void ExpectEachPatternOnce(const std::string& filter) {
  std::istringstream words(filter);
  std::string word;
  while (words >> word) {
    const size_t star = word.find('*');
    if (star == std::string::npos) continue;
    std::string pattern = word.substr(star);
    while (!pattern.empty() && (pattern.back() == ')' || pattern.back() == ';')) pattern.pop_back();
    size_t count = 0;
    for (size_t at = filter.find(pattern); at != std::string::npos; at = filter.find(pattern, at + 1))
      if (at + pattern.size() == filter.size() ||
          !std::isalnum(static_cast<unsigned char>(filter[at + pattern.size()])))
        ++count;
    EXPECT_EQ(count, 1u) << "'" << pattern << "' in '" << filter << "'";
  }
}

TEST_P(MenusJourney, EachFileDialogsFiltersShowTheirPatternsOnce) {
  RealIde ide(GetParam());
  ASSERT_NO_FATAL_FAILURE(StartWithSource(ide, "menus_filters"));
  RealDisplay& display = ide.Display();
  for (const FileDialogCase& c : kFileDialogs) {
    SCOPED_TRACE(c.name);
    if (c.project == Project::kClosedFirst) {
      const std::vector<MenuItem> project = OpenMenu(display, "alt+p");
      const MenuItem* close = FindMenuItem(project, kCloseProject);
      ASSERT_NE(close, nullptr);
      display.Click(close->rect.CenterX(), close->rect.CenterY());
      display.WaitFor([](const ProgramState& p) { return p.Value("project-file").empty(); },
                      "the project closed");
    }
    const std::vector<MenuItem> items = OpenMenu(display, c.menu);
    const MenuItem* item = FindMenuItem(items, c.item);
    ASSERT_NE(item, nullptr);
    display.Click(item->rect.CenterX(), item->rect.CenterY());
    const ProgramState s = display.WaitFor(
        [](const ProgramState& p) {
          return !p.Value("toolkit-dialog").empty() && !p.Value("toolkit-dialog-filter").empty();
        },
        std::string("the dialog of ") + c.name);
    display.SavePicture(std::string("menus_filters_") + std::to_string(c.item) + Suffix());
    int filters = 0;
    for (const auto& [key, rest] : s.values)
      if (key == "toolkit-dialog-filter") {
        ++filters;
        ExpectEachPatternOnce(rest);
      }
    EXPECT_GT(filters, 0);
    ide.KeysInFileDialog();
    real_ide::CloseCompletionList(display);
    display.Key("Escape");
    display.WaitFor([](const ProgramState& p) { return p.Value("toolkit-dialog").empty(); },
                    "the dialog gone");
    ide.KeysBackInMain();
  }
  ide.End();
}

// The top-level groups of the project tree as it shows them, root opened.
std::vector<std::string> ShownGroups(const ProgramState& s) {
  std::vector<std::string> groups;
  for (const auto& [key, rest] : s.values) {
    if (key != "project-tree-item") continue;
    std::istringstream in(rest);
    int x = 0, y = 0, w = 0, h = 0;
    in >> x >> y >> w >> h;
    in.get();
    std::string text;
    std::getline(in, text);
    if (text == "Sources" || text == "Header" || text == "Libraries/OBJs" || text == "Installation file")
      groups.push_back(text);
  }
  return groups;
}

// A project with only an installation file gets a source inserted: its
// group stands before the installation file's on that day and the next.
TEST_P(MenusJourney, TheProjectTreesGroupsKeepOneOrderAcrossDays) {
  real_ide::FreshConfigFolder config("menus_tree" + Suffix());
  const std::string folder = mirt_test::MakeTempDir("tree order \xc3\xa4");
  const std::string source = mirt_test::WriteFile(folder + "/first source.c", mirt_test::kHostDebugProgram);
  mirt_test::WriteFile(folder + "/demo.ins", "");
  const std::string project = mirt_test::WriteFile(
      folder + "/\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb5\xd0\xba\xd1\x82.kpj",
      "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nINSFILE=demo.ins\r\n"
      "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nCFLAGS=-g -O0\r\nOBJSUFFIX=o\r\nCARDCLASS=QJX\r\n"
      "CARDNUMBER=0\r\n");
  const std::vector<std::string> kOrder = {"Sources", "Installation file"};
  auto openRoot = [](RealIde& ide) {
    RealDisplay& display = ide.Display();
    ScreenRect root;
    ASSERT_TRUE(real_ide::Reported(display.Sync(), "project-tree-item", kRoot, root));
    display.DoubleClick(root.CenterX(), root.CenterY());
    display.WaitFor([](const ProgramState& p) { return ShownGroups(p).size() >= 2; }, "the groups");
  };
  {
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start({project}));
    ASSERT_TRUE(ide.InsertFileByName(source));
    openRoot(ide);
    const ProgramState s = ide.Display().Sync();
    ide.Display().SavePicture("menus_tree_inserted" + Suffix());
    EXPECT_EQ(ShownGroups(s), kOrder);
    ide.ExitSaving();
  }
  RealIde again(GetParam());
  ASSERT_TRUE(again.Start());
  openRoot(again);
  again.Display().SavePicture("menus_tree_restarted" + Suffix());
  EXPECT_EQ(ShownGroups(again.Display().Sync()), kOrder);
  again.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, MenusJourney,
                         testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
