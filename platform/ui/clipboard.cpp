// The clipboard of the process, mirrored to the desktop's clipboard: text
// as Unicode text, every format also as its raw bytes, so that another
// mirt2 gets them back byte for byte.
#include "platform/base/winerror.h"
#include "platform/ui/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/base/winstring.h"
#include "platform/ui/text1252.h"
#include "platform/ui/thread_queue.h"

namespace {

// Its value is "pid:generation", which lets Import recognise the process's own last publication.
const char kMarkerMime[] = "application/x-mirt2-clipboard";
// Each stored format is published under this prefix followed by FormatKey of the format.
const char kFormatMime[] = "application/x-mirt2-format-";

// m is recursive because functions that hold it call others that lock it again, such as Publish
// calling RegisterClipboardFormat. data owns every handle stored in it; order keeps the formats in
// first-set order for enumeration and publishing; names[i] is the name of format 0xC000 + i.
struct Clip {
  std::recursive_mutex m;
  bool open = false;
  DWORD openThread = 0;
  HWND openBy = nullptr;
  HWND owner = nullptr;
  bool changed = false;
  std::map<UINT, HGLOBAL> data;
  std::vector<UINT> order;
  std::vector<std::string> names;  // registered, from 0xC000
  QByteArray marker;               // what our last publication carries
  unsigned long long generation = 0;
};

Clip& C() {
  static Clip* c = new Clip;
  return *c;
}

// Only the thread that opened the clipboard may use the open-only calls.
bool OpenedHere(Clip& c) { return c.open && c.openThread == CurrentThreadId(); }

// With n zero, the handle is allocated but nothing is copied.
HGLOBAL CopyBytes(const void* p, size_t n) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
  if (h && n) std::memcpy(GlobalLock(h), p, n), GlobalUnlock(h);
  return h;
}

void Clear(Clip& c) {
  for (auto& [f, h] : c.data) GlobalFree(h);
  c.data.clear();
  c.order.clear();
}

// Replacing a format frees its old handle unless it is the same one. A format set again keeps its
// place in order; a new one goes last.
void Put(Clip& c, UINT format, HGLOBAL h) {
  auto it = c.data.find(format);
  if (it != c.data.end()) {
    if (it->second != h) GlobalFree(it->second);
    it->second = h;
  } else {
    c.data[format] = h;
    c.order.push_back(format);
  }
}

// Registered formats travel by name, so a process that numbered them differently maps them back;
// for example, the third registered name is published as that name, and other formats as their
// decimal number.
std::string FormatKey(Clip& c, UINT f) {
  if (f >= 0xC000 && f - 0xC000 < c.names.size()) return c.names[f - 0xC000];
  return std::to_string(f);
}

// An all-digit key is a format number; any other key is registered, and an empty key gives 0.
UINT FormatFromKey(Clip& c, const std::string& key) {
  if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos)
    return static_cast<UINT>(std::stoul(key));
  return RegisterClipboardFormat(key.c_str());
}

bool GuiClipboard() { return qApp && QApplication::clipboard(); }

// Every format is published as its raw bytes. The first of CF_TEXT or CF_OEMTEXT is also offered
// as desktop text, decoded from Windows-1252 up to its first NUL.
void Publish(Clip& c) {
  if (!GuiClipboard()) return;
  auto* mime = new QMimeData;
  for (UINT f : c.order) {
    HGLOBAL h = c.data[f];
    QByteArray bytes(static_cast<const char*>(h), static_cast<int>(GlobalSize(h)));
    mime->setData(QString(kFormatMime) + QString::fromStdString(FormatKey(c, f)), bytes);
    if ((f == CF_TEXT || f == CF_OEMTEXT) && !mime->hasText()) {
      int n = static_cast<int>(strnlen(bytes.constData(), static_cast<size_t>(bytes.size())));
      mime->setText(mirt_ui::From1252(bytes.constData(), n));
    }
  }
  // A UTF-8 text stands for itself on the desktop.
  if (UINT utf8 = RegisterClipboardFormat(mirt_ui::kUtf8TextFormat); c.data.count(utf8)) {
    HGLOBAL h = c.data[utf8];
    const char* p = static_cast<const char*>(h);
    mime->setText(mirt_ui::FromShownBytes(p, static_cast<int>(strnlen(p, GlobalSize(h)))));
  }
  // Each publication gets a fresh marker; for example, pid 4242 on its third publication gives
  // "4242:3".
  c.marker = QByteArray::number(static_cast<qulonglong>(QCoreApplication::applicationPid())) + ":" +
             QByteArray::number(++c.generation);
  mime->setData(kMarkerMime, c.marker);
  QApplication::clipboard()->setMimeData(mime);
}

