/*
 * Keeps an owned array of SECControlBarInfo records describing a frame's bars, and moves them
 * between a live frame and three stores: the profile, a persistent tree and an archive. GetState
 * fills the array from the frame. Each loader clears the array first and caps the number of bars
 * it reads at kSECMaxSavedBars. SetState applies the records in a fixed order: CreateBars finds or
 * makes a bar for each record, then each record's SetBarInfo runs, then RestoreBars, then layout,
 * then MDI child placement. Saving writes the records first and then a summary holding the number
 * actually written and the screen size.
 */
#include "framework/sec_dock_state.h"

#include <algorithm>

#include "framework/sec_control_bar.h"
#include "framework/sec_dialog_bar.h"
#include "framework/sec_dock_bar.h"
#include "framework/sec_layout_damage.h"
#include "framework/sec_mdi_child_wnd.h"
#include "framework/sec_mdi_frame_wnd.h"
#include "framework/sec_persistent_tree_node.h"
#include "framework/sec_ptn_factory.h"
#include "platform/afx/minidockframe.h"
#include "platform/sys/profile.h"
#include "platform/sys/profile_entry.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNCREATE(SECDockState, CDockState)

namespace {
// A hidden bar's id in a dock bar's list carries this mark.
constexpr UINT_PTR kHiddenMark = 0x10000;
// The list holds ids as pointers; this reads entry i back as an integer so it can be compared with
// a bar id plus kHiddenMark.
UINT_PTR IdAt(const CPtrArray& ids, int i) { return reinterpret_cast<UINT_PTR>(ids[i]); }
// The largest screen side a layout is scaled from.
constexpr int kSECMaxScreenSide = 65535;

// A number of the summary from 0 to high; -1 (noted as damage) when the
// record holds another kind of value or a number outside that range.
int SummaryInt(LPCSTR section, LPCSTR key, int def, int high) {
  // An absent key returns the default without noting damage; only a present entry is read and
  // range-checked, so a value of -5 or a text entry yields -1.
  const plat::ProfileNumberKind kind = plat::KindOfProfileNumber(section, key);
  if (kind == plat::ProfileNumberKind::kNone) return def;
  const int value = static_cast<int>(plat::Profile::App().GetProfileInt(section, key, def));
  if (kind == plat::ProfileNumberKind::kNumber && value >= 0 && value <= high) return value;
  SECNoteLayoutDamage(section, key);
  return -1;
}

// The bars' records saved under the name, counted from the first.
int CountBarRecords(LPCSTR profileName) {
  int n = 0;
  for (; n < kSECMaxSavedBars; ++n) {
    CString section;
    section.Format("%s-Bar%d", profileName, n);
    // Counting stops at the first index whose section has no BarID entry, so sections after a gap
    // are not counted; with no sections it returns 0.
    if (plat::KindOfProfileEntry(section, "BarID") == plat::ProfileEntryKind::kNone) break;
  }
  return n;
}
}  // namespace

SECDockState::~SECDockState() { ClearRecords(); }

void SECDockState::ClearRecords() {
  // Each record is a heap object from CreateBarInfo that the array owns, so it is deleted before
  // the pointers are dropped.
  for (int i = 0; i < RecordCount(); ++i) delete Record(i);
  m_arrBarInfo.RemoveAll();
}

// Every loader and GetState makes records through this virtual, so a derived state can supply its
// own record class.
SECControlBarInfo* SECDockState::CreateBarInfo(SECControlBarManager* pManager) {
  return new SECControlBarInfo(pManager);
}

// ---- Profile ----

void SECDockState::SaveStateToProfile(LPCSTR lpszProfileName) {
  // written only grows when a record reports it was saved, and it is passed on to the next record,
  // so the summary's Bars equals the number of records saved.
  int written = 0;
  for (int i = 0; i < RecordCount(); ++i)
    if (Record(i)->SaveStateToProfile(lpszProfileName, written)) ++written;
  CString summary;
  summary.Format("%s-Summary", lpszProfileName);
  plat::Profile& p = plat::Profile::App();
  CSize screen = GetScreenSize();
  p.WriteProfileInt(summary, "Bars", written);
  p.WriteProfileInt(summary, "ScreenCX", screen.cx);
  p.WriteProfileInt(summary, "ScreenCY", screen.cy);
}

