/*
 * The General property page. On init it asks the board-information library for the installed
 * boards, records each board's type by its number, lists the boards that have a text in the combo
 * box, and selects the project's board. When reading back, DoDataExchange turns the board text
 * into a card class and number, and GetBoard adds the type of the chosen board. A text left as it
 * was first shown keeps the board that was set, even when that text does not parse.
 */
#include "plugins/common/general_dialog.h"

#include <vector>

#include "platform/sys/msgbox.h"
#include "platform/ui/afxctrl.h"
#include "plugins/common/board_list.h"

namespace {
constexpr int kGeneralBoardCombo = 1141;
constexpr int kGeneralInsFile = 1125;
constexpr int kGeneralExeFile = 1126;
constexpr int kGeneralBoardCount = 100;
}  // namespace

BEGIN_MESSAGE_MAP(CGeneralDialog, CPropertyPage)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CGeneralDialog::CGeneralDialog() : CPropertyPage(IDD) {}

void CGeneralDialog::SetBoard(uint16_t cardClass, uint16_t cardNumber) {
  m_cardClass = cardClass;
  m_cardNumber = cardNumber;
}

void CGeneralDialog::GetBoard(uint16_t& cardClass, uint16_t& cardNumber, uint16_t& cardType) const {
  cardClass = m_cardClass;
  cardNumber = m_cardNumber;
  // Only class 1 boards numbered below 100 have a type; class 2, class 0, and boards that the
  // library did not report all give 0.
  cardType = (m_cardClass == 1 && m_cardNumber < kGeneralBoardCount) ? m_boardTypes[m_cardNumber] : 0;
}

void CGeneralDialog::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_CBString(pDX, kGeneralBoardCombo, m_board);
  DDX_Text(pDX, kGeneralInsFile, m_insFile);
  DDX_Text(pDX, kGeneralExeFile, m_exeFile);
  // The board text is turned into a board only when the controls are read back.
  if (pDX->m_bSaveAndValidate) BoardFromText();
}

BOOL CGeneralDialog::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  std::vector<BoardListEntry> boards;
  // Without the library the list stays empty after the warning, so the unlisted-board text is
  // shown.
  if (ReadInstalledBoards(boards) == KalvInfoState::kMissing)
    MessageBox(nullptr, "could not find kalvinfo.dll - unable to determine which boards are installed",
               "MIRT", MB_OK);
  CWnd* combo = GetDlgItem(kGeneralBoardCombo);
  bool listed = false;
  for (const BoardListEntry& b : boards) {
    // b.number is always between 0 and 99, so it stays within m_boardTypes.
    m_boardTypes[b.number] = b.type;
    if (b.text.IsEmpty() || !combo) continue;
    int index = static_cast<int>(
        combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(b.text))));
    // The project's board is the entry of its number and its class.
    int number = 0;
    uint16_t cardClass = 0;
    // For example, "Board 4: ZOR-PC [local]" parses to number 4 and class 2 and selects the entry
    // for a project with class 2, number 4.
    if (ParseBoardListText(b.text, number, cardClass) && number == m_cardNumber && cardClass == m_cardClass) {
      combo->SendMessage(CB_SETCURSEL, index);
      listed = true;
    }
  }
  // A board the list does not hold is shown as such and kept.
  if (!listed && combo) combo->SetWindowText(UnlistedBoardText(m_cardClass, m_cardNumber));
  if (combo) {
    CString shown;
    combo->GetWindowText(shown);
    m_shownBoard = shown;
  }
  return TRUE;
}

void CGeneralDialog::OnDestroy() {
  CPropertyPage::OnDestroy();
  UpdateData(TRUE);
}

// The text shown at the start keeps the board as set; a text that is no
// list entry counts as no board.
void CGeneralDialog::BoardFromText() {
  // The unlisted text "Board 99 (QJX): not in the list" has its colon at 14 and fails to parse, so
  // without this check an untouched page would lose its board.
  if (m_shownBoard && m_board == *m_shownBoard) return;
  int number = 0;
  uint16_t cardClass = 0;
  // Any other text gives class 0 and number 0, which means no board.
  if (!ParseBoardListText(m_board, number, cardClass)) number = 0, cardClass = 0;
  m_cardNumber = static_cast<uint16_t>(number);
  m_cardClass = cardClass;
}
