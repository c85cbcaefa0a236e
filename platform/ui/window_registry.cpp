// The window and class registries and geometry helpers.
#include <QApplication>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/base/charcase.h"
#include "platform/sys/zeroed_pages.h"
#include "platform/ui/message.h"
#include "platform/ui/sysmetrics.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd_obj.h"
#include "platform/ui/wnd_widget.h"

namespace mirt_ui {
namespace {
// The recursive mutex guards the handle map, the handle counter, the chunk counts and the class
// and factory maps below. It is recursive because RemoveClass calls FindClassByName, which takes
// it again.
std::recursive_mutex g_windowRegistryMutex;
// Holds the owning reference of each registered window. The slot table holds only raw pointers, so
// a window found there lives only as long as its entry here.
std::unordered_map<HWND, WndPtr> g_windows;
// Grows by 4 with each handle and never goes back, so no handle is given twice. The first handle
// is kFirstHandle in slot 0, the next is kFirstHandle + 4 in slot 1.
uintptr_t g_next = kFirstHandle;
std::vector<HWND> g_tops;
std::map<std::string, std::shared_ptr<WndClass>> g_classes;
std::map<std::string, WidgetFactory> g_factories;
// AddClass gives atoms from 0xC000 up, one per class, and RemoveClass does not return them.
ATOM g_nextAtom = 0xC000;
CreateHook g_createHook = nullptr;

// With kSlotChunkBits at 12, a chunk is 4096 slots, which is 32768 bytes where the atomic pointer
// is 8 bytes.
constexpr size_t kSlotChunkSlots = size_t{1} << kSlotChunkBits;
constexpr size_t kSlotChunkBytes = kSlotChunkSlots * sizeof(std::atomic<Wnd*>);
// The windows alive in each chunk of the table, and the chunks whose memory
// is given back (under g_windowRegistryMutex).
uint16_t g_liveInChunk[kSlotChunks];
// Chunks allocated and not yet given back; CommittedSlotChunks reports it.
size_t g_committedChunks = 0;

// The slot index of a handle.
size_t SlotOf(HWND h) { return (reinterpret_cast<uintptr_t>(h) - kFirstHandle) >> 2; }

// A chunk that handles have all passed and whose windows are all gone gives
// its memory back: handles are never reused, so nothing is put there again,
// and its pages read as zeros (no window) to a lock-free reader that still
// looks there.
void ReleaseChunkIfDone(size_t chunk) {
  // All three conditions must hold: the chunk exists, no window in it is alive, and g_next's slot
  // is already past its end. For example, chunk 0 (slots 0 to 4095) can go only once the next
  // handle's slot is 4096 or more. The UINT16_MAX mark set below makes the live-count test fail on
  // any later call.
  std::atomic<Wnd*>* row = g_slotChunks[chunk].load(std::memory_order_acquire);
  if (!row || g_liveInChunk[chunk] != 0 ||
      SlotOf(reinterpret_cast<HWND>(g_next)) < (chunk + 1) * kSlotChunkSlots)
    return;
  plat::DecommitPages(row, kSlotChunkBytes);
  --g_committedChunks;
  // Kept as it is for the readers; marked so that it is never given back twice.
  g_liveInChunk[chunk] = UINT16_MAX;
}

// The slot of a handle in the lock-free table (under g_windowRegistryMutex).
void SetSlot(HWND h, Wnd* w) {
  // Example: handle kFirstHandle + 4 * 5000 is slot 5000, so chunk 1, index 904 within it.
  size_t n = SlotOf(h);
  size_t chunk = n >> kSlotChunkBits;
  // Handles past the table's 4096 chunks get no slot. They are found only through g_windows
  // (FindRawBeyondSlots).
  if (chunk >= kSlotChunks) return;
  std::atomic<Wnd*>* row = g_slotChunks[chunk].load(std::memory_order_acquire);
  if (!row) {
    // Clearing a slot in a chunk that was never made needs no memory.
    if (!w) return;
    // The chunk is zeroed, so every slot starts empty. The release store publishes it only after
    // that, so a reader's acquire load sees null slots and not garbage.
    row = static_cast<std::atomic<Wnd*>*>(plat::AllocZeroedPages(kSlotChunkBytes, plat::PageBytes()));
    if (!row) throw std::bad_alloc();
    g_slotChunks[chunk].store(row, std::memory_order_release);
    ++g_committedChunks;
  }
  std::atomic<Wnd*>& slot = row[n & (kSlotChunkSlots - 1)];
  // Only changes from empty to filled and back move the live count. Overwriting a window or
  // clearing an empty slot leaves it as it is.
  const bool was = slot.load(std::memory_order_relaxed) != nullptr;
  slot.store(w, std::memory_order_release);
  if (!was && w) ++g_liveInChunk[chunk];
  if (was && !w && --g_liveInChunk[chunk] == 0) ReleaseChunkIfDone(chunk);
}

// Upper-cases each byte through mirt::ToUpper1252, so class names match without regard to case. A
// null name gives the empty key.
std::string Key(const char* name) {
  std::string k = name ? name : "";
  for (char& c : k) c = static_cast<char>(mirt::ToUpper1252(static_cast<unsigned char>(c)));
  return k;
}
}  // namespace

// Lets other code hold the registry lock across several calls. The functions here that lock again
// on the same thread do not deadlock.
std::recursive_mutex& RegistryMutex() { return g_windowRegistryMutex; }

// Lock-free, and only for handles inside the slot table. A live window of another thread, or one
// past the table, gives null.
Wnd* FindOwn(HWND h) {
  Wnd* w = FindRawInTable(h);
  return w && w->queue && w->queue == t_currentQueue && !w->destroyed ? w : nullptr;
}

WndPtr Find(HWND h) {
  if (!h) return nullptr;
  // Only its own thread destroys a window: that thread reads the slot
  // without the lock.
  if (Wnd* w = FindRawInTable(h); w && w->queue && w->queue == t_currentQueue)
    return w->destroyed ? nullptr : w->shared_from_this();
  // Windows of other threads and handles past the slot table are looked up here. Copying the
  // reference under the lock keeps FreeHandle from dropping the window in between.
  std::lock_guard<std::recursive_mutex> lock(g_windowRegistryMutex);
  auto it = g_windows.find(h);
  if (it == g_windows.end() || it->second->destroyed) return nullptr;
  return it->second;
}

// A static array, so it is zero-initialised: every chunk starts absent.
std::atomic<std::atomic<Wnd*>*> g_slotChunks[kSlotChunks];

// The temporary reference is dropped on return. The pointer then rests on the reference that
// g_windows still holds.
Wnd* FindRawBeyondSlots(HWND h) {
  WndPtr w = Find(h);
  return w.get();
}

// An unknown or destroyed handle is ignored. GetWindowObject gives null for one.
void SetWindowObject(HWND h, void* object) {
  if (Wnd* w = FindRaw(h)) w->object = object;
}

void* GetWindowObject(HWND h) {
  Wnd* w = FindRaw(h);
  return w ? w->object : nullptr;
}

// Under the lock, takes the next handle, records the window in the map and its slot, and writes
// the handle into the window.
HWND AllocHandle(const WndPtr& w) {
  std::lock_guard<std::recursive_mutex> lock(g_windowRegistryMutex);
  HWND h = reinterpret_cast<HWND>(g_next);
  g_next += 4;
  g_windows[h] = w;
  w->handle = h;
  SetSlot(h, w.get());
  // The handles have left a chunk behind: it may hold no window any more.
  const size_t n = SlotOf(h);
  // The new handle is the first slot of a chunk (n = 4096 checks chunk 0). The previous chunk can
  // then take no more windows, and if its windows are already gone no FreeHandle will come to
  // release it, so it is tried here.
  if ((n & (kSlotChunkSlots - 1)) == 0 && n > 0 && (n >> kSlotChunkBits) - 1 < kSlotChunks)
    ReleaseChunkIfDone((n >> kSlotChunkBits) - 1);
  return h;
}

size_t CommittedSlotChunks() {
  std::lock_guard<std::recursive_mutex> lock(g_windowRegistryMutex);
  return g_committedChunks;
}

// The slot is cleared before the map entry is erased. Erasing may drop the last reference, and
// lock-free readers must stop seeing the pointer before the window can go.
void FreeHandle(HWND h) {
  std::lock_guard<std::recursive_mutex> lock(g_windowRegistryMutex);
  SetSlot(h, nullptr);
  g_windows.erase(h);
}

// Handles and map entries stay. Find and FindOwn then give null for these windows, while FindRaw
// still gives the pointer.
void RetireWindowsOf(ThreadQueue* q, ThreadQueue* ended) {
  std::lock_guard<std::recursive_mutex> lock(g_windowRegistryMutex);
  for (auto& [h, w] : g_windows)
    if (w->queue == q) {
      w->queue = ended;
      w->destroyed = true;
    }
}

// Returns the vector by reference, taking no lock.
std::vector<HWND>& TopLevels() { return g_tops; }

// Unlike FindClassByName, this takes only a name and does not register the system classes first.
std::shared_ptr<WndClass> FindClass(const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(g_windowRegistryMutex);
  auto it = g_classes.find(Key(name.c_str()));
  return it == g_classes.end() ? nullptr : it->second;
}

// The system classes are registered before the lock is taken. A name pointer that IS_INTRESOURCE
// accepts is an atom, found by a linear search over the classes.
std::shared_ptr<WndClass> FindClassByName(LPCSTR name) {
  RegisterSystemClasses();
  std::lock_guard<std::recursive_mutex> lock(g_windowRegistryMutex);
  if (IS_INTRESOURCE(name)) {
    ATOM a = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    for (auto& [k, c] : g_classes)
      if (c->atom == a) return c;
    return nullptr;
  }
  auto it = g_classes.find(Key(name));
  return it == g_classes.end() ? nullptr : it->second;
}

// Returns 0 for a name already registered, in any case. A factory registered earlier for the name
// is attached unless the class brings its own.
ATOM AddClass(std::shared_ptr<WndClass> c) {
  std::lock_guard<std::recursive_mutex> lock(g_windowRegistryMutex);
  std::string k = Key(c->name.c_str());
  if (g_classes.count(k)) return 0;
  auto f = g_factories.find(k);
  if (f != g_factories.end() && !c->factory) c->factory = f->second;
  c->atom = g_nextAtom++;
  g_classes[k] = c;
  return c->atom;
}

// Accepts a name or an atom. Erasing by the found class's own name key is what lets removal by
// atom work.
bool RemoveClass(LPCSTR name) {
  std::lock_guard<std::recursive_mutex> lock(g_windowRegistryMutex);
  auto c = FindClassByName(name);
  if (!c) return false;
  g_classes.erase(Key(c->name.c_str()));
  return true;
}

// The factory is kept for classes added later. It also replaces the factory of a class already
// registered, even one the class brought itself.
void RegisterWidgetFactory(const std::string& className, WidgetFactory f) {
  std::lock_guard<std::recursive_mutex> lock(g_windowRegistryMutex);
  g_factories[Key(className.c_str())] = f;
  auto it = g_classes.find(Key(className.c_str()));
  if (it != g_classes.end()) it->second->factory = f;
}

void SetCreateHook(CreateHook hook) { g_createHook = hook; }
CreateHook GetCreateHook() { return g_createHook; }

// A child's rect is in its parent's client coordinates, so the parent's client origin on screen is
// added, recursively. For example, a parent at (100,50) with its client at (4,30) and a child at
// (10,20) puts the child at (114,100). If the parent handle no longer resolves, the rect is taken
// as it is.
QPoint WindowOriginOnScreen(const Wnd& w) {
  if (w.parent) {
    if (WndRef p(w.parent); p) return ClientOriginOnScreen(*p) + w.rect.topLeft();
  }
  return w.rect.topLeft();
}

QPoint ClientOriginOnScreen(const Wnd& w) { return WindowOriginOnScreen(w) + w.client.topLeft(); }

// Width of the frame drawn by the layer on each side.
int FrameWidth(DWORD style, DWORD exStyle, bool desktopFrame) {
  // Only one of the thick frame, the dialog frame or the thin border counts, in that order, and
  // none when the desktop draws the frame. The client and static edges add on top in both cases:
  // WS_THICKFRAME with WS_EX_CLIENTEDGE gives SM_CXFRAME + SM_CXEDGE.
  int b = 0;
  if (!desktopFrame) {
    if (style & WS_THICKFRAME)
      b = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
      b = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
      b = GetSystemMetrics(SM_CXBORDER);
  }
  if (exStyle & WS_EX_CLIENTEDGE) b += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) b += GetSystemMetrics(SM_CXBORDER);
  return b;
}

