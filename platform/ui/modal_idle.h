// Idle work while a modal loop of the layer waits for input (a dialog, a
// message box, a file dialog): the framework installs its idle update, so
// the windows behind the modal one keep showing their state (the status
// bar's key indicators, enabled buttons) as the main loop's idle would.
#pragma once

namespace mirt_ui {

using ModalIdleWork = void (*)();
void SetModalIdleWork(ModalIdleWork work);

// One modal loop's idle: the work runs once each time the loop's queue has
// run empty after input, not again until more input came.
class ModalIdle {
 public:
  // A message was taken: the next empty queue runs the work again. Paints
  // and timers are not input.
  void Took(unsigned message);
  // The queue is empty: runs the work when due (true), else false and the
  // loop waits.
  bool RunIfDue();

 private:
  bool due_ = true;
};

}  // namespace mirt_ui
