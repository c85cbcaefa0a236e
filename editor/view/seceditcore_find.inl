// Editor core: the find and replace commands and the dialog's
// notifications.
#pragma once

#include <algorithm>
#include <string>

#include "editor/findhistory.h"
#include "editor/textsearch.h"
#include "editor/view/oefinddlg.h"
#include "editor/view/seceditcore.h"
#include "editor/view/seceditcore_edit.inl"
#include "platform/sys/profile.h"

namespace seceditcore_detail {
// Whether the search has found something since its sequence started.
inline BOOL g_bFindSequence = FALSE;

inline UINT FindReplaceMessage() {
  static UINT message = ::RegisterWindowMessage(FINDMSGSTRING);
  return message;
}
}  // namespace seceditcore_detail

template <class TBase>
void SECEditCore<TBase>::LoadFindSettings(OEFindDlg* dialog) {
  GetWordAtCaret(dialog->m_strFind);
  auto& profile = plat::Profile::App();
  dialog->m_bRegex = static_cast<int>(profile.GetProfileInt(kFindSection, "Regular expressions", 0));
  dialog->m_bMatchCase = static_cast<int>(profile.GetProfileInt(kFindSection, "Match case", 0));
  dialog->m_nDirection = static_cast<int>(profile.GetProfileInt(kFindSection, "Forward", 1));
  dialog->m_bWrap = static_cast<int>(profile.GetProfileInt(kFindSection, "Wrap search", 1));
}

template <class TBase>
OEFindDlg* SECEditCore<TBase>::NewFindDialog() {
  return new OEFindDlg;
}

template <class TBase>
OEFindDlg* SECEditCore<TBase>::OpenFindDialog(BOOL replace) {
  if (m_pFindDialog != nullptr || m_pReplaceDialog != nullptr) {
    OEFindDlg* open = m_pReplaceDialog != nullptr ? m_pReplaceDialog : m_pFindDialog;
    open->SetFocus();
    return open;
  }
  OEFindDlg* dialog = NewFindDialog();
  LoadFindSettings(dialog);
  if (this->m_hWnd != nullptr) {
    CPoint row(0, (m_nCaretLine - m_nTopLine) * m_nLineHeight);
    this->ClientToScreen(&row);
    dialog->SetCaretRow(row.y, m_nLineHeight);
  }
  if (!dialog->CreateFor(replace, this)) {
    delete dialog;
    return nullptr;
  }
  (replace ? m_pReplaceDialog : m_pFindDialog) = dialog;
  m_hFindDialogWnd = dialog->m_hWnd;
  (replace ? m_bReplaceDialogOpen : m_bFindDialogOpen) = TRUE;
  dialog->SetActiveWindow();
  dialog->ShowWindow(SW_SHOW);
  return dialog;
}

template <class TBase>
void SECEditCore<TBase>::OnEditFind() {
  OpenFindDialog(FALSE);
}

template <class TBase>
void SECEditCore<TBase>::OnEditReplace() {
  OpenFindDialog(TRUE);
}

template <class TBase>
BOOL SECEditCore<TBase>::CanFindNext() {
  return !LastSearchText().IsEmpty();
}

template <class TBase>
void SECEditCore<TBase>::CloseFindDialog() {
  OEFindDlg* dialog = m_pReplaceDialog != nullptr ? m_pReplaceDialog : m_pFindDialog;
  HWND window = m_hFindDialogWnd;
  m_pFindDialog = m_pReplaceDialog = nullptr;
  m_hFindDialogWnd = nullptr;
  m_bFindDialogOpen = m_bReplaceDialogOpen = FALSE;
  m_strLastMatch.Empty();
  seceditcore_detail::g_bFindSequence = FALSE;
  // The dialog may have gone with its owner already.
  if (dialog != nullptr && window != nullptr && ::IsWindow(window) &&
      CWnd::FromHandlePermanent(window) == dialog) {
    dialog->DestroyWindow();
  }
}

