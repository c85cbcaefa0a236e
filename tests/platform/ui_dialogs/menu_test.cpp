// Menus: items and states, menus from resources, popup menus answered by
// the test (returned or posted commands, refused grayed answers), owner
// drawing, and a picture of a popup menu.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "../ui/ui_test_support.h"
#include "platform/ui/afxmenu.h"
#include "platform/ui/cwnd.h"
#include "platform/ui/menu_impl.h"
#include "platform/ui/modal.h"
#include "res/dialogs_res.h"
#include "tests/support/test_support.h"

namespace {

// Filled by OwnerProc and read by the tests. The first holds menu-loop notifications in the order
// they arrive. The second holds the command IDs delivered by WM_COMMAND. SetUp empties both, and
// tests that run several menus clear them again each round.
std::vector<UINT> g_messages;
std::vector<UINT> g_commands;
// Counts of WM_MEASUREITEM and WM_DRAWITEM calls for owner-drawn menu items. Owner-draw messages
// for other control types are not counted.
int g_measured = 0, g_drawn = 0;

// Window procedure of every test window here. It records messages rather than acting on them, and
// passes everything it does not return from to DefWindowProc, so the default menu, system-command
// and hit-test handling the tests rely on still runs.
LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_INITMENUPOPUP:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
      // These are only recorded; the break lets DefWindowProc handle them as usual.
      g_messages.push_back(m);
      break;
    case WM_COMMAND:
      // LOWORD of wParam is the command ID; returning 0 marks the command handled.
      g_commands.push_back(LOWORD(w));
      return 0;
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      if (mis->CtlType == ODT_MENU) {
        ++g_measured;
        // OwnerDrawnItemIsMeasuredAndDrawn relies on this size: it expects at least 60 × 24 = 1440
        // red pixels in its picture.
        mis->itemWidth = 60;
        mis->itemHeight = 24;
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      if (dis->CtlType == ODT_MENU) {
        ++g_drawn;
        // The brush is deleted right after the fill, so each drawn item creates and frees its own.
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dis->hDC, &dis->rcItem, red);
        DeleteObject(red);
        return TRUE;
      }
      break;
    }
  }
  return DefWindowProc(h, m, w, l);
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The owner is created before the globals are cleared, so anything recorded while it is made
    // is discarded.
    owner_ = ui_test::MakeTop(300, 200, WS_POPUP | WS_VISIBLE, OwnerProc);
    g_messages.clear();
    g_commands.clear();
    g_measured = g_drawn = 0;
    // Empties the log that the popup tests count from zero.
    plat::ClearModalRecords();
  }
  void TearDown() override { DestroyWindow(owner_); }
  HWND owner_ = nullptr;
};

