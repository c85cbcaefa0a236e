/*
 * Builds and maintains a tool bar's ordered array of heap-allocated button objects. Buttons come
 * from a button map (the manager's maps when a manager is set, else the bar's own), and their
 * images come from a reference-counted bitmap store; separators take the bar's separator gap as
 * width. Inserting or removing a button shifts the selected and hot indices, marks the three
 * cached layouts dirty and, unless told not to, lays out the parent frame again. Command UI walks
 * the non-separator buttons through a per-button CCmdUI whose Enable and SetCheck rewrite style
 * bits, and it repaints only when a style actually changes.
 */
#include "framework/sec_custom_tool_bar.h"

#include <algorithm>

#include "framework/sec_bmp_mgr.h"
#include "framework/sec_bmp_mgr_loader.h"
#include "framework/sec_tool_bar_manager.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNCREATE(SECCustomToolBar, SECControlBar)

BOOL SECCustomToolBar::s_bDispatching = FALSE;
// Shared by every bar. When set, DragButton and DropButton leave the newly placed button
// unselected.
BOOL SECCustomToolBar::s_bAltDrag = FALSE;

namespace {
constexpr int kSECToolBarBorder = 3;
}  // namespace

// Sets the borders and the narrow gripper geometry, creates a bitmap store of which the bar holds
// one reference, and takes the stock GUI font, which is never deleted.
SECCustomToolBar::SECCustomToolBar() {
  m_cyTopBorder = m_cyBottomBorder = kSECToolBarBorder;
  SECGripperInfo& g = m_gripperInfo;  // a tool bar's narrower gripper
  g.m_cxOffset = g.m_cyOffset = 2;
  g.m_cxBar1 = g.m_cyBar1 = 3;
  g.m_cxGap = g.m_cyGap = 1;
  g.m_cxBar2 = g.m_cyBar2 = 3;
  g.m_cxTrailing = g.m_cyTrailing = 2;
  g.m_nInset = 0;
  // Released, not deleted, in the destructor and in SetBmpMgr.
  m_pBmpMgr = new SECBmpMgr;
  m_hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

SECCustomToolBar::~SECCustomToolBar() {
  if (m_pBmpMgr) m_pBmpMgr->Release();
  m_pBmpMgr = nullptr;
  RemoveAllButtons();
  delete m_pDrawData;
  m_pDrawData = nullptr;
}

SECToolBarManager* SECCustomToolBar::GetManager() const {
  // Null when no manager is set or when m_pManager is not a SECToolBarManager.
  return dynamic_cast<SECToolBarManager*>(m_pManager);
}

void SECCustomToolBar::SetManager(SECToolBarManager* pManager) { m_pManager = pManager; }

// AddRef runs before Release, so passing the store the bar already holds cannot free it in
// between. Passing null detaches the store; image lookups then return index 0 and the image size
// falls back to 16 by 15.
void SECCustomToolBar::SetBmpMgr(SECBmpMgr* pMgr) {
  if (pMgr) pMgr->AddRef();
  if (m_pBmpMgr) m_pBmpMgr->Release();
  m_pBmpMgr = pMgr;
}

// Copies nEntries entries and appends a value-initialised entry whose null pClass ends the map for
// the lookup loops. A null pMap with nEntries 0 gives a map that holds only that terminator.
void SECCustomToolBar::SetSecondaryButtonMap(const SECBtnMapEntry* pMap, int nEntries) {
  m_btnMap2.assign(pMap, pMap + nEntries);
  m_btnMap2.push_back(SECBtnMapEntry{});
}

// Both short forms end in the full CreateEx, with a zero rectangle and no create context.
BOOL SECCustomToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, LPCSTR lpszTitle) {
  return CreateEx(0, pParentWnd, dwStyle, nID, lpszTitle);
}

BOOL SECCustomToolBar::CreateEx(DWORD dwExStyle, CWnd* pParentWnd, DWORD dwStyle, UINT nID,
                                LPCSTR lpszTitle) {
  return CreateEx(nullptr, lpszTitle, nID, dwStyle, dwExStyle, CRect(0, 0, 0, 0), pParentWnd);
}

