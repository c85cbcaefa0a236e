// Framework bars in a frame with framework dock bars: layout, rows and
// shares, dragging to float and dock, the floating frame, gripper buttons,
// splitters, the context menu and proportional children.
#include <gtest/gtest.h>

#include "docking_fixture.h"
#include "framework/sec_control_bar_info.h"
#include "framework/sec_dock_context.h"
#include "framework/sec_res.h"
#include "platform/ui/modal.h"
#include "ui_test_support.h"

using afx_test::Pump;

namespace dock_test {
namespace {

// Docks bar j into the row of bar i, after it.
void DockBeside(DockFrame* frame, SECControlBar& i, SECControlBar& j, SECDockBar* dock) {
  // The target is bar i's window rect shifted right by one pixel more than half its width (a
  // 200-pixel bar moves 101), so it starts past i's centre; the tests expect DockControlBar to put
  // j after i in the same row.
  CRect target;
  i.GetWindowRect(&target);
  target.OffsetRect(target.Width() / 2 + 1, 0);
  frame->DockControlBar(&j, dock, &target);
}

// The point of a bar's gripper strip, away from its buttons (bar client coordinates).
CPoint GripperPoint(SECControlBar& bar) {
  // Client coordinates, because the point is sent with mouse messages to the bar itself.
  CRect client;
  bar.GetClientRect(&client);
  // Docked horizontally, the gripper strip runs down the left edge, so the point is 8 pixels in
  // and 8 above the bottom. Docked vertically, it runs along the top, so the point sits at y 8 and
  // 20 pixels left of centre, clear of the buttons.
  return bar.IsDockedHorz() ? CPoint(8, client.Height() - 8) : CPoint(client.Width() / 2 - 20, 8);
}

TEST_F(DockingTest, BarsSplittersEdgesAndThePaneTileTheClientArea) {
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_TOP);
  // Laying out here gives Bar(0) a real window rect before DockBeside reads it.
  Layout();
  DockBeside(frame, Bar(0), Bar(1), Dock(AFX_IDW_DOCKBAR_TOP));
  frame->DockControlBar(&Bar(2), AFX_IDW_DOCKBAR_LEFT);
  frame->DockControlBar(&Bar(3), AFX_IDW_DOCKBAR_BOTTOM);
  frame->DockControlBar(&Bar(4), AFX_IDW_DOCKBAR_RIGHT);
  Layout();
  // Three checks together prove the pieces cover the client area exactly with no gaps: every tile
  // lies inside it, no two tiles overlap, and their areas add up to its area.
  std::vector<CRect> tiles = Tiles();
  // Sixty-four-bit sum so that width times height cannot overflow.
  long long area = 0;
  const CRect client = Client();
  for (size_t a = 0; a < tiles.size(); ++a) {
    area += static_cast<long long>(tiles[a].Width()) * tiles[a].Height();
    CRect inside;
    // The intersection equals the tile only when the tile lies wholly inside the client rect.
    inside.IntersectRect(&tiles[a], &client);
    EXPECT_EQ(inside, tiles[a]) << "tile " << a << " inside the client area";
    for (size_t b = a + 1; b < tiles.size(); ++b) {
      CRect meet;
      // IntersectRect returns false for an empty intersection, and rects that only share an edge
      // do not intersect.
      EXPECT_FALSE(meet.IntersectRect(&tiles[a], &tiles[b])) << "tiles " << a << " and " << b << " overlap";
    }
  }
  EXPECT_EQ(area, static_cast<long long>(Client().Width()) * Client().Height());
  // The two top bars share one row: the later one docked beside the first
  // took half of it, not the whole.
  CRect r0 = In(&Bar(0)), r1 = In(&Bar(1));
  EXPECT_EQ(r0.top, r1.top);
  // Equal shares of the row, not one bar taking the whole row.
  EXPECT_NEAR(Bar(0).m_fPctWidth, Bar(1).m_fPctWidth, 1e-4);
  // Two pixels of slack for rounding the shares to whole pixels.
  EXPECT_NEAR(r1.Width(), r0.Width(), 2);
  Picture(frame, "docked_five_bars");
}

TEST_F(DockingTest, DoubleClicksFloatABarAndDockItBackWithItsShare) {
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_TOP);
  Layout();
  DockBeside(frame, Bar(0), Bar(1), Dock(AFX_IDW_DOCKBAR_TOP));
  // Exact halves, so the share can be compared with 0.5 after docking back.
  Bar(0).m_fPctWidth = Bar(1).m_fPctWidth = 0.5f;
  Layout();
  // Kept to check that docking back restores the same place and size.
  CRect before = In(&Bar(0));
  CPoint grip = GripperPoint(Bar(0));
  // A double click on the gripper floats the bar.
  Bar(0).SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
  Layout();
  ASSERT_TRUE(Bar(0).IsFloating());
  CFrameWnd* mini = Bar(0).GetParentFrame();
  // A floating bar's parent frame is a mini dock frame window.
  ASSERT_TRUE(mini && mini->IsKindOf(RUNTIME_CLASS(SECMiniDockFrameWnd)));
  CString title;
  mini->GetWindowText(title);
  // The floating frame takes its caption from the bar's window name.
  EXPECT_EQ(title, "Project");
  EXPECT_EQ(In(&Bar(1)).Width(), Client().Width());  // alone in its row now
  Picture(mini, "floating_frame");
  Picture(frame, "one_bar_floating");

