// A forward search over lines as loaded lists the strings ahead with their
// lines, found from the NULs between the texts. Every search (Find from
// each match on, Find from places the list does not expect, Mark All's
// search of every line) must find what a plain look at each line finds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "editor/editbuffer.h"
#include "editor/literalscan.h"
#include "editor/loadedlines.h"
#include "editor/textsearch.h"
#include "tests/editor/edit_test_util.h"
#include "tests/support/test_support.h"

using edit_test::At;

namespace {

struct Match {
  int line;
  int offset;
  bool operator==(const Match&) const = default;
};

// The file: runs of lines with the words close together (more of them in
// a row than a list holds), a long stretch without them (past a list's
// stretch), empty lines, several and overlapping words on a line, words of
// any case, and lines whose words stand at a text's start or end; strings
// of an alternation where one found further in begins before another,
// across the end of the first loaded block (256 KB), and on the last line.
std::string LoadedSearchFile() {
  std::string bytes;
  for (int i = 0; i < 400; ++i) bytes += "  wanted = wanted + 1; /* aaaa */\r\n";
  constexpr const char* kOverlaps[] = {"cZKabWV", "x cZKabWVZKab", "ZKab ZKabWV", "czkabwv ZKAB",
                                       "",        "ZK ab"};
  for (int i = 0; i < 24000; ++i) bytes += std::string(kOverlaps[i % std::size(kOverlaps)]) + "\r\n";
  for (int i = 0; i < 900; ++i) bytes += "  filler(x, y); /* nothing here at all */\r\n";
  for (int i = 0; i < 300; ++i) {
    bytes += i % 3 == 0 ? "\r\n" : "";
    bytes += "WANTED\r\n";
    bytes += "p = realloc(q); xmalloc(r) memcpy(s)\r\n";
    bytes += i % 7 == 0 ? "aaaaaaa wanted\r\n" : "Wanted aaa\r\n";
  }
  for (int i = 0; i < 60000; ++i) bytes += i % 5000 == 0 ? "  wanted(z);\r\n" : "  other(z);\r\n";
  bytes += "\r\nlast wanted cZKabWV";
  return bytes;
}

// The lines of the file as they are, line ends cut off.
std::vector<std::string> FileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(bytes.substr(at, end - at));
  lines.push_back(bytes.substr(at));
  return lines;
}

// Every occurrence of a plain word, each from the last one's next byte on.
std::vector<Match> PlainReference(const std::vector<std::string>& lines, std::string word, bool matchCase) {
  std::vector<Match> out;
  auto fold = [&](std::string s) {
    if (!matchCase)
      std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  word = fold(word);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = fold(lines[i]);
    for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1))
      out.push_back({static_cast<int>(i) + 1, static_cast<int>(at)});
  }
  return out;
}

// Every match from `pos` on, each search from the last match's next byte.
std::vector<Match> Found(EditPos pos, FindRecord rec, const LoadedLines* asLoaded) {
  std::vector<Match> out;
  EditPos none;
  while (FindText(pos, none, &rec, asLoaded) && out.size() < 400000) {
    out.push_back({pos.line->lineNumber, pos.offset});
    pos.offset += 1;
  }
  return out;
}

// The same, each line searched on its own up to its end.
std::vector<Match> LineByLine(EditBuffer& b, FindRecord rec) {
  std::vector<Match> out;
  for (EditLine* line = b.m_pLines; line != nullptr; line = line->next()) {
    EditPos pos{line, 0}, limit{line, static_cast<int>(line->length)};
    while (FindText(pos, limit, &rec)) {
      out.push_back({line->lineNumber, pos.offset});
      pos.offset += 1;
    }
  }
  return out;
}

std::vector<int> LinesOf(const std::vector<Match>& matches) {
  std::vector<int> lines;
  for (const Match& m : matches)
    if (lines.empty() || lines.back() != m.line) lines.push_back(m.line);
  return lines;
}

FindRecord Record(const char* pattern, UINT flags) {
  FindRecord rec;
  rec.pattern = pattern;
  rec.flags = FIND_FORWARD | flags;
  return rec;
}

}  // namespace

