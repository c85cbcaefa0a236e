// Customisation of tool bars: selecting, dragging and dropping buttons
// within and between bars, nudging separators, Ctrl-copies onto a new
// floating bar, the delayed hide of floating bars, the saved button list.
#include <algorithm>

#include "framework/sec_custom_tool_bar.h"
#include "framework/sec_custom_tool_bar_info_ex.h"
#include "framework/sec_global_data.h"
#include "framework/sec_layout_damage.h"
#include "framework/sec_std_btn_tracker.h"
#include "framework/sec_tool_bar_manager.h"
#include "platform/afx/minidockframe.h"
#include "platform/ui/ui.h"

namespace {

// The copy cursor shown while Ctrl-dragging a button.
constexpr UINT kSECCopyCursor = 20691;
// A nudge smaller than this moves nothing.
constexpr int kSECNudgeMin = 2;

// The custom tool bar shown at a screen point, also inside a floating frame.
SECCustomToolBar* SECToolBarAtPoint(CPoint pt) {
  // Walks up from the window under the point. A floating mini frame stands for its bar: the first
  // child of its first child is taken, and the result is null if that child is not a custom tool
  // bar.
  CWnd* wnd = CWnd::FromHandle(::WindowFromPoint(pt));
  for (; wnd; wnd = wnd->GetParent()) {
    if (auto* bar = dynamic_cast<SECCustomToolBar*>(wnd)) return bar;
    if (dynamic_cast<CMiniDockFrameWnd*>(wnd)) {
      CWnd* dock = wnd->GetWindow(GW_CHILD);
      CWnd* first = dock ? dock->GetWindow(GW_CHILD) : nullptr;
      return dynamic_cast<SECCustomToolBar*>(first);
    }
  }
  return nullptr;
}

BOOL SECBtnIsSep(const SECStdBtn* b) { return (b->m_nStyle & TBBS_SEPARATOR) != 0; }

}  // namespace

// Both ids come from RegisterWindowMessage and are fetched once, then cached in a function static.
UINT SECGetDestroyEmptyMessage() {
  static const UINT msg = ::RegisterWindowMessage("SECCustomToolBarDestroyEmpty");
  return msg;
}

UINT SECGetNoDelayHideMessage() {
  static const UINT msg = ::RegisterWindowMessage("WM_NODELAYHIDE");
  return msg;
}