template <class TBase>
void SECEditCore<TBase>::OnFindNext() {
  CString last = LastSearchText();
  // Only the Find dialog takes Find Next over; an open Replace dialog does not.
  if (m_pFindDialog == nullptr && !last.IsEmpty()) {
    auto& profile = plat::Profile::App();
    FindRecord rec;
    if (profile.GetProfileInt(kFindSection, "Regular expressions", 0)) rec.flags |= FIND_REGEX;
    if (profile.GetProfileInt(kFindSection, "Match case", 0)) rec.flags |= FIND_MATCH_CASE;
    if (profile.GetProfileInt(kFindSection, "Forward", 1)) rec.flags |= FIND_FORWARD;
    rec.pattern = last;
    BOOL wrap = profile.GetProfileInt(kFindSection, "Wrap search", 1) != 0;
    SearchAndSelect(rec, wrap, nullptr);
    return;
  }
  if (m_pFindDialog != nullptr) {
    m_pFindDialog->SetFocus();
  } else if (m_pReplaceDialog != nullptr) {
    m_pReplaceDialog->SetFocus();
  } else {
    OnEditFind();
  }
}

// While the lines are as loaded, their texts are scanned a block at a time.
template <class TBase>
BOOL SECEditCore<TBase>::SearchText(EditPos& pos, EditPos& limit, FindRecord* rec) {
  EditBuffer* buf = Buf();
  return FindText(pos, limit, rec, buf != nullptr ? buf->LinesAsLoaded() : nullptr);
}

template <class TBase>
BOOL SECEditCore<TBase>::SearchTextFromEnd(EditPos& limit, FindRecord* rec, EditPos* found) {
  EditLine* first = PrepareWalk();
  if (first == nullptr) return FALSE;
  if (rec->flags & FIND_FORWARD) {
    *found = {first, 0};
  } else {
    EditLine* last = Buf()->GetTail(first);
    *found = {last, static_cast<int>(last->length)};
  }
  return SearchText(*found, limit, rec);
}

