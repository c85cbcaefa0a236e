// Dialog windows from templates: creation, the dialog class and default
// dialog processing, modal loops, item helpers and dialog units.
#include "platform/ui/hooks.h"
#include "platform/ui/dialog.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/ui/controls_impl.h"
#include "platform/ui/dialog_impl.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal.h"
#include "platform/ui/modal_idle.h"
#include "platform/ui/system_classes.h"

namespace mirt_ui {
namespace {

const char kDialogProp[] = "MirtDialogState";
const char kDialogClass[] = "#32770";

// Set while a dialog window is made, read by its class procedure.
struct Pending {
  DLGPROC proc = nullptr;
  void (*attach)(HWND, void*) = nullptr;
  void* attachData = nullptr;
  HFONT font = nullptr;
};
// This is a pointer to a Pending that lives on the stack of CreateDialogFromTemplate and is valid
// only while its CreateWindowEx runs. Because it is thread_local, a window made on another thread
// never takes it.
thread_local Pending* t_pending = nullptr;

// Setup returns early if the window already has the state property, so a second call does not
// replace it. The attach step runs last so that it finds the state and the DLGPROC already in
// place.
void Setup(HWND h, const Pending& p) {
  if (GetProp(h, kDialogProp)) return;
  auto* st = new DialogState;
  st->font = p.font;
  st->scale = DialogScaleOf(p.font);
  SetProp(h, kDialogProp, st);
  SetWindowLongPtr(h, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(p.proc));
  if (p.attach) p.attach(h, p.attachData);
}

LRESULT CALLBACK DialogClassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // t_pending is cleared before Setup, so any window that the attach step creates is not set up
  // with this dialog's data. If the window procedure was replaced, the first message goes to the
  // new procedure.
  if (msg == WM_NCCREATE && t_pending) {
    Pending p = *t_pending;
    t_pending = nullptr;
    Setup(h, p);
    // The window may have been subclassed by the attach step.
    WNDPROC now = reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWL_WNDPROC));
    if (now != &DialogClassProc) return CallWindowProc(now, h, msg, wp, lp);
  }
  return DefDlgProc(h, msg, wp, lp);
}

void RegisterDialogClass() {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DialogClassProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kDialogClass;
  RegisterClass(&wc);
}
// Registration is handed to AddSystemClass during static initialization; the flag only forces that
// call to happen.
const bool kDialogRegistered = AddSystemClass(&RegisterDialogClass);

// For these messages the dialog procedure's own return value is the answer. For any other message,
// a nonzero return means the answer lies in DWLP_MSGRESULT.
bool ReturnsValueDirectly(UINT msg) {
  return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM ||
         msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON || msg == WM_INITDIALOG;
}

UINT CodeOf(HWND c) { return static_cast<UINT>(SendMessage(c, WM_GETDLGCODE, 0, 0)); }
bool IsPushButton(HWND c) { return c && (CodeOf(c) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)); }

// Only the dialog's direct children are searched, so a default-style button inside a page is not
// found here.
HWND FindDefaultStyleButton(HWND dlg) {
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (CodeOf(c) & DLGC_DEFPUSHBUTTON) return c;
  return nullptr;
}

