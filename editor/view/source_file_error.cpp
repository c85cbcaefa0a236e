#include "editor/view/source_file_error.h"

#include "editor/editresult.h"
#include "platform/sys/cfile.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"

CString SourceFileErrorText(LPCSTR path, int code) {
  if (code == 0 || code == ERROR_CANCELLED) return CString();
  const CString name = path != nullptr ? path : "";
  // The folder is the reason: it is named.
  if (code == EDIT_FOLDER_READ_ONLY) {
    CString text;
    text.Format(EditResultText(code), plat::DirectoryPart(static_cast<LPCSTR>(name)).c_str());
    return name + "\n" + text;
  }
  if (const char* text = EditResultText(code)) return name + "\n" + text;
  CFileException error(CFileException::OsErrorToException(code), code, name);
  char reason[512];
  if (error.m_cause != CFileException::none && error.GetErrorMessage(reason, sizeof reason)) return reason;
  char number[32];
  ::wsprintf(number, "%d", code);
  return name + "\nError " + number + ".";
}

void ReportSourceFileError(LPCSTR path, int code) {
  const CString text = SourceFileErrorText(path, code);
  if (!text.IsEmpty()) ::AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
