/*
 * Builds the project tree: a root named after the project, with up to four groups that each hold
 * one kind of file. The Add*Item methods go through Group, which makes the root and the group on
 * first use and puts the group in a fixed order, whichever kind of file is added first. The root
 * and group handles are cached in members; ClearTree, RemoveInstallationGroup and ForgetDeleted
 * reset them, so the next add makes that item again. OnChildNotify maps a double click, Enter,
 * expand or collapse and the Delete key to the public event methods, and opening or removing a
 * file is passed to the owner.
 */
#include "app/bars/project_tree.h"

#include <cstdint>
#include <vector>

#include "platform/base/winctrl.h"
#include "platform/base/winuser.h"
#include "platform/ui/gdi.h"
#include "platform/ui/resources.h"

namespace {

// Icon resources of the images, in image order.
constexpr UINT kProjectTreeIcons[] = {136, 137, 138, 139, 153};
// Edge length of each square image, in pixels.
constexpr int kProjectTreeIconSize = 16;
// How far the image list grows each time it needs more room.
constexpr int kProjectTreeImageGrowth = 8;
// Longest item text a double click reads.
constexpr int kProjectTreeTextMax = 1024;

constexpr const char* kProjectTreeUnknownProject = "unknown project";
constexpr const char* kProjectTreeSourcesGroup = "Sources";
constexpr const char* kProjectTreeHeaderGroup = "Header";
constexpr const char* kProjectTreeLibraryGroup = "Libraries/OBJs";
constexpr const char* kProjectTreeInstallationGroup = "Installation file";

// Drawn images for icons the resources lack: a folder (closed, open) or a
// page with lines in the image's colour. Pixels are 0x00RRGGBB.
HBITMAP DrawProjectTreeImage(int image) {
  // A folder covers x 1..14 and y 2..13 with its outline drawn in kEdge. A page covers x 3..12;
  // its rows 3, 6, 9 and 12 get the line colour from x 5 to 10, and everything outside the shape
  // stays kBack.
  constexpr int n = kProjectTreeIconSize;
  constexpr uint32_t kFolder = 0xE8C050, kFolderOpen = 0xF4DC8C, kPage = 0xFFFFFF, kEdge = 0x606060;
  constexpr uint32_t kBack = 0xFFFFFF;
  // Lines take one colour for sources, one for headers and a grey for every other page image.
  uint32_t lines = image == kImageSource ? 0x2050C0 : image == kImageHeader ? 0x20A040 : 0x909090;
  std::vector<uint32_t> px(n * n, kBack);
  auto at = [&](int x, int y) -> uint32_t& { return px[static_cast<size_t>(y * n + x)]; };
  bool folder = image == kImageGroupClosed || image == kImageGroupOpen;
  for (int y = 2; y < n - 2; ++y)
    for (int x = folder ? 1 : 3; x < (folder ? n - 1 : n - 3); ++x) {
      bool edge = y == 2 || y == n - 3 || x == (folder ? 1 : 3) || x == (folder ? n - 2 : n - 4);
      uint32_t fill = folder ? (image == kImageGroupOpen ? kFolderOpen : kFolder) : kPage;
      if (!folder && !edge && y % 3 == 0 && x > 4 && x < n - 5) fill = lines;
      at(x, y) = edge ? kEdge : fill;
    }
  return CreateBitmap(n, n, 1, 32, px.data());
}

}  // namespace

CProjectTree::CProjectTree() {
  // The number of icon ids, which is also the number of images the list holds.
  constexpr int kCount = static_cast<int>(sizeof kProjectTreeIcons / sizeof kProjectTreeIcons[0]);
  m_images.Create(kProjectTreeIconSize, kProjectTreeIconSize, ILC_COLOR32 | ILC_MASK, 0,
                  kProjectTreeImageGrowth);
  // Every image has its place, also when an icon is missing.
  m_images.SetImageCount(kCount);
  for (int i = 0; i < kCount; ++i) {
    // A loaded icon takes image i. Only when it is missing is the page or folder drawn instead,
    // and the drawn bitmap is deleted once it has been put in place.
    if (HICON icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kProjectTreeIcons[i]))) {
      m_images.Replace(i, icon);
    } else if (HBITMAP drawn = DrawProjectTreeImage(i)) {
      ImageList_Replace(m_images.GetSafeHandle(), i, drawn, nullptr);
      DeleteObject(drawn);
    }
  }
}

CProjectTree::~CProjectTree() {
  if (m_hWnd) DestroyWindow();
}

void CProjectTree::ClearTree() {
  if (m_hWnd) DeleteAllItems();
  // The handles died with the items, so they are cleared; the next add makes the root and the
  // group again.
  m_root = m_sources = m_headers = m_libraries = m_installation = nullptr;
}

void CProjectTree::AttachImages() {
  // The list is attached only while the tree has none, so repeated calls from SetProjectItem do
  // nothing.
  if (m_hWnd && GetImageList(TVSIL_NORMAL) == nullptr) SetImageList(&m_images, TVSIL_NORMAL);
}

HTREEITEM CProjectTree::Insert(LPCSTR text, int image, ProjectItemKind kind, HTREEITEM parent,
                               HTREEITEM after) {
  if (!m_hWnd) return nullptr;
  // The kind is stored as the item's data; OpenSelectedItem, DeleteSelectedItem and Enter read it
  // later to tell files from groups.
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image, image, 0, 0, kind,
                    parent, after);
}

HTREEITEM CProjectTree::SetProjectItem(LPCSTR name) {
  AttachImages();
  m_root = Insert(name, kImageGroupClosed, kItemGroup, TVI_ROOT);
  return m_root;
}