TEST(LoadedSearch, EveryMatchIsWhatALookAtEachLineFinds) {
  const std::string bytes = LoadedSearchFile();
  const std::vector<std::string> lines = FileLines(bytes);
  EditBuffer loaded;
  loaded.SetLockFiles(FALSE);
  ASSERT_EQ(loaded.LoadFile(mirt_test::WriteFile(mirt_test::MakeTempDir("search") + "/f.c", bytes).c_str()),
            0);
  ASSERT_NE(loaded.LinesAsLoaded(), nullptr);
  const struct {
    const char* pattern;
    UINT flags;
    bool plain;  // the reference is a plain look at each line's bytes
  } kPatterns[] = {
      {"wanted", FIND_MATCH_CASE, true},
      {"wanted", 0, true},
      {"aa", FIND_MATCH_CASE, true},    // overlapping
      {"d\r", FIND_MATCH_CASE, false},  // up to a line end
      {"(malloc|realloc|memcpy)\\(", FIND_MATCH_CASE | FIND_REGEX, false},
      {"(LLOC|memcpy)\\(", FIND_REGEX, false},
      {"wan?ted", FIND_MATCH_CASE | FIND_REGEX, false},
      {"^Wanted", FIND_REGEX | FIND_MATCH_CASE, false},
      {"(ZKab|cZKabWV)", FIND_MATCH_CASE | FIND_REGEX, false},  // the second string begins first
      {"(zkab|czkabwv)", FIND_REGEX, false},                    // the same in any case
  };
  for (const auto& p : kPatterns) {
    SCOPED_TRACE(p.pattern);
    FindRecord rec = Record(p.pattern, p.flags);
    const std::vector<Match> expect = p.plain
                                          ? PlainReference(lines, p.pattern, (p.flags & FIND_MATCH_CASE) != 0)
                                          : LineByLine(loaded, rec);
    ASSERT_FALSE(expect.empty());
    EXPECT_EQ(Found(At(loaded, 1, 0), rec, loaded.LinesAsLoaded()), expect);
    // Mark All's search: every line with a match, once.
    std::vector<int> marked;
    auto note = [](void* out, EditLine* line) {
      static_cast<std::vector<int>*>(out)->push_back(line->lineNumber);
    };
    FindRecord all = rec;
    EXPECT_EQ(FindEachLine(loaded.m_pLines, &all, loaded.LinesAsLoaded(), note, &marked),
              static_cast<long>(LinesOf(expect).size()));
    EXPECT_EQ(marked, LinesOf(expect));
    // From places the last search did not leave off at: back at an earlier
    // line, and inside a line before a match the list has handed out.
    for (size_t k : {expect.size() / 2, size_t{3}, expect.size() - 1, size_t{0}}) {
      const Match& m = expect[k];
      EditPos from = At(loaded, m.line, std::max(0, m.offset - 1));
      std::vector<Match> rest;
      for (const Match& e : expect)
        if (e.line > m.line || (e.line == m.line && e.offset >= from.offset)) rest.push_back(e);
      EXPECT_EQ(Found(from, rec, loaded.LinesAsLoaded()), rest) << "from match " << k;
    }
    // Another pattern in between, then this one again from the start.
    FindRecord other = Record("filler", FIND_MATCH_CASE);
    EditPos pos = At(loaded, 1, 0), none;
    EXPECT_TRUE(FindText(pos, none, &other, loaded.LinesAsLoaded()));
    EXPECT_EQ(Found(At(loaded, 1, 0), rec, loaded.LinesAsLoaded()), expect);
  }
}