// The high bit of GetKeyState is set while the key is down.
BOOL SECCustomToolBar::IsCopyKeyDown() const { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

void SECCustomToolBar::SetCustomizeMode(BOOL bMode) {
  // Compares as booleans, so any non-zero bMode equals TRUE. When the mode does not change, the
  // selection is kept and nothing is redrawn.
  if (!bMode == !m_bCustomize) return;
  ClearSelection(FALSE);
  m_bCustomize = bMode;
  if (m_hWnd) Invalidate();
}

// Keeps a single selection across the manager's bars: another bar's selection is cleared first,
// then this bar's old button loses SEC_TBBS_SELECTED. An invalid index changes nothing.
// Reselecting the same button still reports the event.
void SECCustomToolBar::SelectButton(int nIndex, BOOL bRedraw) {
  if (nIndex < 0 || nIndex >= GetBtnCount()) return;
  SECToolBarManager* mgr = GetManager();
  if (mgr && mgr->GetSelectedBar() && mgr->GetSelectedBar() != this)
    mgr->GetSelectedBar()->ClearSelection(bRedraw);
  if (m_nCurBtn >= 0 && m_nCurBtn < GetBtnCount() && m_nCurBtn != nIndex) {
    m_btns[m_nCurBtn]->m_nStyle &= ~SEC_TBBS_SELECTED;
    if (bRedraw) InvalidateButton(m_nCurBtn);
  }
  if (mgr) mgr->SetSelectedBar(this);
  m_nCurBtn = nIndex;
  m_btns[nIndex]->m_nStyle |= SEC_TBBS_SELECTED;
  if (bRedraw) InvalidateButton(nIndex);
  ReportEvent(SECTBEventSelection);
}

void SECCustomToolBar::ClearSelection(BOOL bRedraw) {
  SECToolBarManager* mgr = GetManager();
  // With a manager, the bar holds the selection when it is the selected bar; without one, when an
  // index is set. The style bit is cleared in either case, but the index, the manager and the
  // event change only when the selection is held.
  const BOOL held = mgr ? mgr->GetSelectedBar() == this : m_nCurBtn >= 0;
  if (m_nCurBtn >= 0 && m_nCurBtn < GetBtnCount() && (m_btns[m_nCurBtn]->m_nStyle & SEC_TBBS_SELECTED)) {
    m_btns[m_nCurBtn]->m_nStyle &= ~SEC_TBBS_SELECTED;
    if (bRedraw) InvalidateButton(m_nCurBtn);
  }
  if (!held) return;
  m_nCurBtn = -1;
  if (mgr) mgr->SetSelectedBar(nullptr);
  ReportEvent(SECTBEventSelection);
}

// Passes on the result of RemoveFromSource or DropButton, and returns TRUE on every other path. A
// button that cannot be dragged, or a cancelled track, leaves everything as it was.
BOOL SECCustomToolBar::DragButton(int nIndex, CPoint point) {
  if (nIndex < 0 || nIndex >= GetBtnCount()) return TRUE;
  SECStdBtn* btn = m_btns[nIndex];
  if (!btn->CanDrag()) return TRUE;
  SelectButton(nIndex);
  // Paints the selection before the tracker takes over the mouse.
  UpdateWindow();
  // Read once before tracking starts, so pressing or releasing Ctrl during the drag changes
  // nothing.
  const BOOL copy = IsCopyKeyDown();
  if (copy)
    if (HCURSOR cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kSECCopyCursor)))
      ::SetCursor(cursor);
  SECToolBarRectTracker tracker(btn->GetRect());
  if (!tracker.Track(this, point)) return TRUE;
  CRect rect = tracker.m_rect;
  rect.NormalizeRect();
  ClientToScreen(&rect);
  SECToolBarManager* mgr = GetManager();
  // The manager's hit test comes first. Failing that, each corner of the dropped rectangle is
  // tried in turn, so a drop lying partly over a bar still lands on it.
  SECCustomToolBar* target = mgr ? mgr->FindToolBarAt(rect) : nullptr;
  for (CPoint corner :
       {rect.TopLeft(), CPoint(rect.right, rect.top), CPoint(rect.left, rect.bottom), rect.BottomRight()})
    if (!target) target = SECToolBarAtPoint(corner);
  // Over no bar, a drop inside the frame window's rectangle is ignored. Outside it, a move deletes
  // the button and a copy builds a new floating bar holding the button.
  if (!target) {
    if (mgr && mgr->GetFrame()) {
      CRect frame, overlap;
      mgr->GetFrame()->GetWindowRect(&frame);
      if (overlap.IntersectRect(&frame, &rect)) return TRUE;
    }
    if (!copy) return RemoveFromSource(FALSE);
    if (!mgr) return TRUE;
    const UINT id = btn->m_nID;
    SECCustomToolBar* bar = mgr->CreateNewToolBar();
    if (!bar) return TRUE;
    bar->InsertButton(0, id, FALSE, TRUE);
    if (!s_bAltDrag) bar->SelectButton(0);
    // A zero-size rectangle at the drop point is grown by the given styles, then offset by the
    // bar's borders so the new bar appears where the button was dropped.
    CRect wnd(rect.TopLeft(), CSize(0, 0));
    ::AdjustWindowRectEx(&wnd, 0x80CC0000, FALSE, 0x180);
    CPoint at(wnd.left - bar->m_cxLeftBorder - secData.cxBorder2,
              wnd.top - bar->m_cyTopBorder - secData.cyBorder2);
    mgr->GetFrame()->FloatControlBar(bar, at, CBRS_ALIGN_TOP);
    return TRUE;
  }
  // A bar that refuses drops swallows a copy and deletes a moved button.
  if (!target->AcceptsDrop()) return copy ? TRUE : RemoveFromSource(FALSE);
  target->ScreenToClient(&rect);
  return target->DropButton(rect, btn, copy, FALSE);
}