// The search from the caret, wrapping once when asked. A match is
// selected; a miss is reported (with the dialog's own rules when one is
// open). Returns whether something was found.
template <class TBase>
BOOL SECEditCore<TBase>::SearchAndSelect(FindRecord& rec, BOOL wrap, OEFindDlg* dialog) {
  using seceditcore_detail::g_bFindSequence;
  const EditCoreRules rules = Rules();
  bool forward = (rec.flags & FIND_FORWARD) != 0;
  // A sequence that ends with "Finished searching": any run of finds, or
  // only one of the Replace dialog.
  auto inSequence = [&] {
    return g_bFindSequence && dialog != nullptr &&
           (rules.finished == FinishedMessage::kAnySequence || dialog->m_bReplaceDialog);
  };
  if (m_bSelection && m_pSelStartLine != nullptr) {
    bool startFirst = m_pSelStartLine->lineNumber < m_pSelEndLine->lineNumber ||
                      (m_pSelStartLine == m_pSelEndLine && m_nSelStartColumn <= m_nSelEndColumn);
    EditLine* line = (forward == startFirst) ? m_pSelEndLine : m_pSelStartLine;
    int column = (forward == startFirst) ? m_nSelEndColumn : m_nSelStartColumn;
    CaretTo(line, column);
    if (!inSequence()) ClearSelection(m_bRedraw);
  }
  EditPos start{m_pCaretLine, ColumnOffset(m_pCaretLine, m_nCaretColumn)};
  start.offset = std::min<int>(start.offset, m_pCaretLine->length);
  EditPos pos = start;
  rec.undecided = false;
  EditPos limit;
  BOOL found = SearchText(pos, limit, &rec);
  if (!found && wrap) {
    // The other part, the caret's line whole: a match there that the
    // first part did not take may start before the caret and end after it.
    limit = {start.line, forward ? static_cast<int>(start.line->length) : 0};
    found = SearchTextFromEnd(limit, &rec, &pos);
    if (found && inSequence() && TextPlace{pos.line->lineNumber, pos.offset} == m_findSequenceStart) {
      // A line given up on may hold a match the sequence never showed.
      DoError(rec.undecided ? EDIT_PATTERN_TOO_COMPLEX : EDIT_FIND_FINISHED, rec.pattern, m_bRedraw);
      CloseFindDialog();
      return FALSE;
    }
  }
  if (!found) {
    // A line the matcher gave up on is no miss: the search says so.
    if (rec.undecided) {
      DoError(EDIT_PATTERN_TOO_COMPLEX, rec.pattern, m_bRedraw);
    } else if (!inSequence()) {
      DoError(EDIT_NOT_FOUND, rec.pattern, m_bRedraw);
      if (dialog != nullptr) {
        if (CWnd* text = dialog->GetDlgItem(IDC_FIND_TEXT)) text->SetFocus();
        if (dialog->m_bReplaceDialog) dialog->EnableReplaceButtons(FALSE);
      }
    } else {
      DoError(EDIT_FIND_FINISHED, rec.pattern, m_bRedraw);
      CloseFindDialog();
    }
    return FALSE;
  }
  if (dialog != nullptr && dialog->m_bReplaceDialog) {
    dialog->EnableReplaceButtons(TRUE);
    dialog->GetWindowRect(&m_rcFindDialog);
  }
  if (dialog != nullptr && !g_bFindSequence) {
    g_bFindSequence = TRUE;
    m_findSequenceStart = {pos.line->lineNumber, pos.offset};  // where this sequence found its first match
  }
  SelectRange(pos, rec.matchLength, m_bRedraw);
  m_strLastMatch = CString(pos.line->text + pos.offset, rec.matchLength);
  KeepMatchOffDialog(dialog);
  if (dialog != nullptr && !dialog->m_bReplaceDialog && rules.foundMatch == FoundMatch::kClosesFindDialog) {
    CloseFindDialog();
  }
  // The match lies beyond a line the matcher gave up on.
  if (rec.undecided) DoError(EDIT_PATTERN_TOO_COMPLEX, rec.pattern, m_bRedraw);
  return TRUE;
}

template <class TBase>
LRESULT SECEditCore<TBase>::OnFindReplace(WPARAM, LPARAM) {
  OEFindDlg* dialog = m_pReplaceDialog != nullptr ? m_pReplaceDialog : m_pFindDialog;
  EditBuffer* buf = Buf();
  if (dialog == nullptr || buf == nullptr) return 0;
  dialog->UpdateData(TRUE);
  if (dialog->IsTerminating()) {
    m_pFindDialog = m_pReplaceDialog = nullptr;
    m_hFindDialogWnd = nullptr;
    m_bFindDialogOpen = m_bReplaceDialogOpen = FALSE;
    seceditcore_detail::g_bFindSequence = FALSE;
    m_strLastMatch.Empty();
    return 0;
  }
  dialog->KeepSettings();
  FindRecord rec;
  if (dialog->m_bRegex) rec.flags |= FIND_REGEX;
  if (dialog->m_nDirection == 1) rec.flags |= FIND_FORWARD;
  if (dialog->m_bMatchCase) rec.flags |= FIND_MATCH_CASE;
  rec.pattern = dialog->m_strFind;
  rec.replacement = dialog->m_strReplace == kEmptyReplacement ? CString() : dialog->m_strReplace;
  if (dialog->ReplaceAll()) {
    ReplaceAllMatches(rec, dialog);
  } else if (dialog->ReplaceCurrent()) {
    ReplaceMatch(rec, dialog);
  } else if (dialog->FindNext()) {
    if (dialog->m_bMarkAll) {
      MarkAllMatches(rec);
    } else {
      SearchAndSelect(rec, dialog->m_bWrap, dialog);
    }
  }
  return 0;
}

