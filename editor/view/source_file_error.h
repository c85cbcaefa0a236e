// What a failed open or save of a source file tells the user: the file's
// name and why (the editor's own text for its codes, the file error's text
// for a system error). A cancelled step says nothing.
#pragma once

#include "platform/afx/afx.h"

// The message for `code` about `path`; empty when there is nothing to say.
// `keptCopy` names the copy EDIT_OLD_FILE_KEPT tells of.
CString SourceFileErrorText(LPCSTR path, int code, LPCSTR keptCopy = nullptr);
// Shows that message (exclamation icon), if any.
void ReportSourceFileError(LPCSTR path, int code, LPCSTR keptCopy = nullptr);
