#include "debugger/ui/go_to_dialog.h"

#include "project/number_text.h"
#include "debugger/ui/help_request.h"
#include "platform/sys/msgbox.h"

CString g_goToEntry;
CString g_goToLabel = "Memory Address";

BEGIN_MESSAGE_MAP(CGoToDialog, CDialog)
ON_COMMAND(CGoToDialog::kGoTo, OnGoTo)
ON_COMMAND(IDCLOSE, OnClose)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

namespace {

// Help ids of the dialog's controls: control id, help id; a zero pair ends
// the table.
const DWORD kGoToHelpIds[] = {
    CGoToDialog::kEntry, CGoToDialog::kEntry, CGoToDialog::kGoTo, CGoToDialog::kGoTo, 0, 0};
constexpr auto kGoToHelpTopic = "zeduvodo.chm::/gotohelp.txt";
constexpr uint64_t kGoToMax = 0xFFFFFFFF;

}  // namespace

CGoToDialog::CGoToDialog(CGoToTarget* target, CView* view, CWnd* parent)
    : CDialog(kTemplate, parent), m_target(target), m_view(view) {}

BOOL CGoToDialog::OnInitDialog() {
  m_edit.SubclassDlgItem(kEntry, this);
  CDialog::OnInitDialog();
  return TRUE;
}

void CGoToDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEntry, g_goToEntry);
  DDX_Text(pDX, kLabel, g_goToLabel);
}

void CGoToDialog::OnGoTo() {
  UpdateData(TRUE);
  // A text that is no number, or too large, goes nowhere: the box says why.
  const std::string problem = NumberFieldProblem(g_goToEntry, kGoToMax, "a line or an address");
  if (!problem.empty()) {
    ::MessageBox(m_hWnd, problem.c_str(), "Go To", MB_OK | MB_ICONEXCLAMATION);
    m_edit.SetFocus();
    m_edit.SetSel(0, -1);
    return;
  }
  if (m_target) m_target->GoToLineOrAddress(m_view, DWORD(ReadNumberText(g_goToEntry).value));
}

void CGoToDialog::OnClose() { OnCancel(); }

BOOL CGoToDialog::OnHelpInfo(void* info) {
  if (ShowControlHelp(info, kGoToHelpTopic, kGoToHelpIds)) return TRUE;
  return CDialog::OnHelpInfo(info);
}
