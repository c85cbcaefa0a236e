// Any bytes as a source file: loaded, split in pieces of any size, saved;
// the loaded lines searched and edited beside the same text in lines of
// their own, which must stay alike.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <vector>

#include "editor/editbuffer.h"
#include "editor/linesplitter.h"
#include "editor/textsearch.h"

namespace {

// The process id keeps parallel fuzz processes from sharing files; pid 4242 with ".c" gives
// /tmp/mirt_fuzz_4242.c.
std::string TempPath(const char* name) { return "/tmp/mirt_fuzz_" + std::to_string(getpid()) + name; }

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // Without the file the run cannot go on, so it stops here; empty input still creates an empty
  // file.
  if (f == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// Numbered in order, each text ended by its NUL, and the walk back meets
// the lines the walk down met.
void CheckLines(EditBuffer& buffer) {
  // Numbers must run 1, 2, 3 from the head, and each line's prev must be the line met just before
  // it.
  int n = 0;
  EditLine* last = nullptr;
  for (EditLine* line = buffer.GetHead(buffer.m_pLines); line != nullptr; line = line->next()) {
    if (line->lineNumber != ++n || line->prev() != last) std::abort();
    if (line->text != nullptr && line->text[line->length] != '\0') std::abort();
    if (buffer.TextWidth(line->text, buffer.ContentLength(line)) > kMaxLineColumns) std::abort();
    last = line;
  }
}

// A line with no text buffer reads as an empty string, so it compares equal to an empty line.
std::vector<std::string> LinesOf(EditBuffer& buffer) {
  std::vector<std::string> out;
  for (EditLine* line = buffer.GetHead(buffer.m_pLines); line != nullptr; line = line->next())
    out.emplace_back(line->text != nullptr ? std::string(line->text, line->length) : std::string());
  return out;
}

// Every match forward from the start, then every one backward from the end.
std::vector<std::pair<int, int>> Matches(EditBuffer& buffer, const std::string& pattern,
                                         const LoadedLines* asLoaded) {
  // FindText moves pos onto each match. For "ab" in "abab" the forward walk finds offsets 0 and
  // then 2, because it steps by the match length, or by 1 for an empty match so the loop always
  // moves on.
  std::vector<std::pair<int, int>> out;
  FindRecord rec;
  rec.pattern = pattern.c_str();
  rec.flags = FIND_FORWARD | FIND_MATCH_CASE;
  EditPos pos{buffer.GetHead(buffer.m_pLines), 0}, none;
  while (FindText(pos, none, &rec, asLoaded)) {
    out.emplace_back(int{pos.line->lineNumber}, pos.offset);
    pos.offset += rec.matchLength > 0 ? rec.matchLength : 1;
  }
  rec.flags = FIND_MATCH_CASE;
  EditLine* last = buffer.GetTail(buffer.m_pLines);
  pos = {last, static_cast<int>(last->length)};
  while (FindText(pos, none, &rec, asLoaded)) {
    out.emplace_back(int{pos.line->lineNumber}, pos.offset);
    pos.offset += rec.matchLength > 0 ? rec.matchLength - 1 : 0;
  }
  return out;
}

// A few edits picked by the bytes, on the loaded buffer and on the reference.
void EditBoth(EditBuffer& loaded, EditBuffer& ref, const uint8_t* data, size_t size) {
  constexpr int kEdits = 4;
  for (int k = 0; k < kEdits; ++k) {
    // Three bytes choose each edit, wrapping with % size. With size 5, edit 2 reads bytes 1, 2 and
    // 3; the line is 1 to the line count and the offset is 0 to 7.
    int op = data[(3 * k) % size] % 5;
    int n = 1 + data[(3 * k + 1) % size] % (loaded.m_nLineCount > 0 ? loaded.m_nLineCount : 1);
    int offset = data[(3 * k + 2) % size] % 8;
    int rc[2];
    EditBuffer* both[2] = {&loaded, &ref};
    for (int i = 0; i < 2; ++i) {
      EditBuffer& b = *both[i];
      EditPos at{b.GetLine(n), offset};
      switch (op) {
        case 0:
          rc[i] = b.InsertChar(at, 'q', TRUE, TRUE);
          break;
        case 1:
          rc[i] = b.DeleteChar(at, TRUE);
          break;
        case 2:
          rc[i] = b.SplitLine(at, TRUE);
          break;
        case 3:
          rc[i] = b.JoinLines(at, TRUE);
          break;
        default:
          rc[i] = b.DeleteChars(at, 2, TRUE);
          break;
      }
      // Renumbering after each edit keeps GetLine and lineNumber right for the next edit and for
      // the comparison.
      b.m_nLineCount = b.Renumber(b.m_pLines);
    }
    // Both buffers must return the same code and hold the same lines after every single edit.
    if (rc[0] != rc[1] || LinesOf(loaded) != LinesOf(ref)) std::abort();
  }
  // Undo runs until nothing is left on each buffer; the texts must then agree again.
  while (loaded.Undo()) {
  }
  while (ref.Undo()) {
  }
  if (LinesOf(loaded) != LinesOf(ref)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks the line end type (0 to 3) and the second the chunk size (1 to 256). The
  // tab size is 1 to 16: 0x25 gives chunks of 38 and tabs of 6.
  int type = data[0] & 3;
  int piece = 1 + data[1];
  data += 2;
  size -= 2;
  EditBuffer buffer;
  buffer.SetLineEndType(type);
  buffer.SetTabSize(1 + (piece & 15));
  {
    LineSplitter splitter(buffer);
    // Chunks of piece bytes, with a shorter last one: size 10 and piece 4 feed 4, 4, then 2.
    for (size_t at = 0; at < size; at += piece) {
      size_t n = size - at < (size_t)piece ? size - at : piece;
      if (!splitter.Feed(reinterpret_cast<const char*>(data + at), (int)n)) std::abort();
    }
    splitter.Finish();
    EditLine* lines = splitter.Take();
    for (EditLine* l = lines; l != nullptr; l = l->next()) {
      if (buffer.TextWidth(l->text, buffer.ContentLength(l)) > kMaxLineColumns) std::abort();
    }
    buffer.FreeLines(lines);
  }
  std::string path = TempPath(".c");
  WriteBytes(path, data, size);
  // Zero is the successful load, the only case that is compared against the reference.
  if (buffer.LoadFile(path.c_str()) == 0) {
    CheckLines(buffer);
    EditBuffer ref;
    ref.SetLineEndType(buffer.m_nLineEndType);
    ref.SetTabSize(buffer.m_nTabSize);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && bytes.back() == 0x1A) bytes.pop_back();  // a final ^Z is not loaded
    // The reference's own lines are replaced by a split of the raw bytes; an empty split still
    // leaves one line.
    ref.FreeLines(ref.m_pLines);
    ref.m_pLines = ref.SplitText(bytes.c_str());
    if (ref.m_pLines == nullptr) ref.m_pLines = ref.CreateLine(32);
    ref.m_nLineCount = ref.Renumber(ref.m_pLines);
    if (LinesOf(buffer) != LinesOf(ref)) std::abort();
    // One to three bytes from the middle; size 7 gives start 3 and length 2. Empty input gives an
    // empty pattern, which is skipped.
    std::string pattern = bytes.substr(size / 2, 1 + size % 3);
    // Patterns with a line break or NUL are skipped; a search over the loaded lines must match one
    // over the buffer alone.
    if (pattern.find_first_of(std::string("\r\n\0", 3)) == std::string::npos && !pattern.empty() &&
        Matches(buffer, pattern, buffer.LinesAsLoaded()) != Matches(buffer, pattern, nullptr))
      std::abort();
    // EditBoth indexes with % size, so it needs at least one byte.
    if (size > 0) EditBoth(buffer, ref, data, size);
    std::string copy = TempPath("_copy.c");
    buffer.SaveFile(copy.c_str());
    std::remove(copy.c_str());
  }
  // Whether or not the load succeeded, the buffer must still hold lines.
  if (buffer.m_pLines == nullptr) std::abort();
  std::remove(path.c_str());
  return 0;
}
