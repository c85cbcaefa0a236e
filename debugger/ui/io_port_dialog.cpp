/*
 * Runs the I/O-Port Access dialog. Each button reads the fields and checks the port; a write also
 * checks the value against the width chosen by the radio buttons. Then it calls the board's 8- or
 * 16-bit port access. The texts join the combo lists only after the access, and a read writes its
 * value back into the value field.
 */
#include "debugger/ui/io_port_dialog.h"

#include "project/number_text.h"
#include "debugger/boards/kalven_board.h"
#include "platform/sys/msgbox.h"

BEGIN_MESSAGE_MAP(CIOPortDialog, CDialog)
ON_COMMAND(CIOPortDialog::kWrite, OnWrite)
ON_COMMAND(CIOPortDialog::kRead, OnRead)
END_MESSAGE_MAP()

CIOPortDialog::CIOPortDialog(CKalvenBoard* board, CWnd* parent)
    : CDialog(kTemplate, parent), m_board(board) {}

BOOL CIOPortDialog::OnInitDialog() {
  m_addressCombo.SubclassDlgItem(kAddress, this);
  m_valueCombo.SubclassDlgItem(kValue, this);
  // m_width is set before CDialog::OnInitDialog, whose data exchange shows it, so the byte button
  // starts checked.
  m_width = kByte;
  CDialog::OnInitDialog();  // shows the data
  return TRUE;
}

void CIOPortDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBString(pDX, kAddress, m_addressText);
  DDX_CBString(pDX, kValue, m_valueText);
  DDX_Radio(pDX, kByteWidth, m_width);
}

CString CIOPortDialog::ValueText(WORD value) {
  CString text;
  text.Format("%d (%04xh)", value, value);
  return text;
}

void CIOPortDialog::RememberTexts() {
  m_addressCombo.AddIfNew(m_addressText);
  m_valueCombo.AddIfNew(m_valueText);
}

namespace {

constexpr char kIOPortCaption[] = "I/O-Port Access";
constexpr uint64_t kIOPortMax = 0xFFFF, kIOByteMax = 0xFF, kIOWordMax = 0xFFFF;

}  // namespace

// A text the field cannot take is refused with why; the field gets the
// keys back with its text selected.
bool CIOPortDialog::TakeNumber(CHexNumericComboBox& combo, const CString& text, uint64_t max,
                               const char* takes, WORD* number) {
  const std::string problem = NumberFieldProblem(text, max, takes);
  if (problem.empty()) {
    *number = WORD(ReadNumberText(text).value);
    return true;
  }
  ::MessageBox(m_hWnd, problem.c_str(), kIOPortCaption, MB_OK | MB_ICONEXCLAMATION);
  combo.SetFocus();
  combo.SetEditSel(0, -1);
  return false;
}

bool CIOPortDialog::TakePort(WORD* port) {
  return TakeNumber(m_addressCombo, m_addressText, kIOPortMax, "a port address", port);
}

void CIOPortDialog::OnWrite() {
  UpdateData(TRUE);
  WORD port = 0, value = 0;
  if (!TakePort(&port)) return;
  const bool word = m_width == kWord;
  // A word value may reach 0xFFFF and a byte value 0xFF; the cast to BYTE comes only after that
  // check.
  if (!TakeNumber(m_valueCombo, m_valueText, word ? kIOWordMax : kIOByteMax, word ? "a word" : "a byte",
                  &value))
    return;
  if (!m_board) return;
  if (word)
    m_board->Out16(port, value);
  else
    m_board->Out8(port, BYTE(value));
  RememberTexts();
}

void CIOPortDialog::OnRead() {
  UpdateData(TRUE);
  WORD port = 0;
  if (!TakePort(&port)) return;
  if (!m_board) return;
  const WORD value = m_width == kWord ? m_board->In16(port) : m_board->In8(port);
  m_valueText = ValueText(value);
  RememberTexts();
  // The new value text reaches the field only through UpdateData(FALSE).
  UpdateData(FALSE);
}
