/*
 * Wraps the system common dialogs (open and save file, color, font, print, page setup, find and
 * replace) in MFC-style classes. Each constructor points its dialog structure at buffers the
 * object owns and sets the caller's flags. Each DoModal first stores the owner from OwnerWindow,
 * then calls the matching system function and maps its result to IDOK or IDCANCEL. The accessors
 * then read the answers back from that same structure. CPrintDialog and CPageSetupDialog free the
 * handles their structures collect when they are destroyed. CFindReplaceDialog is modeless
 * instead: Create opens the window and subclasses it onto the object, and the object deletes
 * itself in PostNcDestroy.
 */
#include "platform/ui/afxcommdlg.h"

#include <cstring>

#include "platform/base/winstring.h"
#include "platform/ui/cdc.h"
#include "platform/ui/globalmem.h"
#include "platform/ui/next_active.h"
#include "platform/ui/devnames.h"
#include "platform/ui/print.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPageSetupDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFindReplaceDialog, CCommonDialog)

CCommonDialog::CCommonDialog(CWnd* parent) { m_pParentWnd = parent; }

HWND CCommonDialog::OwnerWindow() const {
  // The parent's handle is preferred; with no parent the active window is used. Either one is
  // passed through DialogOwnerFor, and each DoModal stores the result as the structure's
  // hwndOwner.
  return mirt_ui::DialogOwnerFor(m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow());
}

// ---- CFileDialog ----

