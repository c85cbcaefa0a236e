// Drawing: raster operations, monochrome conversions, brushes, 3-D edges,
// drawing outside WM_PAINT, scrolling and the caret, on backing images.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <functional>
#include <string>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ui/cdc.h"
#include "platform/ui/cwnd.h"
#include "platform/ui/menu.h"
#include "platform/ui/wnd_obj.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

constexpr COLORREF kS = RGB(0xF0, 0x0F, 0x33);  // source
constexpr COLORREF kD = RGB(0xCC, 0xAA, 0x55);  // destination
constexpr COLORREF kP = RGB(0x99, 0x3C, 0xA5);  // pattern

// A memory DC with a w x h colour bitmap filled with one colour.
struct MemDC {
  HDC dc;
  HBITMAP bm;
  HGDIOBJ old;
  MemDC(int w, int h, COLORREF fill, bool mono = false) {
    dc = CreateCompatibleDC(nullptr);
    bm = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bm);
    HBRUSH b = CreateSolidBrush(fill);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~MemDC() {
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
  }
};

COLORREF Bits(COLORREF c) { return c & 0xFFFFFF; }

class GdiTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApp(); }
};

TEST_F(GdiTest, TernaryRasterOperationsCombinePatternSourceAndDestination) {
  struct Case {
    const char* name;
    DWORD rop;
    COLORREF want;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, kS},
      {"SRCAND", SRCAND, kS & kD},
      {"SRCPAINT", SRCPAINT, kS | kD},
      {"SRCINVERT", SRCINVERT, kS ^ kD},
      {"SRCERASE", SRCERASE, kS & Bits(~kD)},
      {"NOTSRCCOPY", NOTSRCCOPY, Bits(~kS)},
      {"NOTSRCERASE", NOTSRCERASE, Bits(~(kS | kD))},
      {"MERGECOPY", MERGECOPY, kP & kS},
      {"MERGEPAINT", MERGEPAINT, Bits(~kS) | kD},
      {"PATCOPY", PATCOPY, kP},
      {"PATPAINT", PATPAINT, kP | Bits(~kS) | kD},
      {"PATINVERT", PATINVERT, kP ^ kD},
      {"DSTINVERT", DSTINVERT, Bits(~kD)},
      {"BLACKNESS", BLACKNESS, 0},
      {"WHITENESS", WHITENESS, 0xFFFFFF},
      {"DSna 0x220326", 0x220326, kD & Bits(~kS)},
      {"PSDPxax 0xB8074A", 0xB8074A, ((kD ^ kP) & kS) ^ kP},
      {"DSPDxax 0xE20746", 0xE20746, ((kP ^ kD) & kS) ^ kD},
  };
  for (const Case& c : cases) {
    MemDC src(4, 4, kS), dst(4, 4, kD);
    HBRUSH b = CreateSolidBrush(kP);
    HGDIOBJ ob = SelectObject(dst.dc, b);
    ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, c.rop)) << c.name;
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), c.want) << c.name;
    EXPECT_EQ(GetPixel(dst.dc, 2, 2), c.want) << c.name;
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), kD) << c.name << ": outside the block";
    EXPECT_EQ(GetPixel(dst.dc, 3, 3), kD) << c.name << ": outside the block";
    SelectObject(dst.dc, ob);
    DeleteObject(b);
  }
}

TEST_F(GdiTest, EveryBinaryRasterOperationOfAPen) {
  const COLORREF P = kP, D = kD;
  COLORREF want[16] = {0,
                       Bits(~(P | D)),
                       Bits(~P) & D,
                       Bits(~P),
                       P & Bits(~D),
                       Bits(~D),
                       P ^ D,
                       Bits(~(P & D)),
                       P & D,
                       Bits(~(P ^ D)),
                       D,
                       Bits(~P) | D,
                       P,
                       P | Bits(~D),
                       P | D,
                       0xFFFFFF};
  for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
    MemDC dst(8, 3, D);
    HPEN pen = CreatePen(PS_SOLID, 1, P);
    HGDIOBJ op = SelectObject(dst.dc, pen);
    SetROP2(dst.dc, rop);
    MoveToEx(dst.dc, 1, 1, nullptr);
    LineTo(dst.dc, 6, 1);
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), want[rop - 1]) << "R2 " << rop;
    EXPECT_EQ(GetPixel(dst.dc, 5, 1), want[rop - 1]) << "R2 " << rop;
    EXPECT_EQ(GetPixel(dst.dc, 6, 1), D) << "R2 " << rop << ": the last point is not drawn";
    SelectObject(dst.dc, op);
    DeleteObject(pen);
  }
}

// Lines across and down, each way, through a clip of two rectangles: every
// pixel from the start to the end point (not the end point itself) that the
// clip leaves is drawn, and no other.
TEST_F(GdiTest, StraightLinesDrawThePixelsTheirClipLeaves) {
  constexpr int kSize = 12;
  constexpr COLORREF kGround = RGB(255, 255, 255), kInk = RGB(0x20, 0x40, 0x80);
  const RECT kHole{4, 0, 7, kSize};      // the clip is the surface less this band across...
  const RECT kHoleDown{0, 4, kSize, 7};  // ...or down
  struct Case {
    const char* name;
    POINT from, to;
    const RECT* hole;
  } cases[] = {
      {"across to the right", {1, 5}, {11, 5}, &kHole},
      {"across to the left", {11, 5}, {1, 5}, &kHole},
      {"down", {5, 1}, {5, 11}, &kHoleDown},
      {"up", {5, 11}, {5, 1}, &kHoleDown},
      {"across along the hole", {0, 5}, {12, 5}, &kHoleDown},
  };
  for (const Case& c : cases) {
    MemDC dst(kSize, kSize, kGround);
    ExcludeClipRect(dst.dc, c.hole->left, c.hole->top, c.hole->right, c.hole->bottom);
    HPEN pen = CreatePen(PS_SOLID, 1, kInk);
    HGDIOBJ old = SelectObject(dst.dc, pen);
    MoveToEx(dst.dc, c.from.x, c.from.y, nullptr);
    LineTo(dst.dc, c.to.x, c.to.y);
    SelectObject(dst.dc, old);
    DeleteObject(pen);
    SelectClipRgn(dst.dc, nullptr);
    const bool across = c.from.y == c.to.y;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const int along = across ? x : y, from = across ? c.from.x : c.from.y, to = across ? c.to.x : c.to.y;
        const bool onLine = (across ? y == c.from.y : x == c.from.x) &&
                            (from < to ? along >= from && along < to : along <= from && along > to);
        const POINT p{x, y};
        const bool clipped = PtInRect(c.hole, p);
        EXPECT_EQ(GetPixel(dst.dc, x, y), onLine && !clipped ? kInk : kGround)
            << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(GdiTest, ColourToMonochromeUsesTheSourceBackgroundColour) {
  MemDC src(3, 1, RGB(255, 0, 255)), mono(3, 1, RGB(0, 0, 0), true);
  SetPixel(src.dc, 1, 0, RGB(0, 128, 0));
  SetPixel(src.dc, 2, 0, RGB(255, 255, 255));
  SetBkColor(src.dc, RGB(255, 0, 255));
  BitBlt(mono.dc, 0, 0, 3, 1, src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mono.dc, 0, 0), RGB(255, 255, 255));  // the background colour: 1
  EXPECT_EQ(GetPixel(mono.dc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mono.dc, 2, 0), RGB(0, 0, 0));  // white but not the background
}

TEST_F(GdiTest, MonochromeToColourUsesTheDestinationTextAndBackgroundColours) {
  MemDC mono(2, 1, RGB(0, 0, 0), true), dst(2, 1, RGB(1, 2, 3));
  SetPixel(mono.dc, 1, 0, RGB(255, 255, 255));
  SetTextColor(dst.dc, RGB(200, 0, 0));
  SetBkColor(dst.dc, RGB(0, 0, 200));
  BitBlt(dst.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(0, 0, 200));
}

TEST_F(GdiTest, TransparentMaskBlitLeavesTheMaskedPixels) {
  // The toolbar technique: dst AND mask, then OR the image (black where masked).
  MemDC img(2, 1, RGB(0, 0, 0)), mask(2, 1, RGB(0, 0, 0), true), dst(2, 1, RGB(10, 20, 30));
  SetPixel(img.dc, 0, 0, RGB(255, 0, 0));
  SetPixel(mask.dc, 1, 0, RGB(255, 255, 255));  // pixel 1 is transparent
  SetTextColor(dst.dc, RGB(0, 0, 0));
  SetBkColor(dst.dc, RGB(255, 255, 255));
  BitBlt(dst.dc, 0, 0, 2, 1, mask.dc, 0, 0, SRCAND);
  BitBlt(dst.dc, 0, 0, 2, 1, img.dc, 0, 0, SRCPAINT);
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(10, 20, 30));
}

