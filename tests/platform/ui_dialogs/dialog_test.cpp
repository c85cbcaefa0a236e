// Dialogs from templates: data exchange round trips, validation that keeps
// the dialog open, modal runs driven by the test, modeless dialogs that
// delete themselves, notifications, keyboard navigation, a subclassed edit.
#include <gtest/gtest.h>

#include <QImage>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "../ui/ui_test_support.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/afxctrl.h"
#include "platform/ui/afxdlg.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal.h"
#include "res/dialogs_res.h"
#include "tests/support/test_support.h"

namespace {

// The zeroed buffer makes a failed read come back as an empty string. Text longer than 255
// characters is cut off.
std::string Text(HWND dlg, int id) {
  char buf[256] = {0};
  GetDlgItemText(dlg, id, buf, sizeof buf);
  return buf;
}

// The field values are loaded into the IDD_SAMPLE controls when the dialog starts and read back by
// the save exchange on OK. The tests below check the controls against these starting values.
class SampleDialog : public CDialog {
 public:
  SampleDialog() : CDialog(IDD_SAMPLE) {}
  CString name = "Ada";
  int count = 5;
  double ratio = 0.5;
  CString secret = "pw";
  CString notes = "line1\r\nline2";
  int enabled = 1;
  // The value 2 is the indeterminate state of a three-state check box.
  int tristate = 2;
  // This is an index counted from IDC_RADIO1 within its group, so 1 checks IDC_RADIO2.
  int speed = 1;
  CString kind = "Beta";
  CString port = "COM2";
  // This is an index into IDC_SIMPLE's entries "first" and "second".
  int simpleIndex = 1;
  CString listItem = "two";
  // Entries come only from controls (a nonzero lParam) and are kept in the order they arrive.
  std::vector<std::pair<int, int>> commands;  // control id, notification

  // The lists are filled before the base call, because the base runs the load exchange.
  // DDX_CBString, DDX_CBIndex and DDX_LBString can only select "Beta", index 1 and "two" once
  // those entries exist.
  BOOL OnInitDialog() override {
    for (const char* s : {"Alpha", "Beta", "Gamma"}) SendDlgItemMessage(IDC_KIND, CB_ADDSTRING, 0, (LPARAM)s);
    for (const char* s : {"COM1", "COM2"}) SendDlgItemMessage(IDC_PORT, CB_ADDSTRING, 0, (LPARAM)s);
    for (const char* s : {"first", "second"}) SendDlgItemMessage(IDC_SIMPLE, CB_ADDSTRING, 0, (LPARAM)s);
    for (const char* s : {"one", "two", "three"}) SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, (LPARAM)s);
    SendDlgItemMessage(IDC_SPIN, UDM_SETRANGE32, 0, 99);
    SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, 60, 0);
    TVINSERTSTRUCT ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_STATE;
    ins.item.pszText = const_cast<LPSTR>("Board");
    // Setting both state and stateMask to TVIS_EXPANDED makes "Board" start expanded. The same
    // struct is then reused for its two children.
    ins.item.state = ins.item.stateMask = TVIS_EXPANDED;
    auto board = (HTREEITEM)SendDlgItemMessage(IDC_TREE, TVM_INSERTITEM, 0, (LPARAM)&ins);
    ins.hParent = board;
    for (const char* s : {"Memory", "EEPROM"}) {
      ins.item.pszText = const_cast<LPSTR>(s);
      SendDlgItemMessage(IDC_TREE, TVM_INSERTITEM, 0, (LPARAM)&ins);
    }
    return CDialog::OnInitDialog();
  }
  // When the dialog saves, the calls run in this order. Each DDV check follows the DDX call that
  // parsed the value it checks: name is limited to 20 characters and count to 1..99.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_NAME, name);
    DDV_MaxChars(dx, name, 20);
    DDX_Text(dx, IDC_COUNT, count);
    DDV_MinMaxInt(dx, count, 1, 99);
    DDX_Text(dx, IDC_RATIO, ratio);
    DDX_Text(dx, IDC_SECRET, secret);
    DDX_Text(dx, IDC_NOTES, notes);
    DDX_Check(dx, IDC_ENABLED, enabled);
    DDX_Check(dx, IDC_TRISTATE, tristate);
    DDX_Radio(dx, IDC_RADIO1, speed);
    // The tests show that IDC_PORT keeps typed text that is not in its list (such as "COM7"),
    // while IDC_KIND shows nothing for a value it cannot select.
    DDX_CBString(dx, IDC_KIND, kind);
    DDX_CBString(dx, IDC_PORT, port);
    DDX_CBIndex(dx, IDC_SIMPLE, simpleIndex);
    DDX_LBString(dx, IDC_LIST, listItem);
  }
  // Commands with lParam 0, such as those from a menu or an accelerator, are not recorded. Every
  // command is still passed to the base so OK and Cancel keep working.
  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    if (lp) commands.emplace_back(LOWORD(wp), HIWORD(wp));
    return CDialog::OnCommand(wp, lp);
  }
};

