// The lock keys' state from the X server's keyboard indicators: a lock
// switched while another program had the keys, or before this one started,
// shows right.
#include "platform/ui/lock_keys.h"

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "platform/base/winuser.h"
#include "platform/ui/x_display.h"

namespace mirt_ui {
namespace {

// The keyboard's indicators (LEDs) in the core protocol's numbering, one
// bit each from bit 0 for indicator 1.
struct LockIndicator {
  int vk;
  int indicator;
};
constexpr LockIndicator kLockIndicators[] = {{VK_CAPITAL, 1}, {VK_NUMLOCK, 2}, {VK_SCROLL, 3}};

// Messages taken from the queue so far, and the indicators as the display
// told them after the last of them (only the GUI thread asks the display).
std::atomic<uint64_t> g_messagesTaken{0};
struct Indicators {
  uint64_t asOf = ~uint64_t{0};
  uint32_t ledMask = 0;
};
Indicators g_indicators;

}  // namespace

void NoteMessageTaken() { g_messagesTaken.fetch_add(1, std::memory_order_relaxed); }

bool LockKeyLit(int vk, bool* lit) {
  int indicator = 0;
  for (const LockIndicator& l : kLockIndicators)
    if (l.vk == vk) indicator = l.indicator;
  xcb_connection_t* c = indicator ? DisplayConnection() : nullptr;
  if (!c) return false;
  const uint64_t taken = g_messagesTaken.load(std::memory_order_relaxed);
  if (g_indicators.asOf != taken) {
    xcb_get_keyboard_control_reply_t* reply =
        xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c), nullptr);
    if (!reply) return false;
    g_indicators = Indicators{taken, reply->led_mask};
    std::free(reply);
  }
  *lit = (g_indicators.ledMask >> (indicator - 1)) & 1;
  return true;
}

}  // namespace mirt_ui
