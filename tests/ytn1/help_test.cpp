// Help of the board tools: the product folder's help file, else the one
// beside the program, shown in the help viewer; "Help File Error" when a
// topic cannot be shown.
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "tests/support/test_support.h"
#include "../platform/ui/ui_test_support.h"
#include "ytn1/help_viewer.h"
#include "ytn1/settings_state.h"
#include "ytn1/ytn1.h"

namespace {

TEST(HelpTest, TheProductFoldersHelpElseTheOneBesideTheProgram) {
  ui_test::EnsureApp();
  ytn1::LibraryStartup();
  ytn1::HelpRequests().clear();
  plat::ClearMessageBoxRecords();
  // No product folder of its own: the help file beside the program.
  ShowHelpFile("ytn32.chm", "ytn32_help_memory.htm", 0);
  ASSERT_EQ(ytn1::HelpRequests().size(), 1u);
  EXPECT_EQ(ytn1::HelpRequests()[0].file, plat::JoinPath(plat::ProgramDir(), "ytn32.chm"));
  EXPECT_EQ(ytn1::HelpRequests()[0].topic, "ytn32_help_memory.htm");
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
  // A topic the file does not have.
  ShowHelpFile("ytn32.chm", "ytn32_help_none.htm", 0);
  ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
  EXPECT_EQ(plat::MessageBoxRecords()[0].text, "Help File Error");

  // A product folder with its own help.
  std::string product = mirt_test::MakeTempDir("product");
  mirt_test::WriteFile(product + "/help/ytn32.chm/index.htm", "<p>product</p>");
  SetYtn32Path(product.c_str());
  plat::ClearMessageBoxRecords();
  EXPECT_EQ(ShowHelpFile("ytn32.chm", "", 0), 0);
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
  EXPECT_EQ(ytn1::HelpRequests().back().file, product + "\\help\\ytn32.chm");
  EXPECT_EQ(ytn1::HelpRequests().back().topic, "");
  SetYtn32Path("\\");
}

}  // namespace
