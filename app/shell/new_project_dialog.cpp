/*
 * Runs the new-project dialog. The type box is filled from the environment list, the location
 * follows the typed name, and Create checks the name and the program number before the dialog
 * closes. m_baseDir holds the folder part, and each name edit rebuilds m_location as that folder
 * plus the name. m_bRefreshing is raised around the dialog's own UpdateData(FALSE), so the
 * EN_CHANGE that this sends is not taken as a user edit.
 */
#include "app/shell/new_project_dialog.h"

#include <string>

#include "app/shell/command_ids.h"
#include "app/shell/mirt2_app.h"
#include "app/shell/new_project_values.h"
#include "app/shell/start_folders.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/commdlg.h"

BEGIN_MESSAGE_MAP(CNewProjectDialog, CDialog)
ON_CONTROL(BN_CLICKED, IDC_NEWPROJ_CREATE, OnCreate)
ON_CONTROL(BN_CLICKED, IDC_NEWPROJ_BROWSE, OnBrowse)
ON_CONTROL(EN_CHANGE, IDC_NEWPROJ_NAME, OnNameChanged)
ON_CONTROL(EN_CHANGE, IDC_NEWPROJ_LOCATION, OnLocationChanged)
END_MESSAGE_MAP()

namespace {
constexpr const char* kNewProjTaskTypes[] = {"NI-Task", "TI-Task", "II-Task"};
constexpr const char* kNewProjPreferredType = "ZOR6PCI";
}  // namespace

CNewProjectDialog::CNewProjectDialog(CWnd* parent, const CEnvironmentList* environments)
    : CDialog(IDD_NEW_PROJECT, parent), m_pEnvironments(environments) {
  // If there is no application either, m_pEnvironments stays null and the type box stays empty.
  if (!m_pEnvironments && GetMirt2App()) m_pEnvironments = &GetMirt2App()->m_environments;
}

void CNewProjectDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_NEWPROJ_TASK_TYPE, m_taskTypeBox);
  DDX_Control(pDX, IDC_NEWPROJ_TYPE, m_typeBox);
  DDX_Control(pDX, IDC_NEWPROJ_CREATE, m_createButton);
  DDX_Control(pDX, IDC_NEWPROJ_NAME, m_nameEdit);
  DDX_Text(pDX, IDC_NEWPROJ_LOCATION, m_location);
  DDX_Text(pDX, IDC_NEWPROJ_NAME, m_name);
  DDX_CBString(pDX, IDC_NEWPROJ_TYPE, m_type);
  DDX_CBIndex(pDX, IDC_NEWPROJ_TASK_TYPE, m_nTaskType);
  DDX_Text(pDX, IDC_NEWPROJ_PROGRAM_NUMBER, m_programNumber);
}

BOOL CNewProjectDialog::OnInitDialog() {
  // A folder the caller has already set is kept.
  if (m_baseDir.IsEmpty()) {
    CString last =
        AfxGetApp() ? AfxGetApp()->GetProfileString(kNewProjectSection, kNewProjectLocationEntry) : "";
    m_baseDir = NewProjectStartFolder(static_cast<const char*>(last)).c_str();
  }
  m_location = m_baseDir;
  m_nTaskType = 0;
  // Raised before CDialog::OnInitDialog, because its data exchange fills the name and location
  // fields and so sends EN_CHANGE; without the flag, OnNameChanged would rebuild the location
  // during setup.
  m_bRefreshing = true;
  CDialog::OnInitDialog();
  // Names already in the box are not added a second time.
  if (m_taskTypeBox.GetCount() == 0)
    for (const char* type : kNewProjTaskTypes) m_taskTypeBox.AddString(type);
  m_taskTypeBox.SetCurSel(0);
  if (m_pEnvironments) {
    POSITION pos = m_pEnvironments->GetHeadPosition();
    while (pos) {
      const CEnviron& env = m_pEnvironments->GetNext(pos);
      m_typeBox.AddString(env.name ? env.name : "");
    }
  }
  int preferred = m_typeBox.FindStringExact(-1, kNewProjPreferredType);
  // If the preferred type is missing, no type is selected and m_type is empty at Create.
  if (preferred >= 0) m_typeBox.SetCurSel(preferred);
  m_bRefreshing = false;
  return TRUE;
}

void CNewProjectDialog::RefreshControls() {
  m_bRefreshing = true;
  UpdateData(FALSE);
  m_bRefreshing = false;
}

void CNewProjectDialog::OnBrowse() {
  UpdateData(TRUE);
  char path[MAX_PATH] = {};
  BROWSEINFO info{};
  info.hwndOwner = m_hWnd;
  info.pszDisplayName = path;
  info.lpszTitle = "Choose a directory";
  // The chooser starts at the location shown.
  info.lpfn = &plat::BrowseFromFolderParam;
  // The callback gets the location's text, so m_location must stay unchanged while the chooser is
  // open.
  info.lParam = reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_location));
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  if (!chosen) return;
  // If the chosen item is not a file-system folder, nothing changes, but the item list is still
  // freed.
  if (SHGetPathFromIDList(chosen, path)) {
    m_location = path;
    m_baseDir = path;
    RefreshControls();
  }
  CoTaskMemFree(chosen);
}

void CNewProjectDialog::OnNameChanged() {
  if (m_bRefreshing) return;
  UpdateData(TRUE);
  m_createButton.EnableWindow(!m_name.IsEmpty());
  const int length = m_baseDir.GetLength();
  // Example: a folder of "C:/proj" and a name of "demo" give "C:/proj/" and the location
  // "C:/proj/demo"; the separator is added only once, because m_baseDir keeps it.
  if (length == 0 || (m_baseDir[length - 1] != '/' && m_baseDir[length - 1] != '\\')) m_baseDir += '/';
  m_location = m_baseDir + m_name;
  RefreshControls();
}

void CNewProjectDialog::OnLocationChanged() {
  if (m_bRefreshing) return;
  UpdateData(TRUE);
  // The next name edit appends to this typed text.
  m_baseDir = m_location;
}

void CNewProjectDialog::OnCreate() {
  UpdateData(TRUE);
  // A name that would name folders is refused; the dialog stays for another.
  const std::string problem = NewProjectNameProblem(static_cast<const char*>(m_name));
  if (!problem.empty()) {
    ::MessageBox(m_hWnd, problem.c_str(), "MIRT Error", MB_OK | MB_ICONEXCLAMATION);
    m_nameEdit.SetFocus();
    return;
  }
  // A program number the board cannot take is refused with its range.
  const std::string number = ProgramNumberProblem(static_cast<const char*>(m_programNumber));
  if (!number.empty()) {
    ::MessageBox(m_hWnd, number.c_str(), "MIRT Error", MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* field = GetDlgItem(IDC_NEWPROJ_PROGRAM_NUMBER)) {
      field->SetFocus();
      field->SendMessage(EM_SETSEL, 0, -1);
    }
    return;
  }
  // An empty type is only reported; the dialog still ends.
  if (m_type.IsEmpty()) ::MessageBox(m_hWnd, "project type not specified", nullptr, MB_OK);
  // The dialog's result is the Create control's id, 1002.
  EndDialog(IDC_NEWPROJ_CREATE);
}