  CRect caption;
  mini->GetWindowRect(&caption);
  // Nonclient mouse messages carry screen coordinates; 10 and 5 pixels inside the top-left corner
  // lie on the caption.
  mini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(caption.left + 10, caption.top + 5));
  Layout();
  EXPECT_FALSE(Bar(0).IsFloating());
  EXPECT_EQ(Bar(0).m_pDockBar, Dock(AFX_IDW_DOCKBAR_TOP));
  // The share saved before floating comes back with the bar.
  EXPECT_NEAR(Bar(0).m_fPctWidth, 0.5, 1e-4);
  EXPECT_EQ(In(&Bar(0)), before);
}

TEST_F(DockingTest, DraggingAwayFloatsAndCtrlNeverDocks) {
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_TOP);
  Layout();
  CRect client = Client();
  // Drag targets are given in screen coordinates.
  frame->ClientToScreen(&client);
  // The centre of the client area is away from every dock bar, so the bar floats.
  Drag(&Bar(0), GripperPoint(Bar(0)), client.CenterPoint());
  Layout();
  ASSERT_TRUE(Bar(0).IsFloating());
  // With its only bar gone, the top dock bar shows nothing.
  EXPECT_EQ(Dock(AFX_IDW_DOCKBAR_TOP)->GetDockedVisibleCount(), 0);

  // Docked on the bottom by a drag there; with Ctrl held, the same drag to the top floats.
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_BOTTOM);
  Layout();
  // The target is two pixels below the top of the client area, over the top dock bar. Holding Ctrl
  // keeps the bar floating anyway.
  Drag(&Bar(0), GripperPoint(Bar(0)), CPoint(client.left + 60, client.top + 2), MK_CONTROL);
  Layout();
  EXPECT_TRUE(Bar(0).IsFloating());
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_BOTTOM);
  Layout();
  // The same drag without Ctrl docks the bar on top.
  Drag(&Bar(0), GripperPoint(Bar(0)), CPoint(client.left + 60, client.top + 2));
  Layout();
  EXPECT_EQ(Bar(0).m_pDockBar, Dock(AFX_IDW_DOCKBAR_TOP));
}

