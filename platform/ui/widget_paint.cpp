// WM_PAINT of a window whose content is a Qt widget.
#include <QPainter>
#include <QWidget>

#include "platform/ui/paint.h"
#include "platform/ui/wnd_obj.h"

namespace mirt_ui {

void PaintWidgetIntoImage(HWND h, QWidget* widget) {
  PAINTSTRUCT ps;
  BeginPaint(h, &ps);
  WndPtr w = Find(h);
  QImage* image = ImageOf(h);
  if (w && image && !image->isNull()) {
    QPainter painter(image);
    widget->render(&painter, w->client.topLeft(), QRegion(), QWidget::DrawChildren);
  }
  EndPaint(h, &ps);
}

}  // namespace mirt_ui