TEST_F(GdiTest, PatternAndHatchBrushesRepeatFromTheBrushOrigin) {
  WORD bits[8] = {0x80, 0, 0, 0, 0, 0, 0, 0};  // one white pixel at (0,0)
  HBITMAP pat = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH pb = CreatePatternBrush(pat);
  MemDC dst(16, 16, RGB(0, 0, 0));
  SetTextColor(dst.dc, RGB(0, 255, 0));
  SetBkColor(dst.dc, RGB(0, 0, 255));
  RECT all{0, 0, 16, 16};
  FillRect(dst.dc, &all, pb);
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 255));  // 1 bits: background colour
  EXPECT_EQ(GetPixel(dst.dc, 8, 8), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(0, 255, 0));  // 0 bits: text colour
  SetBrushOrgEx(dst.dc, 1, 0, nullptr);
  FillRect(dst.dc, &all, pb);
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(0, 0, 255));
  DeleteObject(pb);
  DeleteObject(pat);

  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
  SetBrushOrgEx(dst.dc, 0, 0, nullptr);
  SetBkMode(dst.dc, TRANSPARENT);
  HBRUSH black = CreateSolidBrush(0);
  FillRect(dst.dc, &all, black);
  SelectObject(dst.dc, hatch);
  PatBlt(dst.dc, 0, 0, 16, 16, PATCOPY);
  EXPECT_EQ(GetPixel(dst.dc, 0, 5), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 5, 8), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 5, 5), RGB(0, 0, 0));  // transparent background
  SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(hatch);
  DeleteObject(black);
}

TEST_F(GdiTest, EdgesAndThreeDRectanglesUseTheSystemColours) {
  MemDC d(10, 10, RGB(1, 1, 1));
  RECT r{0, 0, 10, 10};
  DrawEdge(d.dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.bottom, 8);
  EXPECT_EQ(GetPixel(d.dc, 0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(GetPixel(d.dc, 9, 9), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(GetPixel(d.dc, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(GetPixel(d.dc, 8, 8), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(GetPixel(d.dc, 5, 5), RGB(1, 1, 1));

  CDC* dc = CDC::FromHandle(d.dc);
  dc->Draw3dRect(0, 0, 10, 10, RGB(255, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(d.dc, 0, 8), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(d.dc, 9, 0), RGB(0, 0, 255));  // the top right belongs to the bottom right
  EXPECT_EQ(GetPixel(d.dc, 0, 9), RGB(0, 0, 255));

  RECT b{0, 0, 10, 10};
  DrawFrameControl(d.dc, &b, DFC_BUTTON, DFCS_BUTTONPUSH);
  EXPECT_EQ(GetPixel(d.dc, 5, 5), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(d.dc, 9, 9), GetSysColor(COLOR_3DDKSHADOW));
  RECT chk{0, 0, 10, 10};
  DrawFrameControl(d.dc, &chk, DFC_BUTTON, DFCS_BUTTONCHECK);
  EXPECT_EQ(GetPixel(d.dc, 0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(GetPixel(d.dc, 4, 4), GetSysColor(COLOR_WINDOW));
}

// A polygon drawn again, elsewhere or after another of the same size (a
// scroll bar's arrows, each paint), fills its own shape by its own rule.
TEST_F(GdiTest, APolygonDrawnAgainFillsItsOwnShapeByItsOwnRule) {
  constexpr int kCell = 30;
  constexpr int kRounds = 3;
  const std::vector<POINT> kStar = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  const struct {
    const char* name;
    std::vector<POINT> points;
    int fill;
    std::vector<POINT> in, out;
  } cases[] = {
      {"pointing down", {{0, 0}, {20, 0}, {10, 10}}, ALTERNATE, {{10, 2}}, {{2, 8}, {10, 12}}},
      {"pointing up, same size", {{0, 10}, {20, 10}, {10, 0}}, ALTERNATE, {{10, 8}}, {{2, 2}}},
      {"star, alternate", kStar, ALTERNATE, {{10, 3}}, {{10, 10}}},
      {"star, winding", kStar, WINDING, {{10, 3}, {10, 10}}, {{1, 1}}},
  };
  const int count = static_cast<int>(std::size(cases));
  MemDC d(kCell * count, kCell * kRounds, RGB(255, 255, 255));
  HGDIOBJ oldPen = SelectObject(d.dc, GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
  for (int round = 0; round < kRounds; ++round) {
    for (int k = 0; k < count; ++k) {
      std::vector<POINT> at = cases[k].points;
      for (POINT& p : at) p = {p.x + kCell * k, p.y + kCell * round};
      SetPolyFillMode(d.dc, cases[k].fill);
      Polygon(d.dc, at.data(), static_cast<int>(at.size()));
    }
  }
  for (int round = 0; round < kRounds; ++round) {
    for (int k = 0; k < count; ++k) {
      for (const POINT& p : cases[k].in)
        EXPECT_EQ(Bits(GetPixel(d.dc, p.x + kCell * k, p.y + kCell * round)), RGB(0, 0, 0))
            << cases[k].name << ", round " << round << ", inside at " << p.x << "," << p.y;
      for (const POINT& p : cases[k].out)
        EXPECT_EQ(Bits(GetPixel(d.dc, p.x + kCell * k, p.y + kCell * round)), RGB(255, 255, 255))
            << cases[k].name << ", round " << round << ", outside at " << p.x << "," << p.y;
    }
  }
  SelectObject(d.dc, oldPen);
  SelectObject(d.dc, oldBrush);
}

TEST_F(GdiTest, InvertRectOutsidePaintingShowsOnTheWindowAndUndoesItself) {
  HWND h = MakeTop(40, 30);
  UpdateWindow(h);
  EXPECT_EQ(Pixel(h, 5, 5), RGB(255, 255, 255));
  HDC dc = GetDC(h);
  RECT r{2, 2, 10, 10};
  InvertRect(dc, &r);
  ReleaseDC(h, dc);
  EXPECT_EQ(Pixel(h, 5, 5), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(h, 12, 12), RGB(255, 255, 255));
  dc = GetDC(h);
  InvertRect(dc, &r);
  ReleaseDC(h, dc);
  EXPECT_EQ(Pixel(h, 5, 5), RGB(255, 255, 255));
  DestroyWindow(h);
}

// A DC whose painter another DC on the same surface ended draws its next
// text in its own colour again, not in a new painter's default pen.
TEST_F(GdiTest, TextKeepsItsColourAfterAnotherDcDrewOnTheSurface) {
  constexpr int kW = 120, kH = 40;
  constexpr COLORREF kGrey = RGB(128, 128, 128);
  HWND h = MakeTop(kW, kH);
  UpdateWindow(h);
  HDC a = GetDC(h);
  HDC b = GetDC(h);
  SetTextColor(a, kGrey);
  SetBkColor(a, RGB(255, 255, 255));
  TextOut(a, 2, 2, "MMMM", 4);
  RECT r{100, 30, 110, 38};
  FillRect(b, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  TextOut(a, 50, 2, "MMMM", 4);
  ReleaseDC(h, b);
  ReleaseDC(h, a);
  int grey = 0, black = 0;
  for (int y = 2; y < 20; ++y) {
    for (int x = 50; x < 95; ++x) {
      COLORREF c = Pixel(h, x, y);
      grey += c == kGrey;
      black += c == RGB(0, 0, 0);
    }
  }
  EXPECT_GT(grey, 0);
  EXPECT_EQ(black, 0);
  DestroyWindow(h);
}

TEST_F(GdiTest, PaintingHappensForTheUpdateRegionOnly) {
  static RECT painted;
  struct Proc {
    static LRESULT CALLBACK Fn(HWND h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        painted = ps.rcPaint;
        RECT all{0, 0, 100, 100};
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &all, b);  // clipped to the update region
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
      }
      return DefWindowProc(h, m, w, l);
    }
  };
  HWND h = MakeTop(40, 30, WS_POPUP | WS_VISIBLE);
  UpdateWindow(h);
  SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc::Fn));
  RECT r{5, 5, 10, 10};
  InvalidateRect(h, &r, FALSE);
  UpdateWindow(h);
  EXPECT_EQ(painted.left, 5);
  EXPECT_EQ(painted.bottom, 10);
  EXPECT_EQ(Pixel(h, 6, 6), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(h, 20, 20), RGB(255, 255, 255));
  RECT upd;
  EXPECT_FALSE(GetUpdateRect(h, &upd, FALSE));
  DestroyWindow(h);
}

// A window already waiting to repaint all of its client area: a part, and
// the whole again asking for the background, leave the whole to paint, its
// background erased first.
TEST_F(GdiTest, InvalidatingAWaitingWindowAgainKeepsTheWholeAndTheEraseRequest) {
  static RECT painted;
  static BOOL erased;
  struct Proc {
    static LRESULT CALLBACK Fn(HWND h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        painted = ps.rcPaint;
        EndPaint(h, &ps);
        return 0;
      }
      if (m == WM_ERASEBKGND) erased = TRUE;
      return DefWindowProc(h, m, w, l);
    }
  };
  constexpr int kWidth = 40, kHeight = 30;
  constexpr RECT kPart{5, 5, 10, 10};
  HWND h = MakeTop(kWidth, kHeight, WS_POPUP | WS_VISIBLE);
  UpdateWindow(h);
  SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc::Fn));
  InvalidateRect(h, nullptr, FALSE);
  InvalidateRect(h, &kPart, FALSE);
  InvalidateRect(h, nullptr, TRUE);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(h, &update, FALSE));
  EXPECT_EQ(update.right - update.left, kWidth);
  EXPECT_EQ(update.bottom - update.top, kHeight);
  painted = {};
  erased = FALSE;
  UpdateWindow(h);
  EXPECT_EQ(painted.right - painted.left, kWidth);
  EXPECT_EQ(painted.bottom - painted.top, kHeight);
  EXPECT_TRUE(erased);
  DestroyWindow(h);
}

TEST_F(GdiTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredBand) {
  HWND h = MakeTop(40, 30);
  UpdateWindow(h);
  HDC dc = GetDC(h);
  SetPixel(dc, 5, 20, RGB(255, 0, 0));
  ReleaseDC(h, dc);
  ScrollWindow(h, 0, -10, nullptr, nullptr);
  EXPECT_EQ(Pixel(h, 5, 10), RGB(255, 0, 0));
  RECT upd;
  ASSERT_TRUE(GetUpdateRect(h, &upd, FALSE));
  EXPECT_EQ(upd.top, 20);
  EXPECT_EQ(upd.bottom, 30);
  DestroyWindow(h);
}

// Every pixel of the moved part shows what stood at its source, pixels
// outside the scrolled rectangle stay, and exactly the uncovered part is
// left to paint, for each direction (rows moved in the wrong order smear).
TEST_F(GdiTest, ScrollWindowExMovesEveryPixelOfTheRectangleInEachDirection) {
  constexpr int kWidth = 40;
  constexpr int kHeight = 30;
  constexpr RECT kScroll{8, 6, 32, 24};
  auto original = [](int x, int y) { return RGB(x * 6, y * 8, 0x80); };
  const struct {
    const char* name;
    int dx;
    int dy;
  } kMoves[] = {{"up", 0, -7}, {"down", 0, 7}, {"left", -5, 0}, {"right", 5, 0}, {"diagonal", 3, -4}};
  for (const auto& move : kMoves) {
    SCOPED_TRACE(move.name);
    HWND h = MakeTop(kWidth, kHeight);
    UpdateWindow(h);
    HDC dc = GetDC(h);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) SetPixel(dc, x, y, original(x, y));
    }
    ReleaseDC(h, dc);
    ScrollWindowEx(h, move.dx, move.dy, &kScroll, nullptr, nullptr, nullptr, SW_INVALIDATE);
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(h, update, FALSE);
    auto inside = [&](int x, int y) {
      return x >= kScroll.left && x < kScroll.right && y >= kScroll.top && y < kScroll.bottom;
    };
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        bool moved = inside(x, y) && inside(x - move.dx, y - move.dy);
        bool uncovered = inside(x, y) && !moved;
        ASSERT_EQ(PtInRegion(update, x, y) != FALSE, uncovered) << x << "," << y;
        if (moved) {
          ASSERT_EQ(Pixel(h, x, y), original(x - move.dx, y - move.dy)) << x << "," << y;
        } else if (!uncovered) {
          ASSERT_EQ(Pixel(h, x, y), original(x, y)) << x << "," << y;
        }
      }
    }
    DeleteObject(update);
    DestroyWindow(h);
  }
}

