#include "app/bars/text_display.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/build/compiler_message.h"
#include "project/project_data.h"
#include "app/shell/main_frame.h"
#include "editor/view/cmirt2view.h"

IMPLEMENT_DYNAMIC(CTextDisplay, CEdit)

BEGIN_MESSAGE_MAP(CTextDisplay, CEdit)
ON_WM_CREATE()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {
constexpr int kTextDisplayMaxLine = 511;
}  // namespace

std::string CTextDisplay::DroppedNote(size_t lines) {
  return "(" + std::to_string(lines) + " earlier lines dropped: a pane keeps the last " +
         std::to_string(kKeptBytes >> 20) + " MB of output.)";
}

void CTextDisplay::AppendText(const char* text) { PutText(text, LineState::kEnded); }

void CTextDisplay::ShowOpenLine(const char* text) { PutText(text, LineState::kOpen); }

void CTextDisplay::PutText(const char* text, LineState state) {
  // A line feed already behind a carriage return is a line end as it is.
  // A line longer than kRowBytes goes on in the next row, as a long line
  // wraps in the pane: no row costs its drawing more than that.
  const size_t length = text ? std::strlen(text) : 0;
  std::string piece;
  piece.reserve(length + length / kRowBytes * 2 + 2);
  size_t column = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == '\n') {
      if (i == 0 || text[i - 1] != '\r') piece += '\r';
      column = 0;
    } else if (c != '\r' && ++column > kRowBytes) {
      piece += "\r\n";
      column = 1;
    }
    piece += c;
  }
  piece += "\r\n";
  // The open line goes, and the piece comes in its place.
  const size_t before = m_text.size();
  const size_t at = before - m_openBytes;
  if (m_openBytes)
    m_text.Replace(at, m_openBytes, piece);
  else
    m_text.Append(piece);
  m_openBytes = state == LineState::kOpen ? piece.size() : 0;
  // The window holds the stored text; only the new piece goes in, at the
  // end, so a long build log costs each append no more than its own bytes.
  if (m_hWnd && GetWindowTextLength() != static_cast<int>(before)) {
    SetWindowText(m_text.Str().c_str());
  } else if (m_hWnd) {
    SetSel(static_cast<int>(at), static_cast<int>(before), TRUE);
    ReplaceSel(piece.c_str());
  }
  KeepWithinBound();
}

void CTextDisplay::KeepWithinBound() {
  if (m_text.size() <= kKeptBytes) return;
  // The lines before the last three quarters of the bound go, with the
  // note of an earlier drop (the first line then), and a new note takes
  // their place; the window drops the same bytes, which costs it no more
  // than the lines it keeps.
  const size_t noteEnd = m_droppedLines ? m_text.Find("\n") + 1 : 0;
  const size_t lineEnd = m_text.Find("\n", m_text.size() - kKeptBytes / 4 * 3);
  if (lineEnd == mirt::ChunkedText::npos || lineEnd + 1 <= noteEnd) return;
  const size_t cut = lineEnd + 1;
  m_droppedLines += m_text.Count('\n', noteEnd, cut - noteEnd);
  const std::string note = DroppedNote(m_droppedLines) + "\r\n";
  const size_t before = m_text.size();
  m_text.Replace(0, cut, note);
  if (!m_hWnd) return;
  if (GetWindowTextLength() != static_cast<int>(before)) {
    SetWindowText(m_text.Str().c_str());
    return;
  }
  SetSel(0, static_cast<int>(cut), TRUE);
  ReplaceSel(note.c_str());
  // The caret back at the end, where an append leaves it.
  const int end = static_cast<int>(m_text.size());
  SetSel(end, end, TRUE);
}

int CTextDisplay::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
  SetLimitText(0);  // no limit of the edit's: the pane keeps its text within kKeptBytes
  return 0;
}

void CTextDisplay::Clear() {
  m_text.Clear();
  m_droppedLines = 0;
  m_openBytes = 0;
  if (m_hWnd) SetWindowText("");
}

