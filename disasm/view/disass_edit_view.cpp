/*
 * Instantiates the editor view over the disassembly core, registers dynamic creation for the view
 * and its hint object, and supplies printing and update handling. Printed lines come from the line
 * source: the print scope and the selection's line numbers pick a range. Each printed line has its
 * tabs expanded with the window's tab size and line end length.
 */
#include "disasm/view/disass_edit_view.h"

#include <cstdlib>

#include "disasm/code_read_ahead.h"
#include "disasm/disass_print.h"
#include "disasm/mem_addr_list.h"
#include "editor/textcolumns.h"
#include "editor/view/seceditview.inl"

template class SECEditViewOver<DisassEditCore<CView>>;

IMPLEMENT_DYNCREATE(DisassEditHint, CObject)
IMPLEMENT_DYNCREATE(DisassEditView, CView)

std::vector<PrintLine> DisassEditView::PrintLayoutLines(int) {
  DisassPrintSelection selection;
  if (m_bPrintSelection && m_pSelStartLine != nullptr && m_pSelEndLine != nullptr) {
    bool forward = m_pSelEndLine->lineNumber >= m_pSelStartLine->lineNumber;
    selection.startLine = m_pSelStartLine->lineNumber;
    selection.endLine = m_pSelEndLine->lineNumber;
    selection.endColumn = forward ? m_nSelEndColumn : m_nSelStartColumn;
  }
  DisassPrintScope scope = m_bPrintSelection ? DisassPrintScope::kSelection : DisassPrintScope::kAll;
  DisassLineRange range = DisassPrintRange(g_pMemAddrList, scope, selection, m_nCaretLine);
  return DisassPrintLines(g_pMemAddrList, range);
}

std::string DisassEditView::PrintedLineText(int n) {
  std::string text = DisassEdit::LineText(n);
  int length = 0;
  char* expanded = textcols::ExpandTabs(text.data(), static_cast<int>(text.size()), m_window.m_nTabSize,
                                        m_window.m_nLineEndLength, &length);
  // A null expansion prints as an empty line; otherwise the expanded copy is taken into the string
  // and released with std::free.
  if (expanded == nullptr) return std::string();
  std::string out(expanded, length);
  std::free(expanded);
  return out;
}

// A page is one operation on the code, printed or previewed.
void DisassEditView::OnPrint(CDC* dc, CPrintInfo* info) {
  // Declared before the base call and destroyed after it, so every line formatted while the page
  // prints falls inside this one scope.
  const CodeReadAhead readAhead;
  SECEditViewOver<DisassEditCore<CView>>::OnPrint(dc, info);
}

void DisassEditView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
  // Every positive line of the line source is valid: a changed-lines hint
  // leaves the caret where it is and repaints.
  if (hint == kDisassHintLinesChanged) {
    // Only the window is invalidated, without erasing, and nothing reaches the base update, so the
    // caret and selection stay put.
    if (m_bRedraw) Invalidate(FALSE);
    return;
  }
  SECEditViewOver<DisassEditCore<CView>>::OnUpdate(sender, hint, hintObject);
}
