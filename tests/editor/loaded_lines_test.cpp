// Lines read from a file keep their texts in the buffer's loaded blocks
// until they are first changed. Every edit is checked against a buffer
// holding the same text in lines of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/editresult.h"
#include "editor/linelinks.h"
#include "editor/loadedlines.h"
#include "editor/textreplace.h"
#include "editor/textsearch.h"
#include "platform/base/sanitized.h"
#include "tests/editor/edit_test_util.h"
#include "tests/support/test_support.h"

using edit_test::At;
using edit_test::Lines;
using edit_test::Text;

namespace {

constexpr char kMixedEnds[] = "first\r\nsecond\nthird\rfourth\r\nlast";
constexpr char kCrLf[] = "alpha\r\nbeta\r\ngamma\r\ndelta";
constexpr char kLf[] = "one\ntwo\nthree\nfour\n";
const char* const kFiles[] = {kMixedEnds, kCrLf, kLf};

std::string LoadedFixture(const std::string& bytes) {
  return mirt_test::WriteFile(mirt_test::MakeTempDir("loaded") + "/f.c", bytes);
}

// The same bytes put into lines of their own, with the loaded buffer's line end.
void Reference(EditBuffer& loaded, EditBuffer& ref, const std::string& bytes) {
  ref.SetLineEndType(loaded.m_nLineEndType);
  edit_test::SetText(ref, bytes);
}

int Content(EditBuffer& b, int line) { return b.ContentLength(b.GetLine(line)); }

struct Edit {
  const char* name;
  std::function<int(EditBuffer&)> apply;
};

const Edit kEdits[] = {
    {"insert a char", [](EditBuffer& b) { return b.InsertChar(At(b, 2, 1), 'X', TRUE, TRUE); }},
    {"overwrite a char", [](EditBuffer& b) { return b.InsertChar(At(b, 1, 0), 'Y', FALSE, TRUE); }},
    {"type past the end", [](EditBuffer& b) { return b.InsertChar(At(b, 3, 9), 'Z', TRUE, TRUE); }},
    {"delete a char", [](EditBuffer& b) { return b.DeleteChar(At(b, 3, 0), TRUE); }},
    {"delete chars", [](EditBuffer& b) { return b.DeleteChars(At(b, 2, 1), 2, TRUE); }},
    {"delete across lines",
     [](EditBuffer& b) {
       EditPos from = At(b, 1, 2), to = At(b, 3, 1);
       return b.DeleteRange(from, to, TRUE);
     }},
    {"split a line",
     [](EditBuffer& b) {
       EditPos at = At(b, 2, 2);
       return b.SplitLine(at, TRUE);
     }},
    {"join two lines",
     [](EditBuffer& b) {
       EditPos at = At(b, 1, Content(b, 1));
       return b.JoinLines(at, TRUE);
     }},
    {"insert into the last line",
     [](EditBuffer& b) {
       EditPos at = At(b, b.m_nLineCount, 1);
       return b.InsertString(at, "abc", TRUE, TRUE);
     }},
    {"insert lines",
     [](EditBuffer& b) {
       EditPos at = At(b, 2, 1);
       int n = 0;
       return b.InsertText(at, "p\nq", 3, TRUE, &n);
     }},
};

void UndoAll(EditBuffer& b) {
  while (b.Undo()) {
  }
}

void RedoAll(EditBuffer& b) {
  while (b.Redo()) {
  }
}

}  // namespace

// Each edit, its undo and redo give the loaded buffer the same lines as
// the reference, and saving writes exactly those bytes.
TEST(LoadedLines, EditUndoRedoAndSaveMatchLinesOfTheirOwn) {
  for (const char* file : kFiles) {
    for (const Edit& edit : kEdits) {
      SCOPED_TRACE(std::string(edit.name) + " in " + file);
      std::string path = LoadedFixture(file);
      EditBuffer loaded;
      loaded.SetLockFiles(FALSE);
      ASSERT_EQ(loaded.LoadFile(path.c_str()), 0);
      EditBuffer ref;
      Reference(loaded, ref, file);
      ASSERT_EQ(Lines(loaded), Lines(ref));

      ASSERT_EQ(edit.apply(loaded), 0);
      ASSERT_EQ(edit.apply(ref), 0);
      EXPECT_EQ(Lines(loaded), Lines(ref));
      ASSERT_EQ(loaded.SaveFile(path.c_str()), 0);
      EXPECT_EQ(mirt_test::ReadFile(path), Text(ref));

      UndoAll(loaded);
      UndoAll(ref);
      EXPECT_EQ(Lines(loaded), Lines(ref));
      ASSERT_EQ(loaded.SaveFile(path.c_str()), 0);
      EXPECT_EQ(mirt_test::ReadFile(path), Text(ref));

      RedoAll(loaded);
      RedoAll(ref);
      EXPECT_EQ(Lines(loaded), Lines(ref));
      ASSERT_EQ(loaded.SaveFile(path.c_str()), 0);
      EXPECT_EQ(mirt_test::ReadFile(path), Text(ref));
    }
  }
}