// A caret caught in its blink's hidden half stands shown once it stops
// blinking, as after any repaint: a picture then does not depend on when
// the blink stopped.
TEST_F(GdiTest, ACaretThatStopsBlinkingStandsShown) {
  HWND h = MakeTop(40, 30);
  UpdateWindow(h);
  SetCaretBlinkTime(20);
  ASSERT_TRUE(CreateCaret(h, nullptr, 2, 10));
  SetCaretPos(4, 3);
  ShowCaret(h);
  ASSERT_EQ(Pixel(h, 4, 3), RGB(0, 0, 0));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Pixel(h, 4, 3) != RGB(255, 255, 255) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    PumpWaitingMessages();
  }
  ASSERT_EQ(Pixel(h, 4, 3), RGB(255, 255, 255)) << "the blink never hid the caret";
  SetCaretBlinkTime(INFINITE);
  EXPECT_EQ(Pixel(h, 4, 3), RGB(0, 0, 0));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  PumpWaitingMessages();
  EXPECT_EQ(Pixel(h, 4, 3), RGB(0, 0, 0));  // and blinks no more
  DestroyCaret();
  SetCaretBlinkTime(530);
  DestroyWindow(h);
}

TEST_F(GdiTest, CaretIsShownInvertedAndHiddenAgain) {
  HWND h = MakeTop(40, 30);
  UpdateWindow(h);
  SetCaretBlinkTime(INFINITE);
  ASSERT_TRUE(CreateCaret(h, nullptr, 2, 10));
  SetCaretPos(4, 3);
  EXPECT_EQ(Pixel(h, 4, 3), RGB(255, 255, 255));  // created hidden
  ShowCaret(h);
  EXPECT_EQ(Pixel(h, 4, 3), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(h, 5, 12), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(h, 6, 3), RGB(255, 255, 255));
  SetCaretPos(20, 3);
  EXPECT_EQ(Pixel(h, 4, 3), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(h, 20, 3), RGB(0, 0, 0));
  HideCaret(h);
  EXPECT_EQ(Pixel(h, 20, 3), RGB(255, 255, 255));
  DestroyCaret();
  SetCaretBlinkTime(530);
  DestroyWindow(h);
}

// A window not shown leaves its frame unpainted and paints it, with the
// scroll state set meanwhile, once it shows.
TEST_F(GdiTest, HiddenWindowPaintsItsScrollBarWhenShown) {
  constexpr int kWidth = 100, kHeight = 80;
  constexpr COLORREF kUnpainted = RGB(255, 255, 255);
  HWND top = MakeTop(200, 120, WS_POPUP);
  HWND child = CreateWindowEx(0, "UiTestPlain", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, kWidth, kHeight,
                              top, nullptr, nullptr, nullptr);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 20, 30, 0};
  SetScrollInfo(child, SB_VERT, &si, TRUE);
  const int barX = kWidth - GetSystemMetrics(SM_CXVSCROLL) / 2;
  auto barPainted = [&] {
    for (int y = 0; y < kHeight; ++y)
      if (Pixel(child, barX, y) != kUnpainted) return true;
    return false;
  };
  EXPECT_FALSE(barPainted());
  ShowWindow(top, SW_SHOW);
  PumpWaitingMessages();
  EXPECT_TRUE(barPainted());
  SCROLLINFO got{sizeof got, SIF_POS};
  GetScrollInfo(child, SB_VERT, &got);
  EXPECT_EQ(got.nPos, si.nPos);
  DestroyWindow(top);
}