void CTextDisplay::ScrollToEnd() {
  // The last line (not the empty one after its line end) at the bottom of
  // the pane once the lines no longer fit; while they fit, the first line
  // stays at the top. The caret goes to the start of the last line: the
  // pane shows its lines from their start, also a line wider than the pane
  // (no sideways scroll to its end and back with each append).
  if (!m_hWnd) return;
  const int lines = GetLineCount() - 1;
  int wanted = 0;
  if (lines >= 2) {
    const int lineHeight = PosFromChar(static_cast<UINT>(LineIndex(1))).y - PosFromChar(0).y;
    CRect text;
    GetRect(&text);
    const int rows = lineHeight > 0 ? std::max(1, text.Height() / lineHeight) : 1;
    wanted = std::max(0, lines - rows);
  }
  const int last = LineIndex(std::max(lines - 1, 0));
  SetSel(last, last, TRUE);
  LineScroll(wanted - GetFirstVisibleLine());
}

std::string CTextDisplay::CaretLineText() const {
  if (!m_hWnd) return "";
  int start = 0, end = 0;
  const_cast<CTextDisplay*>(this)->GetSel(start, end);
  const size_t at = std::min(static_cast<size_t>(std::max(start, 0)), m_text.size());
  const size_t from = at == 0 ? mirt::ChunkedText::npos : m_text.FindLastOf("\n", at - 1);
  const size_t first = from == mirt::ChunkedText::npos ? 0 : from + 1;
  size_t last = m_text.Find("\r\n", first);
  if (last == mirt::ChunkedText::npos) last = m_text.size();
  return m_text.Substr(first, last - first);
}

void CTextDisplay::OnChar(UINT, UINT, UINT) {}

void CTextDisplay::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Enter in the Build pane opens the message on the caret's line, as a
  // double click does; elsewhere it does nothing (the pane is read only).
  if (nChar == VK_RETURN) {
    if (m_kind != TextDisplayKind::kBuild) return;
    int start = 0, end = 0;
    GetSel(start, end);
    OpenMessageAt(start);
    return;
  }
  // Reached by keys, the pane still takes no change: no Delete, cut or paste.
  const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0,
             shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
  if (nChar == VK_DELETE || (nChar == VK_INSERT && shift) || (ctrl && (nChar == 'X' || nChar == 'V'))) return;
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTextDisplay::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (m_kind == TextDisplayKind::kDebug) {
    CEdit::OnLButtonDblClk(nFlags, point);
    return;
  }
  if (m_kind != TextDisplayKind::kBuild) return;
  int start = 0, end = 0;
  GetSel(start, end);
  OpenMessageAt(start);
}

namespace {

// gcc counts columns as shown, a tab reaching the next multiple of 8: the
// byte offset in the line's text of the (1-based) column.
int TextOffsetOfColumn(const std::string& text, int column) {
  constexpr int kGccTabStop = 8;
  int shown = 1, offset = 0;
  while (offset < static_cast<int>(text.size()) && shown < column) {
    shown = text[static_cast<size_t>(offset)] == '\t'
                ? (shown - 1) / kGccTabStop * kGccTabStop + kGccTabStop + 1
                : shown + 1;
    ++offset;
  }
  return offset;
}

}  // namespace

void CTextDisplay::OpenMessageAt(int selectionStart) {
  size_t limit = std::min(static_cast<size_t>(std::max(selectionStart, 0)), m_text.size());
  int lineIndex = 0;
  for (size_t i = 0; i < limit; ++i)
    if (m_text[i] == '\n') ++lineIndex;
  char buffer[kTextDisplayMaxLine + 1] = {};
  int length = GetLine(lineIndex, buffer, kTextDisplayMaxLine);
  std::string line(buffer, static_cast<size_t>(std::max(length, 0)));
  CompilerMessageLocation location;
  if (!ParseCompilerMessage(line, g_project.kind, location)) return;
  size_t found = m_text.Find(line);
  if (found != std::string::npos) {
    SetSel(static_cast<int>(found), static_cast<int>(found + line.size()));
  }
  if (!m_pOwner) return;
  // The pane also shows what a debugged program printed: a name read here
  // never makes a file outside the project's folder.
  CView* view = m_pOwner->OpenFileAtLine(location.file.c_str(), location.line,
                                         CMainFrame::MissingFileMade::kInsideProjectOnly);
  auto* source = dynamic_cast<CMirt2View*>(view);
  if (!source) return;
  if (location.column > 1) {
    CString text;
    source->GetLineText(text, location.line);
    for (int n = TextOffsetOfColumn(
             std::string(static_cast<const char*>(text), static_cast<size_t>(text.GetLength())),
             location.column);
         n > 0; --n)
      source->CharRight(FALSE);
    source->MakeCaretVisible();
  }
  source->MarkMessageLine(TRUE);
}