TEST(LoadedLines, AFileSavedUnchangedIsTheSameBytes) {
  for (const char* file : {kCrLf, kLf}) {
    std::string path = LoadedFixture(file);
    EditBuffer loaded;
    loaded.SetLockFiles(FALSE);
    ASSERT_EQ(loaded.LoadFile(path.c_str()), 0);
    std::string copy = path + ".copy";
    ASSERT_EQ(loaded.SaveFile(copy.c_str()), 0);
    EXPECT_EQ(mirt_test::ReadFile(copy), file);
  }
}

// A changed line gets a text of its own; its neighbours keep theirs.
TEST(LoadedLines, TheFirstChangeCopiesOnlyThatLine) {
  std::string path = LoadedFixture(kCrLf);
  EditBuffer loaded;
  loaded.SetLockFiles(FALSE);
  ASSERT_EQ(loaded.LoadFile(path.c_str()), 0);
  for (EditLine* line = loaded.m_pLines; line != nullptr; line = line->next()) EXPECT_TRUE(IsBorrowed(line));
  const char* below = loaded.GetLine(3)->text;
  EditPos at = At(loaded, 2, 4);
  ASSERT_EQ(loaded.InsertString(at, "-long-enough-to-outgrow-the-old-room", TRUE, TRUE), 0);
  EXPECT_FALSE(IsBorrowed(loaded.GetLine(2)));
  EXPECT_TRUE(IsBorrowed(loaded.GetLine(1)));
  EXPECT_EQ(loaded.GetLine(3)->text, below);
  EXPECT_EQ(Lines(loaded)[1], "beta-long-enough-to-outgrow-the-old-room\r\n");
  EXPECT_EQ(Lines(loaded)[2], "gamma\r\n");
}

// Loading again, or another file, lets go of the old lines and texts.
TEST(LoadedLines, ReloadingAfterEditsGivesTheFileAgain) {
  std::string first = LoadedFixture(kMixedEnds);
  std::string second = LoadedFixture(kLf);
  EditBuffer loaded;
  loaded.SetLockFiles(FALSE);
  ASSERT_EQ(loaded.LoadFile(first.c_str()), 0);
  std::vector<std::string> asLoaded = Lines(loaded);
  ASSERT_EQ(loaded.DeleteChars(At(loaded, 2, 0), 3, TRUE), 0);
  ASSERT_EQ(loaded.LoadFile(second.c_str()), 0);
  EditBuffer ref;
  Reference(loaded, ref, kLf);
  EXPECT_EQ(Lines(loaded), Lines(ref));
  ASSERT_EQ(loaded.LoadFile(first.c_str()), 0);
  EXPECT_EQ(Lines(loaded), asLoaded);
}

// Lines taken from another file keep their texts after the buffer that
// read them is gone, and can be changed like any other (the pieces of a
// cut wide line keep the texts as read).
TEST(LoadedLines, InsertedFileLinesOutliveTheirReader) {
  constexpr int kWiderThanALine = 17000;
  const std::string wide(kWiderThanALine, 'w');
  const std::string part = "p1\n" + wide + "\n";
  std::string path = LoadedFixture(part);
  EditBuffer buffer;
  buffer.SetLineEndType(LINEEND_LF);
  edit_test::SetText(buffer, "a\nb\n");
  EditPos at = At(buffer, 2, 0);
  ASSERT_EQ(buffer.InsertFile(at, path.c_str(), TRUE), 0);
  EXPECT_TRUE(IsBorrowed(buffer.GetLine(3)));
  EXPECT_EQ(Text(buffer), "a\n" + part + "b\n");
  ASSERT_EQ(buffer.DeleteChar(At(buffer, 3, 0), TRUE), 0);
  EXPECT_EQ(Text(buffer), "a\np1\n" + wide.substr(1) + "\nb\n");
  UndoAll(buffer);
  EXPECT_EQ(Text(buffer), "a\nb\n");
  RedoAll(buffer);
  EXPECT_EQ(Text(buffer), "a\np1\n" + wide.substr(1) + "\nb\n");
}

