/*
 * Tests the board memory tool by driving its dialog with window messages against the simulated
 * board, then checking the list lines, the address fields, the saved files and the message boxes.
 * The fixture opens the tool through ToolWindowTest for ToolWindow::Memory. Its helpers read the
 * list lines and build each expected row from the board's own bytes with MemoryRowText. Modal
 * dialogs (the row editor, the save dialog) are answered by actions queued with
 * plat::PushDialogAction before the click that opens them. The view state the tests check
 * (viewStart, viewEnd, viewAddress) is read from the current family.
 */
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/ui/ui_test_support.h"
#include "a_qjx/a_qjx.h"
#include "a_qjx/board_memory_filter.h"
#include "a_qjx/memory_view.h"
#include "a_qjx/tool_ids.h"
#include "a_qjx/tool_windows.h"
#include "drivers/rizo32/rizo32.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/afxctrl.h"
#include "platform/ui/message.h"
#include "platform/ui/modal.h"
#include "tests/a_qjx/family_fixture.h"
#include "tests/a_qjx_tools/tool_window_fixture.h"
#include "tests/support/test_support.h"
#include "ytn1/ytn1.h"

namespace {

using tool_test::kTesseraBoard;
using tool_test::kTesseraType;
// Read from board 0 with qj8_read_par_dword; in the range test its value is the first byte past
// the memory, the stop address a save must refuse.
constexpr WORD kRamHighParameter = 68;  // the operating system's top of RAM

// The zeroed buffer keeps the result empty if no text is copied; captions of 256 characters or
// more come back cut to 255.
std::string CaptionOf(HWND window) {
  char text[256] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}
// A second board type, asked for while the tool is open, to show that a_qjx_memory hands back the
// open window rather than opening another.
constexpr WORD kDeskType = 2;
// The list holds kMemoryRows + 2 lines, with an empty line above the rows and one below, so row r
// stands at line kFirstRowLine + r and the last row at line kMemoryRows.
constexpr int kFirstRowLine = 1;

class MemoryDialogTest : public tool_test::ToolWindowTest {
 protected:
  MemoryDialogTest() : ToolWindowTest(ToolWindow::Memory) {}
  // Copies a list line into a 256-character buffer, so lines are taken to be shorter than that.
  static std::string Line(HWND dialog, int index) {
    HWND list = GetDlgItem(dialog, IDC_MEMORY_LIST);
    char text[256] = {};
    SendMessage(list, LB_GETTEXT, WPARAM(index), LPARAM(text));
    return text;
  }
  // Dereferences g_currentFamily, so the family must be selected before a test reads the view
  // fields through it.
  static CBoardFamily& Family() { return *g_currentFamily; }
  // Builds the expected text of the row at address from the board's memory, read directly rather
  // than through the dialog, so a line matches only when the dialog shows the board's current
  // bytes there.
  static std::string RowAt(DWORD address) {
    BYTE bytes[kMemoryRowBytes];
    board(kTesseraBoard).memory.Read(address, bytes, kMemoryRowBytes);
    return std::string(MemoryRowText(address, bytes));
  }
  // Sends WM_VSCROLL as the scroll bar control would, with the bar's handle in lParam; position
  // only counts for thumb codes such as SB_THUMBPOSITION.
  static void Scroll(HWND dialog, WORD code, WORD position = 0) {
    SendMessage(dialog, WM_VSCROLL, MAKEWPARAM(code, position),
                LPARAM(GetDlgItem(dialog, IDC_MEMORY_SCROLL)));
  }
  static void Click(HWND dialog, int id) { SendMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
  // Pumps the waiting messages three times and forces a paint, so the saved picture shows the
  // window after its pending updates.
  static void Picture(HWND window, const std::string& name) {
    for (int i = 0; i < 3; ++i) PumpWaitingMessages();
    UpdateWindow(window);
    ui_test::Picture(window).save(
        QString::fromStdString(mirt_test::PicturePath(std::string("a_qjx_") + name)));
  }
};

// The view opens at 0x10000, so the word written there is the first row's data.
TEST_F(MemoryDialogTest, OpensOnceShowingTwentyRowsFromTheViewStart) {
  board(kTesseraBoard).memory.Write32(0x10000, 0x7E7D2041);
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(a_qjx_memory(kDeskType), dialog);  // the open tool, whatever the type
  EXPECT_EQ(SendDlgItemMessage(dialog, IDC_MEMORY_LIST, LB_GETCOUNT, 0, 0), kMemoryRows + 2);
  EXPECT_EQ(Line(dialog, 0), "");
  EXPECT_EQ(Line(dialog, kFirstRowLine), RowAt(0x10000));
  // The word is stored low byte first, so the first byte shown at 0x10000 is 0x41.
  EXPECT_EQ(Line(dialog, kFirstRowLine).substr(0, 12), "00010000:\t41");
  EXPECT_EQ(Line(dialog, kMemoryRows), RowAt(0x10000 + (kMemoryRows - 1) * kMemoryRowBytes));
  EXPECT_EQ(Line(dialog, kMemoryRows + 1), "");
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_SIZE), std::string(MemorySizeText(Family().ramSize)));
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_FREE_RANGE),
            std::string(FreeRangeText(Family().freeStart, Family().freeEnd)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_MEMORY_SAVE)));
  Picture(dialog, "memory");
}