// The style is sent only when it differs from the button's current code, and TRUE asks the button
// to redraw.
void SetButtonDefault(HWND btn, bool on) {
  if (!btn) return;
  UINT code = CodeOf(btn);
  if (on && (code & DLGC_UNDEFPUSHBUTTON)) SendMessage(btn, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  if (!on && (code & DLGC_DEFPUSHBUTTON)) SendMessage(btn, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

// Draws every push button under `parent` but `keep` as an ordinary one.
void ClearDefaultLooks(HWND parent, HWND keep) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c != keep) SetButtonDefault(c, false);
    // The function recurses into children that hold controls of their own, so buttons on pages are
    // cleared as well.
    if (GetWindowLong(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) ClearDefaultLooks(c, keep);
  }
}

// The dialog's state is looked up only by the messages that use it: most
// reach DefWindowProc untouched.
LRESULT DefaultDialogProcessing(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wp);
      // The dialog asks itself for the brush through WM_CTLCOLORDLG, which lets its procedure
      // colour the background. A null brush falls back to the button-face colour, and returning 1
      // reports the background as erased.
      HBRUSH b = reinterpret_cast<HBRUSH>(SendMessage(h, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(h)));
      RECT r;
      GetClientRect(h, &r);
      FillRect(dc, &r, b ? b : GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(h, IDCANCEL);
      // When the Cancel button is disabled, closing only beeps. When there is no Cancel button,
      // the IDCANCEL command is still sent, with a null control.
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_NEXTDLGCTL: {
      // A nonzero lParam means wParam is the control itself. Otherwise a nonzero wParam moves to
      // the previous tab item and zero moves to the next.
      HWND target = lp ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(h, GetFocus(), wp != 0);
      DialogSetFocus(h, target);
      return 0;
    }
    case DM_GETDEFID: {
      // The dialog keeps its default apart from the looks of its buttons: a
      // focused push button looks like the default only while it has the focus.
      if (DialogState* st = DialogStateOf(h)) return st->defId ? MAKELONG(st->defId, DC_HASDEFID) : 0;
      // With no state, the first child drawn as the default is reported. A defId of 0 means there
      // is no default and gives 0.
      HWND b = FindDefaultStyleButton(h);
      return b ? MAKELONG(GetDlgCtrlID(b), DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
      DialogState* st = DialogStateOf(h);
      if (!st) return FALSE;
      st->defId = static_cast<int>(wp);
      HWND focus = GetFocus();
      // The new default is drawn at once, but a push button that has the focus keeps the default
      // look.
      ShowDefaultButton(h, focus && IsChild(h, focus) ? focus : nullptr);
      return TRUE;
    }
    case WM_SETFOCUS: {
      DialogState* st = DialogStateOf(h);
      // The last focused control is used only while it is still a child of the dialog; otherwise
      // focus goes to the first usable tab stop.
      HWND target = st && st->lastFocus && IsChild(h, st->lastFocus) ? st->lastFocus
                                                                     : GetNextDlgTabItem(h, nullptr, FALSE);
      if (target) DialogSetFocus(h, target);
      return 0;
    }
    case WM_ACTIVATE:
      // On deactivation the focused child is remembered for the next WM_SETFOCUS. On activation,
      // focus is restored only if it is not already inside the dialog.
      if (LOWORD(wp) == WA_INACTIVE) {
        DialogState* st = DialogStateOf(h);
        HWND f = GetFocus();
        if (st && f && IsChild(h, f)) st->lastFocus = f;
      } else if (!GetFocus() || !IsChild(h, GetFocus())) {
        SendMessage(h, WM_SETFOCUS, 0, 0);
      }
      return 0;
    case WM_GETFONT: {
      DialogState* st = DialogStateOf(h);
      return reinterpret_cast<LRESULT>(st ? st->font : nullptr);
    }
    case WM_SETFONT:
      if (DialogState* st = DialogStateOf(h)) st->font = reinterpret_cast<HFONT>(wp);
      return 0;
    case WM_NCDESTROY: {
      // Default processing runs first, then the state is detached and freed. The font is deleted
      // only when ownFont is set, so the stock font is never deleted.
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      if (auto* s = static_cast<DialogState*>(RemoveProp(h, kDialogProp))) {
        if (s->ownFont) DeleteObject(s->font);
        delete s;
      }
      return r;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

std::string CaptionOf(HWND h) { return WindowTextOf(h); }

// A dialog window opens wholly in the work area, moved in from its edges.
void KeepOnScreen(HWND h) {
  RECT me, work;
  GetWindowRect(h, &me);
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  int x = me.left, y = me.top;
  // A window 400 wide at x 1700 in a work area from 0 to 1920 gives min(1700, 1520) = 1520. If the
  // window is wider than the area, max keeps its left edge on the area's left.
  x = std::max(std::min(x, static_cast<int>(work.right - (me.right - me.left))), static_cast<int>(work.left));
  y = std::max(std::min(y, static_cast<int>(work.bottom - (me.bottom - me.top))), static_cast<int>(work.top));
  if (x != me.left || y != me.top)
    SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

DialogState* DialogStateOf(HWND h) { return static_cast<DialogState*>(GetProp(h, kDialogProp)); }

HWND DefaultOwnerOf(HWND ctl) {
  HWND found = nullptr;
  // The walk goes up while each window is a child and stops after the first top-level one. The
  // last ancestor with dialog state wins, so a page inside a dialog yields the dialog.
  for (HWND p = GetParent(ctl); p; p = (GetWindowLong(p, GWL_STYLE) & WS_CHILD) ? GetParent(p) : nullptr)
    if (DialogStateOf(p)) found = p;
  return found;
}

void ShowDefaultButton(HWND dlg, HWND focus) {
  if (!dlg) return;
  HWND shown = nullptr;
  // If the focus is not a push button and there is no default id, shown stays null and every
  // button is drawn as ordinary.
  if (IsPushButton(focus)) {
    shown = focus;
  } else if (LRESULT d = SendMessage(dlg, DM_GETDEFID, 0, 0); HIWORD(d) == DC_HASDEFID) {
    shown = GetDlgItem(dlg, LOWORD(d));
  }
  ClearDefaultLooks(dlg, shown);
  SetButtonDefault(shown, true);
}

void NoteButtonCreated(HWND btn) {
  // Only a button that reports itself as a default push button counts. Since defId is set only
  // while it is 0, the first such button created wins.
  if (!(CodeOf(btn) & DLGC_DEFPUSHBUTTON)) return;
  HWND dlg = DefaultOwnerOf(btn);
  DialogState* st = dlg ? DialogStateOf(dlg) : nullptr;
  if (st && !st->defId) st->defId = GetDlgCtrlID(btn);
}

void NoteButtonFocus(HWND btn, HWND focus) {
  if (HWND dlg = DefaultOwnerOf(btn)) ShowDefaultButton(dlg, focus && IsChild(dlg, focus) ? focus : nullptr);
}

void DialogSetFocus(HWND dlg, HWND ctl) {
  if (!ctl || !IsWindow(ctl)) return;
  DialogState* st = DialogStateOf(dlg);
  UINT code = CodeOf(ctl);
  // The default look is updated on the outermost dialog holding ctl, which may differ from dlg,
  // before the focus moves.
  ShowDefaultButton(DefaultOwnerOf(ctl), ctl);
  SetFocus(ctl);
  // A control that reports DLGC_HASSETSEL gets all of its text selected.
  if (code & DLGC_HASSETSEL) SendMessage(ctl, EM_SETSEL, 0, -1);
  if (st) st->lastFocus = ctl;
}

HFONT DialogTemplateFont(const DialogTemplate& t) {
  if (!(t.style & DS_SETFONT) || t.faceName.empty())
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // A negative height asks for character height in pixels at 96 per inch. For example, 8 points
  // gives -MulDiv(8, 96, 72) = -11, and a point size of 0 is taken as 8.
  int height = -MulDiv(t.pointSize ? t.pointSize : 8, 96, 72);
  return CreateFont(height, 0, 0, 0, t.weight ? t.weight : FW_NORMAL, t.italic, 0, 0, DEFAULT_CHARSET, 0, 0,
                    0, 0, t.faceName.c_str());
}

bool CreateDialogControls(HINSTANCE inst, const DialogTemplate& t, HWND host, HFONT font) {
  const DialogScale d = DialogScaleOf(font);
  for (const DialogItemTemplate& it : t.items) {
    // The right and bottom edges are scaled from x+cx and y+cy, not from the size, so adjacent
    // items still meet after rounding.
    const RECT r{d.X(it.x), d.Y(it.y), d.X(it.x + it.cx), d.Y(it.y + it.cy)};
    // An ordinal text becomes "#" and its number, for example ordinal 5 gives "#5".
    std::string text = it.textOrdinal >= 0 ? "#" + std::to_string(it.textOrdinal) : it.text;
    const void* data = it.creationData.empty() ? nullptr : it.creationData.data();
    HWND c = CreateWindowEx(it.exStyle | WS_EX_NOPARENTNOTIFY, it.className.c_str(), text.c_str(),
                            it.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, host,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<WORD>(it.id))), inst,
                            const_cast<void*>(data));
    if (!c) {
      // With DS_NOFAILCREATE a failed control is skipped. Otherwise creation stops, and
      // CreateDialogFromTemplate destroys the dialog.
      if (t.style & DS_NOFAILCREATE) continue;
      std::fprintf(stderr, "dialog control of class \"%s\" (id %u) could not be made\n", it.className.c_str(),
                   static_cast<unsigned>(it.id));
      return false;
    }
    SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  return true;
}

// A menu bar given to a dialog as it starts (the resource scripts have no
// menu statement for dialogs: WM_INITDIALOG sets it) goes above the
// template's client area, as a template's menu does: the window grows by
// what the client lost, so that the controls at its bottom stay whole.
void KeepTemplateClient(HWND h, int cy) {
  if (!GetMenu(h)) return;
  RECT client, frame;
  GetClientRect(h, &client);
  // For example, a template client 200 high with a menu taking 20 leaves a client of 180, so dy is
  // 20 and the window grows by 20.
  const int dy = cy - static_cast<int>(client.bottom);
  if (dy <= 0) return;
  GetWindowRect(h, &frame);
  SetWindowPos(h, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + dy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  KeepOnScreen(h);
}

HWND CreateDialogFromTemplate(HINSTANCE inst, const DialogTemplate& t, HWND parent, DLGPROC proc,
                              LPARAM param, void (*attach)(HWND, void*), void* attachData) {
  RegisterSystemClasses();
  HFONT font = DialogTemplateFont(t);
  // DialogTemplateFont returns the stock font only as its fallback; any other font was created for
  // this dialog and is freed with it.
  bool ownFont = font != GetStockObject(DEFAULT_GUI_FONT);
  const DialogScale d = DialogScaleOf(font);
  // WS_VISIBLE is removed so the window stays hidden until its controls exist and WM_INITDIALOG
  // has run; it is shown at the end only if the template asked for it.
  DWORD style = t.style & ~WS_VISIBLE;
  DWORD exStyle = t.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (style & DS_CONTROL) {
    // DS_CONTROL makes the dialog a page inside its parent. WS_EX_CONTROLPARENT makes navigation
    // list the page's controls in place of the page.
    style = (style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP)) | WS_CHILD;
    exStyle |= WS_EX_CONTROLPARENT;
  }
  RECT r{0, 0, d.X(t.cx), d.Y(t.cy)};
  // The template gives the client size, and this grows it to the window size for the chosen
  // styles.
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  int x = d.X(t.x), y = d.Y(t.y);
  // The template position is relative to the parent's client origin, unless the window is a child
  // or DS_ABSALIGN asks for screen coordinates.
  if (!(style & WS_CHILD) && parent && !(style & DS_ABSALIGN)) {
    POINT o{0, 0};
    ClientToScreen(parent, &o);
    x += o.x;
    y += o.y;
  }
  Pending p{proc, attach, attachData, font};
  std::string cls = t.className.empty() ? kDialogClass : t.className;
  bool ownClass = cls == kDialogClass;
  // Only this file's class procedure reads t_pending. A window of another class gets Setup after
  // CreateWindowEx returns, so its creation messages find no state.
  t_pending = ownClass ? &p : nullptr;
  HWND h = CreateWindowEx(exStyle, cls.c_str(), t.caption.c_str(), style, x, y, r.right - r.left,
                          r.bottom - r.top, parent, nullptr, inst, nullptr);
  t_pending = nullptr;
  if (!h) {
    // No state owns the font yet, so it is freed here.
    if (ownFont) DeleteObject(font);
    return nullptr;
  }
  if (!ownClass) Setup(h, p);
  DialogState* st = DialogStateOf(h);
  // ownFont is set here because Pending carries no such field.
  if (st) st->ownFont = ownFont;
  SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!CreateDialogControls(inst, t, h, font)) {
    DestroyWindow(h);
    return nullptr;
  }
  if (style & DS_CENTER) {
    RECT me, over;
    GetWindowRect(h, &me);
    // A top-level dialog is centred over its parent's root window, and a child dialog or one
    // without a parent is centred over the work area.
    if (parent && !(style & WS_CHILD))
      GetWindowRect(GetAncestor(parent, GA_ROOT), &over);
    else
      SystemParametersInfo(SPI_GETWORKAREA, 0, &over, 0);
    int w = me.right - me.left, hh = me.bottom - me.top;
    SetWindowPos(h, nullptr, (over.left + over.right - w) / 2, (over.top + over.bottom - hh) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (!(style & WS_CHILD)) KeepOnScreen(h);
  HWND first = GetNextDlgTabItem(h, nullptr, FALSE);
  // The dialog procedure may destroy the window during WM_INITDIALOG, hence the IsWindow checks. A
  // nonzero return asks for focus on the first tab stop.
  if (SendMessage(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(h)) {
    HWND target = GetNextDlgTabItem(h, nullptr, FALSE);
    if (target) DialogSetFocus(h, target);
  }
  if (!IsWindow(h)) return nullptr;
  if (!(style & WS_CHILD)) KeepTemplateClient(h, d.Y(t.cy));
  // A dialog that ended during WM_INITDIALOG is never shown.
  if ((t.style & WS_VISIBLE) && !(DialogStateOf(h) && DialogStateOf(h)->ended)) ShowWindow(h, SW_SHOW);
  return h;
}

INT_PTR RunModalDialog(HWND h, HWND owner, bool (*pretranslate)(HWND, MSG*)) {
  DialogState* st = DialogStateOf(h);
  if (!st) return -1;
  st->modal = true;
  std::string caption = CaptionOf(h);
  // The owner is disabled only if it was enabled. It is kept in disabledOwner so that EndDialog
  // can enable it first.
  bool ownerEnabled = owner && IsWindowEnabled(owner);
  if (ownerEnabled) {
    EnableWindow(owner, FALSE);
    st->disabledOwner = owner;
  }
  if (!st->ended) {
    ShowWindow(h, SW_SHOW);
    SetActiveWindow(h);
    UpdateWindow(h);
  }
  plat::DialogAction action;
  // An action that TakeDialogAction hands back runs once on the shown dialog, before any message
  // is pumped.
  if (!st->ended && TakeDialogAction(&action)) action(h);
  bool headless = plat::IsHeadless();
  ModalIdle idle;
  // The state is fetched again on each turn because a dispatched message may destroy the window.
  while (IsWindow(h) && (st = DialogStateOf(h)) && !st->ended) {
    MSG m;
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      idle.Took(m.message);
      if (m.message == WM_QUIT) {
        // WM_QUIT is posted again so that the enclosing loop also sees it, and this loop stops.
        PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      // A message filter hook that returns nonzero swallows the message.
      if (CallMsgFilter(&m, MSGF_DIALOGBOX)) continue;
      if (pretranslate ? !pretranslate(h, &m) : !IsDialogMessage(h, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
      continue;
    }
    // In headless runs, an empty queue cancels the dialog as a Cancel click would. If the
    // procedure did not end it, EndDialog is called with IDCANCEL.
    if (headless) {
      ReportHeadless("dialog", caption, "IDCANCEL");
      SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(h, IDCANCEL)));
      if (IsWindow(h) && (st = DialogStateOf(h)) && !st->ended) EndDialog(h, IDCANCEL);
      continue;
    }
    if (!idle.RunIfDue()) WaitMessage();
  }
  // If the window was destroyed without an EndDialog result being readable, IDCANCEL is returned.
  INT_PTR result = IDCANCEL;
  if (IsWindow(h) && (st = DialogStateOf(h))) result = st->result;
  // The owner is enabled again here too, which covers a loop that stopped on WM_QUIT or
  // destruction before EndDialog ran.
  if (ownerEnabled && IsWindow(owner)) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
  RecordModal("dialog", caption, result);
  return result;
}

}  // namespace mirt_ui

using namespace mirt_ui;

LRESULT DefDlgProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // DWLP_MSGRESULT is cleared before each call so that a stale answer is never returned. A zero
  // return from the procedure falls through to default processing.
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(h, DWLP_DLGPROC));
  if (proc) {
    SetWindowLongPtr(h, DWLP_MSGRESULT, 0);
    INT_PTR r = proc(h, msg, wp, lp);
    // If the procedure destroyed the window, its return value is passed back without any default
    // processing.
    if (!IsWindow(h)) return r;
    if (r) return ReturnsValueDirectly(msg) ? r : GetWindowLongPtr(h, DWLP_MSGRESULT);
  }
  return DefaultDialogProcessing(h, msg, wp, lp);
}

HWND CreateDialogIndirectParam(HINSTANCE inst, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc, LPARAM param) {
  DialogTemplate t;
  // The size is not known here: a template is read until its last item.
  if (!ParseDialogTemplate(tmpl, 1 << 20, &t)) return nullptr;
  return CreateDialogFromTemplate(inst, t, parent, proc, param);
}

HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  DialogTemplate t;
  if (!LoadDialogTemplate(inst, name, &t)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return CreateDialogFromTemplate(inst, t, parent, proc, param);
}

static INT_PTR RunModal(HINSTANCE inst, DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param) {
  // The modal owner is the root window of the given parent.
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  // WS_VISIBLE is cleared so that RunModalDialog shows the window itself, unless the dialog
  // already ended.
  t.style &= ~WS_VISIBLE;
  HWND h = CreateDialogFromTemplate(inst, t, owner, proc, param);
  if (!h) return -1;
  INT_PTR r = RunModalDialog(h, owner);
  if (IsWindow(h)) DestroyWindow(h);
  return r;
}

INT_PTR DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  DialogTemplate t;
  if (!LoadDialogTemplate(inst, name, &t)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  return RunModal(inst, t, parent, proc, param);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE inst, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc, LPARAM param) {
  DialogTemplate t;
  if (!ParseDialogTemplate(tmpl, 1 << 20, &t)) return -1;
  return RunModal(inst, t, parent, proc, param);
}

// EndDialog does not destroy the window. It records the result, hides the window and posts
// WM_NULL, which wakes the modal loop from WaitMessage so it sees ended.
BOOL EndDialog(HWND h, INT_PTR result) {
  DialogState* st = DialogStateOf(h);
  if (!st) return FALSE;
  st->result = result;
  st->ended = true;
  // The owner first, so that it takes the activation from the hidden dialog.
  if (HWND owner = std::exchange(st->disabledOwner, nullptr); owner && IsWindow(owner)) {
    EnableWindow(owner, TRUE);
    // Enabling the owner may destroy the dialog, in which case it is not touched again.
    if (!IsWindow(h)) return TRUE;
  }
  ShowWindow(h, SW_HIDE);
  PostMessage(h, WM_NULL, 0, 0);
  return TRUE;
}

BOOL MapDialogRect(HWND h, LPRECT r) {
  DialogState* st = DialogStateOf(h);
  if (!r) return FALSE;
  // Without dialog state the rectangle is still converted using the stock font's units, but FALSE
  // is returned.
  const DialogScale d = st ? st->scale : DialogScaleOf(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  *r = RECT{d.X(r->left), d.Y(r->top), d.X(r->right), d.Y(r->bottom)};
  return st != nullptr;
}

LONG GetDialogBaseUnits() {
  SIZE base = FontBaseUnits(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  return MAKELONG(base.cx, base.cy);
}

BOOL CheckDlgButton(HWND h, int id, UINT check) {
  HWND c = GetDlgItem(h, id);
  if (!c) return FALSE;
  SendMessage(c, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND h, int id) {
  HWND c = GetDlgItem(h, id);
  return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND h, int first, int last, int check) {
  // Ids with no control are skipped. A check value outside the range unchecks every button in it.
  for (int id = first; id <= last; ++id)
    if (HWND c = GetDlgItem(h, id)) SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

BOOL SetDlgItemInt(HWND h, int id, UINT v, BOOL sign) {
  char buf[32];
  // With sign set the value is printed as an int, so 4294967295 shows as "-1".
  if (sign)
    snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
  else
    snprintf(buf, sizeof buf, "%u", v);
  return SetDlgItemText(h, id, buf);
}

UINT GetDlgItemInt(HWND h, int id, BOOL* ok, BOOL sign) {
  if (ok) *ok = FALSE;
  HWND c = GetDlgItem(h, id);
  if (!c) return 0;
  std::string s = WindowTextOf(c);
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  // A blank or all-space text gives 0 with ok left FALSE.
  if (a == std::string::npos) return 0;
  s = s.substr(a, b - a + 1);
  // A leading minus is refused for unsigned reads because strtoull would accept it and wrap the
  // value.
  if (!sign && s[0] == '-') return 0;
  char* end = nullptr;
  long long v = sign ? strtoll(s.c_str(), &end, 10) : static_cast<long long>(strtoull(s.c_str(), &end, 10));
  // The whole trimmed text must parse as a number, so "12a" fails and " 42 " gives 42.
  bool good = end && end != s.c_str() && *end == 0;
  // The signed range is -2147483648 to 2147483647, and the unsigned limit is 4294967295.
  if (good && sign && (v < INT32_MIN || v > INT32_MAX)) good = false;
  if (good && !sign && (v < 0 || v > UINT32_MAX)) good = false;
  if (ok) *ok = good;
  return good ? static_cast<UINT>(v) : 0;
}

BOOL MessageBeep(UINT) {
  // No sound is made in headless runs, but TRUE is still returned.
  if (!plat::IsHeadless()) QApplication::beep();
  return TRUE;
}
