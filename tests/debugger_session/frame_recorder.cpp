/*
 * A window stands in for the main frame and keeps each frame message it receives, in order of
 * arrival, as a FrameRecord. Frame messages are the 16 numbers starting at kFrameMessageBase, and
 * their payloads are turned into text inside the window procedure. The procedure is static and
 * finds its frame through g_fakeFrame, which the constructor sets and the destructor clears. Pump
 * marks messages that it dispatches itself as Posted; any other frame message reaching the window
 * is recorded as Sent. PumpUntil and WaitForMessage poll the queue in 1 ms steps.
 * ExpectFrameSequence compares records through Describe.
 */
#include "tests/debugger_session/frame_recorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "debugger/session/frame_messages.h"
#include "editor/view/sourcedebugport.h"
#include "platform/ui/application.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

namespace session_test {

namespace {

constexpr char kFakeFrameClass[] = "SessionTestFrame";
FakeFrame* g_fakeFrame = nullptr;

// A WM_WATCH_VALUE carries its type text in wParam and its value text in lParam, joined as
// "type|value". A stop becomes, for example, "prog.c:13@10038", and a null file gives ":13@10038".
// A null text pointer gives an empty string.
std::string PayloadText(UINT message, WPARAM wParam, LPARAM lParam) {
  auto text = [](LPARAM p) { return p ? std::string(reinterpret_cast<const char*>(p)) : std::string(); };
  switch (message) {
    case WM_OUTPUT_TEXT:
    case WM_DEBUG_FINISHED:
    case WM_CALLSTACK_TEXT:
    case WM_REGISTER_TEXT:
    case WM_WATCH_SELECTION:
      return text(lParam);
    case WM_WATCH_VALUE:
      return text(LPARAM(wParam)) + "|" + text(lParam);
    case WM_DISASSEMBLY_UPDATE:
      return Hex(uint32_t(lParam));
    case WM_STOP_LOCATION: {
      const auto* stop = reinterpret_cast<const StopLocation*>(lParam);
      return std::string(stop->file ? stop->file : "") + ":" + std::to_string(stop->line) + "@" +
             Hex(stop->address.Linear());
    }
    default:
      return "";
  }
}

// The names must stay in the order of the message numbers from kFrameMessageBase. Numbers outside
// the 16 give "other".
const char* MessageName(UINT message) {
  static const char* const kNames[] = {
      "WM_OUTPUT_TEXT",        "WM_DEBUG_FINISHED",      "WM_CALLSTACK_TEXT", "WM_STOP_LOCATION",
      "WM_WATCH_VALUE",        "WM_REGISTER_TEXT",       "WM_PROGRAM_END",    "WM_WATCH_SELECTION",
      "WM_DISASSEMBLY_UPDATE", "WM_DEBUG_ERROR_REQUEST", "WM_RUN_TO_CURSOR",  "WM_KERNEL_NO_ANSWER",
      "WM_BUILD_OK",           "WM_BUILD_UP_TO_DATE",    "WM_BUILD_FAILED",   "WM_SYSTEM_CRASHED"};
  return message >= kFrameMessageBase && message < kFrameMessageBase + 16
             ? kNames[message - kFrameMessageBase]
             : "other";
}

// One table row, for example `WM_DISASSEMBLY_UPDATE posted "10105"`. wParam is left out, so it
// never takes part in a comparison.
std::string Describe(const FrameRecord& r) {
  return std::string(MessageName(r.message)) + (r.delivery == Delivery::Sent ? " sent " : " posted ") + "\"" +
         r.text + "\"";
}

}  // namespace

FakeFrame::FakeFrame() {
  mirt_ui::EnsureApplication();
  // The class is registered once per process, and later frames reuse it.
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = &FakeFrame::Proc;
    wc.lpszClassName = kFakeFrameClass;
    RegisterClass(&wc);
    registered = true;
  }
  // This is set before the window is created, so frame messages sent during creation are already
  // routed. A second live FakeFrame would take the routing over from the first.
  g_fakeFrame = this;
  m_hwnd = CreateWindowEx(0, kFakeFrameClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

FakeFrame::~FakeFrame() {
  // Drains the queue while the window still exists, so posted messages still waiting are handled
  // by Proc and recorded.
  Pump();
  DestroyWindow(m_hwnd);
  g_fakeFrame = nullptr;
}

LRESULT FakeFrame::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // While no frame is live, or for numbers outside the frame range, messages go to DefWindowProc.
  if (g_fakeFrame && message >= kFrameMessageBase && message < kFrameMessageBase + 16) {
    g_fakeFrame->m_records.push_back({message,
                                      g_fakeFrame->m_dispatchingPosted ? Delivery::Posted : Delivery::Sent,
                                      PayloadText(message, wParam, lParam), wParam});
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void FakeFrame::Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // The flag is true only around this DispatchMessage. A frame message handled any other way
    // sees it false and counts as Sent.
    m_dispatchingPosted = true;
    DispatchMessage(&msg);
    m_dispatchingPosted = false;
  }
}

bool FakeFrame::PumpUntil(const std::function<bool()>& ready, DWORD ms) {
  // ready is checked after every pump and before the deadline test, so it is checked at least once
  // even with ms of 0.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    Pump();
    if (ready()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool FakeFrame::WaitForMessage(UINT message, DWORD ms) {
  // Only records that arrive after this call count; a matching message already recorded does not
  // end the wait.
  const size_t from = m_records.size();
  return PumpUntil(
      [&] {
        for (size_t i = from; i < m_records.size(); ++i)
          if (m_records[i].message == message) return true;
        return false;
      },
      ms);
}

std::vector<FrameRecord> FakeFrame::Take() {
  // Pumps first so that posted messages still queued are included. The swap leaves m_records empty
  // for the next Take.
  Pump();
  std::vector<FrameRecord> out;
  out.swap(m_records);
  return out;
}

void ExpectFrameSequence(const std::vector<FrameRecord>& got, const std::vector<FrameRecord>& want) {
  std::string g, w;
  for (const FrameRecord& r : got) g += Describe(r) + "\n";
  for (const FrameRecord& r : want) w += Describe(r) + "\n";
  // Comparing the joined rows makes a failure print both whole tables.
  EXPECT_EQ(g, w);
}

// Lower-case hex with no prefix, for example 0x10105 gives "10105". 16 bytes hold the 8 digits of
// any uint32_t and the terminator.
std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", v);
  return buf;
}

}  // namespace session_test