class DialogTest : public ::testing::Test {
 protected:
  // Clearing the records at the start lets each test count its modal runs and boxes from zero.
  void SetUp() override {
    ui_test::EnsureApp();
    plat::ClearModalRecords();
    plat::ClearMessageBoxRecords();
  }
};

TEST_F(DialogTest, AnEmptyValueSelectsNoEntry) {
  // Legend: an empty value, or one no entry begins with, shows nothing chosen.
  for (const char* value : {"", "Delta"}) {
    SampleDialog dlg;
    dlg.kind = value;
    dlg.port = value;
    // The queued action runs with the dialog's handle once DoModal shows it, and it ends the
    // dialog itself.
    plat::PushDialogAction([value](HWND h) {
      EXPECT_EQ(SendDlgItemMessage(h, IDC_KIND, CB_GETCURSEL, 0, 0), CB_ERR) << value;
      EXPECT_EQ(Text(h, IDC_KIND), "") << value;
      // The editable port combo shows the value as given, even one that no entry begins with.
      EXPECT_EQ(Text(h, IDC_PORT), value);
      // Searching for "" fails instead of matching every entry as a prefix. That is why an empty
      // value selects nothing.
      EXPECT_EQ(SendDlgItemMessage(h, IDC_KIND, CB_SELECTSTRING, static_cast<WPARAM>(-1), (LPARAM) ""),
                CB_ERR);
      EXPECT_EQ(SendDlgItemMessage(h, IDC_LIST, LB_FINDSTRING, static_cast<WPARAM>(-1), (LPARAM) ""), LB_ERR);
      // Refreshed from its empty values, the dialog still shows none chosen.
      CWnd::FromHandle(h)->UpdateData(FALSE);
      EXPECT_EQ(SendDlgItemMessage(h, IDC_KIND, CB_GETCURSEL, 0, 0), CB_ERR) << value;
      EndDialog(h, IDOK);
    });
    // DoModal returns the code passed to EndDialog.
    ASSERT_EQ(dlg.DoModal(), IDOK);
  }
}