// A window that draws nothing of its own: no background erased, an empty paint.
LRESULT CALLBACK BareProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ERASEBKGND) return 1;
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// A big shown window sized twice before its first paint gets its image at
// the last size, white where nothing drew; where its shown child covered it
// the image is left alone until the child moves away, and is white there too.
TEST_F(GdiTest, AWindowSizedBeforeItsFirstPaintIsWhiteWhereItsChildWas) {
  constexpr int kWidth = 600, kHeight = 400, kChildHeight = 150;
  constexpr COLORREF kBlank = RGB(255, 255, 255);
  HWND top = MakeTop(200, 100, WS_POPUP | WS_VISIBLE, BareProc);
  HWND child = CreateWindowEx(0, "UiTestPlain", "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kChildHeight, top,
                              nullptr, nullptr, nullptr);
  SetWindowPos(top, nullptr, 0, 0, kWidth / 2, kHeight / 2, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowPos(top, nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
  UpdateWindow(top);
  EXPECT_EQ(Pixel(top, kWidth - 1, kHeight - 1), kBlank);
  EXPECT_EQ(Pixel(top, 10, kChildHeight + 10), kBlank);
  MoveWindow(child, 0, kHeight - kChildHeight, kWidth, kChildHeight, TRUE);
  UpdateWindow(top);
  for (int y : {0, kChildHeight / 2, kChildHeight - 1})
    for (int x : {0, kWidth / 2, kWidth - 1}) EXPECT_EQ(Pixel(top, x, y), kBlank) << x << "," << y;
  EXPECT_EQ(Picture(top).pixel(kWidth / 2, 10) & 0xFFFFFF, 0xFFFFFFu);
  DestroyWindow(top);
}

int g_childPaints = 0;

// Paints its client area black, counting its paints.
LRESULT CALLBACK CountingBlackProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPaint(h, &ps);
  ++g_childPaints;
  return 0;
}

// Notes how many of the child's paints had run when the toolkit first
// painted the window it watches (what it then shows on the screen).
class FirstToolkitPaint : public QObject {
 public:
  bool seen = false;
  int childPaintsThen = -1;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && !seen) {
      seen = true;
      childPaintsThen = g_childPaints;
    }
    return false;
  }
};

// A window first shown paints what is due in it, its children's paints
// among them, before the toolkit first shows it: the first picture on the
// screen is the painted one, not white where paints were still queued.
TEST_F(GdiTest, AWindowsDuePaintsRunBeforeTheToolkitFirstShowsIt) {
  constexpr POINT kInChild{20, 20};
  HWND top = MakeTop(300, 200, WS_POPUP, BareProc);
  HWND child = CreateWindowEx(0, "UiTestPlain", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 80, top, nullptr,
                              nullptr, nullptr);
  SetWindowLongPtr(child, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingBlackProc));
  g_childPaints = 0;
  FirstToolkitPaint watch;
  mirt_ui::WidgetOf(top)->installEventFilter(&watch);
  ShowWindow(top, SW_SHOWNA);
  for (int i = 0; i < 100 && !watch.seen; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(watch.seen) << "the toolkit never painted the window";
  EXPECT_EQ(watch.childPaintsThen, 1);
  EXPECT_EQ(Picture(top).pixel(kInChild.x, kInChild.y) & 0xFFFFFF, 0u);  // the child's black
  mirt_ui::WidgetOf(top)->removeEventFilter(&watch);
  DestroyWindow(top);
}

// A big window's pixels are written once where an opaque fill or copy
// covers them first; every other way of reaching pixels never drawn (a
// read, a blit from the window, the caret, a scroll, a drawing beside a
// fill) finds them white. Each case works on a shown window that never
// painted, and reads through the layer before the test's own picture.
TEST_F(GdiTest, ABigWindowsPixelsNeverDrawnAreWhiteToEveryReader) {
  constexpr int kWidth = 600, kHeight = 400, kBand = 100;
  constexpr COLORREF kRed = RGB(0xC0, 0x10, 0x10), kBlue = RGB(0x10, 0x10, 0xC0);
  constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
  auto fillRect = [](HDC dc, RECT r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  };
  struct Case {
    const char* name;
    // Works on the window; returns what the layer read, or CLR_INVALID.
    std::function<COLORREF(HWND, HDC)> act;
    COLORREF read;                                  // what the layer's read must give
    std::vector<std::pair<POINT, COLORREF>> after;  // the window's pixels after
  } cases[] = {
      {"GetPixel", [](HWND, HDC dc) { return GetPixel(dc, 300, 200); }, kWhite, {{{300, 200}, kWhite}}},
      {"a blit from the window",
       [](HWND, HDC dc) {
         MemDC mem(8, 8, kRed);
         BitBlt(mem.dc, 0, 0, 8, 8, dc, 300, 200, SRCCOPY);
         return GetPixel(mem.dc, 4, 4);
       },
       kWhite,
       {}},
      {"a fill of part",
       [&](HWND, HDC dc) {
         fillRect(dc, {0, 0, kWidth, kBand}, kRed);
         return CLR_INVALID;
       },
       CLR_INVALID,
       {{{10, 10}, kRed}, {{kWidth - 1, kBand - 1}, kRed}, {{10, kBand}, kWhite}, {{500, 300}, kWhite}}},
      {"a copy from a smaller source",
       [](HWND, HDC dc) {
         MemDC src(20, 20, kRed);
         BitBlt(dc, 10, 10, 40, 40, src.dc, 0, 0, SRCCOPY);
         return CLR_INVALID;
       },
       CLR_INVALID,
       {{{15, 15}, kRed}, {{29, 29}, kRed}, {{40, 40}, kWhite}, {{5, 5}, kWhite}}},
      {"a pixel beside a fill",
       [&](HWND, HDC dc) {
         fillRect(dc, {0, 0, kWidth / 2, kHeight}, kRed);
         SetPixel(dc, kWidth - 1, kHeight - 1, kBlue);
         return CLR_INVALID;
       },
       CLR_INVALID,
       {{{10, 10}, kRed}, {{kWidth - 1, kHeight - 1}, kBlue}, {{kWidth - 2, kHeight - 1}, kWhite}}},
      {"a scroll into pixels never drawn, then a drawing",
       [&](HWND h, HDC dc) {
         // The fill reaches no pixel outside the band; another context's
         // drawing reaches them all, after the band moved among them.
         IntersectClipRect(dc, 0, 0, kWidth, kBand);
         fillRect(dc, {0, 0, kWidth, kBand}, kRed);
         ScrollWindowEx(h, 0, kHeight - kBand, nullptr, nullptr, nullptr, nullptr, 0);
         HDC other = GetDC(h);
         SetPixel(other, 0, 0, kBlue);
         ReleaseDC(h, other);
         return CLR_INVALID;
       },
       CLR_INVALID,
       {{{10, kHeight - kBand}, kRed},
        {{kWidth - 1, kHeight - 1}, kRed},
        {{10, kHeight - kBand - 1}, kWhite}}},
      {"the caret",
       [](HWND h, HDC) {
         SetCaretBlinkTime(INFINITE);
         CreateCaret(h, nullptr, 2, 10);
         SetCaretPos(50, 50);
         ShowCaret(h);
         SetCaretPos(300, 200);  // drawn at its next move
         return CLR_INVALID;
       },
       CLR_INVALID,
       {{{300, 200}, kBlack}, {{301, 209}, kBlack}, {{302, 200}, kWhite}}},
  };
  for (const Case& c : cases) {
    HWND h = MakeTop(kWidth, kHeight, WS_POPUP | WS_VISIBLE, BareProc);
    UpdateWindow(h);
    HDC dc = GetDC(h);
    EXPECT_EQ(c.act(h, dc), c.read) << c.name;
    ReleaseDC(h, dc);
    for (const auto& [at, colour] : c.after)
      EXPECT_EQ(Pixel(h, at.x, at.y), colour) << c.name << " " << at.x << "," << at.y;
    if (std::string(c.name) == "the caret") {
      HideCaret(h);
      EXPECT_EQ(Pixel(h, 300, 200), kWhite) << "the caret hidden";
      DestroyCaret();
      SetCaretBlinkTime(530);
    }
    DestroyWindow(h);
  }
}

