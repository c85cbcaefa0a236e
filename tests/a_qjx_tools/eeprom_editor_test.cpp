/*
 * Tests the EEPROM editor dialog by running it modally and driving its controls from inside. Each
 * test queues an action, calls a_qjx_eeprom, and the action runs once the dialog is up, checks it
 * and ends it; only then does the call return its value. The helpers send the same messages a
 * user's keys, clicks and selections produce. The tests then check control texts, message boxes
 * and the board's eeprom words in the fixture's family.
 */
#include <QImage>
#include <functional>
#include <string>

#include "../platform/ui/ui_test_support.h"
#include "a_qjx/a_qjx.h"
#include "a_qjx/eeprom_editor_dialog.h"
#include "a_qjx/tool_ids.h"
#include "platform/ui/afxctrl.h"
#include "platform/ui/message.h"
#include "platform/ui/modal.h"
#include "tests/a_qjx/family_fixture.h"
#include "tests/support/test_support.h"
#include "ytn1/prompt.h"

namespace {

// Board slot and type code the fixture selects; Run and BoardWord use the same pair.
constexpr uint16_t kLineBoard = 2;
constexpr WORD kLineType = 6;
// Entries in the module combo box, and lines of word values shown for module 0.
constexpr int kLineModules = 9;
constexpr WORD kLineWords = 32;
// The first box a refused Load shows, for every kind of bad file below.
constexpr auto kNotThisModule = "This file is not a correct EEPROM file for this module.";

class EepromEditorTest : public FamilyTest {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    ui_test::EnsureApp();
    // Clears recorded modal activity, so queued actions or records from an earlier test cannot
    // reach this one.
    plat::ClearModalRecords();
    Select(kLineType, kLineBoard);
  }
  // Runs the editor on the Kora-LINE board; its result.
  static WORD Run(std::function<void(HWND)> act) {
    // The action must be queued before the call, because the modal loop takes it once the dialog
    // exists.
    plat::PushDialogAction(std::move(act));
    return a_qjx_eeprom(kLineType);
  }
  // Returns a list line such as "02\t1092": the word index, a tab, then the word in four hex
  // digits.
  static std::string ListLine(HWND dialog, int id, int line) {
    char text[64] = {};
    SendDlgItemMessage(dialog, id, LB_GETTEXT, WPARAM(line), LPARAM(text));
    return text;
  }
  static WORD BoardWord(WORD module, WORD word) { return board(kLineBoard).eeprom[module][word]; }
  static void Click(HWND dialog, int id) { SendMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand. Without it the
  // dialog would not reload its word list.
  static void ChooseModule(HWND dialog, int entry) {
    SendDlgItemMessage(dialog, IDC_EEPROM_MODULE, CB_SETCURSEL, WPARAM(entry), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_EEPROM_MODULE, CBN_SELCHANGE),
                LPARAM(GetDlgItem(dialog, IDC_EEPROM_MODULE)));
  }
  // Same as ChooseModule: LB_SETCURSEL sends no notification, so the dialog's LBN_SELCHANGE
  // handler is called explicitly.
  static void ChooseWord(HWND dialog, int line) {
    SendDlgItemMessage(dialog, IDC_EEPROM_VALUES, LB_SETCURSEL, WPARAM(line), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_EEPROM_VALUES, LBN_SELCHANGE),
                LPARAM(GetDlgItem(dialog, IDC_EEPROM_VALUES)));
  }
  // A key as the modal loop offers it to the dialog first.
  static void Key(HWND dialog, int id, UINT key) {
    MSG msg{GetDlgItem(dialog, id), WM_KEYDOWN, key, 0, 0, {}};
    // Only the dialog's PreTranslateMessage sees the key, never the control, so this tests just
    // the dialog's own handling of keys such as Enter, the arrows and the page keys.
    CWnd::FromHandlePermanent(dialog)->PreTranslateMessage(&msg);
  }
  static void TypeHex(HWND dialog, const char* keys) {
    HWND hex = GetDlgItem(dialog, IDC_EEPROM_HEX);
    // Puts the caret at position 0, so the typed keys start at the field's first digit.
    SendMessage(hex, EM_SETSEL, 0, 0);
    for (const char* k = keys; *k; ++k) {
      // Both messages go out, as real typing produces them, so a refusal in either handler takes
      // effect.
      SendMessage(hex, WM_KEYDOWN, WPARAM(*k), 0);
      SendMessage(hex, WM_CHAR, WPARAM(*k), 0);
    }
  }
  static bool Checked(HWND dialog, int bit) {
    // Bit 0 has its own id and bits 1 to 15 follow IDC_EEPROM_BIT1; bit 4, for example, is
    // IDC_EEPROM_BIT1 + 3. A bit counts as set only when its box is checked and its caption reads
    // "1".
    const int id = bit == 0 ? IDC_EEPROM_BIT0 : IDC_EEPROM_BIT1 + bit - 1;
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED && ui_test::ItemText(dialog, id) == "1";
  }
};

