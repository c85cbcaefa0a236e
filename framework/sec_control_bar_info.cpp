/*
 * Reads and writes one bar's saved layout record in three forms: named entries in a
 * "<profile>-Bar<n>" profile section, keys of a setting-tree node, and a fixed sequence in an
 * archive. Each load reads the base keys, then the framework's extended keys, and then has the
 * manager make an extension record that reads its own part. The profile and tree loads drop that
 * record when its read fails. Values read back are bounded: sizes to non-negative, the row share
 * to [0, 1], and bar id counts to kSECMaxSavedBars. Profile entries that are not numbers are noted
 * as layout damage, and saved positions are rescaled through the dock state when one is given.
 */
#include "framework/sec_control_bar_info.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/sec_control_bar_manager.h"
#include "framework/sec_dock_state.h"
#include "framework/sec_layout_damage.h"
#include "framework/sec_persistent_tree_node.h"
#include "framework/sec_ptn_factory.h"
#include "platform/sys/profile.h"
#include "platform/sys/profile_entry.h"

IMPLEMENT_DYNCREATE(SECControlBarInfoEx, CObject)

namespace {
// The same key name is used by the profile and tree forms for the raw WINDOWPLACEMENT bytes.
constexpr char kMDIChildPlacementKey[] = "MDIChildWindowPlacement";
plat::Profile& Prof() { return plat::Profile::App(); }
// Whether the entry holds a value other than a number: a damaged record,
// which reads as its default and is noted.
bool IsOtherThanNumber(LPCSTR section, LPCSTR key) {
  // Only an entry classed as not a number is noted; every other kind falls through to the ordinary
  // read with its default.
  if (plat::KindOfProfileNumber(section, key) != plat::ProfileNumberKind::kNotANumber) return false;
  SECNoteLayoutDamage(section, key);
  return true;
}
int Int(LPCSTR section, LPCSTR key, int def) {
  if (IsOtherThanNumber(section, key)) return def;
  return static_cast<int>(Prof().GetProfileInt(section, key, def));
}
// A style: kept (`known` false) when the record of it is damaged.
DWORD Style(LPCSTR section, LPCSTR key, BOOL& known) {
  // A damaged style reads as 0 with `known` FALSE, and SetBarInfo then skips SetBarStyle so the
  // bar keeps its live style instead of taking 0.
  known = !IsOtherThanNumber(section, key);
  return known ? static_cast<DWORD>(Prof().GetProfileInt(section, key, 0)) : 0;
}
// The share of its row a bar takes, kept as millionths in text. A share
// outside [0, 1] (also one too large for a number, or no number) is no
// share: the default (none) stands for it.
constexpr double kShareUnits = 1000000.0;
bool IsShare(double share) { return share >= 0.0 && share <= 1.0; }  // false for NaN
CString ShareText(double share) {
  CString text;
  // Truncates to whole millionths, e.g. 0.25 gives "250000" and 0.3333339 gives "333333"; a share
  // of 1.5 or NaN is written as "0".
  text.Format("%d", static_cast<int>((IsShare(share) ? share : 0.0) * kShareUnits));
  return text;
}
double ShareFromText(const CString& text) {
  // Text that is no number parses to 0, so the share is 0. "500000" gives 0.5; "2000000" gives
  // 2.0, and "-5" a negative share, both out of range and so 0. "1e400" overflows to infinity and
  // is also 0.
  const double share = std::strtod(text, nullptr) / kShareUnits;
  return IsShare(share) ? share : 0.0;
}
// A negative side becomes 0, e.g. (-20, 150) gives (0, 150); SetBarInfo later replaces such a
// too-small size with the default.
CSize NonNegative(int cx, int cy) { return CSize(std::max(cx, 0), std::max(cy, 0)); }
}  // namespace

// A record is skipped only when all of these hold: it is a dock bar, visible, not floating, with
// no saved position (both -1), and with fewer than two bar ids. Only the tree form checks this.
BOOL SECControlBarInfo::IsWorthSaving() const {
  return !(m_bDockBar && m_bVisible && !m_bFloating && m_pointPos.x == -1 && m_pointPos.y == -1 &&
           m_arrBarID.GetSize() < 2);
}

// ---- Profile form ----

