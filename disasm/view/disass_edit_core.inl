// Members of DisassEditCore; disass_edit_core.cpp instantiates them.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "address/segoff.h"
#include "disasm/code_read_ahead.h"
#include "disasm/disass_text_walk.h"
#include "disasm/mem_addr_list.h"
#include "disasm/view/disass_edit_core.h"
#include "disasm/view/disass_find_dlg.h"

template <class TBase>
DisassEditCore<TBase>::DisassEditCore() {
  m_window.onMade = &DisassEditCore::MarkMadeLine;
  m_window.onMadeContext = this;
}

template <class TBase>
DisassEditCore<TBase>::~DisassEditCore() {
  for (EditLine* copy : m_keptEnds) m_window.FreeLine(copy);
}

template <class TBase>
void DisassEditCore<TBase>::MarkMadeLine(void* context, EditLine* line) {
  auto* self = static_cast<DisassEditCore*>(context);
  if (self->m_bookmarks.IsSet(line->lineNumber)) line->flags |= LINE_BOOKMARK;
  self->TakeBackSelectionEnd(line);
}

template <class TBase>
void DisassEditCore<TBase>::KeepSelectionEnds(int first, int last) {
  if (!this->m_bSelection) return;
  EditLine** ends[] = {&this->m_pSelStartLine, &this->m_pSelEndLine, &this->m_pSelOriginLine};
  for (EditLine** end : ends) {
    EditLine* line = *end;
    if (line == nullptr || std::find(m_keptEnds.begin(), m_keptEnds.end(), line) != m_keptEnds.end())
      continue;
    if (line->lineNumber >= first && line->lineNumber <= last) continue;
    EditLine* copy = m_window.CreateLine(line->length, EditBuffer::LineRoom::kTight);
    if (copy == nullptr) continue;
    std::memcpy(copy->text, line->text, line->length);
    copy->text[line->length] = '\0';
    copy->length = line->length;
    copy->lineNumber = line->lineNumber;
    copy->flags = line->flags;
    copy->SetNext(nullptr);
    copy->SetPrev(nullptr);
    m_keptEnds.push_back(copy);
    // Every end on the same line takes the same copy.
    for (EditLine** same : ends)
      if (*same == line) *same = copy;
  }
}

template <class TBase>
void DisassEditCore<TBase>::TakeBackSelectionEnd(EditLine* made) {
  for (EditLine** end : {&this->m_pSelStartLine, &this->m_pSelEndLine, &this->m_pSelOriginLine}) {
    EditLine* line = *end;
    if (line != nullptr && line->lineNumber == made->lineNumber &&
        std::find(m_keptEnds.begin(), m_keptEnds.end(), line) != m_keptEnds.end())
      *end = made;
  }
}

template <class TBase>
void DisassEditCore<TBase>::ReleaseKeptEnds() {
  auto unused = [this](EditLine* copy) {
    if (copy == this->m_pSelStartLine || copy == this->m_pSelEndLine || copy == this->m_pSelOriginLine)
      return false;
    m_window.FreeLine(copy);
    return true;
  };
  m_keptEnds.erase(std::remove_if(m_keptEnds.begin(), m_keptEnds.end(), unused), m_keptEnds.end());
}

template <class TBase>
EditLine* DisassEditCore<TBase>::JumpTo(int n, SelectionOnJump selection) {
  if (selection == SelectionOnJump::kEnds) this->m_bSelection = FALSE;
  if (this->m_bSelection) {
    KeepSelectionEnds(n, n - 1);
  } else {
    this->m_pSelStartLine = this->m_pSelEndLine = this->m_pSelOriginLine = nullptr;
  }
  EditLine* line = m_window.Restart(n);
  if (line == nullptr) return nullptr;
  this->m_pCaretLine = this->m_pTopLine = line;
  this->m_nCaretLine = this->m_nTopLine = n;
  if (this->m_hWnd != nullptr) this->Invalidate(FALSE);
  return line;
}

