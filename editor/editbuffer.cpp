/*
 * Sets up and tears down an EditBuffer. Init frees any previous contents, then builds a one-line
 * buffer with an empty undo ring, reads the settings and picks the line end. ClearBuffer frees the
 * lines, their texts, the undo history and the keyword data. SetModified keeps the document
 * title's mark in step with the modified flag through the hook that the document layer sets.
 */
#include "editor/editbuffer.h"

#include <cstdlib>

#include "editor/editplatform.h"
#include "platform/sys/file.h"

void (*EditBuffer::s_pfnMarkTitle)(CDocument* doc, BOOL marked) = nullptr;

namespace {

// New documents take the platform's own line ends.
#ifdef _WIN32
constexpr int kDefaultLineEnd = LINEEND_CRLF;
#else
constexpr int kDefaultLineEnd = LINEEND_LF;
#endif

}  // namespace

EditBuffer::EditBuffer() { Init(); }

EditBuffer::~EditBuffer() {
  Unlock();
  ClearBuffer();
}

void EditBuffer::SetModified(BOOL modified) {
  m_bModified = modified;
  if (!modified) {
    // The mark is taken away only if this buffer put it there, and m_bTitleMarked is cleared even
    // without a hook or a document.
    if (m_pDocument != nullptr && m_bTitleMarked && s_pfnMarkTitle != nullptr)
      s_pfnMarkTitle(m_pDocument, FALSE);
    m_bTitleMarked = FALSE;
    return;
  }
  // Without a hook, the mark still counts as set, so it is not asked for again while the flag
  // stays on.
  if (m_pDocument != nullptr && !m_bTitleMarked) {
    if (s_pfnMarkTitle != nullptr) s_pfnMarkTitle(m_pDocument, TRUE);
    m_bTitleMarked = TRUE;
  }
}

void EditBuffer::Init() {
  // Init may run again on a live buffer; the old lines and undo ring are freed first.
  if (m_pLines != nullptr || m_pUndoRing != nullptr) ClearBuffer();
  ForgetBlockStatesAfter(0);
  m_pLines = CreateLine(64);
  m_pUndoRing = static_cast<UndoRecord*>(std::calloc(kUndoRecords, sizeof(UndoRecord)));
  // If calloc fails the capacity is 0 and CanUndo stays false.
  m_nUndoCapacity = m_pUndoRing != nullptr ? kUndoRecords : 0;
  SetModified(FALSE);
  SetReadOnly(FALSE);
  m_hLockFile = nullptr;
  ResetUndo();
  m_nLineCount = 1;
  // The section is emptied before the settings are read, so they are read with no language section
  // set.
  m_strSection.Empty();
  ReadSettings();
  SetLineEndType(EditProfileInt(m_strSection, "Line end type", kDefaultLineEnd));
}

void EditBuffer::ClearBuffer() {
  ForgetBlockStatesAfter(0);
  FreeLines(m_pLines);
  m_pLines = nullptr;
  m_loaded.Clear();
  m_shared.Clear();
  FreeUndo();
  std::free(m_pUndoRing);
  m_pUndoRing = nullptr;
  m_nUndoCapacity = 0;
  FreeKeywordData();
}

// The options come from the application's own key; the language section
// gives the language settings alone.
void EditBuffer::ReadSettings() {
  LoadLanguageSettings();
  ReadOptions(CString());
}