// Each step acts and then checks three things: how many message boxes appeared, what they say, and
// where the view stands. The steps are cumulative from start S: line down gives S+row, page down
// gives S+row+page, line up gives S+page, and Page Up in the list returns to S. The thumb at
// kMemoryScrollMax lands on the last page, and a goto below the range holds the view at S.
TEST_F(MemoryDialogTest, ScrollBarPageKeysAndGotoMoveTheView) {
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  const DWORD start = Family().viewStart;
  // The highest view address: one page before viewEnd, where the thumb at its maximum puts the
  // view.
  const DWORD last = Family().viewEnd - kMemoryPageBytes;
  // What a step says: nothing, that the text is no hex address, or that
  // the address lies outside the memory (as a saved range is told).
  enum Told { kNothing, kNotHex, kOutside };
  struct Step {
    const char* what;
    std::function<void()> act;
    DWORD address;
    Told told = kNothing;
  };
  HWND list = GetDlgItem(dialog, IDC_MEMORY_LIST);
  // beyond, memoryHigh in hex, is expected to be refused as outside the memory, so memoryHigh must
  // be an address a goto can name.
  ASSERT_NE(Family().memoryHigh, 0xFFFFFFFFu);
  char beyond[16];
  std::snprintf(beyond, sizeof beyond, "%lX", (unsigned long)Family().memoryHigh);
  auto gotoText = [&](const char* text) {
    SetDlgItemText(dialog, IDC_MEMORY_GOTO_TEXT, text);
    Click(dialog, IDC_MEMORY_GOTO);
  };
  // "100020000" cut to 32 bits would equal 0x20000, the view already shown, so only the box proves
  // it is refused as nine digits rather than wrapped.
  const Step steps[] = {
      {"line down", [&] { Scroll(dialog, SB_LINEDOWN); }, start + kMemoryRowBytes},
      {"page down", [&] { Scroll(dialog, SB_PAGEDOWN); }, start + kMemoryRowBytes + kMemoryPageBytes},
      {"line up", [&] { Scroll(dialog, SB_LINEUP); }, start + kMemoryPageBytes},
      {"page key up", [&] { SendMessage(list, WM_KEYDOWN, VK_PRIOR, 0); }, start},
      {"page key down", [&] { SendMessage(list, WM_KEYDOWN, VK_NEXT, 0); }, start + kMemoryPageBytes},
      {"thumb at the end", [&] { Scroll(dialog, SB_THUMBPOSITION, kMemoryScrollMax); }, last},
      {"goto below",
       [&] {
         // 0x100 lies below viewStart: no box appears, and the view is held at the start.
         SetDlgItemText(dialog, IDC_MEMORY_GOTO_TEXT, "100");
         Click(dialog, IDC_MEMORY_GOTO);
       },
       start},
      {"goto 20000",
       [&] {
         // 0x20000 lies inside the view range, so the view goes exactly there and stays there
         // through each refused step that follows.
         SetDlgItemText(dialog, IDC_MEMORY_GOTO_TEXT, "20000");
         Click(dialog, IDC_MEMORY_GOTO);
       },
       0x20000},
      {"goto text not hex", [&] { gotoText("xyz"); }, 0x20000, kNotHex},
      {"goto text with a letter after", [&] { gotoText("12G"); }, 0x20000, kNotHex},
      {"goto no text", [&] { gotoText(""); }, 0x20000, kNotHex},
      {"goto text with a letter before", [&] { gotoText("G1FFFFFF"); }, 0x20000, kNotHex},
      {"goto nine digits", [&] { gotoText("100020000"); }, 0x20000, kNotHex},
      {"goto just past the memory", [&] { gotoText(beyond); }, 0x20000, kOutside},
      {"goto past the end", [&] { gotoText("FFFFFFFF"); }, 0x20000, kOutside},
  };
  // The records are cleared before each step so the box count belongs to that step alone.
  for (const Step& s : steps) {
    plat::ClearMessageBoxRecords();
    s.act();
    const auto boxes = plat::MessageBoxRecords();
    // ASSERT rather than EXPECT, so boxes[0] below is read only when a box is there.
    ASSERT_EQ(boxes.size(), s.told != kNothing ? 1u : 0u) << s.what;
    if (s.told == kNotHex) {
      const std::string text = ui_test::ItemText(dialog, IDC_MEMORY_GOTO_TEXT);
      // The expected text quotes the field as it stands after the step, read back from the dialog.
      EXPECT_EQ(boxes[0].text, "\"" + text + "\" is not a hex address: please enter 1 to 8 hex digits.");
    }
    if (s.told == kOutside) {
      EXPECT_EQ(boxes[0].text.rfind("The range must lie in the board's memory", 0), 0u) << boxes[0].text;
    }
    EXPECT_EQ(Family().viewAddress, s.address) << s.what;
    EXPECT_EQ(Line(dialog, kFirstRowLine), RowAt(Family().viewAddress)) << s.what;
  }
}

