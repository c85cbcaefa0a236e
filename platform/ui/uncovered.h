// Private: what a top-level window leaves on the screen (hidden, moved,
// shrunk, minimised, or a drag outline taken back) shows the layer's other
// windows there at once, also while the thread stays busy afterwards (a
// long walk over a text right after its dialog closed): the display would
// otherwise keep the window's picture there until the thread came back to
// its loop. Every path by which a top-level window leaves screen area goes
// through here.
#pragma once

#include <QRect>
#include <cstdint>

class QRegion;
class QWidget;

namespace mirt_ui {

// Who makes the change: the layer asks the display for it (a window manager
// makes it in its own time), or the display made it already (a window the
// manager moved or sized for a person's drag).
enum class ChangedBy { kLayer, kDisplay };
// Whether the window leaves its whole place (hidden, minimised: its frame
// goes) or a part of it (moved, sized: its frame stands elsewhere).
enum class Leaving { kWholly, kPartly };

// Where a shown top-level window stood on the screen (with its window
// manager's frame), and, when the layer asks for the change, that frame's
// native window (0: none of its own) and where the server had it.
struct Covered {
  QRect area;
  uint32_t frame = 0;
  QRect frameArea;
  Leaving leaving = Leaving::kWholly;
};
// Taken before the change (or as the window hides), with the window's
// rectangle before it (screen coordinates, without the manager's frame).
Covered CoveredBy(const QWidget* top, const QRect& before, ChangedBy by, Leaving leaving);
// The same for a shown window about to hide or be minimised, as it stands
// now; nothing for a window not shown.
Covered CoveredBy(const QWidget* top);

// Once the change was made or asked for: the display is told at once, and,
// once a window manager has made it too (its frame gone, or moved; waited
// for a short while), the layer's other shown top-level windows show their
// images where `gone` stood.
void ShowWhatItCovered(const Covered& covered, const QWidget* gone);

// The layer's shown top-level windows but `except` show their images within
// `area` (screen coordinates), as an exposure shows them again.
void ShowUnder(const QRegion& area, const QWidget* except);

}  // namespace mirt_ui
