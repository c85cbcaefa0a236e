/*
 * Shows one CMirt2Doc's edit buffer and carries the debugger's line marks: breakpoint, execution
 * and message flags on the lines, drawn in the margin. A breakpoint toggle goes first to the
 * document, which keeps its saved marks right, then to the program's breakpoint list and, during a
 * session, to the debug port. Both are reached through the globals defined here. This file handles
 * the mouse wheel, the context menu and four debugger commands; everything else goes to
 * SECEditView. The remembered top and caret lines have their numbers refreshed after each update
 * that is not a scroll.
 */
#include "editor/view/cmirt2view.h"

#include <cstring>

#include "editor/view/sourcedebugport.h"

IMPLEMENT_DYNCREATE(CMirt2View, SECEditView)

SourceDebugPort* g_pSourceDebugPort = nullptr;
// Null means no list (and, for the port above, no session); each use in these files checks first.
SourceBreakpoints* g_pSourceBreakpoints = nullptr;

namespace {
// Caret moves per wheel message, whatever the size of the delta.
constexpr int kWheelLines = 3;
}  // namespace

EditBuffer* CMirt2View::GetEditBuffer() {
  return GetDocument() != nullptr ? &GetDocument()->m_editBuffer : nullptr;
}

BOOL CMirt2View::OnPreparePrinting(CPrintInfo* info) { return SECEditView::OnPreparePrinting(info); }

void CMirt2View::DrawLineMarker(CDC* dc, CRect* rect, EditLine* line) {
  // One margin mark is built from the three flags together and drawn before the base class's own
  // marker.
  m_marks.Draw(dc, *rect,
               MarginMarkOf((line->flags & LINE_MESSAGE) != 0, (line->flags & LINE_BREAKPOINT) != 0,
                            (line->flags & LINE_EXECUTION) != 0));
  SECEditView::DrawLineMarker(dc, rect, line);
}

BOOL CMirt2View::BuildContextMenu(CMenu* menu) {
  EditBuffer* buf = GetEditBuffer();
  if (buf == nullptr) return FALSE;
  // MF_GRAYED when off, so every item is listed but only some are enabled.
  auto grey = [](bool off) { return off ? MF_GRAYED : 0u; };
  bool session = g_pSourceDebugPort != nullptr;
  menu->AppendMenu(MF_STRING | grey(!CanUndo()), ID_EDIT_UNDO_TEXT, "&Undo");
  menu->AppendMenu(MF_STRING | grey(!CanRedo()), ID_EDIT_REDO_TEXT, "&Redo");
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING | grey(!m_bSelection), ID_EDIT_CUT_TEXT, "Cu&t");
  menu->AppendMenu(MF_STRING | grey(!m_bSelection), ID_EDIT_COPY_TEXT, "&Copy");
  menu->AppendMenu(MF_STRING | grey(!CanPaste()), ID_EDIT_PASTE_TEXT, "&Paste");
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, ID_RUN_TO_CURSOR, "Run To Cursor");
  menu->AppendMenu(MF_STRING | grey(!session), ID_SET_IP_TO_CURSOR, "Set Instruction Pointer");
  // Greyed only while a session runs; with no session the mark can still be toggled.
  menu->AppendMenu(MF_STRING | grey(session && g_pSourceDebugPort->IsRunning()), ID_TOGGLE_BREAKPOINT,
                   "Toggle Breakpoint");
  // Needs both a session and a selection.
  menu->AppendMenu(MF_STRING | grey(!session || !m_bSelection), ID_WATCH_SELECTION, "Watch Selection");
  return TRUE;
}