TEST_F(DialogTest, ValuesRoundTripThroughDataExchange) {
  SampleDialog dlg;
  plat::PushDialogAction([](HWND h) {
    EXPECT_EQ(Text(h, IDC_NAME), "Ada");
    EXPECT_EQ(Text(h, IDC_COUNT), "5");
    EXPECT_EQ(Text(h, IDC_RATIO), "0.5");
    EXPECT_EQ(Text(h, IDC_NOTES), "line1\r\nline2");
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_ENABLED), 1u);
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_TRISTATE), 2u);
    // speed is 1, so the second button of the group is checked.
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_RADIO2), 1u);
    EXPECT_EQ(Text(h, IDC_KIND), "Beta");
    EXPECT_EQ(Text(h, IDC_PORT), "COM2");
    EXPECT_EQ(SendDlgItemMessage(h, IDC_LIST, LB_GETCURSEL, 0, 0), 1);
    SetDlgItemText(h, IDC_NAME, "Grace");
    // The spaces are trimmed on save, so this is read as 42.
    SetDlgItemText(h, IDC_COUNT, " 42 ");
    SetDlgItemText(h, IDC_RATIO, "2.25");
    SendDlgItemMessage(h, IDC_ENABLED, BM_CLICK, 0, 0);
    // Clicking the three-state box from its indeterminate state 2 leaves it at 0, as checked after
    // DoModal.
    SendDlgItemMessage(h, IDC_TRISTATE, BM_CLICK, 0, 0);
    SendDlgItemMessage(h, IDC_RADIO3, BM_CLICK, 0, 0);
    // Index 2 is "Gamma".
    SendDlgItemMessage(h, IDC_KIND, CB_SETCURSEL, 2, 0);
    SetDlgItemText(h, IDC_PORT, "COM7");
    SendDlgItemMessage(h, IDC_SIMPLE, CB_SETCURSEL, 0, 0);
    SendDlgItemMessage(h, IDC_LIST, LB_SELECTSTRING, (WPARAM)-1, (LPARAM) "one");
    // Enter in an edit presses the default button.
    SetFocus(GetDlgItem(h, IDC_NAME));
    // The key is posted rather than sent, so it passes through the modal loop instead of going
    // straight to the edit's window procedure.
    PostMessage(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.name, "Grace");
  EXPECT_EQ(dlg.count, 42);
  EXPECT_DOUBLE_EQ(dlg.ratio, 2.25);
  // The secret edit is never touched, so the save exchange reads back the loaded "pw".
  EXPECT_STREQ(dlg.secret, "pw");
  EXPECT_EQ(dlg.enabled, 0);
  EXPECT_EQ(dlg.tristate, 0);
  EXPECT_EQ(dlg.speed, 2);
  EXPECT_STREQ(dlg.kind, "Gamma");
  EXPECT_STREQ(dlg.port, "COM7");
  EXPECT_EQ(dlg.simpleIndex, 0);
  EXPECT_STREQ(dlg.listItem, "one");
  ASSERT_EQ(plat::ModalRecords().size(), 1u);
  // The caption comes from the IDD_SAMPLE template.
  EXPECT_EQ(plat::ModalRecords()[0].caption, "Sample settings");
  EXPECT_EQ(plat::ModalRecords()[0].result, IDOK);
}

