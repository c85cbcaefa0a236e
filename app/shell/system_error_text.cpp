/*
 * Fetches the system message for GetLastError into a 512-byte buffer, then trims trailing line
 * ends and periods.
 */
#include "app/shell/system_error_text.h"

#include "platform/base/winerror.h"
#include "platform/sys/message_text.h"

std::string LastSystemErrorText() {
  char text[512] = {};
  FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, GetLastError(), 0, text, sizeof text, nullptr);
  std::string out = text;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.')) out.pop_back();
  return out;
}
