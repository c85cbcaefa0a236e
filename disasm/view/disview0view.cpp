/*
 * Disassembly edit view that draws breakpoint and execution markers in the margin and adds
 * run-to-cursor, set-IP and breakpoint-toggle commands to its context menu. OnCmdMsg sends those
 * three commands to handlers. Each handler maps the caret line to a linear address through the
 * global memory address list, then calls the global run control. After a breakpoint change or an
 * execution-line move, only the affected rows are invalidated. An m_nExecutionLine of 0 means no
 * execution line is shown.
 */
#include "disasm/view/disview0view.h"

#include "address/segoff.h"
#include "disasm/disass_neighbours.h"
#include "disasm/mem_addr_list.h"

IMPLEMENT_DYNCREATE(CDisview0View, DisassEditView)

DisassEdit* CDisview0View::GetDisassEdit() {
  // Returns null while the view has no document, so callers get no edit object then.
  return GetDocument() != nullptr ? &GetDocument()->m_disassEdit : nullptr;
}

void CDisview0View::DrawLineMarker(CDC* dc, CRect* rect, EditLine* line) {
  // The breakpoint state is the line source's as of now.
  m_window.RefreshFlags(line);
  bool execution = m_nExecutionLine != 0 && line->lineNumber == m_nExecutionLine;
  // The view's own marks are drawn before the base class draws its marker, so the base output
  // lands on top of them.
  m_marks.Draw(dc, *rect, MarginMarkOf(false, (line->flags & LINE_BREAKPOINT) != 0, execution));
  DisassEditView::DrawLineMarker(dc, rect, line);
}

BOOL CDisview0View::BuildContextMenu(CMenu* menu) {
  // Maps a disabling condition to MF_GRAYED and anything else to no flag, so each item's state is
  // one OR into its flags.
  auto grey = [](bool off) { return off ? MF_GRAYED : 0u; };
  menu->AppendMenu(MF_STRING | grey(!CanUndo()), ID_EDIT_UNDO_TEXT, "&Undo");
  menu->AppendMenu(MF_STRING | grey(!CanRedo()), ID_EDIT_REDO_TEXT, "&Redo");
  menu->AppendMenu(MF_SEPARATOR);
  const bool readOnly = m_window.IsReadOnly();
  // Cut needs both a selection and a writable buffer; Copy below needs only a selection.
  menu->AppendMenu(MF_STRING | grey(!m_bSelection || readOnly), ID_EDIT_CUT_TEXT, "Cu&t");
  menu->AppendMenu(MF_STRING | grey(!m_bSelection), ID_EDIT_COPY_TEXT, "&Copy");
  bool canPaste = false;
  // Paste is enabled only when the clipboard can be opened and holds text; if another window keeps
  // the clipboard open, OpenClipboard fails and Paste stays greyed.
  if (::OpenClipboard(m_hWnd)) {
    canPaste = ::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_OEMTEXT);
    ::CloseClipboard();
  }
  menu->AppendMenu(MF_STRING | grey(!canPaste || readOnly), ID_EDIT_PASTE_TEXT, "&Paste");
  menu->AppendMenu(MF_SEPARATOR);
  // The three debugger items are never greyed here; whether they act is decided in their handlers,
  // which need a run control and a cursor address.
  menu->AppendMenu(MF_STRING, ID_DISASS_RUN_TO_CURSOR, "Run To Cursor");
  menu->AppendMenu(MF_STRING, ID_DISASS_SET_IP, "Set Instruction Pointer");
  menu->AppendMenu(MF_STRING, ID_DISASS_TOGGLE_BREAKPOINT, "Toggle Breakpoint");
  return TRUE;
}

