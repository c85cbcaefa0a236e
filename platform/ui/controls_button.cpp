// The button control: push buttons, check boxes, radio buttons, group
// boxes and owner-drawn buttons.
#include <QRegion>
#include <QWidget>

#include "platform/ui/controls_impl.h"
#include "platform/ui/dialog_impl.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/wnd_obj.h"

namespace mirt_ui {
namespace {

// Per-window state that PaintedControlMessage hands to ButtonProc. `check` holds BST_UNCHECKED,
// BST_CHECKED or BST_INDETERMINATE, and `pushed` alone decides whether the button is drawn
// pressed. `image` is only stored and returned by BM_SETIMAGE and BM_GETIMAGE in this file.
struct ButtonState {
  int check = BST_UNCHECKED;
  bool pushed = false;  // drawn pressed (mouse or space held)
  // True from WM_LBUTTONDOWN until the button is released or capture is lost; mouse moves and
  // button-up are ignored otherwise.
  bool tracking = false;
  // Set by a space key-down on this button, so a key-up clicks only when the press started here.
  bool spaceDown = false;
  HANDLE image = nullptr;
};

// Every routine reads the type fresh from the style, so a BM_SETSTYLE change takes effect on the
// next message or paint.
UINT ButtonType(HWND h) { return static_cast<UINT>(GetWindowLong(h, GWL_STYLE)) & BS_TYPEMASK; }

// The check-box types; together with the radio types and BS_PUSHLIKE, these are the only ones for
// which BM_SETCHECK stores a value.
bool IsCheckType(UINT t) {
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool IsRadioType(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }
bool IsPushType(UINT t) { return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON; }

// The owner paints the whole client area. `pushed` maps to ODS_SELECTED, and the record goes to
// NotifyTarget with the control id as wParam.
void DrawOwner(HWND h, HDC dc, ButtonState& s) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  dis.itemAction = ODA_DRAWENTIRE;
  if (s.pushed) dis.itemState |= ODS_SELECTED;
  if (GetFocus() == h) dis.itemState |= ODS_FOCUS;
  if (!IsWindowEnabled(h)) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = h;
  dis.hDC = dc;
  GetClientRect(h, &dis.rcItem);
  SendMessage(NotifyTarget(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void DrawPush(HWND h, HDC dc, ButtonState& s, const std::string& text, bool enabled, bool focused) {
  RECT r;
  GetClientRect(h, &r);
  DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
  // A default push button gets a one-pixel black frame, and the face is drawn inside it.
  if (ButtonType(h) == BS_DEFPUSHBUTTON) {
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&r, -1, -1);
  }
  // A BS_PUSHLIKE check box or radio button stays drawn down for as long as it is checked.
  bool down = s.pushed || ((style & BS_PUSHLIKE) && s.check == BST_CHECKED);
  RECT face = r;
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
  RECT t = r;
  // The caption is inset 4 by 3 pixels and moved 1,1 while pressed, so it appears to sink with the
  // face.
  InflateRect(&t, -4, -3);
  if (down) OffsetRect(&t, 1, 1);
  UINT fmt = DT_CENTER | DT_VCENTER | (style & BS_MULTILINE ? DT_WORDBREAK : DT_SINGLELINE);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawControlText(dc, text, &t, fmt, enabled);
  if (focused) {
    RECT f = r;
    InflateRect(&f, -3, -3);
    DrawFocusRect(dc, &f);
  }
}

void DrawCheck(HWND h, HDC dc, ButtonState& s, const std::string& text, bool enabled, bool focused) {
  RECT r;
  GetClientRect(h, &r);
  DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
  const int box = 13;
  bool leftText = style & BS_LEFTTEXT;
  // The 13-pixel box is centred vertically: with a client 20 high, top = (0+20-13)/2 = 3, so the
  // box spans 3..16.
  int top = (r.top + r.bottom - box) / 2;
  RECT b =
      leftText ? RECT{r.right - box, top, r.right, top + box} : RECT{r.left, top, r.left + box, top + box};
  UINT state = IsRadioType(ButtonType(h)) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (s.check == BST_CHECKED) state |= DFCS_CHECKED;
  // An indeterminate state is drawn as a checked box shown inactive.
  if (s.check == BST_INDETERMINATE) state |= DFCS_CHECKED | DFCS_INACTIVE;
  if (s.pushed) state |= DFCS_PUSHED;
  if (!enabled) state |= DFCS_INACTIVE;
  DrawFrameControl(dc, &b, DFC_BUTTON, state);
  RECT t = r;
  if (leftText)
    t.right -= box + 4;
  else
    t.left += box + 4;
  // Multi-line text word-wraps from the top; single-line text is centred vertically.
  UINT fmt = (style & BS_MULTILINE ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
  RECT calc = t;
  // DT_CALCRECT only measures, so the focus rectangle can hug the caption instead of the whole
  // text area.
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, fmt | DT_CALCRECT);
  DrawControlText(dc, text, &t, fmt, enabled);
  if (focused && !text.empty()) {
    int h2 = calc.bottom - calc.top;
    // The caption's measured size plus one pixel each side, centred on t: with t 0..20 and a text
    // 13 high, top = (20-13)/2-1 = 2 and bottom = (20+13)/2+1 = 17.
    RECT f{t.left - 1, (t.top + t.bottom - h2) / 2 - 1, t.left + (calc.right - calc.left) + 1,
           (t.top + t.bottom + h2) / 2 + 1};
    DrawFocusRect(dc, &f);
  }
}

void DrawGroup(HWND h, HDC dc, const std::string& text, bool enabled) {
  RECT r;
  GetClientRect(h, &r);
  SIZE sz{};
  GetTextExtentPoint32(dc, "X", 1, &sz);
  RECT frame = r;
  // The etched frame starts half a line down, so the caption sits across its top edge.
  frame.top += sz.cy / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (text.empty()) return;
  RECT t{r.left + 8, r.top, r.right - 8, r.top + sz.cy};
  RECT calc = t;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
  // The brush PaintButton selected fills from 2 pixels before to 2 pixels after the caption,
  // erasing the frame line under the text.
  RECT back{t.left - 2, t.top, calc.right + 2, t.bottom};
  HBRUSH bg = reinterpret_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
  FillRect(dc, &back, bg);
  DrawControlText(dc, text, &t, DT_SINGLELINE, enabled);
}

// A group box shows only its frame and caption: the controls inside it,
// lower in the z-order, show through.
void UpdateGroupMask(HWND h) {
  // Reshapes only group boxes that have a widget. Callers run it on create, resize, text change
  // and font change, since each moves the frame or caption.
  QWidget* w = WidgetOf(h);
  if (!w || ButtonType(h) != BS_GROUPBOX) return;
  RECT r;
  GetClientRect(h, &r);
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, ControlFont(h));
  std::string text = WindowTextOf(h);
  SIZE sz{};
  // An empty caption is measured as "X", only to get the line height that places the frame.
  GetTextExtentPoint32(dc, text.empty() ? "X" : text.c_str(),
                       text.empty() ? 1 : static_cast<int>(text.size()), &sz);
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  int top = sz.cy / 2;
  QRegion outer(r.left, r.top + top, r.right - r.left, r.bottom - r.top - top);
  QRegion inner(r.left + 2, r.top + top + 2, r.right - r.left - 4, r.bottom - r.top - top - 4);
  QRegion shape = outer.subtracted(inner);
  // The caption band starts at left+6 and is cx+4 wide, the same span DrawGroup fills behind the
  // text (left+8-2 to left+8+cx+2).
  if (!text.empty()) shape += QRegion(r.left + 6, r.top, sz.cx + 4, sz.cy);
  WindowLayoutChanged();  // the parent shows around the shape
  w->setMask(shape);
}

void PaintButton(HWND h, ButtonState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  UINT type = ButtonType(h);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
  if (type == BS_OWNERDRAW) {
    DrawOwner(h, dc, s);
  } else {
    // The parent picks the brush, through WM_CTLCOLORBTN for push buttons and WM_CTLCOLORSTATIC
    // for the rest. Push buttons are not prefilled because the frame control covers their face.
    HBRUSH bg = ControlColors(h, dc, IsPushType(type) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    RECT r;
    GetClientRect(h, &r);
    if (!IsPushType(type)) FillRect(dc, &r, bg);
    // The brush stays selected while drawing, so DrawGroup can read it back with GetCurrentObject.
    HGDIOBJ oldBrush = SelectObject(dc, bg);
    std::string text = WindowTextOf(h);
    bool enabled = IsWindowEnabled(h);
    bool focused = GetFocus() == h;
    DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    if (type == BS_GROUPBOX)
      DrawGroup(h, dc, text, enabled);
    else if (IsPushType(type) || (style & BS_PUSHLIKE))
      DrawPush(h, dc, s, text, enabled, focused);
    else
      DrawCheck(h, dc, s, text, enabled, focused);
    SelectObject(dc, oldBrush);
  }
  SelectObject(dc, oldFont);
  EndPaint(h, &ps);
}

void SetPushed(HWND h, ButtonState& s, bool pushed) {
  // Unchanged states return early, so repeated mouse moves neither repaint nor resend BN_HILITE or
  // BN_UNHILITE.
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  InvalidateRect(h, nullptr, FALSE);
  DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
  if (style & BS_NOTIFY) NotifyParent(h, pushed ? BN_HILITE : BN_UNHILITE);
}

// Radio buttons of the group of `h` (between WS_GROUP marks).
void UncheckGroupSiblings(HWND h) {
  // Walks back to the nearest sibling with WS_GROUP, or to the first sibling, then forward to the
  // next WS_GROUP mark. Only BS_AUTORADIOBUTTON siblings are unchecked, each through BM_SETCHECK,
  // so each also drops its tab stop and repaints.
  HWND parent = GetParent(h);
  if (!parent) return;
  HWND start = h;
  while (!(GetWindowLong(start, GWL_STYLE) & WS_GROUP)) {
    HWND prev = GetWindow(start, GW_HWNDPREV);
    if (!prev) break;
    start = prev;
  }
  for (HWND c = start; c; c = GetWindow(c, GW_HWNDNEXT)) {
    // The start's own WS_GROUP mark does not end the walk.
    if (c != start && (GetWindowLong(c, GWL_STYLE) & WS_GROUP)) break;
    if (c != h && ButtonType(c) == BS_AUTORADIOBUTTON) SendMessage(c, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void Click(HWND h, ButtonState& s) {
  UINT type = ButtonType(h);
  // Auto types change their own check through BM_SETCHECK, and BN_CLICKED follows for every type,
  // plain push buttons included.
  switch (type) {
    case BS_AUTOCHECKBOX:
      SendMessage(h, BM_SETCHECK, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    case BS_AUTO3STATE:
      // Cycles 0→1→2→0, that is unchecked, checked, indeterminate and back.
      SendMessage(h, BM_SETCHECK, (s.check + 1) % 3, 0);
      break;
    case BS_AUTORADIOBUTTON:
      SendMessage(h, BM_SETCHECK, BST_CHECKED, 0);
      UncheckGroupSiblings(h);
      break;
  }
  NotifyParent(h, BN_CLICKED);
}

// Tells the dialog manager which button is the default push button and which are radio buttons; a
// group box answers as a static.
UINT DialogCode(HWND h) {
  switch (ButtonType(h)) {
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT fontResult;
  if (HandleFontMessage(h, msg, wp, lp, &fontResult)) {
    // A new font changes the caption height, so the group mask is rebuilt.
    if (msg == WM_SETFONT) UpdateGroupMask(h);
    return fontResult;
  }
  ButtonState* s;
  LRESULT answered;
  // Painting and state lookup happen here; whenever the call does not answer the message itself,
  // it sets `s` for the switch below.
  if (PaintedControlMessage(h, msg, wp, lp, &s, &answered, PaintButton)) return answered;
  switch (msg) {
    case WM_GETDLGCODE:
      return DialogCode(h);
    case BM_GETCHECK:
      return s->check;
    case BM_SETCHECK: {
      UINT type = ButtonType(h);
      int v = static_cast<int>(wp);
      // Only 3-state types keep BST_INDETERMINATE; on a check box or radio button it becomes
      // BST_CHECKED.
      if (v == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) v = BST_CHECKED;
      // Plain push buttons, group boxes and owner-drawn buttons without BS_PUSHLIKE ignore
      // BM_SETCHECK.
      if (!IsCheckType(type) && !IsRadioType(type) && !(GetWindowLong(h, GWL_STYLE) & BS_PUSHLIKE)) return 0;
      if (s->check != v) {
        s->check = v;
        if (IsRadioType(type)) {
          // A checked radio button is the one reached by the tab key.
          LONG style = GetWindowLong(h, GWL_STYLE);
          SetWindowLong(h, GWL_STYLE, v ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
        }
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    }
    case BM_GETSTATE:
      // Combines the check value with the BST_PUSHED and BST_FOCUS bits.
      return s->check | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(h, *s, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLong(h, GWL_STYLE);
      // Only the low 16 style bits are replaced, so the WS_* bits in the high word survive; a
      // nonzero LOWORD(lp) asks for a repaint.
      SetWindowLong(h, GWL_STYLE, (style & ~0xFFFF) | static_cast<LONG>(LOWORD(wp)));
      if (LOWORD(lp)) InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(h)) return 0;
      // The press shows and ends at once (with BN_HILITE and BN_UNHILITE under BS_NOTIFY), then
      // the click runs; a disabled button ignores BM_CLICK.
      SetPushed(h, *s, true);
      SetPushed(h, *s, false);
      Click(h, *s);
      return 0;
    case BM_SETIMAGE: {
      HANDLE old = s->image;
      s->image = reinterpret_cast<HANDLE>(lp);
      InvalidateRect(h, nullptr, FALSE);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(s->image);
    case WM_LBUTTONDBLCLK: {
      UINT type = ButtonType(h);
      // Radio, owner-drawn and BS_NOTIFY buttons report BN_DOUBLECLICKED; the rest treat the
      // second click as a new press.
      if (IsRadioType(type) || type == BS_OWNERDRAW || (GetWindowLong(h, GWL_STYLE) & BS_NOTIFY)) {
        NotifyParent(h, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
      if (ButtonType(h) == BS_GROUPBOX) return 0;
      if (GetFocus() != h) SetFocus(h);
      // Capture lets the button see the release even when the cursor has left it.
      SetCapture(h);
      s->tracking = true;
      SetPushed(h, *s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) {
        RECT r;
        GetClientRect(h, &r);
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // Dragging out of the client area un-presses the button and dragging back re-presses it,
        // which decides whether the release clicks.
        SetPushed(h, *s, PtInRect(&r, p));
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->tracking) {
        // Tracking is cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes does
        // nothing more.
        s->tracking = false;
        bool inside = s->pushed;
        SetPushed(h, *s, false);
        ReleaseCapture();
        if (inside) Click(h, *s);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Capture lost to another window cancels the press without a click.
      if (s->tracking) {
        s->tracking = false;
        SetPushed(h, *s, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE && ButtonType(h) != BS_GROUPBOX) {
        s->spaceDown = true;
        SetPushed(h, *s, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wp == VK_SPACE && s->spaceDown) {
        s->spaceDown = false;
        SetPushed(h, *s, false);
        Click(h, *s);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      // Push buttons report focus arriving as NoteButtonFocus(h, h); on losing it, they pass the
      // window that gains focus.
      if (IsPushType(ButtonType(h))) NoteButtonFocus(h, h);
      InvalidateRect(h, nullptr, FALSE);
      if (GetWindowLong(h, GWL_STYLE) & BS_NOTIFY) NotifyParent(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Losing focus in the middle of a mouse or space press cancels it without a click.
      if (s->spaceDown || s->pushed) {
        s->spaceDown = false;
        SetPushed(h, *s, false);
      }
      if (IsPushType(ButtonType(h))) NoteButtonFocus(h, reinterpret_cast<HWND>(wp));
      InvalidateRect(h, nullptr, FALSE);
      if (GetWindowLong(h, GWL_STYLE) & BS_NOTIFY) NotifyParent(h, BN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_SETTEXT: {
      // The text is stored first, so UpdateGroupMask measures the new caption.
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      InvalidateRect(h, nullptr, TRUE);
      UpdateGroupMask(h);
      return r;
    }
    case WM_CREATE:
      NoteButtonCreated(h);
      UpdateGroupMask(h);
      return 0;
    case WM_SIZE:
      UpdateGroupMask(h);
      return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// CS_DBLCLKS is needed for the WM_LBUTTONDBLCLK case above to arrive.
void RegisterButton() { RegisterControlClass("BUTTON", ButtonProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW); }
// Registration is queued during static initialisation; the constant exists only to run the call.
const bool kButtonRegistered = AddSystemClass(&RegisterButton);

}  // namespace
}  // namespace mirt_ui