// Page after page every line of the list is the page's, no line stays
// selected, and the bar stands where the view is.
TEST_F(MemoryDialogTest, PagingShowsEveryRowAndMovesTheBar) {
  // kPages + 2 pages of varied bytes from 0x10000 cover every page the codes reach, so a stale or
  // shifted line shows as a mismatch.
  constexpr int kPages = 3;
  constexpr int kSelectedLine = 4;
  for (int i = 0; i < int(kMemoryPageBytes * (kPages + 2)); ++i)
    board(kTesseraBoard).memory.Write8(0x10000 + DWORD(i), BYTE(i * 7 + 3));
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  HWND list = GetDlgItem(dialog, IDC_MEMORY_LIST);
  HWND bar = GetDlgItem(dialog, IDC_MEMORY_SCROLL);
  const WORD codes[] = {SB_PAGEDOWN, SB_PAGEDOWN, SB_LINEDOWN, SB_PAGEDOWN, SB_PAGEUP};
  for (WORD code : codes) {
    // A line is selected before each scroll, so the check for LB_ERR proves the scroll clears the
    // selection.
    SendMessage(list, LB_SETCURSEL, kSelectedLine, 0);
    Scroll(dialog, code);
    const DWORD address = Family().viewAddress;
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), kMemoryRows + 2) << code;
    EXPECT_EQ(Line(dialog, 0), "") << code;
    for (int r = 0; r < kMemoryRows; ++r)
      EXPECT_EQ(Line(dialog, kFirstRowLine + r), RowAt(address + DWORD(r) * kMemoryRowBytes)) << code;
    EXPECT_EQ(Line(dialog, kMemoryRows + 1), "") << code;
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR) << code;
    // The bar's position must equal ViewScrollPosition for the view's range and its new address.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), ViewScrollPosition({Family().viewStart, Family().viewEnd, address}))
        << code;
  }
}

