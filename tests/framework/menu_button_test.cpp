// Menu buttons (text buttons that drop a menu) and the menu-template walk
// the menu bar builds them from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sec_std_btn_menu.h"
#include "framework/sec_std_btn_menu_template.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "tool_bar_fixture.h"
#include "ui_test_support.h"

using namespace tb_test;

namespace {

// A menu template: "&File" (popup: "&Open" 10, separator, "E&xit" 11), "&Edit" (popup: "&Undo" 20),
// "&Help" 30.
class MenuTemplate {
 public:
  // Writes the levels in order, with a popup's items straight after it; MF_END on an item closes
  // the level it is in, so "E&xit" closes File, "&Undo" closes Edit and "&Help" closes the top
  // level.
  MenuTemplate() {
    Popup("&File");
    Item(0, 10, "&Open");
    // Flags 0, id 0 and empty text make the separator that BuildsPopupsWithSeparators expects to
    // find as MF_SEPARATOR at position 1.
    Item(0, 0, "");
    Item(MF_END, 11, "E&xit");
    Popup("&Edit");
    Item(MF_END, 20, "&Undo");
    Item(MF_END, 30, "&Help");
  }
  const BYTE* begin() const { return bytes.data(); }
  const BYTE* end() const { return bytes.data() + bytes.size(); }
  std::vector<BYTE> bytes;

 private:
  // Stores each WORD low byte first, so the template's layout does not depend on the host's byte
  // order.
  void Word(WORD w) {
    bytes.push_back(static_cast<BYTE>(w));
    bytes.push_back(static_cast<BYTE>(w >> 8));
  }
  // The cast through unsigned char stops bytes above 0x7F from sign-extending into the high byte;
  // with its closing zero word, "&File" takes 6 words, which is 12 bytes.
  void Text(const char* s) {
    for (; *s; ++s) Word(static_cast<unsigned char>(*s));
    Word(0);
  }
  // A popup entry has a flags word but no id word, so its text starts 2 bytes in; the offset 2 + 2
  // * 6 in BuildsPopupsWithSeparators relies on this.
  void Popup(const char* text) {
    Word(MF_POPUP);
    Text(text);
  }
  void Item(WORD flags, WORD id, const char* text) {
    Word(flags);
    Word(id);
    Text(text);
  }
};

}  // namespace

TEST(MenuTemplateTest, FindsItemsOfALevelAndSkipsPopups) {
  MenuTemplate menu;
  struct Case {
    int n;
    BOOL found;
    std::string text;
  };
  const Case cases[] = {{0, TRUE, "&File"}, {1, TRUE, "&Edit"}, {2, TRUE, "&Help"}, {3, FALSE, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const BYTE* p = menu.begin();
    // FindTemplateItem moves p onto the n-th top-level item and passes over each popup's whole
    // nested level; n = 3 is one past "&Help", the last item.
    EXPECT_EQ(FindTemplateItem(p, menu.end(), c.n), c.found);
    if (c.found) {
      EXPECT_EQ(TemplateItemText(p, menu.end()), c.text);
    }
  }
  // A template cut inside a text ends the walk instead of reading past it.
  const BYTE* p = menu.begin();
  // The text of "&File" starts at byte 2 and uses two bytes per character, so the end at byte 7
  // falls inside "i", item 0's text never ends, and item 1 is never reached.
  EXPECT_FALSE(FindTemplateItem(p, menu.begin() + 7, 1));
}

TEST(MenuTemplateTest, BuildsPopupsWithSeparators) {
  ui_test::EnsureApp();
  MenuTemplate menu;
  const BYTE* p = menu.begin();
  ASSERT_TRUE(FindTemplateItem(p, menu.end(), 0));
  p += 2 + 2 * 6;  // past the popup's flags and "&File"
  // Reads one level starting at p and leaves p after that level's MF_END item, which the "&Edit"
  // check below relies on.
  HMENU popup = BuildPopupFromTemplate(p, menu.end());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(::GetMenuItemCount(popup), 3);
  EXPECT_EQ(::GetMenuItemID(popup, 0), 10u);
  EXPECT_EQ(::GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(::GetMenuItemID(popup, 2), 11u);
  EXPECT_EQ(TemplateItemText(p, menu.end()), "&Edit");  // p stands after the level
  ::DestroyMenu(popup);
  // The File level's items start at byte 14 ("&Open" has flags at 14, id at 16, text from 18), so
  // an end at byte 20 cuts into that text and gives no menu rather than a partial one.
  const BYTE* cut = menu.begin() + 2 + 2 * 6;
  EXPECT_EQ(BuildPopupFromTemplate(cut, menu.begin() + 20), nullptr);
}

TEST(MenuButtonTest, MnemonicIsTheLowercaseCharacterAfterTheFirstAmpersand) {
  struct Case {
    const char* text;
    int mnemonic;
  };
  // An ampersand with nothing after it gives 0, as does text with no ampersand; a byte above 0x7F
  // is lowercased too and comes back as a positive int (0xC4 becomes 0xE4), not a negative char
  // value.
  const Case cases[] = {{"&File", 'f'}, {"E&xit", 'x'}, {"Edit&", 0}, {"Help", 0}, {"&\xC4nderung", 0xE4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SECTBMenuBtn btn;
    btn.m_strText = c.text;
    btn.ComputeMnemonic();
    EXPECT_EQ(btn.m_nMnemonic, c.mnemonic);
  }
}

TEST_F(ToolBarTest, AMenuButtonDropsItsMenuInsteadOfACommand) {
  static const char kText[] = "&File";
  // The map makes the button for kIdOther a SECTBMenuBtn and passes its text by pointer, so kText
  // is static and outlives the bar.
  static const SECBtnMapEntry kMap[] = {
      {SEC_BUTTON_CLASS(SECTBMenuBtn), kIdOther, 0, {7, 9, reinterpret_cast<UINT_PTR>(kText), 0, 0}}, {}};
  SECCustomToolBar* bar = MakeBar(kBarId);
  bar->SetButtonMap(kMap);
  const UINT ids[] = {kIdNew, kIdOther};
  bar->SetButtons(ids, 2);
  Layout();
  auto* menu = static_cast<SECTBMenuBtn*>(bar->GetBtn(1));
  EXPECT_EQ(menu->m_nType, SECBtnMenu);
  EXPECT_EQ(menu->m_nMnemonic, 'f');
  EXPECT_GT(menu->m_cx, 10);
  EXPECT_NE(menu->m_cx, bar->GetButtonWidth());  // measured from its text
  frame->record = true;
  Click(bar, Centre(bar, 1));
  // The click reaches the frame only as a SEC_TBN_MENUDROPDOWN notification, and no command is
  // recorded.
  ExpectLog({{WM_NOTIFY, static_cast<WPARAM>(static_cast<UINT>(SEC_TBN_MENUDROPDOWN))}});
  EXPECT_EQ(frame->commands[3], 0);
  EXPECT_EQ(bar->GetDropDownButton(), 1);
  EXPECT_EQ(bar->GetFirstMenuButton(), 1);
  // The bar has one menu button, so there is no next one and the result is -1.
  EXPECT_EQ(bar->GetNextMenuButton(TRUE), -1);
  // Closing the drop-down clears the dropped index back to -1.
  bar->DropDownClosed();
  EXPECT_EQ(bar->GetDropDownButton(), -1);
  Picture(bar, "menu_button");
}