// Setting and asking about a context's clip draws nothing: what the fill
// after them leaves out shows blank.
TEST_F(GdiTest, ClipQuestionsLeaveAWindowsPixelsToItsDrawing) {
  constexpr int kWidth = 600, kHeight = 400;
  constexpr RECT kHole{100, 100, 200, 200};
  HWND h = MakeTop(kWidth, kHeight, WS_POPUP | WS_VISIBLE, BareProc);
  UpdateWindow(h);
  HDC dc = GetDC(h);
  ExcludeClipRect(dc, kHole.left, kHole.top, kHole.right, kHole.bottom);
  IntersectClipRect(dc, 0, 0, kWidth, kHeight);
  RECT box{};
  GetClipBox(dc, &box);
  EXPECT_FALSE(PtVisible(dc, 150, 150));
  EXPECT_TRUE(RectVisible(dc, &box));
  HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x80, 0x20));
  RECT all{0, 0, kWidth, kHeight};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ReleaseDC(h, dc);
  // The fill wrote what it covered; the hole is made white when shown.
  EXPECT_EQ(Pixel(h, 10, 10), RGB(0x20, 0x80, 0x20));
  EXPECT_EQ(Pixel(h, 150, 150), RGB(255, 255, 255));
  DestroyWindow(h);
}

// Fills a window's whole client area with a colour, outside any paint.
void FillClient(HWND h, COLORREF colour) {
  RECT r;
  GetClientRect(h, &r);
  HDC dc = GetDC(h);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  ReleaseDC(h, dc);
}

// Each shown child of a big window keeps its pixels when
// the parent fills its whole client area, when the child moves, is hidden
// and shown again, when the parent scrolls and when it is sized; where a
// child was the parent shows white.
TEST_F(GdiTest, ChildrenKeepTheirPixelsThroughTheirParentsChanges) {
  constexpr int kWidth = 600, kHeight = 400, kSide = 100, kMiddle = kSide / 2;
  constexpr COLORREF kLeft = RGB(0xC0, 0x20, 0x20), kRight = RGB(0x20, 0x20, 0xC0);
  constexpr COLORREF kParent = RGB(0x30, 0xA0, 0x30), kBlank = RGB(255, 255, 255);
  constexpr POINT kLeftAt{20, 20}, kRightAt{300, 20}, kMovedTo{20, 250};
  HWND top = MakeTop(kWidth, kHeight, WS_POPUP | WS_VISIBLE, BareProc);
  auto makeChild = [&](POINT at, COLORREF colour) {
    HWND h = CreateWindowEx(0, "UiTestPlain", "", WS_CHILD | WS_VISIBLE, at.x, at.y, kSide, kSide, top,
                            nullptr, nullptr, nullptr);
    SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&BareProc));
    FillClient(h, colour);
    return h;
  };
  HWND left = makeChild(kLeftAt, kLeft), right = makeChild(kRightAt, kRight);
  UpdateWindow(top);
  POINT leftAt = kLeftAt;
  struct Step {
    const char* name;
    std::function<void()> act;
  } steps[] = {
      {"the parent fills its client", [&] { FillClient(top, kParent); }},
      {"a child moves",
       [&] {
         MoveWindow(left, kMovedTo.x, kMovedTo.y, kSide, kSide, TRUE);
         leftAt = kMovedTo;
       }},
      {"a child is hidden and shown",
       [&] {
         ShowWindow(right, SW_HIDE);
         ShowWindow(right, SW_SHOW);
       }},
      {"the parent scrolls", [&] { ScrollWindowEx(top, 0, 10, nullptr, nullptr, nullptr, nullptr, 0); }},
      {"the parent is sized",
       [&] { SetWindowPos(top, nullptr, 0, 0, kWidth + 50, kHeight + 30, SWP_NOMOVE | SWP_NOZORDER); }},
  };
  for (const Step& step : steps) {
    step.act();
    UpdateWindow(top);
    EXPECT_EQ(Pixel(left, kMiddle, kMiddle), kLeft) << step.name;
    EXPECT_EQ(Pixel(right, kMiddle, kMiddle), kRight) << step.name;
    const QImage shown = Picture(top);
    auto shownAt = [&](POINT at) {
      const QRgb c = shown.pixel(at.x + kMiddle, at.y + kMiddle);
      return RGB(qRed(c), qGreen(c), qBlue(c));
    };
    EXPECT_EQ(shownAt(leftAt), kLeft) << step.name;
    EXPECT_EQ(shownAt(kRightAt), kRight) << step.name;
  }
  EXPECT_EQ(Pixel(top, kLeftAt.x + kMiddle, kLeftAt.y + kMiddle), kBlank) << "where the moved child was";
  EXPECT_EQ(Pixel(top, kWidth / 2, kHeight - 20), kParent);
  DestroyWindow(top);
}

// A child of a big window, shown, with a plain procedure.
HWND MakePlainChild(HWND parent, const RECT& r, DWORD shown = WS_VISIBLE) {
  HWND h = CreateWindowEx(0, "UiTestPlain", "", WS_CHILD | shown, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, parent, nullptr, nullptr, nullptr);
  SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&BareProc));
  return h;
}

// A window that fills what it repaints with one colour.
constexpr COLORREF kPaintedColour = RGB(0x30, 0x60, 0x90);
LRESULT CALLBACK ColourProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(h, &r);
    HBRUSH brush = CreateSolidBrush(kPaintedColour);
    FillRect(reinterpret_cast<HDC>(wp), &r, brush);
    DeleteObject(brush);
    return 1;
  }
  return BareProc(h, msg, wp, lp);
}

// Where a shown child was, once it closes, hides, moves, shrinks or goes to
// another parent, its parent repaints: what shows there is the parent's
// colour, not the child's pixels nor white. So for a big parent, whose
// image holds its children's, and for a small one, whose image it never
// drew on under the child.
constexpr RECT kLeavingChildAt{40, 30, 240, 180};

TEST_F(GdiTest, AParentRepaintsWhatAChildLeaves) {
  constexpr COLORREF kChild = RGB(0xC0, 0x20, 0x20);
  constexpr RECT kChildAt = kLeavingChildAt;
  constexpr POINT kLeft{60, 100}, kRight{200, 100};  // inside the child; the right one is left by a shrink
  // Legend: the parent's size, by whether its image holds its children's.
  struct Parent {
    const char* name;
    int width, height;
  } parents[] = {{"big", 600, 400}, {"small", 260, 200}};
  // Legend: what happens to the child, and whether it still covers kLeft after.
  struct Step {
    const char* name;
    std::function<void(HWND child, HWND other)> act;
    bool stillCoversLeft;
  } steps[] = {
      {"destroyed", [](HWND c, HWND) { DestroyWindow(c); }, false},
      {"hidden", [](HWND c, HWND) { ShowWindow(c, SW_HIDE); }, false},
      {"moved", [](HWND c, HWND) { MoveWindow(c, 0, 190, 200, 150, TRUE); }, false},
      {"shrunk",
       [](HWND c, HWND) { MoveWindow(c, kLeavingChildAt.left, kLeavingChildAt.top, 100, 150, TRUE); }, true},
      {"given another parent", [](HWND c, HWND other) { SetParent(c, other); }, false},
  };
  for (const Parent& parent : parents) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(parent.name) + " parent, child " + step.name);
      HWND top = MakeTop(parent.width, parent.height, WS_POPUP | WS_VISIBLE, ColourProc);
      HWND other = MakeTop(100, 100, WS_POPUP, BareProc);
      UpdateWindow(top);
      HWND child = MakePlainChild(top, kChildAt);
      FillClient(child, kChild);
      UpdateWindow(top);
      ASSERT_EQ(Picture(top).pixel(kRight.x, kRight.y) & 0xFFFFFF, 0xC02020u);
      step.act(child, other);
      PumpWaitingMessages();
      const QImage shown = Picture(top);
      EXPECT_EQ(shown.pixel(kRight.x, kRight.y) & 0xFFFFFF, 0x306090u);
      EXPECT_EQ(shown.pixel(kLeft.x, kLeft.y) & 0xFFFFFF, step.stillCoversLeft ? 0xC02020u : 0x306090u);
      DestroyWindow(other);
      DestroyWindow(top);
    }
  }
}

