// Images of windows nothing shows: a window hidden or minimised lets go of
// its large image and those of the windows within it, and takes them back,
// to be painted whole, as it shows again.
#include "platform/ui/window.h"
#include "platform/ui/wnd_obj.h"

namespace mirt_ui {

void LetGoOfImagesWithin(HWND h) {
  auto w = Find(h);
  if (!w) return;
  LetGoOfImage(*w);
  const std::vector<HWND> kids = w->children;
  for (HWND c : kids) LetGoOfImagesWithin(c);
}

void TakeBackImagesWithin(HWND h) {
  auto w = Find(h);
  if (!w) return;
  TakeBackImage(*w);
  const std::vector<HWND> kids = w->children;
  for (HWND c : kids)
    if (auto kid = Find(c); kid && (kid->style & WS_VISIBLE)) TakeBackImagesWithin(c);
}

}  // namespace mirt_ui
