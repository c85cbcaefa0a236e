// The debugger's dialogs through the layer's messages: the hex number
// filter, Go To, Watch Expression, I/O-Port Access on a simulated board
// and Edit Breakpoints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/breakpoints/breakpoint_list.h"
#include "debugger/boards/kalven_board_qjx.h"
#include "debugger/ui/edit_bp_dialog.h"
#include "debugger/ui/go_to_dialog.h"
#include "debugger/ui/vantor_file_dialog.h"
#include "debugger/ui/help_request.h"
#include "debugger/ui/hex_numeric_edit.h"
#include "debugger/ui/io_port_dialog.h"
#include "debugger/ui/watch_expr_dialog.h"
#include "editor/view/sourcedebugport.h"
#include "platform/ui/help.h"
#include "platform/ui/message.h"
#include "platform/ui/modal.h"
#include "tests/debugger_boards/board_fixture.h"
#include "tests/debugger_ui/dialog_fixture.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/support/test_support.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/registry.h"

namespace {

using dbgui_test::PressKey;
using dbgui_test::TypeChars;
using dbgui_test::WindowText;

// Sends the WM_COMMAND that a button's BN_CLICKED would send, with the control's handle as lParam.
// The dialog's handler runs synchronously, without the button being pressed.
void Click(HWND dialog, int id) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// Each test gets a visible popup parent with one CHexNumericEdit child; TearDown destroys the
// parent, and the child goes with it.
class HexEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dbgui_test::EnsureApp();
    parent_.CreateEx(0, "STATIC", "hex", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 40), nullptr, 0);
    edit_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(4, 4, 190, 30), &parent_, kEditId);
  }
  void TearDown() override { parent_.DestroyWindow(); }
  static constexpr UINT kEditId = 100;
  CWnd parent_;
  CHexNumericEdit edit_;
};

TEST_F(HexEditTest, TypedCharactersPassOnlyWhereANumberCanHaveThem) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // Each character is judged against what has already been kept. In "1x" the x follows a 1, not a
  // lone leading 0, so it is dropped. In "FFhh" the second h would follow an h. "$$1" refuses the
  // $ that is not at the start. "x0" drops the x typed into an empty field.
  const Case cases[] = {{"0x1F", "0x1F"}, {"1x", "1"},    {"$FF", "$FF"}, {"FFhh", "FFh"},
                        {"F$", "F"},      {"g1-z", "1"},  {"00x", "00"},  {"ab12CD", "ab12CD"},
                        {"h", "h"},       {"0X7", "0X7"}, {"$$1", "$1"},  {"x0", "0"}};
  for (const Case& c : cases) {
    // Each case uses a fresh control, so text kept from one case cannot change how the next is
    // judged; kEditId + 1 keeps its ID apart from edit_.
    CHexNumericEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE, CRect(4, 4, 190, 30), &parent_, kEditId + 1);
    TypeChars(edit.m_hWnd, c.typed);
    EXPECT_EQ(WindowText(edit.m_hWnd), c.kept) << c.typed;
    edit.DestroyWindow();
  }
}

// The filter judges by the control's text and selection as they are, also
// when the program set the text or the caret moved without a typed key.
TEST_F(HexEditTest, CharactersAreJudgedWhereTheCaretAndSelectionAre) {
  struct Case {
    const char* shown;
    int selStart, selEnd;
    const char* typed;
    const char* result;
  };
  // For example, "12h" with 1-3 selected takes H in place of "2h", giving "1H", because the H
  // lands at the end. "01" with the caret at 1 takes x only because a single 0 precedes it; "51"
  // at the same place refuses it.
  const Case cases[] = {
      {"1234", 0, 0, "$", "$1234"},    // Home
      {"1234", 0, 4, "0x10", "0x10"},  // the whole text selected
      {"01", 1, 1, "x", "0x1"},        // a click between 0 and 1
      {"12", 0, 0, "h", "12"},         // h only at the end
      {"12", 2, 2, "h", "12h"},        // End
      {"12h", 1, 3, "H", "1H"},        // a selection up to the end
      {"0x1", 0, 0, "$", "$0x1"},      // at the start
      {"0x1", 1, 2, "x", "0x1"},       // x replaced by x
      {"51", 1, 1, "x", "51"},         // no leading 0
  };
  for (const Case& c : cases) {
    // edit_ is reused across cases, and each case overwrites both the text and the selection
    // before typing, so nothing carries over from the previous case.
    SetWindowText(edit_.m_hWnd, c.shown);
    SendMessage(edit_.m_hWnd, EM_SETSEL, WPARAM(c.selStart), LPARAM(c.selEnd));
    TypeChars(edit_.m_hWnd, c.typed);
    EXPECT_EQ(WindowText(edit_.m_hWnd), c.result)
        << c.shown << " " << c.selStart << "-" << c.selEnd << " " << c.typed;
  }
}

