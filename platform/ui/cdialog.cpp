/*
 * Builds dialog windows from a resource or in-memory template through MakeWindow, used by modeless
 * Create, modal DoModal and property pages. In each case the object is subclassed onto the new
 * window through AttachTo, and DialogProc forwards WM_INITDIALOG to HandleInitDialog. DoModal runs
 * a modal loop that sends each message through PreTranslateChain, and OnOK/OnCancel end it through
 * EndDialog. Data moves between members and controls with UpdateData: into the controls on
 * initialisation and activation, out of them on OK and deactivation. A page is made as a child
 * control window, so its parent dialog handles its keyboard navigation.
 */
#include <cfloat>

#include "platform/afx/winthread.h"
#include "platform/ui/afxdlg.h"
#include "platform/ui/dialog_impl.h"
#include "platform/ui/next_active.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/wnd_obj.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// Messages of the modal loop go through the thread's PreTranslateMessage
// (the application's, as in its own loop), else through PreTranslateMessage
// of the windows from the target up to the dialog.
bool PreTranslateChain(HWND dlg, MSG* m) {
  // When a thread object exists it alone decides, and the window chain below is not consulted.
  if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(m) != FALSE;
  // Walks from the target up through its parents, asking each permanently mapped window. It stops
  // after the dialog so windows outside it are never asked.
  for (HWND w = m->hwnd; w; w = GetParent(w)) {
    if (CWnd* p = CWnd::FromHandlePermanent(w); p && p->PreTranslateMessage(m)) return true;
    if (w == dlg) break;
  }
  return false;
}

}  // namespace

CDialog::CDialog() = default;

// The resource ID is also kept as the help ID.
CDialog::CDialog(UINT id, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(id)), m_nIDHelp(id), m_pParentWnd(parent) {}

// A string name is copied into m_templateName so the pointer stays valid after the caller's string
// is gone. Integer resource IDs and null are stored as they are.
CDialog::CDialog(LPCSTR name, CWnd* parent) : m_pParentWnd(parent) {
  if (name && !IS_INTRESOURCE(name)) {
    m_templateName = name;
    m_lpszTemplateName = m_templateName.c_str();
  } else {
    m_lpszTemplateName = name;
  }
}

// Destroys the window only if the handle still names a live window.
CDialog::~CDialog() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// Passed to CreateDialogFromTemplate with this as self, so the new window is subclassed onto the
// object before initialisation reaches DialogProc.
void CDialog::AttachTo(HWND h, void* self) { static_cast<CDialog*>(self)->SubclassWindow(h); }

// Only WM_INITDIALOG is handled; FALSE for every other message leaves it to default dialog
// processing. Without a CDialog mapped to h it returns TRUE.
INT_PTR CALLBACK CDialog::DialogProc(HWND h, UINT msg, WPARAM, LPARAM) {
  if (msg != WM_INITDIALOG) return FALSE;
  auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(h));
  return dlg ? dlg->HandleInitDialog() : TRUE;
}

// If OnInitDialog destroys the window, FALSE is returned and no centring is tried. A top-level
// dialog whose rectangle is unchanged by initialisation is centred.
BOOL CDialog::HandleInitDialog() {
  RECT before;
  ::GetWindowRect(m_hWnd, &before);
  BOOL r = OnInitDialog();
  if (!::IsWindow(m_hWnd)) return FALSE;
  RECT after;
  ::GetWindowRect(m_hWnd, &after);
  // A dialog its initialisation did not place is centred on its owner.
  if (!(GetStyle() & WS_CHILD) && EqualRect(&before, &after)) CenterWindow();
  return r;
}

// An in-memory template takes precedence over a name. Named templates are tried in the module
// found from the object's first pointer, then the resource handle, then null, and the first that
// loads supplies the instance.
HWND CDialog::MakeWindow(HWND parent, bool modal, bool child) {
  DialogTemplate t;
  HINSTANCE inst = nullptr;
  bool found = false;
  if (m_lpDialogTemplate) {
    // 1 << 20 is passed as the bound for parsing the in-memory template.
    found = ParseDialogTemplate(m_lpDialogTemplate, 1 << 20, &t);
    inst = AfxGetResourceHandle();
  } else if (m_lpszTemplateName) {
    // The module that defines the dialog's class holds its template.
    HINSTANCE candidates[] = {mirt_ui::ModuleHandleOf(*reinterpret_cast<void* const*>(this)),
                              AfxGetResourceHandle(), nullptr};
    for (HINSTANCE c : candidates) {
      if (LoadDialogTemplate(c, m_lpszTemplateName, &t)) {
        inst = c;
        found = true;
        break;
      }
    }
  }
  // Returns null when no template is found or parsed.
  if (!found) return nullptr;
  // Modal dialogs are created hidden.
  if (modal) t.style &= ~WS_VISIBLE;
  // Page windows drop their popup frame, caption and system menu and become child controls.
  if (child)
    t.style = (t.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)) | DS_CONTROL | WS_CHILD;
  return mirt_ui::CreateDialogFromTemplate(inst, t, parent, &DialogProc, reinterpret_cast<LPARAM>(this),
                                           &AttachTo, this);
}

