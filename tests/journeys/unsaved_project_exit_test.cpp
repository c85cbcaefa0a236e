// Journey: a project made with New Project, a file inserted into it, and
// File > Exit answering No to saving the project. The project's file was
// never written; the next start opens no project and shows no error, and
// New Project offers itself again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kProjectName = "never saved";
constexpr auto kInserted = "extra.c";
constexpr auto kMessageBoxClass = "#32770";
constexpr long long kNewProject = 32792;  // the Project menu's New Project

// The question box that is up answered No (its button's letter), and the
// program's end.
void AnswerNoAndEnd(RealDisplay& display, const std::string& what) {
  const ProgramState s =
      display.WaitFor([](const ProgramState& p) { return p.Find(kMessageBoxClass) != nullptr; }, what);
  const WindowState* box = s.Find(kMessageBoxClass);
  ASSERT_NE(box, nullptr);
  display.WaitForKeysIn(box->xid, what);
  display.Key("n");
  ASSERT_TRUE(display.WaitForExit());
}

TEST(UnsavedProjectExitJourney, TheNextStartOpensNoProjectAndShowsNoError) {
  real_ide::FreshConfigFolder config("unsavedexit");
  const std::string folder = mirt_test::MakeTempDir("unsavedexit");
  const std::string projectFolder = folder + "/" + kProjectName;
  mirt_test::WriteFile(projectFolder + "/" + kProjectName + ".c", "int main(void) { return 0; }\n");
  mirt_test::WriteFile(projectFolder + "/" + kInserted, "int extra;\n");
  const std::string projectFile = projectFolder + "/" + kProjectName + ".kpj";
  {
    RealIde ide(WindowManager::kNone);
    ASSERT_TRUE(ide.Start());
    RealDisplay& display = ide.Display();
    ASSERT_TRUE(ide.NewHostProject(folder, kProjectName));
    ASSERT_TRUE(ide.InsertFileByName(projectFolder + "/" + kInserted));
    ide.KeysBackInMain();
    display.Key("alt+f");
    display.Key("Up");  // from the first item to the last: Exit
    display.Key("Return");
    AnswerNoAndEnd(display, "the question to save the project");
    ASSERT_FALSE(HasFailure());
  }
  ASSERT_FALSE(std::filesystem::exists(projectFile));

  RealDisplay again(WindowManager::kNone);
  ASSERT_TRUE(again.Start(mirt_test::ProgramDir() + "/mirt2")) << again.Error();
  again.WaitFor(
      [](const ProgramState& p) {
        const WindowState* main = real_ide::MainWindowOf(p);
        return p.Find(kMessageBoxClass) != nullptr || (main != nullptr && main->visible);
      },
      "the main window or a box", real_ide::kStartWaitMs);
  const ProgramState s = again.Sync();
  again.SavePicture("journey_unsaved_project_exit_next_start");
  const WindowState* box = s.Find(kMessageBoxClass);
  EXPECT_EQ(box, nullptr) << "a box at the start: " << (box ? box->text : "");
  EXPECT_EQ(s.Value("project-file"), "");

  // New Project is there for no open project only: the Project menu offers it.
  again.WaitForKeysIn(real_ide::MainWindowXid(s), "the keys in the main window");
  again.Key("alt+p");
  const ProgramState menu = again.WaitFor(
      [](const ProgramState& p) {
        return real_ide::FindMenuItem(real_ide::MenuItems(p), kNewProject) != nullptr;
      },
      "the Project menu");
  const std::vector<real_ide::MenuItem> items = real_ide::MenuItems(menu);
  const real_ide::MenuItem* item = real_ide::FindMenuItem(items, kNewProject);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->greyed) << "New Project is greyed: the program holds a project open";
  again.Key("Escape");
}

}  // namespace