// Searching passes over runs of loaded texts; changed lines break the runs.
TEST(LoadedLines, SearchFindsEveryMatchAmongLoadedAndChangedLines) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += i % 7 == 0 ? "int zebra;\r\n" : "int other;\r\n";
  std::string path = LoadedFixture(bytes);
  EditBuffer loaded;
  loaded.SetLockFiles(FALSE);
  ASSERT_EQ(loaded.LoadFile(path.c_str()), 0);
  EditBuffer ref;
  Reference(loaded, ref, bytes);
  constexpr int kGainsOne = 51;  // "int other;" before
  constexpr int kLosesOne = 71;  // "int zebra;" before
  for (EditBuffer* b : {&loaded, &ref}) {
    EditPos at = At(*b, kGainsOne, 4);
    ASSERT_EQ(b->InsertString(at, "zebra", TRUE, TRUE), 0);
    ASSERT_EQ(b->DeleteChars(At(*b, kLosesOne, 4), 2, TRUE), 0);
  }
  auto matches = [](EditBuffer& b) {
    std::vector<int> lines;
    FindRecord rec;
    rec.pattern = "zebra";
    rec.flags = FIND_FORWARD | FIND_MATCH_CASE;
    EditPos pos{b.m_pLines, 0}, none;
    while (FindText(pos, none, &rec)) {
      lines.push_back(pos.line->lineNumber);
      pos.offset += rec.matchLength;
    }
    return lines;
  };
  std::vector<int> found = matches(loaded);
  EXPECT_EQ(found, matches(ref));
  EXPECT_NE(std::find(found.begin(), found.end(), kGainsOne), found.end());
  EXPECT_EQ(std::find(found.begin(), found.end(), kLosesOne), found.end());
}

namespace {

struct Match {
  int line;
  int offset;
  bool operator==(const Match&) const = default;
};

constexpr size_t kMostMatches = 200000;  // a search that never ends stops here

// Every match from `from` towards `limit` (a null limit line: to the end
// or the start). Backward each next search ends before the last match's
// last byte.
std::vector<Match> AllMatches(EditBuffer& b, const FindRecord& pattern, EditPos from, EditPos limit,
                              const LoadedLines* asLoaded) {
  std::vector<Match> out;
  FindRecord rec = pattern;
  EditPos pos = from;
  const bool forward = (rec.flags & FIND_FORWARD) != 0;
  while (FindText(pos, limit, &rec, asLoaded) && out.size() <= kMostMatches) {
    out.push_back({pos.line->lineNumber, pos.offset});
    if (forward)
      pos.offset += std::max(1, rec.matchLength);
    else
      pos.offset += std::max(1, rec.matchLength) - 1;
  }
  return out;
}

// The end of the last line.
EditPos EndOf(EditBuffer& b) {
  EditLine* last = b.GetTail(b.m_pLines);
  return {last, static_cast<int>(last->length)};
}

}  // namespace

