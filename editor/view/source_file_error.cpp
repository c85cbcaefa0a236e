/*
 * Turns the result code of an open or save into the text shown to the user, trying in turn the
 * editor's own text for the code, then the system file error's message, then a bare error number.
 * Reporting shows a message box only when that text is not empty.
 */
#include "editor/view/source_file_error.h"

#include <string>

#include "editor/editresult.h"
#include "platform/sys/cfile.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"

CString SourceFileErrorText(LPCSTR path, int code, LPCSTR keptCopy) {
  if (code == 0 || code == ERROR_CANCELLED) return CString();
  const CString name = path != nullptr ? path : "";
  // The folder is the reason, or the copy is where the old file is: named.
  if (code == EDIT_FOLDER_READ_ONLY || code == EDIT_OLD_FILE_KEPT) {
    // For these two codes the editor's text is a format with one string argument: the folder that
    // holds the file, or the kept copy, which is an empty string when no copy is named.
    const std::string place = code == EDIT_FOLDER_READ_ONLY
                                  ? plat::DirectoryPart(static_cast<LPCSTR>(name))
                                  : std::string(keptCopy != nullptr ? keptCopy : "");
    CString text;
    text.Format(EditResultText(code), place.c_str());
    return name + "\n" + text;
  }
  if (const char* text = EditResultText(code)) return name + "\n" + text;
  CFileException error(CFileException::OsErrorToException(code), code, name);
  char reason[512];
  // The file exception's message is returned as it stands, without the name put in front of it.
  if (error.m_cause != CFileException::none && error.GetErrorMessage(reason, sizeof reason)) return reason;
  char number[32];
  ::wsprintf(number, "%d", code);
  // When nothing else has a text, the name and the number are shown: code 1234 gives the name, a
  // line break and "Error 1234.".
  return name + "\nError " + number + ".";
}

void ReportSourceFileError(LPCSTR path, int code, LPCSTR keptCopy) {
  const CString text = SourceFileErrorText(path, code, keptCopy);
  if (!text.IsEmpty()) ::AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
