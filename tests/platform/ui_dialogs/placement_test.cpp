// Where a dialog opens: its template's position from its owner's client
// area, centred on the owner with DS_CENTER, and always wholly on screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../ui/ui_test_support.h"
#include "platform/ui/commdlg.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui.h"
#include "tests/support/test_support.h"

namespace {

// The template's size in dialog units; the dialog's font converts these to pixels.
constexpr short kWidthUnits = 120, kHeightUnits = 50;
// The owner's screen position and size in pixels, applied in SetUp.
constexpr int kOwnerX = 100, kOwnerY = 60, kOwnerWidth = 500, kOwnerHeight = 400;
constexpr short kFarUnits = 5000;  // far beyond the screen's right and bottom edges

// Returns TRUE only for WM_INITDIALOG, so the default focus is set. Every other message gets FALSE
// and is left to the default handling.
INT_PTR CALLBACK PlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Builds a template with the fixed size and caption at (x, y) in dialog units. extraStyle adds
// flags such as DS_CENTER.
DialogTemplate Template(short x, short y, DWORD extraStyle) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | extraStyle;
  t.x = x;
  t.y = y;
  t.cx = kWidthUnits;
  t.cy = kHeightUnits;
  t.caption = "Placed";
  return t;
}

class DialogPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = ui_test::MakeTop(kOwnerWidth, kOwnerHeight, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // MakeTop sets only a size, so MoveWindow puts the owner at a known place.
    MoveWindow(owner, kOwnerX, kOwnerY, kOwnerWidth, kOwnerHeight, FALSE);
  }
  void TearDown() override { DestroyWindow(owner); }
  HWND owner = nullptr;
};

TEST_F(DialogPlacement, TheTemplatesPositionCountsFromTheOwnersClientArea) {
  constexpr short kX = 30, kY = 73;
  HWND dialog = mirt_ui::CreateDialogFromTemplate(nullptr, Template(kX, kY, 0), owner, &PlainProc, 0);
  ASSERT_NE(dialog, nullptr);
  // Dialog units become pixels through the dialog's own font, so the offset is mapped with the
  // created dialog. Only left and top are used.
  RECT offset{kX, kY, 0, 0};
  MapDialogRect(dialog, &offset);
  POINT origin{0, 0};
  // The client origin in screen coordinates, which is the point the template's position counts
  // from.
  ClientToScreen(owner, &origin);
  RECT me;
  GetWindowRect(dialog, &me);
  EXPECT_EQ(me.left, origin.x + offset.left);
  EXPECT_EQ(me.top, origin.y + offset.top);
  DestroyWindow(dialog);
}

TEST_F(DialogPlacement, ACentredDialogStandsInTheMiddleOfItsOwner) {
  HWND dialog = mirt_ui::CreateDialogFromTemplate(nullptr, Template(0, 0, DS_CENTER), owner, &PlainProc, 0);
  ASSERT_NE(dialog, nullptr);
  RECT me, over;
  GetWindowRect(dialog, &me);
  GetWindowRect(owner, &over);
  // Compares the sums of opposite edges, which are twice the centres, so no halving is needed. The
  // 1 pixel of slack allows for an odd difference in widths.
  EXPECT_LE(std::abs((me.left + me.right) - (over.left + over.right)), 1);
  EXPECT_LE(std::abs((me.top + me.bottom) - (over.top + over.bottom)), 1);
  DestroyWindow(dialog);
}

// Whether `dialog` stands in the middle of `over`, to a pixel.
bool Centred(HWND dialog, HWND over) {
  RECT me, them;
  GetWindowRect(dialog, &me);
  GetWindowRect(over, &them);
  return std::abs((me.left + me.right) - (them.left + them.right)) <= 1 &&
         std::abs((me.top + me.bottom) - (them.top + them.bottom)) <= 1;
}

// The layer's own dialogs (print, find, replace) open centred on their
// owner, as the program's dialogs do.
TEST_F(DialogPlacement, TheLayersOwnDialogsOpenCentredOnTheirOwner) {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // The owner is made to fill the work area, so a dialog centred on it lies wholly on screen. It
  // is then not moved to stay on screen, as the last test shows dialogs otherwise are.
  MoveWindow(owner, work.left, work.top, work.right - work.left, work.bottom - work.top, FALSE);
  bool printCentred = false;
  // The action runs while the print dialog is shown. It checks centring, saves pictures of both
  // windows and cancels, so PrintDlg returns FALSE.
  plat::PushDialogAction([&](HWND h) {
    printCentred = Centred(h, owner);
    ui_test::Picture(owner).save(QString::fromStdString(mirt_test::PicturePath("print_dialog_owner")));
    ui_test::Picture(h).save(QString::fromStdString(mirt_test::PicturePath("print_dialog_centred")));
    PostMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(h, IDCANCEL)));
  });
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = owner;
  pd.Flags = PD_NOSELECTION;
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_TRUE(printCentred) << "print";
  char find[64] = "needle", replace[64] = "";
  FINDREPLACE fr{};
  fr.lStructSize = sizeof fr;
  fr.hwndOwner = owner;
  fr.lpstrFindWhat = find;
  // The lengths are the buffer sizes, 64 bytes each.
  fr.wFindWhatLen = sizeof find;
  fr.lpstrReplaceWith = replace;
  fr.wReplaceWithLen = sizeof replace;
  // Find and replace are modeless: each call returns its window at once, which is checked and then
  // destroyed.
  for (HWND (*open)(LPFINDREPLACE) : {&FindText, &ReplaceText}) {
    HWND h = open(&fr);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(Centred(h, owner)) << (open == &FindText ? "find" : "replace");
    DestroyWindow(h);
  }
}

TEST_F(DialogPlacement, ADialogPlacedBeyondTheScreenOpensWhollyOnIt) {
  struct Case {
    const char* what;
    short x, y;
  };
  // 5000 dialog units on the named axis: far beyond the right edge, the bottom edge, or both.
  const Case kCases[] = {
      {"beyond the right", kFarUnits, 0},
      {"beyond the bottom", 0, kFarUnits},
      {"beyond both", kFarUnits, kFarUnits},
  };
  RECT work;
  // The bounds checked are the work area, not the whole screen.
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  for (const Case& c : kCases) {
    HWND dialog = mirt_ui::CreateDialogFromTemplate(nullptr, Template(c.x, c.y, 0), owner, &PlainProc, 0);
    ASSERT_NE(dialog, nullptr) << c.what;
    RECT me;
    GetWindowRect(dialog, &me);
    EXPECT_GE(me.left, work.left) << c.what;
    EXPECT_GE(me.top, work.top) << c.what;
    EXPECT_LE(me.right, work.right) << c.what;
    EXPECT_LE(me.bottom, work.bottom) << c.what;
    DestroyWindow(dialog);
  }
}

}  // namespace