void SECDockState::LoadStateFromProfile(LPCSTR lpszProfileName) {
  ClearRecords();
  CString summary;
  summary.Format("%s-Summary", lpszProfileName);
  // A damaged count is no reason to lose the layout: the bars' records that
  // are there count. A damaged screen size scales nothing.
  int bars = SummaryInt(summary, "Bars", 0, kSECMaxSavedBars);
  // Example: Bars holds text, SummaryInt returns -1, and the Bar0, Bar1, … sections that exist are
  // counted instead.
  if (bars < 0) bars = CountBarRecords(lpszProfileName);
  const int cx = SummaryInt(summary, "ScreenCX", 0, kSECMaxScreenSide);
  const int cy = SummaryInt(summary, "ScreenCY", 0, kSECMaxScreenSide);
  // A damaged side comes back as -1 and is stored as 0.
  CSize screen(std::max(cx, 0), std::max(cy, 0));
  SetScreenSize(screen);
  for (int i = 0; i < bars; ++i) {
    SECControlBarInfo* info = CreateBarInfo(m_pManager);
    // The record is added before it is read, so the array owns it before its load runs.
    m_arrBarInfo.Add(info);
    info->LoadStateFromProfile(lpszProfileName, i, this);
  }
}

// ---- Tree ----

BOOL SECDockState::SaveStateToTree(SECPTNFactory& factory, SECPersistentTreeNode* pParent) {
  if (!pParent) return FALSE;
  SECPersistentTreeNode* node = factory.CreateNode("DockState", pParent);
  if (!node) return FALSE;
  int written = 0;
  for (int i = 0; i < RecordCount(); ++i)
    if (Record(i)->SaveStateToTree(factory, node, written)) ++written;
  CSize screen = GetScreenSize();
  node->SetKeyInt("Bars", written, TRUE);
  node->SetKeyInt("ScreenCX", screen.cx, TRUE);
  node->SetKeyInt("ScreenCY", screen.cy, TRUE);
  return TRUE;
}

BOOL SECDockState::LoadStateFromTree(SECPersistentTreeNode* pParent) {
  // Records are cleared only after the DockState node is found, so a tree without one leaves the
  // current records untouched.
  SECPersistentTreeNode* node = pParent ? pParent->FindChild("DockState") : nullptr;
  if (!node) return FALSE;
  ClearRecords();
  int bars = 0, cx = 0, cy = 0;
  node->GetKeyInt("Bars", bars, 0);
  node->GetKeyInt("ScreenCX", cx, 0);
  node->GetKeyInt("ScreenCY", cy, 0);
  CSize screen(cx, cy);
  SetScreenSize(screen);
  // A negative count reads nothing, and an oversized one is cut to the cap.
  bars = std::clamp(bars, 0, kSECMaxSavedBars);
  for (int i = 0; i < bars; ++i) {
    CString name;
    name.Format("Bar-%d", i);
    SECPersistentTreeNode* child = node->FindChild(name);
    // A missing Bar-i child is skipped, so there can be fewer records than Bars.
    if (!child) continue;
    SECControlBarInfo* info = CreateBarInfo(m_pManager);
    m_arrBarInfo.Add(info);
    info->LoadStateFromTree(child, this);
  }
  return TRUE;
}

// ---- Archive ----

void SECDockState::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_dwVersion;
    // The screen size is written only for versions above 1, matching the read below.
    if (m_dwVersion > 1) {
      CSize size = GetScreenSize();
      ar << static_cast<DWORD>(size.cx) << static_cast<DWORD>(size.cy);
    }
    ar << static_cast<WORD>(RecordCount());
    for (int i = 0; i < RecordCount(); ++i) Record(i)->Serialize(ar, this);
    return;
  }
  ClearRecords();
  ar >> m_dwVersion;
  if (m_dwVersion > 1) {
    DWORD cx, cy;
    ar >> cx >> cy;
    // A stored value above 0x7FFFFFFF is capped so that it does not turn negative as an int.
    CSize size(static_cast<int>(std::min<DWORD>(cx, 0x7FFFFFFF)),
               static_cast<int>(std::min<DWORD>(cy, 0x7FFFFFFF)));
    SetScreenSize(size);
  }
  WORD count;
  ar >> count;
  for (int i = 0; i < count && i < kSECMaxSavedBars; ++i) {
    SECControlBarInfo* info = CreateBarInfo(m_pManager);
    m_arrBarInfo.Add(info);
    info->Serialize(ar, this);
  }
  // After a load the version is raised to 2, so the next store includes the screen size.
  m_dwVersion = 2;
}