// The listing of a scan's strings with their NUL-ended texts gives each
// occurrence Find gives from just after the one before, with the NULs
// before it and its text's ends, wherever the room runs out.
TEST(LoadedSearch, ListedStringsAreFindsWithTheirTexts) {
  std::string bytes;
  // Some texts run on far past their last string, or begin far before
  // their first, so that a NUL that ends one lies several steps of the
  // scan away.
  const std::string farEnd = "wanted(" + std::string(200, 'x') + ");";
  const std::string farStart = std::string(150, 'y') + "wanted;";
  for (int i = 0; i < 3000; ++i) {
    bytes += i % 11 == 5   ? ""
             : i % 13 == 7 ? farEnd.c_str()
             : i % 17 == 9 ? farStart.c_str()
                           : (i % 3 == 0 ? "  int wanted(aa) = WANTED;" : "  call(x, y); /* wantedwanted */");
    bytes += '\0';
  }
  const struct {
    std::vector<std::string> strings;
    LiteralScan::Fold fold;
  } kScans[] = {
      {{"wanted"}, LiteralScan::Fold::kExact},
      {{"wanted"}, LiteralScan::Fold::kLowerCase},
      {{"tedwa", "call(", "= w"}, LiteralScan::Fold::kLowerCase},
  };
  for (const auto& s : kScans) {
    LiteralScan scan;
    scan.Set(s.strings, s.fold);
    const char* p = bytes.data() + 7;  // inside the first text
    const char* stop = bytes.data() + bytes.size();
    // The reference: Find from each one's next byte, the NULs counted.
    std::vector<TextHit> expect;
    for (const char* q = p; q < stop;) {
      long at = scan.Find(q, static_cast<size_t>(stop - q));
      if (at < 0) break;
      const char* hit = q + at;
      long passed = std::count(p, hit, '\0');
      const char* begin = hit;
      while (begin > p && begin[-1] != '\0') --begin;
      if (begin == p) begin = bytes.data();
      expect.push_back({hit, passed, begin, hit + std::strlen(hit)});
      q = hit + 1;
    }
    ASSERT_GT(expect.size(), 100u);
    for (int room : {1, 7, 64, 5000}) {
      SCOPED_TRACE(room);
      std::vector<TextHit> got;
      long passed = 0;
      const char* text = bytes.data();
      for (const char* q = p; q < stop;) {
        std::vector<TextHit> hits(static_cast<size_t>(room));
        const char* done = nullptr;
        int n = scan.ListTexts(q, stop, text, hits.data(), room, &done);
        if (n < 0) {
          // Only a processor without the wide scans lists none.
          EXPECT_FALSE(__builtin_cpu_supports("avx2"));
          return;
        }
        ASSERT_GT(done, q);
        for (int i = 0; i < n; ++i)
          got.push_back({hits[i].at, hits[i].passed + passed, hits[i].begin, hits[i].nul});
        if (n == 0) break;
        // On from just after the last one, counting from there.
        passed = got.back().passed;
        text = got.back().begin;
        q = done;
      }
      ASSERT_EQ(got.size(), expect.size());
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].at - bytes.data(), expect[i].at - bytes.data()) << i;
        EXPECT_EQ(got[i].passed, expect[i].passed) << i;
        EXPECT_EQ(got[i].begin - bytes.data(), expect[i].begin - bytes.data()) << i;
        EXPECT_EQ(got[i].nul - bytes.data(), expect[i].nul - bytes.data()) << i;
      }
    }
  }
}