// LB_SETCURSEL sends no notification, so LBN_SELCHANGE is sent by hand. Selecting the empty line
// below the rows scrolls down a row and moves the selection onto the last row's line. Selecting
// the empty line above scrolls up a row and moves the selection onto the first row's line.
TEST_F(MemoryDialogTest, EmptyEndLinesScrollByARow) {
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  const DWORD start = Family().viewStart;
  HWND list = GetDlgItem(dialog, IDC_MEMORY_LIST);
  SendMessage(list, LB_SETCURSEL, kMemoryRows + 1, 0);
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_MEMORY_LIST, LBN_SELCHANGE), LPARAM(list));
  EXPECT_EQ(Family().viewAddress, start + kMemoryRowBytes);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), kMemoryRows);
  SendMessage(list, LB_SETCURSEL, 0, 0);
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_MEMORY_LIST, LBN_SELCHANGE), LPARAM(list));
  EXPECT_EQ(Family().viewAddress, start);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), kFirstRowLine);
}

// Physical 0x12345 splits into segment 0x1234 and offset 0x0005 (0x12340 + 5); a new segment B800
// with that offset gives 0xB8000 + 5 = B8005.
TEST_F(MemoryDialogTest, AddressFieldsFollowEachOther) {
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  SetDlgItemText(dialog, IDC_MEMORY_PHYSICAL, "12345");
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_SEGMENT), "1234");
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_OFFSET), "0005");
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_PHYSICAL), "12345");
  SetDlgItemText(dialog, IDC_MEMORY_SEGMENT, "B800");
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_PHYSICAL), "B8005");
}

// Without user mode a double-click opens no editor. With user mode on, the second row's first byte
// is set to 0x99 and shown through Update. The editor first refuses "3ff" with one box and stays
// open, then writes 01, 22 and FF from the row's start.
TEST_F(MemoryDialogTest, RowEditorWritesBytesOnlyInUserMode) {
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  HWND list = GetDlgItem(dialog, IDC_MEMORY_LIST);
  auto doubleClickRow = [&](int line) {
    SendMessage(list, LB_SETCURSEL, line, 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_MEMORY_LIST, LBN_DBLCLK), LPARAM(list));
  };
  doubleClickRow(kFirstRowLine);
  EXPECT_TRUE(plat::ModalRecords().empty());  // no editor without user mode

  SetUserMode(1);
  const DWORD row = Family().viewAddress + kMemoryRowBytes;  // the second row
  board(kTesseraBoard).memory.Write8(row, 0x99);
  // Update rereads the board, so the editor opens with the 0x99 just written.
  Click(dialog, IDC_MEMORY_UPDATE);
  // Queued before the double-click; it runs when the editor opens modally.
  plat::PushDialogAction([](HWND editor) {
    EXPECT_EQ(ui_test::ItemText(editor, IDC_MEMORY_BYTES).substr(0, 3), "99 ");
    SetDlgItemText(editor, IDC_MEMORY_BYTES, "1 22 3ff");  // a token of three digits
    Picture(editor, "memory_editor");
    SendMessage(editor, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindowVisible(editor));  // refused, the editor stays
    SetDlgItemText(editor, IDC_MEMORY_BYTES, "1 22 ff");
    SendMessage(editor, WM_COMMAND, IDOK, 0);
  });
  doubleClickRow(kFirstRowLine + 1);
  // The one box comes from the refused "3ff".
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(board(kTesseraBoard).memory.Read8(row), 0x01);
  EXPECT_EQ(board(kTesseraBoard).memory.Read8(row + 1), 0x22);
  EXPECT_EQ(board(kTesseraBoard).memory.Read8(row + 2), 0xFF);
  EXPECT_EQ(Line(dialog, kFirstRowLine + 1), RowAt(row));  // refreshed
}