// Over lines as loaded a search scans whole blocks of texts, forward and
// backward; it finds what the line by line search finds, with limits
// anywhere, across the blocks, and with line ends of every kind.
TEST(LoadedLines, SearchingTheLoadedBlocksFindsWhatTheLineWalkFinds) {
  constexpr int kLines = 60000;    // texts over several blocks
  constexpr int kEvery = 997;      // a rare word's spacing
  constexpr int kCallsEvery = 13;  // a line of calls whose names overlap
  constexpr int kLoneEndsEvery = 1009;
  std::string bytes;
  for (int i = 0; i < kLines; ++i) {
    bytes += i % kEvery == 0 ? "  size_t zebrafish = " : "  size_t other = ";
    bytes += std::to_string(i) + ";";
    if (i % kCallsEvery == 0 && i % kEvery != 0) bytes += "  p = reallocmemcpy(q); xMalloc(r, realloc(s));;";
    // Now and then a line ends in a lone LF or CR, after a word.
    if (i % kLoneEndsEvery == 1)
      bytes += " zebrafish\n";
    else if (i % kLoneEndsEvery == 2)
      bytes += " zebrafish\r";
    else
      bytes += "\r\n";
  }
  // A lone CR ends the file: it stays in the last line's bytes.
  bytes += "last ZEBRAFISH memcpy(x)\r";
  std::string path = LoadedFixture(bytes);
  EditBuffer loaded;
  loaded.SetLockFiles(FALSE);
  ASSERT_EQ(loaded.LoadFile(path.c_str()), 0);
  ASSERT_NE(loaded.LinesAsLoaded(), nullptr);
  EditBuffer own;
  Reference(loaded, own, bytes);
  const int lastLine = loaded.GetTail(loaded.m_pLines)->lineNumber;

  const struct {
    const char* pattern;
    UINT flags;
  } patterns[] = {
      {"zebrafish", FIND_MATCH_CASE},
      {"zebrafish", 0},
      {"size_t", FIND_MATCH_CASE},
      {"z[a-e]+bra", FIND_MATCH_CASE | FIND_REGEX},
      {"= [0-9]*7;", FIND_MATCH_CASE | FIND_REGEX},
      // Strings that are the matches, one of them beginning inside another.
      {"(malloc|realloc|memcpy)\\(", FIND_MATCH_CASE | FIND_REGEX},
      {"(lloc|reallocmem|cpy\\(q)", FIND_MATCH_CASE | FIND_REGEX},
      {"(MALLOC|memcpy)\\(", FIND_REGEX},
      {"[a-z]\\)$", FIND_MATCH_CASE | FIND_REGEX},
      {"fish$", FIND_MATCH_CASE | FIND_REGEX},
  };
  // From the earlier place to the later one forward, back from the later
  // one to the earlier one backward (line 0: the end of the text).
  const struct {
    int fromLine, fromOffset, toLine, toOffset;
  } ranges[] = {
      {1, 0, 0, 0},          {2, 5, 0, 0},
      {1, 0, 30000, 10},     {997, 3, 998, 0},
      {2, 0, 500, 0},   // a rare match after the limit in the same block
      {2, 0, 998, 12},  // the limit cuts a rare match
      {2, 0, 998, 18},  // the limit just holds it
      {1, 0, kLines + 1, 9}, {45000, 0, kLines + 1, 0},
      {1011, 8, 1011, 20},  // within one line, mid-line both
  };
  for (UINT direction : {UINT{FIND_FORWARD}, UINT{0}}) {
    for (const auto& p : patterns) {
      for (const auto& r : ranges) {
        SCOPED_TRACE(std::string(p.pattern) + (direction != 0 ? " forward" : " backward") + " from line " +
                     std::to_string(r.fromLine) + " to " + std::to_string(r.toLine));
        FindRecord rec;
        rec.pattern = p.pattern;
        rec.flags = direction | p.flags;
        auto place = [&](EditBuffer& b, int line, int offset) {
          return line != 0 ? At(b, std::min(line, lastLine), offset) : EndOf(b);
        };
        auto search = [&](EditBuffer& b, const LoadedLines* asLoaded) {
          EditPos early = place(b, r.fromLine, r.fromOffset);
          EditPos late = place(b, r.toLine, r.toOffset);
          EditPos none;
          if (direction != 0) return AllMatches(b, rec, early, r.toLine != 0 ? late : none, asLoaded);
          return AllMatches(b, rec, late, early, asLoaded);
        };
        std::vector<Match> walked = search(loaded, nullptr);
        if (&r == &ranges[0]) {
          EXPECT_FALSE(walked.empty());  // the whole file
        }
        EXPECT_EQ(search(loaded, loaded.LinesAsLoaded()), walked);
        // Lines of their own, whose texts may hold anything, agree.
        EXPECT_EQ(search(own, nullptr), walked);
      }
    }
  }
}

