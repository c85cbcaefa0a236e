// Docking operations of frames: dock bars, docking, floating, showing bars,
// and the saved dock state.
#include "platform/afx/controlbar.h"
#include "platform/afx/dockbar.h"
#include "platform/afx/dockcontext.h"
#include "platform/afx/dockstate.h"
#include "platform/afx/framewnd.h"
#include "platform/afx/minidockframe.h"
#include "platform/base/afxexcept.h"
#include "platform/ui/ui.h"

namespace {
// The frame's dock bars in the order a bar looks for one: id and style.
const struct {
  // Dock-bar control id; GetControlBar matches it against the low word of each bar's control id.
  UINT id;
  // One side flag; callers AND it with a dock style and CBRS_ALIGN_ANY to test whether that side
  // is allowed.
  DWORD style;
} kDockBars[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};
}  // namespace

// A pointer already in the list is not added again, so this path never puts a bar in the list
// twice.
void CFrameWnd::AddControlBar(CControlBar* pBar) {
  if (!m_listControlBars.Find(pBar)) m_listControlBars.AddTail(pBar);
}

// Removes the bar's entry; a bar not in the list is ignored.
void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  if (POSITION pos = m_listControlBars.Find(pBar)) m_listControlBars.RemoveAt(pos);
}

// Walks the frame's bars in list order and returns the first one that has a window and whose
// control id's low word equals nID. Id 0 never matches, and bars whose window is gone are skipped.
CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  if (nID == 0) return nullptr;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (bar->m_hWnd && static_cast<UINT>(LOWORD(bar->GetDlgCtrlID())) == nID) return bar;
  }
  return nullptr;
}

// Sets the floating frame class, then creates one visible dock bar for each side that dwDockStyle
// allows and the frame still lacks. For example, CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT creates only the
// top and left bars. A dock bar that fails to create is deleted and a resource exception is
// thrown; bars made earlier in the loop stay in place.
void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
  m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
  for (const auto& d : kDockBars) {
    if (!(d.style & dwDockStyle & CBRS_ALIGN_ANY) || GetControlBar(d.id)) continue;
    auto* dock = new CDockBar(FALSE);
    if (!dock->Create(this, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_VISIBLE | d.style, d.id)) {
      delete dock;
      AfxThrowResourceException();
    }
  }
}

// If nDockBarID is 0 or names no existing bar, this takes the first existing dock bar, in top,
// bottom, left, right order, whose side the bar's m_dwDockStyle allows. If there is none, the bar
// is left where it is.
void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
  CDockBar* dock = nDockBarID ? static_cast<CDockBar*>(GetControlBar(nDockBarID)) : nullptr;
  if (!dock) {
    for (const auto& d : kDockBars) {
      if (pBar->m_dwDockStyle & d.style & CBRS_ALIGN_ANY) {
        dock = static_cast<CDockBar*>(GetControlBar(d.id));
        if (dock) break;
      }
    }
  }
  if (dock) DockControlBar(pBar, dock, lpRect);
}

// A null bar or dock bar is ignored; otherwise the dock bar places the bar, passing lpRect
// through.
void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
  if (!pBar || !pDockBar) return;
  pDockBar->DockControlBar(pBar, lpRect);
}

void CFrameWnd::ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
  if (!pBar) return;
  if (!pDockBar) {
    // The dock bar that still keeps the bar's place, else the first allowed one.
    UINT_PTR id = static_cast<UINT_PTR>(LOWORD(pBar->GetDlgCtrlID()));
    for (const auto& d : kDockBars) {
      if (!(pBar->m_dwDockStyle & d.style & CBRS_ALIGN_ANY)) continue;
      auto* dock = static_cast<CDockBar*>(GetControlBar(d.id));
      if (!dock) continue;
      if (!pDockBar) pDockBar = dock;
      // The bar's id itself is passed to FindBar as a pointer value. A positive result makes this
      // dock bar win over the first allowed one. An id of 0 skips the search.
      if (id && dock->FindBar(reinterpret_cast<CControlBar*>(id)) > 0) {
        pDockBar = dock;
        break;
      }
    }
  }
  if (pDockBar) pDockBar->ReDockControlBar(pBar, lpRect);
}