TEST_F(DockingTest, AFloatingBarMovedFourPixelsOrLessStaysFloating) {
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_TOP);
  Layout();
  CRect client = Client();
  frame->ClientToScreen(&client);
  frame->FloatControlBar(&Bar(0), CPoint(client.left + 50, client.top + 100));
  Layout();
  ASSERT_TRUE(Bar(0).IsFloating());
  // Move the floating frame so that the bar's top lies just above the client area.
  CFrameWnd* mini = Bar(0).GetParentFrame();
  CRect frameRect, barRect;
  mini->GetWindowRect(&frameRect);
  Bar(0).GetWindowRect(&barRect);
  // Subtracting the bar's offset inside the floating frame (its caption and border) puts the bar's
  // top 3 pixels above the client area. For example, with an offset of 20 the frame goes to
  // client.top - 23.
  frame->FloatControlBar(&Bar(0), CPoint(client.left + 50, client.top - 3 - (barRect.top - frameRect.top)));
  Layout();
  mini->GetWindowRect(&frameRect);
  // A point on the floating frame's caption, in screen coordinates.
  CPoint caption(frameRect.left + 20, frameRect.top + 4);
  struct Case {
    int dx;
    bool docks;
  } cases[] = {{2, false}, {4, false}, {30, true}};
  for (const Case& c : cases) {
    // After a case docks the bar, the later cases have no caption to press.
    if (!Bar(0).IsFloating()) break;
    CPoint to(caption.x + c.dx, caption.y);
    // The press goes in screen coordinates to the frame's caption, while the move and release go
    // to the bar in its client coordinates.
    Bar(0).ScreenToClient(&to);
    // Posted rather than sent, so the three messages wait in the queue and Pump delivers them in
    // this order.
    mini->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(caption.x, caption.y));
    Bar(0).PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    Bar(0).PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    Pump();
    EXPECT_EQ(!Bar(0).IsFloating(), c.docks) << "moved " << c.dx;
    // Docking changes the parent frame, so it is read again after each case.
    mini = Bar(0).GetParentFrame();
    if (Bar(0).IsFloating()) {
      mini->GetWindowRect(&frameRect);
      caption = CPoint(frameRect.left + 20, frameRect.top + 4);
    }
  }
  EXPECT_EQ(Bar(0).m_pDockBar, Dock(AFX_IDW_DOCKBAR_TOP));
}

TEST_F(DockingTest, GripperCloseHidesTheBarAndExpandGivesItTheRow) {
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_LEFT);
  Layout();
  // The expand flag and the button rects are read after a paint, which is forced here.
  Bar(0).RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_FALSE(Bar(0).m_bExpandEnabled);  // alone in its row: nothing to expand over
  CRect target;
  Bar(0).GetWindowRect(&target);
  // The vertical counterpart of DockBeside: shifted down by one pixel more than half the height,
  // so Bar(1) lands below Bar(0).
  target.OffsetRect(0, target.Height() / 2 + 1);
  frame->DockControlBar(&Bar(1), Dock(AFX_IDW_DOCKBAR_LEFT), &target);
  Bar(0).m_fPctWidth = Bar(1).m_fPctWidth = 0.5f;
  Layout();
  // The same left edge shows the two bars stacked in one row of the left dock bar.
  ASSERT_EQ(In(&Bar(0)).left, In(&Bar(1)).left);  // one row, one above the other
  Bar(0).RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_TRUE(Bar(0).m_bExpandEnabled);
  Picture(frame, "two_bars_in_a_row");

  CPoint expand = Bar(0).m_rcExpandBtn.CenterPoint();
  // A press and release over the expand button's centre click it.
  Bar(0).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(expand.x, expand.y));
  Bar(0).SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(expand.x, expand.y));
  Layout();
  EXPECT_TRUE(Dock(AFX_IDW_DOCKBAR_LEFT)->IsBarExpanded(&Bar(0)));
  // Expanded, Bar(0) takes the row and leaves Bar(1) only the minimum length.
  EXPECT_EQ(In(&Bar(1)).Height(), sec_dock::kMinBarLength);
  // Contracting gives back the equal shares.
  Dock(AFX_IDW_DOCKBAR_LEFT)->ExpandBar(&Bar(0), SECDockBar::contract);
  Layout();
  EXPECT_NEAR(Bar(0).m_fPctWidth, Bar(1).m_fPctWidth, 1e-5);

  // Repainted so that m_rcCloseBtn holds the current rect before it is clicked.
  Bar(0).RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CPoint close = Bar(0).m_rcCloseBtn.CenterPoint();
  Bar(0).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close.x, close.y));
  Bar(0).SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(close.x, close.y));
  Layout();
  EXPECT_FALSE(Bar(0).IsWindowVisible());
  // With Bar(0) hidden, Bar(1) moves up to the top of the dock bar.
  EXPECT_EQ(In(&Bar(1)).top, In(Dock(AFX_IDW_DOCKBAR_LEFT)).top);
  // Shown again, the bar returns to the dock bar it was hidden from.
  frame->ShowControlBar(&Bar(0), TRUE, FALSE);
  Layout();
  EXPECT_TRUE(Bar(0).IsWindowVisible());
  EXPECT_EQ(Bar(0).m_pDockBar, Dock(AFX_IDW_DOCKBAR_LEFT));
}