BOOL SECCustomToolBar::CreateEx(LPCSTR lpszClassName, LPCSTR lpszWindowName, UINT nID, DWORD dwStyle,
                                DWORD dwExStyle, const RECT& rect, CWnd* pParentWnd,
                                CCreateContext* pContext) {
  // Registered on the first creation in the process and reused after that; the class gets double
  // clicks, the arrow cursor and the button-face background.
  static CString s_strClass;
  if (s_strClass.IsEmpty())
    s_strClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
  // CBRS_HIDE_INPLACE and SECBAR_FIXEDSIZE are always added to the caller's styles. A class name
  // from the caller replaces the registered one.
  if (!SECControlBar::CreateEx(lpszClassName ? lpszClassName : static_cast<LPCSTR>(s_strClass),
                               lpszWindowName, nID, dwStyle | CBRS_HIDE_INPLACE, dwExStyle | SECBAR_FIXEDSIZE,
                               rect, pParentWnd, pContext))
    return FALSE;
  // Sent only after the window exists, because ReportEvent is silent without m_hWnd.
  ReportEvent(SECTBEventCreated);
  m_bLayoutMRU = m_bLayoutHorz = m_bLayoutVert = TRUE;
  return TRUE;
}

// Registers the resource's images with the store first, then reads its id list. If either step
// fails, the current buttons stay untouched and FALSE is returned.
BOOL SECCustomToolBar::LoadToolBar(LPCSTR lpszResourceName) {
  if (!m_pBmpMgr || !m_pBmpMgr->AddToolBar(lpszResourceName)) return FALSE;
  SECToolBarResource res;
  if (!SECLoadToolBarResource(lpszResourceName, &res)) return FALSE;
  return SetButtons(res.ids.data(), static_cast<int>(res.ids.size()));
}

// Replaces every button: an id of 0 makes a separator and any other id a button. A null array or a
// count of 0 leaves the bar empty and still returns TRUE.
BOOL SECCustomToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  RemoveAllButtons();
  // The buttons are already gone here, so no button style is touched; only m_nCurBtn and, if this
  // bar held it, the manager's selection are reset.
  ClearSelection(FALSE);
  for (int i = 0; lpIDArray && i < nIDCount; ++i)
    m_btns.push_back(lpIDArray[i] ? CreateButton(lpIDArray[i]) : CreateSeparator());
  m_bLayoutMRU = m_bLayoutHorz = m_bLayoutVert = TRUE;
  return TRUE;
}

// Does not reset m_nCurBtn or m_nHotBtn.
void SECCustomToolBar::RemoveAllButtons() {
  for (SECStdBtn* btn : m_btns) delete btn;
  m_btns.clear();
}

// Searches the first map completely before the second. Within one map the last entry with the id
// wins, and the second map is used only when the first has no match. Example: map 0 lists id 100
// at entries 2 and 5, so entry 5 is used; map 0 lacks id 200 and map 1 has it, so map 1's entry is
// used. With no match the result is a plain SECStdBtn with style 0 and null Init parameters.
SECStdBtn* SECCustomToolBar::CreateButton(UINT nID, SECCustomToolBar* pBar) {
  const SECBtnMapEntry* maps[2] = {m_pBtnMap, m_btnMap2.empty() ? nullptr : m_btnMap2.data()};
  // The manager's maps replace the bar's own, even when the manager's maps are null.
  if (SECToolBarManager* mgr = GetManager()) {
    maps[0] = mgr->GetButtonMap();
    maps[1] = mgr->GetButtonMap2();
  }
  const SECBtnMapEntry* match = nullptr;
  for (const SECBtnMapEntry* map : maps) {
    for (const SECBtnMapEntry* e = map; e && e->pClass; ++e)
      if (e->nID == nID) match = e;  // the last matching entry wins
    if (match) break;
  }
  // The map's factory makes the object first, so m_nType is known before the image is chosen; menu
  // buttons get image 0 without a lookup.
  SECStdBtn* btn = match ? (*match->pClass)() : new SECStdBtn;
  btn->m_nStyle = match ? match->nStyle : 0;
  btn->m_nID = nID;
  btn->m_nImage = btn->m_nType == SECBtnMenu ? 0 : GetImageIndex(nID);
  // pBar lets the button be built for another bar, but its mode always follows this bar's
  // orientation.
  btn->Init(pBar ? pBar : this, match ? match->params : nullptr);
  btn->SetMode(m_dwOrientation);
  return btn;
}

