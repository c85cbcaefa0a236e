// Private: the lock keys' state (Caps Lock, Num Lock, Scroll Lock) as the
// display's keyboard has it, whoever pressed them.
#pragma once

namespace mirt_ui {

// True with `lit` set when the display tells the lock key `vk`'s state
// (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL); false without such a display or key.
// The display is asked once for all three until the next message is taken
// from the queue (a pass of the status bar's indicators is one question).
bool LockKeyLit(int vk, bool* lit);

// A message was taken from the queue: the lock keys are asked anew.
void NoteMessageTaken();

}  // namespace mirt_ui