// Records where the dialog sent the view.
class RecordingGoToTarget : public CGoToTarget {
 public:
  // Calls are appended in order, so the test can compare the whole sequence of view/number pairs.
  void GoToLineOrAddress(CView* view, DWORD number) override { calls.push_back({view, number}); }
  std::vector<std::pair<CView*, DWORD>> calls;
};

TEST(GoToDialog, GoToMovesTheViewAndStaysOpenUntilClose) {
  dbgui_test::EnsureApp();
  // The dialog reads these globals when it opens. The entry starts empty, and afterwards the
  // global holds the last text entered.
  g_goToLabel = "Line Number";
  g_goToEntry = "";
  RecordingGoToTarget target;
  // A made-up pointer; the recording target only stores it so the test can check that it is passed
  // through unchanged.
  auto* const kView = reinterpret_cast<CView*>(0x1234);
  CGoToDialog dialog(&target, kView);
  // Runs inside DoModal once the dialog is open; the checks after DoModal run after the dialog has
  // closed.
  plat::PushDialogAction([&](HWND h) {
    EXPECT_EQ(WindowText(GetDlgItem(h, CGoToDialog::kLabel)), "Line Number");
    // The filter turns "1x2" into "12", so the first Go To gives decimal 12. Typing h then makes
    // "12h", which is read as 0x12, that is 18.
    TypeChars(GetDlgItem(h, CGoToDialog::kEntry), "1x2");
    Click(h, CGoToDialog::kGoTo);
    TypeChars(GetDlgItem(h, CGoToDialog::kEntry), "h");
    Click(h, CGoToDialog::kGoTo);
    dbgui_test::SavePicture(h, "go_to");
    Click(h, IDCLOSE);
  });
  // Neither Go To click closes the dialog; IDCLOSE ends it with IDCANCEL.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  const std::vector<std::pair<CView*, DWORD>> expected = {{kView, 12}, {kView, 0x12}};
  EXPECT_EQ(target.calls, expected);
  // The entry text as it was at closing is written back to the global for the next opening.
  EXPECT_EQ(std::string(g_goToEntry), "12h");
}

