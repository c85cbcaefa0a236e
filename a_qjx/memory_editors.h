// The memory tool's modal dialogs: the row editor ("Memory editor") and
// the dump range ("Save memory").
#pragma once
#include "a_qjx/memory_dump.h"
#include "platform/ui/afxdlg.h"

// True when [first, last] lies in the board's memory [memoryLow,
// memoryHigh) (a memoryHigh of 0xFFFFFFFF: its size is not known).
bool InBoardMemory(DWORD memoryLow, DWORD memoryHigh, DWORD first, DWORD last);
// Tells that a range or address lies outside the board's memory.
void ShowOutsideBoardMemory(DWORD memoryLow, DWORD memoryHigh);
// The address a text holds: 1 to 8 hex digits, blanks around them
// allowed; false for any other text.
bool ReadHexAddress(const CString& text, DWORD* address);
// Tells that a text is not a hex address.
void ShowNotHexAddress(const CString& text);

class CMemoryEditorDialog : public CDialog {
 public:
  CMemoryEditorDialog(const CString& startText, const CString& byteText, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;

  CString byteText;
  CString startText;
  // After OK: the bytes to write.
  BYTE bytes[8] = {};
  int byteCount = 0;

 protected:
  void OnOK() override;
  void OnHelp();
  DECLARE_MESSAGE_MAP()
};

class CSaveMemoryDialog : public CDialog {
 public:
  // A range is refused unless it lies in [memoryLow, memoryHigh).
  CSaveMemoryDialog(CWnd* parent, DWORD memoryLow, DWORD memoryHigh);
  void DoDataExchange(CDataExchange* dx) override;

  CString fileName;
  CString startText;
  CString stopText;
  int lineSize = 1;
  BOOL saveAddress = FALSE;
  // After OK: the parsed range.
  MemoryDumpRequest request;
  DWORD memoryLow, memoryHigh;

 protected:
  void OnOK() override;
  void OnBrowse();
  void OnHelp();
  DECLARE_MESSAGE_MAP()
};

// The tool's help page, shown by all three dialogs.
void ShowMemoryHelp();