// A stop below the start is refused with one box. Then start equal to stop saves a single byte: a
// CRLF, "42 ", and the trailer.
TEST_F(MemoryDialogTest, SaveWritesTheDumpFile) {
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  const std::string path = dir + "/saved.txt";
  board(kTesseraBoard).memory.Write8(0x30000, 0x42);
  plat::PushDialogAction([&](HWND save) {
    SetDlgItemText(save, IDC_SAVE_START, "30001");
    SetDlgItemText(save, IDC_SAVE_STOP, "30000");
    SetDlgItemText(save, IDC_SAVE_FILE, path.c_str());
    Picture(save, "save_memory");
    SendMessage(save, WM_COMMAND, IDOK, 0);  // stop below start: refused
    SetDlgItemText(save, IDC_SAVE_START, "30000");
    SendMessage(save, WM_COMMAND, IDOK, 0);
  });
  Click(dialog, IDC_MEMORY_SAVE);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "Stop address must be larger than start address!");
  EXPECT_EQ(mirt_test::ReadFile(path),
            "\r\n42 \r\n***************************\r\nMemory dump: 30000 hex to 30000 hex");
}

// Restores one byte, as a debug session's filter puts its planted
// breakpoint's byte back.
class OneByteFilter : public BoardMemoryFilter {
 public:
  // Binds itself as the global filter and unbinds on destruction, so only one is bound at a time,
  // and it must outlive every read that goes through it.
  OneByteFilter(DWORD at, BYTE own) : at_(at), own_(own) { g_pBoardMemoryFilter = this; }
  ~OneByteFilter() override { g_pBoardMemoryFilter = nullptr; }
  // Writes own_ into bytes only when at_ lies in [address, address + length); at_ >= address is
  // checked first so the unsigned difference cannot wrap. Example: address 0x30000, length 16, at_
  // 0x30008 sets bytes[8].
  void Restore(DWORD address, DWORD length, BYTE* bytes) override {
    if (at_ >= address && at_ - address < length) bytes[at_ - address] = own_;
  }

 private:
  DWORD at_;
  BYTE own_;
};

// With a filter bound the page and the saved dump show the program's own
// byte where the board holds a planted one.
TEST_F(MemoryDialogTest, PlantedBytesShowAsTheProgramsOwn) {
  // 0x30008 heads the second list line after a goto to 0x30000, because a row here holds 8 bytes.
  constexpr DWORD kPlanted = 0x30008;
  constexpr BYTE kOpcode = 0xCC, kOwn = 0x55;
  board(kTesseraBoard).memory.Write8(kPlanted, kOpcode);
  OneByteFilter filter(kPlanted, kOwn);
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  SetDlgItemText(dialog, IDC_MEMORY_GOTO_TEXT, "30000");
  Click(dialog, IDC_MEMORY_GOTO);
  EXPECT_EQ(Line(dialog, kFirstRowLine + 1).substr(0, 12), "00030008:\t55");
  const std::string path = dir + "/own.txt";
  plat::PushDialogAction([&](HWND save) {
    SetDlgItemText(save, IDC_SAVE_START, "30008");
    SetDlgItemText(save, IDC_SAVE_STOP, "30008");
    SetDlgItemText(save, IDC_SAVE_FILE, path.c_str());
    SendMessage(save, WM_COMMAND, IDOK, 0);
  });
  Click(dialog, IDC_MEMORY_SAVE);
  EXPECT_EQ(mirt_test::ReadFile(path).substr(0, 5), "\r\n55 ");
  // The dialog is destroyed while the filter is still bound; the filter unbinds itself at the end
  // of the scope.
  DestroyWindow(dialog);
}