TEST(GoToDialog, F1OnAControlOpensItsHelpTopic) {
  dbgui_test::EnsureApp();
  constexpr int kHelpOnMenu = 2;
  CGoToDialog dialog(nullptr, nullptr);
  // Clears the records, so only the help requests made in this test are counted below.
  plat::ClearModalRecords();
  plat::PushDialogAction([&](HWND h) {
    DebuggerHelpInfo info{sizeof(DebuggerHelpInfo),           kHelpOnMenu, CGoToDialog::kEntry,
                          GetDlgItem(h, CGoToDialog::kEntry), 0,           {0, 0}};
    SendMessage(h, WM_HELP, 0, LPARAM(&info));  // not on a control: no topic
    // F1 as the keyboard gives it, on each control in turn.
    for (int control : {CGoToDialog::kEntry, CGoToDialog::kGoTo}) {
      SetFocus(GetDlgItem(h, control));
      // These are posted, not sent, so the two F1 keys and the close are handled by the modal loop
      // in the order posted. IDCLOSE comes last, so the dialog is still open for both keys.
      PostMessage(GetDlgItem(h, control), WM_KEYDOWN, VK_F1, 0);
    }
    PostMessage(h, WM_COMMAND, IDCLOSE, 0);
  });
  dialog.DoModal();
  std::vector<std::string> helps;
  for (const auto& r : plat::ModalRecords())
    if (r.kind == "help" && r.result) helps.push_back(r.caption);
  // One record for each F1; the WM_HELP not on a control adds none.
  ASSERT_EQ(helps.size(), 2u);
  for (const std::string& page : helps)
    EXPECT_NE(page.find("zeduvodo.chm/gotohelp.txt"), std::string::npos) << page;
  // The viewer shows the topic of the last control asked about.
  const std::string shown = mirt_ui::ShownHelpText(FindWindow("MirtHelpWindow", nullptr));
  // rfind from position 0 checks that the shown text begins with the phrase.
  EXPECT_EQ(shown.rfind("Goes to the line or address", 0), 0u) << shown;
}

TEST(WatchExprDialog, OkKeepsTheExpressionCancelDropsIt) {
  dbgui_test::EnsureApp();
  // Seeds the global, so the test can check that the dialog shows it on opening.
  g_watchExpression = "count";
  plat::PushDialogAction([](HWND h) {
    EXPECT_EQ(WindowText(GetDlgItem(h, CWatchExprDialog::kExpression)), "count");
    SetWindowText(GetDlgItem(h, CWatchExprDialog::kExpression), "p->next");
    dbgui_test::SavePicture(h, "watch_expression");
    Click(h, IDOK);
  });
  EXPECT_EQ(CWatchExprDialog().DoModal(), IDOK);
  EXPECT_EQ(std::string(g_watchExpression), "p->next");
  plat::PushDialogAction([](HWND h) {
    SetWindowText(GetDlgItem(h, CWatchExprDialog::kExpression), "other");
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(CWatchExprDialog().DoModal(), IDCANCEL);
  // Cancel leaves the value stored by the OK round, not "other".
  EXPECT_EQ(std::string(g_watchExpression), "p->next");
}

class IOPortDialogTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    dbgui_test::EnsureApp();
  }
  static constexpr WORD kPort = 0x80;
  static constexpr BYTE kPortValue = 0x3F;
  // The control ID of the word-width button, clicked below with BM_CLICK.
  static constexpr int kWordWidth = 1007;
  static constexpr WORD kUnwrittenPort = 0xFF;
};

