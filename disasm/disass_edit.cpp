/*
 * Serves the disassembly window's editor text from the line source (g_pMemAddrList) rather than
 * from a stored buffer, so every line is fetched and copied when asked for and its record's buffer
 * is freed at once. The copy helpers build a selection as one string, turn its line ends into CR
 * LF and return a new[] buffer. Column work goes through the shared text-column helpers with the
 * editor's tab size. Multi-character deletes run through DeleteChar one character at a time, with
 * a single undo record for the whole run. Bulk reads open a CodeReadAhead so target bytes arrive
 * in blocks.
 */
#include "disasm/disass_edit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "disasm/code_read_ahead.h"
#include "disasm/mem_addr_list.h"
#include "editor/colourtext.h"
#include "editor/editplatform.h"
#include "editor/textcolumns.h"

namespace {

// The vertical scroll range of a new model, in lines.
constexpr int kShownLines = 50;

// The result is a new[] copy with a terminating zero, to be released with delete[].
char* NewText(const std::string& s) {
  char* out = new char[s.size() + 1];
  std::memcpy(out, s.data(), s.size());
  out[s.size()] = 0;
  return out;
}

}  // namespace

// The line count is fixed at kShownLines as the scroll range, not taken from the number of lines
// the line source holds.
DisassEdit::DisassEdit() : m_undo(*this) {
  m_nLineCount = kShownLines;
  LoadSettings();
  SetLineEndType(EditProfileInt(m_strSection, "Line end type", LINEEND_CRLF));
}

DisassEdit::~DisassEdit() = default;

void DisassEdit::LoadSyntaxSettings() {
  m_keywords.Clear();
  ReadLanguageSettings();
  m_crDisassembly = ParseColour(EditProfileString(m_strSection, "Disassembly", "128,128,128"));
}

void DisassEdit::LoadSettings() {
  LoadSyntaxSettings();
  ReadOptions(m_strSection);
}

// Without a line source no line is valid, so every helper below reads empty text.
BOOL DisassEdit::IsLineValid(int line) { return g_pMemAddrList && g_pMemAddrList->IsLineValid(line); }

// A null record text gives an empty string; the record's buffer is freed either way.
std::string DisassEdit::LineText(int line) {
  if (!IsLineValid(line)) return std::string();
  DisassLine l;
  g_pMemAddrList->GetLine(line, l);
  std::string text(l.text ? l.text : "", l.text ? size_t(l.length) : 0);
  delete[] l.text;
  return text;
}

// Equal positions count as in order, so callers swap only when a lies strictly after b.
BOOL DisassEdit::IsBefore(DisassPos a, DisassPos b) {
  if (a.line == b.line) return a.offset <= b.offset;
  return b.line > a.line;
}

// Line ends of the kind that comes first become CR LF, unless it is CR LF.
void DisassEdit::ToCrLf(std::string& text) {
  // For "a\nb\n" the first end is LF, so it becomes "a\r\nb\r\n"; a text whose first end is
  // already CR LF is returned untouched.
  size_t i = text.find_first_of("\r\n");
  if (i == std::string::npos) return;
  std::string kind;
  if (text[i] == '\r') {
    if (i + 1 < text.size() && text[i + 1] == '\n') return;
    kind = "\r";
  } else {
    // LF followed by CR counts as one two-byte end, so "x\n\ry" becomes "x\r\ny".
    kind = (i + 1 < text.size() && text[i + 1] == '\r') ? "\n\r" : "\n";
  }
  std::string out;
  for (size_t p = 0; p < text.size();) {
    if (text.compare(p, kind.size(), kind) == 0) {
      out += "\r\n";
      p += kind.size();
    } else {
      out += text[p++];
    }
  }
  text.swap(out);
}

char* DisassEdit::GetText(DisassPos start, DisassPos end) {
  if (!IsBefore(start, end)) std::swap(start, end);
  // The scope lets the many line reads below fetch target bytes a block at a time.
  const CodeReadAhead readAhead;
  std::string out;
  if (start.line == end.line) {
    std::string line = LineText(start.line);
    int from = std::clamp(start.offset, 0, int(line.size()));
    // Clamping to at least from turns a reversed or out-of-range offset into an empty piece
    // instead of a negative length.
    int to = std::clamp(end.offset, from, int(line.size()));
    out = line.substr(from, to - from);
  } else {
    std::string first = LineText(start.line);
    // A start offset at or past the first line's end drops that line and its line end.
    if (start.offset >= 0 && size_t(start.offset) < first.size()) out += first.substr(start.offset) + "\r\n";
    // The middle lines stop at the first invalid line.
    for (int n = start.line + 1; n < end.line && IsLineValid(n); ++n) out += LineText(n) + "\r\n";
    std::string last = LineText(end.line);
    out += last.substr(0, std::clamp(end.offset, 0, int(last.size())));
  }
  ToCrLf(out);
  return NewText(out);
}

