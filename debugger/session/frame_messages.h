// The private messages through which the debugger's threads, the build
// reader and the source views report to the main frame. Sent messages may
// carry pointers to the sender's data; posted ones carry values only.
#pragma once

#include <cstdint>
#include <string>

#include "address/addr.h"
#include "platform/base/windef.h"

constexpr UINT kFrameMessageBase = 0x8000;  // WM_APP

constexpr UINT WM_OUTPUT_TEXT = kFrameMessageBase + 0;     // pane, text
constexpr UINT WM_DEBUG_FINISHED = kFrameMessageBase + 1;  // 0, text
constexpr UINT WM_CALLSTACK_TEXT = kFrameMessageBase + 2;  // 0, text
constexpr UINT WM_STOP_LOCATION = kFrameMessageBase + 3;   // 0, StopLocation*
constexpr UINT WM_WATCH_VALUE = kFrameMessageBase + 4;     // type text, value text
constexpr UINT WM_REGISTER_TEXT = kFrameMessageBase + 5;   // 0, text
constexpr UINT WM_PROGRAM_END = kFrameMessageBase + 6;     // posted
// + 7 WM_WATCH_SELECTION and + 10 WM_RUN_TO_CURSOR: the source view's
// (editor/view/sourcedebugport.h).
constexpr UINT WM_DISASSEMBLY_UPDATE = kFrameMessageBase + 8;    // posted, 0, linear address
constexpr UINT WM_DEBUG_ERROR_REQUEST = kFrameMessageBase + 9;   // 0, 0
constexpr UINT WM_KERNEL_NO_ANSWER = kFrameMessageBase + 11;     // posted
constexpr UINT WM_BUILD_OK = kFrameMessageBase + 12;             // 0, 0
constexpr UINT WM_BUILD_UP_TO_DATE = kFrameMessageBase + 13;     // 0, 0
constexpr UINT WM_BUILD_FAILED = kFrameMessageBase + 14;         // 0, 0
constexpr UINT WM_SYSTEM_CRASHED = kFrameMessageBase + 15;       // posted
constexpr UINT WM_BREAKPOINT_ANSWER = kFrameMessageBase + 16;    // 0, BreakpointAnswer*
constexpr UINT WM_STOP_WITHOUT_SOURCE = kFrameMessageBase + 17;  // 0, text: where it stands
constexpr UINT WM_ASSIGN_REFUSED = kFrameMessageBase + 18;  // assignment number, text: the debugger's words
constexpr UINT WM_TARGET_MEMORY_WRITTEN = kFrameMessageBase + 19;  // posted, length, linear address
// The first number after these: the frame numbers its own messages from here.
constexpr UINT kFrameMessageEnd = kFrameMessageBase + 20;

// Output panes named by WM_OUTPUT_TEXT's wParam.
constexpr WPARAM kOutputPaneBuild = 0;
constexpr WPARAM kOutputPaneDebug = 1;

// Where the program stopped; owned by the sender.
struct StopLocation {
  const char* file = nullptr;  // as the debug information names it; may be null
  int line = 0;                // 1-based, 0 when unknown
  CAddr address;
};

// A debugger's answer to a source breakpoint it was asked to set, in the
// order asked; owned by the sender.
struct BreakpointAnswer {
  int number = 0;                 // the debugger's own number; 0: none set
  int line = 0;                   // the line it chose, 0 when unknown
  const char* refusal = nullptr;  // why none was set
};

// What a breakpoint answer means for the marks and the list.
struct BreakpointOutcome {
  enum class Kind {
    kNone,     // nothing changes (the breakpoint went before its answer came)
    kPlaced,   // it stands on `line`: a mark on `markedLine` moves there
    kRefused,  // none was set: the mark on `markedLine` goes, `why` is told
  };
  Kind kind = Kind::kNone;
  std::string file;
  int markedLine = 0;
  int line = 0;
  std::string why;
};
