// CImageList: the wrapper of HIMAGELIST.
#include <map>
#include <memory>
#include <mutex>

#include "platform/afx/archive.h"
#include "platform/ui/cdc.h"
#include "platform/ui/cwnd.h"
#include "platform/ui/gdiobj.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/imagelist_obj.h"

// CImageList wraps an image list handle. Each Create variant obtains a handle from an ImageList_
// call and passes it to Attach, which takes it only when the wrapper holds none. FromHandle hands
// out non-owning temporary wrappers kept in a map keyed by handle; entries whose handle
// ImageListFind no longer finds are pruned on each call. DeleteImageList detaches the handle,
// drops any temporary wrapper for it, then destroys the list. Most other members forward to the
// matching ImageList_ function with the held handle, and Write and Read stream the list through a
// CArchive.
IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {
// Guards g_tempImageLists. The map is allocated and never destroyed, so it stays usable while the
// process exits.
std::mutex g_cimagelistMutex;
// Temporary wrappers, one per handle; never owning it.
std::map<HIMAGELIST, std::unique_ptr<CImageList>>& g_tempImageLists =
    *new std::map<HIMAGELIST, std::unique_ptr<CImageList>>;

void ForgetTemp(HIMAGELIST h) {
  std::lock_guard<std::mutex> lock(g_cimagelistMutex);
  auto it = g_tempImageLists.find(h);
  if (it == g_tempImageLists.end()) return;
  // Nulling the handle before erase keeps the wrapper's destructor from destroying a list it never
  // owned, and keeps DeleteImageList from calling ForgetTemp, which would lock this non-recursive
  // mutex again.
  it->second->m_hImageList = nullptr;
  g_tempImageLists.erase(it);
}

HBITMAP HandleOf(CBitmap* b) { return b ? static_cast<HBITMAP>(b->m_hObject) : nullptr; }
}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

// The same handle yields the same pointer until it is pruned or deleted; the map owns the wrapper,
// so callers must not delete it. A null handle gives null.
CImageList* PASCAL CImageList::FromHandle(HIMAGELIST h) {
  if (!h) return nullptr;
  std::lock_guard<std::mutex> lock(g_cimagelistMutex);
  // Wrappers of lists destroyed through the handle go.
  for (auto it = g_tempImageLists.begin(); it != g_tempImageLists.end();) {
    if (!mirt_ui::ImageListFind(it->first)) {
      // Nulled first for the same reason as in ForgetTemp, since the destructor runs inside erase
      // while the lock is held.
      it->second->m_hImageList = nullptr;
      it = g_tempImageLists.erase(it);
    } else {
      ++it;
    }
  }
  // operator[] inserts an empty slot for a new handle, which is filled just below.
  auto& slot = g_tempImageLists[h];
  if (!slot) {
    slot = std::make_unique<CImageList>();
    slot->m_hImageList = h;
  }
  return slot.get();
}

BOOL CImageList::Attach(HIMAGELIST h) {
  // Fails on a null handle and on a wrapper already holding one, so a second Create on a live
  // wrapper returns FALSE.
  if (!h || m_hImageList) return FALSE;
  m_hImageList = h;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT id, int cx, int grow, COLORREF crMask) {
  return Create(MAKEINTRESOURCE(id), cx, grow, crMask);
}

// The image height comes from the bitmap, and the initial count is its width divided by cx; for
// example, a 160-pixel-wide strip with cx 16 starts with room for 10 images. cx <= 0 is rejected
// before the division. The loaded bitmap is deleted on every path.
BOOL CImageList::Create(LPCSTR id, int cx, int grow, COLORREF crMask) {
  HBITMAP bmp = ::LoadBitmap(AfxGetResourceHandle(), id);
  BITMAP info{};
  if (!bmp || !::GetObject(bmp, sizeof info, &info) || cx <= 0) {
    if (bmp) ::DeleteObject(bmp);
    return FALSE;
  }
  // A mask is made only when a mask colour is given.
  UINT flags = (crMask != CLR_NONE ? ILC_MASK : 0) | ILC_COLOR32;
  BOOL ok = Create(cx, info.bmHeight, flags, info.bmWidth / cx, grow);
  // The add calls return the first new index or -1, hence the >= 0 test.
  if (ok)
    ok = (crMask != CLR_NONE ? ImageList_AddMasked(m_hImageList, bmp, crMask)
                             : ImageList_Add(m_hImageList, bmp, nullptr)) >= 0;
  ::DeleteObject(bmp);
  return ok;
}

BOOL CImageList::Create(CImageList& a, int i1, CImageList& b, int i2, int dx, int dy) {
  return Attach(ImageList_Merge(a.m_hImageList, i1, b.m_hImageList, i2, dx, dy));
}