TEST_F(DockingTest, SplittersMoveTheBorderBetweenBarsAndEscapeLeavesItAlone) {
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_TOP);
  Layout();
  DockBeside(frame, Bar(0), Bar(1), Dock(AFX_IDW_DOCKBAR_TOP));
  Bar(0).m_fPctWidth = Bar(1).m_fPctWidth = 0.5f;
  Layout();
  SECDockBar* top = Dock(AFX_IDW_DOCKBAR_TOP);
  CRect split = In(&Bar(0));
  // The point lies half a splitter width right of Bar(0), between the two bars. It is mapped from
  // the frame into the top dock bar's client coordinates.
  CPoint at(split.right + sec_dock::kSplitter / 2, split.top + 10);
  frame->MapWindowPoints(top, &at, 1);
  // The point must hit a splitter, or the drags below would test nothing.
  ASSERT_NE(top->SplitterAt(at), nullptr);
  constexpr int kMove = 40;
  const int before = In(&Bar(0)).Width();
  // Escape: nothing changes.
  top->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  top->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + kMove, at.y));
  // Escape during the drag cancels it, so the widths stay as before.
  top->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  Layout();
  EXPECT_EQ(In(&Bar(0)).Width(), before);
  top->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  top->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + kMove, at.y));
  top->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x + kMove, at.y));
  Pump();
  Layout();
  // One pixel of slack for turning the new shares back into pixels.
  EXPECT_NEAR(In(&Bar(0)).Width(), before + kMove, 1);

  // The row splitter below the row makes the row thicker.
  const int thick = In(&Bar(0)).Height();
  // A point half a splitter below the row, under Bar(0).
  CPoint row(In(&Bar(0)).left + 20, In(&Bar(0)).bottom + sec_dock::kSplitter / 2);
  frame->MapWindowPoints(top, &row, 1);
  ASSERT_NE(top->SplitterAt(row), nullptr);
  top->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.x, row.y));
  top->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(row.x, row.y + kMove));
  top->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(row.x, row.y + kMove));
  Pump();
  Layout();
  // Both bars in the row grow by the drag distance.
  EXPECT_EQ(In(&Bar(0)).Height(), thick + kMove);
  EXPECT_EQ(In(&Bar(1)).Height(), thick + kMove);
}

TEST_F(DockingTest, ContextMenuHidesAndSwitchesDockingOffAndBackOn) {
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_TOP);
  Layout();
  // Cleared, so back() below is the menu this message shows.
  plat::ClearModalRecords();
  // The queued answer picks Hide from the menu without user input.
  plat::PushMenuAnswer(ID_SEC_HIDE);
  // An lParam of (-1, -1) marks a context menu opened from the keyboard, with no mouse point.
  Bar(0).SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Bar(0).m_hWnd), MAKELPARAM(-1, -1));
  Layout();
  EXPECT_FALSE(Bar(0).IsWindowVisible());
  ASSERT_FALSE(plat::ModalRecords().empty());
  // The record's caption lists the menu's items joined by "|".
  EXPECT_EQ(plat::ModalRecords().back().caption, "Allow Docking|Hide");

  frame->ShowControlBar(&Bar(0), TRUE, FALSE);
  // A known docking style, so it can be compared after toggling twice.
  Bar(0).EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT);
  // Switching docking off floats the bar and clears its dock style to 0.
  plat::PushMenuAnswer(ID_SEC_ALLOWDOCKING);
  Bar(0).SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Bar(0).m_hWnd), MAKELPARAM(-1, -1));
  Layout();
  EXPECT_TRUE(Bar(0).IsFloating());
  EXPECT_EQ(Bar(0).m_dwDockStyle, 0u);
  // Switching it back on restores the style saved when docking was switched off.
  plat::PushMenuAnswer(ID_SEC_ALLOWDOCKING);
  Bar(0).SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Bar(0).m_hWnd), MAKELPARAM(-1, -1));
  Layout();
  EXPECT_EQ(Bar(0).m_dwDockStyle, static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT));
}