// How many of the pages wholly inside a byte range are resident.
int ResidentPages(const uchar* from, const uchar* to) {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = (reinterpret_cast<uintptr_t>(from) + page - 1) / page * page;
  const uintptr_t end = reinterpret_cast<uintptr_t>(to) / page * page;
  if (end <= first) return 0;
  std::vector<unsigned char> in((end - first) / page);
  if (mincore(reinterpret_cast<void*>(first), end - first, in.data()) != 0) return -1;
  int resident = 0;
  for (unsigned char c : in) resident += c & 1;
  return resident;
}

// A big window's image is not written under a shown child that spans its
// width: those pages take no memory. Once the child hides, the window
// shows its own paint there.
TEST_F(GdiTest, ABigWindowsImageTakesNoMemoryUnderAChild) {
  constexpr int kWidth = 1000, kHeight = 700, kBandTop = 100, kBandBottom = 600;
  constexpr RECT kBand{0, kBandTop, kWidth, kBandBottom};
  constexpr QRgb kPainted = 0x306090u;
  HWND top = MakeTop(kWidth, kHeight, WS_POPUP | WS_VISIBLE, ColourProc);
  HWND child = MakePlainChild(top, kBand);
  FillClient(child, RGB(0xC0, 0x20, 0x20));
  UpdateWindow(top);
  PumpWaitingMessages();
  const QImage& image = mirt_ui::Find(top)->image;
  ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
  const uchar* bits = image.constBits();
  const qsizetype line = image.bytesPerLine();
  EXPECT_EQ(ResidentPages(bits + kBandTop * line, bits + kBandBottom * line), 0);
  EXPECT_GT(ResidentPages(bits, bits + kBandTop * line), 0);
  ShowWindow(child, SW_HIDE);
  PumpWaitingMessages();
  const QImage shown = Picture(top);
  for (int y : {0, kBandTop, (kBandTop + kBandBottom) / 2, kBandBottom - 1, kHeight - 1})
    EXPECT_EQ(shown.pixel(kWidth / 2, y) & 0xFFFFFF, kPainted) << y;
  DestroyWindow(top);
}

// A big window nothing shows (hidden itself, or within a hidden window)
// lets go of its image: its pages take no memory while it is hidden. Shown
// again, it paints whole: what shows is what a whole repaint draws, also
// where something drew on it while it was hidden. (A minimised window lets
// go once the display unmaps it: the display tests.)
TEST_F(GdiTest, AHiddenWindowLetsGoOfItsImageAndPaintsWholeWhenShown) {
  constexpr int kWidth = 800, kHeight = 500;
  constexpr RECT kChildAt{20, 20, 620, 420};  // a big child: an image of its own pages
  constexpr QRgb kPainted = 0x306090u;
  // Legend: what hides, which window's image is looked at, what shows it again.
  enum class Hides { kTop, kChild };
  enum class Looked { kTop, kChild };
  struct Case {
    const char* name;
    Hides hides;
    Looked looked;
  } cases[] = {
      {"a top-level window hidden", Hides::kTop, Looked::kTop},
      {"a child hidden", Hides::kChild, Looked::kChild},
      {"a child within a hidden top-level window", Hides::kTop, Looked::kChild},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND top = MakeTop(kWidth, kHeight, WS_POPUP | WS_VISIBLE, ColourProc);
    HWND child = MakePlainChild(top, kChildAt);
    SetWindowLongPtr(child, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ColourProc));
    InvalidateRect(child, nullptr, TRUE);
    UpdateWindow(top);
    UpdateWindow(child);
    PumpWaitingMessages();
    const HWND looked = c.looked == Looked::kTop ? top : child;
    const HWND hidden = c.hides == Hides::kChild ? child : top;
    const QImage& image = mirt_ui::Find(looked)->image;
    const uchar* bits = image.constBits();
    const uchar* end = bits + image.sizeInBytes();
    ASSERT_GT(ResidentPages(bits, end), 0);
    ShowWindow(hidden, SW_HIDE);
    PumpWaitingMessages();
    EXPECT_LE(ResidentPages(bits, end), 0) << "pages still held";
    FillClient(looked, RGB(0xC0, 0x20, 0x20));  // drawn while hidden: nothing shows it
    ShowWindow(hidden, SW_SHOWNA);
    PumpWaitingMessages();
    const QImage shown = Picture(looked);
    RedrawWindow(top, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpWaitingMessages();
    const QImage whole = Picture(looked);
    EXPECT_EQ(shown, whole);
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF, kPainted);
    DestroyWindow(top);
  }
}

// Whatever reads a window's image where a shown child covers it (a pixel
// asked for, a copy from its context, a scroll that brings those pixels
// into view) reads the blank white the window starts with, for a big window
// and a small one.
TEST_F(GdiTest, WhatAWindowReadsUnderAChildIsBlank) {
  constexpr int kBandTop = 100, kBandBottom = 300, kScroll = 50;
  constexpr COLORREF kBlank = RGB(255, 255, 255);
  // Legend: what reads under the child, giving the colour it read.
  struct Reader {
    const char* name;
    std::function<COLORREF(HWND top, int width)> read;
  } readers[] = {
      {"a pixel asked for",
       [](HWND top, int width) {
         HDC dc = GetDC(top);
         const COLORREF c = GetPixel(dc, width / 2, kBandTop + 10);
         ReleaseDC(top, dc);
         return c;
       }},
      {"a copy from the window's context",
       [](HWND top, int width) {
         MemDC copy(10, 10, RGB(0, 0, 0x80));
         HDC dc = GetDC(top);
         BitBlt(copy.dc, 0, 0, 10, 10, dc, width / 2, kBandTop + 10, SRCCOPY);
         ReleaseDC(top, dc);
         return GetPixel(copy.dc, 5, 5);
       }},
      {"a scroll into view",
       [](HWND top, int width) {
         ScrollWindowEx(top, 0, -kScroll, nullptr, nullptr, nullptr, nullptr, 0);
         const QRgb c = Picture(top).pixel(width / 2, kBandTop - kScroll / 2);
         return RGB(qRed(c), qGreen(c), qBlue(c));
       }},
  };
  // A big window's pixels lie in pages of its own; a small one's are allocated.
  for (QSize size : {QSize(1000, 600), QSize(200, 300)}) {
    const int width = size.width();
    for (const Reader& reader : readers) {
      SCOPED_TRACE(std::string(reader.name) + ", width " + std::to_string(width));
      HWND top = MakeTop(width, size.height(), WS_POPUP | WS_VISIBLE, BareProc);
      HWND child = MakePlainChild(top, RECT{0, kBandTop, width, kBandBottom});
      FillClient(child, RGB(0xC0, 0x20, 0x20));
      UpdateWindow(top);
      EXPECT_EQ(reader.read(top, width), kBlank);
      DestroyWindow(top);
    }
  }
}

// Copies a square of one colour to a context through its painter.
void BlitSquare(HDC dc, int side, COLORREF colour) {
  MemDC square(side, side, colour);
  BitBlt(dc, 0, 0, side, side, square.dc, 0, 0, SRCCOPY);
}

// A change made to windows while a context of `window` is held.
struct HeldContextChange {
  const char* name;
  HWND window;
  std::function<void()> change;
};

