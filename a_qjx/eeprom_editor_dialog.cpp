/*
 * Dialog for the EEPROM words of the current board family, one module at a time. Each module-list
 * entry carries its module index as item data. LoadModule reads that index, has the family read
 * the module's words into eepromWords, lists them and selects word 0. word_ holds the word being
 * edited; ShowWord copies it into the hex field, the decimal field and 16 bit boxes, with showing_
 * set so their change handlers ignore the echo. Only Change and Write file send words to the
 * board, and each sets changed, which RunEepromEditor returns. Page keys step modules, and arrow
 * keys and Enter step and write words.
 */
#include "a_qjx/eeprom_editor_dialog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "a_qjx/board_family.h"
#include "a_qjx/board_type_codes.h"
#include "a_qjx/eeprom_file_messages.h"
#include "a_qjx/tool_ids.h"
#include "platform/afx/afxres.h"
#include "platform/afx/winapp.h"
#include "ytn1/ytn1.h"

namespace {

// Legend: entry text, module index (the entry's item data).
constexpr EepromModuleEntry kEepromDesk2[] = {{"Kora-DESK/2", 0}};
// Item data is the module index, not the list position: the Kora-LINE V-Ports use 32 and 34 to 37,
// with no 33.
constexpr EepromModuleEntry kEepromLine[] = {{"Kora-LINE", 0}, {"SCC1", 1},      {"SCC2", 2},
                                             {"SCC3", 3},      {"V-Port A", 32}, {"V-Port C", 34},
                                             {"V-Port D", 35}, {"V-Port E", 36}, {"V-Port F", 37}};
constexpr EepromModuleEntry kEepromTessera7[] = {{"TESSERA-4/486", 0}, {"Module 1", 1}, {"Module 2", 2}};
constexpr EepromModuleEntry kEepromTessera8[] = {{"TESSERA-4/486", 0}, {"Module 1", 1},  {"Module 2", 2},
                                                 {"Module 3", 3},      {"Module 4", 4},  {"Module 5", 5},
                                                 {"Module 6", 6},      {"Module 7", 7},  {"Module 8", 8},
                                                 {"Module 9", 9},      {"Module 10", 10}};

// Bit boxes by bit number.
constexpr int kEepromBitBox[16] = {IDC_EEPROM_BIT0,
                                   1067,
                                   1068,
                                   1069,
                                   1070,
                                   1071,
                                   1072,
                                   1073,
                                   1074,
                                   1075,
                                   1076,
                                   1077,
                                   1078,
                                   1079,
                                   1080,
                                   1081};
// Passed to ShowWord to refresh every view; 0 must not equal the id of either text field.
constexpr int kEepromNoField = 0;
constexpr int kEepromMaxValue = 0xFFFF;

}  // namespace

// For an unknown type the module list stays empty, so LoadModule finds no selection and returns at
// once.
void EepromModulesOf(WORD type, const EepromModuleEntry** entries, int* count) {
  switch (type) {
    case kTypeKoraDesk2:
      *entries = kEepromDesk2, *count = int(std::size(kEepromDesk2));
      return;
    case kTypeKoraLine:
      *entries = kEepromLine, *count = int(std::size(kEepromLine));
      return;
    case kTypeMiniTessera:
      *entries = kEepromTessera7, *count = int(std::size(kEepromTessera7));
      return;
    case kTypeTessera:
      *entries = kEepromTessera8, *count = int(std::size(kEepromTessera8));
      return;
    default:
      *entries = nullptr, *count = 0;
  }
}

// For example, a word 0 of 0x1A2 gives the header "[01A2]". Save and Load both build it from the
// module's current word 0.
CString EepromFileHeader(WORD word0) {
  CString header;
  header.Format("[%.4hX]", word0);
  return header;
}

// Returns 0 without opening anything when no family is current; otherwise returns the dialog's
// changed flag.
int RunEepromEditor(LPCSTR title) {
  if (!g_currentFamily) return 0;
  CEepromEditorDialog dialog(*g_currentFamily, title, AfxGetMainWnd());
  dialog.DoModal();
  return dialog.changed;
}