TEST_F(DockingTest, ChildWindowsKeepTheirProportions) {
  SECControlBar& bar = Bar(0);
  // With no gripper, the child's rect maps onto the bar without a strip taken off.
  bar.ModifyExBarStyle(SECBAR_GRIPPER, 0, FALSE);
  bar.SetWindowPos(nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(20, 10, 120, 60), &bar, 1));
  EXPECT_EQ(bar.GetChildRectCount(), 0);
  bar.ModifyExBarStyle(0, SECBAR_SIZECHILDREN, FALSE);
  EXPECT_EQ(bar.GetChildRectCount(), 2);
  bar.SetWindowPos(nullptr, 0, 0, 400, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  // Doubling both sides scales the child: left 20 becomes 40, right 120 becomes 240, top 10
  // becomes 20 and bottom 60 becomes 120.
  EXPECT_EQ(afx_test::RectIn(&child, &bar), CRect(40, 20, 240, 120));
  // A size with a zero side moves nothing.
  bar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 200));
  EXPECT_EQ(afx_test::RectIn(&child, &bar), CRect(40, 20, 240, 120));
  // Turning the style off drops the recorded rects.
  bar.ModifyExBarStyle(SECBAR_SIZECHILDREN, 0, FALSE);
  EXPECT_EQ(bar.GetChildRectCount(), 0);
}

TEST_F(DockingTest, GripperIsDrawnWhileDockedOnly) {
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_TOP);
  Layout();
  Bar(0).RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Picture(&Bar(0), "bar_with_gripper");
  // Top-docked: the gripper strip is at the left, inside the two-pixel
  // border; its first raised line starts 1 + 4 pixels further.
  constexpr int kBorder = 2;
  // The two-pixel border, one more pixel, then the gripper's m_cxOffset.
  const int line = kBorder + 1 + Bar(0).m_gripperInfo.m_cxOffset;
  CRect barClient;
  Bar(0).GetClientRect(&barClient);
  const int y = barClient.bottom - 10;
  EXPECT_EQ(ui_test::Pixel(Bar(0).m_hWnd, line, y), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  // The shadow of the raised line lies two pixels right of and one below the highlight.
  EXPECT_EQ(ui_test::Pixel(Bar(0).m_hWnd, line + 2, y + 1), ::GetSysColor(COLOR_BTNSHADOW));
  CRect inside;
  Bar(0).GetInsideRect(inside);
  // Docked, the inside rect starts after the gripper's width.
  EXPECT_EQ(inside.left, Bar(0).m_gripperInfo.GetWidth());
  // Floating, it has no gripper and no button tips.
  Bar(0).SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(8, 30));
  Layout();
  ASSERT_TRUE(Bar(0).IsFloating());
  Bar(0).GetInsideRect(inside);
  EXPECT_EQ(inside.left, 0);
  // Floating, the close button gives no tool tip, so the hit test returns -1.
  EXPECT_EQ(Bar(0).OnToolHitTest(Bar(0).m_rcCloseBtn.CenterPoint(), nullptr), -1);
}

