// The static control: text, frames and rectangles, etched lines, icons and
// bitmaps, owner drawing, and clicks with SS_NOTIFY.
#include "platform/ui/controls_impl.h"
#include "platform/ui/system_classes.h"

namespace mirt_ui {
namespace {

// Per-window state of a static control: the icon or bitmap it shows and which of the two it is.
// PaintImage reads this type to choose between BitBlt and DrawIconEx. It starts with no image and
// the icon type.
struct StaticState {
  HANDLE image = nullptr;
  UINT imageType = IMAGE_ICON;
};

// The control type lives in the style bits under SS_TYPEMASK. Flags such as SS_NOTIFY,
// SS_CENTERIMAGE or SS_SUNKEN fall outside the mask, so the switch in PaintStatic can compare
// types exactly.
UINT StaticType(HWND h) { return static_cast<UINT>(GetWindowLong(h, GWL_STYLE)) & SS_TYPEMASK; }

// Brushes from GetSysColorBrush belong to the system, so nothing is deleted after the fill.
void FillWith(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

// Draws nothing when no image is set. A bitmap goes at the top-left, or is centered under
// SS_CENTERIMAGE: for a 100x40 client and a 32x16 bitmap, x=(0+100-32)/2=34 and y=(0+40-16)/2=12.
// Icons always go at the top-left; a zero width and height with DI_NORMAL draws them at their own
// size.
void PaintImage(HDC dc, const RECT& r, StaticState& s, DWORD style) {
  if (!s.image) return;
  if (s.imageType == IMAGE_BITMAP) {
    BITMAP bm{};
    GetObject(s.image, sizeof bm, &bm);
    // A bitmap can only be a BitBlt source while selected into a memory DC. The previous object is
    // put back before DeleteDC.
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s.image);
    int x = r.left, y = r.top;
    if (style & SS_CENTERIMAGE) {
      x = (r.left + r.right - bm.bmWidth) / 2;
      y = (r.top + r.bottom - bm.bmHeight) / 2;
    }
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  } else {
    DrawIconEx(dc, r.left, r.top, static_cast<HICON>(s.image), 0, 0, 0, nullptr, DI_NORMAL);
  }
}

// Selects the control font before the switch so every text case draws with it. The SS_SUNKEN
// border is drawn after the type's content, so it lies on top of it.
void PaintStatic(HWND h, StaticState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
  UINT type = StaticType(h);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
  // The rectangle, frame and etched types paint with system colors and never send
  // WM_CTLCOLORSTATIC. Only the image, text and default cases ask the parent through
  // ControlColors.
  switch (type) {
    case SS_BLACKRECT:
      FillWith(dc, r, COLOR_WINDOWFRAME);
      break;
    case SS_GRAYRECT:
      FillWith(dc, r, COLOR_BTNSHADOW);
      break;
    case SS_WHITERECT:
      FillWith(dc, r, COLOR_BTNHIGHLIGHT);
      break;
    case SS_BLACKFRAME:
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      break;
    case SS_GRAYFRAME:
      FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
      break;
    case SS_WHITEFRAME:
      FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
      break;
    case SS_ETCHEDHORZ:
      DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
      break;
    case SS_ETCHEDVERT:
      DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
      break;
    case SS_ETCHEDFRAME:
      DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
      break;
    // The control draws nothing itself here. The notify target gets the whole client rect and the
    // paint DC, always with ODA_DRAWENTIRE; ODS_DISABLED is the only state flag that may be set.
    case SS_OWNERDRAW: {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_STATIC;
      dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
      dis.itemAction = ODA_DRAWENTIRE;
      dis.hwndItem = h;
      dis.hDC = dc;
      dis.rcItem = r;
      if (!IsWindowEnabled(h)) dis.itemState |= ODS_DISABLED;
      SendMessage(NotifyTarget(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      break;
    }
    case SS_ICON:
    case SS_BITMAP: {
      // The background is filled first so that any area the image leaves uncovered still gets
      // painted.
      HBRUSH bg = ControlColors(h, dc, WM_CTLCOLORSTATIC);
      FillRect(dc, &r, bg);
      PaintImage(dc, r, s, style);
      break;
    }
    // Handles SS_LEFT, SS_CENTER, SS_RIGHT, SS_SIMPLE, SS_LEFTNOWORDWRAP and any other type not
    // listed above. Any other type gets neither word breaking nor single-line mode.
    default: {
      HBRUSH bg = ControlColors(h, dc, WM_CTLCOLORSTATIC);
      if (bg) FillRect(dc, &r, bg);
      UINT fmt = DT_EXPANDTABS;
      if (type == SS_CENTER)
        fmt |= DT_CENTER | DT_WORDBREAK;
      else if (type == SS_RIGHT)
        fmt |= DT_RIGHT | DT_WORDBREAK;
      else if (type == SS_LEFT)
        fmt |= DT_WORDBREAK;
      else if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
        fmt |= DT_SINGLELINE;
      if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
      // DT_VCENTER only works together with DT_SINGLELINE, so word breaking is dropped. For
      // example, SS_CENTER|SS_CENTERIMAGE gives DT_EXPANDTABS|DT_CENTER|DT_SINGLELINE|DT_VCENTER.
      if (style & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      DrawControlText(dc, WindowTextOf(h), &r, fmt, IsWindowEnabled(h));
      break;
    }
  }
  if (style & SS_SUNKEN) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  // The old font is restored before EndPaint releases the DC.
  SelectObject(dc, oldFont);
  EndPaint(h, &ps);
}

// Returns the previous handle and does not delete it. Unless SS_CENTERIMAGE or SS_REALSIZEIMAGE is
// set, the control is resized to the image. Bitmaps use their BITMAP size; icons use the system
// icon metrics, not the icon's own size. A null image keeps the current size.
LRESULT SetImage(HWND h, StaticState& s, UINT type, HANDLE image) {
  HANDLE old = s.image;
  s.image = image;
  s.imageType = type;
  if (image && !(GetWindowLong(h, GWL_STYLE) & (SS_CENTERIMAGE | SS_REALSIZEIMAGE))) {
    int cx = 0, cy = 0;
    if (type == IMAGE_BITMAP) {
      BITMAP bm{};
      GetObject(image, sizeof bm, &bm);
      cx = bm.bmWidth;
      cy = bm.bmHeight;
    } else {
      cx = GetSystemMetrics(SM_CXICON);
      cy = GetSystemMetrics(SM_CYICON);
    }
    SetWindowPos(h, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(h, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT fontResult;
  if (HandleFontMessage(h, msg, wp, lp, &fontResult)) return fontResult;
  StaticState* s;
  LRESULT outside;
  // ControlStateMessage hands back this window's StaticState and may answer some messages itself.
  if (ControlStateMessage(h, msg, wp, lp, &s, &outside)) return outside;
  switch (msg) {
    case WM_NCCREATE: {
      // Default creation runs first, so the window text is stored before a resource image is
      // looked for.
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
      UINT type = static_cast<UINT>(cs->style) & SS_TYPEMASK;
      // An icon or bitmap named by a resource id in the template.
      if ((type == SS_ICON || type == SS_BITMAP) && cs->lpszName) {
        LPCSTR name = cs->lpszName;
        // A name like "#7" means the numbered resource MAKEINTRESOURCE(7). The IS_INTRESOURCE test
        // keeps an integer id from being read as a string.
        if (!IS_INTRESOURCE(name) && name[0] == '#') name = MAKEINTRESOURCE(atoi(name + 1));
        HANDLE img = type == SS_ICON ? static_cast<HANDLE>(LoadIcon(cs->hInstance, name))
                                     : static_cast<HANDLE>(LoadBitmap(cs->hInstance, name));
        s->image = img;
        s->imageType = type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
      }
      return r;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased because PaintStatic fills it itself during WM_PAINT.
      return 1;
    case WM_PAINT:
      PaintStatic(h, *s);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_LBUTTONDOWN:
      // Clicks are reported only under SS_NOTIFY. Double clicks arrive only because the class is
      // registered with CS_DBLCLKS.
      if (GetWindowLong(h, GWL_STYLE) & SS_NOTIFY) NotifyParent(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (GetWindowLong(h, GWL_STYLE) & SS_NOTIFY) NotifyParent(h, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      if (GetWindowLong(h, GWL_STYLE) & SS_NOTIFY) NotifyParent(h, wp ? STN_ENABLE : STN_DISABLE);
      // Repaints on every enable change because DrawControlText is given the enabled state.
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      // WM_PAINT reads the text through WindowTextOf, so the control repaints after DefWindowProc
      // stores it.
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case STM_SETICON:
      // STM_SETICON passes the icon in wp. STM_SETIMAGE passes the image type in wp and the handle
      // in lp. Both getters return the stored handle whatever its type.
      return SetImage(h, *s, IMAGE_ICON, reinterpret_cast<HANDLE>(wp));
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(s->image);
    case STM_SETIMAGE:
      return SetImage(h, *s, static_cast<UINT>(wp), reinterpret_cast<HANDLE>(lp));
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(s->image);
  }
  return DefWindowProc(h, msg, wp, lp);
}

void RegisterStatic() { RegisterControlClass("STATIC", StaticProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW); }
// The flag exists so that RegisterStatic is handed to AddSystemClass during static initialization.
const bool kStaticRegistered = AddSystemClass(&RegisterStatic);

}  // namespace
}  // namespace mirt_ui