template <class TBase>
EditLine* DisassEditCore<TBase>::LineAt(int n) {
  n = std::clamp(n, 1, m_window.Count());
  EditLine* line = m_window.Line(n);
  return line != nullptr ? line : JumpTo(n, SelectionOnJump::kKept);
}

template <class TBase>
EditLine* DisassEditCore<TBase>::NextLine(EditLine* line) {
  if (line->next() != nullptr) return line->next();
  return line->lineNumber < m_window.Count() ? LineAt(line->lineNumber + 1) : nullptr;
}

template <class TBase>
EditLine* DisassEditCore<TBase>::PrevLine(EditLine* line) {
  if (line->prev() != nullptr) return line->prev();
  return line->lineNumber > 1 ? LineAt(line->lineNumber - 1) : nullptr;
}

template <class TBase>
int DisassEditCore<TBase>::CountLines() {
  m_window.m_nLineCount = m_window.Count();
  return m_window.m_nLineCount;
}

// A walk covers the held lines, which reach at least a window beyond the
// caret line either way; never the whole address space.
template <class TBase>
EditLine* DisassEditCore<TBase>::PrepareWalk() {
  int caret = this->m_pCaretLine != nullptr ? this->m_pCaretLine->lineNumber : 1;
  if (!m_window.Holds(caret)) LineAt(caret);
  this->BeginWaitCursor();
  m_window.Line(std::max(1, caret - kWalkWindow));
  m_window.Line(std::min(m_window.Count(), caret + kWalkWindow));
  this->EndWaitCursor();
  return m_window.m_pLines;
}

template <class TBase>
EditCoreRules DisassEditCore<TBase>::Rules() const {
  EditCoreRules rules;
  rules.foundMatch = FoundMatch::kClosesFindDialog;
  rules.finished = FinishedMessage::kReplaceSequenceOnly;
  rules.copy = CopyWithoutSelection::kReportsNoText;
  return rules;
}

template <class TBase>
BOOL DisassEditCore<TBase>::SearchLines(DisassPos at, DisassPos end, FindRecord* rec, EditPos* found) {
  if (g_pMemAddrList == nullptr) return FALSE;
  DisassMatch match;
  this->BeginWaitCursor();
  BOOL hit = DisassSearchListing(*g_pMemAddrList, at, end, rec, &match);
  this->EndWaitCursor();
  if (!hit) return FALSE;
  // A line not held is shown afresh: one listed now may move the lines
  // listed below it, and lines made on the way to it could show other code
  // than the listed one.
  int n = DisassMatchLine(*g_pMemAddrList, match.where);
  EditLine* line = match.where.line != 0 && m_window.Holds(n) ? m_window.Line(n) : JumpTo(n);
  if (line == nullptr || line->lineNumber != n) return FALSE;
  *found = {line, match.offset};
  return TRUE;
}

template <class TBase>
BOOL DisassEditCore<TBase>::SearchText(EditPos& pos, EditPos& limit, FindRecord* rec) {
  if (pos.line == nullptr) return FALSE;
  bool forward = (rec->flags & FIND_FORWARD) != 0;
  DisassPos end = limit.line != nullptr ? DisassPos{limit.line->lineNumber, limit.offset}
                                        : (forward ? kDisassListingEnd : kDisassTextStart);
  return SearchLines({pos.line->lineNumber, pos.offset}, end, rec, &pos);
}

template <class TBase>
BOOL DisassEditCore<TBase>::SearchTextFromEnd(EditPos& limit, FindRecord* rec, EditPos* found) {
  bool forward = (rec->flags & FIND_FORWARD) != 0;
  DisassPos end = limit.line != nullptr ? DisassPos{limit.line->lineNumber, limit.offset}
                                        : (forward ? kDisassListingEnd : kDisassTextStart);
  return SearchLines(forward ? kDisassTextStart : kDisassListingEnd, end, rec, found);
}

