/*
 * Walks the top-level windows in the order TopLevels gives, taking the first that fits: a shown,
 * non-pop-up window of the thread for the front, the leaving window's owner before that, and for a
 * dialog the root window climbed past floating bars' frames to their owners.
 */
#include "platform/ui/next_active.h"

#include "platform/ui/window.h"
#include "platform/ui/window_kind.h"
#include "platform/ui/wnd_obj.h"

namespace mirt_ui {

namespace {

bool Shown(ThreadQueue* q, const WndPtr& w) {
  return w && w->queue == q && !w->parent && !w->destroying && (w->style & WS_VISIBLE);
}

bool TakesActivation(ThreadQueue* q, const WndPtr& w) {
  return Shown(q, w) && !(w->style & (WS_DISABLED | WS_MINIMIZE));
}

}  // namespace

HWND FrontWindow(ThreadQueue* q, HWND skip, FrontNeeds needs) {
  for (HWND h : TopLevels()) {
    auto w = h == skip ? nullptr : Find(h);
    if (!(needs == FrontNeeds::kEnabled ? TakesActivation(q, w) : Shown(q, w))) continue;
    if (KindOf(w->style, w->exStyle, w->owner != nullptr) != WindowKind::kPopup) return h;
  }
  return nullptr;
}

HWND NextActiveWindow(ThreadQueue* q, HWND leaving) {
  auto w = Find(leaving);
  if (w && w->owner && w->owner != leaving && TakesActivation(q, Find(w->owner))) return w->owner;
  return FrontWindow(q, leaving, FrontNeeds::kEnabled);
}

HWND DialogOwnerFor(HWND h) {
  HWND top = h ? GetAncestor(h, GA_ROOT) : nullptr;
  // Climbs owner after owner, so a frame owned by another frame ends at the first owner that is
  // not one.
  for (auto w = Find(top); w && w->owner && KindOf(w->style, w->exStyle, true) == WindowKind::kToolFrame;
       w = Find(top))
    top = w->owner;
  return top;
}

}  // namespace mirt_ui
