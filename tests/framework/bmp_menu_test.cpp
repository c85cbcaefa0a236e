// Bitmap menus: which items become owner-drawn, mnemonics and the answer to a
// menu character, measuring and drawing items into an image, items owned by
// other code, and the menus restored when the plug-in goes.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "framework/sec_bmp_menu_plug_in.h"
#include "framework/sec_bmp_menu_rules.h"
#include "framework/sec_bmp_mgr.h"
#include "frames_fixture.h"
#include "platform/ui/cdc.h"
#include "platform/ui/menu.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace frames_test {
namespace {

// A string item converts only when the plug-in owns it. The kSysClose id is refused while the
// larger 0xFF00 is accepted. Separators, bitmaps, items already owner-drawn, and foreign items all
// stay as they are.
TEST(BmpMenuRules, StringItemsOfOursBecomeOwnerDrawn) {
  constexpr UINT kCommand = 32790;
  constexpr UINT kSysClose = 0xF060;
  constexpr UINT kAboveSystem = 0xFF00;
  struct Case {
    UINT type;
    UINT id;
    SECMenuItemOwner owner;
    BOOL converts;
  };
  const Case cases[] = {
      {MFT_STRING, kCommand, SECMenuItemOwner::kOurs, TRUE},
      {MFT_STRING, kAboveSystem, SECMenuItemOwner::kOurs, TRUE},
      {MFT_STRING, kSysClose, SECMenuItemOwner::kOurs, FALSE},
      {MFT_SEPARATOR, 0, SECMenuItemOwner::kOurs, FALSE},
      {MFT_BITMAP, kCommand, SECMenuItemOwner::kOurs, FALSE},
      {MFT_OWNERDRAW, kCommand, SECMenuItemOwner::kOurs, FALSE},
      {MFT_STRING, kCommand, SECMenuItemOwner::kForeign, FALSE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SECBmpMenuConverts(c.type, c.id, c.owner), c.converts) << c.type << "/" << c.id;
}

// "&&" is an escaped ampersand, not a mnemonic, so "A&&B" has none, while "&&x &Y" skips to 'Y'
// and lowers it to 'y'. A trailing '&' with no letter after it gives 0.
TEST(BmpMenuRules, MnemonicIsTheLoweredLetterAfterTheFirstSingleAmpersand) {
  struct Case {
    const char* text;
    int mnemonic;
  };
  const Case cases[] = {
      {"&File", 'f'},   {"Save &As...\tCtrl+S", 'a'}, {"A&&B", 0}, {"&&x &Y", 'y'}, {"none", 0},
      {"trailing&", 0}, {"\xC4&\xC4nderung", 0xE4}};
  for (const Case& c : cases) EXPECT_EQ(SECMenuMnemonic(c.text), c.mnemonic) << c.text;
}

// With no tab in the text, the whole text is the label and the accelerator is empty.
TEST(BmpMenuRules, LabelAndAcceleratorSplitAtTheFirstTab) {
  const SECMenuLabel withKey = SECSplitMenuLabel("&Open...\tCtrl+O");
  EXPECT_STREQ(withKey.strLabel, "&Open...");
  EXPECT_STREQ(withKey.strAccel, "Ctrl+O");
  const SECMenuLabel plain = SECSplitMenuLabel("E&xit");
  EXPECT_STREQ(plain.strLabel, "E&xit");
  EXPECT_TRUE(plain.strAccel.IsEmpty());
}

// The high word carries the action and the low word the item position, as WM_MENUCHAR expects. A
// single match executes whatever is highlighted. With several matches the next one after the
// highlight is selected, so with matches {1, 4}: no highlight gives 1, highlight 1 gives 4, and
// highlight 4 wraps to 1.
TEST(BmpMenuRules, MenuCharExecutesOneMatchAndSelectsAmongSeveral) {
  constexpr LRESULT kExecute = 0x20000, kSelect = 0x30000;
  struct Case {
    std::vector<int> matches;
    int hilite;
    LRESULT result;
  };
  const Case cases[] = {
      {{}, -1, 0},
      {{3}, -1, kExecute | 3},
      {{3}, 5, kExecute | 3},
      {{1, 4}, -1, kSelect | 1},
      {{1, 4}, 1, kSelect | 4},
      {{1, 4}, 4, kSelect | 1},  // past the last match: back to the first
  };
  for (const Case& c : cases) EXPECT_EQ(SECBmpMenuCharResult(c.matches, c.hilite), c.result) << c.hilite;
}

// Width is text + image + 30: 80 + 16 + 30 = 126. Height is the largest of the menu height, image
// height + 4 and text height: max(18, 19, 13) = 19, max(25, 19, 13) = 25, max(18, 19, 30) = 30.
TEST(BmpMenuRules, ItemIsAsHighAsTheMenuOrImageAndWiderThanItsText) {
  const CSize image(16, 15);
  constexpr int kMenuHeight = 18;
  EXPECT_EQ(SECBmpMenuItemSize(CSize(80, 13), image, kMenuHeight), CSize(80 + 16 + 30, 19));
  EXPECT_EQ(SECBmpMenuItemSize(CSize(80, 13), image, 25), CSize(126, 25));
  EXPECT_EQ(SECBmpMenuItemSize(CSize(80, 30), image, kMenuHeight), CSize(126, 30));
}

// A frame with bitmap menus and a popup of the sheet menu to show.
class BmpMenuTest : public WorkbookTest {
 protected:
  void SetUp() override {
    WorkbookTest::SetUp();
    plugIn = new SECBmpMenuPlugIn;
    book->SetPlugIn(plugIn);
    menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_FRAMES_SHEET));
    // The popup then holds New (0), Close (1), Test (2), a separator (3) and System Close (4), the
    // last one with the refused kSysClose id.
    popup = ::GetSubMenu(menu, 0);  // "&New", "&Close"
    ::AppendMenu(popup, MF_STRING, ID_FRAMES_COMMAND, "&Test\tCtrl+T");
    ::AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    ::AppendMenu(popup, MF_STRING, 0xF060, "System &Close");
  }
  void TearDown() override {
    book->SetPlugIn(nullptr);
    ::DestroyMenu(menu);
    WorkbookTest::TearDown();
  }
  // The high word of lParam is the system-menu flag; FALSE here marks an ordinary popup.
  void Open() { book->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, FALSE)); }
  MENUITEMINFO Item(int pos) {
    MENUITEMINFO mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
    ::GetMenuItemInfo(popup, pos, TRUE, &mii);
    return mii;
  }
  SECBmpMenuPlugIn* plugIn = nullptr;
  HMENU menu = nullptr;
  HMENU popup = nullptr;
};

