// Journey: the recent projects. Two projects made with New Project in a
// folder named with non-ASCII letters, the first with a blank in its name;
// after a restart that reopens the last one, the Project menu lists both
// (greyed while a project is open), as it does once that project is
// closed, and choosing the first one opens it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::CloseMenus;
using real_ide::FindMenuItem;
using real_ide::MenuItem;
using real_ide::MenuItems;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::ScreenRect;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kFirst = "my app", kSecond = "second";
constexpr long long kFirstRecent = 32808, kLastRecent = 32811, kCloseProject = 32797;

// The recent-project entries of the open Project menu.
std::vector<MenuItem> RecentEntries(const ProgramState& s) {
  std::vector<MenuItem> entries;
  for (const MenuItem& item : MenuItems(s))
    if (item.id >= kFirstRecent && item.id <= kLastRecent) entries.push_back(item);
  return entries;
}

bool Names(const MenuItem& item, const std::string& project) {
  return item.text.find(project + ".kpj") != std::string::npos;
}

class RecentProjectsJourney : public testing::TestWithParam<WindowManager> {
 protected:
  std::string Suffix() const { return GetParam() == WindowManager::kNone ? "" : "_openbox"; }

  // The Project menu opened: its items.
  static std::vector<MenuItem> OpenProjectMenu(RealDisplay& display) {
    return real_ide::OpenMenu(display, "alt+p", kCloseProject);
  }

  // Project > Close Project, keeping the project's changes when asked.
  static void CloseProject(RealIde& ide) {
    RealDisplay& display = ide.Display();
    const std::vector<MenuItem> items = OpenProjectMenu(display);
    const MenuItem* close = FindMenuItem(items, kCloseProject);
    ASSERT_NE(close, nullptr);
    display.Click(close->rect.CenterX(), close->rect.CenterY());
    const ProgramState s = display.WaitFor(
        [](const ProgramState& p) { return p.Find("#32770") != nullptr || p.Value("project-file").empty(); },
        "the project closed or the question to keep its changes");
    if (const WindowState* box = s.Find("#32770")) {
      display.WaitForKeysIn(box->xid, "the keys in the question");
      display.Key("Return");  // Yes: keep them
      display.WaitFor([](const ProgramState& p) { return p.Value("project-file").empty(); },
                      "the project closed");
    }
    ide.KeysBackInMain();
  }

  // Both projects listed, the last made first.
  static void ExpectBothListed(const std::vector<MenuItem>& entries, bool greyed) {
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(Names(entries[0], kSecond)) << entries[0].text;
    EXPECT_TRUE(Names(entries[1], kFirst)) << entries[1].text;
    for (const MenuItem& entry : entries) EXPECT_EQ(entry.greyed, greyed) << entry.text;
  }
};

TEST_P(RecentProjectsJourney, ProjectsMadeWithNewProjectAreListedAfterARestart) {
  real_ide::FreshConfigFolder config("recentprojects" + Suffix());
  const std::string folder =
      mirt_test::MakeTempDir("recent") + "/\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb5\xd0\xba\xd1\x82\xd1\x8b";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  for (const std::string name : {kFirst, kSecond}) {
    ASSERT_EQ(mkdir((folder + "/" + name).c_str(), 0755), 0);
    mirt_test::WriteFile(folder + "/" + name + "/" + name + ".c", "int main(void) { return 0; }\n");
  }
  {
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start());
    ASSERT_TRUE(ide.NewHostProject(folder, kFirst));
    ASSERT_NO_FATAL_FAILURE(CloseProject(ide));
    ASSERT_TRUE(ide.NewHostProject(folder, kSecond));
    ide.ExitSaving();
  }
  RealIde again(GetParam());
  ASSERT_TRUE(again.Start());
  RealDisplay& display = again.Display();
  display.WaitFor(
      [](const ProgramState& p) {
        return p.Value("project-file").find(std::string(kSecond) + ".kpj") != std::string::npos;
      },
      "the last project reopened");
  // Reopened at the start: the same list as after Open Project, greyed
  // while a project is open.
  OpenProjectMenu(display);
  ExpectBothListed(RecentEntries(display.Sync()), true);
  display.SavePicture("recent_projects_reopened" + Suffix());
  CloseMenus(display);
  ASSERT_NO_FATAL_FAILURE(CloseProject(again));
  const std::vector<MenuItem> entries = RecentEntries([&] {
    OpenProjectMenu(display);
    return display.Sync();
  }());
  ExpectBothListed(entries, false);
  display.SavePicture("recent_projects_closed" + Suffix());
  ASSERT_EQ(entries.size(), 2u);
  display.Click(entries[1].rect.CenterX(), entries[1].rect.CenterY());
  ScreenRect root;
  display.WaitFor(
      [&root](const ProgramState& p) {
        return real_ide::Reported(p, "project-tree-item", std::string(kFirst) + ".elf", root);
      },
      "the first project opened from the list");
  again.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, RecentProjectsJourney,
                         testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
