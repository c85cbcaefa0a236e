/*
 * Collects error trace lines in one shared list and shows them in the trace window. TraceError
 * formats a line and opens the window if none is open. Append then stores the line and hands it to
 * the watcher, if there is one.
 */
#include "ytn1/trace_list.h"

#include <cstdio>

#include "platform/ui/host_call.h"
#include "ytn1/settings_state.h"
#include "ytn1/trace_error_dialog.h"
#include "ytn1/ytn1.h"

namespace ytn1 {

TraceList& TraceList::Instance() {
  static TraceList list;
  return list;
}

void TraceList::Append(const std::string& line) {
  lines_.push_back(line);
  if (watcher_) watcher_->OnTraceLine(line);
}

}  // namespace ytn1

extern "C" WORD WINAPI TraceError(LPCSTR first, int number, LPCSTR second, DWORD code) {
  // With user mode 0 nothing is traced and no window opens.
  if (ytn1::Settings().userMode == 0) return 0;
  char line[512];
  std::snprintf(line, sizeof line, "%s [%d] %s Error: %lxh", first ? first : "", number, second ? second : "",
                (unsigned long)code);
  // The trace window is modeless: it lives where the layer serves a host's windows.
  mirt_ui::HostCall([&] {
    ytn1::TraceList& trace = ytn1::TraceList::Instance();
    if (!trace.IsOpen()) ytn1::CTraceErrorDialog::Open();
    // Creating the window can fail, so the line is appended only once an open window exists.
    if (trace.IsOpen()) trace.Append(line);
  });
  return 0;
}