HTREEITEM CProjectTree::Group(HTREEITEM& group, LPCSTR text) {
  // Adding a file before any root exists gets a placeholder root, so a file is never inserted at
  // the top level.
  if (!m_root) SetProjectItem(kProjectTreeUnknownProject);
  if (group) return group;
  // The groups stand in one order, whichever file came first: after the
  // last group present that comes before this one.
  HTREEITEM after = TVI_FIRST;
  // An example: with only Libraries/OBJs present, adding Header stops the loop at m_headers while
  // after is still TVI_FIRST, so Header goes before Libraries/OBJs. With Sources and
  // Libraries/OBJs present, Installation file goes after Libraries/OBJs.
  for (HTREEITEM* earlier : {&m_sources, &m_headers, &m_libraries, &m_installation}) {
    if (earlier == &group) break;
    if (*earlier) after = *earlier;
  }
  group = Insert(text, kImageGroupClosed, kItemGroup, m_root, after);
  return group;
}

HTREEITEM CProjectTree::AddItem(HTREEITEM& group, LPCSTR groupText, LPCSTR name, int image,
                                ProjectItemKind kind) {
  return Insert(name, image, kind, Group(group, groupText));
}

HTREEITEM CProjectTree::AddSourceItem(LPCSTR name) {
  return AddItem(m_sources, kProjectTreeSourcesGroup, name, kImageSource, kItemSource);
}

HTREEITEM CProjectTree::AddLibraryItem(LPCSTR name) {
  return AddItem(m_libraries, kProjectTreeLibraryGroup, name, kImageFile, kItemLibrary);
}

HTREEITEM CProjectTree::AddInstallationItem(LPCSTR name) {
  return AddItem(m_installation, kProjectTreeInstallationGroup, name, kImageFile, kItemInstallation);
}

HTREEITEM CProjectTree::AddHeaderItem(LPCSTR name) {
  return AddItem(m_headers, kProjectTreeHeaderGroup, name, kImageHeader, kItemHeader);
}

void CProjectTree::RemoveInstallationGroup() {
  // Deleting the group item also deletes the file under it.
  if (m_installation && m_hWnd) DeleteItem(m_installation);
  m_installation = nullptr;
}

void CProjectTree::OpenSelectedItem() {
  HTREEITEM item = GetSelectedItem();
  if (!item || !m_owner) return;
  // One byte more than cchTextMax and zero-filled, so the text always ends in a null.
  char text[kProjectTreeTextMax + 1] = {};
  TVITEM tv = {};
  tv.mask = TVIF_TEXT | TVIF_PARAM;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = kProjectTreeTextMax;
  if (!GetItem(&tv)) return;
  // Only sources, headers and the installation file open; library and object items and groups do
  // nothing.
  if (tv.lParam == kItemSource || tv.lParam == kItemHeader || tv.lParam == kItemInstallation)
    m_owner->OpenProjectFile(text);
}

void CProjectTree::ItemExpanded(HTREEITEM item, BOOL expanded) {
  int image = expanded ? kImageGroupOpen : kImageGroupClosed;
  SetItemImage(item, image, image);
}

void CProjectTree::ForgetDeleted(HTREEITEM item) {
  if (item == m_root) {
    // Deleting the root takes every group with it.
    m_root = m_sources = m_headers = m_libraries = m_installation = nullptr;
    return;
  }
  for (HTREEITEM* group : {&m_sources, &m_headers, &m_libraries, &m_installation})
    if (*group == item) *group = nullptr;
}

void CProjectTree::DeleteSelectedItem() {
  HTREEITEM item = GetSelectedItem();
  if (!item) return;
  // The text and kind are read before DeleteItem, since the handle is no longer valid after it.
  CString text = GetItemText(item);
  BOOL isFile = GetItemData(item) != kItemGroup;
  DeleteItem(item);
  // A group or the root goes from the tree only; the next add makes it again.
  ForgetDeleted(item);
  // Only a file goes to the owner; a group or the root changes the tree alone.
  if (isFile && m_owner) m_owner->RemoveFileFromProject(text);
}

BOOL CProjectTree::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pLResult) {
  if (message != WM_NOTIFY) return CTreeCtrl::OnChildNotify(message, wParam, lParam, pLResult);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case NM_DBLCLK:
      OpenSelectedItem();
      return TRUE;
    case NM_RETURN:
      // Enter opens a file as a double click does; on a group it opens or
      // closes the group.
      if (HTREEITEM item = GetSelectedItem(); item && GetItemData(item) == kItemGroup) {
        const BOOL open = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) == 0;
        // An expand done in code does not send TVN_ITEMEXPANDED, so the folder image is set here
        // by hand.
        Expand(item, open ? TVE_EXPAND : TVE_COLLAPSE);
        ItemExpanded(item, open);
      } else {
        OpenSelectedItem();
      }
      // A result of 1 marks Enter as handled by the tree's parent.
      if (pLResult) *pLResult = 1;
      return TRUE;
    case TVN_ITEMEXPANDED: {
      auto* tv = reinterpret_cast<NMTREEVIEW*>(lParam);
      // The action holds TVE_EXPAND on opening; any other action shows the closed folder.
      ItemExpanded(tv->itemNew.hItem, (tv->action & TVE_EXPAND) != 0);
      return TRUE;
    }
    case TVN_KEYDOWN:
      // Returning FALSE leaves every other key to the control's own handling.
      if (reinterpret_cast<NMTVKEYDOWN*>(lParam)->wVKey != VK_DELETE) return FALSE;
      DeleteSelectedItem();
      if (pLResult) *pLResult = 1;
      return TRUE;
    default:
      return FALSE;
  }
}