// Catches the three debugger command IDs before normal MFC routing; every other ID falls through
// to the base class.
BOOL CDisview0View::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Legend: the view's own commands and their handlers.
  struct Command {
    UINT id;
    void (CDisview0View::*run)();
  };
  static const Command kCommands[] = {
      {ID_DISASS_SET_IP, &CDisview0View::OnSetIPToCursor},
      {ID_DISASS_TOGGLE_BREAKPOINT, &CDisview0View::OnToggleBreakpoint},
      {ID_DISASS_RUN_TO_CURSOR, &CDisview0View::OnRunToCursor},
  };
  for (const Command& c : kCommands) {
    if (c.id != nID) continue;
    // Update-UI queries for these IDs always report the command as enabled.
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
      if (pExtra != nullptr) static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
      return TRUE;
    }
    // A non-null pHandlerInfo is MFC asking whether a handler exists; returning TRUE without
    // calling the handler answers yes without running the command.
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr) (this->*c.run)();
    return TRUE;
  }
  return DisassEditView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// On success, fills *address with the linear address of the caret's line and returns TRUE; returns
// FALSE and leaves *address untouched when there is no list or the line's entry has kind 0.
BOOL CDisview0View::CursorLineAddress(DWORD* address) {
  if (g_pMemAddrList == nullptr) return FALSE;
  CMemAddrEntry entry;
  g_pMemAddrList->GetEntry(m_nCaretLine, entry);
  // A line never produced has no entry: its address is a guess.
  if (entry.Kind() == 0) return FALSE;
  *address = entry.address;
  return TRUE;
}

void CDisview0View::OnSetIPToCursor() {
  DWORD address = 0;
  // Does nothing when there is no run control or the caret line has no known address.
  if (g_pDisassRunControl != nullptr && CursorLineAddress(&address))
    g_pDisassRunControl->SetIPToAddress(address);
}

void CDisview0View::OnRunToCursor() {
  DWORD address = 0;
  if (g_pDisassRunControl != nullptr && CursorLineAddress(&address))
    g_pDisassRunControl->RunToAddress(address);
}

void CDisview0View::OnToggleBreakpoint() {
  DWORD address = 0;
  // A gdb session has no breakpoint list of ours: nothing to toggle.
  if (g_pDisassRunControl == nullptr || g_pDisassBreakpoints == nullptr || !CursorLineAddress(&address))
    return;
  // The breakpoint list is keyed by segment:offset, so the linear address is converted before the
  // lookup.
  CAddr at;
  LinearToSegOff(at, address);
  // Flips the current state: a set breakpoint is cleared (FALSE) and a missing one is set (TRUE).
  const BOOL set = g_pDisassBreakpoints->IsBreakpointSet(&at) ? FALSE : TRUE;
  // Only the caret's row is repainted, and only when the run control reports success.
  if (g_pDisassRunControl->SetAddressBreakpoint(address, set)) RepaintLine(m_nCaretLine);
}

void CDisview0View::RepaintLine(int line) {
  if (m_hWnd == nullptr || m_nLineHeight <= 0) return;
  CRect row;
  GetClientRect(&row);
  int top = (line - m_nTopLine) * m_nLineHeight;
  if (top < row.top || top >= row.bottom) return;
  row.top = top;
  row.bottom = top + m_nLineHeight;
  InvalidateRect(&row, FALSE);
  UpdateViews(this, HINT_SCROLLED, nullptr);
}

void CDisview0View::MarkExecutionLine(BOOL set) {
  int old = m_nExecutionLine;
  // When set, the execution line is the caret line; clearing stores 0. Both the old row and the
  // new row are repainted so the old marker disappears.
  m_nExecutionLine = set ? m_nCaretLine : 0;
  if (old != 0) RepaintLine(old);
  if (m_nExecutionLine != 0) RepaintLine(m_nExecutionLine);
}

// Finds the listing line for a linear address (converted to segment:offset for FindLine) and
// repaints it; an address with no listing line is ignored.
void CDisview0View::RedrawAddressLine(DWORD linear) {
  if (g_pMemAddrList == nullptr) return;
  CAddr at;
  LinearToSegOff(at, linear);
  CMemAddrEntry entry;
  g_pMemAddrList->FindLine(&at, entry, TRUE);
  if (entry.Kind() == 0) return;
  RepaintLine(entry.line);
}
