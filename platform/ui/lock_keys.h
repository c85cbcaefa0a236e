// Private: the lock keys' state (Caps Lock, Num Lock, Scroll Lock) as the
// display's keyboard has it, whoever pressed them.
#pragma once

namespace mirt_ui {

// True with `lit` set when the display tells the lock key `vk`'s state
// (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL); false without such a display or key.
bool LockKeyLit(int vk, bool* lit);

}  // namespace mirt_ui
