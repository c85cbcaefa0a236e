// Drag images of tree items: the item's icon with its label drawn beside it.
#include "controls/sec_tree_base.h"

namespace {
// DT_NOPREFIX draws an '&' in a label as itself rather than as an underline marker.
constexpr UINT kSECTreeDragTextFormat = DT_NOPREFIX | DT_EXPANDTABS;
constexpr int kSECTreeDragTextGap = 6;  // between the icon and the text
constexpr UINT kSECTreeDragListFlags = ILC_MASK | ILC_COLOR24;
}  // namespace

CBitmap* SECTreeBaseC::CreateTextBitmap(CDC* pDC, LPCSTR lpszText) {
  const CString text(lpszText ? lpszText : "");
  CRect rect(0, 0, 0, 0);
  pDC->DrawText(text, &rect, kSECTreeDragTextFormat | DT_CALCRECT | DT_NOCLIP);
  // An empty label measures 0 by 0, so both sides are held to at least one pixel and a bitmap can
  // still be made for it.
  const int cx = std::max(1, rect.Width());
  const int cy = std::max(1, rect.Height());
  auto* bitmap = new CBitmap;
  if (!bitmap->CreateCompatibleBitmap(pDC, cx, cy)) {
    delete bitmap;
    return nullptr;
  }
  // The text is drawn over a fill in the control's background colour. The old bitmap is selected
  // back before returning, so the new bitmap is not left in the DC. The caller owns the returned
  // bitmap, and a failed create yields null.
  CBitmap* old = pDC->SelectObject(bitmap);
  pDC->FillSolidRect(0, 0, cx, cy, GetBkColor());
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetTextColor());
  CRect area(0, 0, cx, cy);
  pDC->DrawText(text, &area, kSECTreeDragTextFormat);
  pDC->SelectObject(old);
  return bitmap;
}

CImageList* SECTreeBaseC::CreateTextImageList(CDC* pDC, LPCSTR lpszText) {
  CBitmap* bitmap = CreateTextBitmap(pDC, lpszText);
  if (bitmap == nullptr) return nullptr;
  BITMAP info{};
  bitmap->GetBitmap(&info);
  auto* list = new CImageList;
  const bool made = list->Create(info.bmWidth, info.bmHeight, kSECTreeDragListFlags, 1, 1) &&
                    list->Add(bitmap, static_cast<COLORREF>(CLR_DEFAULT)) >= 0;
  // The list's Add copies the bitmap into the list, so the bitmap is freed whether or not the list
  // was made.
  delete bitmap;
  if (!made) {
    delete list;
    return nullptr;
  }
  return list;
}

CImageList* SECTreeBaseC::CreateImageListFromIcon(CImageList* pList, int nImage) {
  IMAGEINFO info{};
  // A null list, a negative index or an index the list has no image for gives null before anything
  // is allocated.
  if (pList == nullptr || nImage < 0 || !pList->GetImageInfo(nImage, &info)) return nullptr;
  const CRect image(info.rcImage);
  auto* list = new CImageList;
  HICON icon = pList->ExtractIcon(nImage);
  const bool made = icon != nullptr &&
                    list->Create(image.Width(), image.Height(), kSECTreeDragListFlags, 1, 1) &&
                    list->Add(icon) >= 0;
  // The extracted icon is a separate handle: it is destroyed on both paths once Add has copied it.
  if (icon) ::DestroyIcon(icon);
  if (!made) {
    delete list;
    return nullptr;
  }
  return list;
}

CImageList* SECTreeBaseC::MergeImageLists(CImageList* pIcon, CImageList* pText) {
  IMAGEINFO info{};
  if (pIcon == nullptr || pText == nullptr || !pIcon->GetImageInfo(0, &info)) return nullptr;
  // The text image starts past the icon plus the gap. For a 16-pixel icon, the label is placed at
  // x = 22 in the merged image.
  const int dx = CRect(info.rcImage).Width() + kSECTreeDragTextGap;
  auto* merged = new CImageList;
  // The merge builds a new list. Both inputs stay owned by the caller, who deletes them either
  // way.
  if (!merged->Create(*pIcon, 0, *pText, 0, dx, 0)) {
    delete merged;
    return nullptr;
  }
  return merged;
}

