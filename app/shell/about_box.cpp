// The About box (dialog 100).
#include "app/shell/command_ids.h"
#include "app/shell/mirt2_app.h"
#include "platform/ui/afxdlg.h"

namespace {

// These three texts fill the dialog's controls in OnInitDialog.
constexpr const char* kAboutProduct = "MIRT - Integrated development environment";
constexpr const char* kAboutVersion = "Version 2.0";
constexpr const char* kAboutMaker = "KALVEN";

class CAboutDlg : public CDialog {
 public:
  CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
  // The base OnInitDialog runs first, so the controls exist before their texts are set.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_ABOUT_TEXT1, kAboutProduct);
    // __DATE__ puts this file's compile date after the version text.
    SetDlgItemText(IDC_ABOUT_VERSION, CString(kAboutVersion) + " " + __DATE__);
    SetDlgItemText(IDC_ABOUT_TEXT3, kAboutMaker);
    return TRUE;
  }
};

}  // namespace

void CMirt2App::OnAppAbout() {
  CAboutDlg dialog;
  dialog.DoModal();
}
