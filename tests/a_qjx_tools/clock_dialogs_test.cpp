/*
 * Tests the time/date and timer tool dialogs against a simulated board family, plus the day-count
 * helper they rely on. Each fixture test selects a family by type and board, opens a dialog with
 * a_qjx_time_date or a_qjx_timer, and drives it with button clicks, text edits and focus-loss
 * notifications. The results are then checked in the dialog's controls, in message boxes, and in
 * the simulator's call trace and open channels. The tests cover reading the board clock into the
 * dialog, writing an edited year back, refusing impossible times and dates, timer clamping and
 * start/stop, layout of the filled fields, and the desk type's missing timer C. TearDown destroys
 * any tool window a test left open.
 */
#include <QImage>
#include <string>
#include <vector>

#include "../platform/ui/dialog_fit.h"
#include "../platform/ui/ui_test_support.h"
#include "a_qjx/a_qjx.h"
#include "a_qjx/clock_values.h"
#include "a_qjx/tool_ids.h"
#include "a_qjx/tool_windows.h"
#include "platform/ui/afxctrl.h"
#include "platform/ui/message.h"
#include "tests/a_qjx/family_fixture.h"
#include "tests/support/test_support.h"

namespace {

// Board index and family type passed to Select and to the dialog openers. Each type is used with
// its own board.
constexpr uint16_t kTesseraBoard = 0, kDeskBoard = 1;
constexpr WORD kTesseraType = 8, kDeskType = 2;

class ClockDialogTest : public FamilyTest {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    ui_test::EnsureApp();
  }
  void TearDown() override {
    // Destroys any time/date or timer window still open, for example after an assertion returned
    // early.
    for (ToolWindow t : {ToolWindow::TimeDate, ToolWindow::Timer}) {
      HWND open = nullptr;
      if (IsToolWindowOpen(t, &open)) DestroyWindow(open);
    }
  }
  // BM_CLICK goes through the button itself, so the dialog gets the same WM_COMMAND a user click
  // would send.
  static void Click(HWND dialog, int id) { SendMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
  // Sends the EN_KILLFOCUS notification as though focus left the edit; the timer dialog clamps its
  // interval at that point.
  static void Leave(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), LPARAM(GetDlgItem(dialog, id)));
  }
  // Pumps waiting messages three times and updates the window before capturing it. The picture is
  // saved under an "a_qjx_" prefixed name.
  static void Picture(HWND window, const std::string& name) {
    for (int i = 0; i < 3; ++i) PumpWaitingMessages();
    UpdateWindow(window);
    ui_test::Picture(window).save(
        QString::fromStdString(mirt_test::PicturePath(std::string("a_qjx_") + name)));
  }
};

TEST(ClockValues, DaysFollowTheMonthAndTheLeapYears) {
  struct Case {
    UINT month, year, days;
  };
  // 1900 is a century year and not a leap year, so February has 28 days. 2000 is divisible by 400
  // and has 29.
  const Case cases[] = {{1, 2005, 31}, {4, 2005, 30}, {2, 2005, 28},
                        {2, 2004, 29}, {2, 1900, 28}, {2, 2000, 29}};
  for (const Case& c : cases) EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST_F(ClockDialogTest, ShowsTheBoardClockAndWritesItBack) {
  CBoardFamily& f = Select(kTesseraType, kTesseraBoard);
  f.OpenClockChannel();
  // The board stores years since 1900. So 99 shows as "1999", and "2005" typed into the dialog
  // comes back as 105.
  constexpr WORD kBoardYear = 99;  // years since 1900
  f.WriteClockDate(24, 12, kBoardYear, 5);
  f.WriteClockTime(10, 20, 30);
  f.CloseClockChannel();
  HWND dialog = a_qjx_time_date(kTesseraType);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_TD_YEAR), "1999");
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_TD_DAY), "24");
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_TD_HOUR), "10");
  // The weekday combo's selected index equals the weekday written to the board, here 5.
  EXPECT_EQ(SendDlgItemMessage(dialog, IDC_TD_WEEKDAY, CB_GETCURSEL, 0, 0), 5);
  Picture(dialog, "time_date");
  SetDlgItemText(dialog, IDC_TD_YEAR, "2005");
  Click(dialog, IDC_TD_OK);
  // OK with valid values closes the dialog after writing the clock.
  EXPECT_FALSE(IsWindow(dialog));
  f.OpenClockChannel();
  WORD day = 0, month = 0, year = 0, weekday = 0;
  f.ReadClockDate(&day, &month, &year, &weekday);
  f.CloseClockChannel();
  EXPECT_EQ(year, 105);
  EXPECT_EQ(day, 24);
}

