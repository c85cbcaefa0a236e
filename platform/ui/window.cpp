// Window objects: creation, destruction, relations, placement, text.
#include "platform/base/winerror.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/ui/application.h"
#include "platform/ui/caret.h"
#include "platform/ui/frame_extents.h"
#include "platform/ui/input.h"
#include "platform/ui/listbox_impl.h"
#include "platform/ui/mdi_restored_rect.h"
#include "platform/ui/menu_impl.h"
#include "platform/ui/message.h"
#include "platform/ui/next_active.h"
#include "platform/ui/paint.h"
#include "platform/ui/sysmetrics.h"
#include "platform/ui/text1252.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/uncovered.h"
#include "platform/ui/window_kind.h"
#include "platform/ui/window_manager_impl.h"
#include "platform/ui/wnd_obj.h"
#include "platform/ui/wnd_widget.h"

using namespace mirt_ui;

namespace {

bool OnGuiThread() { return qApp && QThread::currentThread() == qApp->thread(); }

std::vector<HWND>* SiblingList(Wnd& w) {
  if (w.parent) {
    auto p = Find(w.parent);
    return p ? &p->children : nullptr;
  }
  return &TopLevels();
}

void RemoveFrom(std::vector<HWND>& v, HWND h) { v.erase(std::remove(v.begin(), v.end(), h), v.end()); }

// Mirrors our z-order on the Qt widgets of a sibling list.
void RestackWidgets(const std::vector<HWND>& list) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (auto w = Find(*it); w && w->widget) w->widget->raise();
}

// Mirrors the new place of one child in its sibling list on its widget,
// whose siblings' widgets already stand in the list's order: the widget
// goes right under the nearest sibling above it, or on top. One restack
// instead of one per sibling keeps z-order changes linear in the siblings.
void RestackWidget(const std::vector<HWND>& list, Wnd& w) {
  if (!w.widget) return;
  auto it = std::find(list.begin(), list.end(), w.handle);
  if (it == list.end()) return;
  QWidget* above = nullptr;
  while (it != list.begin() && !above)
    if (auto s = Find(*--it); s && s->widget) above = s->widget;
  if (w.widget->isWindow() || (above && above->parentWidget() != w.widget->parentWidget())) {
    RestackWidgets(list);
  } else if (above) {
    w.widget->stackUnder(above);
  } else {
    w.widget->raise();
  }
}

// What a widget shows of itself: its mask, or all of it.
QRegion ShownPart(const QWidget& widget) {
  return widget.mask().isEmpty() ? QRegion(widget.rect()) : widget.mask();
}

// The toolkit repaints a widget where its mask grows, but keeps the pixels
// of its children there as if they had shown all along: what the screen
// held there (the parent's scroll bar, a window since moved) would stay.
// The widget and every child within the area show their images again.
void ShowAgainWithChildren(QWidget& widget, const QRegion& area) {
  widget.update(area);
  for (QObject* o : widget.children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (!child || child->isWindow() || !child->isVisible()) continue;
    const QRegion part = area.translated(-child->pos()) & child->rect();
    if (!part.isEmpty()) ShowAgainWithChildren(*child, part);
  }
}

// A child window shows only within its parent's client area (g: its
// rectangle in the parent's window coordinates). Shaped controls keep
// their own shape.
void ClipToParentClient(Wnd& w, const Wnd& parent, const QRect& g) {
  QRect visible = g & parent.client;
  QWidget& widget = *w.widget;
  if (visible == g) {
    if (w.clippedToParent) {
      const QRegion shown = ShownPart(widget);
      widget.clearMask();
      ShowAgainWithChildren(widget, QRegion(widget.rect()) - shown);
    }
    w.clippedToParent = false;
    return;
  }
  if (!w.clippedToParent && !widget.mask().isEmpty()) return;
  const QRegion shown = w.clippedToParent ? widget.mask() : QRegion(widget.rect());
  w.clippedToParent = true;
  // An empty mask would show all: a point outside the widget shows nothing.
  const QRegion now = visible.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(visible.translated(-g.topLeft()));
  widget.setMask(now);
  const QRegion grown = (now & widget.rect()) - shown;
  if (!grown.isEmpty()) ShowAgainWithChildren(widget, grown);
}

// A top-level window with a title bar that is (being) shown.
bool IsShownTitled(const Wnd& w, UINT flags) {
  return !w.parent && (w.style & WS_CAPTION) == WS_CAPTION &&
         ((flags & SWP_SHOWWINDOW) || ((w.style & WS_VISIBLE) && !(flags & SWP_HIDEWINDOW)));
}

// The window system never maps an empty window: a shown one gets the
// smallest size a person can drag it to in the side that is empty.
void KeepUsable(QRect& r) {
  if (r.width() < 1) r.setWidth(GetSystemMetrics(SM_CXMINTRACK));
  if (r.height() < 1) r.setHeight(GetSystemMetrics(SM_CYMINTRACK));
}

void PlaceWidget(Wnd& w) {
  if (!w.widget) return;
  QRect g = w.rect;
  WndPtr p = w.parent ? Find(w.parent) : nullptr;
  if (p) g.translate(p->client.topLeft());
  auto* ww = qobject_cast<WndWidget*>(w.widget.data());
  if (ww) ww->applying = true;
  if (!p) ApplySizeLimits(w, g.size());
  // Its native window is the window manager's to size: the toolkit would
  // take a size given now as the end of its maximised request.
  if (!p && w.nativeAwaitsManager) {
    if (ww) ww->applying = false;
    return;
  }
  w.widget->setGeometry(g);
  if (ww) ww->applying = false;
  if (p) ClipToParentClient(w, *p, g);
}