// A context held while its window's image is made anew (the window sized;
// a child's image leaving its parent's as the child moves) draws on the
// new image, not through a painter left on the old one.
TEST_F(GdiTest, AHeldContextDrawsOnTheImageMadeAnewUnderIt) {
  constexpr int kWidth = 600, kHeight = 400, kSide = 100, kCorner = 10;
  constexpr COLORREF kFirst = RGB(0xC0, 0x20, 0x20), kSecond = RGB(0x20, 0x20, 0xC0);
  constexpr RECT kChildAt{2 * kCorner, 2 * kCorner, 2 * kCorner + kSide, 2 * kCorner + kSide};
  HWND top = MakeTop(kWidth, kHeight, WS_POPUP | WS_VISIBLE, BareProc);
  HWND child = MakePlainChild(top, kChildAt);
  UpdateWindow(top);
  const HeldContextChange cases[] = {
      {"the window is sized", top,
       [&] { SetWindowPos(top, nullptr, 0, 0, kWidth + 40, kHeight + 20, SWP_NOMOVE | SWP_NOZORDER); }},
      {"a child lying in its parent's image moves", child,
       [&] { MoveWindow(child, 200, 200, kSide, kSide, FALSE); }},
  };
  for (const HeldContextChange& c : cases) {
    HDC dc = GetDC(c.window);
    BlitSquare(dc, kSide, kFirst);
    c.change();
    BlitSquare(dc, kSide, kSecond);
    ReleaseDC(c.window, dc);
    EXPECT_EQ(Pixel(c.window, kCorner, kCorner), kSecond) << c.name;
  }
  DestroyWindow(top);
}

// A context held while windows change keeps its drawing where its window
// shows: inside the window's image when the window shrinks (a child lying
// at its parent's bottom edge, rows past it would be past the parent's
// image; a small window's own image), and off a child shown over it since.
TEST_F(GdiTest, AHeldContextDrawsOnlyWhereItsWindowShowsAfterWindowsChange) {
  constexpr int kWidth = 600, kHeight = 400, kSide = 100, kLow = 20;
  constexpr COLORREF kFill = RGB(0x20, 0xA0, 0x20), kChild = RGB(0xC0, 0x20, 0x20);
  constexpr RECT kAtBottom{250, kHeight - kSide, 250 + kSide, kHeight};
  constexpr RECT kAll{0, 0, kWidth, kHeight};
  HWND top = MakeTop(kWidth, kHeight, WS_POPUP | WS_VISIBLE, BareProc);
  HWND small = MakeTop(kSide, kSide, WS_POPUP | WS_VISIBLE, BareProc);
  HWND low = MakePlainChild(top, kAtBottom);
  HWND later = MakePlainChild(top, RECT{20, 20, 20 + kSide, 20 + kSide}, 0);
  UpdateWindow(top);
  HBRUSH brush = CreateSolidBrush(kFill);
  const HeldContextChange cases[] = {
      {"a child at its parent's bottom edge shrinks", low,
       [&] { SetWindowPos(low, nullptr, kAtBottom.left, kHeight - kLow, kSide, kLow, SWP_NOZORDER); }},
      {"a small window shrinks", small,
       [&] { SetWindowPos(small, nullptr, 0, 0, kSide, kLow, SWP_NOMOVE | SWP_NOZORDER); }},
      {"a child is shown over the window", top,
       [&] {
         ShowWindow(later, SW_SHOW);
         FillClient(later, kChild);
       }},
  };
  for (const HeldContextChange& c : cases) {
    HDC dc = GetDC(c.window);
    FillRect(dc, &kAll, brush);
    c.change();
    FillRect(dc, &kAll, brush);
    ReleaseDC(c.window, dc);
    EXPECT_EQ(Pixel(c.window, 0, 0), kFill) << c.name;
  }
  EXPECT_EQ(Pixel(later, kSide / 2, kSide / 2), kChild);
  DeleteObject(brush);
  DestroyWindow(small);
  DestroyWindow(top);
}

// The desktop's screen-sized image is made when something first draws on
// it (a drag outline), black where nothing is drawn; asking for the
// desktop window makes none.
TEST_F(GdiTest, TheDesktopImageIsMadeBlackWhenFirstDrawnOn) {
  constexpr COLORREF kNothing = RGB(0, 0, 0);
  constexpr COLORREF kOutline = RGB(0xF0, 0x80, 0x10);
  constexpr RECT kBox{10, 20, 30, 25};
  ASSERT_TRUE(GetDesktopWindow());
  EXPECT_TRUE(mirt_ui::DesktopWnd()->image.isNull()) << "made before anything drew on the desktop";
  HDC dc = GetDC(nullptr);
  HBRUSH brush = CreateSolidBrush(kOutline);
  FillRect(dc, &kBox, brush);
  const int right = GetSystemMetrics(SM_CXSCREEN) - 1, bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
  EXPECT_EQ(GetPixel(dc, 15, 22), kOutline);
  EXPECT_EQ(GetPixel(dc, 9, 22), kNothing);
  EXPECT_EQ(GetPixel(dc, 0, 0), kNothing);
  EXPECT_EQ(GetPixel(dc, right, bottom), kNothing);
  // What was drawn is taken off again, as a drag's end does.
  FillRect(dc, &kBox, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(dc, 15, 22), kNothing);
  DeleteObject(brush);
  ReleaseDC(nullptr, dc);
}