// Takes what the desktop's clipboard holds when someone else put it there.
void Import(Clip& c) {
  if (!GuiClipboard()) return;
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (!mime) return;
  // Our own last publication is still there, so the local handles are kept unchanged.
  if (mime->hasFormat(kMarkerMime) && mime->data(kMarkerMime) == c.marker) return;
  // An empty desktop clipboard is ignored until something has been published or imported.
  if (mime->formats().isEmpty() && c.marker.isEmpty()) return;
  // Otherwise the local contents are replaced, and the clipboard has no owner window.
  Clear(c);
  c.owner = nullptr;
  for (const QString& f : mime->formats()) {
    if (!f.startsWith(kFormatMime)) continue;
    QByteArray b = mime->data(f);
    Put(c, FormatFromKey(c, f.mid(static_cast<int>(strlen(kFormatMime))).toStdString()),
        CopyBytes(b.constData(), b.size()));
  }
  // Foreign text without CF_TEXT becomes a NUL-terminated Windows-1252 CF_TEXT plus the UTF-8 text
  // format.
  if (!c.data.count(CF_TEXT) && mime->hasText()) {
    std::string t = mirt_ui::To1252(mime->text());
    Put(c, CF_TEXT, CopyBytes(t.c_str(), t.size() + 1));
    const QByteArray utf8 = mime->text().toUtf8();
    Put(c, RegisterClipboardFormat(mirt_ui::kUtf8TextFormat), CopyBytes(utf8.constData(), utf8.size() + 1));
  }
  // Another process's marker is remembered, so its publication is imported only once; foreign
  // content has no marker and is re-imported at every call.
  c.marker = mime->hasFormat(kMarkerMime) ? mime->data(kMarkerMime) : QByteArray("foreign");
}

}  // namespace