// ---- Taking and applying the state of a frame ----

BOOL SECDockState::GetState(CFrameWnd* pFrame) {
  if (!pFrame) return FALSE;
  ClearRecords();
  for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
    // SECControlBar is tested first. A dock bar that is not one is recorded with the base
    // CControlBar::GetBarInfo plus its MDI-child flag, and any other bar kind is not recorded.
    if (auto* secBar = dynamic_cast<SECControlBar*>(bar)) {
      SECControlBarInfo* info = CreateBarInfo(m_pManager);
      secBar->GetBarInfo(info);
      m_arrBarInfo.Add(info);
    } else if (auto* dock = dynamic_cast<SECDockBar*>(bar)) {
      SECControlBarInfo* info = CreateBarInfo(m_pManager);
      dock->CControlBar::GetBarInfo(info);
      info->m_bMDIChild = dock->m_bMDIChild;
      m_arrBarInfo.Add(info);
    }
  }
  // Records for MDI children's dock bars are appended after the frame's own bars.
  GetMDIChildRecords(pFrame);
  return TRUE;
}

void SECDockState::CleanBarIDLists() {
  const int n = RecordCount();
  // For every pair of distinct records, record a's hidden mark (its id + 0x10000) in b's list is
  // cleared, unless a's MRU dock id is b's id.
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      if (a == b || Record(a)->m_uMRUDockID == Record(b)->m_nBarID) continue;
      CPtrArray& ids = Record(b)->m_arrBarID;
      const UINT_PTR mark = Record(a)->m_nBarID + kHiddenMark;
      for (int i = 0; i + 1 < ids.GetSize(); ++i)
        if (IdAt(ids, i) == mark) ids[i] = nullptr;
    }
  // Example: {5, 7, 5, 0, 0} becomes {5, 7, 0, 0, 0} after removing the repeat, {5, 7} after
  // trimming, and {5, 7, 0} at the end. Interior nulls are left in place.
  for (int r = 0; r < n; ++r) {
    CPtrArray& ids = Record(r)->m_arrBarID;
    for (int i = 0; i < ids.GetSize(); ++i) {
      if (!ids[i]) continue;
      for (int j = i + 1; j < ids.GetSize(); ++j)
        if (ids[j] == ids[i]) ids[j] = nullptr;
    }
    while (ids.GetSize() > 0 && !ids[ids.GetSize() - 1]) ids.RemoveAt(ids.GetSize() - 1);
    if (ids.GetSize() > 0) ids.Add(nullptr);
  }
}

CRuntimeClass* SECDockState::FindRuntimeClass(LPCSTR lpszClassName) {
  // A null or empty name returns null without a lookup.
  return lpszClassName && *lpszClassName ? CRuntimeClass::FromName(lpszClassName) : nullptr;
}

CControlBar* SECDockState::CreateControlBar(LPCSTR lpszClassName, CFrameWnd* pFrame,
                                            SECControlBarInfo* pInfo) {
  CRuntimeClass* cls = FindRuntimeClass(lpszClassName);
  // Only framework bar classes: a stale or altered layout makes nothing else.
  if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(SECControlBar)) || !cls->m_pfnCreateObject) return nullptr;
  auto* bar = static_cast<SECControlBar*>(cls->CreateObject());
  if (!bar) return nullptr;
  BOOL made;
  // Dialog bars are created from the record's resource id, other bars from its window name;
  // WS_CHILD is always added to the saved style.
  if (auto* dialogBar = dynamic_cast<SECDialogBar*>(bar))
    made = dialogBar->Create(pFrame, MAKEINTRESOURCE(pInfo->m_nResourceID), pInfo->m_dwStyle | WS_CHILD,
                             pInfo->m_dwExStyle, pInfo->m_nBarID);
  else
    made = bar->Create(pFrame, pInfo->m_strWindowName, pInfo->m_dwStyle | WS_CHILD, pInfo->m_dwExStyle,
                       pInfo->m_nBarID);
  if (!made) {
    // A bar whose window could not be created is deleted here, because nothing else holds it.
    delete bar;
    return nullptr;
  }
  // With auto-delete set, MFC frees the bar object when its window is destroyed.
  bar->m_bAutoDelete = TRUE;
  if (m_pCreatedBars) m_pCreatedBars->AddTail(bar);
  bar->SetWindowText(pInfo->m_strWindowName);
  bar->EnableDocking(CBRS_ALIGN_ANY);
  return bar;
}