// Falls back to CMiniDockFrameWnd when EnableDocking has not set a class. It throws a memory
// exception if the object cannot be made and a resource exception if its window fails, so callers
// get either a created frame or an exception.
CFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD dwStyle) {
  CRuntimeClass* cls = m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
  auto* frame = static_cast<CMiniDockFrameWnd*>(cls->CreateObject());
  if (!frame) AfxThrowMemoryException();
  if (!frame->Create(this, dwStyle)) AfxThrowResourceException();
  return frame;
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  // A style with no alignment side floats as top-aligned.
  if (!(dwStyle & CBRS_ALIGN_ANY)) dwStyle |= CBRS_ALIGN_TOP;
  CDockBar* current = pBar->m_pDockBar;
  if (current && current->m_bFloating && current->GetDockedCount() == 1 &&
      (dwStyle & current->m_dwStyle & CBRS_ALIGN_ANY)) {
    // Alone in a floating frame of the same orientation: only the frame moves.
    if (CFrameWnd* mini = current->GetParentFrame()) {
      if (mini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) {
        static_cast<CMiniDockFrameWnd*>(mini)->RecalcLayoutAt(point.x, point.y);
        mini->UpdateWindow();
        return;
      }
    }
  }
  // Dynamic-size bars float with CBRS_SIZE_DYNAMIC. When any vertical orientation bit is
  // requested, all alignment bits are replaced by top alignment.
  if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
    dwStyle |= CBRS_SIZE_DYNAMIC;
    if (dwStyle & CBRS_ORIENT_VERT) {
      dwStyle &= ~CBRS_ALIGN_ANY;
      dwStyle |= CBRS_ALIGN_TOP;
    }
  }
  CFrameWnd* frame = CreateFloatingFrame(dwStyle);
  // A floating frame with no other owner is owned by this frame.
  if (!frame->GetOwner() || frame->GetOwner() == frame) frame->SetOwner(this);
  auto* dock = static_cast<CDockBar*>(frame->GetDlgItem(AFX_IDW_DOCKBAR_FLOAT));
  // A frame without a float dock bar returns here, so no delayed layout is requested.
  if (!dock) return;
  frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (frame->m_hWnd) {
    dock->DockControlBar(pBar);
    frame->RecalcLayout(TRUE);
    // The bar is docked and laid out first, and only then is the frame kept on the desktop. It is
    // shown without activation, and only when the bar's window is visible.
    KeepFloatingFrameOnDesktop(frame);
    if (pBar->GetStyle() & WS_VISIBLE) {
      frame->ShowWindow(SW_SHOWNA);
      frame->UpdateWindow();
    }
  }
  // The bar may have left one of this frame's dock bars, so this frame's layout is redone on idle.
  DelayRecalcLayout();
}

// Returns the allowed sides of the first non-floating dock bar, in list order, whose screen
// rectangle meets rect and whose side dwDockStyle allows. It also stores that bar through
// ppDockBar when non-null. When no bar meets rect, it returns 0 and leaves *ppDockBar untouched.
DWORD CFrameWnd::CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar) {
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (!bar->IsDockBar() || !bar->m_hWnd) continue;
    auto* dock = static_cast<CDockBar*>(bar);
    if (dock->m_bFloating || !(dock->m_dwStyle & dwDockStyle & CBRS_ALIGN_ANY)) continue;
    CRect area;
    dock->GetWindowRect(&area);
    // An empty dock bar is a thin strip along its side.
    if (dock->m_dwStyle & CBRS_ORIENT_HORZ) {
      // An empty top bar grows one pixel down and an empty bottom bar one pixel up, so a rectangle
      // touching the frame edge can still intersect it. For example, a top bar spanning rows 0..0
      // becomes 0..1.
      if (area.Height() == 0) {
        if (dock->m_dwStyle & CBRS_ALIGN_TOP)
          area.bottom++;
        else
          area.top--;
      }
    } else if (area.Width() == 0) {
      if (dock->m_dwStyle & CBRS_ALIGN_LEFT)
        area.right++;
      else
        area.left--;
    }
    CRect meet;
    if (meet.IntersectRect(&area, &rect)) {
      if (ppDockBar) *ppDockBar = dock;
      return dock->m_dwStyle & dwDockStyle & CBRS_ALIGN_ANY;
    }
  }
  return 0;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (!pBar || !pBar->m_hWnd) return;
  CFrameWnd* docking = pBar->GetDockingFrame();
  // A floating bar changes no layout of the docking frame: it shows or
  // hides at once, together with its floating frame.
  if (bDelay && !pBar->IsFloating()) {
    // Deferred path: the bar records its pending state and the docking frame lays out on idle.
    pBar->DelayShow(bShow);
    if (docking) docking->DelayRecalcLayout();
  } else {
    // Immediate path: the window shows or hides now, DelayShow records the same state, and the
    // docking frame lays out at once, except when a floating bar is being hidden.
    pBar->SetWindowPos(
        nullptr, 0, 0, 0, 0,
        SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    pBar->DelayShow(bShow);
    if (docking && (bShow || !pBar->IsFloating())) docking->RecalcLayout(FALSE);
  }
  // The floating bar's mini frame then follows the visible state of the bars it still holds.
  if (pBar->IsFloating() && pBar->m_pDockBar) ShowFloatingFrameOf(*pBar->m_pDockBar);
}