// Every line with a match is bookmarked by number, those not listed yet
// listed first (listed lines keep their numbers).
template <class TBase>
int DisassEditCore<TBase>::BookmarkMatches(FindRecord& rec) {
  if (g_pMemAddrList == nullptr) return m_bookmarks.Count();
  this->BeginWaitCursor();
  int listed =
      DisassListLinesWithMatches(*g_pMemAddrList, &rec, [this](int line) { m_bookmarks.Set(line, TRUE); });
  this->EndWaitCursor();
  if (listed > 0) {
    ReloadLines();
  } else {
    for (EditLine* l = m_window.m_pLines; l != nullptr; l = l->next())
      if (m_bookmarks.IsSet(l->lineNumber)) l->flags |= LINE_BOOKMARK;
  }
  m_window.m_nBookmarks = m_bookmarks.Count();
  return m_window.m_nBookmarks;
}

// From the top of the text on to the first bookmark.
template <class TBase>
void DisassEditCore<TBase>::MarkAllMatches(FindRecord& rec) {
  Core::MarkAllMatches(rec);
  if (m_bookmarks.Count() > 0) CenterCaretLine(m_bookmarks.Next(0, BookmarkWrap::kNo));
}

template <class TBase>
void DisassEditCore<TBase>::SetBookmark(EditLine* line, BOOL set) {
  if (line == nullptr) return;
  if (set && !m_bookmarks.Set(line->lineNumber, TRUE)) return;
  if (!set) m_bookmarks.Set(line->lineNumber, FALSE);
  if (set) {
    line->flags |= LINE_BOOKMARK;
  } else {
    line->flags &= ~LINE_BOOKMARK;
  }
  m_window.m_nBookmarks = m_bookmarks.Count();
}

template <class TBase>
COLORREF DisassEditCore<TBase>::LineTextColor(EditLine* line) {
  DisassEdit* model = GetDisassEdit();
  if (model == nullptr) return m_window.m_crText;
  return (line->flags & LINE_SOURCE_TEXT) ? model->m_crText : model->m_crDisassembly;
}

// A selection between held lines is the editor's; one reaching lines no
// longer held reads the lines between its ends from the line source.
template <class TBase>
std::string DisassEditCore<TBase>::SelectionClipText() {
  EditLine* start = this->m_pSelStartLine;
  EditLine* end = this->m_pSelEndLine;
  if (!this->m_bSelection || start == nullptr || end == nullptr || g_pMemAddrList == nullptr)
    return Core::SelectionClipText();
  auto held = [this](EditLine* line) {
    return m_window.Holds(line->lineNumber) && m_window.Line(line->lineNumber) == line;
  };
  if (held(start) && held(end)) return Core::SelectionClipText();
  if (end->lineNumber < start->lineNumber)
    return WalkedSelectionText(end, this->m_nSelEndColumn, start, this->m_nSelStartColumn);
  return WalkedSelectionText(start, this->m_nSelStartColumn, end, this->m_nSelEndColumn);
}

