// The Directories page: include, library and unit folders (";"-separated)
// and the include switches it makes of them.
#pragma once

#include "platform/ui/afxdlg.h"
#include "plugins/common/plugin_tables.h"

class CDirectoryDialog : public CPropertyPage {
 public:
  enum { IDD = 134 };
  CDirectoryDialog(PascalFields pascal, const char* includePrefix);

  CString m_includes, m_libraries, m_units;

  // How a folder stands in its switch: quoted as an option word needs it,
  // or as typed (how switches were written before they were quoted).
  enum class IncludeWords { kQuoted, kAsTyped };
  // One include switch per folder, each followed by a blank.
  CString BuildIncludeOptions(IncludeWords words = IncludeWords::kQuoted) const;

  void DoDataExchange(CDataExchange* pDX) override;

 protected:
  void OnDestroy();
  void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 private:
  PascalFields m_pascal;
  CString m_prefix;
};