TEST_F(IOPortDialogTest, ReadShowsTheValueInDecimalAndHexAndListsEachTextOnce) {
  CKalvenBoardQJx board(0, &project);
  ASSERT_EQ(board.Open(RecordMessage), 0);
  // Sets the simulated port directly, so Read has to fetch 0x3F (63) from the board.
  SimBoard(0).ports[kPort] = kPortValue;
  CIOPortDialog dialog(&board);
  plat::PushDialogAction([&](HWND h) {
    HWND address = GetDlgItem(h, CIOPortDialog::kAddress);
    // The address combo's edit child has ID 1001; typing into it goes through that child's filter.
    TypeChars(GetDlgItem(address, 1001), "80h");
    Click(h, CIOPortDialog::kRead);
    // 0x3F is shown as "63 (003fh)": decimal first, then four hex digits followed by h.
    EXPECT_EQ(WindowText(GetDlgItem(GetDlgItem(h, CIOPortDialog::kValue), 1001)), "63 (003fh)");
    Click(h, CIOPortDialog::kRead);
    // Two reads of the same text leave one history entry in each combo, not a duplicate.
    EXPECT_EQ(SendMessage(address, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendDlgItemMessage(h, CIOPortDialog::kValue, CB_GETCOUNT, 0, 0), 1);
    dbgui_test::SavePicture(h, "io_port");
    Click(h, IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(IOPortDialogTest, WriteGoesOutAtTheChosenWidth) {
  CKalvenBoardQJx board(0, &project);
  ASSERT_EQ(board.Open(RecordMessage), 0);
  CIOPortDialog dialog(&board);
  plat::PushDialogAction([&](HWND h) {
    // SetWindowText sets the combo's text directly, so what is tested here is how the $ and 0x
    // markers are parsed.
    SetWindowText(GetDlgItem(h, CIOPortDialog::kAddress), "$80");
    SetWindowText(GetDlgItem(h, CIOPortDialog::kValue), "0x34");
    Click(h, CIOPortDialog::kWrite);
    // "$80" is port 0x80. At the starting byte width only that port changes, so the next port
    // still reads kUnwrittenPort.
    EXPECT_EQ(board.In8(kPort), 0x34);
    EXPECT_EQ(board.In8(kPort + 1), kUnwrittenPort);  // a byte only
    SendDlgItemMessage(h, kWordWidth, BM_CLICK, 0, 0);
    SetWindowText(GetDlgItem(h, CIOPortDialog::kValue), "0x1234");
    Click(h, CIOPortDialog::kWrite);
    // At word width, 0x1234 is written as one 16-bit value at port 0x80.
    EXPECT_EQ(board.In16(kPort), 0x1234);
    SetWindowText(GetDlgItem(h, CIOPortDialog::kAddress), "128");
    Click(h, CIOPortDialog::kWrite);
    // "$80" was written twice and "128" once, so the history holds two texts; the decimal 128
    // names the same port but counts as a separate text.
    EXPECT_EQ(SendDlgItemMessage(h, CIOPortDialog::kAddress, CB_GETCOUNT, 0, 0), 2);
    // Upper-case markers, as the fields let them through, name the same port
    // and value (not port 0).
    SetWindowText(GetDlgItem(h, CIOPortDialog::kAddress), "80H");
    SetWindowText(GetDlgItem(h, CIOPortDialog::kValue), "0X5678");
    Click(h, CIOPortDialog::kWrite);
    EXPECT_EQ(board.In16(kPort), 0x5678);
    Click(h, IDCANCEL);
  });
  dialog.DoModal();
}

// A board reset with no Vantor name in the registry: Yes to the question
// opens the file dialog, and the file chosen there is the system the
// driver loads; Cancel there leaves the board as it is.
TEST_F(IOPortDialogTest, TheVantorQuestionsYesOpensTheFileDialog) {
  // The path, space included, is expected verbatim in the qj8_reset call below.
  const std::string system = mirt_test::WriteFile(mirt_test::MakeTempDir("vantor") + "/vantor os.bin", "OS");
  CVantorFileDialogLink link;
  CKalvenBoardQJx board(0, &project);
  // With the key deleted, no Vantor name is stored, so the reset asks the question.
  RegDeleteKey(HKEY_CURRENT_USER, "Software\\KALVEN\\YTN32\\QJ8");
  // Both answers are queued before the call: Yes to the message box, then the file dialog
  // returning the system file.
  plat::PushMessageBoxAnswer(IDYES);
  plat::PushCommonDialogAnswer({true, {system}});
  EXPECT_EQ(board.ResetAndLoadOS(RecordMessage), 1);
  EXPECT_EQ(Calls("qj8_reset"), std::vector<std::string>{"0, ptr, \"" + system + "\", 80"});

  // Clears the trace, so the second check sees only this reset's calls.
  Sim().Trace().Clear();
  plat::PushMessageBoxAnswer(IDYES);
  plat::PushCommonDialogAnswer({false, {}});
  // A cancelled file dialog gives 0, and the driver gets no reset call.
  EXPECT_EQ(board.ResetAndLoadOS(RecordMessage), 0);
  EXPECT_TRUE(Calls("qj8_reset").empty());
}

TEST(IOPortDialog, WithoutABoardNothingIsRead) {
  dbgui_test::EnsureApp();
  // With no board, neither Read nor Write may fill in the value field.
  CIOPortDialog dialog(nullptr);
  plat::PushDialogAction([&](HWND h) {
    SetWindowText(GetDlgItem(h, CIOPortDialog::kAddress), "1");
    Click(h, CIOPortDialog::kRead);
    Click(h, CIOPortDialog::kWrite);
    EXPECT_EQ(WindowText(GetDlgItem(h, CIOPortDialog::kValue)), "");
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Records what the dialog told the session.
class RecordingDebugPort : public SourceDebugPort {
 public:
  // Records "set" or "clear" with path:line, so the order of the calls to the session can be
  // compared.
  void SetLineBreakpoint(const char* path, int line, BOOL set) override {
    calls.push_back(std::string(set ? "set " : "clear ") + path + ":" + std::to_string(line));
  }
  void SetIPToLine(const char*, int) override {}
  BOOL IsRunning() override { return FALSE; }
  std::vector<std::string> calls;
};

class EditBPDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dbgui_test::EnsureApp();
    // g_breakpointList is global, so each test starts from the same three breakpoints, and
    // TearDown empties the list again.
    g_breakpointList.RemoveAll();
    for (const CBreakpoint& bp : kBreakpoints) g_breakpointList.AddTail(bp);
    // The dialog tells the session about changes through g_pSourceDebugPort; pointing it at port_
    // records them.
    g_pSourceDebugPort = &port_;
  }
  void TearDown() override {
    g_pSourceDebugPort = nullptr;
    g_breakpointList.RemoveAll();
  }
  // Reads each row with LB_GETTEXT into a 512-byte buffer, which holds the rows used in these
  // tests.
  static std::vector<std::string> Listed(HWND h) {
    std::vector<std::string> texts;
    const int n = int(SendDlgItemMessage(h, CEditBPDialog::kList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[512] = {};
      SendDlgItemMessage(h, CEditBPDialog::kList, LB_GETTEXT, WPARAM(i), LPARAM(text));
      texts.push_back(text);
    }
    return texts;
  }
  static int Selected(HWND h) { return int(SendDlgItemMessage(h, CEditBPDialog::kList, LB_GETCURSEL, 0, 0)); }
  // The second path contains ", ", the same separator the rows use in "file <path>, line <n>".
  const std::vector<CBreakpoint> kBreakpoints = {{"/src/a.c", 3}, {"/src/b, c.c", 7}, {"/src/a.c", 9}};
  RecordingDebugPort port_;
};

TEST_F(EditBPDialogTest, RemovedBreakpointsLeaveTheProgramAndTheSessionOnOk) {
  plat::PushDialogAction([&](HWND h) {
    const std::vector<std::string> shown = {"file /src/a.c, line 3", "file /src/b, c.c, line 7",
                                            "file /src/a.c, line 9"};
    EXPECT_EQ(Listed(h), shown);
    EXPECT_EQ(Selected(h), 0);
    dbgui_test::SavePicture(h, "breakpoints");
    Click(h, CEditBPDialog::kRemove);
    // Removing row 0 of three leaves row 0 selected, which is now the former row 1.
    EXPECT_EQ(Selected(h), 0);  // the same index, now the next entry
    SendDlgItemMessage(h, CEditBPDialog::kList, LB_SETCURSEL, 1, 0);
    Click(h, CEditBPDialog::kRemove);
    // Removing row 1 of two, the last one, moves the selection to the new last row, index 0.
    EXPECT_EQ(Selected(h), 0);  // the new last entry
    EXPECT_EQ(Listed(h), std::vector<std::string>{"file /src/b, c.c, line 7"});
    Click(h, IDOK);
  });
  EXPECT_EQ(CEditBPDialog().DoModal(), IDOK);
  ASSERT_EQ(g_breakpointList.GetCount(), 1);
  EXPECT_TRUE(g_breakpointList.GetHead().IsEqual(CBreakpoint("/src/b, c.c", 7)));
  // Here, OK tells the session to clear every original breakpoint in list order, then to set the
  // one kept.
  const std::vector<std::string> told = {"clear /src/a.c:3", "clear /src/b, c.c:7", "clear /src/a.c:9",
                                         "set /src/b, c.c:7"};
  EXPECT_EQ(port_.calls, told);
}

// A breakpoint in a deep folder: its row is wider than the list, which
// scrolls sideways to the row's end, its line number; once that row is
// removed, every row fits and the bar goes.
TEST_F(EditBPDialogTest, ALongPathScrollsSidewaysToItsLineNumber) {
  const std::string deep = "/home/user/projects/a folder with a rather long name/and another one/src/main.c";
  g_breakpointList.RemoveAll();
  g_breakpointList.AddTail(CBreakpoint("/src/a.c", 3));
  g_breakpointList.AddTail(CBreakpoint(deep.c_str(), 12345));
  plat::PushDialogAction([&](HWND h) {
    HWND list = GetDlgItem(h, CEditBPDialog::kList);
    // The row height: the second row lies between row and 2 * row pixels from the list's top.
    const int row = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_HSCROLL) << "the sideways bar shows";
    SCROLLINFO bar{sizeof bar, SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(list, SB_HORZ, &bar));
    // The scroll range is wider than the client area and equals the horizontal extent the list was
    // given.
    EXPECT_GT(bar.nMax + 1, client.right);
    EXPECT_EQ(SendMessage(list, LB_GETHORIZONTALEXTENT, 0, 0), bar.nMax + 1);
    UpdateWindow(list);
    // Before scrolling, the long row's ink reaches to within 3 pixels of the right edge, so the
    // row is cut off there.
    EXPECT_GE(ui_test::RightmostInk(list, row, 2 * row), client.right - 3) << "cut off at first";
    SendMessage(list, WM_HSCROLL, SB_RIGHT, 0);
    UpdateWindow(list);
    dbgui_test::SavePicture(h, "breakpoints_scrolled_to_the_line");
    const int end = ui_test::RightmostInk(list, row, 2 * row);
    // After SB_RIGHT, the row's end (its line number) shows within 10 pixels of the right edge,
    // not clipped by it.
    EXPECT_LT(end, client.right - 1) << "the row's end shows inside the list";
    EXPECT_GT(end, client.right - 10);

    SendMessage(list, LB_SETCURSEL, 1, 0);
    Click(h, CEditBPDialog::kRemove);
    // With the long row gone, every row fits the width, so the list drops WS_HSCROLL and its
    // position returns to 0.
    EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_HSCROLL) << "every row fits";
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), 0);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(CEditBPDialog().DoModal(), IDCANCEL);
}

TEST_F(EditBPDialogTest, RemoveAllDisablesRemovingAndCancelKeepsEverything) {
  plat::PushDialogAction([&](HWND h) {
    Click(h, CEditBPDialog::kRemoveAll);
    EXPECT_TRUE(Listed(h).empty());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, CEditBPDialog::kRemove)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, CEditBPDialog::kRemoveAll)));
    // The disabled Remove still gets WM_COMMAND through Click; with no selection it changes
    // nothing.
    Click(h, CEditBPDialog::kRemove);  // nothing selected: nothing happens
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(CEditBPDialog().DoModal(), IDCANCEL);
  // Cancel after Remove All keeps all three breakpoints and tells the session nothing.
  EXPECT_EQ(g_breakpointList.GetCount(), 3);
  EXPECT_TRUE(port_.calls.empty());
}

TEST_F(EditBPDialogTest, RemovingTheLastEntryDisablesTheButtons) {
  g_breakpointList.RemoveAll();
  g_breakpointList.AddTail(kBreakpoints[0]);
  plat::PushDialogAction([&](HWND h) {
    Click(h, CEditBPDialog::kRemove);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, CEditBPDialog::kRemove)));
    Click(h, IDOK);
  });
  EXPECT_EQ(CEditBPDialog().DoModal(), IDOK);
  EXPECT_TRUE(g_breakpointList.IsEmpty());
  // One clear and no set, because no breakpoint was kept.
  EXPECT_EQ(port_.calls, std::vector<std::string>{"clear /src/a.c:3"});
}

}  // namespace