char* DisassEdit::GetColumnText(DisassPos a, DisassPos b) {
  if (!IsBefore(a, b)) std::swap(a, b);
  // Offsets are ordered on their own, and both edges are turned into columns on the first line
  // only.
  if (a.offset > b.offset) std::swap(a.offset, b.offset);
  int left = OffsetToColumn(a.line, a.offset);
  int right = OffsetToColumn(a.line, b.offset);
  int width = right - left;
  std::string out;
  const CodeReadAhead readAhead;
  for (int n = a.line; n <= b.line && IsLineValid(n); ++n) {
    if (n > a.line) out += m_szLineEnd;
    std::string line = LineText(n);
    int len = 0;
    char* expanded = ExpandTabs(line.data(), int(line.size()), m_nTabSize, m_nLineEndLength, &len);
    if (expanded == nullptr) return nullptr;
    std::string row(expanded, len);
    // The expanded row is released with std::free, not delete[].
    std::free(expanded);
    // A short row is padded to the block width: left 4 and right 10 on a 6-character row give its
    // last 2 characters plus 4 spaces.
    if (int(row.size()) < right) {
      std::string part = int(row.size()) > left ? row.substr(left) : std::string();
      part.resize(width, ' ');
      out += part;
    } else {
      out += row.substr(left, width);
    }
  }
  ToCrLf(out);
  return NewText(out);
}

char* DisassEdit::ExpandTabs(const char* text, int length, int tabSize, int lineEndLength, int* outLength) {
  // The tab size is never taken below kMinTabSize here.
  return textcols::ExpandTabs(text, length, std::max(tabSize, kMinTabSize), lineEndLength, outLength);
}

// A line without text gives the argument back in both directions.
int DisassEdit::OffsetToColumn(int line, int offset) {
  std::string text = LineText(line);
  if (text.empty()) return offset;
  return textcols::OffsetToColumn(text.data(), int(text.size()), offset, m_nTabSize);
}

int DisassEdit::ColumnToOffset(int line, int column) {
  std::string text = LineText(line);
  if (text.empty()) return column;
  return textcols::ColumnToOffset(text.data(), int(text.size()), column, m_nTabSize);
}

int DisassEdit::DeleteChars(DisassPos pos, int count, BOOL undo) {
  // A single character goes straight to DeleteChar with the caller's undo flag.
  if (count == 1) return DeleteChar(pos, undo);
  std::string copied;
  if (undo) {
    std::string line = LineText(pos.line);
    int from = std::clamp(pos.offset, 0, int(line.size()));
    // The undo copy is clamped to what the line holds from the offset.
    int n = std::clamp(count, 0, int(line.size()) - from);
    copied = line.substr(from, n);
  }
  int result = 0;
  for (int i = 0; i < count; ++i) {
    result = DeleteChar(pos, FALSE);
    // Nothing to delete does not stop the loop; any other error does.
    if (result != 0 && result != kDisassErrNothingToDelete) break;
  }
  if (result == 0 && undo) {
    DisassUndoRecord r;
    r.kind = 3;
    r.startLine = pos.line;
    r.startOffset = pos.offset;
    r.endLine = pos.line;
    r.endOffset = pos.offset + count;
    AddUndoRecord(r, copied.c_str());
  }
  return result;
}

int DisassEdit::DeleteColumnBlock(DisassPos a, DisassPos b, BOOL undo) {
  if (IsReadOnly()) return kDisassErrReadOnly;
  if (!IsBefore(a, b)) std::swap(a, b);
  // The block is copied before deleting, since its text is gone afterwards.
  char* block = undo ? GetColumnText(a, b) : nullptr;
  int left = OffsetToColumn(a.line, a.offset);
  int result = 0;
  for (int n = a.line; n <= b.line && IsLineValid(n); ++n)
    result = DeleteChars({n, ColumnToOffset(n, left)}, b.offset - a.offset, FALSE);
  if (result == 0 && undo) {
    DisassUndoRecord r;
    r.kind = 9;
    r.startLine = a.line;
    r.startOffset = a.offset;
    r.endLine = b.line;
    r.endOffset = b.offset;
    AddUndoRecord(r, block);
  }
  delete[] block;
  return result;
}