CImageList* SECTreeBaseC::CreateDragImage(HTREEITEM hItem) {
  // The rows draw the small images; a normal list, when set, is preferred.
  CImageList* images = GetImageList(LVSIL_NORMAL) ? GetImageList(LVSIL_NORMAL) : GetImageList(LVSIL_SMALL);
  const _Node* node = NodeFromHandle(hItem);
  // The hidden root and handles with no node have no drag image.
  if (images == nullptr || node == nullptr || node == m_pRoot) return nullptr;
  char buffer[kSECTreeLabelBufferSize] = {};
  TV_ITEM item{};
  item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_HANDLE;
  item.hItem = hItem;
  item.stateMask = TVIS_SELECTED;
  item.pszText = buffer;
  item.cchTextMax = kSECTreeLabelBufferSize;
  if (!GetItem(&item, TRUE, TRUE)) return nullptr;
  // A selected item is shown with its selected image, as its row draws it.
  const int image = (item.state & TVIS_SELECTED) ? item.iSelectedImage : item.iImage;
  BOOL deleteDC = FALSE;
  CDC* screen = GetControlDC(&deleteDC);
  CDC memory;
  CImageList* merged = nullptr;
  if (memory.CreateCompatibleDC(screen)) {
    CFont* font = GetItemFont();
    // The item font goes into the memory DC before the text is measured, so the label bitmap is
    // sized for that font.
    CFont* oldFont = font ? memory.SelectObject(font) : nullptr;
    CImageList* text = CreateTextImageList(&memory, item.pszText ? item.pszText : "");
    CImageList* icon = CreateImageListFromIcon(images, image);
    merged = MergeImageLists(icon, text);
    delete icon;
    delete text;
    if (oldFont) memory.SelectObject(oldFont);
  }
  // The control DC is deleted only when GetControlDC reports that it made a new one.
  if (deleteDC) delete screen;
  return merged;
}

// ---- Drags ----

void SECTreeBaseC::NotifyBeginDrag(UINT nCode, int nRow, CPoint point) {
  // Both drag flags are cleared before any check, so a drag refused by style or made on the root
  // row leaves nothing pending.
  m_bRowDrag = FALSE;
  m_bDragPending = FALSE;
  if (m_dwTreeStyle & TVS_DISABLEDRAGDROP) return;
  const _Node* node = RowNode(nRow);
  if (node == nullptr || node == m_pRoot) return;
  NM_TREEVIEW nm{};
  nm.action = 0;
  nm.itemNew = node->m_item;
  nm.ptDrag = point;
  SendTreeNotify(&nm.hdr, nCode);
}

void SECTreeBaseC::BeginDrag() { NotifyBeginDrag(TVN_BEGINDRAG, GetFocusIndex(), m_ptButtonDown); }

void SECTreeBaseC::BeginRightDrag(int nFocus, int x, int y) {
  NotifyBeginDrag(TVN_BEGINRDRAG, nFocus, CPoint(x, y));
}

// Each selected row's rect is moved right by its indent and added to a running union. Every rect
// is then shifted so that the union's top-left becomes the origin, and that corner is returned.
// For example, rows (0,40) with indent 20 and (0,60) with indent 40 give the corner (20,40) and
// rects starting at (0,0) and (20,20). With nothing selected, the corner is (0,0) and the vector
// is empty.
CPoint SECTreeBaseC::GetSelectionDragRects(std::vector<DragRect>& rects) {
  rects.clear();
  CRect all(0, 0, 0, 0);
  for (int row = SECListBaseC::GetNextItem(-1, LVNI_SELECTED | LVNI_BELOW); row >= 0;
       row = SECListBaseC::GetNextItem(row, LVNI_SELECTED | LVNI_BELOW)) {
    DragRect record{};
    CRect rect;
    if (!GetItemRect(row, &rect)) continue;
    record.nIndent = GetIndentWidth(GetItemAt(row));
    rect.left += record.nIndent;
    record.rcRow = rect;
    record.rcLabel = rect;
    all = all.IsRectEmpty() ? rect : (all | rect);
    rects.push_back(record);
  }
  const CPoint corner = all.TopLeft();
  for (DragRect& r : rects) {
    ::OffsetRect(&r.rcRow, -corner.x, -corner.y);
    ::OffsetRect(&r.rcLabel, -corner.x, -corner.y);
  }
  return corner;
}

void SECTreeBaseC::DrawSelectionDragImages(CDC* pDC, int x, int y) {
  for (int row = SECListBaseC::GetNextItem(-1, LVNI_SELECTED | LVNI_BELOW); row >= 0;
       row = SECListBaseC::GetNextItem(row, LVNI_SELECTED | LVNI_BELOW)) {
    CRect rect;
    if (!GetItemRect(row, &rect)) continue;
    CImageList* image = CreateDragImage(GetItemAt(row));
    if (image == nullptr) continue;
    // Images are placed relative to (x,y) and indented as in GetSelectionDragRects. Each image is
    // built and freed per row, and rows without one are skipped.
    const CPoint at(rect.left - x + GetIndentWidth(GetItemAt(row)), rect.top - y);
    image->Draw(pDC, 0, at, ILD_NORMAL);
    delete image;
  }
}