// Places a window whose rectangle was `old`: what a shown top-level one
// leaves of that shows the windows under it at once.
void PlaceTopLeaving(Wnd& w, const QRect& old) {
  QWidget* top = w.parent ? nullptr : w.widget.data();
  if (!top || !top->isVisible()) return PlaceWidget(w);
  // A geometry the widget has already is the display's change (a window
  // manager's move), or none: nothing is asked of the display.
  const ChangedBy by =
      (!w.nativeAwaitsManager && top->geometry() != w.rect) ? ChangedBy::kLayer : ChangedBy::kDisplay;
  const Covered covered = CoveredBy(top, old, by, Leaving::kPartly);
  PlaceWidget(w);
  ShowWhatItCovered(covered, top);
}

// Places the children's widgets after the parent's client area moved.
void PlaceChildren(Wnd& w) {
  for (HWND c : w.children)
    if (auto cw = Find(c)) PlaceWidget(*cw);
}

bool OwnedBy(const Wnd& w, HWND owner) {
  for (HWND o = w.owner; o;) {
    if (o == owner) return true;
    auto ow = Find(o);
    o = ow ? ow->owner : nullptr;
  }
  return false;
}

// Owned windows stand above their owner: those below it in the top-level
// list move right above it (keeping their order), and their widgets are
// raised again, as a window system without a window manager stacks a
// window it shows or raises on top of them.
void KeepOwnedAbove(Wnd& owner) {
  std::vector<HWND>& list = TopLevels();
  auto at = std::find(list.begin(), list.end(), owner.handle);
  if (at == list.end()) return;
  std::vector<HWND> owned;
  for (auto it = at + 1; it != list.end();) {
    auto o = Find(*it);
    if (o && OwnedBy(*o, owner.handle)) {
      owned.push_back(*it);
      it = list.erase(it);
    } else {
      ++it;
    }
  }
  at = std::find(list.begin(), list.end(), owner.handle);
  list.insert(at, owned.begin(), owned.end());
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    auto o = Find(*it);
    if (!o || !o->widget || !(o->style & WS_VISIBLE) || !OwnedBy(*o, owner.handle)) continue;
    if (o->widget->isVisible())
      o->widget->raise();
    else
      o->widget->show();  // it waited for its owner
  }
}

// A tool window shown before its owner (a floating bar's frame made while
// the main frame is built) comes up with the owner: mapped after it, it
// stands above it on any window manager or none.
bool WaitsForOwner(const Wnd& w) {
  if (w.parent || !(w.exStyle & WS_EX_TOOLWINDOW) || !w.owner) return false;
  auto owner = Find(w.owner);
  return owner && owner->widget && !(owner->style & WS_VISIBLE);
}

bool ApplyZOrder(Wnd& w, HWND after) {
  auto* list = SiblingList(w);
  if (!list) return false;
  RemoveFrom(*list, w.handle);
  if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    w.topmost = after == HWND_TOPMOST;
    after = HWND_TOP;
  }
  if (after == HWND_TOP) {
    list->insert(list->begin(), w.handle);
  } else if (after == HWND_BOTTOM) {
    list->push_back(w.handle);
  } else {
    auto it = std::find(list->begin(), list->end(), after);
    list->insert(it == list->end() ? list->end() : it + 1, w.handle);
  }
  if (w.parent) {
    RestackWidget(*list, w);
  } else {
    RestackWidgets(*list);
    KeepOwnedAbove(w);
  }
  return true;
}

// A shown child that moves, shrinks or hides leaves its parent to repaint
// what it covered (`now`: where it shows after, empty when hidden): the
// parent never drew there, and where the child's image lay in the
// parent's the parent is blank.
void ParentRepaintsUncovered(const Wnd& w, const QRect& was, const QRect& now) {
  if (!w.parent) return;
  for (const QRect& r : QRegion(was) - QRegion(now)) {
    const RECT area{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    InvalidateRect(w.parent, &area, TRUE);
  }
}

void SendWindowPosChanged(HWND h, const WINDOWPOS& wp) {
  WINDOWPOS copy = wp;
  SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&copy));
}

void DestroyTree(HWND h, bool top);

// The window system's coordinates are 16 bits wide: a rectangle beyond
// them is held at their edge, so that no edge overflows an int.
QRect WindowSystemRect(int x, int y, int cx, int cy) {
  constexpr int kLeast = -32768, kMost = 32767;
  return QRect(std::clamp(x, kLeast, kMost), std::clamp(y, kLeast, kMost), std::clamp(cx, 0, kMost),
               std::clamp(cy, 0, kMost));
}

}  // namespace

// ---- Classes ----

static ATOM RegisterCommon(UINT style, WNDPROC proc, int clsExtra, int wndExtra, HINSTANCE inst, HICON icon,
                           HCURSOR cursor, HBRUSH bg, LPCSTR menu, LPCSTR name) {
  if (!name || IS_INTRESOURCE(name) || !proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto c = std::make_shared<WndClass>();
  c->name = name;
  c->style = style;
  c->proc = proc;
  c->cbClsExtra = clsExtra;
  c->cbWndExtra = std::max(0, wndExtra);
  c->instance = inst;
  c->icon = icon;
  c->cursor = cursor;
  c->background = bg;
  if (menu && !IS_INTRESOURCE(menu)) c->menuName = menu;
  ATOM a = AddClass(c);
  if (!a) SetLastError(ERROR_CLASS_ALREADY_EXISTS);
  return a;
}

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) return 0;
  return RegisterCommon(wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance, wc->hIcon,
                        wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName);
}

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  if (!wc) return 0;
  return RegisterCommon(wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance, wc->hIcon,
                        wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName);
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
  if (!RemoveClass(name)) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR name, LPWNDCLASS wc) {
  auto c = FindClassByName(name);
  if (!c || !wc) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  wc->cbClsExtra = c->cbClsExtra;
  wc->cbWndExtra = c->cbWndExtra;
  wc->hInstance = c->instance;
  wc->hIcon = c->icon;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}