BOOL SECControlBarInfo::SaveStateToProfile(LPCSTR lpszProfileName, int nIndex) {
  // The base record writes its keys first; if that fails, no extended key is written.
  if (!SaveState(lpszProfileName, nIndex)) return FALSE;
  CString section;
  // E.g. profile "Main" with index 3 gives section "Main-Bar3"; LoadStateFromProfile must build
  // the same name.
  section.Format("%s-Bar%d", lpszProfileName, nIndex);
  plat::Profile& p = Prof();
  p.WriteProfileInt(section, "Style", static_cast<int>(m_dwStyle));
  p.WriteProfileInt(section, "ExStyle", static_cast<int>(m_dwExStyle));
  p.WriteProfileInt(section, "PrevFloating", m_bPrevFloating);
  p.WriteProfileInt(section, "MDIChild", m_bMDIChild);
  // The placement is written only for an MDI child, matching the load, which reads it only when
  // MDIChild is set.
  if (m_bMDIChild)
    p.WriteProfileBinary(section, kMDIChildPlacementKey, reinterpret_cast<const BYTE*>(&m_wpMDIChild),
                         sizeof(m_wpMDIChild));
  p.WriteProfileString(section, "PctWidth", ShareText(m_dblPctWidth));
  p.WriteProfileInt(section, "MRUFloatCX", m_szMRUFloat.cx);
  p.WriteProfileInt(section, "MRUFloatCY", m_szMRUFloat.cy);
  p.WriteProfileInt(section, "MRUHorzDockCX", m_szMRUHorzDock.cx);
  p.WriteProfileInt(section, "MRUHorzDockCY", m_szMRUHorzDock.cy);
  p.WriteProfileInt(section, "MRUVertDockCX", m_szMRUVertDock.cx);
  p.WriteProfileInt(section, "MRUVertDockCY", m_szMRUVertDock.cy);
  p.WriteProfileInt(section, "MRUDockingState", static_cast<int>(m_dwMRUDockingState));
  p.WriteProfileInt(section, "DockingStyle", static_cast<int>(m_dwDockStyle));
  p.WriteProfileInt(section, "TypeID", static_cast<int>(m_nTypeID));
  p.WriteProfileString(section, "ClassName", m_strClassName);
  p.WriteProfileString(section, "WindowName", m_strWindowName);
  p.WriteProfileInt(section, "ResourceID", static_cast<int>(m_nResourceID));
  // The extension record writes into the same section; its result is not checked.
  if (m_pBarInfoEx) m_pBarInfoEx->SaveStateToProfile(section);
  return TRUE;
}

BOOL SECControlBarInfo::LoadStateFromProfile(LPCSTR lpszProfileName, int nIndex, SECDockState* pDockState) {
  // The base result is what is returned, but the extended keys are read whether or not it
  // succeeded.
  BOOL result = LoadState(lpszProfileName, nIndex, pDockState);
  CString section;
  section.Format("%s-Bar%d", lpszProfileName, nIndex);
  plat::Profile& p = Prof();
  m_dwStyle = Style(section, "Style", m_bStyleKnown);
  m_dwExStyle = Style(section, "ExStyle", m_bExStyleKnown);
  m_bPrevFloating = Int(section, "PrevFloating", 0);
  m_bMDIChild = Int(section, "MDIChild", 0);
  // The buffer from GetProfileBinary is freed here whether or not TakePlacement accepts it;
  // delete[] of a null pointer does nothing.
  if (m_bMDIChild) {
    BYTE* data = nullptr;
    UINT bytes = 0;
    if (p.GetProfileBinary(section, kMDIChildPlacementKey, &data, &bytes))
      TakePlacement(data, bytes, section);
    delete[] data;
  }
  // A missing entry reads as "", which parses to a share of 0.
  m_dblPctWidth = ShareFromText(p.GetProfileString(section, "PctWidth", ""));
  m_szMRUFloat = NonNegative(Int(section, "MRUFloatCX", 0), Int(section, "MRUFloatCY", 0));
  m_szMRUHorzDock = NonNegative(Int(section, "MRUHorzDockCX", 0), Int(section, "MRUHorzDockCY", 0));
  m_szMRUVertDock = NonNegative(Int(section, "MRUVertDockCX", 0), Int(section, "MRUVertDockCY", 0));
  // The current value is the default, so a missing entry leaves docking state, docking style and
  // resource id as they were.
  m_dwMRUDockingState =
      static_cast<DWORD>(Int(section, "MRUDockingState", static_cast<int>(m_dwMRUDockingState)));
  m_dwDockStyle = static_cast<DWORD>(Int(section, "DockingStyle", static_cast<int>(m_dwDockStyle)));
  m_nTypeID = static_cast<UINT>(Int(section, "TypeID", 0));
  m_strClassName = p.GetProfileString(section, "ClassName", "");
  m_strWindowName = p.GetProfileString(section, "WindowName", "");
  m_nResourceID = static_cast<UINT>(Int(section, "ResourceID", static_cast<int>(m_nResourceID)));
  // Runs after TypeID is read, so the manager is asked with the loaded type.
  MakeBarInfoEx();
  // The base extension record's profile reader returns FALSE, so a record type that does not
  // override it is always dropped here.
  if (m_pBarInfoEx && !m_pBarInfoEx->LoadStateFromProfile(section, pDockState)) DropBarInfoEx();
  return result;
}

