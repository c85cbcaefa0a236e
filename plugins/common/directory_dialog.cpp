/*
 * The Directories property page. It exchanges its three ";"-separated folder lists with edit
 * controls, the unit list only when the Pascal field is shown. It reads them back whenever the
 * page is hidden or destroyed, so the public members hold what the user typed. BuildIncludeOptions
 * turns the include list into one switch per folder.
 */
#include "plugins/common/directory_dialog.h"

#include "plugins/common/option_words.h"

BEGIN_MESSAGE_MAP(CDirectoryDialog, CPropertyPage)
ON_WM_DESTROY()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CDirectoryDialog::CDirectoryDialog(PascalFields pascal, const char* includePrefix)
    : CPropertyPage(IDD), m_pascal(pascal), m_prefix(includePrefix) {}

CString CDirectoryDialog::BuildIncludeOptions(IncludeWords words) const {
  CString out;
  if (m_includes.IsEmpty()) return out;
  auto word = [&](const CString& folder) {
    if (words == IncludeWords::kAsTyped) return m_prefix + folder + " ";
    return CString(OptionWord(static_cast<LPCSTR>(m_prefix), static_cast<LPCSTR>(folder)).c_str()) + " ";
  };
  int start = 0;
  // Each ";" ends one folder; with the prefix "-I", "a;b" gives "-Ia -Ib ", and "a;" gives "-Ia -I
  // ", because the empty last piece still writes its prefix.
  for (int semi = m_includes.Find(';'); semi >= 0; semi = m_includes.Find(';', start)) {
    out += word(m_includes.Mid(start, semi - start));
    start = semi + 1;
  }
  out += word(m_includes.Mid(start));
  return out;
}

void CDirectoryDialog::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Text(pDX, 1000, m_includes);
  DDX_Text(pDX, 1001, m_libraries);
  if (m_pascal == PascalFields::kShown) DDX_Text(pDX, 1002, m_units);
}

void CDirectoryDialog::OnDestroy() {
  CPropertyPage::OnDestroy();
  UpdateData(TRUE);
}

void CDirectoryDialog::OnShowWindow(BOOL bShow, UINT nStatus) {
  CPropertyPage::OnShowWindow(bShow, nStatus);
  // Hiding the page, as on a switch to another tab, also reads the controls, so the members stay
  // current while the page lives.
  if (!bShow) UpdateData(TRUE);
}