int GetClassName(HWND h, LPSTR buf, int n) {
  auto w = Find(h);
  if (!w || !buf || n <= 0) return 0;
  int len = std::min<int>(n - 1, static_cast<int>(w->cls->name.size()));
  memcpy(buf, w->cls->name.data(), len);
  buf[len] = 0;
  return len;
}

ULONG_PTR GetClassLongPtr(HWND h, int i) {
  auto w = Find(h);
  if (!w) return 0;
  switch (i) {
    case GCL_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR>(w->cls->background);
    case GCL_HCURSOR:
      return reinterpret_cast<ULONG_PTR>(w->cls->cursor);
    case GCL_HICON:
    case GCL_HICONSM:
      return reinterpret_cast<ULONG_PTR>(w->cls->icon);
    case GCL_STYLE:
      return w->cls->style;
  }
  return 0;
}

ULONG_PTR SetClassLongPtr(HWND h, int i, LONG_PTR v) {
  auto w = Find(h);
  if (!w) return 0;
  ULONG_PTR old = GetClassLongPtr(h, i);
  switch (i) {
    case GCL_HBRBACKGROUND:
      w->cls->background = reinterpret_cast<HBRUSH>(v);
      break;
    case GCL_HCURSOR:
      w->cls->cursor = reinterpret_cast<HCURSOR>(v);
      break;
    case GCL_HICON:
      w->cls->icon = reinterpret_cast<HICON>(v);
      break;
    case GCL_STYLE:
      w->cls->style = static_cast<UINT>(v);
      break;
    default:
      return 0;
  }
  return old;
}

// ---- Creation ----

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND hParent, HMENU hMenu, HINSTANCE inst, LPVOID param) {
  auto cls = FindClassByName(className);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return nullptr;
  }
  EnsureApplication();
  if (!OnGuiThread()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  WndPtr parent;
  if (style & WS_CHILD) {
    parent = Find(hParent);
    if (!parent) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  auto w = std::make_shared<Wnd>();
  w->cls = cls;
  w->proc = cls->proc;
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->instance = inst;
  w->extra.assign(cls->cbWndExtra, 0);
  w->queue = ThreadQueue::Current();
  if (parent) {
    w->parent = hParent;
    w->id = reinterpret_cast<UINT_PTR>(hMenu);
  } else {
    w->owner = hParent ? GetAncestor(hParent, GA_ROOT) : nullptr;
    w->id = reinterpret_cast<UINT_PTR>(hMenu);
  }
  if (x == CW_USEDEFAULT) {
    x = parent ? 0 : 40;
    y = parent ? 0 : 40;
  }
  if (width == CW_USEDEFAULT) {
    width = parent ? 0 : 640;
    height = parent ? 0 : 480;
  }
  w->rect = WindowSystemRect(x, y, width, height);
  w->client = DefaultClientRect(w->style, exStyle, QRect(QPoint(0, 0), w->rect.size()));
  HWND h = AllocHandle(w);
  if (parent)
    parent->children.push_back(h);
  else
    TopLevels().insert(TopLevels().begin(), h);

  QWidget* parentWidget = parent ? parent->widget.data() : nullptr;
  if (cls->factory)
    w->widget = cls->factory(*w, parentWidget);
  else
    w->widget = new WndWidget(h, parentWidget, !parent);
  // Qt shows a child with its parent unless the child was hidden itself: a
  // child made without WS_VISIBLE stays hidden until it is shown.
  if (parent && !(style & WS_VISIBLE)) w->widget->hide();
  if (!parent) {
    ApplyWindowKind(*w);
    ApplyOwner(*w);
  }
  PlaceWidget(*w);
  if (parent) RestackWidget(parent->children, *w);
  ResizeImage(*w);
  if (auto hook = GetCreateHook()) hook(h);

  CREATESTRUCT cs{param,      inst,      hMenu,  hParent, height, width, y, x, static_cast<LONG>(style),
                  windowName, className, exStyle};
  if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (IsWindow(h)) DestroyWindow(h);
    return nullptr;
  }
  if (!IsWindow(h)) return nullptr;
  RecalcClient(*w);
  PlaceChildren(*w);
  if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (IsWindow(h)) DestroyWindow(h);
    return nullptr;
  }
  if (!IsWindow(h)) return nullptr;
  SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->client.width(), w->client.height()));
  QPoint org = w->rect.topLeft() + w->client.topLeft();
  SendMessage(h, WM_MOVE, 0, MAKELPARAM(org.x(), org.y()));
  if (parent && !(exStyle & WS_EX_NOPARENTNOTIFY))
    SendMessage(hParent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, w->id), reinterpret_cast<LPARAM>(h));
  if (!IsWindow(h)) return nullptr;
  w->frameDirty = true;
  w->erase = true;
  w->update = QRegion(QRect(QPoint(0, 0), w->client.size()));
  MarkDirty(*w);
  if (style & WS_VISIBLE) ShowWindow(h, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  return h;
}

