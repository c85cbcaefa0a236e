#include "platform/ui/wnd_widget.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWindow>

#include "platform/base/vector_state.h"
#include "platform/ui/dropfiles.h"
#include "platform/ui/file_names.h"
#include "platform/ui/message.h"
#include "platform/ui/text1252.h"
#include "platform/ui/qt_input.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd_obj.h"

using namespace mirt_ui;

namespace mirt_ui {
void ApplyExternalGeometry(HWND h, const QRect& g);
}

namespace {
UINT ButtonMessage(Qt::MouseButton b, UINT left, UINT right, UINT middle) {
  if (b == Qt::RightButton) return right;
  if (b == Qt::MiddleButton) return middle;
  return left;
}
}  // namespace

WndWidget::WndWidget(HWND hwnd, QWidget* parent, bool topLevel) : QWidget(parent), hwnd_(hwnd) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::PreventContextMenu);
  if (topLevel) setAttribute(Qt::WA_DeleteOnClose, false);
}

void WndWidget::paintEvent(QPaintEvent* e) {
  // The window's image as it is: what it holds is what was drawn, blank
  // where nothing was yet. A paint still due redraws it and shows again.
  QPainter p(this);
  auto w = Find(hwnd_);
  if (!w) {
    for (const QRect& r : e->region()) p.fillRect(r, Qt::white);
    return;
  }
  const QImage& img = ImageShown(*w, e->region());
  for (const QRect& r : e->region()) {
    p.drawImage(r.topLeft(), img, r);
    const QRegion beyond = QRegion(r) - QRegion(img.rect());
    for (const QRect& b : beyond) p.fillRect(b, Qt::white);
  }
  plat::ClearUpperVectorState();
}

void WndWidget::mousePressEvent(QMouseEvent* e) {
  PostMouseInput(hwnd_, ButtonMessage(e->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN), e,
                 e->position().toPoint().x(), e->position().toPoint().y());
}

void WndWidget::mouseReleaseEvent(QMouseEvent* e) {
  PostMouseInput(hwnd_, ButtonMessage(e->button(), WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP), e,
                 e->position().toPoint().x(), e->position().toPoint().y());
}

void WndWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  PostMouseInput(hwnd_, ButtonMessage(e->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK), e,
                 e->position().toPoint().x(), e->position().toPoint().y());
}

void WndWidget::mouseMoveEvent(QMouseEvent* e) {
  PostMouseInput(hwnd_, WM_MOUSEMOVE, e, e->position().toPoint().x(), e->position().toPoint().y());
}

void WndWidget::wheelEvent(QWheelEvent* e) {
  PostWheelInput(hwnd_, e, e->position().toPoint().x(), e->position().toPoint().y());
}

bool WndWidget::eventFilter(QObject* watched, QEvent* e) {
  // The toolkit shows the window as soon as this returns: the paints due
  // come first, so that it shows them drawn (a frame first shown with its
  // bars, client and menu bar painted, not white where their paints were
  // still queued).
  if (e->type() != QEvent::Expose || watched != watchedNative_.data() || !hwnd_)
    return QWidget::eventFilter(watched, e);
  if (static_cast<QWindow*>(watched)->isExposed()) {
    if (isVisible()) PaintDueBeforeExposed(hwnd_);
  } else {
    // Unmapped (hidden, or minimised by the layer or a person): nothing
    // shows the window's images until it is exposed again.
    LetGoOfImagesWithin(hwnd_);
  }
  return QWidget::eventFilter(watched, e);
}

bool WndWidget::event(QEvent* e) {
  if (e->type() == QEvent::WinIdChange && isWindow()) {
    QWindow* native = windowHandle();
    if (native && native != watchedNative_.data()) {
      native->installEventFilter(this);
      watchedNative_ = native;
    }
  }
  // Keys belong to the thread's focus window, also while the native window
  // the desktop gave them to is disabled (the owner of a modal dialog that
  // the window manager has not focused yet): Qt would drop them.
  if (!isEnabled() && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
    PostKeyInput(hwnd_, static_cast<QKeyEvent*>(e), e->type() == QEvent::KeyPress);
    return true;
  }
  // A press on a disabled top-level window (or within one) goes to the
  // queue as well, which drops it and brings the window that runs modal
  // forward (Qt would drop it, after giving the pressed window the
  // keyboard). A disabled control in an enabled window takes no press.
  if (!window()->isEnabled() &&
      (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
    mousePressEvent(static_cast<QMouseEvent*>(e));
    return true;
  }
  return QWidget::event(e);
}

namespace {

// The local files of a drag; empty when it carries none.
std::vector<std::string> WidgetDroppedFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths.push_back(FileSystemNameOfUrl(url));
  return paths;
}

bool WidgetAcceptsFiles(HWND h) {
  for (; h; h = GetParent(h))
    if (GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) return true;
  return false;
}

}  // namespace

void WndWidget::dragEnterEvent(QDragEnterEvent* e) {
  if (WidgetAcceptsFiles(hwnd_) && !WidgetDroppedFiles(e->mimeData()).empty())
    e->acceptProposedAction();
  else
    e->ignore();
}

void WndWidget::dragMoveEvent(QDragMoveEvent* e) {
  if (WidgetAcceptsFiles(hwnd_))
    e->acceptProposedAction();
  else
    e->ignore();
}

void WndWidget::dropEvent(QDropEvent* e) {
  std::vector<std::string> paths = WidgetDroppedFiles(e->mimeData());
  QPoint at = mapToGlobal(e->position().toPoint());
  POINT point{at.x(), at.y()};
  ScreenToClient(hwnd_, &point);
  if (hwnd_ && !paths.empty() && mirt_ui::DropFiles(hwnd_, paths, point))
    e->acceptProposedAction();
  else
    e->ignore();
}

void WndWidget::keyPressEvent(QKeyEvent* e) { PostKeyInput(hwnd_, e, true); }
void WndWidget::keyReleaseEvent(QKeyEvent* e) { PostKeyInput(hwnd_, e, false); }
void WndWidget::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void WndWidget::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (hwnd_) PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void WndWidget::resizeEvent(QResizeEvent*) {
  if (!applying && hwnd_ && isWindow()) ApplyExternalGeometry(hwnd_, geometry());
}

void WndWidget::moveEvent(QMoveEvent*) {
  if (!applying && hwnd_ && isWindow()) ApplyExternalGeometry(hwnd_, geometry());
}