TEST_F(MenuTest, ItemsAndStates) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  CMenu sub;
  sub.CreatePopupMenu();
  sub.AppendMenu(MF_STRING, 30, "Deep");
  menu.AppendMenu(MF_STRING, 10, "&Ten");
  menu.AppendMenu(MF_SEPARATOR);
  // Detach hands the submenu handle to the item, so `sub` no longer owns it. The later DeleteMenu
  // of this item is what destroys it.
  menu.AppendMenu(MF_POPUP, (UINT_PTR)sub.Detach(), "&More");
  // MF_BYCOMMAND places Five before the item with ID 10. The order becomes Five, &Ten, separator,
  // &More.
  menu.InsertMenu(10, MF_BYCOMMAND | MF_STRING, 5, "Five");
  ASSERT_EQ(menu.GetMenuItemCount(), 4u);
  EXPECT_EQ(menu.GetMenuItemID(0), 5u);
  // A popup item has no command ID, so -1 comes back.
  EXPECT_EQ(menu.GetMenuItemID(3), (UINT)-1);         // a popup
  // CheckMenuItem returns the previous state and searches submenus. It was unchecked, so the first
  // call gives 0, the second gives MF_CHECKED, and an ID in no menu gives -1.
  EXPECT_EQ(menu.CheckMenuItem(30, MF_CHECKED), 0u);  // found in the sub-menu
  EXPECT_EQ(menu.CheckMenuItem(30, MF_UNCHECKED), (UINT)MF_CHECKED);
  EXPECT_EQ(menu.CheckMenuItem(99, MF_CHECKED), (UINT)-1);
  EXPECT_EQ(menu.EnableMenuItem(10, MF_GRAYED), 0u);
  EXPECT_TRUE(menu.GetMenuState(10, MF_BYCOMMAND) & MF_GRAYED);
  // For a popup item the high byte holds its item count. `sub` holds only "Deep", so the state
  // shifted right by 8 is 1.
  EXPECT_EQ(menu.GetMenuState(3, MF_BYPOSITION) >> 8, 1u);  // a popup's item count
  EXPECT_TRUE(menu.GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR);
  CString s;
  menu.GetMenuString(1, s, MF_BYPOSITION);
  EXPECT_STREQ(s, "&Ten");
  // Puts a radio check on 10 within the range 5..10 and unchecks the rest, so 5 ends up without a
  // check.
  EXPECT_TRUE(menu.CheckMenuRadioItem(5, 10, 10, MF_BYCOMMAND));
  EXPECT_TRUE(menu.GetMenuState(10, MF_BYCOMMAND) & MFT_RADIOCHECK);
  EXPECT_FALSE(menu.GetMenuState(5, MF_BYCOMMAND) & MF_CHECKED);
  menu.SetDefaultItem(5);
  EXPECT_EQ(menu.GetDefaultItem(0), 5u);
  // Replaces the ID and text in place, so position 0 now carries 6.
  menu.ModifyMenu(5, MF_BYCOMMAND | MF_STRING, 6, "Six");
  EXPECT_EQ(menu.GetMenuItemID(0), 6u);
  // Taken before the delete, so the submenu handle can be checked afterwards.
  HMENU deep = ::GetSubMenu(menu, 3);
  EXPECT_TRUE(menu.DeleteMenu(3, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(deep));  // deleted with its item
  // MIIM_DATA limits the call to dwItemData. Since no by-position flag is passed, 6 is the command
  // ID.
  MENUITEMINFO mi{sizeof mi, MIIM_DATA};
  mi.dwItemData = 1234;
  ASSERT_TRUE(menu.SetMenuItemInfo(6, &mi));
  MENUITEMINFO back{sizeof back, MIIM_DATA};
  ASSERT_TRUE(menu.GetMenuItemInfo(6, &back));
  EXPECT_EQ(back.dwItemData, 1234u);
}

TEST_F(MenuTest, LoadedFromResources) {
  CMenu bar;
  ASSERT_TRUE(bar.LoadMenu(IDR_POPUP));
  CMenu* edit = bar.GetSubMenu(0);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetMenuItemCount(), 5u);
  EXPECT_TRUE(edit->GetMenuState(ID_PASTE, MF_BYCOMMAND) & MF_GRAYED);
  // The lookup starts at the bar and, as for ID 30 above, can reach items inside its popups.
  EXPECT_TRUE(bar.GetMenuState(ID_BOLD, MF_BYCOMMAND) & MF_CHECKED);
  CString s;
  edit->GetMenuString(ID_CUT, s, MF_BYCOMMAND);
  // The text after the tab is the accelerator, and it is kept as part of the item string.
  EXPECT_STREQ(s, "Cu&t\tCtrl+X");
  // SetMenu attaches the bar to the owner, and GetMenu then returns the same handle.
  EXPECT_TRUE(SetMenu(owner_, bar));
  EXPECT_EQ(GetMenu(owner_), bar.m_hMenu);
}