TEST_F(BmpMenuTest, OpeningAPopupConvertsItsStringItemsOnly) {
  Open();
  // New, Close and Test convert. The separator and the kSysClose item do not.
  EXPECT_EQ(plugIn->GetConvertedCount(popup), 3);
  const bool drawn[] = {true, true, true, false, false};  // New, Close, Test, separator, system
  for (int i = 0; i < 5; ++i) EXPECT_EQ((Item(i).fType & MFT_OWNERDRAW) != 0, drawn[i]) << i;
  // Opening it again converts nothing twice.
  Open();
  EXPECT_EQ(plugIn->GetConvertedCount(popup), 3);
  // The system menu is left alone.
  book->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, TRUE));
  EXPECT_EQ(plugIn->GetConvertedCount(popup), 3);
}

// The foreign item's measure comes back with width 0, so the plug-in leaves its size alone.
// Reopening neither takes it over nor changes the count of converted items.
TEST_F(BmpMenuTest, ItemsOwnerDrawnByOthersAreNeverTakenOver) {
  constexpr UINT kOtherId = 32800;
  constexpr ULONG_PTR kOtherData = 0x1234;
  ::AppendMenu(popup, MF_OWNERDRAW, kOtherId, reinterpret_cast<LPCSTR>(kOtherData));
  Open();
  EXPECT_TRUE(plugIn->IsForeignItem(kOtherId));
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, kOtherId, 0, 0, kOtherData};
  book->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  EXPECT_EQ(mis.itemWidth, 0u);
  Open();
  EXPECT_TRUE(plugIn->IsForeignItem(kOtherId));
  EXPECT_EQ(plugIn->GetConvertedCount(popup), 3);
}

// Matching ignores case, so 'N' finds New's mnemonic 'n' at position 0 and executes it (0x20000 |
// 0). 't' matches Test (2) and Tile (5); with nothing highlighted the first is selected (0x30002).
// 'z' matches nothing and gives 0.
TEST_F(BmpMenuTest, MenuCharExecutesOrSelectsByMnemonic) {
  ::AppendMenu(popup, MF_STRING, ID_FRAMES_COMMAND + 1, "&Tile");
  Open();
  // "n" is New's alone; "t" is Test's and Tile's.
  EXPECT_EQ(book->SendMessage(WM_MENUCHAR, MAKEWPARAM('N', MF_POPUP), reinterpret_cast<LPARAM>(popup)),
            0x20000);
  EXPECT_EQ(book->SendMessage(WM_MENUCHAR, MAKEWPARAM('t', MF_POPUP), reinterpret_cast<LPARAM>(popup)),
            0x30002);
  EXPECT_EQ(book->SendMessage(WM_MENUCHAR, MAKEWPARAM('z', MF_POPUP), reinterpret_cast<LPARAM>(popup)), 0);
}