// Matches at the edges of the loaded blocks: a word begins the first text
// of each block and ends the last one. Every search forward and backward
// from and to those edges finds what the line walk finds.
TEST(LoadedLines, MatchesAtTheBlocksEdgesAreFoundBothWays) {
  constexpr int kLines = 60000;  // texts over several blocks
  constexpr const char* kWord = "edge";
  // Lines of one length, so that the blocks break at the same lines in both files.
  auto lineOf = [](int i, bool first, bool last) {
    std::string number = std::to_string(100000 + i);
    return std::string(first ? "edge" : "    ") + " line " + number + (last ? " edge" : "     ") + "\r\n";
  };
  std::string plain;
  for (int i = 0; i < kLines; ++i) plain += lineOf(i, false, false);
  EditBuffer probe;
  probe.SetLockFiles(FALSE);
  ASSERT_EQ(probe.LoadFile(LoadedFixture(plain).c_str()), 0);
  ASSERT_NE(probe.LinesAsLoaded(), nullptr);
  std::vector<int> firsts;  // each block's first line
  LoadedLines::Span span{};
  for (EditLine* l = probe.m_pLines; l != nullptr; l = l->next()) {
    if (l->lineNumber == 1 || !(l->text >= span.begin && l->text < span.end)) {
      ASSERT_TRUE(probe.LinesAsLoaded()->TextSpanOf(l->text, &span));
      firsts.push_back(l->lineNumber);
    }
  }
  ASSERT_GT(firsts.size(), 2u);
  std::string bytes;
  for (int i = 0; i < kLines; ++i) {
    int n = i + 1;
    bool first = std::find(firsts.begin(), firsts.end(), n) != firsts.end();
    bool last = std::find(firsts.begin(), firsts.end(), n + 1) != firsts.end() || n == kLines;
    bytes += lineOf(i, first, last);
  }
  ASSERT_EQ(bytes.size(), plain.size());
  EditBuffer loaded;
  loaded.SetLockFiles(FALSE);
  ASSERT_EQ(loaded.LoadFile(LoadedFixture(bytes).c_str()), 0);
  ASSERT_NE(loaded.LinesAsLoaded(), nullptr);
  for (UINT flags : {UINT{FIND_FORWARD | FIND_MATCH_CASE}, UINT{FIND_MATCH_CASE},
                     UINT{FIND_FORWARD | FIND_REGEX}, UINT{FIND_REGEX}}) {
    FindRecord rec;
    rec.pattern = (flags & FIND_REGEX) ? "ed?ge" : kWord;
    rec.flags = flags;
    const bool forward = (flags & FIND_FORWARD) != 0;
    if (forward) {
      // One search over every line, as Mark All runs it: each line the
      // walk finds a match on, the blocks' first and last ones among them.
      std::vector<int> walked;
      EditPos none;
      for (const Match& m : AllMatches(loaded, rec, At(loaded, 1, 0), none, nullptr))
        if (walked.empty() || walked.back() != m.line) walked.push_back(m.line);
      ASSERT_EQ(walked.size(), 2 * firsts.size());
      auto note = [](void* out, EditLine* line) {
        static_cast<std::vector<int>*>(out)->push_back(line->lineNumber);
      };
      for (const LoadedLines* asLoaded : {loaded.LinesAsLoaded(), static_cast<const LoadedLines*>(nullptr)}) {
        std::vector<int> lines;
        FindRecord all = rec;
        EXPECT_EQ(FindEachLine(loaded.m_pLines, &all, asLoaded, note, &lines), long(walked.size()));
        EXPECT_EQ(lines, walked);
      }
    }
    for (int edge : firsts) {
      SCOPED_TRACE("block from line " + std::to_string(edge) + (forward ? " forward" : " backward"));
      // Just past the word that begins the block, up to the block's last line's word.
      EditPos from = At(loaded, edge, forward ? 1 : 0);
      EditPos none;
      std::vector<Match> walked = AllMatches(loaded, rec, from, none, nullptr);
      EXPECT_EQ(AllMatches(loaded, rec, from, none, loaded.LinesAsLoaded()), walked);
      if (edge > 1) {
        // Between the word that ends the block before and the one that
        // begins this one, both held by the range.
        EditPos early = At(loaded, edge - 1, Content(loaded, edge - 1) - 4);
        EditPos late = At(loaded, edge, 4);
        std::vector<Match> both = {{edge - 1, early.offset}, {edge, 0}};
        if (!forward) std::reverse(both.begin(), both.end());
        EXPECT_EQ(
            AllMatches(loaded, rec, forward ? early : late, forward ? late : early, loaded.LinesAsLoaded()),
            both);
      }
    }
  }
}

// A search goes on from where the last one found its match without
// looking its block up again; a file loaded again into the same buffer
// (its blocks likely at the same addresses, its texts laid out otherwise)
// is looked up afresh.
TEST(LoadedLines, ASearchAfterTheFileIsLoadedAgainFindsTheNewTexts) {
  constexpr int kLines = 40000;  // texts over several blocks
  constexpr int kEvery = 7;
  // Each file's lines are longer than the last one's.
  auto fileOf = [&](int pad) {
    std::string bytes;
    for (int i = 0; i < kLines; ++i)
      bytes += std::string(static_cast<size_t>(pad), ' ') + (i % kEvery == 0 ? "wanted" : "other") + " " +
               std::to_string(i) + "\r\n";
    return bytes;
  };
  EditBuffer loaded;
  loaded.SetLockFiles(FALSE);
  FindRecord rec;
  rec.pattern = "wanted";
  rec.flags = FIND_FORWARD | FIND_MATCH_CASE;
  int lastFound = 1;  // the line the last search found its last match on
  for (int pad : {1, 9, 30}) {
    SCOPED_TRACE(pad);
    ASSERT_EQ(loaded.LoadFile(LoadedFixture(fileOf(pad)).c_str()), 0);
    ASSERT_NE(loaded.LinesAsLoaded(), nullptr);
    // From that line on first, where the last search left off.
    std::vector<Match> fromThere =
        AllMatches(loaded, rec, At(loaded, lastFound, 0), EditPos{}, loaded.LinesAsLoaded());
    EXPECT_EQ(fromThere, AllMatches(loaded, rec, At(loaded, lastFound, 0), EditPos{}, nullptr));
    std::vector<Match> walked = AllMatches(loaded, rec, At(loaded, 1, 0), EditPos{}, nullptr);
    EXPECT_EQ(walked.size(), static_cast<size_t>((kLines + kEvery - 1) / kEvery));
    EXPECT_EQ(AllMatches(loaded, rec, At(loaded, 1, 0), EditPos{}, loaded.LinesAsLoaded()), walked);
    lastFound = walked[walked.size() / 3].line;
    AllMatches(loaded, rec, At(loaded, 1, 0), At(loaded, lastFound, 3), loaded.LinesAsLoaded());
  }
}