// A range past the end of the board's memory is refused in the dialog,
// which stays open for another range.
TEST_F(MemoryDialogTest, SaveRefusesARangeBeyondTheBoardsMemory) {
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  const std::string path = dir + "/beyond.txt";
  uint32_t high = 0;
  qj8_read_par_dword(0, kRamHighParameter, &high);
  char stop[16];
  // The stop is the RAM top itself, one byte past the memory, so the range 10000 to it must be
  // refused.
  std::snprintf(stop, sizeof stop, "%X", unsigned(high));  // the first byte past the memory
  bool stayed = false;
  plat::PushDialogAction([&](HWND save) {
    SetDlgItemText(save, IDC_SAVE_START, "10000");
    SetDlgItemText(save, IDC_SAVE_STOP, stop);
    SetDlgItemText(save, IDC_SAVE_FILE, path.c_str());
    SendMessage(save, WM_COMMAND, IDOK, 0);
    // Read before the cancel, which closes the dialog.
    stayed = IsWindowVisible(save);
    SendMessage(save, WM_COMMAND, IDCANCEL, 0);
  });
  Click(dialog, IDC_MEMORY_SAVE);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind("The range must lie in the board's memory", 0), 0u) << BoxTexts()[0];
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A start or stop that is no hex address says so in the dialog, which
// stays open; nothing is saved.
TEST_F(MemoryDialogTest, SaveSaysWhichAddressIsNotHex) {
  // The cases cover a bad start, a bad stop and an empty start; in each the box quotes the
  // offending field's text.
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  const std::string path = dir + "/not hex.txt";
  // Legend: the start and stop typed, the box.
  const struct {
    const char* start;
    const char* stop;
    const char* box;
  } kCases[] = {
      {"xyz", "10100", "\"xyz\" is not a hex address: please enter 1 to 8 hex digits."},
      {"10000", "12G", "\"12G\" is not a hex address: please enter 1 to 8 hex digits."},
      {"", "10100", "\"\" is not a hex address: please enter 1 to 8 hex digits."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.box);
    plat::ClearMessageBoxRecords();
    bool stayed = false;
    plat::PushDialogAction([&](HWND save) {
      SetDlgItemText(save, IDC_SAVE_START, c.start);
      SetDlgItemText(save, IDC_SAVE_STOP, c.stop);
      SetDlgItemText(save, IDC_SAVE_FILE, path.c_str());
      SendMessage(save, WM_COMMAND, IDOK, 0);
      stayed = IsWindowVisible(save);
      SendMessage(save, WM_COMMAND, IDCANCEL, 0);
    });
    Click(dialog, IDC_MEMORY_SAVE);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

// A long save shows its progress in the caption and its button cancels
// it: no file is left, and the button and caption are back.
TEST_F(MemoryDialogTest, ALongSaveCanBeCancelled) {
  // From 10000 to FFFFF is about 0xF0000 bytes, a range long enough that the save pauses for
  // messages before it ends.
  constexpr auto kLongRange = "FFFFF";
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  const std::string caption = CaptionOf(dialog);
  const std::string path = dir + "/long.txt";
  plat::PushDialogAction([&](HWND save) {
    SetDlgItemText(save, IDC_SAVE_START, "10000");
    SetDlgItemText(save, IDC_SAVE_STOP, kLongRange);
    SetDlgItemText(save, IDC_SAVE_FILE, path.c_str());
    SendMessage(save, WM_COMMAND, IDOK, 0);
    // The button's click waits in the queue for the save's first pause.
    PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_MEMORY_SAVE, BN_CLICKED),
                LPARAM(GetDlgItem(dialog, IDC_MEMORY_SAVE)));
  });
  // The queued action fills the dialog and posts a second Save click, which the save handles at
  // its first pause and takes as a cancel.
  Click(dialog, IDC_MEMORY_SAVE);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(CaptionOf(dialog), caption);
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_SAVE), "Save ...");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(MemoryDialogTest, ExitEscAndCloseBoxEndTheTool) {
  const UINT ends[] = {WM_CLOSE, WM_COMMAND};
  for (UINT end : ends) {
    HWND dialog = a_qjx_memory(kTesseraType);
    ASSERT_TRUE(dialog);
    // WM_COMMAND carries IDCANCEL, as Esc sends it in a dialog; WM_CLOSE needs no wParam.
    SendMessage(dialog, end, end == WM_COMMAND ? IDCANCEL : 0, 0);
    EXPECT_FALSE(IsWindow(dialog));
    HWND open = nullptr;
    EXPECT_FALSE(IsToolWindowOpen(ToolWindow::Memory, &open));
  }
  HWND dialog = a_qjx_memory(kTesseraType);
  Click(dialog, IDC_MEMORY_EXIT);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_NE(a_qjx_memory(kTesseraType), nullptr);  // opens afresh
}

