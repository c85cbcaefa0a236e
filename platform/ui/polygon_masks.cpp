#include "platform/ui/polygon_masks.h"

#include <algorithm>
#include <cstddef>

namespace mirt_ui {

namespace {

// Shapes kept per thread, the most recent first.
constexpr size_t kKeptMasks = 16;
// A shape is kept when it has at most this many points and its bounds at
// most this many pixels: glyphs, not drawings.
constexpr size_t kMostPoints = 16;
constexpr int kMostPixels = 64 * 64;

struct KeptMask {
  Qt::FillRule rule = Qt::OddEvenFill;
  QSize size;
  std::vector<int> shape;  // per ring: its count, then its points from the bounds' corner
  QImage mask;
};

std::vector<int> ShapeOf(const std::vector<std::vector<QPoint>>& rings, const QPoint& corner) {
  std::vector<int> shape;
  for (const auto& ring : rings) {
    shape.push_back(static_cast<int>(ring.size()));
    for (const QPoint& p : ring) {
      shape.push_back(p.x() - corner.x());
      shape.push_back(p.y() - corner.y());
    }
  }
  return shape;
}

size_t PointCount(const std::vector<std::vector<QPoint>>& rings) {
  size_t n = 0;
  for (const auto& ring : rings) n += ring.size();
  return n;
}

}  // namespace

const QImage& KeptPolygonMask(const std::vector<std::vector<QPoint>>& rings, Qt::FillRule rule,
                              const QRect& bounds, const std::function<QImage()>& make) {
  thread_local std::vector<KeptMask> kept;
  thread_local QImage made;
  if (PointCount(rings) > kMostPoints || bounds.width() * bounds.height() > kMostPixels) {
    made = make();
    return made;
  }
  std::vector<int> shape = ShapeOf(rings, bounds.topLeft());
  auto same = [&](const KeptMask& k) {
    return k.rule == rule && k.size == bounds.size() && k.shape == shape;
  };
  auto it = std::find_if(kept.begin(), kept.end(), same);
  if (it == kept.end()) {
    if (kept.size() == kKeptMasks) kept.pop_back();
    kept.insert(kept.begin(), KeptMask{rule, bounds.size(), std::move(shape), make()});
  } else if (it != kept.begin()) {
    std::rotate(kept.begin(), it, it + 1);
  }
  return kept.front().mask;
}

}  // namespace mirt_ui