TEST_F(DockingTest, BarInfoCarriesSizesShareStylesAndNamesBack) {
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_TOP);
  Layout();
  // With no Layout before GetBarInfo, the quarter share survives into the info.
  Bar(0).m_fPctWidth = 0.25f;  // alone in its row, a layout would make it 1
  Bar(0).m_dwMRUDockingState = CBRS_ALIGN_LEFT;
  SECControlBarInfo info;
  Bar(0).GetBarInfo(&info);
  EXPECT_EQ(info.m_nBarID, kFirstBarId);
  EXPECT_TRUE(info.m_bDocking);
  EXPECT_EQ(info.m_strClassName, "SECControlBar");
  EXPECT_EQ(info.m_strWindowName, "Project");
  EXPECT_EQ(info.m_dwExStyle, Bar(0).m_dwExStyle);
  // Saved so that SetBarInfo can be shown to restore the sizes after they are overwritten.
  const CSize horz = Bar(0).m_szHorzDock, vert = Bar(0).m_szVertDock, flt = Bar(0).m_szFloat;

  // Overwritten so that only SetBarInfo can bring back the saved values.
  Bar(0).m_szHorzDock = Bar(0).m_szVertDock = Bar(0).m_szFloat = CSize(1, 1);
  Bar(0).m_fPctWidth = 1.0f;
  Bar(0).m_dwMRUDockingState = 0;
  // A hidden state in the info hides the bar when the info is applied.
  info.m_bVisible = FALSE;
  Bar(0).SetBarInfo(&info, frame);
  EXPECT_EQ(Bar(0).m_szHorzDock, horz);
  EXPECT_EQ(Bar(0).m_szVertDock, vert);
  EXPECT_EQ(Bar(0).m_szFloat, flt);
  EXPECT_FLOAT_EQ(Bar(0).m_fPctWidth, 0.25f);
  EXPECT_EQ(Bar(0).m_dwMRUDockingState, static_cast<DWORD>(CBRS_ALIGN_LEFT));
  EXPECT_FALSE(Bar(0).IsWindowVisible());
}

// Floated and docked again, by a double click on the gripper: inside its
// borders the bar shows only its face (no gripper left from the docked
// look, no strip left unpainted), each way.
TEST_F(DockingTest, ABarFloatedOrDockedAgainIsPaintedWhole) {
  // Pixels near the client edge belong to the border, so the scans skip them.
  constexpr int kBorderRoom = 3;  // the borders' lines and the inset
  const COLORREF kFace = ::GetSysColor(COLOR_BTNFACE);
  // Lays out and paints what waits to be painted, nothing more.
  auto settle = [&] {
    Layout();
    // RDW_UPDATENOW without RDW_INVALIDATE paints only regions already waiting to be painted. A
    // strip the bar never invalidated keeps stale pixels and shows up as stray.
    Bar(0).GetParentFrame()->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  };
  // Pixels other than the face inside the borders, right of `from`.
  auto stray = [&](int from, const char* what) {
    CRect client;
    Bar(0).GetClientRect(&client);
    int found = 0;
    // Every row and column between the border rooms, starting at `from`, must hold the face
    // colour.
    for (int y = kBorderRoom; y < client.bottom - kBorderRoom; ++y)
      for (int x = from; x < client.right - kBorderRoom; ++x)
        if (ui_test::Pixel(Bar(0).m_hWnd, x, y) != kFace) ++found;
    Picture(&Bar(0), what);
    return found;
  };
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_TOP);
  settle();
  // Docked, the scan starts right of the gripper so that its lines are not counted.
  const int besideGripper = Bar(0).m_gripperInfo.GetWidth() + kBorderRoom;
  ASSERT_EQ(stray(besideGripper, "bar_docked"), 0);
  CPoint grip = GripperPoint(Bar(0));
  Bar(0).SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
  settle();
  ASSERT_TRUE(Bar(0).IsFloating());
  // Floating, there is no gripper, so the scan starts at the border room.
  EXPECT_EQ(stray(kBorderRoom, "bar_floated"), 0) << "pixels other than the face while floating";
  CFrameWnd* mini = Bar(0).GetParentFrame();
  CRect caption;
  mini->GetWindowRect(&caption);
  mini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(caption.left + 10, caption.top + 5));
  settle();
  ASSERT_FALSE(Bar(0).IsFloating());
  EXPECT_EQ(stray(besideGripper, "bar_docked_again"), 0) << "pixels other than the face beside the gripper";
}

}  // namespace
}  // namespace dock_test