// ---- Destruction ----

namespace {
void DestroyTree(HWND h, bool top) {
  auto w = Find(h);
  if (!w || w->destroying) return;
  w->destroying = true;
  ThreadQueue* q = w->queue;
  if (q->capture == h) ReleaseCapture();
  if (q->caret.hwnd == h) DestroyCaret();
  SendMessage(h, WM_DESTROY, 0, 0);
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) DestroyTree(c, false);
  SendMessage(h, WM_NCDESTROY, 0, 0);
  ForgetWindowMenus(h);
  if (q->focus == h) q->focus = nullptr;
  if (q->active == h) q->active = nullptr;
  if (q->mouseWindow == h) q->mouseWindow = nullptr;
  {
    std::lock_guard<std::mutex> lock(q->m);
    RemoveFrom(q->dirty, h);
    q->timers.erase(
        std::remove_if(q->timers.begin(), q->timers.end(), [h](const QueueTimer& t) { return t.hwnd == h; }),
        q->timers.end());
    // Typed keys and wheel turns stay: the focus window gets them when they are taken.
    q->posted.erase(std::remove_if(q->posted.begin(), q->posted.end(),
                                   [h](const MSG& m) { return m.hwnd == h && !IsFocusInput(m); }),
                    q->posted.end());
  }
  if (auto* list = SiblingList(*w)) RemoveFrom(*list, h);
  w->destroyed = true;
  if (w->widget) {
    if (auto* ww = qobject_cast<WndWidget*>(w->widget.data())) ww->Detach();
    if (top) {
      // At once: no Qt event loop of its own would ever run a deferred
      // deletion, and Qt input handlers only post, so none is on the stack.
      w->widget->hide();
      delete w->widget.data();
    }
  }
  FreeHandle(h);
}
}  // namespace

BOOL DestroyWindow(HWND h) {
  auto w = Find(h);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->queue->tid != CurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (w->destroying) return TRUE;
  // Owned windows go first; a combo box's list goes with its combo box,
  // which keeps its text until then.
  std::vector<HWND> owned;
  for (HWND t : TopLevels())
    if (auto o = Find(t); o && o->owner == h && !IsComboList(t)) owned.push_back(t);
  for (HWND o : owned) DestroyWindow(o);
  if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
    SendMessage(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id), reinterpret_cast<LPARAM>(h));
  if (w->style & WS_VISIBLE)
    SetWindowPos(h, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  else if (!w->parent && w->queue->active == h)
    SetActiveWindow(NextActiveWindow(w->queue, h));  // made active while hidden
  if (!IsWindow(h)) return TRUE;
  DestroyTree(h, true);
  return TRUE;
}

BOOL IsWindow(HWND h) { return FindOwn(h) || Find(h); }

// The getters below send nothing: a window of the calling thread is read
// without taking a reference (WndRef).
BOOL IsChild(HWND parent, HWND h) {
  for (HWND at = h; at;) {
    WndRef w(at);
    if (!w || !w->parent) return FALSE;
    if (w->parent == parent) return TRUE;
    at = w->parent;
  }
  return FALSE;
}

BOOL IsWindowVisible(HWND h) {
  for (HWND at = h; at;) {
    WndRef w(at);
    if (!w || !(w->style & WS_VISIBLE)) return FALSE;
    if (!w->parent) return TRUE;
    at = w->parent;
  }
  return FALSE;
}

BOOL IsWindowEnabled(HWND h) {
  WndRef w(h);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND h) {
  WndRef w(h);
  return w && (w->style & WS_MINIMIZE);
}

BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* out) {
  auto w = Find(h);
  if (!w || !out) return FALSE;
  out->flags = 0;
  out->showCmd = (w->style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                 : (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                            : SW_SHOWNORMAL;
  out->ptMinPosition = POINT{-1, -1};
  out->ptMaxPosition = POINT{-1, -1};
  RECT r{};
  GetWindowRect(h, &r);
  const bool topLevel = !w->parent;
  if (topLevel && w->widget && out->showCmd != SW_SHOWNORMAL) {
    // The rectangle before a maximised show, as the layer or else the
    // toolkit kept it.
    const QRect n = w->restoredRect.isValid() ? w->restoredRect : w->widget->normalGeometry();
    if (n.isValid()) r = RECT{n.left(), n.top(), n.left() + n.width(), n.top() + n.height()};
  }
  if (!topLevel) {
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(w->parent, &corners[0]);
    ScreenToClient(w->parent, &corners[1]);
    r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // A maximised or minimised MDI child comes back where its client kept.
    char parentClass[16] = {};
    RECT restored{};
    if (out->showCmd != SW_SHOWNORMAL && GetClassName(w->parent, parentClass, sizeof parentClass) &&
        std::strcmp(parentClass, "MDICLIENT") == 0 &&
        SendMessage(w->parent, mirt_ui::kMDIGetRestoredRect, reinterpret_cast<WPARAM>(h),
                    reinterpret_cast<LPARAM>(&restored)))
      r = restored;
  }
  out->rcNormalPosition = r;
  return TRUE;
}

BOOL IsZoomed(HWND h) {
  WndRef w(h);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL EnableWindow(HWND h, BOOL enable) {
  auto w = Find(h);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable == !wasDisabled) return wasDisabled;
  if (enable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  if (w->widget) w->widget->setEnabled(enable);
  if (enable && !w->parent) {
    // What a person gave the window while it was disabled (a modal dialog
    // ran) and is still queued goes, as it would have gone when taken then.
    DropPersonInput(w->queue, [h](HWND to) { return to && GetAncestor(to, GA_ROOT) == h; });
  }
  if (!enable) {
    if (w->queue->focus == h || IsChild(h, w->queue->focus)) SetFocus(nullptr);
    // Nor the capture: a disabled window's input is dropped, a capture
    // within it would take every press from the window that runs modal.
    if (w->queue->capture == h || IsChild(h, w->queue->capture)) ReleaseCapture();
  }
  SendMessage(h, WM_ENABLE, enable, 0);
  return wasDisabled;
}

namespace {

// Where a top-level window shown maximised goes when no window manager
// places it: its screen's work area, less a frame put around it before.
QRect MaximisedRect(const Wnd& w) {
  QScreen* screen = w.widget->screen();
  const QRect r = screen ? screen->availableGeometry() : w.rect;
  return r.marginsRemoved(FrameExtentsOf(*w.widget));
}

}  // namespace

BOOL ShowWindow(HWND h, int cmd) {
  auto w = Find(h);
  if (!w) return FALSE;
  BOOL was = (w->style & WS_VISIBLE) != 0;
  bool show = cmd != SW_HIDE;
  if (show != static_cast<bool>(was)) SendMessage(h, WM_SHOWWINDOW, show, 0);
  if (!IsWindow(h)) return was;
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  if (cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWMINNOACTIVE || w->parent)
    flags |= SWP_NOACTIVATE;
  flags |= show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
  if (show && !w->parent &&
      (cmd == SW_SHOWMAXIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_RESTORE)) {
    w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    if (cmd == SW_SHOWMAXIMIZED) w->style |= WS_MAXIMIZE;
    if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED) w->style |= WS_MINIMIZE;
    w->showState = cmd;
  }
  // A window first shown maximised is mapped so: the window manager places
  // it at its maximised size at once instead of mapping it at its own size
  // and answering a later request.
  if (show && !was && cmd == SW_SHOWMAXIMIZED && !w->parent && w->widget && !w->widget->isVisible())
    w->widget->setWindowState(w->widget->windowState() | Qt::WindowMaximized);
  SetWindowPos(h, nullptr, 0, 0, 0, 0, flags);
  if (show && w->widget && !w->parent) {
    if (cmd == SW_SHOWMAXIMIZED) {
      if (!w->restoredRect.isValid()) w->restoredRect = w->rect;
      // Sized at once, as the window system would: what is laid out and
      // opened next sees the maximised size. The window manager's answer
      // is let in; without one the layer sizes it. An answer not come in
      // time is guessed (the work area) for the layer's window alone: its
      // native window still asks to be maximised, and the answer, once it
      // comes, sizes the window (and lays it out) as the manager places it.
      w->widget->showMaximized();
      const ManagerAnswer answer = AwaitMaximisedByManager(*w);
      if (!IsWindow(h)) return was;
      if (answer != ManagerAnswer::kCame) {
        const QRect r = MaximisedRect(*w);
        w->nativeAwaitsManager = answer == ManagerAnswer::kLate;
        if (answer == ManagerAnswer::kLate) NoteSizeGuessed(h);
        SetWindowPos(h, nullptr, r.x(), r.y(), r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (!IsWindow(h)) return was;
        w->nativeAwaitsManager = false;
      }
    }
    if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED) {
      const Covered covered = was ? CoveredBy(w->widget.data()) : Covered{};
      w->widget->showMinimized();
      ShowWhatItCovered(covered, w->widget.data());
    }
    if (cmd == SW_RESTORE) {
      w->widget->showNormal();
      // Back where it was before a maximised show, at once too.
      if (const QRect r = std::exchange(w->restoredRect, QRect()); r.isValid()) {
        SetWindowPos(h, nullptr, r.x(), r.y(), r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (!IsWindow(h)) return was;
      }
    }
    if (!(flags & SWP_NOACTIVATE) && !(w->style & WS_MINIMIZE)) {
      // Made active before it had a native window (while being created), it
      // asks for the keyboard now that it is shown.
      // Already given the keyboard (a window manager focuses the windows it
      // maps), it asks for nothing: the request waits on a round trip.
      if (GetActiveWindow() == h && !w->widget->isActiveWindow()) w->widget->activateWindow();
      SetActiveWindow(h);
    }
  }
  return was;
}

// ---- Relations ----

HWND GetParent(HWND h) {
  WndRef w(h);
  if (!w) return nullptr;
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
  auto w = Find(child);
  if (!w) return nullptr;
  HWND old = w->parent;
  if (!(w->style & WS_CHILD)) return nullptr;
  auto np = Find(newParent);
  if (!np) return nullptr;
  WindowLayoutChanged();
  if (w->style & WS_VISIBLE) ParentRepaintsUncovered(*w, w->rect, QRect());
  if (auto* list = SiblingList(*w)) RemoveFrom(*list, child);
  w->parent = newParent;
  np->children.insert(np->children.begin(), child);
  if (w->widget) {
    w->widget->setParent(np->widget);
    PlaceWidget(*w);
    if (w->style & WS_VISIBLE) w->widget->show();
  }
  RestackWidget(np->children, *w);
  return old;
}

HWND GetAncestor(HWND h, UINT flags) {
  auto w = Find(h);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return w->parent;
    case GA_ROOT:
      while (w->parent) w = Find(w->parent);
      return w->handle;
    case GA_ROOTOWNER: {
      HWND r = GetAncestor(h, GA_ROOT);
      while (auto o = Find(r)) {
        if (!o->owner) break;
        r = o->owner;
      }
      return r;
    }
  }
  return nullptr;
}

HWND GetWindow(HWND h, UINT cmd) {
  WndRef w(h);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (cmd == GW_OWNER) return w->owner;
  auto* list = SiblingList(*w);
  if (!list || list->empty()) return nullptr;
  auto it = std::find(list->begin(), list->end(), h);
  switch (cmd) {
    case GW_HWNDFIRST:
      return list->front();
    case GW_HWNDLAST:
      return list->back();
    case GW_HWNDNEXT:
      return (it == list->end() || it + 1 == list->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return (it == list->begin() || it == list->end()) ? nullptr : *(it - 1);
  }
  return nullptr;
}

HWND GetTopWindow(HWND h) {
  if (!h) return TopLevels().empty() ? nullptr : TopLevels().front();
  return GetWindow(h, GW_CHILD);
}

HWND GetNextWindow(HWND h, UINT cmd) { return GetWindow(h, cmd); }

HWND GetDlgItem(HWND dlg, int id) {
  auto w = Find(dlg);
  if (!w) return nullptr;
  for (HWND c : w->children)
    if (auto cw = Find(c); cw && static_cast<int>(cw->id) == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND h) {
  WndRef w(h);
  return w ? static_cast<int>(w->id) : 0;
}

static BOOL EnumTree(HWND parent, WNDENUMPROC f, LPARAM lp) {
  auto w = Find(parent);
  if (!w) return TRUE;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    if (!IsWindow(c)) continue;
    if (!f(c, lp)) return FALSE;
    if (!EnumTree(c, f, lp)) return FALSE;
  }
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC f, LPARAM lp) {
  if (!f) return FALSE;
  EnumTree(parent, f, lp);
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC f, LPARAM lp) {
  if (!f) return FALSE;
  std::vector<HWND> tops = TopLevels();
  for (HWND t : tops)
    if (IsWindow(t) && !f(t, lp)) break;
  return TRUE;
}

HWND FindWindow(LPCSTR cls, LPCSTR name) {
  for (HWND t : TopLevels()) {
    auto w = Find(t);
    if (!w) continue;
    if (cls && FindClassByName(cls) != w->cls) continue;
    if (name && w->text != name) continue;
    return t;
  }
  return nullptr;
}

BOOL BringWindowToTop(HWND h) { return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// ---- Placement ----

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  auto w = Find(h);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) {
    wp.x = w->rect.x();
    wp.y = w->rect.y();
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->rect.width();
    wp.cy = w->rect.height();
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessage(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!IsWindow(h)) return FALSE;
  }
  flags = wp.flags;
  QRect old = w->rect;
  QRect oldClient = w->client;
  QRect nr = WindowSystemRect(wp.x, wp.y, wp.cx, wp.cy);
  if (IsShownTitled(*w, flags)) KeepUsable(nr);
  bool moved = nr.topLeft() != old.topLeft();
  bool sized = nr.size() != old.size();
  if (!moved) flags |= SWP_NOMOVE;
  if (!sized) flags |= SWP_NOSIZE;
  wp.flags = flags;
  if (!(flags & SWP_NOZORDER)) ApplyZOrder(*w, wp.hwndInsertAfter);
  if (moved || sized || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) WindowLayoutChanged();
  if ((w->style & WS_VISIBLE) && !(flags & SWP_NOREDRAW) && (moved || sized || (flags & SWP_HIDEWINDOW)))
    ParentRepaintsUncovered(*w, old, (flags & SWP_HIDEWINDOW) ? QRect() : nr);
  w->rect = nr;
  if (sized || (flags & SWP_FRAMECHANGED)) {
    ResizeImage(*w);
    RecalcClient(*w);
    if (!IsWindow(h)) return FALSE;
    w->frameDirty = true;
    // A new frame around a client of the same size (another menu) keeps the
    // client's pixels and sends no WM_SIZE.
    if (w->client.size() == oldClient.size()) wp.flags |= kSwpClientSizeKept;
    if (!(flags & SWP_NOREDRAW)) {
      QRegion fresh(QRect(QPoint(0, 0), w->client.size()));
      UINT cs = w->cls->style;
      bool all = (flags & SWP_NOCOPYBITS) || ((cs & CS_HREDRAW) && w->client.width() != oldClient.width()) ||
                 ((cs & CS_VREDRAW) && w->client.height() != oldClient.height()) ||
                 w->client.topLeft() != oldClient.topLeft();
      if (!all) fresh -= QRegion(QRect(QPoint(0, 0), oldClient.size()));
      if (!fresh.isEmpty()) {
        w->update += fresh;
        w->erase = true;
      }
      MarkDirty(*w);
    }
    PlaceChildren(*w);
  }
  if (moved || sized) PlaceTopLeaving(*w, old);
  if (flags & SWP_SHOWWINDOW) {
    w->style |= WS_VISIBLE;
    TakeBackImagesWithin(h);
    ApplyShowActivation(*w,
                        (flags & SWP_NOACTIVATE) ? ShowActivation::kLeavesKeys : ShowActivation::kActivates);
    if (w->widget && !WaitsForOwner(*w)) w->widget->show();
    if (!w->parent) KeepOwnedAbove(*w);
    w->frameDirty = true;
    MarkDirty(*w);
  }
  if (flags & SWP_HIDEWINDOW) {
    w->style &= ~WS_VISIBLE;
    if (w->widget) {
      const Covered covered = w->parent ? Covered{} : CoveredBy(w->widget.data());
      w->widget->hide();
      ShowWhatItCovered(covered, w->widget.data());
    }
    LetGoOfImagesWithin(h);
    ThreadQueue* q = w->queue;
    if (q->focus == h || IsChild(h, q->focus)) SetFocus(w->parent);
    // The active window hidden (or closing): its owner takes over when it
    // can, else the window in front that can (a modal dialog while its
    // owner is disabled), else none.
    if (!w->parent && q->active == h) SetActiveWindow(NextActiveWindow(q, h));
  }
  if (!(flags & SWP_NOACTIVATE) && !w->parent && (w->style & WS_VISIBLE)) SetActiveWindow(h);
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_HIDEWINDOW |
                SWP_FRAMECHANGED)) != (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER))
    SendWindowPosChanged(h, wp);
  else if (!(flags & SWP_NOZORDER))
    SendWindowPosChanged(h, wp);
  return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(h, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {
struct DeferList {
  std::vector<WINDOWPOS> items;
};
}  // namespace

HDWP BeginDeferWindowPos(int n) {
  auto* d = new DeferList;
  d->items.reserve(std::max(0, n));
  return reinterpret_cast<HDWP>(d);
}

HDWP DeferWindowPos(HDWP info, HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  auto* d = reinterpret_cast<DeferList*>(info);
  if (!d) return nullptr;
  if (!IsWindow(h)) {
    delete d;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  d->items.push_back(WINDOWPOS{h, after, x, y, cx, cy, flags});
  return info;
}

BOOL EndDeferWindowPos(HDWP info) {
  auto* d = reinterpret_cast<DeferList*>(info);
  if (!d) return FALSE;
  BOOL ok = TRUE;
  for (const WINDOWPOS& p : d->items)
    if (IsWindow(p.hwnd) && !SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags))
      ok = FALSE;
  delete d;
  return ok;
}

BOOL GetWindowRect(HWND h, LPRECT r) {
  WndRef w(h);
  if (!w || !r) return FALSE;
  QPoint o = WindowOriginOnScreen(*w);
  *r = RECT{o.x(), o.y(), o.x() + w->rect.width(), o.y() + w->rect.height()};
  return TRUE;
}

BOOL GetClientRect(HWND h, LPRECT r) {
  WndRef w(h);
  if (!w || !r) return FALSE;
  *r = RECT{0, 0, w->client.width(), w->client.height()};
  return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT r, DWORD style, BOOL menu, DWORD ex) {
  if (!r) return FALSE;
  QRect probe(0, 0, 1000, 1000);
  QRect c = DefaultClientRect(style & ~(WS_HSCROLL | WS_VSCROLL), ex, probe);
  r->left -= c.left();
  r->top -= c.top();
  r->right += probe.right() - c.right();
  r->bottom += probe.bottom() - c.bottom();
  if (menu) r->top -= GetSystemMetrics(SM_CYMENU);
  return TRUE;
}

// ---- Mapping and hit testing ----

BOOL ClientToScreen(HWND h, LPPOINT p) {
  auto w = Find(h);
  if (!w || !p) return FALSE;
  QPoint o = ClientOriginOnScreen(*w);
  p->x += o.x();
  p->y += o.y();
  return TRUE;
}

BOOL ScreenToClient(HWND h, LPPOINT p) {
  auto w = Find(h);
  if (!w || !p) return FALSE;
  QPoint o = ClientOriginOnScreen(*w);
  p->x -= o.x();
  p->y -= o.y();
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT n) {
  QPoint a, b;
  if (from) {
    auto w = Find(from);
    if (!w) return 0;
    a = ClientOriginOnScreen(*w);
  }
  if (to) {
    auto w = Find(to);
    if (!w) return 0;
    b = ClientOriginOnScreen(*w);
  }
  int dx = a.x() - b.x(), dy = a.y() - b.y();
  for (UINT i = 0; i < n; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
  auto w = Find(parent);
  if (!w) return nullptr;
  if (!QRect(QPoint(0, 0), w->client.size()).contains(pt.x, pt.y) &&
      !QRect(-w->client.topLeft(), w->rect.size()).contains(pt.x, pt.y))
    return nullptr;
  for (HWND c : w->children) {
    auto cw = Find(c);
    if (!cw) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(cw->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (cw->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (cw->exStyle & WS_EX_TRANSPARENT)) continue;
    if (cw->rect.contains(pt.x, pt.y)) return c;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }

HWND WindowFromPoint(POINT pt) {
  for (HWND t : TopLevels()) {
    auto w = Find(t);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    if (!w->rect.contains(pt.x, pt.y)) continue;
    HWND cur = t;
    for (;;) {
      auto cw = Find(cur);
      POINT cp = pt;
      ScreenToClient(cur, &cp);
      HWND next = ChildWindowFromPointEx(cur, cp, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
      if (!next || next == cur) break;
      cur = next;
    }
    return cur;
  }
  return nullptr;
}

// ---- Text, longs, properties ----

int GetWindowText(HWND h, LPSTR buf, int n) {
  if (!buf || n <= 0) return 0;
  buf[0] = 0;
  return static_cast<int>(SendMessage(h, WM_GETTEXT, n, reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND h) { return static_cast<int>(SendMessage(h, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowText(HWND h, LPCSTR s) {
  return static_cast<BOOL>(SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s)));
}

BOOL SetDlgItemText(HWND dlg, int id, LPCSTR s) { return SetWindowText(GetDlgItem(dlg, id), s); }

UINT GetDlgItemText(HWND dlg, int id, LPSTR s, int n) {
  return static_cast<UINT>(GetWindowText(GetDlgItem(dlg, id), s, n));
}

LONG_PTR GetWindowLongPtr(HWND h, int i) {
  WndRef w(h);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (i) {
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->exStyle);
    case GWL_ID:
      return static_cast<LONG_PTR>(w->id);
    case GWL_USERDATA:
      return w->userData;
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(GetParent(h));
  }
  if (i >= 0 && static_cast<size_t>(i) + sizeof(LONG_PTR) <= w->extra.size()) {
    LONG_PTR v;
    memcpy(&v, w->extra.data() + i, sizeof v);
    return v;
  }
  if (i >= 0 && static_cast<size_t>(i) + sizeof(LONG) <= w->extra.size()) {
    LONG v;
    memcpy(&v, w->extra.data() + i, sizeof v);
    return v;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

namespace {
// The values SetWindowLongPtr stores without telling the window.
LONG_PTR SetWindowLongQuietly(mirt_ui::Wnd& w, int i, LONG_PTR v, LONG_PTR old) {
  switch (i) {
    case GWL_ID:
      w.id = static_cast<UINT_PTR>(v);
      return old;
    case GWL_USERDATA:
      w.userData = v;
      return old;
    case GWL_WNDPROC:
      w.proc = reinterpret_cast<WNDPROC>(v);
      return old;
    case GWL_HINSTANCE:
      w.instance = reinterpret_cast<HINSTANCE>(v);
      return old;
    case GWL_HWNDPARENT:
      w.owner = reinterpret_cast<HWND>(v);
      return old;
  }
  if (i >= 0 && static_cast<size_t>(i) + sizeof(LONG_PTR) <= w.extra.size()) {
    memcpy(w.extra.data() + i, &v, sizeof v);
    return old;
  }
  if (i >= 0 && static_cast<size_t>(i) + sizeof(LONG) <= w.extra.size()) {
    LONG l = static_cast<LONG>(v);
    memcpy(w.extra.data() + i, &l, sizeof l);
    return old;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}
}  // namespace

LONG_PTR SetWindowLongPtr(HWND h, int i, LONG_PTR v) {
  if (i != GWL_STYLE && i != GWL_EXSTYLE) {
    // Nothing is sent: the window is read without a reference.
    WndRef w(h);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    return SetWindowLongQuietly(*w, i, v, GetWindowLongPtr(h, i));
  }
  auto w = Find(h);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A style is told to the window before and after it changes.
  LONG_PTR old = GetWindowLongPtr(h, i);
  STYLESTRUCT ss{static_cast<DWORD>(old), static_cast<DWORD>(v)};
  SendMessage(h, WM_STYLECHANGING, i, reinterpret_cast<LPARAM>(&ss));
  if (!IsWindow(h)) return old;
  DWORD& field = i == GWL_STYLE ? w->style : w->exStyle;
  if (field != ss.styleNew) WindowLayoutChanged();
  field = ss.styleNew;
  if (i == GWL_STYLE && w->widget) {
    w->widget->setEnabled(!(field & WS_DISABLED));
  }
  SendMessage(h, WM_STYLECHANGED, i, reinterpret_cast<LPARAM>(&ss));
  return old;
}

static std::string PropKey(LPCSTR s) {
  if (IS_INTRESOURCE(s)) {
    std::string key = "#";
    key += std::to_string(reinterpret_cast<uintptr_t>(s));
    return key;
  }
  return s;
}

// A property by name without building a key string (a name is looked up on
// every message of a control).
static auto FindProp(mirt_ui::Wnd& w, LPCSTR s) {
  if (IS_INTRESOURCE(s)) return w.props.find(PropKey(s));
  return w.props.find(std::string_view(s));
}

BOOL SetProp(HWND h, LPCSTR s, HANDLE d) {
  auto w = Find(h);
  if (!w || !s) return FALSE;
  auto it = FindProp(*w, s);
  if (it != w->props.end())
    it->second = d;
  else
    w->props.emplace(PropKey(s), d);
  return TRUE;
}

HANDLE GetProp(HWND h, LPCSTR s) {
  WndRef w(h);
  if (!w || !s) return nullptr;
  auto it = FindProp(*w, s);
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemoveProp(HWND h, LPCSTR s) {
  auto w = Find(h);
  if (!w || !s) return nullptr;
  auto it = FindProp(*w, s);
  if (it == w->props.end()) return nullptr;
  HANDLE d = it->second;
  w->props.erase(it);
  return d;
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (!proc) return 0;
  return proc(h, msg, wp, lp);
}

namespace mirt_ui {
// The desktop moved or sized a top-level window.
void ApplyExternalGeometry(HWND h, const QRect& g) {
  auto w = Find(h);
  if (!w || w->parent) return;
  NoteGeometryFromSystem(*w);
  if (w->rect == g) return;
  // A pop-up (menu, tip, drop list) is placed by no one but the layer: what
  // the window system reports of it is the echo of an earlier request (the
  // size its native window was made with), never a change to take. It goes
  // back where the layer keeps it.
  if (KindOf(w->style, w->exStyle, w->owner != nullptr) == WindowKind::kPopup) return PlaceWidget(*w);
  SetWindowPos(h, nullptr, g.x(), g.y(), g.width(), g.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace mirt_ui
