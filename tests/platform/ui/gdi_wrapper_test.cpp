// Temporary wrappers made by FromHandle: one per live handle, gone once the
// handle is deleted, whichever way it is deleted; the same for device
// contexts, however they are freed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/cdc.h"
#include "platform/ui/gdiobj.h"
#include "ui_test_support.h"

namespace {

// A fresh object owned by the returned wrapper.
std::unique_ptr<CGdiObject> MakeOwned(int kind) {
  switch (kind) {
    case 0:
      return std::make_unique<CPen>(PS_SOLID, 1, RGB(1, 2, 3));
    case 1:
      return std::make_unique<CBrush>(RGB(4, 5, 6));
    case 2: {
      auto r = std::make_unique<CRgn>();
      r->CreateRectRgn(0, 0, 4, 4);
      return r;
    }
    default: {
      auto b = std::make_unique<CBitmap>();
      b->CreateBitmap(4, 4, 1, 32, nullptr);
      return b;
    }
  }
}

// Asks for the kind's own temporary wrapper, as drawing code does.
CGdiObject* WrapperOf(int kind, HGDIOBJ h) {
  switch (kind) {
    case 0:
      return CPen::FromHandle(static_cast<HPEN>(h));
    case 1:
      return CBrush::FromHandle(static_cast<HBRUSH>(h));
    case 2:
      return CRgn::FromHandle(static_cast<HRGN>(h));
    default:
      return CBitmap::FromHandle(static_cast<HBITMAP>(h));
  }
}

// Ways a handle is deleted (legend: owner = the wrapper that created it,
// temp = the wrapper FromHandle returned).
struct DeletePath {
  const char* name;
  std::function<void(std::unique_ptr<CGdiObject>&, CGdiObject* temp)> del;
};
const DeletePath kPaths[] = {
    {"owner destroyed", [](auto& owner, CGdiObject*) { owner.reset(); }},
    {"owner DeleteObject", [](auto& owner, CGdiObject*) { EXPECT_TRUE(owner->DeleteObject()); }},
    {"raw ::DeleteObject", [](auto& owner, CGdiObject*) { EXPECT_TRUE(::DeleteObject(owner->Detach())); }},
    {"temp DeleteObject",
     [](auto& owner, CGdiObject* temp) {
       owner->Detach();
       EXPECT_TRUE(temp->DeleteObject());
     }},
};

TEST(GdiWrapperTest, DeletedHandlesLeaveNoWrapperBehindOverManyCycles) {
  for (const DeletePath& path : kPaths) {
    for (int kind = 0; kind < 4; ++kind) {
      SCOPED_TRACE(testing::Message() << path.name << ", kind " << kind);
      const size_t before = CGdiObject::TempWrapperCount();
      for (int cycle = 0; cycle < 200; ++cycle) {
        std::unique_ptr<CGdiObject> owner = MakeOwned(kind);
        HGDIOBJ h = owner->GetSafeHandle();
        ASSERT_NE(h, nullptr);
        CGdiObject* temp = WrapperOf(kind, h);
        ASSERT_EQ(temp->GetSafeHandle(), h);
        ASSERT_EQ(WrapperOf(kind, h), temp);  // one wrapper per handle
        path.del(owner, temp);
        ASSERT_EQ(::GetObjectType(h), 0u) << "the handle is deleted";
      }
      EXPECT_EQ(CGdiObject::TempWrapperCount(), before);
    }
  }
}

TEST(GdiWrapperTest, AFailedDeleteKeepsTheWrapperOfALiveHandle) {
  // A stock object is never deleted: its wrapper stays the same and usable.
  HGDIOBJ stock = ::GetStockObject(BLACK_PEN);
  CPen* temp = CPen::FromHandle(static_cast<HPEN>(stock));
  EXPECT_TRUE(::DeleteObject(stock));
  EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(stock)), temp);
  LOGPEN lp{};
  EXPECT_EQ(temp->GetLogPen(&lp), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(temp->GetSafeHandle(), stock);
}

// Ways a device context is had and freed (legend: the window it may
// belong to; the temporary wrapper is asked for in between).
struct DcPath {
  const char* name;
  std::function<HDC(HWND)> get;
  std::function<void(HWND, HDC)> free;
};
const DcPath kDcPaths[] = {
    {"GetDC, ReleaseDC", [](HWND w) { return ::GetDC(w); }, [](HWND w, HDC dc) { ::ReleaseDC(w, dc); }},
    {"GetWindowDC, ReleaseDC", [](HWND w) { return ::GetWindowDC(w); },
     [](HWND w, HDC dc) { ::ReleaseDC(w, dc); }},
    {"CreateCompatibleDC, DeleteDC", [](HWND) { return ::CreateCompatibleDC(nullptr); },
     [](HWND, HDC dc) { ::DeleteDC(dc); }},
    {"BeginPaint, EndPaint",
     [](HWND w) {
       static PAINTSTRUCT ps;
       ::InvalidateRect(w, nullptr, TRUE);
       return ::BeginPaint(w, &ps);
     },
     [](HWND w, HDC dc) {
       PAINTSTRUCT ps{};
       ps.hdc = dc;
       ::EndPaint(w, &ps);
     }},
};

TEST(GdiWrapperTest, FreedDeviceContextsLeaveNoWrapperBehindOverManyCycles) {
  ui_test::EnsureApp();
  HWND window = ui_test::MakeTop(40, 30);
  for (const DcPath& path : kDcPaths) {
    SCOPED_TRACE(path.name);
    const size_t before = CDC::TempWrapperCount();
    for (int cycle = 0; cycle < 200; ++cycle) {
      HDC dc = path.get(window);
      ASSERT_NE(dc, nullptr);
      CDC* temp = CDC::FromHandle(dc);
      ASSERT_EQ(temp->GetSafeHdc(), dc);
      ASSERT_EQ(CDC::FromHandle(dc), temp);  // one wrapper per handle
      path.free(window, dc);
    }
    EXPECT_EQ(CDC::TempWrapperCount(), before);
  }
  // A context that stays has its wrapper still.
  HDC kept = ::GetDC(window);
  CDC* temp = CDC::FromHandle(kept);
  EXPECT_EQ(CDC::FromHandle(kept), temp);
  EXPECT_EQ(temp->GetSafeHdc(), kept);
  ::ReleaseDC(window, kept);
  ::DestroyWindow(window);
}

}  // namespace
