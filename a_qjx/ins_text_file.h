// Installation files as text: read with CR LF (or CR) line ends as LF,
// each line ending in LF; written with every line end as CR LF.
#pragma once
#include <string>

#include "platform/base/cstring.h"
#include "platform/base/windef.h"

// False when the file cannot be read; `why` (when given) then says why, to
// follow the file's name in a message.
bool ReadInsText(LPCSTR path, CString* text, std::string* why = nullptr);
// Replaces the file in one step: a save that fails or is cut off leaves the
// old file whole.
bool WriteInsText(LPCSTR path, const CString& text);
// The text form of bytes as ReadInsText gives it.
CString InsTextOfBytes(const char* bytes, size_t size);