// ---- Tree form ----

BOOL SECControlBarInfo::SaveStateToTree(SECPTNFactory& factory, SECPersistentTreeNode* pParent, int nIndex) {
  // A null parent or a record not worth saving creates no node and returns FALSE.
  if (!pParent || !IsWorthSaving()) return FALSE;
  CString name;
  // E.g. index 5 gives node "Bar-5", a different name form from the profile's section.
  name.Format("Bar-%d", nIndex);
  SECPersistentTreeNode* node = factory.CreateNode(name, pParent);
  if (!node) return FALSE;
  SaveBaseKeysToTree(factory, node);
  SaveExtKeysToTree(factory, node);
  if (m_pBarInfoEx) m_pBarInfoEx->SaveStateToTree(factory, node);
  return TRUE;
}

// Keys are written only when they differ from the defaults LoadBaseKeysFromTree uses: Visible only
// when FALSE, Horz and Floating only when floating, positions only when not -1, MRUWidth only when
// not 32767. The omitted ones read back as those defaults.
BOOL SECControlBarInfo::SaveBaseKeysToTree(SECPTNFactory&, SECPersistentTreeNode* n) {
  n->SetKeyInt("BarID", static_cast<int>(m_nBarID));
  if (!m_bVisible) n->SetKeyBool("Visible", m_bVisible);
  if (m_bFloating) {
    n->SetKeyBool("Horz", m_bHorz);
    n->SetKeyBool("Floating", m_bFloating);
  }
  if (m_pointPos.x != -1) n->SetKeyInt("XPos", m_pointPos.x);
  if (m_pointPos.y != -1) n->SetKeyInt("YPos", m_pointPos.y);
  if (m_nMRUWidth != 32767) n->SetKeyInt("MRUWidth", static_cast<int>(m_nMRUWidth));
  if (m_bDocking) {
    n->SetKeyBool("Docking", m_bDocking);
    n->SetKeyInt("MRUDockID", static_cast<int>(m_uMRUDockID));
    n->SetKeyInt("MRUDockLeftPos", m_rectMRUDockPos.left);
    n->SetKeyInt("MRUDockTopPos", m_rectMRUDockPos.top);
    n->SetKeyInt("MRUDockRightPos", m_rectMRUDockPos.right);
    n->SetKeyInt("MRUDockBottomPos", m_rectMRUDockPos.bottom);
    n->SetKeyInt("MRUFloatStyle", static_cast<int>(m_dwMRUFloatStyle));
    n->SetKeyInt("MRUFloatXPos", m_ptMRUFloatPos.x);
    n->SetKeyInt("MRUFloatYPos", m_ptMRUFloatPos.y);
  }
  // Bar ids are saved only as a list of two or more; on load a missing "Bars" means an empty list.
  if (m_arrBarID.GetSize() >= 2) {
    n->SetKeyInt("Bars", static_cast<int>(m_arrBarID.GetSize()));
    for (int i = 0; i < m_arrBarID.GetSize(); ++i) {
      CString key;
      key.Format("Bar#%d", i);
      n->SetKeyInt(key, static_cast<int>(reinterpret_cast<UINT_PTR>(m_arrBarID[i])));
    }
  }
  return TRUE;
}