template <class TBase>
std::string DisassEditCore<TBase>::WalkedSelectionText(EditLine* first, int firstColumn, EditLine* last,
                                                       int lastColumn) {
  std::string out;
  if (this->m_nSelMode == SEL_COLUMN) {
    // Both columns as the top line's characters place them.
    int left = m_window.OffsetToColumn(first, this->ColumnOffset(first, std::min(firstColumn, lastColumn)));
    int right = m_window.OffsetToColumn(first, this->ColumnOffset(first, std::max(firstColumn, lastColumn)));
    int width = right - left;
    bool ok = true;
    auto row = [&](const char* text, int length) {
      if (ok && !m_window.AppendColumnRow(&out, text, length, left, width)) ok = false;
    };
    out.assign(this->ColumnBlockMarker());
    out += "\r\n";
    row(first->text, m_window.ContentLength(first));
    this->BeginWaitCursor();
    DisassLinesBetween(*g_pMemAddrList, first->lineNumber, last->lineNumber,
                       [&](const char* text, int length) {
                         out += "\r\n";
                         row(text, length);
                       });
    this->EndWaitCursor();
    out += "\r\n";
    row(last->text, m_window.ContentLength(last));
    return ok ? out : std::string();
  }
  // The first line from the start offset with its line end, the lines
  // between whole, the last line up to the end offset. Instruction lines
  // are padded to one width: room is made at once for a line as long as
  // the longer end with its line end (at least a usual length) per line
  // number, so a text of tens of megabytes is never moved and the memory
  // it touches is its own length only. Room not written to costs no memory.
  constexpr size_t kUsualLine = 40;
  size_t width = std::max<size_t>({kUsualLine, first->length, last->length});
  out.reserve(static_cast<size_t>(last->lineNumber - first->lineNumber + 1) * width);
  int from = std::min(this->ColumnOffset(first, firstColumn), static_cast<int>(first->length));
  int content = m_window.ContentLength(first);
  if (from < content) out.append(first->text + from, content - from);
  if (from < static_cast<int>(first->length)) out += "\r\n";
  this->BeginWaitCursor();
  DisassLinesBetween(*g_pMemAddrList, first->lineNumber, last->lineNumber,
                     [&out](const char* text, int length) {
                       out.append(text, length);
                       out += "\r\n";
                     });
  this->EndWaitCursor();
  int to = std::min(this->ColumnOffset(last, lastColumn), m_window.ContentLength(last));
  out.append(last->text, std::max(to, 0));
  return out;
}

template <class TBase>
OEFindDlg* DisassEditCore<TBase>::NewFindDialog() {
  return new DisassOEFindDlg;
}

template <class TBase>
int DisassEditCore<TBase>::DoError(int code, const char* argument, BOOL show) {
  Core::DoError(code, argument, show);
  return DisassMessageId(code);
}

template <class TBase>
int DisassEditCore<TBase>::DoError(int code, BOOL show) {
  Core::DoError(code, show);
  return DisassMessageId(code);
}

template <class TBase>
void DisassEditCore<TBase>::InitView() {
  if (DisassEdit* model = GetDisassEdit()) m_window.TakeSettings(*model);
  Core::InitView();
  m_window.m_nBookmarks = m_bookmarks.Count();
}