// Any change ends the lines' being as loaded, so the scan of the blocks is
// not offered any more: a changed text no longer lies in them.
TEST(LoadedLines, AChangedLineEndsTheBlockScan) {
  std::string path = LoadedFixture(kCrLf);
  EditBuffer loaded;
  loaded.SetLockFiles(FALSE);
  ASSERT_EQ(loaded.LoadFile(path.c_str()), 0);
  ASSERT_NE(loaded.LinesAsLoaded(), nullptr);
  EditPos at = At(loaded, 3, 0);
  ASSERT_EQ(loaded.InsertString(at, "found ", TRUE, TRUE), 0);
  EXPECT_EQ(loaded.LinesAsLoaded(), nullptr);
  UndoAll(loaded);
  EXPECT_EQ(loaded.LinesAsLoaded(), nullptr);
  ASSERT_EQ(loaded.LoadFile(path.c_str()), 0);
  EXPECT_NE(loaded.LinesAsLoaded(), nullptr);
}

// The records of a loaded file lie in runs, one after another: each run
// LinesFrom gives holds the lines the line walk reaches, and the runs
// cover the file without a gap.
TEST(LoadedLines, LinesFromGivesRecordsThatFollowOneAnother) {
  constexpr int kLines = 60000;  // records over several blocks
  std::string bytes;
  for (int i = 0; i < kLines; ++i) bytes += "line " + std::to_string(i) + "\n";
  std::string path = LoadedFixture(bytes);
  EditBuffer loaded;
  loaded.SetLockFiles(FALSE);
  ASSERT_EQ(loaded.LoadFile(path.c_str()), 0);
  const LoadedLines* lines = loaded.LinesAsLoaded();
  ASSERT_NE(lines, nullptr);
  EditLine* walked = loaded.m_pLines;
  long index = 0;
  int runs = 0;
  while (index < lines->LineCount()) {
    long count = 0;
    EditLine* run = lines->LinesFrom(index, &count);
    ASSERT_NE(run, nullptr) << index;
    ASSERT_GT(count, 0) << index;
    for (long k = 0; k < count; ++k, walked = walked->next()) ASSERT_EQ(&run[k], walked) << index + k;
    index += count;
    ++runs;
  }
  EXPECT_EQ(walked, nullptr);
  EXPECT_GT(runs, 1);
  long count = 1;
  EXPECT_EQ(lines->LinesFrom(lines->LineCount(), &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(lines->LinesFrom(-1, &count), nullptr);
}

// Replace All over lines as loaded scans the blocks ahead while it changes
// the lines behind: it gives what it gives over the same text in lines of
// their own, and undo gives the file back.
TEST(LoadedLines, ReplaceAllOverTheLoadedBlocksMatchesTheLineWalk) {
  constexpr int kLines = 60000;  // texts over several blocks
  constexpr int kEvery = 997;
  std::string bytes;
  for (int i = 0; i < kLines; ++i) {
    bytes += i % kEvery == 0 ? "  size_t zebrafish = zebrafish" : "  size_t other = ";
    bytes += std::to_string(i) + ";\r\n";
  }
  const struct {
    const char* pattern;
    const char* replacement;
    UINT flags;
  } kCases[] = {
      {"zebrafish", "zebrafish zebrafish", FIND_MATCH_CASE},  // the replacement holds the word
      {"size_t", "", FIND_MATCH_CASE},
      {"= ([0-9]*)7;", "== \\1;", FIND_MATCH_CASE | FIND_REGEX},
  };
  std::string path = LoadedFixture(bytes);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pattern);
    EditBuffer loaded;
    loaded.SetLockFiles(FALSE);
    ASSERT_EQ(loaded.LoadFile(path.c_str()), 0);
    ASSERT_NE(loaded.LinesAsLoaded(), nullptr);
    EditBuffer ref;
    Reference(loaded, ref, bytes);
    FindRecord rec;
    rec.pattern = c.pattern;
    rec.replacement = c.replacement;
    rec.flags = c.flags;
    FindRecord refRec = rec;
    ReplaceAllResult got = ReplaceEveryMatch(loaded, loaded.m_pLines, rec, kMaxLineColumns);
    ReplaceAllResult want = ReplaceEveryMatch(ref, ref.m_pLines, refRec, kMaxLineColumns);
    EXPECT_GT(got.replaced, 0);
    EXPECT_EQ(got.replaced, want.replaced);
    EXPECT_EQ(Text(loaded), Text(ref));
    UndoAll(loaded);
    EXPECT_EQ(Text(loaded), bytes);
  }
}

