// The caret: drawn by inverting its rectangle on the window's image.
#include "platform/ui/caret.h"

#include <QPainter>
#include <algorithm>

#include "platform/ui/sysmetrics.h"

#include "platform/ui/gdi_obj.h"
#include "platform/ui/message.h"
#include "platform/ui/raster.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/window.h"

using namespace mirt_ui;

namespace mirt_ui {
namespace {

// The id of the blink timer. SetBlinkTimer finds the timer by its system flag, not by this id.
constexpr UINT_PTR kBlinkTimer = 0xCA7E7;

// Inverts the caret's pixels (its bitmap: where the bitmap is not black).
void Toggle(CaretState& c) {
  auto w = Find(c.hwnd);
  if (!w) return;
  // A window not shown gets no caret drawn (taking one off always works).
  if (!c.drawn && !IsWindowVisible(c.hwnd)) return;
  QImage& img = ImageReady(*w);
  FlushSurface(&img);
  QRect r(w->client.topLeft() + QPoint(c.pos.x, c.pos.y), QSize(c.width, c.height));
  // The caret is clipped to the client area and the image. ImageReadable then blanks any unfilled
  // part, so only written pixels are inverted.
  QRect vis = r & QRect(w->client.topLeft(), w->client.size()) & img.rect();
  ImageReadable(*w, vis);
  auto* bm = GdiAs<BitmapObj>(c.bitmap, OBJ_BITMAP);
  // A bitmap handle of 1 gives a gray caret: only pixels where x + y is even are inverted.
  uintptr_t gray = reinterpret_cast<uintptr_t>(c.bitmap) == 1;
  for (int y = vis.top(); y <= vis.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = vis.left(); x <= vis.right(); ++x) {
      QRgb mask = 0xFFFFFFu;
      if (bm) {
        int bx = x - r.left(), by = y - r.top();
        // Pixels beyond the caret bitmap's size are left alone.
        if (bx >= bm->image.width() || by >= bm->image.height()) continue;
        mask = reinterpret_cast<const QRgb*>(bm->image.constScanLine(by))[bx] & 0xFFFFFF;
      } else if (gray && ((x + y) & 1)) {
        continue;
      }
      // XOR on the RGB keeps alpha opaque, and a second Toggle restores the pixels exactly.
      line[x] = 0xFF000000u | ((line[x] ^ mask) & 0xFFFFFF);
    }
  }
  c.drawn = !c.drawn;
  ShowImage(*w, vis);
}

void SetBlinkTimer(ThreadQueue* q, bool on) {
  auto& t = q->timers;
  // Every system timer is removed and, if wanted, one is queued anew. Each call therefore restarts
  // the blink period, and an INFINITE blink time leaves no timer.
  t.erase(std::remove_if(t.begin(), t.end(), [](const QueueTimer& x) { return x.system; }), t.end());
  if (on && q->caretBlink != INFINITE)
    t.push_back(QueueTimer{nullptr, kBlinkTimer, q->caretBlink, nullptr,
                           std::chrono::steady_clock::now() + std::chrono::milliseconds(q->caretBlink),
                           true});
}

void Remove(CaretState& c) {
  if (c.drawn) Toggle(c);
}

void Draw(CaretState& c) {
  // Draws only when no hide is outstanding and the caret is not already on the image.
  if (!c.drawn && c.hideCount == 0) Toggle(c);
}

}  // namespace

void BlinkCaret() {
  CaretState& c = ThreadQueue::Current()->caret;
  // Blinking pauses while the caret is hidden or suspended.
  if (!c.hwnd || c.hideCount > 0) return;
  Toggle(c);
}

// The caret's window let go of its image or takes it back blank: the
// caret is on no image until drawn again.
void CaretImageGone(HWND h) {
  CaretState& c = ThreadQueue::Current()->caret;
  if (c.hwnd == h) c.drawn = false;
}

// Painting and scrolling take the caret off the image and put it back.
void CaretSuspend(HWND h) {
  CaretState& c = ThreadQueue::Current()->caret;
  if (c.hwnd != h) return;
  Remove(c);
  // Suspends nest with hides on the same count. Each CaretResume undoes one, and the caret returns
  // when the count reaches zero.
  c.hideCount++;
}

void CaretResume(HWND h) {
  CaretState& c = ThreadQueue::Current()->caret;
  if (c.hwnd != h || c.hideCount == 0) return;
  if (--c.hideCount == 0) Draw(c);
}

}  // namespace mirt_ui

BOOL CreateCaret(HWND h, HBITMAP bm, int w, int hh) {
  if (!IsWindow(h)) return FALSE;
  ThreadQueue* q = ThreadQueue::Current();
  DestroyCaret();
  CaretState& c = q->caret;
  c.hwnd = h;
  c.bitmap = bm;
  if (auto* b = GdiAs<BitmapObj>(bm, OBJ_BITMAP)) {
    w = b->image.width();
    hh = b->image.height();
  }
  // A missing bitmap and a nonpositive size fall back to the border metrics.
  c.width = w > 0 ? w : GetSystemMetrics(SM_CXBORDER);
  c.height = hh > 0 ? hh : GetSystemMetrics(SM_CYBORDER);
  c.pos = POINT{0, 0};
  // A new caret starts hidden once, so one ShowCaret is needed before it is drawn.
  c.hideCount = 1;
  c.drawn = false;
  return TRUE;
}

BOOL DestroyCaret() {
  ThreadQueue* q = ThreadQueue::Current();
  CaretState& c = q->caret;
  if (!c.hwnd) return FALSE;
  Remove(c);
  // The old caret comes off the image before its state is reset and its timer dropped.
  c = CaretState();
  SetBlinkTimer(q, false);
  return TRUE;
}

BOOL ShowCaret(HWND h) {
  ThreadQueue* q = ThreadQueue::Current();
  CaretState& c = q->caret;
  // A null h matches the caret's window. A ShowCaret without a matching hide fails.
  if (!c.hwnd || (h && h != c.hwnd) || c.hideCount == 0) return FALSE;
  if (--c.hideCount == 0) {
    Draw(c);
    SetBlinkTimer(q, true);
  }
  return TRUE;
}

BOOL HideCaret(HWND h) {
  ThreadQueue* q = ThreadQueue::Current();
  CaretState& c = q->caret;
  if (!c.hwnd || (h && h != c.hwnd)) return FALSE;
  Remove(c);
  c.hideCount++;
  SetBlinkTimer(q, false);
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  ThreadQueue* q = ThreadQueue::Current();
  CaretState& c = q->caret;
  if (!c.hwnd) return FALSE;
  // Moving to the same place does not redraw the caret or restart its blink.
  if (c.pos.x == x && c.pos.y == y) return TRUE;
  Remove(c);
  c.pos = POINT{x, y};
  Draw(c);
  if (c.hideCount == 0) SetBlinkTimer(q, true);  // restart: shown right after a move
  return TRUE;
}

BOOL GetCaretPos(LPPOINT p) {
  if (!p) return FALSE;
  *p = ThreadQueue::Current()->caret.pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return ThreadQueue::Current()->caretBlink; }

BOOL SetCaretBlinkTime(UINT ms) {
  ThreadQueue* q = ThreadQueue::Current();
  q->caretBlink = ms;
  if (q->caret.hwnd && q->caret.hideCount == 0) {
    // With INFINITE, SetBlinkTimer adds no timer, so the caret drawn here stays shown.
    if (ms == INFINITE) Draw(q->caret);  // a caret that does not blink stands shown
    SetBlinkTimer(q, true);
  }
  return TRUE;
}
