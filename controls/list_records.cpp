/*
 * Keeps heap copies of row and cell text and the sub-item array of a row record. A text pointer is
 * owned only when it is neither NULL nor LPSTR_TEXTCALLBACK, so copying, freeing and buffer copies
 * all pass the callback marker through untouched. Sub-items are numbered from 1 and stored at
 * array index n - 1. A row frees its text and every sub-item when it is destroyed or reset, while
 * its owner decides whether the row record itself is deleted.
 */
#include "controls/list_records.h"

#include <cstring>

char* SECListCopyText(const char* text) {
  // NULL and the callback marker come back unchanged, with no copy made.
  if (!SECListOwnsText(text)) return const_cast<char*>(text);
  const size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  return copy;
}

void SECListFreeText(char*& text) {
  if (SECListOwnsText(text)) delete[] text;
  text = nullptr;
}

// NULL or callback text leaves an empty string. For size 4 and "abcdef", "abc" is written and 3 is
// returned.
int SECListCopyToBuffer(const char* text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  if (!SECListOwnsText(text)) {
    buffer[0] = '\0';
    return 0;
  }
  const size_t n = std::min(std::strlen(text), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

SECListSubItem::~SECListSubItem() { SECListFreeText(m_pszText); }

SECListItem::~SECListItem() {
  SECListFreeText(m_pszText);
  while (!m_subItems.empty()) RemoveSubItem(1);
}

// m_owner and m_textExtent are kept.
void SECListItem::Reset() {
  // Done for every row a wide parent shows: nothing is called that need not be.
  if (m_pszText != nullptr) SECListFreeText(m_pszText);
  while (!m_subItems.empty()) RemoveSubItem(1);
  m_state = 0;
  m_iImage = 0;
  m_lParam = 0;
  m_cy = 0;
  m_stateEx = 0;
  m_bDirty = TRUE;
  m_rcText = CRect();
  m_rcIcon = CRect();
  m_rcStateIcon = CRect();
}

void SECListReleaseRecord(SECListItem* pItem) {
  if (pItem != nullptr && pItem->m_owner == SECListRecordOwner::kList) delete pItem;
}

int SECListItem::AddSubItem() {
  m_subItems.push_back(new SECListSubItem);
  return GetSubItemCount() - 1;
}

void SECListItem::InsertSubItem(int index) {
  // Here index is an array index: out-of-range values insert at the front or the back.
  index = std::clamp(index, 0, GetSubItemCount());
  m_subItems.insert(m_subItems.begin() + index, new SECListSubItem);
}

BOOL SECListItem::RemoveSubItem(int n) {
  if (n < 1 || n > GetSubItemCount()) return FALSE;
  delete m_subItems[static_cast<size_t>(n - 1)];
  m_subItems.erase(m_subItems.begin() + (n - 1));
  return TRUE;
}

SECListSubItem* SECListItem::GetSubItem(int n) const {
  if (n < 1 || n > GetSubItemCount()) return nullptr;
  return m_subItems[static_cast<size_t>(n - 1)];
}
