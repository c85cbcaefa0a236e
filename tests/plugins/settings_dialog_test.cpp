// The settings dialog of both plug-ins run through ProjectSettings, with
// OK, Cancel and "Set As Default" pressed by the test, and pictures of a
// few pages written next to the test program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "drivers/sim/simulator.h"
#include "platform/sys/library.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/registry.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/plugins/settings_pages.h"
#include "tests/plugins/settings_record.h"
#include "tests/plugins/shipped_templates.h"
#include "tests/plugins/test_serial_ports.h"
#include "tests/support/test_support.h"

namespace {

using plugins_test::SelectPage;
using plugins_test::SettingsRecord;
using plugins_test::ShownPage;

// Control ID of the dialog's page tree, shared with the page-selection helpers.
constexpr int kTree = plugins_test::kSettingsPageTree;
// Control ID of the "Set As Default" button.
constexpr int kSetAsDefault = 3;

// Returns null when the plug-in library cannot be loaded. The handle is not freed here, so a
// loaded plug-in stays loaded for every later test in the program.
ProjectSettingsProc LoadPlugin(const char* name) {
  HMODULE lib = LoadLibrary(name);
  if (!lib) return nullptr;
  // GetProcAddress gives a generic function pointer, so it passes through void* before becoming
  // the ProjectSettings type.
  return reinterpret_cast<ProjectSettingsProc>(
      reinterpret_cast<void*>(GetProcAddress(lib, "ProjectSettings")));
}

// Pending messages are handled first, so clicks and page switches made just before are painted
// into the picture.
void SavePicture(HWND dialog, const std::string& name) {
  PumpWaitingMessages();
  QImage picture = ui_test::Picture(dialog);
  ASSERT_FALSE(picture.isNull());
  EXPECT_TRUE(picture.save(QString::fromStdString(mirt_test::PicturePath(name))));
}

// BM_CLICK on the child control runs its click handling as a user's click would, notifying the
// page or dialog.
void Click(HWND dialog, int id) { SendMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

class SettingsDialogTest : public ::testing::Test {
 protected:
  // The modal and message-box records are cleared, so each test sees only the dialog actions and
  // message boxes it queued.
  void SetUp() override {
    ui_test::EnsureApp();
    plat::ClearModalRecords();
    plat::ClearMessageBoxRecords();
    sim::Simulator::Instance().Configure(kRack);
  }
  // Puts back the default rack for tests that do not use this fixture.
  void TearDown() override { sim::Simulator::Instance().Configure(); }

  // Two local boards for the board combo of the tbcopt General page.
  static constexpr auto kRack =
      "board 3 type=8 interface=0\n"
      "board 12 type=16 interface=0\n";
};

// PushDialogAction queues a callback that runs with the dialog's handle once the modal dialog is
// up. The settings call blocks until that callback presses OK or Cancel, and returns 1 for OK and
// 0 for Cancel. The fourth argument 0 keeps the board pages in the tree.
TEST_F(SettingsDialogTest, GnuOkWritesTheChangedOptimisation) {
  ProjectSettingsProc settings = LoadPlugin("gnuopt.dll");
  ASSERT_NE(settings, nullptr);
  SettingsRecord current, defaults;
  SettingsRecord::Set(current.data.cFlags, "-g -O1");
  plat::PushDialogAction([](HWND h) {
    EXPECT_EQ(plugins_test::PageTreeItems(h).size(), 22u);
    SavePicture(h, "plugins_gnuopt_general");
    SelectPage(h, "", "C/C++ optimizations");
    HWND page = ShownPage(h);
    ASSERT_NE(page, nullptr);
    // Level 1 is chosen because the stored string holds -O1; clicking 1102 picks the button that
    // yields -O2.
    EXPECT_EQ(IsDlgButtonChecked(page, 1101), 1u);  // Level 1 from -O1
    Click(page, 1102);
    SavePicture(h, "plugins_gnuopt_optimizations");
    SelectPage(h, "Linker", "Map file");
    // On the Map file page, 1170 turns on the map file, which adds "-Map Mapfile" to linkFlags.
    Click(ShownPage(h), 1170);
    SavePicture(h, "plugins_gnuopt_linker_map");
    Click(h, IDOK);
  });
  int defaultsSet = -1;
  EXPECT_EQ(settings(&current.data, &defaultsSet, &defaults.data, 0, nullptr), 1);
  // OK without Set As Default must report that the defaults were not set, overwriting the -1
  // sentinel.
  EXPECT_EQ(defaultsSet, 0);
  // The stored cFlags keeps its own words with only the level replaced. The empty linkFlags is
  // composed afresh, so it ends with a blank.
  EXPECT_STREQ(current.data.cFlags, "-g -O2");
  EXPECT_STREQ(current.data.linkFlags, "-Map Mapfile ");
}

TEST_F(SettingsDialogTest, CancelStillRewritesTheRecord) {
  ProjectSettingsProc settings = LoadPlugin("gnuopt.dll");
  ASSERT_NE(settings, nullptr);
  SettingsRecord current, defaults;
  SettingsRecord::Set(current.data.cFlags, "-O3 -fPIC");
  plat::PushDialogAction([](HWND h) { Click(h, IDCANCEL); });
  int defaultsSet = -1;
  // Cancel returns 0. The record must still hold its stored string, including -fPIC, which no page
  // owns.
  EXPECT_EQ(settings(&current.data, &defaultsSet, &defaults.data, 0, nullptr), 0);
  EXPECT_EQ(defaultsSet, 0);
  EXPECT_STREQ(current.data.cFlags, "-O3 -fPIC");
}

// Runs after a test that loaded gnuopt.
TEST_F(SettingsDialogTest, SetAsDefaultKeepsTheLastState) {
  ProjectSettingsProc settings = LoadPlugin("tbcopt.dll");
  ASSERT_NE(settings, nullptr);
  SettingsRecord current, defaults;
  plat::PushDialogAction([](HWND h) {
    // With both plug-ins loaded each shows its own pages.
    EXPECT_EQ(plugins_test::PageTreeItems(h).size(), 39u);
    SelectPage(h, "", "Tools");
    // The Tools page of tbcopt has a Pascal compiler field, 1132.
    EXPECT_NE(GetDlgItem(ShownPage(h), 1132), nullptr);  // Pascal compiler
    SelectPage(h, "C-Compiler", "Precompiled headers");
    EXPECT_NE(GetDlgItem(ShownPage(h), 1039), nullptr);
    SelectPage(h, "", "C/C++ optimizations");
    Click(ShownPage(h), 1102);  // size
    // Each Set As Default press copies the current page state into the defaults. The second press,
    // after choosing speed, replaces the size state from the first.
    Click(h, kSetAsDefault);
    Click(ShownPage(h), 1050);  // speed
    Click(h, kSetAsDefault);
    SavePicture(h, "plugins_tbcopt_optimizations");
    // This change after the last press, followed by Cancel, must reach neither record.
    Click(ShownPage(h), 1100);
    Click(h, IDCANCEL);
  });
  int defaultsSet = -1;
  EXPECT_EQ(settings(&current.data, &defaultsSet, &defaults.data, 0, nullptr), 0);
  // Set As Default took effect even though the dialog was cancelled.
  EXPECT_EQ(defaultsSet, 1);
  // The speed optimisation switches from the second press.
  EXPECT_STREQ(defaults.data.cFlags, "-O -Ob -Og -Oi -Ol -Om -Op -Ov -Z ");
  // The current record was never written, because the dialog was cancelled.
  EXPECT_STREQ(current.data.cFlags, "");
}

// The stored board 3 of class 1 is preselected, although the combo sorts by text and therefore
// puts board 12 first. Choosing index 0 then writes board 12's number and class back.
TEST_F(SettingsDialogTest, BoardListIsSortedAndTheChoiceWrittenBack) {
  ProjectSettingsProc settings = LoadPlugin("tbcopt.dll");
  ASSERT_NE(settings, nullptr);
  SettingsRecord current, defaults;
  current.data.cardNumber = 3;
  current.data.cardClass = 1;  // a QJ board, as the TESSERA listed
  plat::PushDialogAction([](HWND h) {
    HWND page = ShownPage(h);  // General
    ASSERT_NE(page, nullptr);
    HWND combo = GetDlgItem(page, 1141);
    // Exactly the two boards of the fixture's rack.
    ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
    char text[64];
    SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Board 12: ZOR-PC [local]");  // text order puts 12 before 3
    GetWindowText(combo, text, sizeof text);
    EXPECT_STREQ(text, "Board 3: TESSERA-4/486 [local]");
    SavePicture(h, "plugins_tbcopt_general");
    // Index 0 is board 12, the ZOR-PC listed as class 2.
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    Click(h, IDOK);
  });
  int defaultsSet = 0;
  EXPECT_EQ(settings(&current.data, &defaultsSet, &defaults.data, 0, nullptr), 1);
  EXPECT_EQ(current.data.cardNumber, 12);
  EXPECT_EQ(current.data.cardClass, 2);
  EXPECT_EQ(current.data.cardType, 0);  // only QJ boards carry their type
}

TEST_F(SettingsDialogTest, InvalidTaskNumberKeepsTheDialogOpen) {
  ProjectSettingsProc settings = LoadPlugin("tbcopt.dll");
  ASSERT_NE(settings, nullptr);
  // Task number stored before the dialog; it must be replaced by the accepted value.
  constexpr uint16_t kOldTask = 5;
  SettingsRecord current, defaults;
  current.data.kernelNum = kOldTask;
  plat::PushDialogAction([](HWND h) {
    SelectPage(h, "", "Connection");
    HWND page = ShownPage(h);
    ASSERT_NE(page, nullptr);
    SavePicture(h, "plugins_tbcopt_connection");
    // 2000 is a task number the Connection page rejects; 1023 is accepted further down.
    SetDlgItemText(page, 1152, "2000");
    // Leaving the Connection page before OK checks that the dialog goes back to the page with the
    // bad value.
    SelectPage(h, "Linker", "Warnings");
    // The message box is modal and takes its answer from this queue, so the answer must be queued
    // before the click that raises it.
    plat::PushMessageBoxAnswer(IDOK);
    Click(h, IDOK);
    EXPECT_TRUE(IsWindow(h));  // still open, on the Connection page
    EXPECT_EQ(ShownPage(h), page);
    // Exactly one message box was raised for the rejected number.
    EXPECT_EQ(plat::MessageBoxRecords().size(), 1u);
    SetDlgItemText(page, 1152, "1023");
    // The second OK closes the dialog, and settings returns 1 with 1023 stored.
    Click(h, IDOK);
  });
  int defaultsSet = 0;
  EXPECT_EQ(settings(&current.data, &defaultsSet, &defaults.data, 0, nullptr), 1);
  EXPECT_EQ(current.data.kernelNum, 1023);
}

TEST_F(SettingsDialogTest, SerialConnectionChoices) {
  ProjectSettingsProc settings = LoadPlugin("tbcopt.dll");
  ASSERT_NE(settings, nullptr);
  constexpr uint16_t kPort = 3;
  constexpr uint32_t kOldBaud = 38400, kNewBaud = 115200;
  SettingsRecord current, defaults;
  // A nonzero pcPort means serial communication, so the serial radio 1146 is checked on load.
  current.data.pcPort = kPort;
  current.data.baudRate = kOldBaud;
  plat::PushDialogAction([](HWND h) {
    SelectPage(h, "", "Connection");
    HWND page = ShownPage(h);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(IsDlgButtonChecked(page, 1146), 1u);
    // For serial communication the rate combo 1142 is enabled and 1152 is disabled.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 1142)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 1152)));
    char text[32];
    GetDlgItemText(page, 1142, text, sizeof text);
    EXPECT_STREQ(text, "38400");
    // With -1 CB_SELECTSTRING searches the whole list for an entry starting with the text and
    // selects it.
    SendDlgItemMessage(page, 1142, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>("115200"));
    GetDlgItemText(page, 1142, text, sizeof text);
    EXPECT_STREQ(text, "115200");
    // Only digits reach the task numbers.
    HWND task = GetDlgItem(page, 1126);
    SetWindowText(task, "");
    // Each key is sent as WM_CHAR, so the edit control's digit filter sees it as typing. The
    // letter is refused and "42" remains.
    for (char c : std::string("4a2")) SendMessage(task, WM_CHAR, static_cast<WPARAM>(c), 0);
    GetWindowText(task, text, sizeof text);
    EXPECT_STREQ(text, "42");
    // Choosing the host interface disables the serial rate and enables 1152. On OK it writes port
    // 0, while the chosen rate is still stored.
    Click(page, 1144);  // host interface: the serial controls go grey
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 1142)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 1152)));
    Click(h, IDOK);
  });
  int defaultsSet = 0;
  EXPECT_EQ(settings(&current.data, &defaultsSet, &defaults.data, 0, nullptr), 1);
  EXPECT_EQ(current.data.baudRate, kNewBaud);
  EXPECT_EQ(current.data.pcPort, 0);
  EXPECT_EQ(current.data.debuggeeNum, 42);
}