// Does nothing when the dock bar's parent frame is missing, has no window, or is this frame
// itself.
void CFrameWnd::ShowFloatingFrameOf(CDockBar& dock) {
  CFrameWnd* mini = dock.GetParentFrame();
  if (!mini || !mini->m_hWnd || mini == this) return;
  // Counted as the bars stand once every pending show or hide is done.
  int visible = 0;
  for (int i = 0; i < dock.m_arrBars.GetSize(); ++i)
    if (CControlBar* bar = dock.GetDockedControlBar(i); bar && bar->IsVisible()) ++visible;
  const bool shown = (mini->GetStyle() & WS_VISIBLE) != 0;
  // With no visible bar, the mini frame is hidden if it is shown. Otherwise it is laid out and
  // shown without activation.
  if (visible == 0) {
    if (shown) mini->ShowWindow(SW_HIDE);
    return;
  }
  mini->RecalcLayout();
  if (!shown) mini->ShowWindow(SW_SHOWNA);
}

// ---- Saved dock state ----

void CFrameWnd::GetDockState(CDockState& state) const {
  // Clears the state, then adds one new record per bar in list order, each one filled by
  // GetBarInfo.
  state.Clear();
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    auto* info = new CControlBarInfo;
    bar->GetBarInfo(info);
    state.m_arrBarInfo.Add(info);
  }
}

// Applies a saved state in three passes over the same records: bind each record to a bar, give
// each bar its saved placement, then tidy up the floating frames.
void CFrameWnd::SetDockState(const CDockState& state) {
  // Floating frames first, so that every record finds its bar.
  for (int i = 0; i < state.m_arrBarInfo.GetSize(); ++i) {
    auto* info = static_cast<CControlBarInfo*>(state.m_arrBarInfo[i]);
    if (info->m_bFloating) {
      // A horizontal record floats top-aligned, otherwise left-aligned. CalcWindowRect expands the
      // 10x10 client rectangle at the saved point to a window rectangle, and the frame moves to
      // its top-left corner. The record's bar becomes the new frame's float dock bar.
      CFrameWnd* mini = CreateFloatingFrame(info->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
      CRect rect(info->m_pointPos, CSize(10, 10));
      mini->CalcWindowRect(&rect);
      mini->SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      info->m_pBar = static_cast<CControlBar*>(mini->GetDlgItem(AFX_IDW_DOCKBAR_FLOAT));
    } else {
      // Docked records find their bar by id. A missing bar leaves m_pBar null, and later passes
      // skip that record.
      info->m_pBar = GetControlBar(info->m_nBarID);
    }
    if (info->m_pBar) info->m_pBar->m_nMRUWidth = static_cast<int>(info->m_nMRUWidth);
  }
  // Second pass: it runs only after every floating dock bar exists, so a bar can be placed into a
  // floating frame created for a later record.
  for (int i = 0; i < state.m_arrBarInfo.GetSize(); ++i) {
    auto* info = static_cast<CControlBarInfo*>(state.m_arrBarInfo[i]);
    if (info->m_pBar) info->m_pBar->SetBarInfo(info, this);
  }
  // Third pass: floating frames left empty are destroyed, and those holding a visible bar are laid
  // out and shown without activation.
  for (int i = 0; i < state.m_arrBarInfo.GetSize(); ++i) {
    auto* info = static_cast<CControlBarInfo*>(state.m_arrBarInfo[i]);
    if (!info->m_bFloating || !info->m_pBar) continue;
    auto* dock = static_cast<CDockBar*>(info->m_pBar);
    CFrameWnd* mini = dock->GetParentFrame();
    if (!mini) continue;
    if (dock->GetDockedCount() == 0) {
      mini->DestroyWindow();  // nothing came back into it
    } else if (dock->GetDockedVisibleCount() > 0) {
      mini->RecalcLayout();
      mini->ShowWindow(SW_SHOWNA);
    }
  }
  DelayRecalcLayout();
  RecalcLayout();
}

// Snapshots the current bars and writes them under the profile name.
void CFrameWnd::SaveBarState(LPCSTR lpszProfileName) const {
  CDockState state;
  GetDockState(state);
  state.SaveState(lpszProfileName);
}

// Reads the profile into a fresh state and applies it; records whose bar is not found are skipped
// by SetDockState.
void CFrameWnd::LoadBarState(LPCSTR lpszProfileName) {
  CDockState state;
  state.LoadState(lpszProfileName);
  SetDockState(state);
}