// Bookmarks every line that holds a match; the count goes up by lines
// newly marked, so the bookmark commands keep the right count.
template <class TBase>
int SECEditCore<TBase>::BookmarkMatches(FindRecord& rec) {
  EditBuffer* buf = Buf();
  if (buf == nullptr) return 0;
  EditLine* first = PrepareWalk();
  if (first == nullptr) return buf->m_nBookmarks;
  // The search of SearchText, run once over all the lines. Each line is
  // marked as SetBookmark marks it, without a call through the view (a view
  // that keeps its marks elsewhere has its own BookmarkMatches).
  auto mark = [](void* buffer, EditLine* line) { MarkLine(static_cast<EditBuffer*>(buffer), line, TRUE); };
  FindEachLine(first, &rec, buf->LinesAsLoaded(), mark, buf);
  return buf->m_nBookmarks;
}

template <class TBase>
void SECEditCore<TBase>::MarkAllMatches(FindRecord& rec) {
  CloseFindDialog();
  rec.flags |= FIND_FORWARD;
  rec.undecided = false;
  EditBuffer* buf = Buf();
  const int before = buf != nullptr ? buf->m_nBookmarks : 0;
  const int marks = BookmarkMatches(rec);
  if (marks != 0) {
    if (m_bSelection) ClearSelection(FALSE);
    EditLine* first = FirstLine();
    m_pCaretLine = m_pTopLine = first;
    m_nCaretLine = m_nTopLine = first->lineNumber;
    m_nCaretColumn = 0;
    MakeCaretVisible();
    RepaintAll(FALSE);
  }
  if (rec.undecided) ReportGaveUp(rec, EDIT_LINES_MARKED, marks - before);
}

template <class TBase>
int SECEditCore<TBase>::ReplaceSelected(const FindRecord& rec, BOOL record) {
  EditBuffer* buf = Buf();
  CString replacement = (rec.flags & FIND_REGEX) ? rec.substituted : rec.replacement;
  if (int refused = PasteRefusal(std::string(static_cast<LPCSTR>(replacement), replacement.GetLength())))
    return refused;
  seceditcore_detail::UndoGroup group(buf);
  const SelectionPlace match = KeepSelectionPlace();
  if (int removed = DeleteSelection(FALSE, record); removed != 0 && m_bSelection) return removed;
  EditPos at{m_pCaretLine, ColumnOffset(m_pCaretLine, m_nCaretColumn)};
  int start = at.offset;
  if (!replacement.IsEmpty()) {
    if (int result = buf->InsertString(at, replacement, TRUE, record); result != 0) {
      // The match stays as it was, selected.
      if (record && buf->TakeBackOpenGroup()) RestoreSelectionPlace(match);
      return result;
    }
  }
  bool forward = (rec.flags & FIND_FORWARD) != 0;
  m_nCaretColumn = buf->OffsetToColumn(m_pCaretLine, forward ? start + replacement.GetLength() : start);
  return 0;
}

// The dialog that found the match moves off the match's row when it covers
// it (the view may not scroll far enough to bring the row out from under).
template <class TBase>
void SECEditCore<TBase>::KeepMatchOffDialog(OEFindDlg* dialog) {
  if (dialog == nullptr || dialog->m_hWnd == nullptr || !::IsWindow(dialog->m_hWnd) ||
      this->m_hWnd == nullptr)
    return;
  CPoint row(0, (m_nCaretLine - m_nTopLine) * m_nLineHeight);
  this->ClientToScreen(&row);
  dialog->KeepOffRow(row.y, m_nLineHeight);
}

template <class TBase>
bool SECEditCore<TBase>::SelectionIsLastMatch() {
  if (!m_bSelection || m_strLastMatch.IsEmpty()) return false;
  return SelectionClipText() == std::string(static_cast<LPCSTR>(m_strLastMatch), m_strLastMatch.GetLength());
}

