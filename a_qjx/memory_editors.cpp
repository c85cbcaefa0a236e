/*
 * Holds the memory tool's range and address checks and its two modal dialogs. OnOK in each dialog
 * parses the fields and refuses bad input with a message, leaving the dialog open. Only accepted
 * input reaches bytes, byteCount or request, which the caller reads after IDOK.
 */
#include "a_qjx/memory_editors.h"

#include <string>

#include "a_qjx/memory_view.h"
#include "a_qjx/tool_ids.h"
#include "platform/afx/afxres.h"
#include "ytn1/address_conversion.h"
#include "ytn1/prompt.h"
#include "ytn1/ytn1.h"

namespace {

constexpr int kSaveMemoryMaxLine = 65535;
constexpr DWORD kWholeAddressSpace = 0xFFFFFFFF;  // a board whose memory size is not known
constexpr const char* kSaveOutsideMemory = "The range must lie in the board's memory: %lX hex to %lX hex!";
constexpr const char* kNotHexAddress = "\"%s\" is not a hex address: please enter 1 to 8 hex digits.";
constexpr int kMaxAddressDigits = 8;
constexpr const char* kMemoryBytesRefused =
    "Please enter 1 to 8 bytes as hex numbers of 1 or 2 digits, separated by blanks.";

}  // namespace

bool InBoardMemory(DWORD memoryLow, DWORD memoryHigh, DWORD first, DWORD last) {
  // memoryHigh is exclusive. With low 0 and high 10000, last FFFF passes and 10000 is refused.
  // Only first is compared with low and only last with high, so callers must ensure first <= last.
  return first >= memoryLow && (memoryHigh == kWholeAddressSpace || last < memoryHigh);
}

void ShowOutsideBoardMemory(DWORD memoryLow, DWORD memoryHigh) {
  CString text;
  // Shows memoryHigh - 1, the last address that may be used.
  text.Format(kSaveOutsideMemory, (unsigned long)memoryLow, (unsigned long)(memoryHigh - 1));
  ytn1::ShowMessage(text, A_QJX_BOX_CAPTION, MB_OK | MB_ICONEXCLAMATION);
}

bool ReadHexAddress(const CString& text, DWORD* address) {
  CString digits = text;
  digits.TrimLeft();
  digits.TrimRight();
  // The length is checked after trimming, so nine digits are refused even if their value would fit
  // in a DWORD.
  if (!ytn1::IsHexText(digits) || digits.GetLength() > kMaxAddressDigits) return false;
  *address = ytn1::ReadHexText(digits);
  return true;
}

void ShowNotHexAddress(const CString& text) {
  CString message;
  message.Format(kNotHexAddress, static_cast<LPCSTR>(text));
  ytn1::ShowMessage(message, A_QJX_BOX_CAPTION, MB_OK | MB_ICONEXCLAMATION);
}

void ShowMemoryHelp() { ShowHelpFile("ytn32.chm", "ytn32_help_memory.htm", 0); }

BEGIN_MESSAGE_MAP(CMemoryEditorDialog, CDialog)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CMemoryEditorDialog::CMemoryEditorDialog(const CString& start, const CString& text, CWnd* parent)
    : CDialog(IDD_MEMORY_EDITOR, parent), byteText(text), startText(start) {}

void CMemoryEditorDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_MEMORY_BYTES, byteText);
  DDX_Text(dx, IDC_MEMORY_START, startText);
}

void CMemoryEditorDialog::OnOK() {
  // UpdateData fails when a field check such as the line-size range fails; the dialog then stays
  // open.
  if (!UpdateData(TRUE)) return;
  if (!ParseMemoryBytes(byteText, bytes, &byteCount)) {
    ytn1::ShowMessage(kMemoryBytesRefused, A_QJX_BOX_CAPTION, MB_OK | MB_ICONEXCLAMATION);
    // Puts the focus back in the bytes field so the user can correct it.
    GotoDlgCtrl(GetDlgItem(IDC_MEMORY_BYTES));
    return;
  }
  EndDialog(IDOK);
}

void CMemoryEditorDialog::OnHelp() { ShowMemoryHelp(); }

BEGIN_MESSAGE_MAP(CSaveMemoryDialog, CDialog)
ON_CONTROL(BN_CLICKED, IDC_SAVE_BROWSE, OnBrowse)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CSaveMemoryDialog::CSaveMemoryDialog(CWnd* parent, DWORD low, DWORD high)
    : CDialog(IDD_SAVE_MEMORY, parent), memoryLow(low), memoryHigh(high) {}

void CSaveMemoryDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_SAVE_FILE, fileName);
  DDX_Text(dx, IDC_SAVE_START, startText);
  DDX_Text(dx, IDC_SAVE_STOP, stopText);
  DDX_Text(dx, IDC_SAVE_LINE_SIZE, lineSize);
  // The line size must be between 1 and 65535, so the dump never divides by zero.
  DDV_MinMaxInt(dx, lineSize, 1, kSaveMemoryMaxLine);
  DDX_Check(dx, IDC_SAVE_ADDRESS, saveAddress);
}

void CSaveMemoryDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Each address field holds a hex address, or says which does not.
  const struct {
    const CString& text;
    DWORD* address;
    int field;
  } fields[] = {{startText, &request.start, IDC_SAVE_START}, {stopText, &request.stop, IDC_SAVE_STOP}};
  for (const auto& f : fields) {
    if (!ReadHexAddress(f.text, f.address)) {
      ShowNotHexAddress(f.text);
      GotoDlgCtrl(GetDlgItem(f.field));
      return;
    }
  }
  // A stop equal to start is accepted and dumps a single byte.
  if (request.stop < request.start) {
    ytn1::ShowMessage("Stop address must be larger than start address!", A_QJX_BOX_CAPTION, MB_OK);
    return;
  }
  // Beyond the board's memory there is nothing to read.
  if (!InBoardMemory(memoryLow, memoryHigh, request.start, request.stop)) {
    ShowOutsideBoardMemory(memoryLow, memoryHigh);
    return;
  }
  // Line size and address mode are copied only after every check has passed.
  request.lineSize = lineSize;
  request.addresses = saveAddress ? DumpAddresses::Write : DumpAddresses::Omit;
  EndDialog(IDOK);
}

// Only fills in the field; the name is read into fileName by DoDataExchange when OK is pressed.
void CSaveMemoryDialog::OnBrowse() {
  std::string path;
  if (ytn1::AskFileName(false, "*.*", "All files (*.*) |*.*||", &path))
    SetDlgItemText(IDC_SAVE_FILE, path.c_str());
}

void CSaveMemoryDialog::OnHelp() { ShowMemoryHelp(); }