TEST_F(EepromEditorTest, ListsTheModulesAndTheWordsOfTheFirst) {
  board(kLineBoard).eeprom[0][0] = 0x1234;
  Run([](HWND dialog) {
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EEPROM_MODULE, CB_GETCOUNT, 0, 0), kLineModules);
    for (int i = 0; i < kLineModules; ++i)
      EXPECT_NE(SendDlgItemMessage(dialog, IDC_EEPROM_MODULE, CB_GETITEMDATA, WPARAM(i), 0), 33);
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EEPROM_VALUES, LB_GETCOUNT, 0, 0), kLineWords);
    EXPECT_EQ(ListLine(dialog, IDC_EEPROM_VALUES, 0), "00\t1234");
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_EEPROM_HEX), "1234");
    // 0x1234 is 4660.
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_EEPROM_DEC), "4660");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_EEPROM_WRITE_FILE)));
    // Lets pending paint messages run so the picture shows the finished dialog.
    for (int i = 0; i < 3; ++i) PumpWaitingMessages();
    UpdateWindow(dialog);
    ui_test::Picture(dialog).save(QString::fromStdString(mirt_test::PicturePath("a_qjx_eeprom_editor")));
    ChooseModule(dialog, 1);  // SCC1
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EEPROM_VALUES, LB_GETCOUNT, 0, 0), 16);
    // Setting the count to zero and picking the same entry again makes the dialog rebuild for a
    // module without words.
    g_currentFamily->eepromWordCount[1] = 0;  // a module without EEPROM
    ChooseModule(dialog, 1);
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EEPROM_VALUES, LB_GETCOUNT, 0, 0), 0);
    for (int id : {IDC_EEPROM_CHANGE, IDC_EEPROM_LOAD, IDC_EEPROM_SAVE})
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_EEPROM_HEX), "0000");
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_EEPROM_DEC), "0");
    EndDialog(dialog, IDOK);
  });
}

TEST_F(EepromEditorTest, HexDecimalAndBitsFollowEachOther) {
  Run([](HWND dialog) {
    TypeHex(dialog, "001A");
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_EEPROM_HEX), "001A");
    // 0x001A is 26 = 2 + 8 + 16, which sets bits 1, 3 and 4.
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_EEPROM_DEC), "26");
    for (int bit = 0; bit < 16; ++bit)
      EXPECT_EQ(Checked(dialog, bit), bit == 1 || bit == 3 || bit == 4) << bit;
    SetDlgItemText(dialog, IDC_EEPROM_DEC, "65535");
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_EEPROM_HEX), "FFFF");
    // 0xFFFF minus bit 0 gives 0xFFFE, which is 65534.
    Click(dialog, IDC_EEPROM_BIT0);  // clears bit 0
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_EEPROM_HEX), "FFFE");
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_EEPROM_DEC), "65534");
    TypeHex(dialog, "G");  // refused
    EXPECT_EQ(ui_test::ItemText(dialog, IDC_EEPROM_HEX), "FFFE");
    EndDialog(dialog, IDOK);
  });
}