BOOL CMirt2View::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_MOUSEWHEEL) {
    short delta = static_cast<short>(HIWORD(wParam));
    // Only the sign counts: a negative delta moves down, any other moves up.
    for (int i = 0; i < kWheelLines; ++i) RunMove(delta < 0 ? ID_EDIT_DOWN : ID_EDIT_UP);
    if (pResult != nullptr) *pResult = 1;
    // The message is not passed to the base class.
    return TRUE;
  }
  return SECEditView::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CMirt2View::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  struct Command {
    UINT id;
    void (CMirt2View::*run)();
  };
  static const Command kCommands[] = {
      {ID_TOGGLE_BREAKPOINT, &CMirt2View::OnToggleBreakpoint},
      {ID_SET_IP_TO_CURSOR, &CMirt2View::OnSetIPToCursor},
      {ID_RUN_TO_CURSOR, &CMirt2View::OnRunToCursor},
      {ID_WATCH_SELECTION, &CMirt2View::OnWatchSelection},
  };
  // Their states are the frame's rules (project, session, running): the
  // update goes on to the frame.
  for (const Command& c : kCommands) {
    // Update-UI requests for these ids fall through to the base class and on to the frame.
    if (c.id != nID || nCode != CN_COMMAND) continue;
    // A non-null pHandlerInfo only asks whether the command is handled; TRUE answers yes without
    // running it.
    if (pHandlerInfo == nullptr) (this->*c.run)();
    return TRUE;
  }
  // Copy and Cut follow the selection in either mode.
  if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra != nullptr &&
      (nID == ID_EDIT_COPY_TEXT || nID == ID_EDIT_CUT_TEXT)) {
    static_cast<CCmdUI*>(pExtra)->Enable(m_bSelection);
    return TRUE;
  }
  return SECEditView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMirt2View::UpdateViews(CView* sender, LPARAM hint, CObject* hintObject) {
  SECEditView::UpdateViews(sender, hint, hintObject);
  // Each view update lets the document report marks that the edit moved.
  if (GetDocument() != nullptr) GetDocument()->FollowBreakpointMarks();
}

void CMirt2View::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
  SECEditView::OnUpdate(sender, hint, hintObject);
  // Another window's edit leaves this one's lines alive (LineLeaving), but
  // maybe at other numbers.
  if (hint != HINT_SCROLLED) FollowLineNumbers();
  if (GetDocument() != nullptr) GetDocument()->FollowBreakpointMarks();
}

void CMirt2View::ForgetLines() {
  // Called before the buffer loads a new text, so no remembered line is used after the old lines
  // are gone.
  m_pTopLine = nullptr;
  m_pCaretLine = nullptr;
}

void CMirt2View::FollowLineNumbers() {
  if (m_pTopLine != nullptr) m_nTopLine = m_pTopLine->lineNumber;
  if (m_pCaretLine != nullptr) m_nCaretLine = m_pCaretLine->lineNumber;
}

void CMirt2View::RepaintLineRow(EditLine* line) {
  if (m_hWnd == nullptr || line == nullptr) return;
  CRect row = m_rcClient;
  row.top = (line->lineNumber - m_nTopLine) * m_nLineHeight;
  row.bottom = row.top + m_nLineHeight;
  InvalidateRect(&row, FALSE);
  // The base class's UpdateViews is called, not this class's, so a repaint does not also report
  // breakpoint marks.
  SECEditView::UpdateViews(this, HINT_TEXT_CHANGED, nullptr);
}

void CMirt2View::MarkExecutionLine(BOOL set) {
  if (set) {
    // The caret line becomes the execution line; with no caret line there is no mark.
    m_pExecLine = m_pCaretLine;
    if (m_pExecLine == nullptr) return;
    m_pExecLine->flags |= LINE_EXECUTION;
    RepaintLineRow(m_pExecLine);
    return;
  }
  // An edit may have deleted the marked line since: the mark is found by
  // its flag, never through the remembered line.
  m_pExecLine = nullptr;
  EditBuffer* buffer = GetEditBuffer();
  for (EditLine* line = buffer ? buffer->GetLine(1) : nullptr; line; line = line->next()) {
    if (!(line->flags & LINE_EXECUTION)) continue;
    line->flags &= ~LINE_EXECUTION;
    RepaintLineRow(line);
  }
}

void CMirt2View::MarkMessageLine(BOOL set) {
  if (m_pCaretLine == nullptr) return;
  if (set) {
    m_pCaretLine->flags |= LINE_MESSAGE;
  } else {
    m_pCaretLine->flags &= ~LINE_MESSAGE;
  }
  RepaintLineRow(m_pCaretLine);
}