template <class TBase>
BOOL DisassEditCore<TBase>::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  nID = DisassToEditCommand(nID);
  bool run = nCode == CN_COMMAND && pHandlerInfo == nullptr;
  bool update = nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra != nullptr;
  switch (nID) {
    case ID_EDIT_NEXT_BOOKMARK:
    case ID_EDIT_PREV_BOOKMARK:
      if (run && m_bookmarks.Count() > 0) {
        int from = this->m_nCaretLine;
        int line = nID == ID_EDIT_NEXT_BOOKMARK ? m_bookmarks.Next(from, BookmarkWrap::kYes)
                                                : m_bookmarks.Previous(from, BookmarkWrap::kYes);
        if (line != 0) CenterCaretLine(line);
        return TRUE;
      }
      break;
    case ID_EDIT_CLEAR_BOOKMARKS:
      if (run) {
        Core::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        m_bookmarks.Clear();
        m_window.m_nBookmarks = 0;
        return TRUE;
      }
      break;
    case ID_EDIT_BACKSPACE:
    case ID_EDIT_TAB:
    case ID_EDIT_BACKTAB:
    case ID_EDIT_ERASE:
      // Edits of the read-only text say so.
      if (run && m_window.IsReadOnly()) {
        DoError(EDIT_READ_ONLY, this->m_bRedraw);
        return TRUE;
      }
      break;
    case ID_EDIT_CUT_TEXT:
    case ID_EDIT_PASTE_TEXT:
      // The read-only text offers neither: both greyed, and a key reaching one does nothing.
      if (m_window.IsReadOnly() && (run || update)) {
        if (update) static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return Core::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

template <class TBase>
BOOL DisassEditCore<TBase>::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Each message is one operation on the target's code: a screen's lines,
  // a page, a jump read the code a block at a time, afresh.
  const CodeReadAhead readAhead;
  // Lines made before a session began or ended are made again first.
  if (m_nMessageDepth == 0 && m_window.IsStale() && this->m_pTopLine != nullptr) ReloadLines();
  ++m_nMessageDepth;
  BOOL handled = Core::OnWndMsg(message, wParam, lParam, pResult);
  // Lines of earlier stretches, and held ones far away, go once nothing
  // is running that may hold one.
  if (--m_nMessageDepth == 0) {
    m_window.Release();
    TrimHeldLines();
    ReleaseKeptEnds();
  }
  return handled;
}

template <class TBase>
void DisassEditCore<TBase>::TrimHeldLines() {
  if (m_window.Size() <= kMaxHeld || this->m_pTopLine == nullptr || this->m_pCaretLine == nullptr) return;
  int low = std::min(this->m_pTopLine->lineNumber, this->m_pCaretLine->lineNumber) - DisassLineWindow::kReach;
  int high = std::max(this->m_pTopLine->lineNumber + this->Rows(), this->m_pCaretLine->lineNumber) +
             DisassLineWindow::kReach;
  KeepSelectionEnds(std::max(low, m_window.First()), std::min(high, m_window.Last()));
  m_window.TrimTo(low, high);
}

template <class TBase>
BOOL DisassEditCore<TBase>::GoToAddress(DWORD linear) {
  if (g_pMemAddrList == nullptr) return FALSE;
  const CodeReadAhead readAhead;
  CAddr at;
  LinearToSegOff(at, linear);
  int n = g_pMemAddrList->LineFromAddress(&at);
  if (this->m_bSelection) this->ClearSelection(FALSE);
  // Lines made on the way from the held ones could show other code than
  // the address's listed line: start afresh there.
  EditLine* line = m_window.Holds(n) ? m_window.Line(n) : JumpTo(n);
  if (line == nullptr) return FALSE;
  this->SetTopLine(n, FALSE);
  this->m_pCaretLine = this->m_pTopLine;
  this->m_nCaretLine = this->m_nTopLine;
  this->m_nCaretColumn = 0;
  this->MakeCaretVisible();
  this->RepaintAll(FALSE);
  return TRUE;
}

template <class TBase>
void DisassEditCore<TBase>::CenterCaretLine(int line) {
  const CodeReadAhead readAhead;
  EditLine* target = LineAt(line);
  if (target != nullptr) this->GoToBookmark(target);
}

template <class TBase>
void DisassEditCore<TBase>::ShowLineAtTop(int line) {
  const CodeReadAhead readAhead;
  if (m_window.Count() < 1 || JumpTo(std::clamp(line, 1, m_window.Count())) == nullptr) return;
  if (this->m_hWnd != nullptr) this->UpdateWindow();
}

template <class TBase>
void DisassEditCore<TBase>::ReloadLines() {
  const CodeReadAhead readAhead;
  int top = this->m_nTopLine;
  int caret = this->m_nCaretLine;
  int column = this->m_nCaretColumn;
  JumpTo(std::clamp(top, 1, m_window.Count()));
  this->m_pCaretLine = LineAt(caret);
  this->m_nCaretLine = this->m_pCaretLine != nullptr ? this->m_pCaretLine->lineNumber : top;
  this->m_nCaretColumn = column;
  this->RefreshLineCount();
  if (this->m_hWnd != nullptr) this->Invalidate(FALSE);
}

template <class TBase>
void DisassEditCore<TBase>::ReadSettings() {
  DisassEdit* model = GetDisassEdit();
  if (model == nullptr) return;
  model->LoadSettings();
  m_window.TakeSettings(*model);
  this->TakeNewSettings();
}