// Chooses maps the same way CreateButton does. If no map entry has the id, an image registered for
// it in the store also counts; without a store the id is unknown.
BOOL SECCustomToolBar::KnowsSavedButton(UINT nID) const {
  const SECBtnMapEntry* maps[2] = {m_pBtnMap, m_btnMap2.empty() ? nullptr : m_btnMap2.data()};
  if (const SECToolBarManager* mgr = GetManager()) {
    maps[0] = mgr->GetButtonMap();
    maps[1] = mgr->GetButtonMap2();
  }
  for (const SECBtnMapEntry* map : maps)
    for (const SECBtnMapEntry* e = map; e && e->pClass; ++e)
      if (e->nID == nID) return TRUE;
  HBITMAP strip = nullptr;
  int index = 0;
  return m_pBmpMgr && m_pBmpMgr->GetImage(nID, strip, index, FALSE);
}

// The width is the separator gap (8 by default). The height is the image height plus 7, e.g. 22
// for 15-pixel images.
SECStdBtn* SECCustomToolBar::CreateSeparator(SECCustomToolBar* pBar) {
  SECStdBtn* btn = new SECStdBtn;
  btn->m_nStyle = TBBS_SEPARATOR;
  btn->m_cx = m_nSepGap;
  btn->m_cy = GetButtonHeight();
  btn->Init(pBar ? pBar : this, nullptr);
  return btn;
}

// With no store or no image the result is a null strip and index 0, so callers cannot tell a
// missing image from image 0.
int SECCustomToolBar::GetImageIndex(UINT nID, HBITMAP* phBitmap) const {
  HBITMAP strip = nullptr;
  int index = 0;
  if (!m_pBmpMgr || !m_pBmpMgr->GetImage(nID, strip, index, FALSE)) {
    strip = nullptr;
    index = 0;
  }
  if (phBitmap) *phBitmap = strip;
  return index;
}

int SECCustomToolBar::GetImageWidth() const { return m_pBmpMgr ? m_pBmpMgr->GetImageSize().cx : 16; }

int SECCustomToolBar::GetImageHeight() const { return m_pBmpMgr ? m_pBmpMgr->GetImageSize().cy : 15; }

CFont* SECCustomToolBar::GetFont() const { return CFont::FromHandle(m_hFont); }

// The widest-button record is reset to 0 first, because RaiseWidestButton can only raise it.
void SECCustomToolBar::RecalcButtonSizes() {
  m_nMaxBtnWidth = 0;
  for (SECStdBtn* btn : m_btns) btn->AdjustSize();
  m_bLayoutMRU = m_bLayoutHorz = m_bLayoutVert = TRUE;
}

// Compares pointers and returns -1 when the button is not in this bar.
int SECCustomToolBar::FindButton(const SECStdBtn* pBtn) const {
  auto it = std::find(m_btns.begin(), m_btns.end(), pBtn);
  return it == m_btns.end() ? -1 : static_cast<int>(it - m_btns.begin());
}

// The selected index moves only when no manager is set or this bar holds the manager's selection;
// the hot index moves only in the cool look. Example: inserting at 2 turns m_nCurBtn 3 into 4 and
// leaves 1 as it is. An index of -1 stays -1 whenever nFrom is 0 or more.
void SECCustomToolBar::ShiftIndices(int nFrom, int nDelta) {
  SECToolBarManager* mgr = GetManager();
  if (m_nCurBtn >= nFrom && (!mgr || mgr->GetSelectedBar() == this)) m_nCurBtn += nDelta;
  if (IsCoolLook() && m_nHotBtn >= nFrom) m_nHotBtn += nDelta;
}

void SECCustomToolBar::InsertButton(int nIndex, UINT nID, BOOL bSeparator, BOOL bNoUpdate) {
  // Out-of-range indices are clamped: -5 inserts first, and any value past the end appends.
  nIndex = std::clamp(nIndex, 0, GetBtnCount());
  SECStdBtn* btn = bSeparator ? CreateSeparator() : CreateButton(nID);
  m_btns.insert(m_btns.begin() + nIndex, btn);
  m_nMRUWidth += btn->m_cx;
  SECToolBarManager* mgr = GetManager();
  // When this bar holds the manager's selection, the whole bar is repainted without erasing, since
  // the selected index has moved.
  const BOOL holdsSelection = mgr && mgr->GetSelectedBar() == this;
  ShiftIndices(nIndex, 1);
  if (holdsSelection) Invalidate(FALSE);
  m_bLayoutMRU = m_bLayoutHorz = m_bLayoutVert = TRUE;
  // Runs command UI on the new button at once. UpdateButton does nothing without a window or a
  // target frame.
  UpdateButton(nIndex);
  if (!bNoUpdate) LayoutAndRepaint();
}

