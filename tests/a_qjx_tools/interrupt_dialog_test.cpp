/*
 * Tests the interrupt tool of a_qjx through ToolWindowTest set up for ToolWindow::Interrupt. The
 * tests check that opening only reads the board's edge setting, that choosing an edge writes it,
 * that register bits show one field per bit, and that automatic reading switches the read button
 * off and on.
 */
#include <QImage>
#include <string>

#include "../platform/ui/ui_test_support.h"
#include "a_qjx/a_qjx.h"
#include "a_qjx/tool_windows.h"
#include "platform/ui/afxctrl.h"
#include "platform/ui/message.h"
#include "tests/a_qjx/family_fixture.h"
#include "tests/a_qjx_tools/tool_window_fixture.h"
#include "tests/support/test_support.h"

namespace {

using tool_test::kTesseraBoard;
using tool_test::kTesseraType;
constexpr WORD kDeskType = 2;
// Dialog item ids of the read button, the automatic reading box and the edge list.
constexpr int kReadButton = 1034, kAutomatic = 1060, kEdge = 1181;

class InterruptDialogTest : public tool_test::ToolWindowTest {
 protected:
  InterruptDialogTest() : ToolWindowTest(ToolWindow::Interrupt) {}
};

TEST_F(InterruptDialogTest, OpeningReadsTheEdgeWithoutWritingIt) {
  sim().Trace().Clear();
  HWND dialog = a_qjx_interrupt(kTesseraType);
  ASSERT_TRUE(dialog);
  // Opening makes no port writes.
  EXPECT_TRUE(Args("qj8_out8_port").empty());
  EXPECT_EQ(ui_test::ItemText(dialog, 1123), "IRQ-0 (PC - RBF)");
  EXPECT_EQ(ui_test::ItemText(dialog, 1138), "IRQ-7 (PC - TBF)");
  EXPECT_EQ(SendDlgItemMessage(dialog, kEdge, CB_GETCURSEL, 0, 0), 0);
  SendDlgItemMessage(dialog, kEdge, CB_SETCURSEL, 1, 0);
  // The CBN_SELENDOK notification applies the chosen edge, and it makes eight port writes.
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kEdge, CBN_SELENDOK), LPARAM(GetDlgItem(dialog, kEdge)));
  EXPECT_EQ(Args("qj8_out8_port").size(), 8u);
  SendMessage(dialog, WM_CLOSE, 0, 0);
  dialog = a_qjx_interrupt(kTesseraType);  // the negative edge the board now has is shown
  EXPECT_EQ(SendDlgItemMessage(dialog, kEdge, CB_GETCURSEL, 0, 0), 1);
  // A call for another board type returns the dialog that is already open.
  EXPECT_EQ(a_qjx_interrupt(kDeskType), dialog);
}

TEST_F(InterruptDialogTest, RegistersShowBitByBitAndAutomaticReadingSwitchesTheButton) {
  // 0x05 sets bits 0 and 2, so after a read only those two master IRR fields show 1.
  board(kTesseraBoard).irr[0] = 0x05;
  HWND dialog = a_qjx_interrupt(kTesseraType);
  ASSERT_TRUE(dialog);
  SendMessage(GetDlgItem(dialog, kReadButton), BM_CLICK, 0, 0);
  // Item ids of the master IRR fields, bit 0 first.
  const int masterIrr[8] = {1032, 1040, 1041, 1042, 1043, 1044, 1045, 1046};
  for (int bit = 0; bit < 8; ++bit)
    EXPECT_EQ(ui_test::ItemText(dialog, masterIrr[bit]), bit == 0 || bit == 2 ? "1" : "0");
  SendMessage(GetDlgItem(dialog, kAutomatic), BM_CLICK, 0, 0);
  // Automatic reading disables the read button, and a second click enables it again.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kReadButton)));
  SendMessage(GetDlgItem(dialog, kAutomatic), BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kReadButton)));
  for (int i = 0; i < 3; ++i) PumpWaitingMessages();
  UpdateWindow(dialog);
  ui_test::Picture(dialog).save(QString::fromStdString(mirt_test::PicturePath("a_qjx_interrupt")));
}

// This board type gets no dialog at all, only nullptr.
TEST_F(InterruptDialogTest, KoraDeskHasNoInterruptTool) { EXPECT_EQ(a_qjx_interrupt(kDeskType), nullptr); }

}  // namespace