TEST_F(SettingsDialogTest, WithoutBoardPagesTheTreeStartsWithTools) {
  ProjectSettingsProc settings = LoadPlugin("tbcopt.dll");
  ASSERT_NE(settings, nullptr);
  // The same board number in both records shows that neither is rewritten by board pages that are
  // not shown.
  constexpr uint16_t kCardNumber = 42;
  SettingsRecord current, defaults;
  current.data.cardNumber = kCardNumber;
  defaults.data.cardNumber = kCardNumber;
  plat::PushDialogAction([](HWND h) {
    auto items = plugins_test::PageTreeItems(h);
    // With the board pages left out, 37 items remain, against 39 with them, and the first is
    // Tools.
    ASSERT_EQ(items.size(), 37u);
    EXPECT_EQ(plugins_test::PageItemText(GetDlgItem(h, kTree), items[0].first), "Tools");
    Click(h, kSetAsDefault);
    Click(h, IDOK);
  });
  int defaultsSet = 0;
  // The fourth argument 1 leaves out the board pages; Set As Default and OK still report both
  // records as written.
  EXPECT_EQ(settings(&current.data, &defaultsSet, &defaults.data, 1, nullptr), 1);
  EXPECT_EQ(defaultsSet, 1);
  EXPECT_EQ(current.data.cardNumber, kCardNumber);
  EXPECT_EQ(defaults.data.cardNumber, kCardNumber);
}

