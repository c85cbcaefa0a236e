#include "editor/textreplace.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "editor/editbuffer.h"
#include "editor/linepool.h"
#include "editor/lineswap.h"
#include "editor/shortcopy.h"

namespace {

// The replacements made in one line, applied to its bytes once the line
// is done. Each replacement's old bytes go to `kept` as it is made.
class ReplaceLineBuilder {
 public:
  ReplaceLineBuilder(EditBuffer& buffer, LineSwapText& kept) : m_buffer(buffer), m_kept(kept) {}

  void Start(EditLine* line) {
    m_line = line;
    m_text = line->text;
    m_length = static_cast<int>(line->length);
    m_content = m_buffer.ContentLength(line);
    m_grown = 0;
    m_pieces.clear();
    m_added = 0;
  }
  EditLine* Line() const { return m_line; }
  int Content() const { return m_content; }

  // Whether the line, as replaced so far, plus the replacement stays narrower than maxColumns.
  bool Fits(int replacementLength, int maxColumns) const {
    long bytes = static_cast<long>(m_content) + m_grown;
    // A byte is at most a tab wide: most lines need no counting.
    if (bytes * m_buffer.m_nTabSize + replacementLength < maxColumns) return true;
    std::string line(static_cast<size_t>(bytes), '\0');
    Write(line.data(), m_content);
    return m_buffer.TextWidth(line.data(), static_cast<int>(line.size())) + replacementLength < maxColumns;
  }

  // A match of no bytes replaced by none changes nothing and is not kept.
  void Replace(int at, int length, const char* replacement, int replacementLength) {
    if (length == 0 && replacementLength == 0) return;
    LineSwapEntry old{m_line->lineNumber, at + m_grown, replacementLength, length, m_text + at};
    m_kept.Add(old);
    // The replacement is kept too: a regex's changes with every match.
    size_t need = m_added + static_cast<size_t>(replacementLength);
    if (need > m_bytes.size()) m_bytes.resize(std::max(need, 2 * m_bytes.size()));
    shortcopy::Copy(m_bytes.data() + m_added, replacement, static_cast<size_t>(replacementLength));
    m_pieces.push_back(Piece{at, length, static_cast<int>(m_added), replacementLength});
    m_added = need;
    m_grown += replacementLength - length;
  }

  // Gives the line its new bytes.
  // False when memory ran out (the line is then unchanged).
  bool Finish(bool* changed) {
    *changed = false;
    if (m_line == nullptr || m_pieces.empty()) return true;
    // Lines changed all at once are seldom typed into afterwards: their
    // texts are packed, written there straight from the old bytes.
    const int n = m_length + m_grown;
    if (char* text = m_buffer.TakeSharedText(n)) {
      Write(text, m_length);
      m_buffer.SetLineShared(m_line, text, n);
      *changed = true;
      return true;
    }
    std::string content(static_cast<size_t>(m_content + m_grown), '\0');
    Write(content.data(), m_content);
    if (!m_buffer.SetLineContent(m_line, content.data(), static_cast<int>(content.size()),
                                 EditBuffer::LineRoom::kTight))
      return false;
    *changed = true;
    return true;
  }

 private:
  struct Piece {
    int at;  // the match in the old bytes
    int length;
    int added;  // its replacement in m_bytes
    int count;
  };

  // The old bytes up to `upTo`, with the replacements before it.
  void Write(char* out, int upTo) const {
    int from = 0;
    for (const Piece& piece : m_pieces) {
      shortcopy::Copy(out, m_text + from, static_cast<size_t>(piece.at - from));
      out += piece.at - from;
      shortcopy::Copy(out, m_bytes.data() + piece.added, static_cast<size_t>(piece.count));
      out += piece.count;
      from = piece.at + piece.length;
    }
    shortcopy::Copy(out, m_text + from, static_cast<size_t>(upTo - from));
  }

  EditBuffer& m_buffer;
  LineSwapText& m_kept;
  EditLine* m_line = nullptr;
  const char* m_text = nullptr;  // the line's old bytes
  int m_length = 0;              // with the line end
  int m_content = 0;
  int m_grown = 0;  // the replacements' bytes less the matches'
  std::vector<Piece> m_pieces;
  std::vector<char> m_bytes;  // the replacements, the first m_added of them
  size_t m_added = 0;
};

}  // namespace

ReplaceAllResult ReplaceEveryMatch(EditBuffer& buffer, EditLine* first, FindRecord& rec, int maxColumns) {
  ReplaceAllResult result;
  if (buffer.IsReadOnly()) return result;
  rec.flags |= FIND_FORWARD;
  const bool regex = (rec.flags & FIND_REGEX) != 0;
  LineSwapText kept;
  ReplaceLineBuilder builder(buffer, kept);
  bool failed = false;
  // The lines' new texts come from the pool under one hold, let go now and
  // then for other threads.
  constexpr int kLinesPerHold = 4096;
  int linesHeld = 0;
  auto hold = std::make_optional<editpool::Hold>();
  auto finishLine = [&] {
    bool changed = false;
    if (!builder.Finish(&changed)) failed = true;
    if (changed && result.firstChanged == nullptr) result.firstChanged = builder.Line();
    if (++linesHeld == kLinesPerHold) {
      hold->Yield();
      linesHeld = 0;
    }
  };
  // The lines ahead of the search stay as loaded while the ones behind it
  // change, so the loaded blocks can be scanned as such.
  const LoadedLines* asLoaded = buffer.LinesAsLoaded();
  EditPos pos{first, 0};
  EditPos limit;
  while (!failed && pos.line != nullptr && FindText(pos, limit, &rec, asLoaded)) {
    if (pos.line != builder.Line()) {
      finishLine();
      builder.Start(pos.line);
    }
    ++result.matches;
    int at = pos.offset;
    int length = rec.matchLength;
    if (at + length > builder.Content()) {
      pos = {pos.line->next(), 0};
      continue;
    }
    const CString& replacement = regex ? rec.substituted : rec.replacement;
    if (builder.Fits(replacement.GetLength(), maxColumns)) {
      builder.Replace(at, length, replacement, replacement.GetLength());
      ++result.replaced;
    }
    // A match of no bytes moves on by one, so the search always ends.
    int next = at + length + (length == 0 ? 1 : 0);
    if (next > builder.Content()) {
      pos = {pos.line->next(), 0};
    } else {
      pos.offset = next;
    }
  }
  if (!failed) finishLine();
  hold.reset();
  if (result.firstChanged == nullptr) return result;
  buffer.ForgetBlockStatesAfter(result.firstChanged->lineNumber);
  buffer.SetModified(TRUE);
  // Without the old contents the history cannot give this text back.
  if (failed || kept.Failed()) {
    buffer.ForgetOpenGroup();
  } else {
    buffer.AddLineSwapUndo(kept.Release(), result.firstChanged->lineNumber);
  }
  return result;
}