// Bit 0 has its own range entry, and bits 1 to 15 share one id range. Both go to OnBitClicked,
// which reads all 16 boxes, so it never uses the id it is given.
BEGIN_MESSAGE_MAP(CEepromEditorDialog, CDialog)
ON_CONTROL(CBN_SELCHANGE, IDC_EEPROM_MODULE, OnModuleChosen)
ON_CONTROL(LBN_SELCHANGE, IDC_EEPROM_VALUES, OnWordChosen)
ON_CONTROL(EN_CHANGE, IDC_EEPROM_HEX, OnHexTyped)
ON_CONTROL(EN_CHANGE, IDC_EEPROM_DEC, OnDecimalTyped)
ON_CONTROL_RANGE(BN_CLICKED, IDC_EEPROM_BIT0, IDC_EEPROM_BIT0, OnBitClicked)
ON_CONTROL_RANGE(BN_CLICKED, IDC_EEPROM_BIT1, IDC_EEPROM_BIT15, OnBitClicked)
ON_CONTROL(BN_CLICKED, IDC_EEPROM_CHANGE, OnChange)
ON_CONTROL(BN_CLICKED, IDC_EEPROM_SAVE, OnSave)
ON_CONTROL(BN_CLICKED, IDC_EEPROM_LOAD, OnLoad)
ON_CONTROL(BN_CLICKED, IDC_EEPROM_WRITE_FILE, OnWriteFile)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CEepromEditorDialog::CEepromEditorDialog(CBoardFamily& family, LPCSTR caption, CWnd* parent)
    : CDialog(IDD_EEPROM_EDITOR, parent), family_(family), caption_(caption) {}

BOOL CEepromEditorDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The hex field is subclassed before LoadModule, because ShowWord writes into it through hex_.
  hex_.SubclassDlgItem(IDC_EEPROM_HEX, this);
  hex_.SetMask("hhhh");
  changed = 0;
  GetDlgItem(IDC_EEPROM_WRITE_FILE)->EnableWindow(FALSE);
  SetWindowText(caption_);
  const EepromModuleEntry* entries = nullptr;
  int count = 0;
  EepromModulesOf(family_.typeCode, &entries, &count);
  for (int i = 0; i < count; ++i) {
    // The combo may sort its entries, so the module index is stored on whatever position
    // CB_ADDSTRING returns.
    const LRESULT at = SendDlgItemMessage(IDC_EEPROM_MODULE, CB_ADDSTRING, 0, LPARAM(entries[i].text));
    SendDlgItemMessage(IDC_EEPROM_MODULE, CB_SETITEMDATA, WPARAM(at), LPARAM(entries[i].module));
  }
  SendDlgItemMessage(IDC_EEPROM_MODULE, CB_SETCURSEL, 0, 0);
  LoadModule();
  GotoDlgCtrl(&hex_);
  // FALSE because focus was already set on the hex field.
  return FALSE;
}

// Only Change reads the decimal field through here: a value it refuses
// leaves the board's word as it is.
void CEepromEditorDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_EEPROM_DEC, decimal_);
  DDV_MinMaxUInt(dx, decimal_, 0, kEepromMaxValue);
}

WORD CEepromEditorDialog::WordCount() const {
  // A module index outside the slots counts as having no words, which disables Change, Load and
  // Save.
  return module_ >= 0 && module_ < kEepromSlots ? family_.eepromWordCount[module_] : 0;
}

// Reads the words from the board each time, so after a write the list shows what the board now
// holds. A line for word 5 holding 0x3F reads "05\t003F".
void CEepromEditorDialog::FillValues() {
  SendDlgItemMessage(IDC_EEPROM_VALUES, LB_RESETCONTENT, 0, 0);
  family_.ReadEepromWords(WORD(module_));
  for (WORD i = 0; i < WordCount() && i < kEepromSlots; ++i) {
    CString line;
    line.Format("%.2d\t%.4hX", int(i), family_.eepromWords[i]);
    SendDlgItemMessage(IDC_EEPROM_VALUES, LB_ADDSTRING, 0, LPARAM(LPCSTR(line)));
  }
}

void CEepromEditorDialog::LoadModule() {
  const LRESULT entry = SendDlgItemMessage(IDC_EEPROM_MODULE, CB_GETCURSEL, 0, 0);
  if (entry == CB_ERR) return;
  module_ = int(SendDlgItemMessage(IDC_EEPROM_MODULE, CB_GETITEMDATA, WPARAM(entry), 0));
  // Drawing is suspended while the lists refill and is restored, with a repaint, at the end.
  SetRedraw(FALSE);
  SendDlgItemMessage(IDC_EEPROM_VALUES, LB_RESETCONTENT, 0, 0);
  // File values loaded for the previous module are dropped, and Write file is disabled until a new
  // load.
  SendDlgItemMessage(IDC_EEPROM_FILE_VALUES, LB_RESETCONTENT, 0, 0);
  GetDlgItem(IDC_EEPROM_WRITE_FILE)->EnableWindow(FALSE);
  const BOOL hasWords = WordCount() != 0;
  for (int id : {IDC_EEPROM_CHANGE, IDC_EEPROM_LOAD, IDC_EEPROM_SAVE}) GetDlgItem(id)->EnableWindow(hasWords);
  // A module without words leaves every view at 0.
  word_ = 0;
  selected_ = 0;
  if (hasWords) {
    FillValues();
    SendDlgItemMessage(IDC_EEPROM_VALUES, LB_SETCURSEL, 0, 0);
    word_ = family_.eepromWords[0];
  }
  ShowWord(kEepromNoField);
  if (hasWords) GotoDlgCtrl(&hex_);
  SetRedraw(TRUE);
  Invalidate();
}

