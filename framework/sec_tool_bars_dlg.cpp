/*
 * Runs the modal tool bar dialog over a SECToolBarManager. OnInitDialog disables the other
 * windows, puts the manager into customise mode and registers the dialog for bar notifications;
 * Finish undoes each of these before it ends the dialog with its result. The setting check boxes
 * are read through DDX and applied on each click, and again on any close other than Cancel.
 * WindowProc sends the manager's bar notify message to OnBarNotify and keeps the captions of
 * floating bar frames active or inactive along with the dialog.
 */
#include "framework/sec_tool_bars_dlg.h"

#include "framework/sec_tool_bar_manager.h"
#include "framework/sec_tool_bars_dlg_res.h"
#include "platform/afx/afxres.h"
#include "platform/afx/winapp.h"
#include "platform/ui/ui.h"

namespace {
// Tells the floating frames of a frame's bars that the dialog (de)activated.
void SECToolBarsTellFloating(CFrameWnd* frame, WPARAM status) {
  // Walks every control bar of the frame, but only a floating bar that has a window has a mini
  // frame of its own to tell.
  for (POSITION pos = frame->m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(pos));
    if (bar && bar->m_hWnd && bar->IsFloating())
      if (CFrameWnd* floating = bar->GetParentFrame()) floating->SendMessage(WM_FLOATSTATUS, status);
  }
}
}  // namespace

BEGIN_MESSAGE_MAP(SECToolBarsDlg, CDialog)
ON_CONTROL(LBN_SELCHANGE, IDC_SEC_TOOLBAR_LIST, OnSelChange)
ON_CONTROL(CCheckListBox::CLBN_CHKCHANGE, IDC_SEC_TOOLBAR_LIST, OnCheckChange)
ON_CONTROL(EN_KILLFOCUS, IDC_SEC_TOOLBAR_NAME, OnNameKillFocus)
ON_COMMAND(IDC_SEC_TOOLBAR_NEW, OnNew)
ON_COMMAND(IDC_SEC_TOOLBAR_RESET, OnReset)
ON_COMMAND(IDC_SEC_TOOLBAR_CUSTOMIZE, OnCustomize)
ON_COMMAND(IDC_SEC_TOOLTIPS, OnSettingClicked)
ON_COMMAND(IDC_SEC_COOLLOOK, OnSettingClicked)
ON_COMMAND(IDC_SEC_LARGEBUTTONS, OnSettingClicked)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

SECToolBarsDlg::SECToolBarsDlg(CWnd* pParent, SECToolBarManager* pManager)
    : CDialog(IDD_SEC_TOOLBARS, pParent), SECToolBarsBase(pManager) {}

// The dialog's help context goes to the application's help.
void SECToolBarsDlg::OnHelp() {
  // The help id is the dialog template id offset by HID_BASE_RESOURCE, the usual MFC numbering for
  // dialog help.
  if (CWinApp* app = AfxGetApp()) app->WinHelp(HID_BASE_RESOURCE + IDD_SEC_TOOLBARS);
}

INT_PTR SECRunToolBarsDialog(SECToolBarManager* pManager) {
  SECToolBarsDlg dlg(pManager->GetFrame(), pManager);
  return dlg.DoModal();
}

BOOL SECToolBarsDlg::OnInitDialog() {
  // InitBase must run before CDialog::OnInitDialog, which makes the first DoDataExchange call.
  InitBase(this);
  CDialog::OnInitDialog();
  CenterWindow();
  FillList();
  // Done after the list is filled, and Finish reverses each of these steps however the dialog
  // closes.
  m_pManager->DisableOtherWindows();
  m_pManager->SetCustomizeMode(TRUE);
  m_pManager->SetCustomizeDialog(this);
  m_pManager->AddNotifyWindow(this);
  return TRUE;
}

void SECToolBarsDlg::DoDataExchange(CDataExchange* pDX) { ExchangeChecks(pDX); }

void SECToolBarsDlg::OnSettingClicked() {
  // Reads the check boxes into their members first, so ApplyChecks acts on what was just clicked.
  UpdateData(TRUE);
  ApplyChecks();
}

void SECToolBarsDlg::OnNew() {
  // A new bar closes the dialog with the customise result so that the caller goes on to button
  // customisation; if NewToolBar fails, the dialog stays open.
  if (NewToolBar()) Finish(IDC_SEC_CUSTOMIZE_RESULT);
}

void SECToolBarsDlg::OnOK() {
  RenameSelectedBar();  // a name typed just before Close
  // When validation fails, the dialog stays open and the manager stays in customise mode.
  if (!UpdateData(TRUE)) return;
  Finish(IDOK);
}

void SECToolBarsDlg::OnCancel() { Finish(IDCANCEL); }

void SECToolBarsDlg::Finish(int nResult) {
  m_pManager->EnableOtherWindows();
  m_pManager->SetCustomizeMode(FALSE);
  m_pManager->RemoveNotifyWindow(this);
  m_pManager->SetCustomizeDialog(nullptr);
  // Cancel skips ApplyChecks, but OnSettingClicked has already applied each click, so Cancel does
  // not undo those settings.
  if (nResult != IDCANCEL) ApplyChecks();
  EndDialog(nResult);
}

LRESULT SECToolBarsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The manager's registered notify message carries the notification code in wParam and the bar
  // index in lParam.
  if (message == SECGetBarNotifyMessage()) {
    OnBarNotify(static_cast<UINT>(wParam), static_cast<int>(lParam));
    return 0;
  }
  if (message == WM_FLOATSTATUS && (wParam & (FS_ACTIVATE | FS_DEACTIVATE))) {
    // A floating frame reports its activation here, and the dialog redraws its own caption to
    // match instead of passing the message on.
    SendMessage(WM_NCACTIVATE, (wParam & FS_ACTIVATE) ? 1 : 0);
    return 0;
  }
  const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
  // After the default handling, the dialog's activation goes out to the floating frames of the
  // top-level frame; a nonzero LOWORD means active.
  if (message == WM_ACTIVATE && m_pManager->GetFrame()) {
    CFrameWnd* top = m_pManager->GetFrame()->GetTopLevelFrame();
    if (top) SECToolBarsTellFloating(top, LOWORD(wParam) ? FS_ACTIVATE : FS_DEACTIVATE);
  }
  return result;
}
