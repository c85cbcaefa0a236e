/*
 * Checks a dialog's visible child controls, and a window's caption, for content that does not fit
 * where it is shown, and returns readable descriptions. Every check starts from the visible direct
 * children of the dialog, their rectangles mapped into the dialog's client coordinates, and their
 * class names lowercased so comparisons ignore case. Text widths are measured by selecting the
 * control's own font, or a font built from the system caption metrics, into a device context and
 * restoring it afterwards.
 */
#include "dialog_fit.h"

#include <cctype>
#include <cstring>

#include "platform/ui/commctrl.h"

namespace ui_test {
namespace {

// The class name is lowercased so that "Button" and "BUTTON" both match the literals used below;
// names longer than the 64-byte buffer are cut short.
std::string ClassOf(HWND h) {
  char name[64] = {};
  GetClassName(h, name, sizeof name);
  std::string s = name;
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsGroupBox(HWND h) {
  return ClassOf(h) == "button" && (GetWindowLong(h, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

std::string Describe(HWND h) {
  char text[256] = {};
  GetWindowText(h, text, sizeof text);
  return ClassOf(h) + " " + std::to_string(GetDlgCtrlID(h)) + " \"" + text + "\"";
}

// Maps both corners of the screen rectangle at once, so overlap tests compare children in one
// coordinate space.
RECT RectIn(HWND dialog, HWND c) {
  RECT r;
  GetWindowRect(c, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::vector<HWND> VisibleControls(HWND dialog) {
  std::vector<HWND> v;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsWindowVisible(c)) v.push_back(c);
  return v;
}

// Measures with the edit's own font (WM_GETFONT) rather than the DC's default, then reselects the
// old object before releasing the DC.
int TextWidth(HWND edit, const std::string& text) {
  HDC dc = GetDC(edit);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(edit, dc);
  return size.cx;
}

}  // namespace

std::vector<std::string> OverlappingControls(HWND dialog) {
  std::vector<std::string> faults;
  const std::vector<HWND> controls = VisibleControls(dialog);
  for (size_t i = 0; i < controls.size(); ++i) {
    if (IsGroupBox(controls[i])) continue;
    // Starting at i + 1 tests each unordered pair once, so two controls that overlap give one
    // line, not two.
    for (size_t j = i + 1; j < controls.size(); ++j) {
      if (IsGroupBox(controls[j])) continue;
      const RECT a = RectIn(dialog, controls[i]), b = RectIn(dialog, controls[j]);
      RECT both;
      if (IntersectRect(&both, &a, &b))
        faults.push_back(Describe(controls[i]) + " overlaps " + Describe(controls[j]) + " by " +
                         std::to_string(both.right - both.left) + " x " +
                         std::to_string(both.bottom - both.top));
    }
  }
  return faults;
}

std::vector<std::string> CutEditTexts(HWND dialog) {
  std::vector<std::string> faults;
  for (HWND c : VisibleControls(dialog)) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
    if (ClassOf(c) != "edit" || (style & ES_MULTILINE)) continue;
    char text[256] = {};
    GetWindowText(c, text, sizeof text);
    if (!text[0]) continue;
    RECT format{};
    SendMessage(c, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const int need = TextWidth(c, text), has = format.right - format.left;
    // EM_POSFROMCHAR packs x into the low word; the cast to short keeps negative positions, e.g.
    // -12 when the text is scrolled left, which then fails against a format left of 2.
    const int firstX = static_cast<short>(LOWORD(SendMessage(c, EM_POSFROMCHAR, 0, 0)));
    // Left-aligned text must start exactly at the rectangle's left edge; centred or right-aligned
    // text may start further right but never left of it.
    const bool leftAligned = !(style & (ES_CENTER | ES_RIGHT));
    if (need > has || (leftAligned ? firstX != format.left : firstX < format.left))
      faults.push_back(Describe(c) + " needs " + std::to_string(need) + ", has " + std::to_string(has) +
                       ", starts at " + std::to_string(firstX) + " of " + std::to_string(format.left));
  }
  return faults;
}

std::string CutCaption(HWND window) {
  constexpr int kCaptionButtons = 3, kGaps = 4;  // gaps of a few pixels around the text
  char text[256] = {};
  GetWindowText(window, text, sizeof text);
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirect(&metrics.lfCaptionFont);
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32(dc, text, static_cast<int>(strlen(text)), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  DeleteObject(font);
  // For example, 100 px of text, a 16 px icon, three 18 px buttons and 12 px of gaps need 182,
  // which is compared with the whole window width, frame included.
  const int need =
      size.cx + GetSystemMetrics(SM_CXSMICON) + kCaptionButtons * GetSystemMetrics(SM_CXSIZE) + kGaps * 3;
  RECT r;
  GetWindowRect(window, &r);
  if (need <= r.right - r.left) return {};
  return "caption \"" + std::string(text) + "\" needs " + std::to_string(need) + ", has " +
         std::to_string(r.right - r.left);
}

}  // namespace ui_test