template <class TBase>
void SECEditCore<TBase>::ReplaceMatch(FindRecord& rec, OEFindDlg* dialog) {
  if (Buf()->IsReadOnly()) {
    // A read-only text takes no replacement: the match is found (when none
    // is selected) and the refusal said.
    if (SelectionIsLastMatch() || SearchAndSelect(rec, dialog->m_bWrap, dialog))
      DoError(EDIT_READ_ONLY, rec.pattern, m_bRedraw);
    return;
  }
  if (SelectionIsLastMatch()) {
    // The groups of the kept match are in rec once it is searched again.
    if (rec.flags & FIND_REGEX) {
      EditPos pos{m_pSelStartLine, ColumnOffset(m_pSelStartLine, m_nSelStartColumn)};
      EditPos limit{m_pSelEndLine, ColumnOffset(m_pSelEndLine, m_nSelEndColumn)};
      FindRecord probe = rec;
      probe.flags |= FIND_FORWARD;
      if (SearchText(pos, limit, &probe)) rec.substituted = probe.substituted;
    }
    const int refused = ReplaceSelected(rec, TRUE);
    RefreshLineCount();
    RepaintRow(m_nCaretLine - m_nTopLine);
    UpdateViews(this, HINT_TEXT_CHANGED, nullptr);
    if (refused != 0) {
      // The match stays selected, and the box says why.
      DoError(refused, m_bRedraw);
      return;
    }
  }
  SearchAndSelect(rec, dialog->m_bWrap, dialog);
}

template <class TBase>
void SECEditCore<TBase>::ReplaceAllMatches(FindRecord& rec, OEFindDlg* dialog) {
  EditBuffer* buf = Buf();
  if (buf->IsReadOnly()) {
    // Nothing to replace says so; a match on a read-only text cannot change.
    FindRecord probe = rec;
    probe.flags |= FIND_FORWARD;
    probe.undecided = false;
    EditPos limit;
    EditPos found;
    BOOL any = SearchTextFromEnd(limit, &probe, &found);
    DoError(any ? EDIT_READ_ONLY : (probe.undecided ? EDIT_PATTERN_TOO_COMPLEX : EDIT_NOT_FOUND), rec.pattern,
            m_bRedraw);
    return;
  }
  EditLine* oldLine = m_pCaretLine;
  int oldNumber = m_nCaretLine;
  int oldColumn = m_nCaretColumn;
  if (m_bSelection) ClearSelection(m_bRedraw);
  BOOL redraw = m_bRedraw;
  m_bRedraw = FALSE;
  rec.undecided = false;
  ReplaceAllResult result = ReplaceEveryMatch(*buf, PrepareWalk(), rec, kMaxColumn);
  m_bRedraw = redraw;
  if (result.matches == 0) {
    m_pCaretLine = oldLine;
    m_nCaretLine = oldNumber;
    m_nCaretColumn = oldColumn;
    DoError(rec.undecided ? EDIT_PATTERN_TOO_COMPLEX : EDIT_NOT_FOUND, rec.pattern, m_bRedraw);
    return;
  }
  ClearSelectionMarks(buf);
  // Lines keep their places and their count: only their bytes changed.
  m_pCaretLine = oldLine;
  m_nCaretLine = oldNumber;
  m_nCaretColumn = std::min(oldColumn, EndColumn(m_pCaretLine));
  RevalidateTopLine(m_pCaretLine);
  (void)dialog;
  CloseFindDialog();
  UpdateViews(nullptr, HINT_TEXT_CHANGED, nullptr);
  if (m_bRedraw) {
    MakeCaretVisible();
    RepaintAll(FALSE);
  }
  if (rec.undecided) ReportGaveUp(rec, EDIT_MATCHES_REPLACED, result.replaced);
}

template <class TBase>
void SECEditCore<TBase>::ReportGaveUp(const FindRecord& rec, int done, long count) {
  if (count <= 0) {
    DoError(EDIT_PATTERN_TOO_COMPLEX, rec.pattern, m_bRedraw);
    return;
  }
  if (m_bRedraw) {
    std::string text = EditGaveUpText(done, count, rec.pattern);
    ::AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
}