// skipField names the field the user is typing in; it is not rewritten, so its text and caret stay
// put. showing_ makes the EN_CHANGE handlers return while the other fields are set.
void CEepromEditorDialog::ShowWord(int skipField) {
  showing_ = true;
  for (int bit = 0; bit < 16; ++bit) {
    const bool set = usBITxy(word_, BYTE(bit), BYTE(bit)) != 0;
    CheckDlgButton(kEepromBitBox[bit], set ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kEepromBitBox[bit], set ? "1" : "0");
  }
  if (skipField != IDC_EEPROM_DEC) SetDlgItemInt(IDC_EEPROM_DEC, word_, FALSE);
  if (skipField != IDC_EEPROM_HEX) {
    CString hex;
    hex.Format("%.4hX", word_);
    hex_.SetValue(hex);
  }
  showing_ = false;
}

void CEepromEditorDialog::OnModuleChosen() { LoadModule(); }

void CEepromEditorDialog::OnWordChosen() {
  const LRESULT line = SendDlgItemMessage(IDC_EEPROM_VALUES, LB_GETCURSEL, 0, 0);
  // Ignores a cleared selection and any line past the module's word count.
  if (line == LB_ERR || line >= WordCount()) return;
  selected_ = WORD(line);
  word_ = family_.eepromWords[selected_];
  ShowWord(kEepromNoField);
}

void CEepromEditorDialog::OnHexTyped() {
  // Ignored while ShowWord fills the fields or before the hex field is subclassed. Text that does
  // not parse as hex, such as an empty field, counts as 0. "1F" sets word_ to 31, and the decimal
  // field then shows 31.
  if (showing_ || !hex_.m_hWnd) return;
  unsigned short value = 0;
  if (std::sscanf(hex_.GetValue(), "%hx", &value) != 1) value = 0;
  word_ = value;
  ShowWord(IDC_EEPROM_HEX);
}

// A text that is no word (empty, above 65535) changes nothing while it is
// typed; Change refuses it.
void CEepromEditorDialog::OnDecimalTyped() {
  if (showing_) return;
  BOOL ok = FALSE;
  const UINT value = GetDlgItemInt(IDC_EEPROM_DEC, &ok, FALSE);
  if (!ok || value > kEepromMaxValue) return;
  word_ = WORD(value);
  ShowWord(IDC_EEPROM_DEC);
}

// Rebuilds the whole word from all 16 boxes, so the clicked id is not needed.
void CEepromEditorDialog::OnBitClicked(UINT) {
  WORD value = 0;
  for (int bit = 0; bit < 16; ++bit) {
    const bool set = IsDlgButtonChecked(kEepromBitBox[bit]) == BST_CHECKED;
    SetDlgItemText(kEepromBitBox[bit], set ? "1" : "0");
    usxyBIT(&value, BYTE(bit), BYTE(bit), set ? 1 : 0);
  }
  word_ = value;
  ShowWord(kEepromNoField);
}

// The word written is the one the decimal field shows (hex and bits
// follow it), or none when that field holds no word.
void CEepromEditorDialog::OnChange() {
  if (WordCount() == 0) return;
  // UpdateData runs the range check in DoDataExchange; a refused value returns before anything is
  // written.
  if (!UpdateData(TRUE)) return;
  word_ = WORD(decimal_);
  changed = 1;
  // The driver error is checked right after the write. The list is then reread, the same line is
  // reselected, and word_ is taken from the reread words, so the views show the board's value.
  family_.WriteEepromWord(WORD(module_), selected_, word_);
  family_.CheckDriverError();
  SetRedraw(FALSE);
  FillValues();
  SendDlgItemMessage(IDC_EEPROM_VALUES, LB_SETCURSEL, selected_, 0);
  word_ = family_.eepromWords[selected_];
  ShowWord(kEepromNoField);
  SetRedraw(TRUE);
  Invalidate();
}

void CEepromEditorDialog::OnSave() {
  char path[MAX_PATH] = {};  // the file functions give back up to MAX_PATH characters
  const WORD result =
      SaveEepromValues(WordCount(), family_.eepromWords, EepromFileHeader(family_.eepromWords[0]), "", path);
  ShowEepromFileResult(result);
}