// A regex whose matches are its strings: Find Next takes a string listed
// ahead as the match, hands out the groups a replacement asks for, and
// once a line ahead is edited finds what the edit put there.
TEST(LoadedSearch, AlternationOfStringsGivesGroupsAndSeesEdits) {
  EditBuffer loaded;
  loaded.SetLockFiles(FALSE);
  ASSERT_EQ(loaded.LoadFile(
                mirt_test::WriteFile(mirt_test::MakeTempDir("search") + "/f.c", LoadedSearchFile()).c_str()),
            0);
  ASSERT_NE(loaded.LinesAsLoaded(), nullptr);
  constexpr auto kPattern = "(malloc|realloc|memcpy)\\(";
  FindRecord rec = Record(kPattern, FIND_MATCH_CASE | FIND_REGEX);
  rec.replacement = "<\\1>";
  EditPos pos = At(loaded, 1, 0), none;
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(FindText(pos, none, &rec, loaded.LinesAsLoaded()));
    const std::string match(pos.line->text + pos.offset, static_cast<size_t>(rec.matchLength));
    EXPECT_EQ(std::string(rec.substituted), "<" + match.substr(0, match.size() - 1) + ">") << k;
    pos.offset += 1;
  }
  rec.replacement.Empty();
  ASSERT_TRUE(FindText(pos, none, &rec, loaded.LinesAsLoaded()));
  EXPECT_TRUE(rec.substituted.IsEmpty());
  pos.offset += 1;
  // A match put at the start of the line after, and one into a line far on.
  const int line = pos.line->lineNumber;
  EditPos after = At(loaded, line + 1, 0);
  ASSERT_EQ(loaded.InsertString(after, "memcpy(", TRUE, FALSE), 0);
  EditPos far = At(loaded, line + 5000, 0);
  ASSERT_EQ(loaded.InsertString(far, "xmalloc(", TRUE, FALSE), 0);
  const EditPos from = At(loaded, line, pos.offset);
  std::vector<Match> expect;
  for (const Match& m : LineByLine(loaded, rec))
    if (m.line > line || (m.line == line && m.offset >= from.offset)) expect.push_back(m);
  ASSERT_GE(expect.size(), 2u);
  EXPECT_EQ(Found(from, rec, loaded.LinesAsLoaded()), expect);
}