TEST_F(ClockDialogTest, RefusesTimesAndDaysThatDoNotExist) {
  Select(kTesseraType, kTesseraBoard);
  HWND dialog = a_qjx_time_date(kTesseraType);
  ASSERT_TRUE(dialog);
  // Hour 24 is refused and the dialog stays open.
  SetDlgItemText(dialog, IDC_TD_HOUR, "24");
  Click(dialog, IDC_TD_OK);
  EXPECT_TRUE(IsWindow(dialog));
  SetDlgItemText(dialog, IDC_TD_HOUR, "23");
  // 29 February 2005 does not exist, so OK shows a message box and keeps the dialog.
  SetDlgItemText(dialog, IDC_TD_MONTH, "2");
  SetDlgItemText(dialog, IDC_TD_YEAR, "2005");
  SetDlgItemText(dialog, IDC_TD_DAY, "29");
  plat::ClearMessageBoxRecords();
  Click(dialog, IDC_TD_OK);
  EXPECT_TRUE(IsWindow(dialog));
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts()[0], "The day does not exist in this month.");
  Click(dialog, IDC_TD_CANCEL);
  EXPECT_FALSE(IsWindow(dialog));
  // After Cancel no simulator channel is left open.
  EXPECT_TRUE(sim().Channels().All().empty());  // the clock channel is closed
}

TEST_F(ClockDialogTest, TimersStartStopClampAndStopWhenTheDialogCloses) {
  Select(kTesseraType, kTesseraBoard);
  HWND dialog = a_qjx_timer(kTesseraType);
  ASSERT_TRUE(dialog);
  const std::string range = ui_test::ItemText(dialog, IDC_TIMER_RANGE_A);
  ASSERT_NE(range, "0");
  // 4000000000 is above the timer's range. After the field loses focus it shows the range value
  // itself.
  SetDlgItemText(dialog, IDC_TIMER_INTERVAL_A, "4000000000");
  Leave(dialog, IDC_TIMER_INTERVAL_A);
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_TIMER_INTERVAL_A), range);
  SetDlgItemText(dialog, IDC_TIMER_INTERVAL_A, "1000");
  sim().Trace().Clear();
  Click(dialog, IDC_TIMER_RUN_A);
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_TIMER_RUN_A), "Started");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_TIMER_INTERVAL_A)));
  // Starting the timer sends exactly one channel command.
  EXPECT_EQ(Args("mdd8_send_channel_command").size(), 1u);
  Picture(dialog, "timer");
  sim().Trace().Clear();
  SendMessage(dialog, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(dialog));
  // Closing the dialog with timer A started sends one more channel command, whose arguments
  // contain 167. No channel is left open afterwards.
  ASSERT_EQ(Args("mdd8_send_channel_command").size(), 1u);  // the started timer stops
  EXPECT_NE(Args("mdd8_send_channel_command")[0].find("167"), std::string::npos);
  EXPECT_TRUE(sim().Channels().All().empty());
}

// The fields filled at initialisation show their numbers whole, from their
// first digit, with no label painted over them.
TEST_F(ClockDialogTest, FieldsShowTheirNumbersWhole) {
  Select(kTesseraType, kTesseraBoard);
  // Opens each dialog in turn through a function pointer. After pumping messages it requires no
  // cut-off edit text and no overlapping controls, then destroys the dialog.
  for (HWND(WINAPI * open)(DWORD) : {&a_qjx_timer, &a_qjx_time_date}) {
    HWND dialog = open(kTesseraType);
    ASSERT_TRUE(dialog);
    for (int i = 0; i < 3; ++i) PumpWaitingMessages();
    EXPECT_EQ(ui_test::CutEditTexts(dialog), std::vector<std::string>{});
    EXPECT_EQ(ui_test::OverlappingControls(dialog), std::vector<std::string>{});
    DestroyWindow(dialog);
  }
}

TEST_F(ClockDialogTest, KoraDeskHasNoTimerC) {
  Select(kDeskType, kDeskBoard);
  HWND dialog = a_qjx_timer(kDeskType);
  ASSERT_TRUE(dialog);
  // On the desk type, group C and control 1065 are hidden while timer A stays visible.
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_TIMER_GROUP_C)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1065)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_TIMER_RUN_A)));
}

}  // namespace
