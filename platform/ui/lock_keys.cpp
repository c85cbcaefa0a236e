// The lock keys' state from the X server's keyboard indicators: a lock
// switched while another program had the keys, or before this one started,
// shows right.
#include "platform/ui/lock_keys.h"

#include <xcb/xcb.h>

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

}  // namespace

bool LockKeyLit(int vk, bool* lit) {
  int indicator = 0;
  for (const LockIndicator& l : kLockIndicators)
    if (l.vk == vk) indicator = l.indicator;
  xcb_connection_t* c = indicator ? DisplayConnection() : nullptr;
  if (!c) return false;
  xcb_get_keyboard_control_reply_t* reply =
      xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c), nullptr);
  if (!reply) return false;
  *lit = (reply->led_mask >> (indicator - 1)) & 1;
  std::free(reply);
  return true;
}

}  // namespace mirt_ui