BOOL SECControlBarInfo::SaveExtKeysToTree(SECPTNFactory&, SECPersistentTreeNode* n) {
  // Unlike the base keys, every extended key is always written.
  n->SetKeyInt("Style", static_cast<int>(m_dwStyle));
  n->SetKeyInt("ExStyle", static_cast<int>(m_dwExStyle));
  n->SetKeyInt("MRUFloatCX", m_szMRUFloat.cx);
  n->SetKeyInt("MRUFloatCY", m_szMRUFloat.cy);
  n->SetKeyInt("MRUHorzDockCX", m_szMRUHorzDock.cx);
  n->SetKeyInt("MRUHorzDockCY", m_szMRUHorzDock.cy);
  n->SetKeyInt("MRUVertDockCX", m_szMRUVertDock.cx);
  n->SetKeyInt("MRUVertDockCY", m_szMRUVertDock.cy);
  n->SetKeyInt("MRUDockingState", static_cast<int>(m_dwMRUDockingState));
  n->SetKeyInt("DockingStyle", static_cast<int>(m_dwDockStyle));
  n->SetKeyInt("TypeID", static_cast<int>(m_nTypeID));
  n->SetKeyInt("ResourceID", static_cast<int>(m_nResourceID));
  n->SetKeyBool("PrevFloating", m_bPrevFloating);
  n->SetKeyBool("MDIChild", m_bMDIChild);
  if (m_bMDIChild)
    n->SetKeyBinary(kMDIChildPlacementKey, reinterpret_cast<const BYTE*>(&m_wpMDIChild),
                    sizeof(m_wpMDIChild));
  n->SetKeyString("PctWidth", ShareText(m_dblPctWidth));
  n->SetKeyString("ClassName", m_strClassName);
  n->SetKeyString("WindowName", m_strWindowName);
  return TRUE;
}

// A saved extension record that could not be read is no record: the bar
// keeps what it has (a tool bar its own buttons). Its reader noted it.
void SECControlBarInfo::DropBarInfoEx() {
  // Nulling the pointer keeps the destructor from deleting the record again and makes later saves
  // skip it.
  delete m_pBarInfoEx;
  m_pBarInfoEx = nullptr;
}

// The placement is taken only whole: a record of another size is damaged,
// and the placement stays as it was.
void SECControlBarInfo::TakePlacement(const BYTE* data, UINT bytes, LPCSTR where) {
  // The placement is taken only when data is present and has exactly the struct's size; a record
  // four bytes short is noted, and m_wpMDIChild keeps its prior value (zeroed in a new record).
  if (data && bytes == sizeof(m_wpMDIChild)) {
    std::memcpy(&m_wpMDIChild, data, sizeof(m_wpMDIChild));
    return;
  }
  SECNoteLayoutDamage(where, kMDIChildPlacementKey);
}

void SECControlBarInfo::MakeBarInfoEx() {
  // An existing record is kept; without a manager none is made and the loads skip the extension
  // part.
  if (m_pBarInfoEx || !m_pManager) return;
  m_pBarInfoEx = m_pManager->CreateControlBarInfoEx(this);
}

BOOL SECControlBarInfo::LoadStateFromTree(SECPersistentTreeNode* pNode, SECDockState* pDockState) {
  // Returns TRUE for any non-null node, even when every key is missing.
  if (!pNode) return FALSE;
  LoadBaseKeysFromTree(pNode, pDockState);
  LoadExtKeysFromTree(pNode);
  MakeBarInfoEx();
  if (m_pBarInfoEx && !m_pBarInfoEx->LoadStateFromTree(pNode)) DropBarInfoEx();
  return TRUE;
}

