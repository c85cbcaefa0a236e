/*
 * Turns the thread's last error code into system message text with FormatMessage and shows it
 * together with the API name. It must run right after the failing call, before another call
 * changes GetLastError.
 */
#include "debugger/session/api_error.h"

#include "platform/base/cstring.h"
#include "platform/base/winerror.h"
#include "platform/sys/message_text.h"
#include "platform/sys/msgbox.h"

void DisplayApiError(LPCSTR apiName) {
  DWORD code = GetLastError();
  LPSTR message = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer in
  // message, hence the cast of &message and the later LocalFree.
  FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&message), 0, nullptr);
  CString text;
  text.Format("ERROR: API    = %s.\nerror code    = %d.\nmessage       = %s.\n", apiName, code,
              message ? message : "");
  if (text.GetLength() > 511) text = text.Left(511);
  MessageBox(nullptr, text, "Error", MB_OK | MB_ICONEXCLAMATION);
  if (message) LocalFree(message);
}
