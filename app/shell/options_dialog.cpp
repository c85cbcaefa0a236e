/*
 * Binds the options dialog's two edit controls to m_nTabWidth and m_nFontSize through dialog data
 * exchange. It holds the tab width to 1 to 80 and the font size to 6 to 36.
 */
#include "app/shell/options_dialog.h"

#include "app/shell/command_ids.h"

namespace {
constexpr int kOptionsTabWidthEdit = 1017;
constexpr int kOptionsFontSizeEdit = 1001;
constexpr UINT kOptionsTabWidthMin = 1, kOptionsTabWidthMax = 80;
constexpr UINT kOptionsFontSizeMin = 6, kOptionsFontSizeMax = 36;
}  // namespace

COptionsDialog::COptionsDialog(CWnd* parent) : CDialog(IDD_OPTIONS, parent) {}

void COptionsDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Each DDV check follows its own DDX_Text, so a value out of range fails the exchange at that
  // control.
  DDX_Text(pDX, kOptionsTabWidthEdit, m_nTabWidth);
  DDV_MinMaxUInt(pDX, m_nTabWidth, kOptionsTabWidthMin, kOptionsTabWidthMax);
  DDX_Text(pDX, kOptionsFontSizeEdit, m_nFontSize);
  DDV_MinMaxUInt(pDX, m_nFontSize, kOptionsFontSizeMin, kOptionsFontSizeMax);
}