TEST_F(MenuTest, PopupMenuAnsweredByTheTest) {
  CMenu bar;
  ASSERT_TRUE(bar.LoadMenu(IDR_POPUP));
  CMenu* edit = bar.GetSubMenu(0);
  // One popup run: the command the test answers with, the TrackPopupMenu flags, the expected
  // return, and the commands expected at the owner afterwards.
  struct Case {
    UINT answer;
    UINT flags;
    BOOL returned;
    std::vector<UINT> posted;
  };
  const Case cases[] = {
      {ID_COPY, TPM_RETURNCMD, ID_COPY, {}},
      {ID_ITALIC, TPM_RETURNCMD, ID_ITALIC, {}},  // inside a sub-menu
      {ID_PASTE, TPM_RETURNCMD, 0, {}},           // grayed: not choosable
      {0, TPM_RETURNCMD, 0, {}},                  // dismissed
      {ID_CUT, 0, TRUE, {ID_CUT}},                // posted to the owner
  };
  for (const Case& c : cases) {
    g_commands.clear();
    g_messages.clear();
    plat::PushMenuAnswer(c.answer);
    // With TPM_RETURNCMD the chosen ID is returned and nothing is sent. Without it the call
    // returns TRUE and the choice reaches the owner as WM_COMMAND. A grayed answer or 0 gives 0.
    EXPECT_EQ(edit->TrackPopupMenu(c.flags, 20, 20, CWnd::FromHandle(owner_)), c.returned) << c.answer;
    // Delivers anything posted to the owner before g_commands is read.
    PumpWaitingMessages();
    EXPECT_EQ(g_commands, c.posted) << c.answer;
    // Every run, even a refused or dismissed one, still opens and closes the menu loop in this
    // order.
    std::vector<UINT> expected = {WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP};
    EXPECT_EQ(g_messages, expected);
  }
  // One record per TrackPopupMenu call, five in all.
  auto records = plat::ModalRecords();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].kind, "menu");
  // The caption joins the item texts with '|', and a separator shows as '-'.
  EXPECT_EQ(records[0].caption, "Cu&t|&Copy|-|&Paste|&Style");
  // The third run answered the grayed Paste, which is refused, so its record holds 0.
  EXPECT_EQ(records[2].result, 0);
  // "#32768" is the system popup-menu window class; no such window may outlive the calls.
  EXPECT_TRUE(FindWindow("#32768", nullptr) == nullptr);  // popups are gone
}

TEST_F(MenuTest, OnlyTheNewestModalRecordsAreKept) {
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, 1, "0");
  // Ten more menus than the log keeps, so the ten oldest records must be dropped.
  constexpr size_t kShown = plat::kModalRecordLimit + 10;
  for (size_t i = 0; i < kShown; ++i) {
    // Renames the only item to the round's number, so each record's caption says which round made
    // it.
    ModifyMenu(m, 0, MF_BYPOSITION | MF_STRING, 1, std::to_string(i).c_str());  // the record's caption
    plat::PushMenuAnswer(1);
    TrackPopupMenu(m, TPM_RETURNCMD, 0, 0, 0, owner_, nullptr);
  }
  DestroyMenu(m);
  auto records = plat::ModalRecords();
  ASSERT_EQ(records.size(), plat::kModalRecordLimit);
  // The oldest record kept is round kShown − kModalRecordLimit, which is 10. The newest is the
  // last round, kShown − 1.
  EXPECT_EQ(records.front().caption, std::to_string(kShown - plat::kModalRecordLimit));
  EXPECT_EQ(records.back().caption, std::to_string(kShown - 1));
}

TEST_F(MenuTest, UnansweredPopupIsDismissedInAHeadlessRun) {
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, 1, "One");
  // No answer was pushed, so the headless run dismisses the popup and TPM_RETURNCMD gives 0.
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 0, 0, 0, owner_, nullptr), 0);
  DestroyMenu(m);
}

TEST_F(MenuTest, OwnerDrawnItemIsMeasuredAndDrawn) {
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, ID_CUT, "Cu&t\tCtrl+X");
  AppendMenu(m, MF_STRING | MF_CHECKED, ID_BOLD, "&Bold");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  // With MF_OWNERDRAW the last argument is item data rather than text, so 77 rides in the string
  // pointer.
  AppendMenu(m, MF_OWNERDRAW, ID_DRAWN, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(77)));
  AppendMenu(m, MF_STRING | MF_GRAYED, ID_PASTE, "&Paste");
  QImage picture;
  // The handler runs while the popup is shown, so its window can be pictured, and it then chooses
  // the owner-drawn item. It is removed right after the call so it answers no other menu.
  plat::SetMenuHandler([&](HMENU) {
    HWND popup = FindWindow("#32768", nullptr);
    if (popup) picture = ui_test::Picture(popup);
    return static_cast<UINT>(ID_DRAWN);
  });
  UINT got = TrackPopupMenu(m, TPM_RETURNCMD, 40, 40, 0, owner_, nullptr);
  plat::SetMenuHandler(nullptr);
  EXPECT_EQ(got, static_cast<UINT>(ID_DRAWN));
  // Only the single MF_OWNERDRAW item is measured and drawn; the string and separator items are
  // not.
  EXPECT_EQ(g_measured, 1);
  EXPECT_EQ(g_drawn, 1);
  ASSERT_FALSE(picture.isNull());
  picture.save(QString::fromStdString(mirt_test::PicturePath("ui_menu_popup")));
  int red = 0;
  // Counts pixels that are exactly pure red, the colour OwnerProc fills with.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) red += picture.pixel(x, y) == qRgb(255, 0, 0);
  EXPECT_GE(red, 60 * 24);  // the owner's fill shows
  DestroyMenu(m);
}