// A refused letter takes no place in the hex field: the digits typed
// after it go where it went, over a selection too.
TEST_F(EepromEditorTest, ADigitAfterARefusedLetterGoesWhereTheLetterWent) {
  Run([](HWND dialog) {
    // Legend: the field's value, the selection (from, to), the keys, the value after.
    const struct {
      // Decimal 64 shows as "0040" in hex, the starting text for every case.
      const char* dec;
      int from, to;
      const char* keys;
      const char* hex;
    } kCases[] = {
        {"64", 0, 4, "G1234", "1234"},  // "0040" selected
        {"64", 0, 0, "G1", "1040"},
        {"64", 1, 3, "x5", "0540"},
        {"64", 2, 2, "zz9", "0090"},
    };
    HWND hex = GetDlgItem(dialog, IDC_EEPROM_HEX);
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.keys);
      SetDlgItemText(dialog, IDC_EEPROM_DEC, c.dec);
      // In each case a digit overwrites the character at the selection's start and the field keeps
      // four digits. For example, "0040" with the caret at 0 and the key 1 gives "1040", and the
      // selection 1 to 3 with 5 gives "0540".
      SendMessage(hex, EM_SETSEL, WPARAM(c.from), LPARAM(c.to));
      for (const char* k = c.keys; *k; ++k) {
        SendMessage(hex, WM_KEYDOWN, WPARAM(*k), 0);
        SendMessage(hex, WM_CHAR, WPARAM(*k), 0);
      }
      EXPECT_EQ(ui_test::ItemText(dialog, IDC_EEPROM_HEX), c.hex);
    }
    EndDialog(dialog, IDOK);
  });
}

TEST_F(EepromEditorTest, ChangeWritesTheWordAndAsksForAReset) {
  // Answers the reset question with Yes, after which the editor returns 1.
  plat::PushMessageBoxAnswer(IDYES);
  const WORD result = Run([](HWND dialog) {
    ChooseWord(dialog, 2);
    SetDlgItemText(dialog, IDC_EEPROM_DEC, "4242");
    Key(dialog, IDC_EEPROM_DEC, VK_RETURN);  // Enter changes
    // 4242 is 0x1092. The selection stays on the changed line.
    EXPECT_EQ(ListLine(dialog, IDC_EEPROM_VALUES, 2), "02\t1092");
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EEPROM_VALUES, LB_GETCURSEL, 0, 0), 2);
    EndDialog(dialog, IDOK);
  });
  EXPECT_EQ(BoardWord(0, 2), 4242);
  EXPECT_EQ(result, 1);
}

// Change writes what the decimal field shows or nothing: a text above
// 65535 or an empty field is refused with a message, and the board keeps
// its word (the word of the last good text went there before).
TEST_F(EepromEditorTest, ChangeRefusesADecimalFieldThatHoldsNoWord) {
  struct Refused {
    const char* dec;
    const char* message;
  };
  // Legend: the decimal field's text, the message of Change.
  const Refused cases[] = {{"65536", "Please enter an integer between 0 and 65535."},
                           {"99999", "Please enter an integer between 0 and 65535."},
                           {"", "Please enter a positive integer."}};
  for (const Refused& c : cases) {
    plat::ClearMessageBoxRecords();
    const WORD before = BoardWord(0, 2);
    const WORD result = Run([&c](HWND dialog) {
      ChooseWord(dialog, 2);
      // Typed the way a person does: a good prefix first.
      SetDlgItemText(dialog, IDC_EEPROM_DEC, "7");
      SetDlgItemText(dialog, IDC_EEPROM_DEC, c.dec);
      Key(dialog, IDC_EEPROM_DEC, VK_RETURN);
      Click(dialog, IDC_EEPROM_CHANGE);
      EXPECT_EQ(ListLine(dialog, IDC_EEPROM_VALUES, 2).substr(0, 3), "02\t");
      EndDialog(dialog, IDOK);
    });
    EXPECT_EQ(BoardWord(0, 2), before) << c.dec;
    EXPECT_EQ(result, 0) << c.dec;  // nothing changed: no reset question
    const auto boxes = plat::MessageBoxRecords();
    // One box comes from Enter and one from the Change button.
    ASSERT_EQ(boxes.size(), 2u) << c.dec;
    for (const auto& box : boxes) EXPECT_EQ(box.text, c.message) << c.dec;
  }
}

