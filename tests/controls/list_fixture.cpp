/*
 * Records what a list control tells its owner and builds the lists that the list tests drive.
 * NotifyOwner keeps each WM_NOTIFY as a Notice, with the item, subitem, edited text or key for the
 * codes that carry them, then lets an optional answer function choose the reply. ListTest creates
 * the owner popup in SetUp; Make or MakeReport then creates the SECListCtrl inside it, and
 * TearDown deletes the list before destroying the owner.
 */
#include "tests/controls/list_fixture.h"

#include <QDir>
#include <QString>

#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace list_test {

LRESULT NotifyOwner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  // Item and subitem stay -1 for codes that carry none, such as LVN_KEYDOWN and unlisted codes.
  Notice notice{hdr->code, -1, -1, {}, 0};
  switch (hdr->code) {
    case LVN_INSERTITEM:
    case LVN_DELETEITEM:
    case LVN_COLUMNCLICK: {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
      notice.item = nm->iItem;
      notice.subItem = nm->iSubItem;
      break;
    }
    case LVN_BEGINLABELEDITA:
    case LVN_ENDLABELEDITA:
    case LVN_GETDISPINFOA: {
      auto* info = reinterpret_cast<LV_DISPINFO*>(lParam);
      notice.item = info->item.iItem;
      notice.subItem = info->item.iSubItem;
      // The text is kept only at the end of a label edit with a non-null pszText; otherwise it
      // stays empty.
      if (hdr->code == LVN_ENDLABELEDITA && info->item.pszText) notice.text = info->item.pszText;
      break;
    }
    case LVN_KEYDOWN:
      notice.key = reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey;
      break;
    default:
      break;
  }
  notices.push_back(notice);
  // The notice is stored before answer runs, and the reply is 0 when no answer is set.
  return answer ? answer(hdr) : 0;
}

std::vector<UINT> NotifyOwner::Codes() const {
  std::vector<UINT> codes;
  for (const Notice& n : notices) codes.push_back(n.code);
  return codes;
}

void ListTest::SetUp() {
  ui_test::EnsureApp();
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, kListWidth + 40,
                             kListHeight + 40, nullptr, nullptr));
}

void ListTest::TearDown() {
  delete list;
  list = nullptr;
  owner.DestroyWindow();
}

void ListTest::Make(DWORD listStyle, DWORD exStyle) {
  list = new SECListCtrl;
  ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | listStyle, exStyle, CRect(0, 0, kListWidth, kListHeight),
                           &owner, kListId));
}

void ListTest::MakeReport(int rows, DWORD listStyle, DWORD exStyle) {
  Make(LVS_REPORT | listStyle, exStyle);
  list->EnableRedraw(TRUE);
  list->AppendColumn("Name", LVCFMT_LEFT, 100);
  list->AppendColumn("Value", LVCFMT_LEFT, 80);
  for (int i = 0; i < rows; ++i) {
    list->InsertItem(i, ("row " + std::to_string(i)).c_str());
    const std::string value = "value " + std::to_string(i);
    LV_ITEM lvi{};
    lvi.mask = LVIF_TEXT | LVIF_DI_SETITEM;
    lvi.iItem = i;
    lvi.iSubItem = 1;
    lvi.pszText = const_cast<char*>(value.c_str());
    list->SetItem(&lvi);
  }
  // Clearing drops the LVN_INSERTITEM notices that filling the rows produced, so a test sees only
  // its own.
  owner.notices.clear();
}

void ListTest::Paint() {
  // RDW_UPDATENOW paints at once, so Pixel and saved pictures see the current content.
  list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

COLORREF ListTest::Pixel(int x, int y) { return ui_test::Pixel(list->m_hWnd, x, y); }

void ListTest::SavePicture(const std::string& name) {
  Paint();
  ui_test::Picture(owner.m_hWnd)
      .save(QString::fromStdString(mirt_test::PicturePath(std::string("list_") + name)));
}

void ListTest::Click(UINT message, UINT keys, CPoint at) {
  // The message goes straight to the list, so it bypasses the input queue; at is in the list's
  // client coordinates.
  list->SendMessage(message, keys, MAKELPARAM(at.x, at.y));
}

CPoint ListTest::LabelPoint(int row) {
  CRect label;
  EXPECT_TRUE(list->GetItemRect(row, &label, kSECListRectLabel)) << "row " << row;
  return label.CenterPoint();
}

}  // namespace list_test
