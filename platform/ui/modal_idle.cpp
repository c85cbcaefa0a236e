/*
 * Keeps the framework's one idle work and runs it for a modal loop once after each stretch of
 * input.
 */
#include "platform/ui/modal_idle.h"

#include "platform/base/winuser.h"

namespace mirt_ui {
namespace {
ModalIdleWork g_work = nullptr;
}  // namespace

void SetModalIdleWork(ModalIdleWork work) { g_work = work; }

void ModalIdle::Took(unsigned message) {
  if (message != WM_PAINT && message != WM_TIMER) due_ = true;
}

bool ModalIdle::RunIfDue() {
  if (!due_ || !g_work) return false;
  due_ = false;
  g_work();
  return true;
}

}  // namespace mirt_ui
