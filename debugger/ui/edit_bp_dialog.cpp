/*
 * Runs the Edit Breakpoints dialog. OnInitDialog fills the list box and copies each breakpoint
 * into m_working, and Remove and Remove All edit both. OnOK swaps the program's list for
 * m_working, clearing and then setting each line in the session through g_pSourceDebugPort and in
 * the margins of open documents. g_breakpointList is untouched until OK.
 */
#include "debugger/ui/edit_bp_dialog.h"

#include <string>

#include "debugger/breakpoints/breakpoint_text.h"
#include "editor/editline.h"
#include "editor/view/cmirt2doc.h"
#include "editor/view/sourcedebugport.h"
#include "platform/ui/commctrl.h"
#include "platform/afx/winapp.h"
#include "platform/afx/doctemplate.h"

BEGIN_MESSAGE_MAP(CEditBPDialog, CDialog)
ON_COMMAND(CEditBPDialog::kRemove, OnRemove)
ON_COMMAND(CEditBPDialog::kRemoveAll, OnRemoveAll)
END_MESSAGE_MAP()

namespace {

enum class EditBPMark { kClear, kSet };

// Calls `act` for every open source document.
template <typename Act>
void EditBPForEachDocument(Act act) {
  // With no application object there are no documents to visit.
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (POSITION t = app->GetFirstDocTemplatePosition(); t;) {
    CDocTemplate* tmpl = app->GetNextDocTemplate(t);
    for (POSITION d = tmpl->GetFirstDocPosition(); d;)
      if (auto* doc = DYNAMIC_DOWNCAST(CMirt2Doc, tmpl->GetNextDoc(d))) act(*doc);
  }
}

// Sets or clears the breakpoint mark of the breakpoint's line in every
// open document of its file, however the file's path is spelled.
void EditBPMarkLine(const CBreakpoint& bp, EditBPMark mark) {
  EditBPForEachDocument([&](CMirt2Doc& doc) {
    if (!bp.IsInFile(doc.GetPathName())) return;
    // The walk stops at the first line whose number matches, and only setting a mark calls
    // NoteBreakpointMark.
    for (EditLine* l = doc.GetEditBuffer().m_pLines; l; l = l->next()) {
      if (l->lineNumber != bp.line) continue;
      if (mark == EditBPMark::kSet) {
        l->flags |= LINE_BREAKPOINT;
        doc.NoteBreakpointMark();
      } else {
        l->flags &= ~UINT(LINE_BREAKPOINT);
      }
      break;
    }
  });
}

}  // namespace

BOOL CEditBPDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  for (POSITION pos = g_breakpointList.GetHeadPosition(); pos;) {
    const CBreakpoint& bp = g_breakpointList.GetNext(pos);
    SendDlgItemMessage(kList, LB_ADDSTRING, 0, LPARAM(static_cast<const char*>(BreakpointListText(bp))));
    m_working.AddTail(bp);
  }
  SendDlgItemMessage(kList, LB_SETCURSEL, 0, 0);
  FitListToRows();
  return TRUE;
}

// A long path scrolls sideways to its line number.
void CEditBPDialog::FitListToRows() { SendDlgItemMessage(kList, LB_FITHORIZONTALEXTENT, 0, 0); }

void CEditBPDialog::EnableRemoving(BOOL enable) {
  ::EnableWindow(::GetDlgItem(m_hWnd, kRemove), enable);
  ::EnableWindow(::GetDlgItem(m_hWnd, kRemoveAll), enable);
}

void CEditBPDialog::OnRemove() {
  const int at = int(SendDlgItemMessage(kList, LB_GETCURSEL, 0, 0));
  // LB_GETCURSEL gives a negative value when nothing is selected.
  if (at < 0) return;
  const int length = int(SendDlgItemMessage(kList, LB_GETTEXTLEN, WPARAM(at), 0));
  // The one extra byte holds the NUL that LB_GETTEXT writes after the text.
  std::string text(size_t(length > 0 ? length : 0) + 1, '\0');
  SendDlgItemMessage(kList, LB_GETTEXT, WPARAM(at), LPARAM(text.data()));
  CBreakpoint bp;
  // The entry is found again in m_working by parsing its shown text. A text that does not parse is
  // still deleted from the list box.
  if (ParseBreakpointListText(text.c_str(), bp))
    if (POSITION found = m_working.FindBreakpoint(bp)) m_working.RemoveAt(found);
  SendDlgItemMessage(kList, LB_DELETESTRING, WPARAM(at), 0);
  FitListToRows();
  const int left = int(SendDlgItemMessage(kList, LB_GETCOUNT, 0, 0));
  if (left == 0) {
    EnableRemoving(FALSE);
    return;
  }
  // The selection keeps its index, or moves to the new last entry: removing entry 4 of 5 leaves 4
  // entries and selects 3.
  SendDlgItemMessage(kList, LB_SETCURSEL, WPARAM(at < left ? at : left - 1), 0);
}

void CEditBPDialog::OnRemoveAll() {
  m_working.RemoveAll();
  SendDlgItemMessage(kList, LB_RESETCONTENT, 0, 0);
  FitListToRows();
  EnableRemoving(FALSE);
}

void CEditBPDialog::OnOK() {
  // Every old breakpoint is cleared first, so one kept in m_working is cleared and then set again.
  while (!g_breakpointList.IsEmpty()) {
    const CBreakpoint bp = g_breakpointList.RemoveHead();
    if (g_pSourceDebugPort) g_pSourceDebugPort->SetLineBreakpoint(bp.file, bp.line, FALSE);
    EditBPMarkLine(bp, EditBPMark::kClear);
  }
  for (POSITION pos = m_working.GetHeadPosition(); pos;) {
    const CBreakpoint& bp = m_working.GetNext(pos);
    if (g_pSourceDebugPort) g_pSourceDebugPort->SetLineBreakpoint(bp.file, bp.line, TRUE);
    EditBPMarkLine(bp, EditBPMark::kSet);
    g_breakpointList.AddTail(bp);
  }
  // Views are redrawn once, after all marks have changed.
  EditBPForEachDocument([](CMirt2Doc& doc) { doc.UpdateAllViews(nullptr); });
  EndDialog(IDOK);
}