CFileDialog::CFileDialog(BOOL open, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd* parent)
    : CCommonDialog(parent), m_bOpenFileDialog(open) {
  // The name buffers are char arrays, so their sizeof values are also their capacities in
  // characters.
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof m_szFileName;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
  // OFN_EXPLORER is always added because GetPathName and GetNextPathName parse a multiple
  // selection as the null-separated list that explorer-style dialogs return.
  m_ofn.Flags = flags | OFN_EXPLORER;
  if (defExt) {
    // The extension is copied into a member so lpstrDefExt stays valid after the caller's string
    // is gone.
    m_strDefExt = defExt;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  // lstrcpyn truncates a name that is too long to fit the buffer and still ends it with a null.
  if (fileName) lstrcpyn(m_szFileName, fileName, sizeof m_szFileName);
  if (filter) {
    // "a|b|c||" becomes "a\0b\0c\0\0".
    std::string f = filter;
    // For example, "All|*.*" becomes "All\0*.*". It does not end in a null, so one is pushed, and
    // then the closing null is added, giving "All\0*.*\0\0". For "All|*.*||" the trailing bars
    // already end in nulls, so only the closing null is added.
    for (char& c : f)
      if (c == '|') c = '\0';
    if (f.empty() || f.back() != '\0') f.push_back('\0');
    f.push_back('\0');
    // The explicit length makes the string keep everything past the first embedded null.
    m_strFilter = CString(f.data(), static_cast<int>(f.size()));
    m_ofn.lpstrFilter = m_strFilter;
  }
}

INT_PTR CFileDialog::DoModal() {
  m_ofn.hwndOwner = OwnerWindow();
  // m_bOpenFileDialog selects between the open and save dialogs. Both write the chosen name or
  // names into m_szFileName.
  BOOL ok = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
  return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
  // In a multiple selection the directory ends in a null, so the character just before nFileOffset
  // is '\0'. For a single name that character is the '/' before the file name.
  if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 &&
      m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == '\0') {
    // With several files chosen, this returns only the first one, joined to the directory.
    POSITION pos = GetStartPosition();
    return GetNextPathName(pos);
  }
  return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
  CString path = GetPathName();
  // Only '/' is treated as a separator, which matches the "/" that GetNextPathName inserts.
  int slash = path.ReverseFind('/');
  return slash < 0 ? path : path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  // Only the last dot counts: for "a.tar.gz" the extension is "gz" and the title is "a.tar". A
  // name with no dot has no extension and its title is the whole name.
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

POSITION CFileDialog::GetStartPosition() const {
  // The position is a pointer into the result buffer. It is null when the buffer is empty, which
  // ends the loop before it starts.
  return m_ofn.lpstrFile && *m_ofn.lpstrFile ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
  const char* p = reinterpret_cast<const char*>(pos);
  if (!p) return CString();
  // For a single selection, the whole buffer is the path and the loop ends after this one call.
  bool multi = m_ofn.nFileOffset > 0 && m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == '\0';
  if (!multi) {
    pos = nullptr;
    return CString(p);
  }
  // Example: the buffer holds "/home/u\0a.txt\0b.txt\0\0" with nFileOffset 8. The first call moves
  // from the buffer start to "a.txt" and returns "/home/u/a.txt". The second call gets "b.txt" and
  // returns "/home/u/b.txt".
  if (p == m_ofn.lpstrFile) p += m_ofn.nFileOffset;
  CString result = CString(m_ofn.lpstrFile) + "/" + p;
  const char* next = p + strlen(p) + 1;
  // The list ends in a double null. When the byte after a name's null is itself null, pos becomes
  // null.
  pos = *next ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
  return result;
}

// ---- CColorDialog ----

CColorDialog::CColorDialog(COLORREF init, DWORD flags, CWnd* parent) : CCommonDialog(parent) {
  m_cc.lStructSize = sizeof m_cc;
  m_cc.rgbResult = init;
  // CC_RGBINIT is only set for a nonzero color, so an initial value of 0 leaves the starting color
  // unset.
  m_cc.Flags = flags | (init ? CC_RGBINIT : 0);
  // Every CColorDialog shares one static array, so custom colors the user defines carry over to
  // later dialogs in the process.
  m_cc.lpCustColors = GetSavedCustomColors();
}

COLORREF* PASCAL CColorDialog::GetSavedCustomColors() {
  // All sixteen custom slots start out white.
  static COLORREF colors[16] = {
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  return colors;
}

INT_PTR CColorDialog::DoModal() {
  m_cc.hwndOwner = OwnerWindow();
  return ::ChooseColor(&m_cc) ? IDOK : IDCANCEL;
}

// ---- CFontDialog ----

CFontDialog::CFontDialog(LPLOGFONT initial, DWORD flags, CDC* printer, CWnd* parent) : CCommonDialog(parent) {
  m_cf.lStructSize = sizeof m_cf;
  // The system writes the chosen font into m_lf through this pointer. GetCurrentFont and the
  // header's accessors read it from there.
  m_cf.lpLogFont = &m_lf;
  m_cf.Flags = flags;
  if (initial) {
    m_lf = *initial;
    // The initial font is only used when the caller supplied one.
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  }
  if (printer) m_cf.hDC = printer->GetSafeHdc();
}

INT_PTR CFontDialog::DoModal() {
  m_cf.hwndOwner = OwnerWindow();
  return ::ChooseFont(&m_cf) ? IDOK : IDCANCEL;
}

void CFontDialog::GetCurrentFont(LPLOGFONT lf) {
  // This copies out whatever m_lf holds, which is the chosen font only after DoModal has
  // succeeded.
  if (lf) *lf = m_lf;
}

// ---- CPrintDialog ----

CPrintDialog::CPrintDialog(BOOL setupOnly, DWORD flags, CWnd* parent)
    : CCommonDialog(parent), m_pd(m_pdActual) {
  // m_pd is a reference to m_pdActual, so all of these writes land in the private structure.
  m_pd.lStructSize = sizeof m_pd;
  // Unless only setup is wanted, PD_RETURNDC makes PrintDlg put a device context in hDC.
  m_pd.Flags = flags | (setupOnly ? PD_PRINTSETUP : PD_RETURNDC);
  m_pd.nCopies = 1;
  m_pd.nFromPage = m_pd.nToPage = 1;
  m_pd.nMinPage = 1;
  // Page numbers are accepted from 1 to 0xFFFF.
  m_pd.nMaxPage = 0xFFFF;
}

CPrintDialog::~CPrintDialog() {
  // The dialog owns the DC and both global blocks that PrintDlg or the methods below left in the
  // structure.
  if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
  if (m_pd.hDevNames) ::GlobalFree(m_pd.hDevNames);
  if (m_pd.hDevMode) ::GlobalFree(m_pd.hDevMode);
}

INT_PTR CPrintDialog::DoModal() {
  m_pd.hwndOwner = OwnerWindow();
  // The earlier DC is deleted before PrintDlg writes a new handle over it; otherwise a second run
  // would lose the first handle.
  if (m_pd.hDC) {
    ::DeleteDC(m_pd.hDC);
    m_pd.hDC = nullptr;
  }
  return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults() {
  DWORD saved = m_pd.Flags;
  // PD_RETURNDEFAULT makes PrintDlg fill in the default printer without showing a dialog. The old
  // hDevNames is freed first because a new one is written.
  m_pd.Flags |= PD_RETURNDEFAULT;
  if (m_pd.hDevNames) {
    ::GlobalFree(m_pd.hDevNames);
    m_pd.hDevNames = nullptr;
  }
  BOOL ok = ::PrintDlg(&m_pd);
  // The flags are restored so a later DoModal still shows the dialog.
  m_pd.Flags = saved;
  return ok;
}

HDC CPrintDialog::CreatePrinterDC() {
  mirt_ui::PrinterSetup setup;
  setup.output = GetPortName().operator LPCSTR();
  // A printer is only named when the device differs from PrinterName(); otherwise setup.printer is
  // left unset.
  if (GetDeviceName() != mirt_ui::PrinterName()) setup.printer = GetDeviceName().operator LPCSTR();
  // A copy count of 0 is raised to 1.
  setup.copies = m_pd.nCopies ? m_pd.nCopies : 1;
  if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
  // The new DC replaces the stored one, and the destructor or the next DoModal deletes it.
  m_pd.hDC = mirt_ui::CreatePrinterDC(setup);
  return m_pd.hDC;
}

void CPrintDialog::SetOutputFile(LPCSTR path) {
  // The device name is read before the old block is freed, and then a new block is built holding
  // that device and the new output path. A null path becomes "".
  std::string device = mirt_ui::DevNamesDevice(m_pd.hDevNames);
  if (m_pd.hDevNames) ::GlobalFree(m_pd.hDevNames);
  m_pd.hDevNames = mirt_ui::MakeDevNames(device, path ? path : "");
}

CString CPrintDialog::DevName(int which) const {
  if (!m_pd.hDevNames) return CString();
  auto* dn = static_cast<DEVNAMES*>(::GlobalLock(m_pd.hDevNames));
  // which is 0 for the driver and 1 for the device; any other value gives the output port. Each
  // offset counts from the start of the DEVNAMES block.
  WORD off = which == 0 ? dn->wDriverOffset : which == 1 ? dn->wDeviceOffset : dn->wOutputOffset;
  // The string is copied while the block is locked, so it stays valid after the unlock.
  CString s(reinterpret_cast<const char*>(dn) + off);
  ::GlobalUnlock(m_pd.hDevNames);
  return s;
}

CString CPrintDialog::GetDriverName() const { return DevName(0); }
CString CPrintDialog::GetDeviceName() const { return DevName(1); }
CString CPrintDialog::GetPortName() const { return DevName(2); }

// ---- CPageSetupDialog ----

CPageSetupDialog::CPageSetupDialog(DWORD flags, CWnd* parent) : CCommonDialog(parent) {
  m_psd.lStructSize = sizeof m_psd;
  m_psd.Flags = flags;
}

CPageSetupDialog::~CPageSetupDialog() {
  // Of the handles the page setup structure can hold, only hDevNames is freed here.
  if (m_psd.hDevNames) ::GlobalFree(m_psd.hDevNames);
}

INT_PTR CPageSetupDialog::DoModal() {
  m_psd.hwndOwner = OwnerWindow();
  return ::PageSetupDlg(&m_psd) ? IDOK : IDCANCEL;
}

void CPageSetupDialog::GetMargins(LPRECT margins, LPRECT minMargins) const {
  // Either pointer may be null to skip that rectangle.
  if (margins) *margins = m_psd.rtMargin;
  if (minMargins) *minMargins = m_psd.rtMinMargin;
}

// ---- CFindReplaceDialog ----

CFindReplaceDialog::CFindReplaceDialog() {
  m_fr.lStructSize = sizeof m_fr;
  m_fr.lpstrFindWhat = m_szFindWhat;
  // The lengths are byte sizes of the 128-char buffers below.
  m_fr.wFindWhatLen = sizeof m_szFindWhat;
  m_fr.lpstrReplaceWith = m_szReplaceWith;
  m_fr.wReplaceWithLen = sizeof m_szReplaceWith;
}

namespace {
// This callback receives the new window and attaches it to the object passed as self.
void AttachFind(HWND h, void* self) { static_cast<CFindReplaceDialog*>(self)->SubclassWindow(h); }
}  // namespace

BOOL CFindReplaceDialog::Create(BOOL findOnly, LPCSTR findWhat, LPCSTR replaceWith, DWORD flags,
                                CWnd* parent) {
  m_bReplaceDialog = !findOnly;
  // The flags are ORed in, so flags already set in m_fr before Create are kept.
  m_fr.Flags |= flags;
  if (!m_fr.hInstance) m_fr.hInstance = AfxGetResourceHandle();
  if (findWhat) lstrcpyn(m_szFindWhat, findWhat, sizeof m_szFindWhat);
  if (replaceWith) lstrcpyn(m_szReplaceWith, replaceWith, sizeof m_szReplaceWith);
  // Unlike the modal dialogs, the owner is not passed through OwnerWindow.
  HWND owner = parent ? parent->m_hWnd : ::GetActiveWindow();
  m_fr.hwndOwner = owner;
  // Storing this lets GetNotifier map the FINDREPLACE pointer in a notification back to the
  // object.
  m_fr.lCustData = reinterpret_cast<LPARAM>(this);
  // Success means the window was made. AttachFind and this are passed along so the new window is
  // subclassed onto this object.
  return mirt_ui::CreateFindReplaceWindow(&m_fr, !findOnly, &AttachFind, this) != nullptr;
}

CFindReplaceDialog* PASCAL CFindReplaceDialog::GetNotifier(LPARAM lp) {
  auto* fr = reinterpret_cast<FINDREPLACE*>(lp);
  // A null lParam gives null instead of being dereferenced.
  return fr ? reinterpret_cast<CFindReplaceDialog*>(fr->lCustData) : nullptr;
}

LRESULT CFindReplaceDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // The base procedure runs first; for WM_INITDIALOG, OnInitDialog's result then replaces its
  // result.
  LRESULT r = CCommonDialog::WindowProc(msg, wp, lp);
  // The find dialog's own set-up ran; now the class's.
  if (msg == WM_INITDIALOG && m_hWnd) return OnInitDialog();
  return r;
}

void CFindReplaceDialog::OnOK() {
  // If the controls' values fail to transfer, the dialog stays open and nothing is passed on.
  if (!UpdateData(TRUE)) return;
  Default();
}

void CFindReplaceDialog::OnCancel() { Default(); }

// Objects of this class must be allocated with new, because the window's destruction deletes them.
void CFindReplaceDialog::PostNcDestroy() { delete this; }