TEST_F(EepromEditorTest, ArrowsAndPageKeysStepWithinTheirEnds) {
  Run([](HWND dialog) {
    // From the last word, Down stays put and Up steps back one line. Page Up on module 0 stays at
    // 0, and Page Down moves to module 1.
    ChooseWord(dialog, kLineWords - 1);
    Key(dialog, IDC_EEPROM_HEX, VK_DOWN);
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EEPROM_VALUES, LB_GETCURSEL, 0, 0), kLineWords - 1);
    Key(dialog, IDC_EEPROM_HEX, VK_UP);
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EEPROM_VALUES, LB_GETCURSEL, 0, 0), kLineWords - 2);
    Key(dialog, IDC_EEPROM_VALUES, VK_PRIOR);
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EEPROM_MODULE, CB_GETCURSEL, 0, 0), 0);
    Key(dialog, IDC_EEPROM_VALUES, VK_NEXT);
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EEPROM_MODULE, CB_GETCURSEL, 0, 0), 1);
    EndDialog(dialog, IDOK);
  });
}

TEST_F(EepromEditorTest, SaveLoadAndWriteBackAModulesWords) {
  const std::string path = dir + "/line.eep";
  board(kLineBoard).eeprom[0][0] = 0x1234;
  board(kLineBoard).eeprom[0][5] = 0xBEEF;
  // Answers this run's message box with No.
  plat::PushMessageBoxAnswer(IDNO);
  Run([&](HWND dialog) {
    ytn1::PushFileAnswer(path);
    Click(dialog, IDC_EEPROM_SAVE);
    // The file begins with word 0 in brackets, as the module's mark.
    EXPECT_EQ(mirt_test::ReadFile(path).substr(0, 8), "[1234]\r\n");  // the whole word 0
    // Cleared so the copy from the file back to the board is visible.
    board(kLineBoard).eeprom[0][5] = 0;
    ytn1::PushFileAnswer(path);
    Click(dialog, IDC_EEPROM_LOAD);
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EEPROM_FILE_VALUES, LB_GETCOUNT, 0, 0), kLineWords);
    // The file list writes the index without padding, unlike the board's list.
    EXPECT_EQ(ListLine(dialog, IDC_EEPROM_FILE_VALUES, 5), "5\tBEEF");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_EEPROM_WRITE_FILE)));
    Click(dialog, IDC_EEPROM_WRITE_FILE);
    EXPECT_EQ(ListLine(dialog, IDC_EEPROM_VALUES, 5), "05\tBEEF");
    // Write File turns itself off once the file's words are on the board.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_EEPROM_WRITE_FILE)));
    EndDialog(dialog, IDOK);
  });
  EXPECT_EQ(BoardWord(0, 5), 0xBEEF);
}

TEST_F(EepromEditorTest, FilesOfOtherModulesOrWithBadLinesAreRefused) {
  board(kLineBoard).eeprom[0][0] = 0x1234;
  std::string words;
  // 32 lines of six characters each, one per word.
  for (WORD i = 0; i < kLineWords; ++i) words += "0000\r\n";
  struct Case {
    const char* what;
    std::string text;
  };
  // The cases are a mark that matches only word 0's low byte, one data line swapped for a non-hex
  // line (substr(6) drops one line so the count stays 32), and a file with one data line.
  const Case cases[] = {
      {"same low byte, other word 0", "[0034]\r\n" + words},
      {"a line that is not hex", "[1234]\r\nXYZW\r\n" + words.substr(6)},
      {"too few lines", "[1234]\r\n0000\r\n"},
  };
  for (const Case& c : cases) {
    plat::ClearMessageBoxRecords();
    const std::string path = mirt_test::WriteFile(dir + "/bad.eep", c.text);
    Run([&](HWND dialog) {
      ytn1::PushFileAnswer(path);
      Click(dialog, IDC_EEPROM_LOAD);
      // A refused file leaves the file list empty and Write File disabled.
      EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EEPROM_FILE_VALUES, LB_GETCOUNT, 0, 0), 0) << c.what;
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_EEPROM_WRITE_FILE))) << c.what;
      EndDialog(dialog, IDOK);
    });
    ASSERT_FALSE(BoxTexts().empty()) << c.what;
    EXPECT_EQ(BoxTexts()[0], kNotThisModule) << c.what;
  }
}

}  // namespace