// The desktop's image takes memory only where an outline is drawn, and
// goes once the outline is taken back and its context released (a drag's
// end); an outline still drawn keeps it.
TEST_F(GdiTest, TheDesktopLetsGoOfItsImageOnceTheOutlineIsTakenBack) {
  constexpr RECT kBox{10, 20, 200, 25};
  constexpr COLORREF kOutline = RGB(0xF0, 0x80, 0x10);
  HBRUSH brush = CreateSolidBrush(kOutline);
  HDC dc = GetDC(nullptr);
  FillRect(dc, &kBox, brush);
  const QImage& image = mirt_ui::DesktopWnd()->image;
  ASSERT_FALSE(image.isNull());
  const uchar* bits = image.constBits();
  const qsizetype line = image.bytesPerLine();
  const uchar* end = bits + image.sizeInBytes();
  EXPECT_GT(ResidentPages(bits + kBox.top * line, bits + kBox.bottom * line), 0);
  EXPECT_EQ(ResidentPages(bits + (kBox.bottom + 2) * line, end), 0) << "written beyond the outline";
  // Released with the outline still drawn: kept, it still shows.
  ReleaseDC(nullptr, dc);
  EXPECT_FALSE(mirt_ui::DesktopWnd()->image.isNull());
  dc = GetDC(nullptr);
  EXPECT_EQ(GetPixel(dc, 15, 22), kOutline);
  FillRect(dc, &kBox, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_FALSE(mirt_ui::DesktopWnd()->image.isNull()) << "gone while a context draws on it";
  ReleaseDC(nullptr, dc);
  EXPECT_TRUE(mirt_ui::DesktopWnd()->image.isNull());
  EXPECT_LE(ResidentPages(bits, end), 0) << "pages still held";
  // The next outline finds the desktop black again.
  dc = GetDC(nullptr);
  FillRect(dc, &kBox, brush);
  EXPECT_EQ(GetPixel(dc, 15, 22), kOutline);
  EXPECT_EQ(GetPixel(dc, 15, 30), RGB(0, 0, 0));
  FillRect(dc, &kBox, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(nullptr, dc);
  DeleteObject(brush);
}

// Fonts made one after another, each differing from the first in one field
// of its description: each reports the average width its own text has (the
// width of "x", of "M" for a fixed pitch), also when the same description
// comes again.
TEST_F(GdiTest, EachFontReportsTheMetricsOfItsOwnDescription) {
  constexpr int kHeight = -14, kTallHeight = -26, kCellHeight = 26, kWideWidth = 20;
  struct Case {
    const char* name;
    int height, width, weight;
    BYTE italic;
    const char* face;
  } cases[] = {
      {"plain", kHeight, 0, FW_NORMAL, 0, "Arial"},
      {"bold", kHeight, 0, FW_BOLD, 0, "Arial"},
      {"italic", kHeight, 0, FW_NORMAL, 1, "Arial"},
      {"tall", kTallHeight, 0, FW_NORMAL, 0, "Arial"},
      {"cell height", kCellHeight, 0, FW_NORMAL, 0, "Arial"},
      {"wide", kHeight, kWideWidth, FW_NORMAL, 0, "Arial"},
      {"fixed pitch", kHeight, 0, FW_NORMAL, 0, "Courier New"},
      {"plain again", kHeight, 0, FW_NORMAL, 0, "Arial"},
  };
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Case& c : cases) {
    LOGFONT lf{};
    lf.lfHeight = c.height;
    lf.lfWidth = c.width;
    lf.lfWeight = c.weight;
    lf.lfItalic = c.italic;
    strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    const bool fixedPitch = !(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);
    EXPECT_EQ(fixedPitch, std::string(c.face) == "Courier New") << c.name;
    SIZE extent{};
    GetTextExtentPoint32(dc, fixedPitch ? "M" : "x", 1, &extent);
    EXPECT_EQ(tm.tmAveCharWidth, extent.cx) << c.name;
    EXPECT_EQ(tm.tmHeight, extent.cy) << c.name;
    SelectObject(dc, old);
    DeleteObject(font);
  }
  DeleteDC(dc);
}

// A window not shown makes its image when drawn on or shown: what was drawn
// before it grew stays, the rest of the grown window is white, and a window
// never drawn on shows white at its new size.
TEST_F(GdiTest, AWindowResizedWhileHiddenShowsItsPixelsAtItsNewSize) {
  constexpr int kWidth = 40, kHeight = 30, kGrownWidth = 70, kGrownHeight = 50;
  constexpr COLORREF kMark = RGB(0xC0, 0x10, 0x10), kWhite = RGB(255, 255, 255);
  constexpr POINT kMarked{5, 6}, kGrownCorner{kGrownWidth - 1, kGrownHeight - 1};
  for (const bool drawn : {true, false}) {
    HWND h = MakeTop(kWidth, kHeight, WS_POPUP);
    if (drawn) {
      HDC dc = GetDC(h);
      SetPixel(dc, kMarked.x, kMarked.y, kMark);
      ReleaseDC(h, dc);
    }
    SetWindowPos(h, nullptr, 0, 0, kGrownWidth, kGrownHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    ShowWindow(h, SW_SHOWNA);
    const QImage picture = Picture(h);
    EXPECT_EQ(picture.width(), kGrownWidth) << drawn;
    EXPECT_EQ(picture.height(), kGrownHeight) << drawn;
    EXPECT_EQ(Pixel(h, kMarked.x, kMarked.y), drawn ? kMark : kWhite) << drawn;
    EXPECT_EQ(Pixel(h, kGrownCorner.x, kGrownCorner.y), kWhite) << drawn;
    DestroyWindow(h);
  }
}

// The caret of a window not shown is not drawn; once the window shows, the
// caret's next move draws it and hiding it restores the pixels.
TEST_F(GdiTest, ACaretIsDrawnOnlyInAWindowThatShows) {
  constexpr COLORREF kWhite = RGB(255, 255, 255), kInverted = RGB(0, 0, 0);
  constexpr POINT kFirst{4, 3}, kSecond{20, 3};
  HWND h = MakeTop(40, 30, WS_POPUP);
  SetCaretBlinkTime(INFINITE);
  ASSERT_TRUE(CreateCaret(h, nullptr, 2, 10));
  SetCaretPos(kFirst.x, kFirst.y);
  ShowCaret(h);
  ShowWindow(h, SW_SHOWNA);
  EXPECT_EQ(Pixel(h, kFirst.x, kFirst.y), kWhite);
  SetCaretPos(kSecond.x, kSecond.y);
  EXPECT_EQ(Pixel(h, kFirst.x, kFirst.y), kWhite);
  EXPECT_EQ(Pixel(h, kSecond.x, kSecond.y), kInverted);
  HideCaret(h);
  EXPECT_EQ(Pixel(h, kSecond.x, kSecond.y), kWhite);
  DestroyCaret();
  SetCaretBlinkTime(530);
  DestroyWindow(h);
}

// Each stock font, made when first asked for (here by several threads at
// once), is one font object under its index from then on; the device's
// default font is the system font.
TEST_F(GdiTest, StockFontsAreMadeOnceWhenFirstAskedFor) {
  struct Case {
    const char* name;
    int index;
    bool fixedPitch;
  } cases[] = {
      {"OEM_FIXED_FONT", OEM_FIXED_FONT, true},       {"ANSI_FIXED_FONT", ANSI_FIXED_FONT, true},
      {"ANSI_VAR_FONT", ANSI_VAR_FONT, false},        {"SYSTEM_FONT", SYSTEM_FONT, false},
      {"SYSTEM_FIXED_FONT", SYSTEM_FIXED_FONT, true}, {"DEFAULT_GUI_FONT", DEFAULT_GUI_FONT, false},
  };
  for (const Case& c : cases) {
    constexpr int kThreads = 4;
    HGDIOBJ got[kThreads] = {};
    std::vector<std::thread> askers;
    for (int t = 0; t < kThreads; ++t)
      askers.emplace_back([&got, t, &c] { got[t] = GetStockObject(c.index); });
    for (std::thread& a : askers) a.join();
    for (HGDIOBJ h : got) EXPECT_EQ(h, got[0]) << c.name;
    ASSERT_EQ(GetObjectType(got[0]), static_cast<DWORD>(OBJ_FONT)) << c.name;
    EXPECT_EQ(GetStockObject(c.index), got[0]) << c.name;
    DeleteObject(got[0]);
    EXPECT_EQ(GetObjectType(got[0]), static_cast<DWORD>(OBJ_FONT)) << c.name << ": a stock font stays";
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, got[0]);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    EXPECT_GT(tm.tmHeight, 0) << c.name;
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixedPitch) << c.name;
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  EXPECT_EQ(GetStockObject(DEVICE_DEFAULT_FONT), GetStockObject(SYSTEM_FONT));
}

TEST_F(GdiTest, ComposedWindowPictureIsSaved) {
  HWND top = MakeTop(240, 160, WS_POPUP | WS_VISIBLE | WS_BORDER);
  HWND child =
      CreateWindowEx(WS_EX_CLIENTEDGE, "UiTestPlain", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                     120, 10, 100, 80, top, nullptr, nullptr, nullptr);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 20, 30, 0};
  SetScrollInfo(child, SB_VERT, &si, TRUE);
  SetScrollInfo(child, SB_HORZ, &si, TRUE);
  PumpWaitingMessages();
  HDC dc = GetDC(top);
  RECT r{10, 10, 60, 40};
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  RECT b{70, 10, 110, 40};
  DrawFrameControl(dc, &b, DFC_BUTTON, DFCS_BUTTONPUSH);
  CDC::FromHandle(dc)->Draw3dRect(10, 50, 50, 30, RGB(255, 0, 0), RGB(0, 0, 255));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
  RECT f{10, 90, 100, 150};
  FillRect(dc, &f, hatch);
  DeleteObject(hatch);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 120, 110, "Courier text", 12);
  RECT inv{120, 130, 200, 145};
  InvertRect(dc, &inv);
  ReleaseDC(top, dc);
  QImage pic = Picture(top);
  EXPECT_EQ(pic.width(), 240);
  std::string path = mirt_test::PicturePath("ui_composed_window");
  EXPECT_TRUE(pic.save(QString::fromStdString(path), "PNG"));
  DestroyWindow(top);
}

}  // namespace

// Word breaking measures a line as it shows: a label exactly as wide as
// its text without the "&" of its access key stays on one line.
TEST_F(GdiTest, AWordBreakMeasuresTheTextWithoutItsPrefixMarks) {
  constexpr auto kLabel = "Re&place With:";
  constexpr auto kShown = "Replace With:";
  MemDC mem(200, 60, RGB(255, 255, 255));
  SIZE shown{};
  GetTextExtentPoint32(mem.dc, kShown, static_cast<int>(std::strlen(kShown)), &shown);
  TEXTMETRIC tm{};
  GetTextMetrics(mem.dc, &tm);
  // Legend: the format, the lines the label takes in a rectangle its shown width wide.
  const struct {
    UINT format;
    int lines;
  } kCases[] = {{DT_WORDBREAK, 1}, {DT_WORDBREAK | DT_NOPREFIX, 2}};
  for (const auto& c : kCases) {
    RECT r{0, 0, shown.cx, 60};
    int height = DrawText(mem.dc, kLabel, -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(height, c.lines * tm.tmHeight) << c.format;
  }
}
