// The project tree offscreen: groups made on demand, item kinds and images,
// double click and Delete through synthesized input, and the project bar's
// drops and context menu item.
#include <gtest/gtest.h>

#include <QEvent>
#include <iterator>
#include <string>
#include <vector>

#include "app/bars/project_control_bar.h"
#include "app/bars/project_tree.h"
#include "platform/ui/afxmenu.h"
#include "platform/ui/message.h"
#include "platform/ui/ui.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/support/test_support.h"

namespace {

// Records each call in order, so tests compare whole lists.
class RecordingOwner : public CProjectTreeOwner {
 public:
  void AddFileToProject(const char* path) override { added.push_back(path); }
  void OpenProjectFile(const char* name) override { opened.push_back(name); }
  void RemoveFileFromProject(const char* name) override { removed.push_back(name); }
  std::vector<std::string> added, opened, removed;
};

// A visible popup parent with the tree as its child; setting the owner lets double click and
// Delete reach RecordingOwner.
class ProjectTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::EnsureApp();
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "tree", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400,
                                nullptr, 0));
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                            CRect(0, 0, 300, 400), &parent, CProjectTree::kControlId));
    tree.SetOwner(&owner);
  }
  void TearDown() override {
    // The child is destroyed before its parent.
    tree.DestroyWindow();
    parent.DestroyWindow();
  }

  // Texts of the children of an item (the top level for null).
  std::vector<std::string> Children(HTREEITEM item) {
    std::vector<std::string> out;
    // With null, GetRootItem gives the first top-level item, and walking its siblings lists the
    // top level.
    for (HTREEITEM i = item ? tree.GetChildItem(item) : tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i))
      out.push_back(static_cast<const char*>(tree.GetItemText(i)));
    return out;
  }
  HTREEITEM Child(HTREEITEM item, const std::string& text) {
    // First child whose text matches exactly, or null, so that a missing item fails the test's
    // checks.
    for (HTREEITEM i = tree.GetChildItem(item); i; i = tree.GetNextSiblingItem(i))
      if (std::string(tree.GetItemText(i)) == text) return i;
    return nullptr;
  }
  void DoubleClick(HTREEITEM item) {
    // Expands the parent and selects the item, so it has a rectangle; GetItemRect with TRUE gives
    // the label's rectangle, and the click lands at its centre.
    tree.Expand(tree.GetParentItem(item), TVE_EXPAND);
    tree.SelectItem(item);
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
    CPoint c = r.CenterPoint();
    // Press, release, double click and release, the order of a real double click, then pumping so
    // the tree handles them before the checks.
    ui_test::Mouse(tree.m_hWnd, QEvent::MouseButtonPress, c.x, c.y, Qt::LeftButton, Qt::LeftButton);
    ui_test::Mouse(tree.m_hWnd, QEvent::MouseButtonRelease, c.x, c.y, Qt::LeftButton, Qt::NoButton);
    ui_test::Mouse(tree.m_hWnd, QEvent::MouseButtonDblClick, c.x, c.y, Qt::LeftButton, Qt::LeftButton);
    ui_test::Mouse(tree.m_hWnd, QEvent::MouseButtonRelease, c.x, c.y, Qt::LeftButton, Qt::NoButton);
    PumpWaitingMessages();
  }
  void PressDelete(HTREEITEM item) {
    // Delete acts on the selected item; the key message is sent straight to the tree and then
    // pumped.
    tree.SelectItem(item);
    tree.SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    PumpWaitingMessages();
  }

  CWnd parent;
  CProjectTree tree;
  RecordingOwner owner;
};

// With no project item set, the first file makes a root named "unknown project" together with the
// file's group.
TEST_F(ProjectTreeTest, FirstFileMakesUnknownProjectAndItsGroup) {
  tree.AddSourceItem("main.c");
  EXPECT_EQ(Children(nullptr), std::vector<std::string>{"unknown project"});
  HTREEITEM root = tree.RootItem();
  EXPECT_EQ(Children(root), std::vector<std::string>{"Sources"});
  EXPECT_EQ(Children(Child(root, "Sources")), std::vector<std::string>{"main.c"});
}

// Legend: the groups' first files added in this order ('s' source, 'h'
// header, 'l' library, 'i' installation file).
constexpr const char* kFirstFileOrders[] = {"shli", "ilhs", "is", "si", "lsih", "hi", "ihl"};