void CEepromEditorDialog::OnLoad() {
  // The file list is cleared and Write file is disabled before loading, so a load that goes wrong
  // leaves nothing to write.
  GetDlgItem(IDC_EEPROM_WRITE_FILE)->EnableWindow(FALSE);
  SendDlgItemMessage(IDC_EEPROM_FILE_VALUES, LB_RESETCONTENT, 0, 0);
  WORD words[kEepromSlots] = {};
  char path[MAX_PATH] = {};  // the file functions give back up to MAX_PATH characters
  const WORD result =
      LoadEepromValues(WordCount(), words, EepromFileHeader(family_.eepromWords[0]), "", path);
  // Stops when the result box reports something or the result is nonzero.
  if (ShowEepromFileResult(result) || result != 0) return;
  for (WORD i = 0; i < WordCount(); ++i) {
    CString line;
    line.Format("%hu\t%.4hX", i, words[i]);
    const LRESULT at = SendDlgItemMessage(IDC_EEPROM_FILE_VALUES, LB_ADDSTRING, 0, LPARAM(LPCSTR(line)));
    // Each line's item data holds the word itself, so Write file uses the numbers rather than
    // parsing the text.
    SendDlgItemMessage(IDC_EEPROM_FILE_VALUES, LB_SETITEMDATA, WPARAM(at), LPARAM(words[i]));
  }
  GetDlgItem(IDC_EEPROM_WRITE_FILE)->EnableWindow(TRUE);
}

void CEepromEditorDialog::OnWriteFile() {
  const LRESULT lines = SendDlgItemMessage(IDC_EEPROM_FILE_VALUES, LB_GETCOUNT, 0, 0);
  // Writes only when the file list has exactly one line per word of the current module.
  if (lines != WordCount()) return;
  for (LRESULT i = 0; i < lines; ++i) {
    const WORD word = WORD(SendDlgItemMessage(IDC_EEPROM_FILE_VALUES, LB_GETITEMDATA, WPARAM(i), 0));
    // Word i of the file goes to word i of the module, with the driver error checked after each
    // write. LoadModule then rereads the board.
    family_.WriteEepromWord(WORD(module_), WORD(i), word);
    family_.CheckDriverError();
  }
  LoadModule();
  changed = 1;
  GetDlgItem(IDC_EEPROM_WRITE_FILE)->EnableWindow(FALSE);
}

void CEepromEditorDialog::StepWord(int step) {
  const LRESULT count = SendDlgItemMessage(IDC_EEPROM_VALUES, LB_GETCOUNT, 0, 0);
  if (count <= 0) return;
  LRESULT line = SendDlgItemMessage(IDC_EEPROM_VALUES, LB_GETCURSEL, 0, 0) + step;
  line = std::max<LRESULT>(0, std::min<LRESULT>(count - 1, line));
  SendDlgItemMessage(IDC_EEPROM_VALUES, LB_SETCURSEL, WPARAM(line), 0);
  OnWordChosen();
}

void CEepromEditorDialog::StepModule(int step) {
  const LRESULT count = SendDlgItemMessage(IDC_EEPROM_MODULE, CB_GETCOUNT, 0, 0);
  if (count <= 0) return;
  // Same clamping for modules, followed by a full LoadModule of the new entry.
  LRESULT entry = SendDlgItemMessage(IDC_EEPROM_MODULE, CB_GETCURSEL, 0, 0) + step;
  entry = std::max<LRESULT>(0, std::min<LRESULT>(count - 1, entry));
  SendDlgItemMessage(IDC_EEPROM_MODULE, CB_SETCURSEL, WPARAM(entry), 0);
  LoadModule();
}

BOOL CEepromEditorDialog::PreTranslateMessage(MSG* msg) {
  // Arrow keys and Enter are taken only while the hex or decimal field has focus; Page Up and Page
  // Down work anywhere. Returning TRUE consumes the key, so the dialog does not handle Enter as
  // its default button.
  if (msg->message == WM_KEYDOWN) {
    const bool inField = msg->hwnd == hex_.m_hWnd || msg->hwnd == ::GetDlgItem(m_hWnd, IDC_EEPROM_DEC);
    switch (msg->wParam) {
      case VK_UP:
      case VK_DOWN:
        if (!inField) break;
        StepWord(msg->wParam == VK_UP ? -1 : 1);
        return TRUE;
      case VK_RETURN:
        if (!inField) break;
        OnChange();
        return TRUE;
      case VK_PRIOR:
      case VK_NEXT:
        StepModule(msg->wParam == VK_PRIOR ? -1 : 1);
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

void CEepromEditorDialog::OnHelp() { ShowHelpFile("ytn32.chm", "ytn32_help_eeprom.htm", 0); }