BOOL CImageList::Create(CImageList* source) {
  // A null source fails without calling ImageList_Duplicate.
  return source && Attach(ImageList_Duplicate(source->m_hImageList));
}

BOOL CImageList::DeleteImageList() {
  // FALSE when nothing is attached, so calling it twice, or from the destructor after Detach, does
  // nothing.
  if (!m_hImageList) return FALSE;
  HIMAGELIST h = Detach();
  // Drops any temporary wrapper before the destroy, so FromHandle never serves a wrapper for this
  // destroyed handle.
  ForgetTemp(h);
  return ImageList_Destroy(h);
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
BOOL CImageList::SetImageCount(UINT n) { return ImageList_SetImageCount(m_hImageList, n); }
BOOL CImageList::GetImageInfo(int i, IMAGEINFO* info) const {
  return ImageList_GetImageInfo(m_hImageList, i, info);
}
COLORREF CImageList::SetBkColor(COLORREF c) { return ImageList_SetBkColor(m_hImageList, c); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }

// HandleOf turns a null CBitmap into a null handle instead of dereferencing it.
int CImageList::Add(CBitmap* image, CBitmap* mask) {
  return ImageList_Add(m_hImageList, HandleOf(image), HandleOf(mask));
}
int CImageList::Add(CBitmap* image, COLORREF crMask) {
  return ImageList_AddMasked(m_hImageList, HandleOf(image), crMask);
}
int CImageList::Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
BOOL CImageList::Remove(int i) { return ImageList_Remove(m_hImageList, i); }
BOOL CImageList::Replace(int i, CBitmap* image, CBitmap* mask) {
  return ImageList_Replace(m_hImageList, i, HandleOf(image), HandleOf(mask));
}
int CImageList::Replace(int i, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, i, icon); }
HICON CImageList::ExtractIcon(int i) { return ImageList_GetIcon(m_hImageList, i, 0); }
BOOL CImageList::Copy(int iDst, int iSrc, UINT flags) {
  return ImageList_Copy(m_hImageList, iDst, m_hImageList, iSrc, flags);
}
BOOL CImageList::Copy(int iDst, CImageList* src, int iSrc, UINT flags) {
  return src && ImageList_Copy(m_hImageList, iDst, src->m_hImageList, iSrc, flags);
}

BOOL CImageList::Draw(CDC* dc, int i, POINT pt, UINT style) {
  return dc && ImageList_Draw(m_hImageList, i, dc->m_hDC, pt.x, pt.y, style);
}

BOOL CImageList::DrawEx(CDC* dc, int i, POINT pt, SIZE sz, COLORREF bk, COLORREF fg, UINT style) {
  return dc && ImageList_DrawEx(m_hImageList, i, dc->m_hDC, pt.x, pt.y, sz.cx, sz.cy, bk, fg, style);
}

BOOL CImageList::BeginDrag(int i, CPoint hotspot) {
  return ImageList_BeginDrag(m_hImageList, i, hotspot.x, hotspot.y);
}
BOOL PASCAL CImageList::DragEnter(CWnd* lock, CPoint pt) {
  return ImageList_DragEnter(lock ? lock->m_hWnd : nullptr, pt.x, pt.y);
}
BOOL PASCAL CImageList::DragMove(CPoint pt) { return ImageList_DragMove(pt.x, pt.y); }
BOOL PASCAL CImageList::DragLeave(CWnd* lock) { return ImageList_DragLeave(lock ? lock->m_hWnd : nullptr); }
BOOL PASCAL CImageList::DragShowNolock(BOOL show) { return ImageList_DragShowNolock(show); }
void PASCAL CImageList::EndDrag() { ImageList_EndDrag(); }
CImageList* PASCAL CImageList::GetDragImage(LPPOINT pt, LPPOINT hotspot) {
  // The result is a temporary wrapper from FromHandle, not owned by the caller.
  return FromHandle(ImageList_GetDragImage(pt, hotspot));
}

BOOL CImageList::Write(CArchive* ar) {
  // Fails without an archive or without an attached list.
  if (!ar || !m_hImageList) return FALSE;
  return mirt_ui::WriteImageList(m_hImageList,
                                 [ar](const void* p, size_t n) { ar->Write(p, static_cast<UINT>(n)); });
}

BOOL CImageList::Read(CArchive* ar) {
  if (!ar) return FALSE;
  // The current list is destroyed before reading, so it is gone even when the read then fails.
  DeleteImageList();
  return Attach(mirt_ui::ReadImageList(
      [ar](void* p, size_t n) { return n <= 0xFFFFFFFFu && ar->Read(p, static_cast<UINT>(n)) == n; }));
}