namespace {

// Enough lines for the records of a load to fill several blocks.
constexpr int kManyLines = 40000;
// The first block of records holds this many (256 KB of 20-byte records).
constexpr int kFirstBlockLines = (256 << 10) / 20;

std::string ManyLines() {
  std::string bytes;
  for (int i = 1; i <= kManyLines; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  return bytes;
}

// Walking up from the last line meets every line walking down met, each
// with its number.
void ExpectLinksAgree(EditBuffer& b) {
  std::vector<EditLine*> down;
  for (EditLine* l = b.GetLine(1); l != nullptr; l = l->next()) down.push_back(l);
  ASSERT_FALSE(down.empty());
  EXPECT_EQ(down.front()->prev(), nullptr);
  std::vector<EditLine*> up;
  for (EditLine* l = down.back(); l != nullptr; l = l->prev()) up.push_back(l);
  std::reverse(up.begin(), up.end());
  ASSERT_EQ(up, down);
  for (size_t i = 0; i < down.size(); ++i) ASSERT_EQ(down[i]->lineNumber, static_cast<int>(i) + 1);
}

const Edit kBlockEdges[] = {
    {"delete across the edge",
     [](EditBuffer& b) {
       EditPos from = At(b, kFirstBlockLines - 2, 1), to = At(b, kFirstBlockLines + 3, 2);
       return b.DeleteRange(from, to, TRUE);
     }},
    {"split the edge's last line",
     [](EditBuffer& b) {
       EditPos at = At(b, kFirstBlockLines, 3);
       return b.SplitLine(at, TRUE);
     }},
    {"join over the edge",
     [](EditBuffer& b) {
       EditPos at = At(b, kFirstBlockLines, Content(b, kFirstBlockLines));
       return b.JoinLines(at, TRUE);
     }},
    {"insert lines at the edge",
     [](EditBuffer& b) {
       EditPos at = At(b, kFirstBlockLines + 1, 0);
       int n = 0;
       return b.InsertText(at, "p\nq\nr", 5, TRUE, &n);
     }},
    {"delete every line",
     [](EditBuffer& b) {
       EditPos from = At(b, 1, 0), to = At(b, b.m_nLineCount, Content(b, b.m_nLineCount));
       return b.DeleteRange(from, to, TRUE);
     }},
};

}  // namespace

// Records read from a file find their neighbours beside them, and through
// the link table where an edit put a line elsewhere between them; every
// edit at the edge of two blocks of records, its undo and redo keep both
// directions whole, and the table's slots all go back with the buffer.
TEST(LoadedLines, EditsAtTheEdgeOfTwoRecordBlocksKeepTheLinks) {
  const std::string bytes = ManyLines();
  std::string path = LoadedFixture(bytes);
  const long slotsBefore = linelinks::InUse();
  for (const Edit& edit : kBlockEdges) {
    SCOPED_TRACE(edit.name);
    {
      EditBuffer loaded;
      loaded.SetLockFiles(FALSE);
      ASSERT_EQ(loaded.LoadFile(path.c_str()), 0);
      ExpectLinksAgree(loaded);
      EditBuffer ref;
      Reference(loaded, ref, bytes);

      ASSERT_EQ(edit.apply(loaded), 0);
      ASSERT_EQ(edit.apply(ref), 0);
      EXPECT_EQ(Lines(loaded), Lines(ref));
      ExpectLinksAgree(loaded);
      UndoAll(loaded);
      UndoAll(ref);
      EXPECT_EQ(Lines(loaded), Lines(ref));
      ExpectLinksAgree(loaded);
      RedoAll(loaded);
      RedoAll(ref);
      EXPECT_EQ(Lines(loaded), Lines(ref));
      ExpectLinksAgree(loaded);
      const size_t lines = Lines(loaded).size();
      EditPos at = At(loaded, std::min<int>(kFirstBlockLines, static_cast<int>(lines)), 0);
      ASSERT_EQ(loaded.InsertFile(at, path.c_str(), TRUE), 0);
      ExpectLinksAgree(loaded);
      EXPECT_EQ(Lines(loaded).size(), lines + kManyLines);
    }
    EXPECT_EQ(linelinks::InUse(), slotsBefore);
  }
  {
    EditBuffer unchanged;  // closed as loaded: only the blocks' edges had slots
    unchanged.SetLockFiles(FALSE);
    ASSERT_EQ(unchanged.LoadFile(path.c_str()), 0);
    EXPECT_GT(linelinks::InUse(), slotsBefore);
  }
  EXPECT_EQ(linelinks::InUse(), slotsBefore);
}

namespace {

// The process's resident anonymous memory (RssAnon: its heap and blocks),
// in bytes. Not VmRSS: the kernel may page out the program's own code and
// other mapped files at any time (a machine that reclaims cold pages), and
// that would count as memory given back.
long ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "RssAnon:") {
      long kb = 0;
      status >> kb;
      return kb * 1024;
    }
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

}  // namespace