// The source is the manager's selected bar, which need not be this one; without a manager it is
// this bar. A copy removes nothing. The selection is cleared before removal, so RemoveButton finds
// no selected index to fix up.
BOOL SECCustomToolBar::RemoveFromSource(BOOL bCopy) {
  SECToolBarManager* mgr = GetManager();
  SECCustomToolBar* src = mgr ? mgr->GetSelectedBar() : this;
  if (bCopy || !src) return TRUE;
  const int index = src->m_nCurBtn;
  src->ClearSelection(TRUE);
  return src->RemoveButton(index);
}

int SECCustomToolBar::DropRow(const CRect& rect, const CRect& inside) const {
  // The wrapped row that holds the rectangle's vertical middle.
  const int middle = (rect.top + rect.bottom) / 2;
  // Each row is as tall as its tallest visible button. A row ending at a separator gets
  // SeparatorRowExtra added: 5 for the default gap of 8, since 8 * 2 / 3 = 5. A middle below every
  // row gives the count of wrapped rows.
  int y = inside.top, row = 0, rowHeight = 0;
  for (int i = 0; i < GetBtnCount(); ++i) {
    const SECStdBtn* b = m_btns[i];
    if (b->m_nStyle & TBBS_HIDDEN) continue;
    rowHeight = std::max(rowHeight, b->m_cy);
    if (!(b->m_nStyle & TBBS_WRAPPED)) continue;
    const int bottom = y + rowHeight + (SECBtnIsSep(b) ? SeparatorRowExtra() : 0);
    if (middle < bottom) return row;
    y = bottom;
    rowHeight = 0;
    ++row;
  }
  return row;
}

// Moves a button sideways by adding or removing a separator, never by reordering. A gap of under 2
// pixels does nothing. Moving right, a button that is first or follows a separator loses the
// separator after it; any other button gets one inserted before it. Moving left, a separator
// before the button is removed; otherwise one is inserted after it, unless the button is last or
// is already followed by a separator.
void SECCustomToolBar::NudgeButton(int nIndex, const CRect& rect) {
  const SECStdBtn* b = m_btns[nIndex];
  const int dx = rect.left - b->m_x;
  if (std::abs(dx) < kSECNudgeMin) return;
  const int n = GetBtnCount();
  const BOOL prevSep = nIndex > 0 && SECBtnIsSep(m_btns[nIndex - 1]);
  const BOOL nextSep = nIndex + 1 < n && SECBtnIsSep(m_btns[nIndex + 1]);
  if (dx > 0) {
    if (nIndex == 0 || prevSep) {
      if (nextSep) RemoveButton(nIndex + 1, TRUE);
    } else {
      InsertButton(nIndex, 0, TRUE, TRUE);
    }
  } else if (prevSep) {
    RemoveButton(nIndex - 1, TRUE);
  } else if (nIndex + 1 < n && !SECBtnIsSep(m_btns[nIndex + 1])) {
    InsertButton(nIndex + 1, 0, TRUE, TRUE);
  }
  LayoutAndRepaint();
}