TEST_F(BmpMenuTest, ItemsAreMeasuredAndDrawnWithTheAcceleratorRightAligned) {
  Open();
  const MENUITEMINFO test = Item(2);
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, test.wID, 0, 0, test.dwItemData};
  EXPECT_EQ(book->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), TRUE);
  // 30 + 16 is the padding plus the image width from the size rule, so a larger width means room
  // for the text.
  EXPECT_GT(static_cast<int>(mis.itemWidth), 30 + 16);
  EXPECT_GE(static_cast<int>(mis.itemHeight), ::GetSystemMetrics(SM_CYMENU));

  constexpr int kWidth = 220;
  const int height = static_cast<int>(mis.itemHeight);
  CClientDC screen(book);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, kWidth, 2 * height);
  CBitmap* old = memory.SelectObject(&bitmap);
  // Row 0 is drawn plain and row 1 selected, one above the other in the same bitmap.
  for (int row = 0; row < 2; ++row) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = test.wID;
    dis.itemState = row == 0 ? 0 : ODS_SELECTED;
    dis.hwndItem = reinterpret_cast<HWND>(popup);
    dis.hDC = memory.GetSafeHdc();
    dis.rcItem = CRect(0, row * height, kWidth, (row + 1) * height);
    dis.itemData = test.dwItemData;
    book->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  }
  QImage image(kWidth, 2 * height, QImage::Format_RGB32);
  for (int y = 0; y < 2 * height; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const COLORREF c = memory.GetPixel(x, y);
      image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  memory.SelectObject(old);
  image.save(QString::fromStdString(mirt_test::PicturePath("frames_bitmap_menu")));

  const auto at = [&](int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  };
  // Plain row on the menu colour, selected row on the highlight.
  EXPECT_EQ(at(kWidth - 2, height / 2), ::GetSysColor(COLOR_MENU));
  EXPECT_EQ(at(kWidth - 2, height + height / 2), ::GetSysColor(COLOR_HIGHLIGHT));
  // The accelerator's text ends before the 23-pixel gap on the right.
  int lastText = -1;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < height; ++y)
      if (at(x, y) == ::GetSysColor(COLOR_MENUTEXT)) lastText = x;
  EXPECT_GT(lastText, kWidth / 2);
  EXPECT_LT(lastText, kWidth - 23);
}

TEST_F(BmpMenuTest, MenusShowTheirTextsAgainWhenThePlugInGoes) {
  Open();
  book->SetPlugIn(nullptr);
  const char* const texts[] = {"&New", "&Close", "&Test\tCtrl+T"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Item(i).fType & MFT_OWNERDRAW, 0u) << i;
    char text[64] = {};
    ::GetMenuString(popup, i, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, texts[i]);
  }
}

// CleanUp drops the record of a menu whose handle is destroyed, so its count falls from 1 to 0.
TEST_F(BmpMenuTest, CleanUpForgetsMenusThatAreGone) {
  HMENU other = ::CreatePopupMenu();
  ::AppendMenu(other, MF_STRING, ID_FRAMES_COMMAND, "&Gone");
  book->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(other), 0);
  EXPECT_EQ(plugIn->GetConvertedCount(other), 1);
  ::DestroyMenu(other);
  plugIn->CleanUp();
  EXPECT_EQ(plugIn->GetConvertedCount(other), 0);
}

