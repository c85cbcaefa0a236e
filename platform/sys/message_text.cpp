/*
 * Serves a fixed table of Win32 error numbers and their texts through FormatMessage, either into
 * the caller's buffer or into a malloc'd copy that LocalFree releases with free. SystemErrorText
 * calls FormatMessage with a 512-byte buffer and strips the line end and final periods so the text
 * fits inside a sentence.
 */
#include "platform/sys/message_text.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/winerror.h"

namespace {

struct Text {
  DWORD id;
  const char* text;
};

// Searched linearly, so ids need no order; with a duplicate id the first text wins.
const Text kTexts[] = {
    {0, "The operation completed successfully."},
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {4, "The system cannot open the file."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough storage is available to process this command."},
    {13, "The data is invalid."},
    {14, "Not enough storage is available to complete this operation."},
    {19, "The media is write protected."},
    {31, "A device attached to the system is not functioning."},
    {32, "The process cannot access the file because it is being used by another process."},
    {50, "The request is not supported."},
    {80, "The file exists."},
    {87, "The parameter is incorrect."},
    {109, "The pipe has been ended."},
    {112, "There is not enough space on the disk."},
    {121, "The semaphore timeout period has expired."},
    {183, "Cannot create a file when that file already exists."},
    {193, "%1 is not a valid Win32 application."},
    {232, "The pipe is being closed."},
    {267, "The directory name is invalid."},
    {995, "The I/O operation has been aborted because of either a thread exit or an application request."},
};

// nullptr for an id not in the table, which FormatMessage reports as ERROR_MR_MID_NOT_FOUND.
const char* Lookup(DWORD id) {
  for (const Text& t : kTexts)
    if (t.id == id) return t.text;
  return nullptr;
}

}  // namespace

DWORD FormatMessage(DWORD flags, LPCVOID, DWORD id, DWORD, LPSTR buffer, DWORD size, va_list*) {
  // Without FORMAT_MESSAGE_FROM_SYSTEM no text is found, so every other source fails like an
  // unknown number; source, language and arguments are ignored, so an insert such as %1 stays in
  // the text.
  const char* found = (flags & FORMAT_MESSAGE_FROM_SYSTEM) ? Lookup(id) : nullptr;
  if (!found || !buffer) {
    SetLastError(found ? ERROR_INVALID_PARAMETER : ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  std::string text = std::string(found) + "\r\n";
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    // Here size is not checked: buffer is taken as the address of a char pointer that receives the
    // copy.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    std::memcpy(copy, text.c_str(), text.size() + 1);
    *reinterpret_cast<char**>(buffer) = copy;
    return static_cast<DWORD>(text.size());
  }
  // The NUL must fit as well: "Access is denied." plus CR LF is 19 characters, so size must be at
  // least 20.
  if (size < text.size() + 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

HLOCAL LocalFree(HLOCAL mem) {
  std::free(mem);
  return nullptr;
}

namespace plat {

std::string SystemErrorText(DWORD code) {
  char text[512] = {};
  if (FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, text, sizeof text, nullptr) == 0)
    return "error " + std::to_string(code);
  std::string reason = text;
  // Drops every trailing CR, LF and period: "Access is denied.\r\n" becomes "Access is denied".
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
    reason.pop_back();
  return reason;
}

}  // namespace plat