// A big file's texts and line records go back to the system when its
// buffer goes, also after edits gave some lines texts and records of their
// own: loading it again and again does not grow the process.
TEST(LoadedLines, ClosingABigFileGivesItsMemoryBack) {
  constexpr int kLines = 400000;
  constexpr auto kLine = "    total = weight * values[i] + offset;  /* accumulate */\r\n";
  constexpr int kEditedEvery = 100;
  // The address sanitizer holds freed heap blocks back (its quarantine): the
  // edited lines' small blocks stay resident there, the file's texts do not.
  constexpr long kSlackBytes = mirt::kAddressSanitized ? 16L << 20 : 4L << 20;
  std::string bytes;
  for (int i = 0; i < kLines; ++i) bytes += kLine;
  const std::string path = LoadedFixture(bytes);
  bytes = std::string();
  // Each load is weighed by what its close gives back, and the loads by
  // one another, not against the process before: the allocator and the
  // kernel may give back pages of earlier work at any time meanwhile.
  const long fileBytes = long(kLines) * long(std::strlen(kLine));
  long firstClosed = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("load " + std::to_string(round + 1));
    long open = 0;
    {
      EditBuffer loaded;
      loaded.SetLockFiles(FALSE);
      ASSERT_EQ(loaded.LoadFile(path.c_str()), 0);
      for (int line = 1; line <= kLines; line += kEditedEvery)
        ASSERT_EQ(loaded.InsertChar(At(loaded, line, 4), 'x', TRUE, TRUE), 0);
      open = ResidentBytes();
    }
    const long closed = ResidentBytes();
    // The file's bytes were resident while it was open, and went with it.
    EXPECT_GT(open - closed, fileBytes);
    if (round == 0)
      firstClosed = closed;
    else
      EXPECT_LT(closed - firstClosed, kSlackBytes);
  }
}

// Lines are laid in the blocks as one run until a run stops (at the end
// of a read, of the room in a block of texts or of records), and the line
// there is laid the ordinary way, in the same block of texts or a new one.
// Whichever way it was laid, every text holds its line and the buffer's
// line end, then its NUL, as the block scans rely on. Long and short lines
// by turns, more of them than a block of records holds (256 KB), with the
// short and the long ones at each edge.
TEST(LoadedLines, EveryTextEndsInItsNulWhereverARunOfLinesStops) {
  struct Case {
    int length;       // bytes of the long lines
    const char* end;  // the file's line end (the first one sets the buffer's)
  };
  const Case kCases[] = {{17, "\r\n"}, {17, "\n"}, {30, "\r"}, {9, "\n\r"}, {47, "\r\n"}};
  const size_t kLines = (256u << 10) / sizeof(EditLine) + 4000;
  for (const Case& c : kCases) {
    for (int shift = 0; shift < 6; ++shift) {
      SCOPED_TRACE(std::to_string(c.length) + " bytes, shift " + std::to_string(shift));
      std::vector<std::string> lines{std::string(static_cast<size_t>(shift), 's')};
      for (size_t i = 0; lines.size() < kLines; ++i) {
        lines.push_back(i % 2 == 0
                            ? std::string(static_cast<size_t>(c.length), static_cast<char>('a' + i % 26))
                            : std::string(i % 3, 'z'));
      }
      std::string file;
      for (const std::string& line : lines) file += line + c.end;
      EditBuffer b;
      b.SetLockFiles(FALSE);
      ASSERT_EQ(b.LoadFile(LoadedFixture(file).c_str()), 0);
      ASSERT_EQ(b.m_nLineCount, static_cast<int>(lines.size()));
      EditLine* line = b.GetLine(1);
      for (size_t i = 0; i < lines.size(); ++i, line = line->next()) {
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(std::string(line->text, line->length), lines[i] + b.m_szLineEnd) << "line " << i + 1;
        ASSERT_EQ(line->text[line->length], '\0') << "line " << i + 1;
      }
      EXPECT_EQ(line, nullptr);
    }
  }
}
