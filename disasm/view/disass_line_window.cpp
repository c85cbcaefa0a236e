/*
 * Holds a contiguous stretch of made lines of the line source as the editor buffer's linked list:
 * m_lines keeps them in order and m_first is the number of the first. Line grows the stretch one
 * line at a time toward a line within kReach of either end, Restart drops it and begins afresh at
 * one line, and TrimTo frees lines outside a range. Make turns each line the line source hands out
 * into an EditLine carrying the buffer's line end. Lines dropped by Restart wait on m_retired
 * until Release frees them.
 */
#include "disasm/view/disass_line_window.h"

#include <cstring>

#include "address/segoff.h"
#include "disasm/disass_edit.h"
#include "disasm/disass_neighbours.h"
#include "disasm/mem_addr_list.h"

DisassLineWindow::DisassLineWindow() {
  // The buffer's own empty line gives way to the line source's.
  FreeLines(m_pLines);
  m_pLines = nullptr;
  SetReadOnly(TRUE);
  m_nLineCount = Count();
}

DisassLineWindow::~DisassLineWindow() {
  Release();
  // The stretch is the buffer's list, freed with it.
}

void DisassLineWindow::TakeSettings(const DisassEdit& model) {
  m_nTabSize = model.m_nTabSize;
  m_bShowTabs = model.m_bShowTabs;
  SetLineEndType(model.m_nLineEndType);
  m_strFontName = model.m_strFontName;
  m_nFontSize = model.m_nFontSize;
  m_nFontWeight = model.m_nFontWeight;
  m_bFontItalic = model.m_bFontItalic;
  m_nCharSet = model.m_nCharSet;
  m_crText = model.m_crText;
  m_crBackground = model.m_crBackground;
  m_crKeyword = model.m_crKeyword;
  m_crComment = model.m_crComment;
  m_crQuote = model.m_crQuote;
  m_crSQuote = model.m_crSQuote;
  // Lines are coloured by kind, not by keywords.
  m_bChroma = FALSE;
  std::memcpy(m_wordChars, model.m_wordChars, sizeof(m_wordChars));
  std::memcpy(m_terminatorChars, model.m_terminatorChars, sizeof(m_terminatorChars));
  std::memcpy(m_startChars, model.m_startChars, sizeof(m_startChars));
}

int DisassLineWindow::Count() const {
  return g_pMemAddrList != nullptr ? g_pMemAddrList->GetLineCount() : kEmptyLineCount;
}

// A line of the line source with the buffer's line end; blank without one.
EditLine* DisassLineWindow::Make(int n) {
  DisassLine record;
  if (g_pMemAddrList != nullptr) g_pMemAddrList->GetLine(n, record);
  int length = record.text != nullptr ? record.length : 0;
  EditLine* line = CreateLine(length + m_nLineEndLength);
  // The line source's text is allocated with new[] and owned by the receiver, so it is freed on
  // this path too.
  if (line == nullptr) {
    delete[] record.text;
    return nullptr;
  }
  // With a two-byte line end, a 20-character line gets length 22, with its terminator at index 22.
  if (length > 0) std::memcpy(line->text, record.text, length);
  std::memcpy(line->text + length, m_szLineEnd, m_nLineEndLength);
  line->text[length + m_nLineEndLength] = '\0';
  line->length = length + m_nLineEndLength;
  line->lineNumber = n;
  line->SetNext(nullptr);
  line->SetPrev(nullptr);
  line->flags = 0;
  // Only these two bits carry over; record.flags starts at zero and GetLine clears the bookmark
  // bit.
  if (record.flags & kLineSource) line->flags |= LINE_SOURCE_TEXT;
  if (record.flags & kLineBreakpoint) line->flags |= LINE_BREAKPOINT;
  delete[] record.text;
  ++made;
  if (onMade != nullptr) onMade(onMadeContext, line);
  return line;
}

void DisassLineWindow::Relink() {
  ForgetBlockStatesAfter(0);
  m_pLines = m_lines.empty() ? nullptr : m_lines.front();
  m_nLineCount = Count();
}

EditLine* DisassLineWindow::Line(int n) {
  if (n < 1 || n > Count()) return nullptr;
  if (m_lines.empty()) return Restart(n);
  if (Holds(n)) return m_lines[n - m_first];
  if (n < First() - kReach || n > Last() + kReach) return nullptr;
  // The line source goes on down from the line it made last: when that is
  // not the end of the stretch (another view or a walk up made one since),
  // the end is made again first.
  if (n > Last() && g_pMemAddrList != nullptr && g_pMemAddrList->CachedLine() != Last()) {
    DisassLine again;
    // Producing the last held line again sets the line source's cached line and next address from
    // it, so Make(Last() + 1) continues after that line's instruction.
    g_pMemAddrList->GetLine(Last(), again);
    delete[] again.text;
  }
  while (n > Last()) {
    EditLine* line = Make(Last() + 1);
    if (line == nullptr) return nullptr;
    EditLine* tail = m_lines.back();
    tail->SetNext(line);
    line->SetPrev(tail);
    m_lines.push_back(line);
  }
  while (n < First()) {
    // Walking up, the line source makes the line above from the instruction listed just below it.
    EditLine* line = Make(First() - 1);
    if (line == nullptr) return nullptr;
    EditLine* head = m_lines.front();
    head->SetPrev(line);
    line->SetNext(head);
    m_lines.push_front(line);
    --m_first;
  }
  Relink();
  return m_lines[n - m_first];
}

EditLine* DisassLineWindow::Restart(int n) {
  if (n < 1 || n > Count()) return nullptr;
  // The new line is made first, so a failure leaves the stretch as it was.
  EditLine* line = Make(n);
  if (line == nullptr) return nullptr;
  // The old lines are kept on m_retired rather than freed here; Release frees them.
  for (EditLine* old : m_lines) m_retired.push_back(old);
  m_lines.clear();
  m_lines.push_back(line);
  m_first = n;
  m_source = SourceSerial();
  Relink();
  return line;
}

void DisassLineWindow::TrimTo(int first, int last) {
  if (m_lines.empty() || first > last) return;
  // At least one line always stays. With 100..149 held, TrimTo(110, 200) frees 100..109 and
  // m_first becomes 110.
  while (m_lines.size() > 1 && First() < first) {
    FreeLine(m_lines.front());
    m_lines.pop_front();
    ++m_first;
  }
  while (m_lines.size() > 1 && Last() > last) {
    FreeLine(m_lines.back());
    m_lines.pop_back();
  }
  m_lines.front()->SetPrev(nullptr);
  m_lines.back()->SetNext(nullptr);
  Relink();
}

void DisassLineWindow::Release() {
  for (EditLine* line : m_retired) FreeLine(line);
  m_retired.clear();
}

// Asks the breakpoint list about the line's instruction (no line is made).
void DisassLineWindow::RefreshFlags(EditLine* line) {
  // Source lines never get the breakpoint flag. A line with no listed entry keeps the bit cleared,
  // and GetEntry only looks up listed entries.
  if (line == nullptr || g_pMemAddrList == nullptr || (line->flags & LINE_SOURCE_TEXT)) return;
  line->flags &= ~LINE_BREAKPOINT;
  if (g_pDisassBreakpoints == nullptr) return;
  CMemAddrEntry entry;
  g_pMemAddrList->GetEntry(line->lineNumber, entry);
  if (entry.Kind() == 0) return;
  CAddr at;
  LinearToSegOff(at, entry.address);
  if (g_pDisassBreakpoints->IsBreakpointSet(&at)) line->flags |= LINE_BREAKPOINT;
}