void CMirt2View::MarkBreakpointLine(int line) {
  EditBuffer* buf = GetEditBuffer();
  if (buf == nullptr) return;
  // Found by lineNumber, first match only, and the document is told that a mark was set.
  for (EditLine* l = buf->m_pLines; l != nullptr; l = l->next()) {
    if (l->lineNumber == line) {
      l->flags |= LINE_BREAKPOINT;
      if (GetDocument() != nullptr) GetDocument()->NoteBreakpointMark();
      return;
    }
  }
}

void CMirt2View::ClearFlagEverywhere(UINT flag) {
  EditBuffer* buf = GetEditBuffer();
  if (buf == nullptr) return;
  for (EditLine* l = buf->m_pLines; l != nullptr; l = l->next()) {
    if (!(l->flags & flag)) continue;
    l->flags &= ~flag;
    RepaintLineRow(l);  // the margin no longer shows the mark
  }
}

void CMirt2View::ClearBreakpointMarks() {
  ClearFlagEverywhere(LINE_BREAKPOINT);
  // The saved marks go too, so marks on deleted lines are not reported later.
  if (GetDocument() != nullptr) GetDocument()->ForgetBreakpointMarks();
}
void CMirt2View::ClearMessageMarks() { ClearFlagEverywhere(LINE_MESSAGE); }

void CMirt2View::GetCursorLocation(CString& path, int& line) {
  path = GetDocument() != nullptr ? GetDocument()->GetPathName() : CString();
  // The caret's line number as last followed.
  line = m_nCaretLine;
}

void CMirt2View::GetSelectedText(CString& text, BOOL* column) {
  std::string clip = SelectionClipText();
  int blockLength = 0;
  // A column block in the clip text is returned on its own; otherwise the whole clip text is.
  const char* block = ColumnBlockText(clip.c_str(), static_cast<int>(clip.size()), &blockLength);
  if (column != nullptr) *column = block != nullptr;
  text = block != nullptr ? CString(block, blockLength) : CString(clip.c_str());
}

void CMirt2View::OnToggleBreakpoint() {
  if (m_pCaretLine == nullptr) return;
  // The list stands where the marks do before one of them changes.
  CMirt2Doc* doc = GetDocument();
  // Runs before the flag flips, so the list matches the lines the other marks had.
  if (doc != nullptr) doc->FollowBreakpointMarks();
  m_pCaretLine->flags ^= LINE_BREAKPOINT;
  RepaintLineRow(m_pCaretLine);
  CString path;
  int line = 0;
  GetCursorLocation(path, line);
  BOOL set = (m_pCaretLine->flags & LINE_BREAKPOINT) != 0;
  if (doc != nullptr) {
    // NoteBreakpointMark comes first: on an unmodified text it takes the saved marks again, and
    // NoteBreakpointCleared then has nothing to do.
    doc->NoteBreakpointMark();
    if (!set) doc->NoteBreakpointCleared(line);
  }
  // The list and then the session take the same line and state.
  if (g_pSourceBreakpoints != nullptr) g_pSourceBreakpoints->SetLineBreakpoint(path, line, set);
  if (g_pSourceDebugPort != nullptr) g_pSourceDebugPort->SetLineBreakpoint(path, line, set);
}

void CMirt2View::OnSetIPToCursor() {
  // Only during a session.
  if (g_pSourceDebugPort == nullptr) return;
  CString path;
  int line = 0;
  GetCursorLocation(path, line);
  g_pSourceDebugPort->SetIPToLine(path, line);
}

void CMirt2View::OnRunToCursor() {
  // The main window runs the command, and SendMessage returns once it has.
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_RUN_TO_CURSOR, 0, 0);
}

void CMirt2View::OnWatchSelection() {
  CString text;
  GetSelectedText(text, nullptr);
  if (text.IsEmpty()) return;
  if (CWnd* main = AfxGetMainWnd()) {
    // The CString's buffer lives for the whole call, because SendMessage waits for the handler.
    main->SendMessage(WM_WATCH_SELECTION, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
  }
}
