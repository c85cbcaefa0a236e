// Help: every page the program can ask for ships beside it, the Help
// command and a dialog's Help button open their pages in the viewer, and
// the links between the pages lead to pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/command_ids.h"
#include "app/shell/help_topics.h"
#include "framework/sec_tool_bar_manager.h"
#include "framework/sec_tool_bars_dlg.h"
#include "framework/sec_tool_bars_dlg_res.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/ui/help.h"
#include "platform/ui/modal.h"
#include "shell_fixture.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace shell_test {
namespace {

// The help files that ship beside the program.
constexpr const char* kHelpFiles[] = {kProgramHelpFile, "ytn32.chm"};
// The board tools' topics of "ytn32.chm", one per tool dialog's help
// command, and "" for the tools' contents.
constexpr const char* kBoardToolTopics[] = {
    "",
    "ytn32_help_insfile.htm",
    "ytn32_help_memory.htm",
    "ytn32_help_eeprom.htm",
    "ytn32_help_macro.htm",
    "ytn32_help_debugging.htm",
    "ytn32_help_cpu.htm",
    "ytn32_help_interrupt.htm",
    "ytn32_help_led.htm",
    "ytn32_help_serialinterface.htm",
    "ytn32_help_task.htm",
    "ytn32_help_timedate.htm",
    "ytn32_help_timer.htm",
};

std::string InProgramDir(const std::string& name) { return plat::JoinPath(mirt_test::ProgramDir(), name); }

// Reads the whole file as bytes, with no line-end translation; a file that cannot be opened yields
// an empty string, which then fails the title check instead of throwing.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The help records made since the last clear: the pages shown.
std::vector<std::string> HelpPagesShown() {
  std::vector<std::string> pages;
  // Only help records with a true result are counted, so a request the viewer did not show is left
  // out; each record's caption holds the shown page's path.
  for (const plat::ModalRecord& r : plat::ModalRecords())
    if (r.kind == "help" && r.result) pages.push_back(r.caption);
  return pages;
}

TEST(HelpPages, EveryTopicTheProgramAsksForIsAPage) {
  const std::string program = InProgramDir(kProgramHelpFile);
  // A null topic asks for the file's contents page; an empty result means no page was resolved for
  // it.
  EXPECT_NE(mirt_ui::ResolveHelpPage(program.c_str(), nullptr), "") << "the Help command's contents";
  for (const HelpContextTopic& t : HelpContextTopics())
    EXPECT_NE(mirt_ui::ResolveHelpPage(program.c_str(), t.topic), "") << t.context << " " << t.topic;
  const std::string tools = InProgramDir("ytn32.chm");
  // The empty entry of kBoardToolTopics stands for the tools' contents and is passed as null, the
  // same way the Help command asks for the program file's contents.
  for (const char* topic : kBoardToolTopics)
    EXPECT_NE(mirt_ui::ResolveHelpPage(tools.c_str(), *topic ? topic : nullptr), "") << topic;
}

TEST(HelpPages, LinksLeadToPagesAndEveryPageHasATitle) {
  // The capture stops at a quote or '#', so "page.htm#part" is checked as page.htm, and a link
  // that is only "#part" does not match at all.
  const std::regex link("href=\"([^\"#]+)");
  const std::regex title("<title>[^<]+</title>");
  for (const char* file : kHelpFiles) {
    // Each help file is a folder beside the program: its .htm entries are listed with
    // directory_iterator, and link targets are joined onto it with "/".
    const std::string folder = InProgramDir(file);
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".htm") continue;
      ++pages;
      const std::string text = ReadText(entry.path().string());
      EXPECT_TRUE(std::regex_search(text, title)) << entry.path();
      // Each link is taken as a path relative to the help folder, so a link into a subfolder must
      // name that subfolder.
      for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m)
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + (*m)[1].str()))
            << entry.path() << " -> " << (*m)[1];
    }
    // More than one page is required, so a folder holding only its contents page fails.
    EXPECT_GT(pages, 1) << file;
  }
}

TEST_F(ShellTest, TheHelpCommandOpensTheContentsInTheViewer) {
  Start();
  // Clearing the records first means HelpPagesShown sees only what this command opens.
  plat::ClearModalRecords();
  frame->SendMessage(WM_COMMAND, ID_HELP_MIRT);
  EXPECT_TRUE(ui_test::TakeMessageBoxTexts().empty()) << "no \"IE4 is necessary for help display\"";
  ASSERT_EQ(HelpPagesShown().size(), 1u);
  EXPECT_EQ(HelpPagesShown()[0], InProgramDir(kProgramHelpFile) + "/index.htm");
  // The viewer is found by its window class; it outlives the command, so it can still be checked,
  // pictured and closed here.
  HWND viewer = FindWindow("MirtHelpWindow", nullptr);
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(IsWindowVisible(viewer));
  EXPECT_NE(mirt_ui::ShownHelpText(viewer).find("MIRT Help"), std::string::npos);
  char caption[256] = "";
  GetWindowText(viewer, caption, sizeof caption);
  EXPECT_STREQ(caption, "MIRT Help") << "the page's title, not its path";
  Picture(viewer, "help_viewer");
  SendMessage(viewer, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(viewer));
  Close();
}

TEST_F(ShellTest, TheToolbarsDialogsHelpButtonOpensItsPage) {
  Start();
  // The toolbars dialog needs the frame's control bar manager as an SECToolBarManager; a null cast
  // stops the test before the dialog is run.
  auto* manager = dynamic_cast<SECToolBarManager*>(frame->GetControlBarManager());
  ASSERT_NE(manager, nullptr);
  plat::ClearModalRecords();
  // The queued action runs on the dialog once it is up: Help first, then Cancel, which ends the
  // dialog so SECRunToolBarsDialog returns.
  plat::PushDialogAction([](HWND h) {
    ui_test::PressButton(h, IDC_SEC_HELP);
    ui_test::PressButton(h, IDCANCEL);
  });
  SECRunToolBarsDialog(manager);
  ASSERT_EQ(HelpPagesShown().size(), 1u);
  // The dialog's Help button opens a page of the program's own help file, not of ytn32.chm.
  EXPECT_EQ(HelpPagesShown()[0], InProgramDir(kProgramHelpFile) + "/toolbars.htm");
  EXPECT_NE(mirt_ui::ShownHelpText(FindWindow("MirtHelpWindow", nullptr)).find("Toolbars dialog"),
            std::string::npos);
  Close();
}

}  // namespace
}  // namespace shell_test
