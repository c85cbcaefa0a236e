// Drawing through the layer gives control back with the upper halves of
// the vector registers clean: the toolkit's fills leave them in use, and
// SSE code run next (the C library's, ours) would wait on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/ui/cdc.h"
#include "platform/ui/cwnd.h"
#include "tests/support/vector_state_probe.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

// The side of the window, the fill and the memory bitmap.
constexpr int kSide = 600;
constexpr char kText[] = "a line of text drawn opaque";

// Fills the whole kSide square with a new brush, which is deleted afterwards.
void VectorStateFill(HDC dc) {
  HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x80, 0xC0));
  RECT r{0, 0, kSide, kSide};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void VectorStateText(HDC dc) {
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0xFF, 0xFF, 0xE0));
  // The length leaves out the string's terminator.
  ExtTextOut(dc, 10, 10, 0, nullptr, kText, static_cast<UINT>(sizeof kText - 1), nullptr);
}

// Paints go through the same fill and text as the direct cases, so the UpdateWindow case and the
// message-loop case draw the same things.
LRESULT CALLBACK VectorStatePaintProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  VectorStateFill(dc);
  VectorStateText(dc);
  EndPaint(h, &ps);
  return 0;
}

}  // namespace

TEST(VectorState, DrawingReturnsWithTheUpperHalvesClean) {
  EnsureApp();
  // Skips the test when the processor cannot report vector state; the probe itself is checked
  // before any drawing is judged.
  if (!mirt_test::CanTellVectorState()) GTEST_SKIP() << "the processor tells no vector state in use";
  ASSERT_TRUE(mirt_test::VectorProbeWorks());
  HWND wnd = MakeTop(kSide, kSide, WS_POPUP | WS_VISIBLE, VectorStatePaintProc);
  ASSERT_NE(wnd, nullptr);
  // Paints the window once before the cases, so the window starts out painted.
  UpdateWindow(wnd);
  const struct {
    const char* name;
    std::function<void()> draw;
  } kDrawings[] = {
      {"a fill in a window's DC",
       [wnd] {
         HDC dc = GetDC(wnd);
         VectorStateFill(dc);
         ReleaseDC(wnd, dc);
       }},
      {"opaque text in a window's DC",
       [wnd] {
         HDC dc = GetDC(wnd);
         VectorStateText(dc);
         ReleaseDC(wnd, dc);
       }},
      {"a fill in a memory DC",
       [] {
         // A memory DC with a 32-bit bitmap selected in it, so the fill runs without any window.
         // The old object is selected back before the DC and the bitmap are deleted.
         HDC dc = CreateCompatibleDC(nullptr);
         HBITMAP bm = CreateBitmap(kSide, kSide, 1, 32, nullptr);
         HGDIOBJ old = SelectObject(dc, bm);
         VectorStateFill(dc);
         SelectObject(dc, old);
         DeleteDC(dc);
         DeleteObject(bm);
       }},
      {"a paint by UpdateWindow",
       [wnd] {
         InvalidateRect(wnd, nullptr, TRUE);
         UpdateWindow(wnd);
       }},
      {"a paint by the message loop",
       [wnd] {
         // Invalidating queues a paint, and the loop below dispatches it together with anything
         // else waiting.
         InvalidateRect(wnd, nullptr, TRUE);
         MSG msg;
         while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
       }},
  };
  for (const auto& d : kDrawings) {
    SCOPED_TRACE(d.name);
    // The upper halves are cleared just before each drawing, so only that drawing's use counts.
    // The mask keeps the upper-half bits, and the full state is printed in hex when it fails.
    mirt_test::ClearUpperVectorHalves();
    d.draw();
    const std::uint64_t inUse = mirt_test::VectorStateInUse();
    EXPECT_EQ(inUse & mirt_test::kUpperVectorHalves, 0u) << "in use: 0x" << std::hex << inUse;
  }
  DestroyWindow(wnd);
}
