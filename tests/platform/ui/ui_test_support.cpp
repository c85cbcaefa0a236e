/*
 * Test helpers that build windows and images through the window layer, feed it synthesized Qt
 * input, and read back what was drawn. The input helpers find the widget behind a handle and
 * deliver the event with QApplication::sendEvent, so the event is handled before the helper
 * returns. Pixel reads use either the window's backing image or a capture of the whole window; the
 * capture is shifted by the frame so callers can work in client coordinates.
 */
#include "ui_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cstring>

#include "platform/ui/cdc.h"
#include "platform/ui/imagelist.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/application.h"
#include "platform/ui/gdi_obj.h"
#include "platform/ui/wnd_obj.h"

namespace ui_test {

void EnsureApp() { mirt_ui::EnsureApplication(); }

void MakeSquareImages(CWnd* wnd, CImageList& images, COLORREF first, COLORREF second) {
  // The list holds 16x16 images, with room for two at first and growing by one; ILC_MASK makes Add
  // build a mask from a colour key.
  images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1);
  CClientDC screen(wnd);
  CBitmap bitmap;
  // One 32x16 bitmap holds both squares side by side, and Add cuts it into two 16-pixel images.
  bitmap.CreateCompatibleBitmap(&screen, 32, 16);
  {
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 16, 16, first);
    dc.FillSolidRect(16, 0, 16, 16, second);
    // Selecting the old bitmap back takes ours out of the memory DC before that DC is destroyed at
    // the end of the block, so the bitmap is no longer selected anywhere when it is added.
    dc.SelectObject(old);
  }
  // Magenta is the mask key, so a square is masked only when its colour is magenta.
  images.Add(&bitmap, RGB(255, 0, 255));
}

std::string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  // The buffer has room for the text plus its terminator; a missing control gets a one-byte buffer
  // and yields an empty string.
  std::string text(item ? GetWindowTextLength(item) + 1 : 1, '\0');
  GetDlgItemText(dialog, id, text.data(), static_cast<int>(text.size()));
  // Cuts the string at the terminator GetDlgItemText wrote, dropping any unused tail.
  text.resize(std::strlen(text.c_str()));
  return text;
}

void PressButton(HWND dialog, int id) {
  // The button's own handle goes in lParam, as it does for a real click.
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
              reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::vector<std::string> TakeMessageBoxTexts() {
  std::vector<std::string> out;
  for (const auto& r : plat::MessageBoxRecords()) out.push_back(r.text);
  plat::ClearMessageBoxRecords();
  return out;
}

void Mouse(HWND h, int type, int x, int y, int button, int buttons, int modifiers) {
  QWidget* w = mirt_ui::WidgetOf(h);
  QPointF local(x, y);
  // The type, buttons and modifiers arrive as raw Qt enum values; the global position is the local
  // point mapped through the widget.
  QMouseEvent e(static_cast<QEvent::Type>(type), local, w->mapToGlobal(local),
                static_cast<Qt::MouseButton>(button), Qt::MouseButtons(buttons),
                Qt::KeyboardModifiers(modifiers));
  QApplication::sendEvent(w, &e);
}

void Key(HWND h, bool press, int qtKey, int modifiers, const std::string& text, bool autoRepeat) {
  QWidget* w = mirt_ui::WidgetOf(h);
  // The text is read as Latin-1 bytes, so the byte 0xE9 becomes U+00E9.
  QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::KeyboardModifiers(modifiers),
              QString::fromLatin1(text.c_str()), autoRepeat);
  QApplication::sendEvent(w, &e);
}

void Wheel(HWND h, int x, int y, int delta) {
  QWidget* w = mirt_ui::WidgetOf(h);
  const QPointF at(x, y);
  // The vertical angle delta carries the step; there is no pixel delta and no scroll phase.
  QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

COLORREF Pixel(HWND h, int x, int y) {
  QImage* img = mirt_ui::ImageOf(h);
  // Pending drawing is flushed into the image before the pixel is read.
  mirt_ui::FlushSurface(img);
  QRgb c = img->pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

QImage Picture(HWND h) { return mirt_ui::Capture(h); }

int RightmostInk(HWND h, int top, int bottom) {
  RECT client;
  GetClientRect(h, &client);
  return RightmostInk(h, top, bottom, client.right);
}

int RightmostInk(HWND h, int top, int bottom, int right) {
  // The capture covers the whole window, frame included; dx and dy shift client points into it.
  // For example, a window at (100, 50) with a 1-pixel border has its client origin at (101, 51),
  // so dx = dy = 1.
  const QImage picture = Picture(h);
  RECT window;
  GetWindowRect(h, &window);
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  const int dx = origin.x - window.left, dy = origin.y - window.top;
  const COLORREF paper = GetSysColor(COLOR_WINDOW);
  const QRgb background = qRgb(GetRValue(paper), GetGValue(paper), GetBValue(paper));
  // Columns are scanned from right - 1 leftward over rows top to bottom - 1, and the first column
  // with any pixel unlike the background is returned; the colour must match exactly.
  for (int x = right - 1; x >= 0; --x)
    for (int y = top; y < bottom; ++y)
      if (picture.pixel(x + dx, y + dy) != background) return x;
  return -1;
}

namespace {
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
}  // namespace

HWND MakeTop(int w, int h, DWORD style, WNDPROC proc) {
  EnsureApp();
  // The lambda runs once, on the first call, and registers the class.
  static bool registered = [] {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PlainProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "UiTestPlain";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  HWND hwnd = CreateWindowEx(0, "UiTestPlain", "test", style, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
  // The procedure is swapped in only after CreateWindowEx returns, so messages sent during
  // creation still go to PlainProc.
  if (proc) SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  return hwnd;
}

// The tops follow from starting at 0. With page 10, lastTop 40 and thumb 25 they are 0, 1, 11, 1,
// 25, 40, 40, 0, 25, 25: LINEUP at the top and LINEDOWN at the bottom each leave the top row
// unchanged.
std::vector<ScrollStep> ScrollSteps(int page, int lastTop, int thumb) {
  return {
      {SB_LINEUP, 0},
      {SB_LINEDOWN, 1},
      {SB_PAGEDOWN, 1 + page},
      {SB_PAGEUP, 1},
      {SB_THUMBTRACK, thumb},
      {SB_BOTTOM, lastTop},
      {SB_LINEDOWN, lastTop},
      {SB_TOP, 0},
      {SB_THUMBPOSITION, thumb},
      {SB_ENDSCROLL, thumb},
  };
}

}  // namespace ui_test