// The fault makes a qj8_read_ram call fail. The close comes through the message queue: just after
// Update the list still holds all its lines, and only after pumping is the window gone and an
// error box recorded.
TEST_F(MemoryDialogTest, ADriverErrorWhileReadingClosesTheTool) {
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  sim().Faults().Add({"qj8_read_ram", 2, 0x26, 1});
  Click(dialog, IDC_MEMORY_UPDATE);
  EXPECT_EQ(SendDlgItemMessage(dialog, IDC_MEMORY_LIST, LB_GETCOUNT, 0, 0), kMemoryRows + 2);
  for (int i = 0; i < 3; ++i) PumpWaitingMessages();
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(BoxTexts().empty());
}

}  // namespace

namespace {

// a_qjx_filter_msg takes Enter in the goto field and runs Goto, returning nonzero, but returns 0
// for a message to a window that is not the tool's.
TEST_F(MemoryDialogTest, TheHostsMessageFilterGivesToolsTheirKeys) {
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  HWND gotoField = GetDlgItem(dialog, IDC_MEMORY_GOTO_TEXT);
  SetDlgItemText(dialog, IDC_MEMORY_GOTO_TEXT, "20000");
  // The fields are hwnd, message, wParam, lParam, time and point.
  MSG enter{gotoField, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_NE(a_qjx_filter_msg(&enter), 0);
  EXPECT_EQ(Family().viewAddress, 0x20000u);
  EXPECT_TRUE(IsWindow(dialog));  // Enter went to Goto, not to the default button

  HWND other = ui_test::MakeTop(50, 50);
  MSG foreign{other, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_EQ(a_qjx_filter_msg(&foreign), 0);
  DestroyWindow(other);
}

}  // namespace

namespace {

// Typed one character at a time, each field takes the conversion of the
// other and the typed text stays as typed.
TEST_F(MemoryDialogTest, ConverterFieldsFollowTyping) {
  struct Case {
    int typedInto;
    const char* typed;
    const char* physical;
    const char* segment;
    const char* offset;
  };
  // Typing "10" into the offset with segment 1234 gives 0x12340 + 0x10 = 12350, and the offset
  // keeps "10" as typed. In "1g2" the g is refused, so 0x12 splits into 0001:0002.
  const Case cases[] = {
      {IDC_MEMORY_PHYSICAL, "B8000", "B8000", "B800", "0000"},
      {IDC_MEMORY_PHYSICAL, "12345", "12345", "1234", "0005"},
      {IDC_MEMORY_OFFSET, "10", "12350", "1234", "10"},
      // Characters that are no hex digit are refused as they are typed.
      {IDC_MEMORY_PHYSICAL, "XYZ!", "", "", ""},
      {IDC_MEMORY_PHYSICAL, "1g2", "12", "0001", "0002"},
  };
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  for (const Case& c : cases) {
    HWND field = GetDlgItem(dialog, c.typedInto);
    SetWindowText(field, "");
    // As typed: each character goes in at the caret.
    for (const char* p = c.typed; *p; ++p) SendMessage(field, WM_CHAR, WPARAM(BYTE(*p)), 0);
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_PHYSICAL), c.physical) << c.typed;
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_SEGMENT), c.segment) << c.typed;
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_OFFSET), c.offset) << c.typed;
  }
}

// A text put into a convert field whole (pasted) that is no hex number
// converts to nothing: the other fields are emptied, never 0000:0000.
TEST_F(MemoryDialogTest, ConverterFieldsRefuseATextThatIsNoHexNumber) {
  HWND dialog = a_qjx_memory(kTesseraType);
  ASSERT_TRUE(dialog);
  // B8000 goes in first so segment and offset hold values before the bad text must empty them.
  SetDlgItemText(dialog, IDC_MEMORY_PHYSICAL, "B8000");
  SetDlgItemText(dialog, IDC_MEMORY_PHYSICAL, "XYZ!");
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_SEGMENT), "");
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_OFFSET), "");
  SetDlgItemText(dialog, IDC_MEMORY_SEGMENT, "B800");
  SetDlgItemText(dialog, IDC_MEMORY_OFFSET, "zz");
  EXPECT_EQ(ui_test::ItemText(dialog, IDC_MEMORY_PHYSICAL), "");
}

}  // namespace