// Handles three cases: a drop above or below the button band, a drop close to this bar's selected
// button (a nudge), and a drop between the buttons of a row. Moving a button from another bar
// passes on RemoveFromSource's result; every other path returns TRUE.
BOOL SECCustomToolBar::DropButton(const CRect& rect, SECStdBtn* pBtn, BOOL bCopy, BOOL bNoLayout) {
  const UINT id = pBtn->m_nID;
  SECToolBarManager* mgr = GetManager();
  SECCustomToolBar* src = mgr ? mgr->GetSelectedBar() : nullptr;
  const BOOL sameBar = src == this;
  auto finish = [&](int index) {
    InsertButton(index, id, FALSE, bNoLayout);
    if (!s_bAltDrag) SelectButton(std::min(index, GetBtnCount() - 1));
  };
  // An empty bar takes the button at index 0, after it has been removed from the source bar when
  // it is a move from elsewhere.
  if (m_btns.empty()) {
    const BOOL kept = sameBar || RemoveFromSource(bCopy);
    finish(0);
    return kept;
  }
  // The only button of a bar, moved within that bar, stays where it is.
  if (GetBtnCount() == 1 && sameBar && !bCopy) return TRUE;
  CRect inside;  // where the buttons lie: the client area less the borders
  GetClientRect(&inside);
  // The second argument is TRUE when the bar docks neither left nor right.
  CalcInsideRect(inside, !(m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)));
  if (rect.bottom < inside.top || rect.top > inside.bottom) {
    // Above: the button and a separator first; below: a separator and the button last.
    const BOOL above = rect.bottom < inside.top;
    // Kept as a pointer, because the two inserts below shift the indices.
    SECStdBtn* marker = sameBar && !bCopy ? m_btns[m_nCurBtn] : nullptr;
    const int at = above ? 0 : GetBtnCount();
    InsertButton(at, 0, TRUE, TRUE);
    // Example: with 4 buttons, a drop below puts a separator at 4 and the button at 5; a drop
    // above puts a separator at 0 and then the button at 0, ahead of it.
    InsertButton(above ? 0 : at + 1, id, FALSE, TRUE);
    // A move, not a copy: the button leaves its old place.
    BOOL result = TRUE;
    if (marker) {
      const int old = FindButton(marker);
      ClearSelection(FALSE);
      RemoveButton(old, TRUE);
    } else {
      result = RemoveFromSource(bCopy);
    }
    if (!s_bAltDrag) SelectButton(above ? 0 : GetBtnCount() - 1);
    if (!bNoLayout) LayoutAndRepaint();
    return result;
  }
  // first is the index just after the row-th wrapped button, and last is the row's final button,
  // trailing separator excluded. Example: with wraps after 2 and 5, row 1 gives first 3 and last
  // 5, or 4 if 5 is a separator.
  const int row = DropRow(rect, inside);
  int first = 0, r = 0;
  while (r < row && first < GetBtnCount()) {
    if (m_btns[first]->m_nStyle & TBBS_WRAPPED) ++r;
    ++first;
  }
  int last = first;
  while (last + 1 < GetBtnCount() && !(m_btns[last]->m_nStyle & TBBS_WRAPPED)) ++last;
  if (last > first && SECBtnIsSep(m_btns[last])) --last;
  const int sel = sameBar ? m_nCurBtn : -1;
  if (!bCopy && sel >= first && sel <= last) {
    const SECStdBtn* s = m_btns[sel];
    // A move landing within one button width on either side of the selected button's x nudges that
    // button instead of moving it.
    if (rect.left > s->m_x - s->m_cx && rect.left < s->m_x + s->m_cx) {
      NudgeButton(sel, rect);
      return TRUE;
    }
  }
  // Adds the row's visible widths from the inside left edge; the first button whose right edge
  // passes rect.left puts the drop after it. Example: inside.left 2, widths 23 and 23, rect.left
  // 30: x becomes 25 and then 48, so index is first + 2. A rect.left left of the edge gives first.
  int index = last + 1;
  int x = inside.left;
  if (rect.left < x) index = first;
  for (int i = first; i <= last && index == last + 1; ++i) {
    if (m_btns[i]->m_nStyle & TBBS_HIDDEN) continue;
    x += m_btns[i]->m_cx;
    if (rect.left < x) index = i + 1;
  }
  // Kept as a pointer, so removing the moved button earlier in the row cannot throw off the insert
  // position.
  SECStdBtn* before = index < GetBtnCount() ? m_btns[index] : nullptr;
  BOOL result = TRUE;
  if (!bCopy && sameBar) {
    if (index == sel || index == sel + 1) return TRUE;  // its own place
    ClearSelection(FALSE);
    RemoveButton(sel, TRUE);
  } else if (!bCopy && src) {
    result = RemoveFromSource(FALSE);
  }
  const int found = before ? FindButton(before) : -1;
  index = found >= 0 ? found : std::min(index, GetBtnCount());
  if (index < GetBtnCount()) {
    const SECStdBtn* s = m_btns[index];
    // A non-wrapping separator that the drop rectangle spans fully, from left of it to past its
    // right end, is replaced by the button.
    if (SECBtnIsSep(s) && !(s->m_nStyle & TBBS_WRAPPED) && rect.left < s->m_x - 1 &&
        rect.right >= s->m_x + s->m_cx)
      RemoveButton(index, TRUE);
  }
  finish(index);
  return result;
}