// After deleting the button, it drops at most one separator: one that is now first, else one that
// is now last, else the second of two separators that now meet at the gap. Example: in [A, |, B,
// |, C], removing B at 2 leaves [A, |, |, C]; the separator now at 2 is erased, giving [A, |, C].
BOOL SECCustomToolBar::RemoveButton(int nIndex, BOOL bNoUpdate) {
  if (nIndex < 0 || nIndex >= GetBtnCount()) return FALSE;
  auto erase = [this](int i) {
    delete m_btns[i];
    m_btns.erase(m_btns.begin() + i);
  };
  auto isSep = [this](int i) { return (m_btns[i]->m_nStyle & TBBS_SEPARATOR) != 0; };
  erase(nIndex);
  int removedExtra = -1;  // a separator merged away with the button
  const int n = GetBtnCount();
  if (n > 0) {
    if (nIndex == 0 && isSep(0)) {
      removedExtra = 0;
    } else if (isSep(n - 1)) {
      removedExtra = n - 1;
    } else if (nIndex > 0 && nIndex < n && isSep(nIndex - 1) && isSep(nIndex)) {
      removedExtra = nIndex;
    }
    if (removedExtra >= 0) erase(removedExtra);
  }
  // Index fix-ups: the removed button's index becomes -1, later ones move down.
  const int removed = removedExtra >= 0 ? 2 : 1;
  SECToolBarManager* mgr = GetManager();
  // An index naming the removed button or the dropped separator, counted as before the erase,
  // becomes -1. Later indices drop by the number of entries removed before them. Example: with [A,
  // |, B, |, C] and index 2 removed, index 4 becomes 4 - min(2, 2) = 2, which is C's new place.
  auto fix = [&](int& index, BOOL isHot) {
    if (index < 0) return;
    const bool gone =
        index == nIndex || (removedExtra >= 0 && index == removedExtra + (removedExtra >= nIndex ? 1 : 0));
    if (gone) {
      index = -1;
      // Losing the hot button stops the hover timer. Losing the selection also clears the
      // manager's selected bar when this bar holds it.
      if (isHot)
        KillTimer(SEC_TOOLBAR_HOVER_TIMER);
      else if (mgr && mgr->GetSelectedBar() == this)
        mgr->SetSelectedBar(nullptr);
    } else if (index > nIndex) {
      index -= std::min(removed, index - nIndex);
    }
  };
  if (!mgr || mgr->GetSelectedBar() == this) fix(m_nCurBtn, FALSE);
  if (IsCoolLook()) fix(m_nHotBtn, TRUE);
  m_bLayoutMRU = m_bLayoutHorz = m_bLayoutVert = TRUE;
  // With bNoUpdate nothing is laid out or destroyed, even when the bar is now empty; the result
  // says whether any buttons remain.
  if (bNoUpdate) return GetBtnCount() > 0;
  // An emptied bar with an id in the user range has its destruction posted through DestroyLater,
  // and OnDestroyLater destroys it only if it is still empty when the message arrives.
  if (GetBtnCount() == 0 && GetDlgCtrlID() >= SEC_IDW_FIRST_USER_TOOLBAR) {
    DestroyLater();
    return FALSE;
  }
  LayoutAndRepaint();
  return GetBtnCount() > 0;
}

void SECCustomToolBar::LayoutAndRepaint() {
  if (!m_hWnd) return;
  // The frame's RecalcLayout resizes the docked bars, and then the whole bar is repainted with
  // erasing.
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  Invalidate(TRUE);
}

void SECCustomToolBar::HideButton(int nIndex, BOOL bHide) {
  if (nIndex < 0 || nIndex >= GetBtnCount()) return;
  SECStdBtn* btn = m_btns[nIndex];
  if (bHide)
    btn->m_nStyle |= TBBS_HIDDEN;
  else
    btn->m_nStyle &= ~TBBS_HIDDEN;
  // The bar changes only the style bit and does no layout itself; the reaction is left to the
  // button's OnHiddenChanged.
  btn->OnHiddenChanged();
}

void SECCustomToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  // Returns early on an unchanged style, so a command-UI pass that repeats the same state repaints
  // nothing.
  if (nIndex < 0 || nIndex >= GetBtnCount() || m_btns[nIndex]->GetStyle() == nStyle) return;
  m_btns[nIndex]->SetStyle(nStyle);
  InvalidateButton(nIndex);
}

UINT SECCustomToolBar::GetButtonStyle(int nIndex) const {
  return nIndex >= 0 && nIndex < GetBtnCount() ? m_btns[nIndex]->GetStyle() : 0;
}