BOOL SECControlBarInfo::LoadBaseKeysFromTree(SECPersistentTreeNode* n, SECDockState* pDockState) {
  n->GetKeyUInt("BarID", m_nBarID, 0);
  n->GetKeyBool("Visible", m_bVisible, TRUE);
  n->GetKeyBool("Horz", m_bHorz, TRUE);
  n->GetKeyBool("Floating", m_bFloating, FALSE);
  int x = -1, y = -1;
  n->GetKeyInt("XPos", x, -1);
  n->GetKeyInt("YPos", y, -1);
  m_pointPos = CPoint(x, y);
  // The position is scaled only when both coordinates were saved, so the -1 marker is not scaled
  // and still means no position.
  if (pDockState && x != -1 && y != -1) pDockState->ScalePoint(m_pointPos);
  n->GetKeyUInt("MRUWidth", m_nMRUWidth, 32767);
  n->GetKeyBool("Docking", m_bDocking, FALSE);
  // Without the Docking flag, the MRU dock fields keep the object's earlier values.
  if (m_bDocking) {
    int l = 0, t = 0, r = 0, b = 0;
    n->GetKeyUInt("MRUDockID", m_uMRUDockID, 0);
    n->GetKeyInt("MRUDockLeftPos", l, 0);
    n->GetKeyInt("MRUDockTopPos", t, 0);
    n->GetKeyInt("MRUDockRightPos", r, 0);
    n->GetKeyInt("MRUDockBottomPos", b, 0);
    m_rectMRUDockPos = CRect(l, t, r, b);
    if (pDockState) pDockState->ScaleRectPos(m_rectMRUDockPos);
    n->GetKeyDWord("MRUFloatStyle", m_dwMRUFloatStyle, 0);
    int fx = 0, fy = 0;
    n->GetKeyInt("MRUFloatXPos", fx, 0);
    n->GetKeyInt("MRUFloatYPos", fy, 0);
    m_ptMRUFloatPos = CPoint(fx, fy);
    if (pDockState) pDockState->ScalePoint(m_ptMRUFloatPos);
  }
  int bars = 0;
  n->GetKeyInt("Bars", bars, 0);
  // E.g. Bars = -3 gives 0 and Bars = 5000 gives 1024.
  bars = std::clamp(bars, 0, kSECMaxSavedBars);
  // The list is emptied first, so loading twice does not append ids.
  m_arrBarID.RemoveAll();
  for (int i = 0; i < bars; ++i) {
    CString key;
    key.Format("Bar#%d", i);
    UINT id = 0;
    n->GetKeyUInt(key, id, 0);
    m_arrBarID.Add(reinterpret_cast<void*>(static_cast<UINT_PTR>(id)));
  }
  return TRUE;
}

BOOL SECControlBarInfo::LoadExtKeysFromTree(SECPersistentTreeNode* n) {
  // The tree form leaves m_bStyleKnown and m_bExStyleKnown as they are (TRUE on a new record), so
  // the style read here is always applied.
  n->GetKeyDWord("Style", m_dwStyle, 0);
  n->GetKeyDWord("ExStyle", m_dwExStyle, 0);
  int cx = 0, cy = 0;
  n->GetKeyInt("MRUFloatCX", cx, 0);
  n->GetKeyInt("MRUFloatCY", cy, 0);
  m_szMRUFloat = NonNegative(cx, cy);
  n->GetKeyInt("MRUHorzDockCX", cx, 0);
  n->GetKeyInt("MRUHorzDockCY", cy, 0);
  m_szMRUHorzDock = NonNegative(cx, cy);
  n->GetKeyInt("MRUVertDockCX", cx, 0);
  n->GetKeyInt("MRUVertDockCY", cy, 0);
  m_szMRUVertDock = NonNegative(cx, cy);
  n->GetKeyDWord("MRUDockingState", m_dwMRUDockingState, m_dwMRUDockingState);
  n->GetKeyDWord("DockingStyle", m_dwDockStyle, m_dwDockStyle);
  n->GetKeyUInt("TypeID", m_nTypeID, 0);
  n->GetKeyUInt("ResourceID", m_nResourceID, m_nResourceID);
  n->GetKeyBool("PrevFloating", m_bPrevFloating, FALSE);
  n->GetKeyBool("MDIChild", m_bMDIChild, FALSE);
  if (m_bMDIChild) {
    BYTE* data = nullptr;
    UINT bytes = 0;
    // The placement is taken when the binary read returns 0; the buffer is freed either way.
    if (n->GetKeyBinary(kMDIChildPlacementKey, &data, &bytes) == 0) TakePlacement(data, bytes, n->GetName());
    delete[] data;
  }
  CString share;
  n->GetKeyString("PctWidth", share, "");
  m_dblPctWidth = ShareFromText(share);
  n->GetKeyString("ClassName", m_strClassName, "");
  n->GetKeyString("WindowName", m_strWindowName, "");
  return TRUE;
}

// ---- Archive form ----