TEST_F(MenuTest, SystemMenuSendsSystemCommands) {
  // With FALSE the call returns the window's current system menu, and a second call must give the
  // same handle.
  HMENU sys = GetSystemMenu(owner_, FALSE);
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(GetSystemMenu(owner_, FALSE), sys);
  // SC_CLOSE is the expected default item of the system menu.
  EXPECT_EQ(GetMenuDefaultItem(sys, FALSE, 0), static_cast<UINT>(SC_CLOSE));
  // Alt+Space opens it; the choice comes as a system command.
  HWND frame = ui_test::MakeTop(200, 100, WS_POPUP | WS_SYSMENU | WS_VISIBLE, OwnerProc);
  plat::PushMenuAnswer(SC_MINIMIZE);
  // WM_SYSCHAR with a space opens the system menu. The answer comes back as WM_SYSCOMMAND, which
  // DefWindowProc carries out during the pump.
  SendMessage(frame, WM_SYSCHAR, ' ', 0);
  PumpWaitingMessages();
  EXPECT_TRUE(IsIconic(frame));
  DestroyWindow(frame);
  // With TRUE the call reverts to the default system menu and returns nullptr. The copy made
  // earlier is destroyed, so its old handle is no longer a menu.
  EXPECT_EQ(GetSystemMenu(owner_, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(sys));
}

// A window's system menu goes with the window; its menu bar stays its owner's.
TEST_F(MenuTest, ADestroyedWindowLeavesNoSystemMenuBehind) {
  HWND frame = ui_test::MakeTop(200, 100, WS_POPUP | WS_SYSMENU | WS_VISIBLE, OwnerProc);
  // Requested before the bar is set, so the window owns a system menu when it is destroyed.
  HMENU sys = GetSystemMenu(frame, FALSE);
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_STRING, 1, "&File");
  ASSERT_TRUE(SetMenu(frame, bar));
  ASSERT_TRUE(IsMenu(sys));
  DestroyWindow(frame);
  // Destroying the window destroyed its system menu but not the bar set with SetMenu. The test
  // still frees the bar itself.
  EXPECT_FALSE(IsMenu(sys));
  EXPECT_TRUE(IsMenu(bar));
  DestroyMenu(bar);
}

TEST_F(MenuTest, MenuBarOfATopLevelWindow) {
  HWND frame = ui_test::MakeTop(300, 200, WS_POPUP | WS_BORDER | WS_VISIBLE, OwnerProc);
  RECT before;
  // Measured before the bar is set, so the client height can be compared afterwards.
  GetClientRect(frame, &before);
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, ID_CUT, "Cu&t");
  AppendMenu(file, MF_STRING, ID_COPY, "&Copy");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenu(bar, MF_STRING, ID_BOLD, "&Bold");
  ASSERT_TRUE(SetMenu(frame, bar));
  RECT after;
  GetClientRect(frame, &after);
  // The bar takes one menu row, SM_CYMENU high, off the bottom of the client area.
  EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
  // Client point (10, 0) is mapped to the screen and then moved up half a menu row. That lands in
  // the middle of the bar, above the client area, so hit-testing gives HTMENU.
  POINT inBar{10, 0};
  ClientToScreen(frame, &inBar);
  inBar.y -= GetSystemMetrics(SM_CYMENU) / 2;
  EXPECT_EQ(SendMessage(frame, WM_NCHITTEST, 0, MAKELPARAM(inBar.x, inBar.y)), HTMENU);
  // A click on "File" opens its popup; the answer becomes a command.
  plat::PushMenuAnswer(ID_COPY);
  // The click lies under "File", the first bar item, so its popup opens and takes the pushed
  // answer.
  SendMessage(frame, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(inBar.x, inBar.y));
  PumpWaitingMessages();
  EXPECT_EQ(g_commands, (std::vector<UINT>{ID_COPY}));
  // Alt with an item's letter: the popup of "&File", or the command "&Bold".
  g_commands.clear();
  // Only one answer is pushed. Alt+F opens the File popup, which takes that answer, while Alt+B
  // picks the bar's Bold command directly, with no popup.
  plat::PushMenuAnswer(ID_CUT);
  ui_test::Key(frame, true, Qt::Key_F, Qt::AltModifier, "f");
  ui_test::Key(frame, true, Qt::Key_B, Qt::AltModifier, "b");
  PumpWaitingMessages();
  EXPECT_EQ(g_commands, (std::vector<UINT>{ID_CUT, ID_BOLD}));
  QImage picture = ui_test::Picture(frame);
  EXPECT_FALSE(picture.isNull());
  DestroyWindow(frame);
}