// For each order the tree is rebuilt and the expected groups are kOrder filtered by the letters
// used; "hi" expects Header then Installation file, and "ilhs" expects all four in kOrder's order.
TEST_F(ProjectTreeTest, GroupsStandInOneOrderWhicheverFileCameFirst) {
  constexpr const char* kOrder[] = {"Sources", "Header", "Libraries/OBJs", "Installation file"};
  for (const char* order : kFirstFileOrders) {
    SCOPED_TRACE(order);
    tree.ClearTree();
    tree.SetProjectItem("demo.exe");
    std::vector<std::string> expected;
    for (const char* c = order; *c; ++c) {
      if (*c == 's') tree.AddSourceItem("main.c");
      if (*c == 'h') tree.AddHeaderItem("main.h");
      if (*c == 'l') tree.AddLibraryItem("x.lib");
      if (*c == 'i') tree.AddInstallationItem("demo.ins");
    }
    // kLetters[g] is the letter of kOrder[g], so the two arrays must keep the same order.
    constexpr auto kLetters = "shli";  // the letter of each group in kOrder
    for (size_t g = 0; g < std::size(kOrder); ++g)
      if (std::string(order).find(kLetters[g]) != std::string::npos) expected.push_back(kOrder[g]);
    EXPECT_EQ(Children(tree.RootItem()), expected);
  }
}

TEST_F(ProjectTreeTest, GroupsHoldTheirFilesWithTheirKindsAndImages) {
  tree.SetProjectItem("demo.exe");
  tree.AddSourceItem("main.c");
  tree.AddHeaderItem("main.h");
  tree.AddLibraryItem("x.lib");
  // util.c, added after the library, still goes under Sources after main.c.
  tree.AddSourceItem("util.c");
  tree.AddInstallationItem("demo.ins");
  HTREEITEM root = tree.RootItem();
  EXPECT_EQ(Children(root),
            (std::vector<std::string>{"Sources", "Header", "Libraries/OBJs", "Installation file"}));
  EXPECT_EQ(Children(Child(root, "Sources")), (std::vector<std::string>{"main.c", "util.c"}));
  // Kinds and images per group (legend in project_tree.h).
  struct Expect {
    const char* group;
    DWORD_PTR kind;
    int image;
  };
  // The normal image and the selected image must both equal the group's image; libraries and the
  // installation file share kImageFile.
  for (Expect e : {Expect{"Sources", kItemSource, kImageSource}, Expect{"Header", kItemHeader, kImageHeader},
                   Expect{"Libraries/OBJs", kItemLibrary, kImageFile},
                   Expect{"Installation file", kItemInstallation, kImageFile}}) {
    HTREEITEM item = tree.GetChildItem(Child(root, e.group));
    int image = -1, selected = -1;
    tree.GetItemImage(item, image, selected);
    EXPECT_EQ(tree.GetItemData(item), e.kind) << e.group;
    EXPECT_EQ(image, e.image) << e.group;
    EXPECT_EQ(selected, e.image) << e.group;
  }
}

TEST_F(ProjectTreeTest, ExpandingAGroupShowsItOpen) {
  tree.AddSourceItem("main.c");
  HTREEITEM sources = Child(tree.RootItem(), "Sources");
  // The root is expanded first, so the group can then open; its image follows its state, open or
  // closed.
  tree.Expand(tree.RootItem(), TVE_EXPAND);
  tree.Expand(sources, TVE_EXPAND);
  int image = -1, selected = -1;
  tree.GetItemImage(sources, image, selected);
  EXPECT_EQ(image, kImageGroupOpen);
  tree.Expand(sources, TVE_COLLAPSE);
  tree.GetItemImage(sources, image, selected);
  EXPECT_EQ(image, kImageGroupClosed);
}

// A file outside the project's folder shows its full path: a path wider
// than the tree is reached by scrolling sideways, not cut.
TEST_F(ProjectTreeTest, AFullPathWiderThanTheTreeIsReachedByScrolling) {
  constexpr auto kLongPath =
      "/home/user/projects/shared sources/a folder with a long name/another one/util.c";
  tree.AddSourceItem(kLongPath);
  HTREEITEM sources = Child(tree.RootItem(), "Sources");
  tree.Expand(tree.RootItem(), TVE_EXPAND);
  tree.Expand(sources, TVE_EXPAND);
  HTREEITEM file = Child(sources, kLongPath);
  ASSERT_NE(file, nullptr);
  CRect label;
  ASSERT_TRUE(tree.GetItemRect(file, &label, TRUE));
  CRect client;
  tree.GetClientRect(&client);
  // Precondition: without an overflow the scrolling checks would prove nothing.
  ASSERT_GT(label.right, client.right) << "the path is wider than the tree";
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(tree.GetScrollInfo(SB_HORZ, &info));
  // nMax + 1 is the scroll width, which must reach the label's right edge, and the page is the
  // client width.
  EXPECT_GE(info.nMax + 1, static_cast<int>(label.right));
  EXPECT_EQ(static_cast<int>(info.nPage), client.Width());
  // Scrolled to the right end, the label's end shows.
  tree.SendMessage(WM_HSCROLL, SB_BOTTOM);
  CRect scrolled;
  ASSERT_TRUE(tree.GetItemRect(file, &scrolled, TRUE));
  tree.GetClientRect(&client);
  EXPECT_LE(scrolled.right, client.right);
  EXPECT_LT(scrolled.left, label.left);
  // A short label alone needs no scrolling.
  tree.DeleteAllItems();
  tree.AddSourceItem("main.c");
  ASSERT_TRUE(tree.GetScrollInfo(SB_HORZ, &info));
  EXPECT_GE(static_cast<int>(info.nPage), info.nMax - info.nMin + 1);
  EXPECT_EQ(info.nPos, 0);
}

