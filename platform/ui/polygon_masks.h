// The fill masks of small polygons drawn over and over (a scroll bar's
// arrows at each of its paints), kept for reuse: a mask is made once per
// shape and fill rule and found again wherever the shape is drawn. Private
// to the layer.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>
#include <vector>

namespace mirt_ui {

// The mask of `rings` (surface points, filled by `rule`)
// over `bounds`: one kept for the same shape at the same place within its
// bounds, else the one `make` gives, kept when the shape is small. The
// reference lasts until the next call on the thread.
const QImage& KeptPolygonMask(const std::vector<std::vector<QPoint>>& rings, Qt::FillRule rule,
                              const QRect& bounds, const std::function<QImage()>& make);

}  // namespace mirt_ui