void SECDockState::CreateBars(CFrameWnd* pFrame, BOOL bMDI) {
  // i advances only when the record is kept, because RemoveAt shifts the next record into slot i.
  for (int i = 0; i < RecordCount();) {
    SECControlBarInfo* info = Record(i);
    if (info->m_bFloating) {
      // A bar that floated in the main window floats in a frame of its own
      // where the frame has no MDI children.
      CControlBar* dock = info->m_bMDIChild && bMDI ? CreateMDIChildDockBar(pFrame) : nullptr;
      if (!dock) {
        CFrameWnd* mini = pFrame->CreateFloatingFrame(info->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
        dock = mini ? static_cast<CControlBar*>(mini->GetDlgItem(AFX_IDW_DOCKBAR_FLOAT)) : nullptr;
      }
      // The float dock bar is not itself docked anywhere.
      if (dock) dock->m_pDockBar = nullptr;
      info->m_pBar = dock;
    } else {
      info->m_pBar = pFrame->GetControlBar(info->m_nBarID);
      // Dock-bar records are never created from a class name; only a missing ordinary bar is.
      if (!info->m_pBar && !info->m_bDockBar)
        info->m_pBar = CreateControlBar(info->m_strClassName, pFrame, info);
    }
    // Records left without a bar are dropped, so SetState can use m_pBar without a null check.
    if (!info->m_pBar) {
      delete info;
      m_arrBarInfo.RemoveAt(i);
      continue;
    }
    ++i;
  }
}

void SECDockState::RestoreBars() {
  for (int i = 0; i < RecordCount(); ++i)
    if (auto* bar = dynamic_cast<SECControlBar*>(Record(i)->m_pBar); bar && Record(i)->m_bExStyleKnown)
      bar->SetExBarStyle(Record(i)->m_dwExStyle, FALSE);
  for (int i = 0; i < RecordCount(); ++i) {
    SECControlBarInfo* info = Record(i);
    if (!info->m_bFloating) continue;
    auto* dock = dynamic_cast<CDockBar*>(info->m_pBar);
    CFrameWnd* mini = dock ? dock->GetParentFrame() : nullptr;
    if (!mini || SECIsMDIChildDockBar(dock)) continue;  // placed by RestoreMDIChildPlacements
    // The saved point is the floating frame's own top-left, not its client's.
    mini->SetWindowPos(nullptr, info->m_pointPos.x, info->m_pointPos.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A floating frame that received no bar is destroyed, not shown.
    if (dock->GetDockedCount() > 0) {
      mini->RecalcLayout();
      KeepFloatingFrameOnDesktop(mini);
      mini->ShowWindow(SW_SHOWNA);
    } else {
      mini->DestroyWindow();  // nothing came back into it
    }
  }
}

BOOL SECDockState::SetState(CFrameWnd* pFrame) {
  if (!pFrame) return FALSE;
  const BOOL mdi = dynamic_cast<SECMDIFrameWnd*>(pFrame) != nullptr;
  CreateBars(pFrame, mdi);
  for (int i = 0; i < RecordCount(); ++i) {
    SECControlBarInfo* info = Record(i);
    // Framework bars get the frame-aware SetBarInfo, and other bars get CControlBar's.
    if (auto* bar = dynamic_cast<SECControlBar*>(info->m_pBar))
      bar->SetBarInfo(info, pFrame);
    else
      info->m_pBar->SetBarInfo(info, pFrame);
  }
  RestoreBars();
  pFrame->RecalcLayout(TRUE);
  // MDI placement runs after RecalcLayout because PlaceFor clamps against the MDI client's size,
  // which the layout sets.
  if (mdi) RestoreMDIChildPlacements(pFrame);
  return TRUE;
}