bool HasDesktopFrame(DWORD style, DWORD exStyle) {
  // WS_CAPTION is two bits (WS_BORDER | WS_DLGFRAME), so both must be set; WS_BORDER alone is not
  // a caption.
  return !(style & WS_CHILD) && (style & WS_CAPTION) == WS_CAPTION && !(exStyle & WS_EX_TOOLWINDOW);
}

int CaptionHeight(DWORD style, DWORD exStyle) {
  // Zero when the desktop frame carries the caption. Tool windows get the small caption height.
  if (HasDesktopFrame(style, exStyle) || (style & WS_CAPTION) != WS_CAPTION) return 0;
  return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

QRect DefaultClientRect(DWORD style, DWORD exStyle, const QRect& windowRect) {
  // windowRect in any coordinates; the result in the same ones.
  int b = FrameWidth(style, exStyle, HasDesktopFrame(style, exStyle));
  // Worked through, a 200x100 window with b = 4 and a 20-pixel caption gives (4,24) at 192x72.
  // WS_VSCROLL with a 17-pixel bar then narrows it to 175. A bar is taken off only when there is
  // room for it.
  QRect r = windowRect.adjusted(b, b + CaptionHeight(style, exStyle), -b, -b);
  if ((style & WS_VSCROLL) && r.width() >= GetSystemMetrics(SM_CXVSCROLL))
    r.setRight(r.right() - GetSystemMetrics(SM_CXVSCROLL));
  if ((style & WS_HSCROLL) && r.height() >= GetSystemMetrics(SM_CYHSCROLL))
    r.setBottom(r.bottom() - GetSystemMetrics(SM_CYHSCROLL));
  // A window smaller than its frame would give a negative size; it is clamped to 0, and the
  // top-left is kept.
  if (r.width() < 0) r.setWidth(0);
  if (r.height() < 0) r.setHeight(0);
  return r;
}

QRect NonClientClientRect(const Wnd& w, const QRect& windowRect) {
  return DefaultClientRect(w.style, w.exStyle, windowRect);
}

// All three rects start as the window rect; the window procedure's answer in rgrc[0] becomes the
// client. lppos stays null from the value-initialisation.
void RecalcClient(Wnd& w) {
  HWND h = w.handle;
  NCCALCSIZE_PARAMS p{};
  QRect r = w.rect;
  p.rgrc[0] = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  p.rgrc[1] = p.rgrc[0];
  p.rgrc[2] = p.rgrc[0];
  SendMessage(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p));
  // The handler may have destroyed the window, so the result is written through a fresh lookup and
  // not through w.
  auto again = Find(h);
  if (!again) return;
  RECT c = p.rgrc[0];
  // Converted to window coordinates. For example, a rect at (10,10), 200x100, with the answer
  // (14,34)-(206,106), gives a client of (4,24) at 192x72.
  QRect client(c.left - r.left(), c.top - r.top(), std::max<int>(0, c.right - c.left),
               std::max<int>(0, c.bottom - c.top));
  if (client != again->client) WindowLayoutChanged();
  again->client = client;
}

