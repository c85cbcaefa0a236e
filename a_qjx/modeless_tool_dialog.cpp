/*
 * Gives each modeless tool window one lifetime. Show creates the window from its template, or
 * deletes the object when creation fails. Every way of ending (OK, Cancel, close box, Exit) goes
 * through End, which destroys the window only once ReadyToEnd agrees. PostNcDestroy then reports
 * the tool closed and deletes the object.
 */
#include "a_qjx/modeless_tool_dialog.h"

BEGIN_MESSAGE_MAP(CModelessToolDialog, CDialog)
ON_WM_CLOSE()
ON_CONTROL(BN_CLICKED, kToolExitButton, OnExit)
END_MESSAGE_MAP()

CModelessToolDialog::CModelessToolDialog(UINT templateId, ToolWindow tool, CBoardFamily& family)
    : CDialog(templateId), family_(family), templateId_(templateId), tool_(tool) {}

HWND CModelessToolDialog::Show(CModelessToolDialog* dialog, LPCSTR title) {
  if (!dialog->Create(dialog->templateId_, nullptr)) {
    // The object is gone, so the caller gets null and must not use the pointer again.
    delete dialog;
    return nullptr;
  }
  dialog->SetWindowText(title);
  return dialog->m_hWnd;
}

void CModelessToolDialog::OnOK() { End(); }
void CModelessToolDialog::OnCancel() { End(); }
void CModelessToolDialog::OnClose() { End(); }
void CModelessToolDialog::OnExit() { End(); }

void CModelessToolDialog::End() {
  if (ReadyToEnd()) DestroyWindow();
}

void CModelessToolDialog::PostNcDestroy() {
  // This must come before `delete this`, because tool_ is a member of the object being freed.
  ToolWindowClosed(tool_);
  delete this;
}