TEST_F(SettingsDialogTest, BranchImagesFollowExpandAndCollapse) {
  ProjectSettingsProc settings = LoadPlugin("gnuopt.dll");
  ASSERT_NE(settings, nullptr);
  SettingsRecord current, defaults;
  plat::PushDialogAction([](HWND h) {
    HWND tree = GetDlgItem(h, kTree);
    HTREEITEM linker = nullptr;
    for (auto [item, level] : plugins_test::PageTreeItems(h))
      if (level == 0 && plugins_test::PageItemText(tree, item) == "Linker") linker = item;
    ASSERT_NE(linker, nullptr);
    // Reads only the item's image index, through TVIF_IMAGE, each time it is called.
    auto image = [&] {
      TVITEM tv = {};
      tv.mask = TVIF_IMAGE;
      tv.hItem = linker;
      SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv));
      return tv.iImage;
    };
    // A collapsed branch shows image 1, and an expanded one image 0; collapsing restores 1.
    EXPECT_EQ(image(), 1);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(linker));
    EXPECT_EQ(image(), 0);
    SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(linker));
    EXPECT_EQ(image(), 1);
    Click(h, IDCANCEL);
  });
  int defaultsSet = 0;
  // The result is not checked; only the image checks inside the action matter.
  settings(&current.data, &defaultsSet, &defaults.data, 0, nullptr);
}