// Fails with ERROR_ACCESS_DENIED while the clipboard is open, even on the same thread. Opening
// clears changed and imports the desktop's contents.
BOOL OpenClipboard(HWND owner) {
  Clip& c = C();
  c.m.lock();
  if (c.open) {
    c.m.unlock();
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.open = true;
  c.openThread = CurrentThreadId();
  c.openBy = owner;
  c.changed = false;
  Import(c);
  c.m.unlock();
  return TRUE;
}

BOOL CloseClipboard() {
  Clip& c = C();
  std::lock_guard<std::recursive_mutex> lock(c.m);
  if (!OpenedHere(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  // The desktop sees changes only here, and only when something was emptied or set.
  if (c.changed) Publish(c);
  c.open = false;
  c.openBy = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clip& c = C();
  std::lock_guard<std::recursive_mutex> lock(c.m);
  if (!OpenedHere(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  Clear(c);
  // The window that opened the clipboard becomes its owner.
  c.owner = c.openBy;
  c.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE mem) {
  Clip& c = C();
  std::lock_guard<std::recursive_mutex> lock(c.m);
  // A null or empty handle is ERROR_INVALID_PARAMETER when the clipboard is open here. On failure,
  // the caller keeps the handle and must free it.
  if (!OpenedHere(c) || !mem || GlobalSize(mem) == 0) {
    SetLastError(OpenedHere(c) ? ERROR_INVALID_PARAMETER : ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  // On success, the clipboard owns mem and frees it when it is replaced or cleared.
  Put(c, format, mem);
  c.changed = true;
  return mem;
}

HANDLE GetClipboardData(UINT format) {
  Clip& c = C();
  std::lock_guard<std::recursive_mutex> lock(c.m);
  if (!OpenedHere(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  auto it = c.data.find(format);
  // The returned handle stays owned by the clipboard.
  if (it != c.data.end()) return it->second;
  // Text in one form is offered in the other (the bytes are kept).
  UINT other = format == CF_TEXT ? CF_OEMTEXT : format == CF_OEMTEXT ? CF_TEXT : 0;
  auto o = other ? c.data.find(other) : c.data.end();
  if (o == c.data.end()) return nullptr;
  // The copy is stored under the asked format, so later calls return the same handle and Clear
  // frees it.
  HGLOBAL copy = CopyBytes(o->second, GlobalSize(o->second));
  Put(c, format, copy);
  return copy;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clip& c = C();
  std::lock_guard<std::recursive_mutex> lock(c.m);
  // Works without opening: a closed clipboard first imports the desktop's contents.
  if (!c.open) Import(c);
  if (c.data.count(format)) return TRUE;
  return (format == CF_TEXT && c.data.count(CF_OEMTEXT)) || (format == CF_OEMTEXT && c.data.count(CF_TEXT));
}

// Names match case-insensitively; the first new name gets 0xC000 and the next 0xC001. A null or
// empty name gives 0.
UINT RegisterClipboardFormat(LPCSTR name) {
  if (!name || !*name) return 0;
  Clip& c = C();
  std::lock_guard<std::recursive_mutex> lock(c.m);
  for (size_t i = 0; i < c.names.size(); ++i)
    if (lstrcmpi(c.names[i].c_str(), name) == 0) return static_cast<UINT>(0xC000 + i);
  c.names.push_back(name);
  return static_cast<UINT>(0xC000 + c.names.size() - 1);
}

int GetClipboardFormatName(UINT format, LPSTR buf, int max) {
  Clip& c = C();
  std::lock_guard<std::recursive_mutex> lock(c.m);
  if (format < 0xC000 || format - 0xC000 >= c.names.size() || !buf || max <= 0) return 0;
  // lstrcpyn truncates to max - 1 characters, and the length copied is returned.
  return lstrlen(lstrcpyn(buf, c.names[format - 0xC000].c_str(), max));
}

UINT EnumClipboardFormats(UINT format) {
  Clip& c = C();
  std::lock_guard<std::recursive_mutex> lock(c.m);
  if (!OpenedHere(c)) return 0;
  // 0 starts the enumeration. Each later call gives the format after the one passed, and 0 after
  // the last or for an unknown format.
  if (format == 0) return c.order.empty() ? 0 : c.order.front();
  for (size_t i = 0; i + 1 < c.order.size(); ++i)
    if (c.order[i] == format) return c.order[i + 1];
  return 0;
}

int CountClipboardFormats() {
  Clip& c = C();
  std::lock_guard<std::recursive_mutex> lock(c.m);
  if (!c.open) Import(c);
  // Counts only the stored formats, not text offered through the CF_TEXT/CF_OEMTEXT fallback.
  return static_cast<int>(c.data.size());
}

HWND GetClipboardOwner() {
  std::lock_guard<std::recursive_mutex> lock(C().m);
  return C().owner;
}

HWND GetOpenClipboardWindow() {
  std::lock_guard<std::recursive_mutex> lock(C().m);
  return C().open ? C().openBy : nullptr;
}

namespace mirt_ui {

namespace {
std::string TextOf(HANDLE h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  // Reads up to the first NUL or the end of the block.
  std::string t(p, strnlen(p, GlobalSize(h)));
  GlobalUnlock(h);
  return t;
}
}  // namespace

bool ClipboardText(std::string* out, ClipText form) {
  if (!OpenClipboard(nullptr)) return false;
  HANDLE utf8 =
      form == ClipText::kUtf8 ? GetClipboardData(RegisterClipboardFormat(kUtf8TextFormat)) : nullptr;
  // For kUtf8, CF_TEXT is used only when no UTF-8 text is stored, and is then converted from
  // Windows-1252.
  HANDLE h = GetClipboardData(CF_TEXT);
  bool ok = utf8 || h;
  if (utf8) {
    *out = TextOf(utf8);
  } else if (h) {
    *out = TextOf(h);
    if (form == ClipText::kUtf8)
      *out = From1252(out->c_str(), static_cast<int>(out->size())).toUtf8().toStdString();
  }
  CloseClipboard();
  return ok;
}

bool SetClipboardText(HWND owner, const std::string& text, ClipText form) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  const std::string bytes =
      form == ClipText::kUtf8 ? To1252(FromShownBytes(text.c_str(), static_cast<int>(text.size()))) : text;
  HGLOBAL h = CopyBytes(bytes.c_str(), bytes.size() + 1);
  bool ok = SetClipboardData(CF_TEXT, h) != nullptr;
  if (!ok) GlobalFree(h);
  if (ok && form == ClipText::kUtf8) {
    HGLOBAL u = CopyBytes(text.c_str(), text.size() + 1);
    // Rejected handles are freed here. The result reflects only CF_TEXT, and CloseClipboard then
    // publishes both formats.
    if (!SetClipboardData(RegisterClipboardFormat(kUtf8TextFormat), u)) GlobalFree(u);
  }
  CloseClipboard();
  return ok;
}

}  // namespace mirt_ui
