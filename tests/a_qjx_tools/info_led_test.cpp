/*
 * Drives the CPU, FPGA information and LED tool dialogs of a_qjx against the simulated boards that
 * FamilyTest provides. Each test calls Select with a board type and board index, opens a tool
 * through its a_qjx_* function, and checks the dialog's texts, the board state, and the
 * simulator's trace and channel list. TearDown destroys every tool window still open, so each test
 * starts with none registered as open.
 */
#include <QImage>
#include <string>

#include "../platform/ui/dialog_fit.h"
#include "../platform/ui/ui_test_support.h"
#include "a_qjx/a_qjx.h"
#include "a_qjx/tool_ids.h"
#include "a_qjx/tool_windows.h"
#include "platform/ui/afxctrl.h"
#include "platform/ui/message.h"
#include "tests/a_qjx/family_fixture.h"
#include "tests/support/test_support.h"

namespace {

// Board indexes into the fixture's simulated boards, each paired with a board type below in the
// Select calls.
constexpr uint16_t kTesseraBoard = 0, kDeskBoard = 1, kLineBoard = 2, kMiniBoard = 3;
constexpr WORD kTesseraType = 8, kDeskType = 2, kLineType = 6, kMiniType = 7;

class InfoDialogTest : public FamilyTest {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    ui_test::EnsureApp();
  }
  void TearDown() override {
    // Walks every ToolWindow value below Count, since any test may leave any tool open.
    for (int t = 0; t < int(ToolWindow::Count); ++t) {
      HWND open = nullptr;
      if (IsToolWindowOpen(ToolWindow(t), &open)) DestroyWindow(open);
    }
  }
  static void Picture(HWND window, const std::string& name) {
    // Handles pending messages a few times before the picture is taken, so the dialog shows its
    // latest texts.
    for (int i = 0; i < 3; ++i) PumpWaitingMessages();
    UpdateWindow(window);
    ui_test::Picture(window).save(
        QString::fromStdString(mirt_test::PicturePath(std::string("a_qjx_") + name)));
  }
};

TEST_F(InfoDialogTest, CpuDialogShowsTheTextsOnceAndOpensOnce) {
  Select(kTesseraType, kTesseraBoard);
  HWND dialog = a_qjx_cpu(kTesseraType);
  ASSERT_TRUE(dialog);
  const CBoardFamily& f = *g_currentFamily;
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_CPU_TYPE), std::string(f.cpuType));
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_CPU_CLOCK), std::string(f.cpuClock));
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_CPU_MAKER), std::string(f.cpuMaker));
  EXPECT_NE(ui_test::ItemText(dialog, IDC_CPU_TYPE), "TYPE");
  Picture(dialog, "cpu");
  // Clearing the trace first lets the next check prove that a second open reads nothing from the
  // board.
  sim().Trace().Clear();
  // Opening while the dialog is already open returns the same window.
  EXPECT_EQ(a_qjx_cpu(kTesseraType), dialog);
  EXPECT_TRUE(sim().Trace().Entries().empty());  // the texts are not read again
  // The click on item 1014 must destroy the dialog, and the next call must create a new one.
  SendMessage(GetDlgItem(dialog, 1014), BM_CLICK, 0, 0);
  EXPECT_FALSE(IsWindow(dialog));
  HWND again = a_qjx_cpu(kTesseraType);
  EXPECT_TRUE(again);
}

// Each family's caption of the CPU dialog fits its title bar.
TEST_F(InfoDialogTest, CpuDialogCaptionsFitTheirTitleBars) {
  struct Board {
    WORD type;
    uint16_t board;
  };
  for (const Board& b :
       {Board{kTesseraType, kTesseraBoard}, Board{kDeskType, kDeskBoard}, Board{kLineType, kLineBoard}}) {
    Select(b.type, b.board);
    HWND dialog = a_qjx_cpu(b.type);
    ASSERT_TRUE(dialog) << b.type;
    // An empty result from CutCaption is what the test takes as a caption that fits.
    EXPECT_EQ(ui_test::CutCaption(dialog), "") << b.type;
    // Destroys each dialog, so the next family gets a new one instead of the open one back.
    DestroyWindow(dialog);
  }
}

TEST_F(InfoDialogTest, InformationDialogShowsTheFpgaText) {
  Select(kMiniType, kMiniBoard);
  HWND dialog = a_qjx_fpga(kMiniType);
  ASSERT_TRUE(dialog);
  // The text gives each IC its own line, joined by CR LF.
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_INFO_TEXT), "IC3: Version 37\r\nIC4: Version 19");
  Picture(dialog, "fpga_information");
  SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);  // Esc ends it too: no hidden tool stays open
  EXPECT_FALSE(IsWindow(dialog));
  HWND open = nullptr;
  // The tool registry must not keep the FPGA tool once IDCANCEL has ended it.
  EXPECT_FALSE(IsToolWindowOpen(ToolWindow::Fpga, &open));
}

TEST_F(InfoDialogTest, LedBoxesSwitchTheLedsAndClosingClosesTheChannel) {
  Select(kLineType, kLineBoard);
  HWND dialog = a_qjx_led(kLineType);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_LED_EXTERNAL)));
  // Both LEDs start off; a click on the internal box sets leds[1], and one on the external box
  // sets leds[0].
  EXPECT_EQ(board(kLineBoard).leds[0], 0);
  EXPECT_EQ(board(kLineBoard).leds[1], 0);
  SendMessage(GetDlgItem(dialog, IDC_LED_INTERNAL), BM_CLICK, 0, 0);
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_LED_INTERNAL), "1");
  EXPECT_EQ(board(kLineBoard).leds[1], 1);
  SendMessage(GetDlgItem(dialog, IDC_LED_EXTERNAL), BM_CLICK, 0, 0);
  EXPECT_EQ(board(kLineBoard).leds[0], 1);
  Picture(dialog, "led");
  EXPECT_FALSE(sim().Channels().All().empty());
  // Closing the dialog must close the simulator channel it opened, and reopening opens one again.
  SendMessage(dialog, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(sim().Channels().All().empty());
  EXPECT_TRUE(a_qjx_led(kLineType));  // opens the channel again
  EXPECT_FALSE(sim().Channels().All().empty());
}

TEST_F(InfoDialogTest, KoraDeskShowsOnlyTheInternalLed) {
  Select(kDeskType, kDeskBoard);
  HWND dialog = a_qjx_led(kDeskType);
  ASSERT_TRUE(dialog);
  // For this board type, the external LED box and its label are hidden.
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_LED_EXTERNAL)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_LED_EXTERNAL_LABEL)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_LED_INTERNAL)));
}

}  // namespace