// Every shipped template through both plug-ins' dialog, with the default
// rack (board 0 a TESSERA) and one without board 0: each page shown and
// hidden in turn, then OK, or Set As Default and OK. Nothing edited, the
// record and the defaults hold every key of the template as it was.
TEST_F(SettingsDialogTest, EveryPageShownAndOkWithoutAnEditChangesNoKey) {
  const auto templates = plugins_test::ShippedTemplates();
  // At least three shipped templates, so the loop is not trivially empty.
  ASSERT_GE(templates.size(), 3u);
  for (const char* rack : {"", kRack}) {
    sim::Simulator::Instance().Configure(rack);
    for (const char* plugin : {"gnuopt.dll", "tbcopt.dll"}) {
      ProjectSettingsProc settings = LoadPlugin(plugin);
      ASSERT_NE(settings, nullptr);
      for (const auto& t : templates) {
        for (bool setAsDefault : {false, true}) {
          SCOPED_TRACE(t.name + " through " + plugin + (setAsDefault ? ", Set As Default" : "") +
                       (*rack ? ", boards 3 and 12" : ", the default rack"));
          SettingsRecord current, defaults;
          // Both records start from the same template keys, so after OK each must match them
          // exactly.
          for (SettingsRecord* r : {&current, &defaults}) plugins_test::FillRecord(*r, t.keys);
          plat::PushDialogAction([setAsDefault](HWND h) {
            HWND tree = GetDlgItem(h, kTree);
            // Selecting every tree item in turn shows each page and then hides it when the next is
            // selected, loading and storing each one.
            for (auto [item, level] : plugins_test::PageTreeItems(h))
              SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
            if (setAsDefault) Click(h, kSetAsDefault);
            Click(h, IDOK);
          });
          int defaultsSet = -1;
          EXPECT_EQ(settings(&current.data, &defaultsSet, &defaults.data, 0, nullptr), 1);
          EXPECT_EQ(defaultsSet, setAsDefault ? 1 : 0);
          // RecordValues lists every key of the record, so any field a page altered would show up
          // as a difference.
          EXPECT_EQ(plugins_test::RecordValues(current.data), t.keys);
          EXPECT_EQ(plugins_test::RecordValues(defaults.data), t.keys);
        }
      }
    }
  }
}

