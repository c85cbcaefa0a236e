/*
 * Compares the screen as the program shows it with the screen after it repaints every window
 * whole, pixel by pixel. The difference picture starts as a copy of the repainted screen: pixels
 * that agree are paled and differing ones painted red. The three pictures are saved, and a count
 * with the first differing pixel returned, only when some pixel differs. The windows named for
 * that pixel come from a state synced before either screen was read, so they are where the shown
 * screen has them.
 */
#include "tests/support/screen_compare.h"

#include <QColor>
#include <QImage>
#include <QString>

#include "tests/support/test_support.h"

namespace mirt_test {
namespace {

constexpr QRgb kDifferingPixel = 0xFFFF0000u;
constexpr int kSamePixelLighter = 150;  // the pixels that agree, paler in the difference picture

// The visible windows under a point, outermost first.
std::string WindowsUnder(const ProgramState& state, int x, int y) {
  std::string under;
  for (const WindowState& w : state.windows)
    if (w.visible && w.rect.Contains(x, y)) under += " " + w.className + "#" + std::to_string(w.id);
  return under;
}

}  // namespace

std::string DifferenceFromWholeRepaint(RealDisplay& display, const std::string& name) {
  display.MoveTo(0, RealDisplay::kScreenHeight - 1);
  display.SyncCaretsSteady();  // a caret's blink is no difference
  // Synced with the window manager after the carets stop, so the window list matches the screen
  // read next.
  const ProgramState before = display.SyncWithWindowManager();
  const QImage shown = display.Screen();
  display.SyncRepaintedWhole();
  const QImage repainted = display.Screen();
  if (shown.isNull() || repainted.isNull()) return "the screen could not be read";
  if (shown.size() != repainted.size()) return "the screen changed its size";
  QImage difference = repainted.copy();
  long long differ = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < shown.height(); ++y) {
    // Screen gives 32-bit 0xFFRRGGBB pixels, so each scan line is read as QRgb values.
    const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(repainted.constScanLine(y));
    auto* d = reinterpret_cast<QRgb*>(difference.scanLine(y));
    for (int x = 0; x < shown.width(); ++x) {
      if (a[x] == b[x]) {
        // Factor 150 makes an agreeing pixel half again as bright, so the red ones stand out.
        d[x] = QColor::fromRgb(b[x]).lighter(kSamePixelLighter).rgb();
        continue;
      }
      // The first differing pixel in scan order: the topmost row that differs, and within it the
      // leftmost pixel.
      if (differ++ == 0) firstX = x, firstY = y;
      d[x] = kDifferingPixel;
    }
  }
  // An empty string means no difference, and then no picture is written.
  if (differ == 0) return "";
  shown.save(QString::fromStdString(PicturePath(name + "_shown")));
  repainted.save(QString::fromStdString(PicturePath(name + "_repainted")));
  difference.save(QString::fromStdString(PicturePath(name + "_difference")));
  return std::to_string(differ) + " pixels differ from a whole repaint, the first at " +
         std::to_string(firstX) + "," + std::to_string(firstY) + " in" +
         WindowsUnder(before, firstX, firstY) + "; pictures " + name + "_*";
}

}  // namespace mirt_test
