// Every command a person meets in the IDE's menus and on its tool bar has
// words for the status bar (the prompt) and a tool bar button also a tip:
// the resource strings, or the framework's own for the standard commands.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/shell/command_ids.h"
#include "framework/sec_bmp_mgr_loader.h"
#include "platform/afx/afxstrings.h"
#include "platform/ui/menu.h"
#include "platform/ui/ui.h"
#include "ui_test_support.h"

namespace shell_test {
namespace {

// The menus of the main window alone, of a source window and of the disassembly.
constexpr UINT kMenus[] = {IDR_MAINFRAME, IDR_MIRT2TYPE, IDR_DISASSTYPE};

void CollectCommands(HMENU menu, std::set<UINT>& ids) {
  const int n = ::GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      CollectCommands(sub, ids);
      continue;
    }
    const UINT id = ::GetMenuItemID(menu, i);
    if (id != 0 && id != static_cast<UINT>(-1)) ids.insert(id);
  }
}

// The command's text: "prompt\ntip".
std::string Prompt(UINT id) {
  const std::string text = static_cast<LPCSTR>(afx::FrameworkString(id));
  return text.substr(0, text.find('\n'));
}
std::string Tip(UINT id) {
  const std::string text = static_cast<LPCSTR>(afx::FrameworkString(id));
  const size_t nl = text.find('\n');
  return nl == std::string::npos ? "" : text.substr(nl + 1);
}

TEST(CommandTextsTest, EveryMenuItemHasAPrompt) {
  ui_test::EnsureApp();
  std::set<UINT> ids;
  for (UINT menu : kMenus) {
    HMENU loaded = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(menu));
    ASSERT_NE(loaded, nullptr) << menu;
    CollectCommands(loaded, ids);
    ::DestroyMenu(loaded);
  }
  ASSERT_FALSE(ids.empty());
  for (UINT id : ids) EXPECT_FALSE(Prompt(id).empty()) << "no prompt for command " << id;
}

TEST(CommandTextsTest, EveryToolBarButtonHasATipAndAPrompt) {
  ui_test::EnsureApp();
  SECToolBarResource bar;
  ASSERT_TRUE(SECLoadToolBarResource(MAKEINTRESOURCE(IDR_MAINFRAME), &bar));
  int buttons = 0;
  for (UINT id : bar.ids) {
    if (id == 0) continue;  // a separator
    ++buttons;
    EXPECT_FALSE(Prompt(id).empty()) << "no prompt for button " << id;
    EXPECT_FALSE(Tip(id).empty()) << "no tip for button " << id;
  }
  EXPECT_GT(buttons, 0);
}

}  // namespace
}  // namespace shell_test