TEST_F(ProjectTreeTest, DoubleClickOpensSourcesHeadersAndTheInstallationFileOnly) {
  tree.SetProjectItem("demo.exe");
  HTREEITEM source = tree.AddSourceItem("main.c");
  HTREEITEM header = tree.AddHeaderItem("main.h");
  HTREEITEM library = tree.AddLibraryItem("x.lib");
  HTREEITEM ins = tree.AddInstallationItem("demo.ins");
  tree.Expand(tree.RootItem(), TVE_EXPAND);
  // The library item and the Sources group are double clicked too, but neither calls the owner, so
  // only three names are recorded, in click order.
  for (HTREEITEM item : {source, header, library, ins, Child(tree.RootItem(), "Sources")}) DoubleClick(item);
  EXPECT_EQ(owner.opened, (std::vector<std::string>{"main.c", "main.h", "demo.ins"}));
}

TEST_F(ProjectTreeTest, DeleteTakesAFileOutOfTheProject) {
  tree.AddSourceItem("main.c");
  HTREEITEM util = tree.AddSourceItem("util.c");
  tree.Expand(tree.RootItem(), TVE_EXPAND);
  // Delete on a file tells the owner its name and removes only that item.
  PressDelete(util);
  EXPECT_EQ(owner.removed, std::vector<std::string>{"util.c"});
  EXPECT_EQ(Children(Child(tree.RootItem(), "Sources")), std::vector<std::string>{"main.c"});
}

// A deleted group (or root) is forgotten: the next file makes it again
// instead of going under a deleted item.
TEST_F(ProjectTreeTest, DeletedGroupOrRootIsMadeAgainByTheNextFile) {
  tree.SetProjectItem("demo.exe");
  tree.AddSourceItem("main.c");
  tree.AddHeaderItem("main.h");
  // Deleting a group passes no file names to the owner.
  PressDelete(Child(tree.RootItem(), "Sources"));
  EXPECT_TRUE(owner.removed.empty());
  tree.AddSourceItem("util.c");  // made again at its place, before the header's group
  EXPECT_EQ(Children(tree.RootItem()), (std::vector<std::string>{"Sources", "Header"}));
  EXPECT_EQ(Children(Child(tree.RootItem(), "Sources")), std::vector<std::string>{"util.c"});

  // Deleting the root empties the tree; the next header makes an "unknown project" root and its
  // group again.
  PressDelete(tree.RootItem());
  EXPECT_EQ(tree.GetCount(), 0u);
  tree.AddHeaderItem("io.h");
  EXPECT_EQ(Children(nullptr), std::vector<std::string>{"unknown project"});
  EXPECT_EQ(Children(Child(tree.RootItem(), "Header")), std::vector<std::string>{"io.h"});
}

TEST_F(ProjectTreeTest, ClearAndRemovingTheInstallationGroup) {
  tree.SetProjectItem("demo.exe");
  tree.AddSourceItem("main.c");
  tree.AddInstallationItem("demo.ins");
  // The group goes away; the next installation file makes it again after Sources.
  tree.RemoveInstallationGroup();
  EXPECT_EQ(Children(tree.RootItem()), std::vector<std::string>{"Sources"});
  tree.AddInstallationItem("other.ins");
  EXPECT_EQ(Children(tree.RootItem()), (std::vector<std::string>{"Sources", "Installation file"}));
  // ClearTree also forgets the root, so RootItem gives null.
  tree.ClearTree();
  EXPECT_EQ(tree.GetCount(), 0u);
  EXPECT_EQ(tree.RootItem(), nullptr);
}

TEST(ProjectBarTest, DropsGoToTheOwnerInOrderAndTheMenuOffersInsertFile) {
  ui_test::EnsureApp();
  CProjectControlBar bar;
  RecordingOwner owner;
  bar.SetOwner(&owner);
  // Dropped files go to the owner one by one, in the order given, whatever their kind.
  bar.AddDroppedFiles({"/p/b.c", "/p/a.h", "/p/x.lib"});
  EXPECT_EQ(owner.added, (std::vector<std::string>{"/p/b.c", "/p/a.h", "/p/x.lib"}));
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  bar.AddContextMenuItems(&menu);
  // The bar adds two menu items; the second, by position, carries the insert-file command and its
  // text.
  ASSERT_EQ(menu.GetMenuItemCount(), 2u);
  EXPECT_EQ(menu.GetMenuItemID(1), CProjectControlBar::kInsertFileCommand);
  CString text;
  menu.GetMenuString(1, text, MF_BYPOSITION);
  EXPECT_EQ(std::string(text), "Insert File Into Project");
}

}  // namespace
