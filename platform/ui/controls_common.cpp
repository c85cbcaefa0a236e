/*
 * Shared helpers for the custom control classes: class registration, sending WM_COMMAND, WM_NOTIFY
 * and control-colour messages to the window that should get them, keeping a control's font in a
 * window property, drawing and measuring text, finding mnemonics, and scroll-position arithmetic.
 * NotifyTarget is the one routing rule used by NotifyParent, NotifyParentNm and ControlColors, so
 * a list that belongs to a combo box reports to the combo box rather than to its own parent. The
 * font set by WM_SETFONT lives in a property on the control's window, and both WM_GETFONT and
 * ControlFont read it back from there.
 */
#include "platform/ui/controls_impl.h"

#include "platform/base/charcase.h"
#include "platform/ui/listbox_impl.h"

namespace mirt_ui {

namespace {
const char kFontProp[] = "MirtControlFont";
}

void RegisterControlClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor, HBRUSH background) {
  WNDCLASS wc{};
  // CS_GLOBALCLASS registers an application global class, so the class can be created by name from
  // any module in the process.
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(nullptr, cursor);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

// A list that ComboOfList ties to a combo box reports to that combo box. Any other control reports
// to its parent, or to its owner when it has no parent. The result may be null.
HWND NotifyTarget(HWND ctl) {
  if (HWND combo = ComboOfList(ctl)) return combo;
  HWND parent = GetParent(ctl);
  if (!parent) parent = GetWindow(ctl, GW_OWNER);
  return parent;
}

void NotifyParent(HWND ctl, int code) {
  HWND target = NotifyTarget(ctl);
  if (!target) return;
  // The control ID goes in the low word and the code in the high word, the usual WM_COMMAND
  // layout, so the code is cut to 16 bits.
  SendMessage(target, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ctl), static_cast<WORD>(code)),
              reinterpret_cast<LPARAM>(ctl));
}

LRESULT NotifyParentNm(HWND ctl, NMHDR* hdr, UINT code) {
  return NotifyNm(ctl, NotifyTarget(ctl), static_cast<UINT_PTR>(GetDlgCtrlID(ctl)), hdr, code);
}

// The header is filled in even when there is no target, so the caller can still read it; the
// result is 0 in that case.
LRESULT NotifyNm(HWND ctl, HWND target, UINT_PTR id, NMHDR* hdr, UINT code) {
  hdr->hwndFrom = ctl;
  hdr->idFrom = id;
  hdr->code = code;
  if (!target) return 0;
  return SendMessage(target, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

bool HandleFontMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_SETFONT) {
    // Only the handle is stored, so the caller keeps the font alive and deletes it. A nonzero low
    // word of lp asks for a redraw.
    SetProp(h, kFontProp, reinterpret_cast<HANDLE>(wp));
    if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
    *result = 0;
    return true;
  }
  if (msg == WM_GETFONT) {
    *result = reinterpret_cast<LRESULT>(GetProp(h, kFontProp));
    return true;
  }
  return false;
}

HFONT ControlFont(HWND h) {
  HFONT f = static_cast<HFONT>(GetProp(h, kFontProp));
  return f ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The target's reply to the WM_CTLCOLOR* message is used as the brush when it is nonzero;
// otherwise DefWindowProc supplies the default colours.
HBRUSH ControlColors(HWND ctl, HDC dc, UINT msg) {
  HWND target = NotifyTarget(ctl);
  LRESULT r =
      target ? SendMessage(target, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl)) : 0;
  if (r) return reinterpret_cast<HBRUSH>(r);
  return reinterpret_cast<HBRUSH>(
      DefWindowProc(ctl, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl)));
}

void DrawControlText(HDC dc, const std::string& text, RECT* r, UINT format, bool enabled) {
  int oldMode = SetBkMode(dc, TRANSPARENT);
  if (enabled) {
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), r, format);
  } else {
    // Disabled text is drawn embossed: first a highlight-coloured copy one pixel down and right,
    // then the gray text over it.
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT shifted = *r;
    OffsetRect(&shifted, 1, 1);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), r, format);
    SetTextColor(dc, old);
  }
  SetBkMode(dc, oldMode);
}

// Returns the upper-cased byte after the first lone '&', where "&&" stands for a literal ampersand
// and is skipped. Example: "Save && E&xit" gives 'X'. A text with no mnemonic, or one whose only
// '&' is the last byte, gives 0.
int MnemonicOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return mirt::ToUpper1252(static_cast<unsigned char>(text[i + 1]));
  }
  return 0;
}

std::string WindowTextOf(HWND h) {
  int n = GetWindowTextLength(h);
  // One extra byte is allocated for the terminator that GetWindowText writes; the string is then
  // cut to the number of characters actually copied.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  int got = GetWindowText(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(got < 0 ? 0 : got));
  return s;
}

// Measures the width of all 52 letters and the font height in a memory DC; callers do the
// averaging themselves.
DialogScale DialogScaleOf(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SIZE sz{};
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32(dc, kLetters, 52, &sz);
  SelectObject(dc, old);
  DeleteDC(dc);
  return DialogScale{static_cast<int>(sz.cx), static_cast<int>(tm.tmHeight)};
}

SIZE FontBaseUnits(HFONT font) {
  const DialogScale d = DialogScaleOf(font);
  // Gives the average character width, rounded: the 52-letter width is divided by 26 and then
  // halved with rounding. Example: 364 pixels gives 364/26 = 14, then (14+1)/2 = 7.
  return SIZE{(d.letters / 26 + 1) / 2, d.height};
}

int FontLineHeight(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  return tm.tmHeight;
}

// Maps a scroll-bar code to a new top position without clamping it, so the caller must bound the
// result. Thumb positions are 16-bit and read as signed.
int ScrolledTop(WPARAM wp, int top, int page, int bottom) {
  switch (LOWORD(wp)) {
    case SB_LINEUP:
      return top - 1;
    case SB_LINEDOWN:
      return top + 1;
    case SB_PAGEUP:
      return top - page;
    case SB_PAGEDOWN:
      return top + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      return static_cast<short>(HIWORD(wp));
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return bottom;
    default:
      return top;
  }
}

}  // namespace mirt_ui