// The board pages keep the project's board, port and rate when the user
// picks none: a board the rack lists under another class or not at all,
// a port that cannot be opened here, a rate the list does not offer. Each
// is shown as such. Legend: the stored values; what the board combo and
// the port and rate lists show (the port only for serial communication).
struct KeptBoardCase {
  // Label used in the trace of each case.
  const char* what;
  // The stored board class, board number and COM port; port 0 means no serial communication.
  uint16_t cardClass, cardNumber, pcPort;
  uint32_t baudRate;
  // Expected text of the board combo on the General page.
  const char* board;
  // Expected port text, checked only when pcPort is nonzero.
  const char* port;
  // Expected text of the rate combo.
  const char* baud;
};
// Unlisted boards and ports are shown with a note but kept. Port 1 must not be matched to COM10 by
// its prefix, and rate 1 must not be matched to a listed rate that begins with 1. With class 0
// nothing is shown for the board or the rate.
constexpr KeptBoardCase kKeptBoards[] = {
    {"a T-Rail board 0 where board 0 is a TESSERA", 2, 0, 0, 115200, "Board 0 (TRAIL): not in the list", "",
     "115200"},
    {"a board the rack lacks", 1, 99, 0, 115200, "Board 99 (QJX): not in the list", "", "115200"},
    {"no board", 0, 7, 0, 0, "", "", ""},
    {"the listed TESSERA", 1, 0, 2, 9600, "Board 0: TESSERA-4/486 [local]", "COM2", "9600"},
    {"COM1 cannot be opened: not COM10", 1, 0, 1, 19200, "Board 0: TESSERA-4/486 [local]",
     "COM1 (cannot be opened here)", "19200"},
    {"a port this machine lacks", 1, 0, 3, 38400, "Board 0: TESSERA-4/486 [local]",
     "COM3 (cannot be opened here)", "38400"},
    {"a rate beginning as a listed one", 1, 0, 10, 1, "Board 0: TESSERA-4/486 [local]", "COM10", "1"},
    {"a rate not in the list", 1, 0, 0, 57600, "Board 0: TESSERA-4/486 [local]", "", "57600"},
};

class BoardPagesKeepTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    // Overrides the two-board rack from the base SetUp.
    sim::Simulator::Instance().Configure();  // board 0 a TESSERA
    // COM2 and COM10 open (pseudo-terminals); COM1 is mapped to a device
    // that is not there, and COM3 is no port of this machine.
    const std::string dev = mirt_test::MakeTempDir("ports");
    // ttyS0, ttyS1 and ttyS9 register COM1, COM2 and COM10; with no ttyS2, COM3 does not exist.
    for (const char* n : {"ttyS0", "ttyS1", "ttyS9"}) mirt_test::WriteFile(dev + "/" + n, "");
    plat::RefreshSerialCommKey(dev);
    m_ports.MapPort("COM1", dev + "/missing");
    m_ports.MapPort("COM2", m_ports.OpenPty());
    m_ports.MapPort("COM10", m_ports.OpenPty());
  }

 private:
  // Holds the pseudo-terminals open for the fixture's life, so COM2 and COM10 stay openable during
  // each dialog.
  plugins_test::TestSerialPorts m_ports;
};

TEST_F(BoardPagesKeepTest, OkWithoutAPickKeepsTheBoardPortAndRate) {
  for (const char* plugin : {"gnuopt.dll", "tbcopt.dll"}) {
    ProjectSettingsProc settings = LoadPlugin(plugin);
    ASSERT_NE(settings, nullptr);
    for (const KeptBoardCase& c : kKeptBoards) {
      SCOPED_TRACE(std::string(c.what) + " through " + plugin);
      SettingsRecord current, defaults;
      for (SettingsRecord* r : {&current, &defaults}) {
        r->data.cardClass = c.cardClass;
        r->data.cardNumber = c.cardNumber;
        r->data.pcPort = c.pcPort;
        r->data.baudRate = c.baudRate;
        r->data.kernelNum = 255;
      }
      // Snapshot of every key before the dialog, compared with both records afterwards.
      const auto stored = plugins_test::RecordValues(current.data);
      // c is captured by reference; the action runs inside the settings call below, while c is
      // still in scope.
      plat::PushDialogAction([&c](HWND h) {
        char text[64] = {};
        // On the General page 1141 is the board combo; on the Connection page the same ID is the
        // port list.
        GetWindowText(GetDlgItem(ShownPage(h), 1141), text, sizeof text);
        EXPECT_STREQ(text, c.board);
        SelectPage(h, "", "Connection");
        GetDlgItemText(ShownPage(h), 1141, text, sizeof text);
        if (c.pcPort) {
          EXPECT_STREQ(text, c.port);
        }
        GetDlgItemText(ShownPage(h), 1142, text, sizeof text);
        EXPECT_STREQ(text, c.baud);
        // Set As Default before OK, so the defaults record goes through the same write as the
        // current one.
        Click(h, kSetAsDefault);
        Click(h, IDOK);
      });
      int defaultsSet = 0;
      EXPECT_EQ(settings(&current.data, &defaultsSet, &defaults.data, 0, nullptr), 1);
      EXPECT_EQ(plugins_test::RecordValues(current.data), stored);
      EXPECT_EQ(plugins_test::RecordValues(defaults.data), stored);
    }
  }
}

// A board or port the user picks replaces the one that was not listed.
TEST_F(BoardPagesKeepTest, APickReplacesABoardOrPortThatWasNotListed) {
  ProjectSettingsProc settings = LoadPlugin("gnuopt.dll");
  ASSERT_NE(settings, nullptr);
  SettingsRecord current, defaults;
  // Class 2 board 99 is not in the rack, and port 1 cannot be opened here, so both are shown as
  // kept entries before the picks.
  current.data.cardClass = 2;
  current.data.cardNumber = 99;
  current.data.pcPort = 1;
  plat::PushDialogAction([](HWND h) {
    HWND combo = GetDlgItem(ShownPage(h), 1141);
    // The listed board 0 is picked by the start of its text.
    SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Board 0:"));
    SelectPage(h, "", "Connection");
    SendDlgItemMessage(ShownPage(h), 1141, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>("COM10"));
    Click(h, IDOK);
  });
  int defaultsSet = 0;
  EXPECT_EQ(settings(&current.data, &defaultsSet, &defaults.data, 0, nullptr), 1);
  EXPECT_EQ(current.data.cardNumber, 0);
  EXPECT_EQ(current.data.cardClass, 1);
  // Board 0 is the TESSERA of class 1, so its type, 8 in the default rack, is written with it.
  EXPECT_EQ(current.data.cardType, 8);
  // Picking COM10 replaces the port 1 that could not be opened.
  EXPECT_EQ(current.data.pcPort, 10);
}

}  // namespace