TEST_F(DialogTest, FailedValidationShowsItsBoxAndKeepsTheDialogOpen) {
  SampleDialog dlg;
  plat::PushDialogAction([](HWND h) {
    struct Step {
      const char* text;
      const char* box;
    };
    const Step steps[] = {{"x1", "Please enter an integer."},
                          {"500", "Please enter an integer between 1 and 99."}};
    for (const Step& s : steps) {
      plat::ClearMessageBoxRecords();
      SetDlgItemText(h, IDC_COUNT, s.text);
      // The OK click is sent synchronously. A failed save must leave the dialog open and visible.
      SendMessage(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(h, IDOK));
      ASSERT_TRUE(IsWindow(h));
      EXPECT_TRUE(IsWindowVisible(h)) << s.text;
      ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
      EXPECT_EQ(plat::MessageBoxRecords()[0].text, s.box);
      // After a failure, focus moves to the failing edit with its whole text selected (0 to
      // strlen), ready to be typed over.
      EXPECT_EQ(GetFocus(), GetDlgItem(h, IDC_COUNT));
      DWORD a = 0, b = 0;
      SendDlgItemMessage(h, IDC_COUNT, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
      EXPECT_EQ(a, 0u);
      EXPECT_EQ(b, strlen(s.text));
    }
    SetDlgItemText(h, IDC_COUNT, "7");
    // A valid count lets this OK close the dialog with IDOK.
    SendMessage(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(h, IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.count, 7);
}

TEST_F(DialogTest, EscapeCancelsWithoutTakingTheValues) {
  SampleDialog dlg;
  plat::PushDialogAction([](HWND h) {
    SetDlgItemText(h, IDC_NAME, "changed");
    SetFocus(GetDlgItem(h, IDC_NAME));
    // Escape ends the dialog with IDCANCEL without a save exchange, so name keeps "Ada".
    ui_test::Key(h, true, Qt::Key_Escape, 0, "\x1b");
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_STREQ(dlg.name, "Ada");
}

TEST_F(DialogTest, UnansweredModalDialogCancelsInAHeadlessRun) {
  SampleDialog dlg;
  // With no queued action, the headless modal run answers IDCANCEL and records one "dialog" entry.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(plat::ModalRecords().size(), 1u);
  EXPECT_EQ(plat::ModalRecords()[0].kind, "dialog");
  EXPECT_EQ(plat::ModalRecords()[0].result, IDCANCEL);
}

TEST_F(DialogTest, OwnerIsDisabledWhileModal) {
  HWND owner = ui_test::MakeTop(300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CDialog dlg(IDD_SMALL, CWnd::FromHandle(owner));
  bool disabledDuring = false;
  plat::PushDialogAction([&](HWND h) {
    disabledDuring = !IsWindowEnabled(owner);
    EXPECT_EQ(GetWindow(h, GW_OWNER), owner);
    // Any code given to EndDialog, here 77, comes back unchanged from DoModal.
    EndDialog(h, 77);
  });
  EXPECT_EQ(dlg.DoModal(), 77);
  EXPECT_TRUE(disabledDuring);
  // Once the modal run is over, the owner is enabled again.
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

// A menu bar given to a dialog as it starts goes above the template's
// client area: the client keeps the template's size, as the same template
// without a menu has it, and the controls at its bottom stay whole.
class MenuDialog : public CDialog {
 public:
  MenuDialog() : CDialog(IDD_SMALL) {}
  BOOL OnInitDialog() override {
    // The base runs first so the controls are loaded; the menu is attached after that.
    CDialog::OnInitDialog();
    ::SetMenu(m_hWnd, ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_POPUP)));
    return TRUE;
  }
};

TEST_F(DialogTest, AMenuGivenAtTheStartAddsToTheFrameNotTheClient) {
  CDialog plain(IDD_SMALL);
  MenuDialog menued;
  ASSERT_TRUE(plain.Create(IDD_SMALL));
  ASSERT_TRUE(menued.Create(IDD_SMALL));
  HMENU menu = ::GetMenu(menued.m_hWnd);
  ASSERT_NE(menu, nullptr);
  RECT plainClient{}, menuedClient{}, plainFrame{}, menuedFrame{}, ok{};
  ::GetClientRect(plain.m_hWnd, &plainClient);
  ::GetClientRect(menued.m_hWnd, &menuedClient);
  EXPECT_EQ(menuedClient.right, plainClient.right);
  EXPECT_EQ(menuedClient.bottom, plainClient.bottom);
  ::GetWindowRect(plain.m_hWnd, &plainFrame);
  ::GetWindowRect(menued.m_hWnd, &menuedFrame);
  // The frame grows by at least one menu bar's height, while the client keeps the plain dialog's
  // size.
  EXPECT_GE(menuedFrame.bottom - menuedFrame.top,
            plainFrame.bottom - plainFrame.top + GetSystemMetrics(SM_CYMENU));
  ::GetWindowRect(::GetDlgItem(menued.m_hWnd, IDOK), &ok);
  ::ScreenToClient(menued.m_hWnd, reinterpret_cast<POINT*>(&ok.right));
  // Only the bottom-right corner of `ok` was converted to client coordinates, so ok.bottom can be
  // compared with the client rectangle. The button stays inside it.
  EXPECT_LT(ok.bottom, menuedClient.bottom);
  plain.DestroyWindow();
  menued.DestroyWindow();
  ::DestroyMenu(menu);
}

// The dialog is modeless and must be allocated with new. Cancel destroys the window instead of
// ending a modal run, and PostNcDestroy, which comes after the window is gone, sets the flag and
// frees the object.
class SelfDeleting : public CDialog {
 public:
  explicit SelfDeleting(bool* deleted) : deleted_(deleted) {}
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override {
    *deleted_ = true;
    delete this;
  }

 private:
  // The flag is owned by the test. After PostNcDestroy the object no longer exists, so the test
  // reads the flag rather than the dialog.
  bool* deleted_;
};

TEST_F(DialogTest, ModelessDialogDeletesItselfOnClose) {
  bool deleted = false;
  auto* dlg = new SelfDeleting(&deleted);
  ASSERT_TRUE(dlg->Create(IDD_SMALL));
  HWND h = dlg->m_hWnd;
  dlg->ShowWindow(SW_SHOW);
  // The test relies on WM_CLOSE reaching OnCancel. After the pump, `dlg` points to freed memory
  // and is not touched again.
  PostMessage(h, WM_CLOSE, 0, 0);
  PumpWaitingMessages();
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(IsWindow(h));
}

// Focus notifications are left out because their number and order follow the test's own SetFocus
// calls.
bool IsFocusCode(int code) {
  return code == EN_SETFOCUS || code == EN_KILLFOCUS || code == LBN_SETFOCUS || code == LBN_KILLFOCUS ||
         code == CBN_SETFOCUS || code == CBN_KILLFOCUS;
}

TEST_F(DialogTest, NotificationsReachTheParentInOrder) {
  SampleDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  HWND h = dlg.m_hWnd;
  // Clearing here drops the notifications sent while Create loaded the controls.
  dlg.commands.clear();
  HWND name = GetDlgItem(h, IDC_NAME);
  SetFocus(name);
  // Selecting all of "Ada" makes the typed 'a' replace it. The edit reports EN_UPDATE before
  // EN_CHANGE.
  SendMessage(name, EM_SETSEL, 0, -1);
  SendMessage(name, WM_CHAR, 'a', 1);
  SendDlgItemMessage(h, IDC_ENABLED, BM_CLICK, 0, 0);
  SetFocus(GetDlgItem(h, IDC_LIST));
  // Home moves the list from "two" (index 1) to the first entry, which changes the selection.
  SendDlgItemMessage(h, IDC_LIST, WM_KEYDOWN, VK_HOME, 0);
  SetFocus(GetDlgItem(h, IDC_KIND));
  // Down moves the combo from "Beta" to "Gamma".
  SendDlgItemMessage(h, IDC_KIND, WM_KEYDOWN, VK_DOWN, 0);
  SendDlgItemMessage(h, IDC_CLICKME, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  std::vector<std::pair<int, int>> seen;
  for (auto& c : dlg.commands)
    if (!IsFocusCode(c.second)) seen.push_back(c);
  std::vector<std::pair<int, int>> expected = {{IDC_NAME, EN_UPDATE},     {IDC_NAME, EN_CHANGE},
                                               {IDC_ENABLED, BN_CLICKED}, {IDC_LIST, LBN_SELCHANGE},
                                               {IDC_KIND, CBN_SELCHANGE}, {IDC_CLICKME, STN_CLICKED}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Text(h, IDC_NAME), "a");
  EXPECT_EQ(Text(h, IDC_KIND), "Gamma");
  dlg.DestroyWindow();
}

class DigitsOnly : public CEdit {
 public:
  void OnChar(UINT c, UINT, UINT) {
    // Characters below space, such as backspace, and digits go to the edit's default handling. Any
    // other character is dropped, so it never reaches the edit.
    if (c < ' ' || isdigit(static_cast<int>(c))) Default();
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DigitsOnly, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(DialogTest, SubclassedComboEditRefusesLetters) {
  SampleDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  dlg.ShowWindow(SW_SHOW);
  HWND combo = dlg.GetDlgItem(IDC_PORT)->m_hWnd;
  DigitsOnly digits;
  // This subclasses the combo's child window with id 1001, which has focus below and receives the
  // keys typed into IDC_PORT.
  ASSERT_TRUE(digits.SubclassWindow(::GetDlgItem(combo, 1001)));
  SetWindowText(combo, "");
  SetFocus(digits.m_hWnd);
  dlg.commands.clear();
  for (char c : std::string("1a2b3")) {
    // A letter maps to Qt::Key_A plus its offset and a digit to Qt::Key_0 plus its offset. Only
    // the press carries the character text.
    ui_test::Key(dlg.m_hWnd, true, c >= 'a' ? Qt::Key_A + (c - 'a') : Qt::Key_0 + (c - '0'), 0,
                 std::string(1, c));
    ui_test::Key(dlg.m_hWnd, false, c >= 'a' ? Qt::Key_A + (c - 'a') : Qt::Key_0 + (c - '0'), 0, "");
  }
  PumpWaitingMessages();
  EXPECT_EQ(Text(dlg.m_hWnd, IDC_PORT), "123");
  int changes = 0;
  for (auto& c : dlg.commands) changes += c == std::make_pair(IDC_PORT, CBN_EDITCHANGE);
  // Only the three accepted digits change the text, so exactly three CBN_EDITCHANGE notifications
  // arrive. The refused letters add none.
  EXPECT_EQ(changes, 3);
  // This detaches `digits` before the dialog and its combo are destroyed.
  digits.UnsubclassWindow();
  dlg.DestroyWindow();
}

TEST_F(DialogTest, KeyboardMovesFocusByTabOrderGroupsAndMnemonics) {
  SampleDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  HWND h = dlg.m_hWnd;
  dlg.ShowWindow(SW_SHOW);
  // This hands a keyboard message aimed at the focused control to IsDialogMessage, as a dialog's
  // message loop would.
  auto send = [&](UINT msg, WPARAM key) {
    MSG m{GetFocus(), msg, key, 0, 0, {0, 0}, 0};
    IsDialogMessage(h, &m);
  };
  struct Case {
    int from;
    UINT msg;
    WPARAM key;
    int to;
  };
  // Tab from IDC_APPLY wraps back to IDC_NAME. Alt+w lands on IDC_SECRET. Down arrow within the
  // radio group wraps from IDC_RADIO3 to IDC_RADIO1.
  const Case cases[] = {
      {IDC_NAME, WM_KEYDOWN, VK_TAB, IDC_COUNT},     {IDC_COUNT, WM_KEYDOWN, VK_TAB, IDC_RATIO},
      {IDC_LIST, WM_KEYDOWN, VK_TAB, IDC_TREE},      {IDC_TREE, WM_KEYDOWN, VK_TAB, IDOK},
      {IDCANCEL, WM_KEYDOWN, VK_TAB, IDC_APPLY},     {IDC_APPLY, WM_KEYDOWN, VK_TAB, IDC_NAME},
      {IDC_NAME, WM_SYSCHAR, 'w', IDC_SECRET},       {IDC_RADIO2, WM_KEYDOWN, VK_DOWN, IDC_RADIO3},
      {IDC_RADIO3, WM_KEYDOWN, VK_DOWN, IDC_RADIO1},
  };
  for (const Case& c : cases) {
    SetFocus(GetDlgItem(h, c.from));
    send(c.msg, c.key);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.to) << "from " << c.from << " key " << c.key;
  }
  // The last case moved focus to IDC_RADIO1, and arrow movement also checked it.
  EXPECT_EQ(IsDlgButtonChecked(h, IDC_RADIO1), 1u);  // arrows check radio buttons
  // Alt plus a button's letter presses it.
  int before = static_cast<int>(IsDlgButtonChecked(h, IDC_ENABLED));
  send(WM_SYSCHAR, 'e');
  // Alt+e, with focus on IDC_RADIO1, flips the check box whatever its earlier state.
  EXPECT_EQ(static_cast<int>(IsDlgButtonChecked(h, IDC_ENABLED)), !before);
  dlg.DestroyWindow();
}

// Tab into a group of radio buttons lands on the checked one, not on the
// group's first.
TEST_F(DialogTest, TabIntoARadioGroupFocusesItsCheckedButton) {
  SampleDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  HWND h = dlg.m_hWnd;
  dlg.ShowWindow(SW_SHOW);
  // Both the first and the last button of the group are tried, so landing on the group's first
  // button could not pass by chance.
  for (int checked : {IDC_RADIO1, IDC_RADIO3}) {
    // IDC_RADIO1..IDC_RADIO3 is the range cleared; only `checked` is left checked.
    CheckRadioButton(h, IDC_RADIO1, IDC_RADIO3, checked);
    SetFocus(GetDlgItem(h, IDC_TRISTATE));
    MSG m{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}, 0};
    IsDialogMessage(h, &m);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), checked);
  }
  dlg.DestroyWindow();
}

// The controls of a page inside a dialog take their place in the dialog's
// tab order; the page leaves its keys to the dialog.
TEST_F(DialogTest, TabRunsThroughTheControlsOfAPageInTheDialog) {
  SampleDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  HWND h = dlg.m_hWnd;
  dlg.ShowWindow(SW_SHOW);
  // The property page is created as a child window inside the modeless dialog.
  CPropertyPage page;
  ASSERT_TRUE(page.Create(IDD_SMALL, &dlg));
  page.ShowWindow(SW_SHOW);
  const HWND pageEdit = ::GetDlgItem(page.m_hWnd, IDC_NAME);
  const HWND pageOk = ::GetDlgItem(page.m_hWnd, IDOK);
  const HWND pageCancel = ::GetDlgItem(page.m_hWnd, IDCANCEL);
  struct Case {
    HWND from;
    HWND to;
  };
  const Case kCases[] = {
      {GetDlgItem(h, IDC_APPLY), pageEdit},  // the page comes after the dialog's own controls
      {pageEdit, pageOk},
      {pageCancel, GetDlgItem(h, IDC_NAME)},  // and the order wraps
  };
  for (const Case& c : kCases) {
    SetFocus(c.from);
    MSG m{c.from, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}, 0};
    // The page passes Tab on by returning FALSE. The dialog takes it, returns TRUE and moves focus
    // across both sets of controls.
    EXPECT_FALSE(page.PreTranslateMessage(&m));
    EXPECT_TRUE(dlg.PreTranslateMessage(&m));
    EXPECT_EQ(GetFocus(), c.to) << "from " << GetDlgCtrlID(c.from);
  }
  page.DestroyWindow();
  dlg.DestroyWindow();
}

TEST_F(DialogTest, SampleDialogPicture) {
  SampleDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  dlg.ShowWindow(SW_SHOW);
  dlg.UpdateWindow();
  PumpWaitingMessages();
  QImage img = ui_test::Picture(dlg.m_hWnd);
  ASSERT_FALSE(img.isNull());
  // The picture is saved to a file so it can be looked at outside the test.
  img.save(QString::fromStdString(mirt_test::PicturePath("ui_dialogs_sample")));
  // The face is button grey; the OK button's caption has dark pixels.
  RECT ok;
  ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, IDOK), &ok);
  RECT me;
  ::GetWindowRect(dlg.m_hWnd, &me);
  int dark = 0;
  // Each button coordinate is offset by the dialog's window rectangle to index the picture. A gray
  // level below 64 counts as dark, and more than 10 dark pixels means the caption was drawn.
  for (int y = ok.top - me.top; y < ok.bottom - me.top; ++y)
    for (int x = ok.left - me.left; x < ok.right - me.left; ++x) dark += qGray(img.pixel(x, y)) < 64;
  EXPECT_GT(dark, 10);
  dlg.DestroyWindow();
}

}  // namespace
