/*
 * Creates a popup owner window in SetUp, and Make places the tree inside it as a child window. The
 * owner's WindowProc records each WM_NOTIFY as a TreeNotice and the lParam of each registered
 * end-edit message, and it replies through answer. The helpers read the tree back: its row texts,
 * label widths in its font, painted pixels after scrolling, and a saved picture. SetUp must run
 * before Make, and TearDown deletes the tree before it destroys the owner.
 */
#include "tests/controls/tree_fixture.h"

#include <algorithm>

#include <QDir>
#include <QString>

#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace tree_test {

LRESULT TreeOwner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The registered end-edit message is not a WM_NOTIFY, so it is caught first and never reaches
  // CWnd.
  if (message == SECTreeBaseC::GetEndLabelEditMessage()) {
    endEdits.push_back(lParam);
    return 0;
  }
  if (message != WM_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  // Codes outside the switch keep a null item and an action of 0.
  TreeNotice notice{hdr->code, nullptr, 0};
  switch (hdr->code) {
    case TVN_SELCHANGING:
    case TVN_SELCHANGED:
    case TVN_ITEMEXPANDING:
    case TVN_ITEMEXPANDED: {
      auto* nm = reinterpret_cast<NM_TREEVIEW*>(lParam);
      notice.item = nm->itemNew.hItem;
      notice.action = nm->action;
      break;
    }
    case TVN_DELETEITEM:
      notice.item = reinterpret_cast<NM_TREEVIEW*>(lParam)->itemOld.hItem;
      break;
    case TVN_GETDISPINFO:
    case TVN_SETDISPINFO:
    case TVN_BEGINLABELEDIT:
    case TVN_ENDLABELEDIT:
      notice.item = reinterpret_cast<TV_DISPINFO*>(lParam)->item.hItem;
      // For these codes the action holds the item's mask, for example TVIF_TEXT on a begin-edit.
      notice.action = reinterpret_cast<TV_DISPINFO*>(lParam)->item.mask;
      break;
    case TVN_KEYDOWN:
      notice.action = reinterpret_cast<TV_KEYDOWN*>(lParam)->wVKey;
      break;
    default:
      break;
  }
  // The notice is recorded before answer runs, so it is kept whatever the reply is.
  notices.push_back(notice);
  return answer ? answer(hdr) : 0;
}

void TreeTest::SetUp() {
  ui_test::EnsureApp();
  // The owner is 40 pixels wider and taller than the tree, which sits at its origin, so the owner
  // is 280 by 240.
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, kTreeWidth + 40,
                             kTreeHeight + 40, nullptr, nullptr));
}

void TreeTest::TearDown() {
  delete tree;
  tree = nullptr;
  owner.DestroyWindow();
}

void TreeTest::Make(DWORD treeStyle) {
  tree = new SECTreeCtrl;
  ASSERT_TRUE(tree->Create(WS_CHILD | WS_VISIBLE, 0, CRect(0, 0, kTreeWidth, kTreeHeight), &owner, kTreeId));
  tree->SetTreeStyle(treeStyle);
  tree->SetColumnWidth(0, kTreeWidth - 20);
  tree->EnableRedraw(TRUE);
}

std::string TreeTest::LabelOfWidth(int width) {
  CClientDC dc(tree);
  CFont* old = dc.SelectObject(tree->GetItemFont());
  std::string label = "W";
  while (dc.GetTextExtent(label.c_str(), static_cast<int>(label.size())).cx < width) label += 'W';
  dc.SelectObject(old);
  return label;
}

int TreeTest::InsideRight() {
  CRect inside;
  tree->GetInsideRect(&inside);
  return inside.right;
}

int TreeTest::EndGapScrolledRight(HTREEITEM hItem) {
  tree->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
  tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CRect row;
  if (!tree->GetItemRect(tree->FindRow(hItem), &row)) return -1;
  CRect inside;
  tree->GetInsideRect(&inside);
  const int ink =
      ui_test::RightmostInk(tree->m_hWnd, row.top, std::min(row.bottom, inside.bottom), inside.right);
  // For example, an inside.right of 236 and a last inked column of 230 give a gap of 5.
  return inside.right - 1 - ink;
}

std::vector<std::string> TreeTest::RowTexts() {
  std::vector<std::string> texts;
  for (int row = 0; row < tree->GetItemCount(); ++row) {
    texts.emplace_back(static_cast<const char*>(tree->GetItemText(tree->GetItemAt(row))));
  }
  return texts;
}

void TreeTest::ExpectNotices(const std::vector<TreeNotice>& expected) {
  std::string seen;
  for (const TreeNotice& n : owner.notices) seen += std::to_string(static_cast<int>(n.code)) + " ";
  // The ASSERT stops before the loop reads past the end; on a mismatch the notices are not
  // cleared.
  ASSERT_EQ(owner.notices.size(), expected.size()) << seen;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(static_cast<int>(owner.notices[i].code), static_cast<int>(expected[i].code)) << "notice " << i;
    EXPECT_EQ(owner.notices[i].item, expected[i].item) << "notice " << i;
    EXPECT_EQ(owner.notices[i].action, expected[i].action) << "notice " << i;
  }
  owner.notices.clear();
}

void TreeTest::SavePicture(const std::string& name) {
  tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ui_test::Picture(owner.m_hWnd)
      .save(QString::fromStdString(mirt_test::PicturePath(std::string("tree_") + name)));
}

}  // namespace tree_test