namespace {

// Runs `walk` with a watchdog: a search that never returns fails the
// program instead of holding it.
template <class Walk>
void WithinSeconds(int seconds, const char* what, Walk walk) {
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    for (int waited = 0; !done; ++waited) {
      if (waited == seconds * 100) {
        std::fprintf(stderr, "%s did not return\n", what);
        std::fflush(stderr);
        _exit(1);  // the search spins on in the test's thread
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  walk();
  done = true;
  watchdog.join();
}

// Every match as Find Next goes on: from the end of the last one.
std::vector<Match> NextByNext(EditPos pos, FindRecord rec, const LoadedLines* asLoaded) {
  std::vector<Match> out;
  EditPos none;
  while (FindText(pos, none, &rec, asLoaded) && out.size() < 100000) {
    out.push_back({pos.line->lineNumber, pos.offset});
    pos.offset += std::max(rec.matchLength, 1);
  }
  return out;
}

// Every match as Find Previous goes on: from the start of the last one.
std::vector<Match> PreviousByPrevious(EditPos pos, FindRecord rec, const LoadedLines* asLoaded) {
  std::vector<Match> out;
  EditPos none;
  while (FindText(pos, none, &rec, asLoaded) && out.size() < 100000)
    out.push_back({pos.line->lineNumber, pos.offset});
  return out;
}

// The same by a plain look at each line, matches not overlapping.
std::vector<Match> NextByNextReference(const std::vector<std::string>& lines, std::string word,
                                       bool matchCase) {
  auto fold = [&](std::string s) {
    if (!matchCase)
      std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  word = fold(word);
  std::vector<Match> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = fold(lines[i]);
    for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + word.size()))
      out.push_back({static_cast<int>(i) + 1, static_cast<int>(at)});
  }
  return out;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// A line of hundreds of matches and a block of thousands, walked one Find
// Next at a time to the end: each search returns, with the next match,
// and the one after the last finds nothing.
TEST(LoadedSearch, FindNextWalksLinesOfManyMatchesToTheEnd) {
  const struct {
    const char* name;
    std::string bytes;
    const char* pattern;  // as the search is given it
    const char* word;     // the bytes each match is
    UINT flags;
  } kCases[] = {
      {"one line of xy", "first\r\n" + Repeat("xy ", 330) + "\r\nlast\r\n", "xy", "xy", FIND_MATCH_CASE},
      {"one line of xy, any case", "first\r\n" + Repeat("xy XY xY ", 110) + "\r\nlast\r\n", "xy", "xy", 0},
      {"? and a tab", Repeat("?\t", 92) + "\r\n", "?\t", "?\t", FIND_MATCH_CASE},
      {"? and a tab as a regex", Repeat("?\t", 92) + "\r\n", "\\?\t", "?\t", FIND_MATCH_CASE | FIND_REGEX},
      {"a block of thousands", Repeat("  call(xy, xy); xy = xy + 1; /* xy */\r\n", 3000) + "end\r\n", "xy",
       "xy", FIND_MATCH_CASE},
      {"a block of thousands, any case", Repeat("  CALL(Xy, xY); xy = XY + 1;\r\nplain line\r\n", 2000), "xy",
       "xy", 0},
      {"a block of thousands, a regex of strings", Repeat("a(b) ab abab\r\n", 2000), "(ab|ba)", "ab",
       FIND_MATCH_CASE | FIND_REGEX},
      {"long lines of many", Repeat(Repeat("xy ", 1000) + "\r\n", 40), "xy", "xy", FIND_MATCH_CASE},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EditBuffer loaded;
    loaded.SetLockFiles(FALSE);
    ASSERT_EQ(loaded.LoadFile(mirt_test::WriteFile(mirt_test::MakeTempDir("many") + "/f.c", c.bytes).c_str()),
              0);
    ASSERT_NE(loaded.LinesAsLoaded(), nullptr);
    const std::vector<Match> expect =
        NextByNextReference(FileLines(c.bytes), c.word, (c.flags & FIND_MATCH_CASE) != 0);
    ASSERT_GT(expect.size(), 90u);
    WithinSeconds(20, "Find Next", [&] {
      EXPECT_EQ(NextByNext(At(loaded, 1, 0), Record(c.pattern, c.flags), loaded.LinesAsLoaded()), expect);
      // From the middle of the line of matches, as after a click there.
      const Match& m = expect[expect.size() / 2];
      std::vector<Match> rest(expect.begin() + static_cast<long>(expect.size() / 2), expect.end());
      EXPECT_EQ(NextByNext(At(loaded, m.line, m.offset), Record(c.pattern, c.flags), loaded.LinesAsLoaded()),
                rest);
      // Mark All: every line with a match, once.
      std::vector<int> marked;
      auto note = [](void* out, EditLine* line) {
        static_cast<std::vector<int>*>(out)->push_back(line->lineNumber);
      };
      FindRecord all = Record(c.pattern, c.flags);
      EXPECT_EQ(FindEachLine(loaded.m_pLines, &all, loaded.LinesAsLoaded(), note, &marked),
                static_cast<long>(LinesOf(expect).size()));
      EXPECT_EQ(marked, LinesOf(expect));
      // Find Previous from the end to the first match.
      FindRecord back = Record(c.pattern, c.flags);
      back.flags &= ~FIND_FORWARD;
      EditLine* last = loaded.GetTail(loaded.m_pLines);
      EXPECT_EQ(PreviousByPrevious({last, static_cast<int>(last->length)}, back, loaded.LinesAsLoaded()),
                std::vector<Match>(expect.rbegin(), expect.rend()));
    });
  }
}

namespace {

// The first `most` matches as Find Next goes on from `pos`.
std::vector<Match> FirstMatches(EditPos pos, FindRecord rec, const LoadedLines* asLoaded, size_t most) {
  std::vector<Match> out;
  EditPos none;
  while (out.size() < most && FindText(pos, none, &rec, asLoaded)) {
    out.push_back({pos.line->lineNumber, pos.offset});
    pos.offset += std::max(rec.matchLength, 1);
  }
  return out;
}

std::string CaseFile(int blocks, const char* first) {
  std::string bytes;
  for (int i = 0; i < blocks; ++i)
    bytes += std::string(first) + "  other();\r\n  Wanted(c); wated; wan?ted;\r\n";
  return bytes;
}

}  // namespace

// Find Next goes on from what the search before it listed while nothing
// changes between the two. Whatever changes in between (an edit ahead, an
// edit undone, the case or regex option, a search of another buffer, the
// buffer loaded again with other text) the next Find Next finds what a
// walk over the lines as they are now finds from there.
TEST(LoadedSearch, FindNextAfterAChangeBetweenCallsFindsWhatIsThereNow) {
  const std::string dir = mirt_test::MakeTempDir("between");
  const std::string first = mirt_test::WriteFile(dir + "/a.c", CaseFile(3000, "  wanted(a); WANTED(b);\r\n"));
  const std::string other =
      mirt_test::WriteFile(dir + "/b.c", CaseFile(3000, "  x(a); wanted = 1; y(b);\r\n"));
  struct Between {
    const char* name;
    const char* pattern;
    UINT flags;
    // Done between two Find Next calls: may change the buffer, the record,
    // and where the next call starts.
    void (*change)(EditBuffer& buffer, const std::string& other, FindRecord& rec, EditPos& pos);
  };
  const Between kChanges[] = {
      {"a match typed on the next line", "wanted", FIND_MATCH_CASE,
       [](EditBuffer& b, const std::string&, FindRecord&, EditPos& pos) {
         EditPos at = At(b, pos.line->lineNumber + 1, 0);
         ASSERT_EQ(b.InsertString(at, "wanted ", TRUE, TRUE), 0);
       }},
      {"an edit ahead undone", "wanted", FIND_MATCH_CASE,
       [](EditBuffer& b, const std::string&, FindRecord&, EditPos& pos) {
         const int line = pos.line->lineNumber + 3;
         EditPos at = At(b, line, 2);
         ASSERT_EQ(b.InsertString(at, "zz", TRUE, TRUE), 0);
         ASSERT_TRUE(b.Undo());
         pos = At(b, pos.line->lineNumber, pos.offset);
       }},
      {"match case turned off", "wanted", FIND_MATCH_CASE,
       [](EditBuffer&, const std::string&, FindRecord& rec, EditPos&) { rec.flags &= ~FIND_MATCH_CASE; }},
      {"regex turned off", "wan?ted", FIND_MATCH_CASE | FIND_REGEX,
       [](EditBuffer&, const std::string&, FindRecord& rec, EditPos&) { rec.flags &= ~FIND_REGEX; }},
      {"regex turned on", "wan?ted", FIND_MATCH_CASE,
       [](EditBuffer&, const std::string&, FindRecord& rec, EditPos&) { rec.flags |= FIND_REGEX; }},
      {"another pattern", "wanted", FIND_MATCH_CASE,
       [](EditBuffer&, const std::string&, FindRecord& rec, EditPos&) { rec.pattern = "Wanted"; }},
      {"a search of another buffer", "wanted", FIND_MATCH_CASE,
       [](EditBuffer&, const std::string& path, FindRecord& rec, EditPos&) {
         EditBuffer b;
         b.SetLockFiles(FALSE);
         ASSERT_EQ(b.LoadFile(path.c_str()), 0);
         EXPECT_EQ(FirstMatches(At(b, 1, 0), rec, b.LinesAsLoaded(), 20).size(), 20u);
       }},
      {"the buffer loaded again with other text", "wanted", FIND_MATCH_CASE,
       [](EditBuffer& b, const std::string& path, FindRecord&, EditPos& pos) {
         const int line = pos.line->lineNumber;
         ASSERT_EQ(b.LoadFile(path.c_str()), 0);
         pos = At(b, line, pos.offset);
       }},
  };
  for (const Between& c : kChanges) {
    SCOPED_TRACE(c.name);
    EditBuffer buffer;
    buffer.SetLockFiles(FALSE);
    ASSERT_EQ(buffer.LoadFile(first.c_str()), 0);
    ASSERT_NE(buffer.LinesAsLoaded(), nullptr);
    FindRecord rec = Record(c.pattern, c.flags);
    // A few Find Next calls, the search's list in use.
    std::vector<Match> before = FirstMatches(At(buffer, 1, 0), rec, buffer.LinesAsLoaded(), 8);
    ASSERT_EQ(before.size(), 8u);
    EditPos pos = At(buffer, before.back().line, before.back().offset + 1);
    c.change(buffer, other, rec, pos);
    if (HasFatalFailure()) return;
    const std::vector<Match> got = FirstMatches(pos, rec, buffer.LinesAsLoaded(), 40);
    // The walk over the lines, without the loaded blocks.
    EXPECT_EQ(got, FirstMatches(pos, rec, nullptr, 40));
  }
}
