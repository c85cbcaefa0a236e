// Private: what a top-level window covered shows again at once when it is
// hidden or goes, also while the thread stays busy afterwards (a long walk
// over a text right after its dialog closed): the display would otherwise
// keep the window's picture there until the thread came back to its loop.
#pragma once

#include <QRect>
#include <cstdint>

class QWidget;

namespace mirt_ui {

// Where a shown top-level window stands on the screen (with its window
// manager's frame), and that frame's native window (0: none of its own).
struct Covered {
  QRect area;
  uint32_t frame = 0;
};
// Taken before the window is hidden.
Covered CoveredBy(const QWidget* top);

// Once `gone` is hidden: the display is told at once, and, once a window
// manager has taken its frame away too (waited for a short while), the
// layer's other shown top-level windows show their images where it stood.
void ShowWhatItCovered(const Covered& covered, const QWidget* gone);

}  // namespace mirt_ui
