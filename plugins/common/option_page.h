// An option page: a child dialog whose members and switches come from an
// OptionPageTable. Its values live in the page object, so they can be set
// and read before the window exists and after it is gone.
#pragma once

#include "platform/ui/afxdlg.h"
#include "plugins/common/option_values.h"
#include "plugins/common/plugin_tables.h"

class COptionPage : public CPropertyPage {
 public:
  explicit COptionPage(const PageEntry& entry);

  // Reads the page's values from an option string; they are also kept as
  // the values read, against which WriteSettings sees what changed.
  void ParseOptions(const char* options);
  CString BuildOptions();

  // The board-only controls are greyed and not chosen: a value read that
  // chose one goes back to "not ticked" or the group's first button.
  void WithholdBoardOnlyControls();

  const PageEntry& Entry() const { return m_entry; }
  OptionValues& Values() { return m_values; }
  const OptionValues& ReadValues() const { return m_read; }

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

 protected:
  void OnDestroy();
  void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 private:
  void FillCombo(const OptionMember& member, const CString& text);

  const PageEntry& m_entry;
  bool m_boardOnlyWithheld = false;
  OptionValues m_values;
  OptionValues m_read;
};
