/*
 * Hosts the project tree in a docking bar and passes owner, size and dropped files on to it.
 * SetOwner or AdoptOwner gives the bar and its tree the same owner pointer; AdoptOwner also keeps
 * that owner and deletes it with the bar. OnCreate makes the tree and registers the bar for
 * Explorer file drops. OnDropFiles gathers the dropped paths, and AddDroppedFiles hands each one
 * to the owner in drop order; with no owner set, drops are ignored.
 */
#include "app/bars/project_control_bar.h"

#include "platform/base/winctrl.h"
#include "platform/ui/cdc.h"
#include "platform/ui/dropfiles.h"
#include "platform/ui/afxmenu.h"

namespace {

constexpr DWORD kProjectBarTreeStyle =
    WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
constexpr const char* kProjectBarInsertFileText = "Insert File Into Project";

}  // namespace

BEGIN_MESSAGE_MAP(CProjectControlBar, SECControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_DROPFILES()
END_MESSAGE_MAP()

CProjectControlBar::~CProjectControlBar() {
  if (m_hWnd) DestroyWindow();
}

void CProjectControlBar::SetOwner(CProjectTreeOwner* owner) {
  m_owner = owner;
  m_tree.SetOwner(owner);
}

int CProjectControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (SECControlBar::OnCreate(lpcs) == -1) return -1;
  if (!m_tree.Create(kProjectBarTreeStyle, CRect(0, 0, 0, 0), this, CProjectTree::kControlId)) return -1;
  DragAcceptFiles(TRUE);
  return 0;
}

// A size message can come before OnCreate has made the tree, so the move waits until the tree
// window exists.
void CProjectControlBar::OnSize(UINT nType, int cx, int cy) {
  SECControlBar::OnSize(nType, cx, cy);
  if (!m_tree.m_hWnd) return;
  CRect inside;
  GetInsideRect(inside);
  m_tree.MoveWindow(&inside);
}

BOOL CProjectControlBar::OnEraseBkgnd(CDC* pDC) {
  CRect inside;
  GetInsideRect(inside);
  // The inside rectangle is taken before the base erase, and the frame is one pixel wider on each
  // side, so a one-pixel border in the window colour shows around the tree.
  SECControlBar::OnEraseBkgnd(pDC);
  // A frame in the window colour around the tree.
  CRect frame = inside;
  frame.InflateRect(1, 1);
  pDC->FillSolidRect(&frame, ::GetSysColor(COLOR_WINDOW));
  return TRUE;
}

// The owner is stored first, so the pointer passed to SetOwner, and from there to the tree, is the
// one the bar now holds.
void CProjectControlBar::AdoptOwner(std::unique_ptr<CProjectTreeOwner> owner) {
  m_ownedOwner = std::move(owner);
  SetOwner(m_ownedOwner.get());
}

void CProjectControlBar::AddDroppedFiles(const std::vector<std::string>& paths) {
  if (!m_owner) return;
  for (const std::string& path : paths) m_owner->AddFileToProject(path.c_str());
}

void CProjectControlBar::AddContextMenuItems(CMenu* pMenu) {
  pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING, kInsertFileCommand, kProjectBarInsertFileText);
}

void CProjectControlBar::OnDropFiles(HDROP hDropInfo) {
  std::vector<std::string> paths;
  // An index of 0xFFFFFFFF makes DragQueryFile return the number of dropped files instead of a
  // name.
  UINT count = DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The first call gives the name's length without the terminating null, so one byte is added
    // for it; the resize then cuts the string back to the copied length. For a 12-character path
    // the buffer holds 13 bytes and ends up with 12.
    std::string path(DragQueryFile(hDropInfo, i, nullptr, 0) + 1, '\0');
    path.resize(DragQueryFile(hDropInfo, i, path.data(), static_cast<UINT>(path.size())));
    paths.push_back(path);
  }
  AddDroppedFiles(paths);
  DragFinish(hDropInfo);
}