// The image column: the store's image as it is, embossed when disabled, on
// a dithered background when checked; with own check bitmaps a checked radio
// item without an image shows the radio dot.
TEST_F(BmpMenuTest, ToolBarImagesAreDrawnInTheImageColumn) {
  // The plug-in is replaced with one built with TRUE, which the legend above ties to its own check
  // bitmaps.
  book->SetPlugIn(plugIn = new SECBmpMenuPlugIn(TRUE));
  SECBmpMgr* store = new SECBmpMgr;
  ASSERT_TRUE(store->AddToolBar(MAKEINTRESOURCE(IDR_FRAMES_TOOLS)));
  plugIn->SetBmpMgr(store);
  // The count must still reach the plug-in's own reference, which the GetBmpMgr check below
  // confirms.
  store->Release();  // the plug-in holds its own reference
  ASSERT_EQ(plugIn->GetBmpMgr(), store);
  EXPECT_TRUE(store->IsKeepBoth());
  constexpr int kNewPos = 0, kTestPos = 2;  // images 0 (New) and 1 (Test)
  constexpr UINT kTilePos = 5;              // no image
  ::AppendMenu(popup, MF_STRING, ID_FRAMES_COMMAND + 1, "&Tile");
  MENUITEMINFO radio{};
  radio.cbSize = sizeof(radio);
  radio.fMask = MIIM_TYPE;
  radio.fType = MFT_STRING | MFT_RADIOCHECK;
  radio.dwTypeData = const_cast<LPSTR>("&Tile");
  ::SetMenuItemInfo(popup, kTilePos, TRUE, &radio);
  Open();
  // Rows: legend of a row: item position, its state.
  struct Row {
    int pos;
    UINT state;
  };
  // Each row draws one item in one state: New enabled, Test disabled, Test checked, and Tile
  // checked.
  const Row rows[] = {{kNewPos, 0}, {kTestPos, ODS_GRAYED}, {kTestPos, ODS_CHECKED}, {kTilePos, ODS_CHECKED}};
  constexpr int kWidth = 180;
  // The row is as high as the size rule gives for the 15-pixel image: at least 15 + 4.
  const int height = std::max(::GetSystemMetrics(SM_CYMENU), 15 + 4);
  CClientDC screen(book);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, kWidth, static_cast<int>(std::size(rows)) * height);
  CBitmap* old = memory.SelectObject(&bitmap);
  for (size_t r = 0; r < std::size(rows); ++r) {
    const MENUITEMINFO item = Item(rows[r].pos);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = item.wID;
    dis.itemState = rows[r].state;
    dis.hwndItem = reinterpret_cast<HWND>(popup);
    dis.hDC = memory.GetSafeHdc();
    dis.rcItem = CRect(0, static_cast<int>(r) * height, kWidth, static_cast<int>(r + 1) * height);
    dis.itemData = item.dwItemData;
    book->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  }
  // The strip as loaded, to compare with.
  HBITMAP strip = nullptr;
  int index = -1;
  ASSERT_TRUE(store->GetImage(ID_FILE_NEW, strip, index, TRUE));
  CDC stripDC;
  stripDC.CreateCompatibleDC(&screen);
  HGDIOBJ oldStrip = stripDC.SelectObject(strip);
  // The image sits 3 pixels in (item edge, box edge, box border) and is centred in its box.
  constexpr int kImageX = 3;
  // The 19-pixel box is centred in the row, and the image sits 2 pixels below the box's top. For
  // example, a row height of 20 gives (20 - 19) / 2 + 2 = 2.
  const int imageY = (height - (15 + 4)) / 2 + 2;
  const CSize image(16, 15);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE), hilite = ::GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = ::GetSysColor(COLOR_BTNSHADOW), menuColour = ::GetSysColor(COLOR_MENU);
  int same = 0, embossedOther = 0, shadowed = 0, dithered = 0;
  for (int y = 0; y < image.cy; ++y)
    for (int x = 0; x < image.cx; ++x) {
      const COLORREF newPixel = stripDC.GetPixel(x, y);
      // Test's image follows New's in the strip, one image width to the right.
      const COLORREF testPixel = stripDC.GetPixel(image.cx + x, y);
      same += memory.GetPixel(kImageX + x, imageY + y) == newPixel;
      const COLORREF disabled = memory.GetPixel(kImageX + x, height + imageY + y);
      embossedOther += disabled != menuColour && disabled != hilite && disabled != shadow;
      shadowed += disabled == shadow;
      const COLORREF checked = memory.GetPixel(kImageX + x, 2 * height + imageY + y);
      // Dithering is counted only where Test's own pixel is the button face, since those are the
      // places the checked background can show through.
      if (testPixel == face) dithered += checked == hilite;
    }
  EXPECT_EQ(same, image.cx * image.cy);  // enabled: the image itself
  EXPECT_EQ(embossedOther, 0);           // disabled: only the emboss colours
  EXPECT_GT(shadowed, 0);
  EXPECT_GT(dithered, 0);  // checked: its background dithered with the highlight
  // The radio dot: 2 + 4 + 4 + 4 + 2 pixels in the menu text colour, where the image goes.
  constexpr int kDotPixels = 16;
  int dot = 0;
  for (int y = 0; y < image.cy; ++y)
    for (int x = 0; x < image.cx; ++x)
      dot += memory.GetPixel(kImageX + x, 3 * height + imageY + y) == ::GetSysColor(COLOR_MENUTEXT);
  EXPECT_EQ(dot, kDotPixels);
  stripDC.SelectObject(oldStrip);
  QImage picture(kWidth, static_cast<int>(std::size(rows)) * height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < kWidth; ++x) {
      const COLORREF c = memory.GetPixel(x, y);
      picture.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  memory.SelectObject(old);
  picture.save(QString::fromStdString(mirt_test::PicturePath("frames_bitmap_menu_images")));
}

}  // namespace
}  // namespace frames_test