void SECControlBarInfo::Serialize(CArchive& ar, SECDockState* pDockState) {
  // Without a dock state, version 2 is assumed, so the MRU width and docking block are written and
  // read.
  const DWORD version = pDockState ? pDockState->m_dwVersion : 2;
  if (ar.IsStoring()) {
    // The load branch reads the same fields in exactly this order; any change must be made on both
    // sides.
    ar << static_cast<DWORD>(m_nBarID) << static_cast<DWORD>(m_bVisible) << static_cast<DWORD>(m_bFloating)
       << static_cast<DWORD>(m_bHorz) << static_cast<LONG>(m_pointPos.x) << static_cast<LONG>(m_pointPos.y);
    if (version > 1) {
      ar << static_cast<DWORD>(m_nMRUWidth) << static_cast<DWORD>(m_bDocking);
      // The docking block is present only when the flag just written is set; the load tests the
      // flag it reads at the same spot.
      if (m_bDocking)
        ar << static_cast<DWORD>(m_uMRUDockID) << static_cast<LONG>(m_rectMRUDockPos.left)
           << static_cast<LONG>(m_rectMRUDockPos.top) << static_cast<LONG>(m_rectMRUDockPos.right)
           << static_cast<LONG>(m_rectMRUDockPos.bottom) << m_dwMRUFloatStyle
           << static_cast<LONG>(m_ptMRUFloatPos.x) << static_cast<LONG>(m_ptMRUFloatPos.y);
    }
    ar << m_dwStyle << m_dwExStyle << static_cast<DWORD>(m_bPrevFloating) << static_cast<DWORD>(m_bMDIChild);
    ar << ShareText(m_dblPctWidth);
    // The order is float, horizontal dock, vertical dock, as the load reads them.
    for (const CSize& s : {m_szMRUFloat, m_szMRUHorzDock, m_szMRUVertDock})
      ar << static_cast<LONG>(s.cx) << static_cast<LONG>(s.cy);
    ar << m_dwMRUDockingState << m_dwDockStyle << static_cast<DWORD>(m_nTypeID);
    // The extension record's part sits between the type id and the bar id list.
    if (m_pBarInfoEx) m_pBarInfoEx->Serialize(ar, pDockState);
    ar << static_cast<WORD>(m_arrBarID.GetSize());
    for (int i = 0; i < m_arrBarID.GetSize(); ++i)
      ar << static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_arrBarID[i]));
    return;
  }
  DWORD id, visible, floating, horz, dw;
  LONG x, y;
  ar >> id >> visible >> floating >> horz >> x >> y;
  m_nBarID = id;
  // Any nonzero value reads as TRUE.
  m_bVisible = visible != 0;
  m_bFloating = floating != 0;
  m_bHorz = horz != 0;
  m_pointPos = CPoint(x, y);
  if (version > 1) {
    ar >> dw;
    m_nMRUWidth = dw;
    ar >> dw;
    m_bDocking = dw != 0;
    if (m_bDocking) {
      LONG l, t, r, b, fx, fy;
      ar >> dw >> l >> t >> r >> b >> m_dwMRUFloatStyle >> fx >> fy;
      m_uMRUDockID = dw;
      m_rectMRUDockPos = CRect(l, t, r, b);
      m_ptMRUFloatPos = CPoint(fx, fy);
    }
    // The scaling happens only for version 2 or later with a dock state; the position is scaled
    // only when neither coordinate is the -1 marker.
    if (pDockState) {
      if (m_pointPos.x != -1 && m_pointPos.y != -1) pDockState->ScalePoint(m_pointPos);
      pDockState->ScaleRectPos(m_rectMRUDockPos);
      pDockState->ScalePoint(m_ptMRUFloatPos);
    }
  }
  DWORD prev, mdi;
  // Styles come straight from the archive, so the known flags stay as they were.
  ar >> m_dwStyle >> m_dwExStyle >> prev >> mdi;
  m_bPrevFloating = prev != 0;
  m_bMDIChild = mdi != 0;
  CString share;
  ar >> share;
  m_dblPctWidth = ShareFromText(share);
  for (CSize* s : {&m_szMRUFloat, &m_szMRUHorzDock, &m_szMRUVertDock}) {
    LONG cx, cy;
    ar >> cx >> cy;
    *s = NonNegative(cx, cy);
  }
  ar >> m_dwMRUDockingState >> m_dwDockStyle >> dw;
  m_nTypeID = dw;
  // The record is made before its part is read, so the reads reach it at the spot where it was
  // written.
  MakeBarInfoEx();
  if (m_pBarInfoEx) m_pBarInfoEx->Serialize(ar, pDockState);
  WORD count;
  ar >> count;
  m_arrBarID.RemoveAll();
  // All `count` ids are read so the archive stays in step, but only the first kSECMaxSavedBars are
  // kept.
  for (WORD i = 0; i < count; ++i) {
    ar >> dw;
    if (i < kSECMaxSavedBars) m_arrBarID.Add(reinterpret_cast<void*>(static_cast<UINT_PTR>(dw)));
  }
}
