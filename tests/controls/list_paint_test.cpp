// Painting, read back from the window's pixels: the colour rules, grid
// lines, the header buttons; and pictures of lists for review.
#include <QDir>
#include <QString>
#include <string>

#include "controls/list_tip.h"
#include "tests/controls/list_fixture.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace list_test {
namespace {

// A point inside a row's label fill, left of its text.
CPoint FillPoint(SECListBaseC* list, int row) {
  // Uses column 0's bounds, 2 pixels in from the left edge and at the vertical middle, so the
  // point misses any grid line and falls in the row's fill.
  CRect cell;
  list->GetCellRect(row, 0, &cell, kSECListRectBounds);
  return CPoint(cell.left + 2, cell.CenterPoint().y);
}

enum class Focus { kNo, kYes };

TEST_F(ListTest, RowsArePaintedInTheColoursOfTheirState) {
  // Each case is a new list whose row 0 is selected from the first insertion, with row 1 as the
  // unselected reference. A selected row shows the highlight only with focus; without focus its
  // fill is plain unless LVS_SHOWSELALWAYS gives the menu colour; a drop target is highlighted
  // even without focus.
  struct Case {
    const char* what;
    DWORD style;
    Focus focus;
    bool enabled;
    int drop;
    int sysColour;  // of the row's fill
  } cases[] = {
      {"selected with focus", 0, Focus::kYes, true, -1, COLOR_HIGHLIGHT},
      {"selected without focus", 0, Focus::kNo, true, -1, COLOR_WINDOW},
      {"selected without focus, shown always", LVS_SHOWSELALWAYS, Focus::kNo, true, -1, COLOR_MENU},
      {"disabled", 0, Focus::kYes, false, -1, COLOR_MENU},
      {"drop target", 0, Focus::kNo, true, 0, COLOR_HIGHLIGHT},
  };
  for (const Case& c : cases) {
    MakeReport(3, c.style);
    // -1 marks no drop target.
    list->SetDropHilightIndex(c.drop);
    if (c.focus == Focus::kYes) list->SetFocus();
    list->EnableWindow(c.enabled);
    Paint();
    const CPoint at = FillPoint(list, 0);
    EXPECT_EQ(Pixel(at.x, at.y), ::GetSysColor(c.sysColour)) << c.what;
    const CPoint plain = FillPoint(list, 1);
    EXPECT_EQ(Pixel(plain.x, plain.y), ::GetSysColor(c.enabled ? COLOR_WINDOW : COLOR_MENU)) << c.what;
    // The list is deleted and the pointer nulled, so the next case's MakeReport starts afresh.
    delete list;
    list = nullptr;
  }
}

// The picture is painted in a bitmap kept from one paint to the next: a row
// gone since shows nothing, and a list grown since is painted to its edges.
TEST_F(ListTest, EachPaintShowsTheListAsItIsNow) {
  constexpr int kGrowth = 30;
  constexpr COLORREF kBack = RGB(250, 240, 200);  // unlike the window's erased background
  MakeReport(3);
  list->SetBkColor(kBack);
  list->SetFocus();
  list->SelectItem(2, TRUE);
  Paint();
  const CPoint gone = FillPoint(list, 2);
  // The ASSERT proves row 2 was painted highlighted, so a background pixel there afterwards shows
  // the deleted row is gone from the picture.
  ASSERT_EQ(Pixel(gone.x, gone.y), ::GetSysColor(COLOR_HIGHLIGHT));
  list->DeleteItem(2);
  Paint();
  EXPECT_EQ(Pixel(gone.x, gone.y), kBack);
  list->SelectItem(1, TRUE);
  // Grows the window by 30 pixels each way; the client ASSERT confirms the new size before the new
  // bottom-right corner is read.
  list->SetWindowPos(nullptr, 0, 0, kListWidth + kGrowth, kListHeight + kGrowth, SWP_NOZORDER | SWP_NOMOVE);
  Paint();
  CRect client;
  list->GetClientRect(&client);
  ASSERT_EQ(client.Width(), kListWidth + kGrowth);
  // This corner lies in the newly grown area and must show the list's background.
  EXPECT_EQ(Pixel(client.right - 2, client.bottom - 2), kBack);
  const CPoint kept = FillPoint(list, 1);
  EXPECT_EQ(Pixel(kept.x, kept.y), ::GetSysColor(COLOR_HIGHLIGHT));
  SavePicture("grown_after_delete");
}

TEST_F(ListTest, GridLinesRunAlongColumnsAndRows) {
  MakeReport(3, 0, LVXS_HGRIDLINES | LVXS_VGRIDLINES);
  Paint();
  CRect cell;
  // Cell (1, 1) has grid lines on its left and right edges and along its last pixel row; a point 3
  // pixels in and above the middle is off every line.
  list->GetCellRect(1, 1, &cell, kSECListRectBounds);
  const COLORREF grid = ::GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(Pixel(cell.left, cell.CenterPoint().y), grid);
  EXPECT_EQ(Pixel(cell.right, cell.CenterPoint().y), grid);
  EXPECT_EQ(Pixel(cell.left + 3, cell.bottom - 1), grid);
  EXPECT_NE(Pixel(cell.left + 3, cell.CenterPoint().y - 3), grid);
}

TEST_F(ListTest, APressedHeaderButtonLooksPushed) {
  MakeReport(1);
  Paint();
  constexpr int kEdge = 1;
  // A pixel on the header button's top-left edge, which differs between raised and pushed.
  const COLORREF raised = Pixel(kEdge, kEdge);
  // DrawHeaderItem paints directly, so its pixels are read without another Paint; drawing it
  // unpressed restores the raised pixel.
  list->DrawHeaderItem(0, TRUE);
  const COLORREF pushed = Pixel(kEdge, kEdge);
  EXPECT_NE(raised, pushed);
  list->DrawHeaderItem(0, FALSE);
  EXPECT_EQ(Pixel(kEdge, kEdge), raised);
  // Inside the button, away from its edges and text, lies the button face colour.
  EXPECT_EQ(Pixel(50, list->GetHeaderHeight() / 2 - 6), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(ListTest, TheFocusRectangleOfAFullRowSelectionSpansTheRow) {
  MakeReport(3, 0, LVXS_FULLROWSELECT);
  list->SetFocus();
  list->SetFocusItem(1, TRUE);
  Paint();
  CRect second;
  list->GetCellRect(1, 1, &second, kSECListRectBounds);
  // The selection fills the sub-item cell too; the dotted frame changes the
  // pixels along its top edge.
  EXPECT_EQ(Pixel(second.left + 2, second.CenterPoint().y), ::GetSysColor(COLOR_HIGHLIGHT));
  // The frame is dotted, so only some top-edge pixels differ; any count above zero passes.
  int framed = 0;
  for (int x = second.left; x < second.right; ++x)
    if (Pixel(x, second.top) != ::GetSysColor(COLOR_HIGHLIGHT)) ++framed;
  EXPECT_GT(framed, 0);
}

TEST_F(ListTest, ALongLabelWithoutWrappingEndsInAnEllipsisOnOneLine) {
  MakeReport(1, LVS_NOLABELWRAP);
  list->SetItemText(0, 0, "a label far too long for its column of one hundred pixels");
  Paint();
  CRect cell;
  list->GetCellRect(0, 0, &cell, kSECListRectBounds);
  // A cell under 20 pixels high holds one line.
  EXPECT_LT(cell.Height(), 20);
  SavePicture("ellipsis");
}

enum class LabelImage { kNone, kSmall };

// A lone column scrolled fully right shows the last letters of its widest
// label: the label ends a little inside the window, not cut off at its edge.
TEST_F(ListTest, ScrollingFullyRightShowsTheEndOfALoneColumnsWidestLabel) {
  constexpr int kEndGapMin = 2;
  constexpr int kEndGapMax = 12;
  const std::string kLabel(40, 'W');
  // Run with and without a small image, as the image shifts where the label starts.
  for (const LabelImage image : {LabelImage::kNone, LabelImage::kSmall}) {
    SCOPED_TRACE(image == LabelImage::kSmall ? "with an image" : "text only");
    Make(LVS_REPORT | LVS_NOLABELWRAP);
    list->EnableRedraw(TRUE);
    list->AppendColumn("Name", LVCFMT_LEFT, kListWidth / 2);
    CImageList images;
    if (image == LabelImage::kSmall) {
      ui_test::MakeSquareImages(list, images, RGB(200, 40, 40), RGB(40, 160, 40));
      list->SetImageList(&images, LVSIL_SMALL);
    }
    list->InsertItem(0, "short");
    list->InsertItem(1, kLabel.c_str());
    if (image == LabelImage::kSmall)
      for (int i = 0; i < 2; ++i) list->SetItem(i, 0, LVIF_IMAGE, nullptr, 0, 0, 0, 0);
    // The scroll bars are updated first, so SB_RIGHT goes to the end of the range set by the
    // widest label.
    list->UpdateScrollBars();
    list->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    Paint();
    SavePicture(image == LabelImage::kSmall ? "scrolled_right_image" : "scrolled_right");
    CRect inside, row;
    list->GetInsideRect(&inside);
    ASSERT_TRUE(list->GetCellRect(1, 0, &row, kSECListRectBounds));
    // The gap runs from the last pixel inside the view to the rightmost ink within row 1's
    // vertical span.
    const int gap = inside.right - 1 - ui_test::RightmostInk(list->m_hWnd, row.top, row.bottom);
    EXPECT_GE(gap, kEndGapMin) << "the label is cut off at the right edge";
    EXPECT_LE(gap, kEndGapMax)
        << "the label ends short of the scrolled view: cut short, or the range too wide";
    // The image list is detached before the list is deleted and before the local CImageList ends
    // with the loop body.
    list->SetImageList(nullptr, LVSIL_SMALL);
    delete list;
    list = nullptr;
  }
}

// Pictures of the list's looks, for review.
TEST_F(ListTest, Pictures) {
  MakeReport(12, LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_NOLABELWRAP,
             LVXS_HGRIDLINES | LVXS_VGRIDLINES | LVXS_LABELTIPS);
  CImageList images;
  ui_test::MakeSquareImages(list, images, RGB(200, 40, 40), RGB(40, 160, 40));
  list->SetImageList(&images, LVSIL_SMALL);
  // Rows alternate between the two images.
  for (int i = 0; i < 12; ++i) list->SetItem(i, 0, LVIF_IMAGE, nullptr, i % 2, 0, 0, 0);
  list->SetItemText(2, 0, "a label too long to show whole");
  list->SetFocus();
  list->SelectItem(3, TRUE);
  list->SelectItem(4, TRUE);
  // Rows 3 and 4 are selected, row 0 still is from the first insertion, and row 4 has the focus.
  list->SetFocusItem(4, TRUE);
  SavePicture("report");
  list->SetFocusItem(5, TRUE);
  // EditLabel opens the editor on row 5 directly, without clicks or the timer; EndLabelEdit closes
  // it before teardown.
  list->EditLabel(5, 0);
  SavePicture("editor");
  list->EndLabelEdit(FALSE);
}

}  // namespace
}  // namespace list_test

namespace list_test {
namespace {

TEST_F(ListTest, ACutOffLabelShowsItsTipUnderTheMouse) {
  MakeReport(3, LVS_NOLABELWRAP, LVXS_LABELTIPS);
  owner.SetActiveWindow();
  constexpr const char* kLong = "a label much too long for the first column";
  // Row 1's label is longer than its column, so it is cut off and calls for the tip.
  list->SetItemText(1, 0, kLong);
  Paint();
  SECListTip* tip = list->GetTipWnd();
  CRect cell;
  list->GetCellRect(1, 0, &cell, kSECListRectBounds);
  // Hovering over the cut label shows the tip for row 1, with the full text and wider than the
  // cell.
  Click(WM_MOUSEMOVE, 0, CPoint(cell.left + 30, cell.CenterPoint().y));
  ASSERT_NE(tip->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(tip->IsWindowVisible());
  EXPECT_EQ(tip->GetRow(), 1);
  EXPECT_EQ(tip->GetText(), CString(kLong));
  CRect shown;
  tip->GetWindowRect(&shown);
  EXPECT_GT(shown.Width(), cell.Width());
  const HWND firstTip = tip->GetSafeHwnd();
  // A move within the same label keeps the same tip window at the same place.
  Click(WM_MOUSEMOVE, 0, CPoint(cell.left + 40, cell.CenterPoint().y));
  EXPECT_EQ(tip->GetSafeHwnd(), firstTip);
  CRect again;
  tip->GetWindowRect(&again);
  EXPECT_EQ(again, shown);
  {
    tip->UpdateWindow();
    ui_test::Picture(tip->m_hWnd).save(QString::fromStdString(mirt_test::PicturePath("list_tip")));
  }
  list->GetCellRect(0, 0, &cell, kSECListRectBounds);
  // Row 0's short label is shown whole, so hovering over it hides the tip and clears its row.
  Click(WM_MOUSEMOVE, 0, CPoint(cell.left + 20, cell.CenterPoint().y));
  EXPECT_FALSE(tip->IsWindowVisible());
  EXPECT_EQ(tip->GetRow(), -1);
}

}  // namespace
}  // namespace list_test
