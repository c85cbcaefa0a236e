/*
 * Hosts one option page whose controls and switches are described by an OptionPageTable, and keeps
 * the values in the object itself. ParseOptions fills m_values from an option string and takes a
 * copy into m_read. DoDataExchange then moves each member between its control and m_values. The
 * values are pulled back on destroy, and also on hide for pages that ask for it, so BuildOptions
 * can write the string from them even after the window is gone. WithholdBoardOnlyControls must run
 * before the window is created for its controls to be greyed.
 */
#include "plugins/common/option_page.h"

#include <string>

#include "platform/ui/afxctrl.h"
#include "plugins/common/number_combo_box.h"

BEGIN_MESSAGE_MAP(COptionPage, CPropertyPage)
ON_WM_DESTROY()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

const OptionPageTable& EmptyOptionPage() {
  // A table with no members and no steps, so parsing reads nothing and building writes nothing.
  static const OptionPageTable empty = {"", {}, {}, {}};
  return empty;
}

// m_read can copy m_values because m_values is declared before it. m_entry keeps a reference, so
// the PageEntry must outlive the page.
COptionPage::COptionPage(const PageEntry& entry)
    : CPropertyPage(static_cast<UINT>(entry.templateId)),
      m_entry(entry),
      m_values(InitialOptionValues(*entry.table)),
      m_read(m_values) {}

// True only when the plugin picks host projects by compiler and that compiler's toolchain is the
// host one.
bool BuildsOnThisMachine(const PluginTables& tables, const char* compiler) {
  return tables.hostProjects == HostProjects::kByCompiler &&
         ToolchainOfCompiler(compiler) == ProjectToolchain::kHost;
}

void COptionPage::WithholdBoardOnlyControls() {
  m_boardOnlyWithheld = true;
  for (const BoardOnlyControl& c : m_entry.table->boardOnly) {
    int& value = m_values.num[static_cast<size_t>(c.member)];
    // A ticked board-only check box (1) becomes 0, and a chosen board-only radio button becomes 0,
    // the group's first button.
    if (value == c.value) value = 0;
  }
}

void COptionPage::ParseOptions(const char* options) {
  // Steps that find nothing leave members as they were, so values not in the string keep what they
  // had before the call.
  ParseOptionPage(*m_entry.table, options, m_values);
  m_read = m_values;
}

// Without a window GetSafeHwnd gives a null owner for range alerts, and the string is still built.
CString COptionPage::BuildOptions() { return BuildOptionPage(*m_entry.table, m_values, GetSafeHwnd()); }

void COptionPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  const auto& members = m_entry.table->members;
  // Member i is index i of both num and text. Check boxes and radio groups use num, while edits
  // and combos use text.
  for (size_t i = 0; i < members.size(); ++i) {
    switch (members[i].kind) {
      case MemberKind::kCheck:
        DDX_Check(pDX, members[i].control, m_values.num[i]);
        break;
      case MemberKind::kRadio:
        DDX_Radio(pDX, members[i].control, m_values.num[i]);
        break;
      case MemberKind::kEdit:
        DDX_Text(pDX, members[i].control, m_values.text[i]);
        break;
      case MemberKind::kCombo:
      case MemberKind::kNumberCombo:
        DDX_CBString(pDX, members[i].control, m_values.text[i]);
        break;
    }
  }
}

BOOL COptionPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const auto& members = m_entry.table->members;
  for (size_t i = 0; i < members.size(); ++i) {
    // The number combo is subclassed before it is filled.
    if (members[i].kind == MemberKind::kNumberCombo) SubclassNumberComboBox(GetDlgItem(members[i].control));
    if (members[i].kind == MemberKind::kCombo || members[i].kind == MemberKind::kNumberCombo)
      FillCombo(members[i], m_values.text[i]);
  }
  // Each withheld control that the template has is greyed.
  if (m_boardOnlyWithheld)
    for (const BoardOnlyControl& c : m_entry.table->boardOnly)
      if (CWnd* control = GetDlgItem(c.control)) control->EnableWindow(FALSE);
  return TRUE;
}

// The default goes into the list (unless the template gives the list);
// an empty text chooses it, another text is added and chosen.
void COptionPage::FillCombo(const OptionMember& member, const CString& text) {
  const int id = member.control;
  // A template without this control leaves the member's text untouched.
  if (!GetDlgItem(id)) return;
  auto add = [&](LPCSTR t) { return SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t)); };
  if (member.comboDefault) add(member.comboDefault);
  if (text.IsEmpty()) {
    // With no default, index 0 is chosen, the first entry of the template's list.
    // CB_FINDSTRINGEXACT with -1 searches the whole list.
    LRESULT sel = 0;
    if (member.comboDefault)
      sel = SendDlgItemMessage(id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(member.comboDefault));
    SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(sel));
    return;
  }
  // CB_ADDSTRING returns the index the text got, which may differ from the end in a sorted list,
  // so that index is chosen.
  SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(add(text)));
}

void COptionPage::OnDestroy() {
  CPropertyPage::OnDestroy();
  // Pulls the controls into m_values so the values outlive the window.
  UpdateData(TRUE);
}

void COptionPage::OnShowWindow(BOOL bShow, UINT nStatus) {
  CPropertyPage::OnShowWindow(bShow, nStatus);
  // Pages marked kYes save their controls each time they are hidden, for example when another page
  // is shown.
  if (!bShow && m_entry.pullOnHide == PullOnHide::kYes) UpdateData(TRUE);
}