// A null name clears the stored template name, unlike CPropertyPage::Create. Marks the dialog
// modeless.
BOOL CDialog::Create(LPCSTR name, CWnd* parent) {
  if (name && !IS_INTRESOURCE(name)) {
    m_templateName = name;
    m_lpszTemplateName = m_templateName.c_str();
  } else {
    m_lpszTemplateName = name;
  }
  if (parent) m_pParentWnd = parent;
  m_modal = false;
  HWND h = MakeWindow(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, false, false);
  return h != nullptr;
}

// Keeps a help ID already set by the constructor.
BOOL CDialog::Create(UINT id, CWnd* parent) {
  if (!m_nIDHelp) m_nIDHelp = id;
  return Create(MAKEINTRESOURCE(id), parent);
}

// Stores the template pointer, so MakeWindow parses it in preference to any name.
BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE tmpl, CWnd* parent) {
  m_lpDialogTemplate = tmpl;
  if (parent) m_pParentWnd = parent;
  return MakeWindow(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, false, false) != nullptr;
}

// Without a parent, the active window is the base for choosing the owner. Returns -1 when the
// window cannot be made; otherwise returns the loop's result and destroys the window if it still
// exists.
INT_PTR CDialog::DoModal() {
  HWND owner = mirt_ui::DialogOwnerFor(m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow());
  m_modal = true;
  HWND h = MakeWindow(owner, true, false);
  if (!h) {
    m_modal = false;
    return -1;
  }
  INT_PTR r = mirt_ui::RunModalDialog(h, owner, &PreTranslateChain);
  if (::IsWindow(h)) ::DestroyWindow(h);
  m_modal = false;
  return r;
}

// Does nothing when no window is attached.
void CDialog::EndDialog(int result) {
  if (m_hWnd) ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

// When UpdateData(TRUE) fails, the dialog stays open.
void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Only messages aimed at the dialog or one of its descendants are considered.
BOOL CDialog::PreTranslateMessage(MSG* m) {
  if (!m_hWnd || (m->hwnd != m_hWnd && !::IsChild(m_hWnd, m->hwnd))) return FALSE;
  // A page inside a dialog leaves the keys to that dialog, whose tab order
  // runs through the page's controls.
  const HWND root = ::GetAncestor(m_hWnd, GA_ROOT);
  // Skips the key handling when this window is a control-parent nested in another root that has
  // dialog state.
  if (root != m_hWnd && (::GetWindowLong(m_hWnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) &&
      mirt_ui::DialogStateOf(root))
    return FALSE;
  mirt_ui::FilterToolTipMessage(this, m);
  // Only keyboard and mouse messages go to IsDialogMessage. Other messages return FALSE after the
  // tooltip filter has seen them.
  bool input = (m->message >= WM_KEYFIRST && m->message <= WM_KEYLAST) ||
               (m->message >= WM_MOUSEFIRST && m->message <= WM_MOUSELAST);
  return input && ::IsDialogMessage(m_hWnd, m);
}

// WM_NEXTDLGCTL with wParam 0 moves focus to the next control and 1 to the previous one.
void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* ctl) {
  // lParam 1 tells WM_NEXTDLGCTL that wParam is a control handle. A null control is ignored.
  if (ctl) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ctl->m_hWnd), 1);
}
void CDialog::SetDefID(UINT id) { ::SendMessage(m_hWnd, DM_SETDEFID, id, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }
void CDialog::MapDialogRect(LPRECT r) const { ::MapDialogRect(m_hWnd, r); }

// ---- CPropertyPage ----

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT id, UINT caption) : CDialog(id) {
  // The caption is loaded only for a nonzero string ID.
  if (caption) m_strCaption.LoadString(caption);
}

CPropertyPage::CPropertyPage(LPCSTR name, UINT caption) : CDialog(name) {
  if (caption) m_strCaption.LoadString(caption);
}

// Unlike CDialog::Create, a null name keeps the template set earlier. The page is always made as a
// child window.
BOOL CPropertyPage::Create(LPCSTR name, CWnd* parent) {
  if (name && !IS_INTRESOURCE(name)) {
    m_templateName = name;
    m_lpszTemplateName = m_templateName.c_str();
  } else if (name) {
    m_lpszTemplateName = name;
  }
  if (parent) m_pParentWnd = parent;
  return MakeWindow(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, false, true) != nullptr;
}

BOOL CPropertyPage::Create(UINT id, CWnd* parent) { return Create(MAKEINTRESOURCE(id), parent); }
// Activation pushes member data into the controls, and deactivation reads it back; the
// deactivation result says whether validation passed.
BOOL CPropertyPage::OnSetActive() { return UpdateData(FALSE); }
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
void CPropertyPage::OnReset() {}
// Clears the modified flag and reports success.
BOOL CPropertyPage::OnApply() {
  m_bModified = FALSE;
  return TRUE;
}