void SECCustomToolBar::SetButtonState(UINT nID, int nCode, UINT nSet, UINT nClear, BOOL bAllBars) {
  SECToolBarManager* mgr = GetManager();
  // Repeats the call on each bar in the manager's list (this bar too, if it is listed) with
  // bAllBars FALSE, so the recursion goes only one level deep. Without a manager, bAllBars is
  // ignored.
  if (bAllBars && mgr) {
    for (SECCustomToolBar* bar : mgr->GetToolBars()) bar->SetButtonState(nID, nCode, nSet, nClear, FALSE);
    return;
  }
  for (SECStdBtn* btn : m_btns)
    if (btn->m_nID == nID) btn->ChangeState(nCode, nSet, nClear);
}

void SECCustomToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  *lpRect = (nIndex >= 0 && nIndex < GetBtnCount()) ? RECT(m_btns[nIndex]->GetRect()) : RECT{0, 0, 0, 0};
}

void SECCustomToolBar::InvalidateButton(int nIndex) {
  if (nIndex >= 0 && nIndex < GetBtnCount()) m_btns[nIndex]->Invalidate(FALSE);
}

void SECCustomToolBar::ReportEvent(SECToolBarEvent event) {
  // Silent without a manager or a window; the bar's control id identifies it to the manager.
  if (SECToolBarManager* mgr = GetManager(); mgr && m_hWnd) mgr->Notify(GetDlgCtrlID(), event);
}

void SECCustomToolCmdUI::Enable(BOOL bOn) {
  // m_bEnableChanged tells DoUpdate that a handler ran, so it does not auto-disable the button.
  // Only TBBS_DISABLED is recomputed from the current style.
  m_bEnableChanged = TRUE;
  SECStdBtn* btn = m_pBar->GetBtn(static_cast<int>(m_nIndex));
  UINT style = btn->GetStyle() & ~TBBS_DISABLED;
  if (!bOn) style |= TBBS_DISABLED;
  m_pBar->SetButtonStyle(static_cast<int>(m_nIndex), style);
}

void SECCustomToolCmdUI::SetCheck(int nCheck) {
  SECStdBtn* btn = m_pBar->GetBtn(static_cast<int>(m_nIndex));
  // Always marks the button as a check box. nCheck 1 sets checked and 2 sets indeterminate; 0 or
  // any other value clears both bits.
  UINT style = (btn->GetStyle() & ~(TBBS_CHECKED | TBBS_INDETERMINATE)) | TBBS_CHECKBOX;
  if (nCheck == 1) style |= TBBS_CHECKED;
  if (nCheck == 2) style |= TBBS_INDETERMINATE;
  m_pBar->SetButtonStyle(static_cast<int>(m_nIndex), style);
}

// Separators are skipped, and a button with SEC_TBBS_NOAUTODISABLE is never disabled merely for
// lacking a handler. The bar's child controls are updated afterwards.
void SECCustomToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  SECCustomToolCmdUI state;
  state.m_pBar = this;
  state.m_pOther = this;
  state.m_nButtons = GetBtnCount();
  state.m_nIndexMax = static_cast<UINT>(GetBtnCount());
  for (int i = 0; i < GetBtnCount(); ++i) {
    SECStdBtn* btn = m_btns[i];
    if (btn->m_nStyle & TBBS_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = btn->m_nID;
    state.DoUpdate(pTarget, (btn->m_nStyle & SEC_TBBS_NOAUTODISABLE) ? FALSE : bDisableIfNoHndler);
  }
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// Does one step of OnUpdateCmdUI for a single button. It is routed to the owner when that is a
// frame, else to the parent frame, and that frame's m_bAutoMenuEnable decides auto-disabling.
void SECCustomToolBar::UpdateButton(int nIndex) {
  if (nIndex < 0 || nIndex >= GetBtnCount() || !m_hWnd) return;
  CWnd* owner = GetOwner();
  CFrameWnd* target =
      owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
  if (!target) return;
  SECStdBtn* btn = m_btns[nIndex];
  if (btn->m_nStyle & TBBS_SEPARATOR) return;
  SECCustomToolCmdUI state;
  state.m_pBar = this;
  state.m_pOther = this;
  state.m_nButtons = GetBtnCount();
  state.m_nIndexMax = static_cast<UINT>(GetBtnCount());
  state.m_nIndex = static_cast<UINT>(nIndex);
  state.m_nID = btn->m_nID;
  state.DoUpdate(target, (btn->m_nStyle & SEC_TBBS_NOAUTODISABLE) ? FALSE : target->m_bAutoMenuEnable);
}