// Menu mode of a window's bar ends at a window-system command for that
// window (a window manager's close), not at one for another window.
TEST_F(MenuTest, MenuModeEndsAtAWindowSystemCommandForItsOwnWindowOnly) {
  // One run: the trace label, whether WM_SYSCOMMAND goes to the bar's window or to owner_, and the
  // commands expected.
  struct Case {
    const char* what;
    bool ownWindow;
    std::vector<UINT> commands;
  } const kCases[] = {
      {"a command for another window: the letter picks the item", false, {ID_BOLD}},
      {"a command for the bar's window: the letter comes after menu mode", true, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    HWND frame = ui_test::MakeTop(300, 200, WS_POPUP | WS_BORDER | WS_VISIBLE, OwnerProc);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, ID_CUT, "&Cut");
    AppendMenu(bar, MF_STRING, ID_BOLD, "&Bold");
    ASSERT_TRUE(SetMenu(frame, bar));
    g_commands.clear();
    // Posted before the send, so these three messages wait in the queue and are read by the menu
    // loop that F10 starts.
    PostMessage(c.ownWindow ? frame : owner_, WM_SYSCOMMAND, SC_RESTORE, 0);
    PostMessage(frame, WM_CHAR, 'b', 0);
    PostMessage(frame, WM_KEYDOWN, VK_ESCAPE, 0);  // leaves menu mode should it still run
    // F10 enters menu mode, and SendMessage returns only when menu mode ends. If SC_RESTORE for
    // frame ends the loop first, 'b' arrives afterwards and picks nothing; otherwise 'b' picks
    // Bold inside the loop.
    SendMessage(frame, WM_SYSKEYDOWN, VK_F10, 0);  // menu mode until it ends
    PumpWaitingMessages();
    EXPECT_EQ(g_commands, c.commands);
    DestroyWindow(frame);
  }
}

// A lone Alt (pressed and released with nothing between) opens the menu
// bar; a window-system command between them, as when a window manager takes
// Alt+F4 and closes the window itself, leaves it no longer alone.
TEST_F(MenuTest, AWindowSystemCommandBetweenAltsPressAndReleaseEndsALoneAlt) {
  // Bit 29 of lParam is the context code, set when Alt is held with the key.
  constexpr LPARAM kAltHeld = LPARAM{1} << 29;
  // Bits 30 and 31 are the previous key state and the transition state; both are set for a key
  // release.
  constexpr LPARAM kReleased = LPARAM{1} << 31 | LPARAM{1} << 30;
  struct Case {
    const char* what;
    bool commandBetween;
    bool alone;
  } const kCases[] = {
      {"Alt pressed and released", false, true},
      {"a close request between", true, false},
  };
  HWND window =
      CreateWindowEx(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  MSG m;
  for (const Case& c : kCases) {
    // A posted Alt release, drained right below, makes each round start with Alt up, whatever the
    // previous round left.
    PostMessage(owner_, WM_KEYUP, VK_MENU, kReleased);  // Alt starts up
    while (PeekMessage(&m, owner_, WM_KEYFIRST, WM_SYSCOMMAND, PM_REMOVE)) {
    }
    // Read and discarded, to clear any lone Alt left over.
    mirt_ui::TakeLoneAlt();
    PostMessage(owner_, WM_SYSKEYDOWN, VK_MENU, kAltHeld);
    // In the close-request case a system command sits between the Alt press and release.
    if (c.commandBetween) PostMessage(owner_, WM_SYSCOMMAND, SC_RESTORE, 0);
    PostMessage(owner_, WM_SYSKEYUP, VK_MENU, kAltHeld | kReleased);
    // The keys and the command are taken from the queue, not handled.
    while (PeekMessage(&m, owner_, WM_KEYFIRST, WM_SYSCOMMAND, PM_REMOVE)) {
    }
    // TakeLoneAlt reports whether Alt was pressed alone. It must be true only when nothing came
    // between the press and the release.
    EXPECT_EQ(mirt_ui::TakeLoneAlt(), c.alone) << c.what;
  }
}

}  // namespace