void ShowImage(Wnd& w, const QRect& area) {
  // The desktop's drawing goes to its own shaped area. A null area repaints the whole widget.
  if (w.noRedraw || !w.widget) return;
  if (w.cls && w.cls->name == kDesktopClass) {
    ShowDesktopArea(area);
    return;
  }
  if (area.isNull())
    w.widget->update();
  else
    w.widget->update(area);
}

void MarkDirty(Wnd& w) {
  ThreadQueue* q = w.queue;
  if (!q) return;
  {
    std::lock_guard<std::mutex> lock(q->m);
    // Each handle appears at most once in the queue's dirty list, which the queue's own mutex
    // guards, not the registry lock.
    if (std::find(q->dirty.begin(), q->dirty.end(), w.handle) == q->dirty.end()) q->dirty.push_back(w.handle);
  }
  // The owner is woken only when it is another thread.
  if (q->tid != CurrentThreadId()) q->Wake();
}

bool DeferFramePaint(Wnd& w) {
  // Returns false only for a visible window with no frame paint already pending. Repeat calls add
  // no second dirty entry.
  if (IsWindowVisible(w.handle) && !w.frameDirty) return false;
  w.frameDirty = true;
  MarkDirty(w);
  return true;
}

QWidget* WidgetOf(HWND h) {
  auto w = Find(h);
  // QPointer's data() is null once the widget is deleted.
  return w ? w->widget.data() : nullptr;
}

QImage* ImageOf(HWND h) {
  auto w = Find(h);
  return w ? &ImageShown(*w) : nullptr;
}

QImage Capture(HWND h) {
  auto w = Find(h);
  if (!w) return QImage();
  QImage img;
  // A widget of another kind renders itself. A WndWidget window uses a copy of its backing image,
  // so the painting below leaves that image unchanged.
  if (w->widget && !qobject_cast<WndWidget*>(w->widget.data()))
    img = w->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  else
    img = ImageShown(*w).copy();
  QPainter p(&img);
  // children is top first, so walking it in reverse draws the top child last, on top.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    auto c = Find(*it);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    p.save();
    p.setClipRect(w->client);
    QPoint at = w->client.topLeft() + c->rect.topLeft();
    // A shaped child (a group box) shows only its shape.
    if (c->widget && !c->widget->mask().isEmpty())
      p.setClipRegion(c->widget->mask().translated(at), Qt::IntersectClip);
    // Recursion composes each child with its own children before it is clipped to this window's
    // client area.
    p.drawImage(at, Capture(*it));
    p.restore();
  }
  return img;
}

}  // namespace mirt_ui