void SECCustomToolBar::DestroyLater() {
  // Without a window nothing is posted and the bar stays.
  if (m_hWnd) PostMessage(SECGetDestroyEmptyMessage());
}

LRESULT SECCustomToolBar::OnDestroyLater(WPARAM, LPARAM) {
  // The bar may have been refilled before the message arrived; in that case it survives.
  if (m_btns.empty()) DestroyWindow();
  return 0;
}

// While customising, a floating bar's hide is queued once, through delayHide and a posted message;
// further calls post nothing until that message is handled. Otherwise the usual delayed show or
// hide applies.
void SECCustomToolBar::DelayShow(BOOL bShow) {
  SECToolBarManager* mgr = GetManager();
  if (!bShow && (m_dwStyle & CBRS_FLOATING) && mgr && mgr->IsCustomizeMode()) {
    if (!(m_nStateFlags & delayHide)) {
      m_nStateFlags |= delayHide;
      PostMessage(SECGetNoDelayHideMessage());
    }
    return;
  }
  CControlBar::DelayShow(bShow);
}

LRESULT SECCustomToolBar::OnNoDelayHide(WPARAM, LPARAM) {
  // Hides the bar at once through the docking frame, then clears the flag so a later hide can be
  // queued again.
  if (CFrameWnd* frame = GetDockingFrame()) frame->ShowControlBar(this, FALSE, FALSE);
  m_nStateFlags &= ~delayHide;
  return 0;
}

// Separators are saved as id 0. A button's data is cut to kSECMaxButtonData bytes and its array
// freed with delete[]. Any earlier extended info on pInfo is replaced.
void SECCustomToolBar::GetBarInfoEx(SECControlBarInfo* pInfo) {
  auto* ex = new SECCustomToolBarInfoEx;
  if (m_hWnd) GetWindowText(ex->m_strTitle);
  for (const SECStdBtn* b : m_btns) {
    SECBtnInfo info;
    info.nID = SECBtnIsSep(b) ? 0 : b->m_nID;
    BYTE* data = nullptr;
    int len = 0;
    if (b->GetPersistentData(data, len) && data && len > 0) {
      info.data.assign(data, data + std::min<size_t>(len, kSECMaxButtonData));
      delete[] data;
    }
    ex->m_btnInfo.push_back(std::move(info));
  }
  delete pInfo->m_pBarInfoEx;
  pInfo->m_pBarInfoEx = ex;
}

void SECCustomToolBar::SetBarInfoEx(SECControlBarInfo* pInfo, CFrameWnd* pFrameWnd) {
  // Nothing changes unless the info carries this bar's extended type.
  auto* ex = dynamic_cast<SECCustomToolBarInfoEx*>(pInfo->m_pBarInfoEx);
  if (!ex) return;
  if (!ex->m_strTitle.IsEmpty() && m_hWnd) SetWindowText(ex->m_strTitle);
  // A list naming a button the bar cannot make is damaged (or another
  // program's): the bar keeps its own buttons.
  for (const SECBtnInfo& info : ex->m_btnInfo)
    if (info.nID && !KnowsSavedButton(info.nID)) {
      SECNoteLayoutDamage(ex->m_strFrom, kSECButtonsKey);
      return;
    }
  // The buttons are replaced only after every saved id has been checked. Id 0 rebuilds a
  // separator, and any saved data goes to the new button.
  RemoveAllButtons();
  ClearSelection(FALSE);
  for (const SECBtnInfo& info : ex->m_btnInfo) {
    SECStdBtn* b = info.nID ? CreateButton(info.nID) : CreateSeparator();
    if (!info.data.empty()) b->SetPersistentData(info.data.data(), static_cast<int>(info.data.size()));
    m_btns.push_back(b);
  }
  m_bLayoutMRU = m_bLayoutHorz = m_bLayoutVert = TRUE;
}
