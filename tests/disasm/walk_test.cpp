// Walks over the disassembly text that must stay bounded: the search over
// numbered lines, the region of lines worth reading, the view's bookmarks
// and what printing covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "disasm/disass_bookmarks.h"
#include "disasm/disass_print.h"
#include "disasm/disass_region.h"
#include "disasm/disass_search.h"
#include "disasm/disass_text_walk.h"
#include "disasm/listing_line.h"
#include "disasm/mem_addr_list.h"
#include "address/segoff.h"
#include "tests/disasm/fake_session.h"

namespace {

// Lines by number from a table, whose end is the text's. Counts the lines
// read.
class FakeLines : public DisassTextLines {
 public:
  explicit FakeLines(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
  BOOL ReadLine(int line, std::string* text) override {
    ++reads;
    bool inside = line >= 1 && line <= int(m_lines.size());
    *text = inside ? m_lines[line - 1] : std::string();
    return inside;
  }
  int reads = 0;

 private:
  std::vector<std::string> m_lines;
};

const std::vector<std::string> kListing = {
    "00001000: mov  ax,1234",  // 1
    "00001003: int  21",       // 2
    "main.c 12: x = 1;",       // 3
    "00001005: MOV  bx,ax",    // 4
    "00001007: nop",           // 5
};

DWORD AddressOf(const std::string& line) {
  return static_cast<DWORD>(std::strtoul(line.c_str(), nullptr, 16));
}

FindRecord Request(const char* pattern, UINT flags) {
  FindRecord r;
  r.pattern = pattern;
  r.flags = flags;
  return r;
}

TEST(DisassSearch, FindsByTheRequestsFlags) {
  constexpr DisassPos kTop{1, 0};
  constexpr DisassPos kBottom{5, 100};
  const struct {
    const char* pattern;
    UINT flags;
    DisassPos start, end;
    bool found;
    DisassPos at;
    int length;
  } cases[] = {
      // Case folded: MOV finds mov on line 1.
      {"MOV", FIND_FORWARD, kTop, kBottom, true, {1, 10}, 3},
      // With case only the upper-case line.
      {"MOV", FIND_FORWARD | FIND_MATCH_CASE, kTop, kBottom, true, {4, 10}, 3},
      // Forward from after the first match.
      {"mov", FIND_FORWARD, {1, 11}, kBottom, true, {4, 10}, 3},
      // Backward from line 5 finds the nearer one.
      {"mov", 0, {5, 0}, kTop, true, {4, 10}, 3},
      // Backward on the start line: a match that ends at the start offset counts...
      {"int", 0, {2, 13}, kTop, true, {2, 10}, 3},
      // ... one that begins after it does not.
      {"21", 0, {2, 14}, {2, 0}, false, {}, 0},
      // Regular expressions; backward gives the last match of a line.
      {"b[xy]", FIND_FORWARD | FIND_REGEX, kTop, kBottom, true, {4, 15}, 2},
      {"[ab]x", FIND_REGEX, {4, 100}, {4, 0}, true, {4, 18}, 2},
      // The end position bounds a forward search.
      {"nop", FIND_FORWARD, kTop, {4, 0}, false, {}, 0},
      // A pattern that does not compile finds nothing.
      {"mov[", FIND_FORWARD | FIND_REGEX, kTop, kBottom, false, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    FakeLines lines(kListing);
    FindRecord rec = Request(c.pattern, c.flags);
    DisassPos pos = c.start;
    ASSERT_EQ(DisassSearchText(lines, pos, c.end, &rec) != FALSE, c.found);
    if (!c.found) continue;
    EXPECT_EQ(pos.line, c.at.line);
    EXPECT_EQ(pos.offset, c.at.offset);
    EXPECT_EQ(rec.matchLength, c.length);
  }
}

TEST(DisassSearch, WithoutAnEndTheTextsEndEndsTheWalk) {
  FakeLines lines(kListing);
  FindRecord rec = Request("absent", FIND_FORWARD);
  DisassPos pos{1, 0};
  EXPECT_FALSE(DisassSearchText(lines, pos, kDisassTextEnd, &rec));
  EXPECT_EQ(lines.reads, int(kListing.size()) + 1);
  // Backward from past the end: the lines there are passed over.
  rec = Request("nop", 0);
  pos = {int(kListing.size()) + 3, 0};
  ASSERT_TRUE(DisassSearchText(lines, pos, {1, 0}, &rec));
  EXPECT_EQ(pos.line, 5);
}

TEST(DisassSearch, AMissReadsNoLineBeyondTheEnd) {
  FakeLines lines(kListing);
  FindRecord rec = Request("absent", FIND_FORWARD);
  DisassPos pos{1, 0};
  constexpr int kEndLine = 3;
  EXPECT_FALSE(DisassSearchText(lines, pos, {kEndLine, 0}, &rec));
  EXPECT_EQ(lines.reads, kEndLine);
  // Backward the end is the lower limit.
  lines.reads = 0;
  rec.flags = 0;
  pos = {5, 0};
  EXPECT_FALSE(DisassSearchText(lines, pos, {kEndLine, 0}, &rec));
  EXPECT_EQ(lines.reads, 3);
}

// The line source over a board's memory of NOPs at a code address.
class DisassRegion : public ::testing::Test {
 protected:
  static constexpr DWORD kCodeBase = 0x20000;
  void SetUp() override {
    disass = std::make_unique<CDisassx86>(&target);
    g_pDisass = disass.get();
  }
  void TearDown() override { g_pDisass = nullptr; }
  int ListAround(DWORD address, int lines) {
    CAddr at;
    LinearToSegOff(at, address);
    int first = list.LineFromAddress(&at);
    for (int n = first; n < first + lines; ++n) {
      DisassLine record;
      list.GetLine(n, record);
      delete[] record.text;
    }
    return first;
  }
  disasm_test::FakeTarget target{kCodeBase, std::vector<BYTE>(0x1000, 0x90)};
  std::unique_ptr<CDisassx86> disass;
  CMemAddrList list;
};

// Between two listed lines of a listed stretch come exactly the lines the
// line source shows between them; between lines far apart, every
// instruction of the gap once, with nothing listed for it.
TEST_F(DisassRegion, TheLinesBetweenTwoListedLinesAreTheTextBetweenThem) {
  constexpr int kShown = 12;
  const int first = ListAround(kCodeBase, kShown);
  const int last = first + kShown - 1;
  std::vector<std::string> expected;
  for (int n = first + 1; n < last; ++n) {
    DisassLine record;
    list.GetLine(n, record);
    expected.emplace_back(record.text, static_cast<size_t>(record.length));
    delete[] record.text;
  }
  std::vector<std::string> between;
  DisassLinesBetween(list, first, last,
                     [&](const char* text, int length) { between.emplace_back(text, length); });
  EXPECT_EQ(between, expected);

  constexpr int kNops = 0x1000;
  const int far = ListAround(kCodeBase + kNops + 0x100, 1);
  const size_t listed = list.Entries().size();
  int nops = 0;
  DisassLinesBetween(list, last, far, [&](const char* text, int length) {
    nops += std::string(text, length).find("nop") != std::string::npos;
  });
  EXPECT_EQ(nops, kNops - kShown);
  EXPECT_EQ(list.Entries().size(), listed);
}

// Mark All's listing: a match not listed is listed where a walk down from
// the listed lines above shows it (source lines above their instruction,
// one-byte instructions in a row), and listed lines keep their numbers.
TEST(DisassMarkAll, EachMatchIsListedWhereAWalkDownShowsIt) {
  constexpr DWORD kBase = 0x20000;
  constexpr DWORD kInt = kBase + 0x40;
  constexpr DWORD kPushes = kBase + 0x800;
  constexpr int kPushCount = 4;
  constexpr BYTE kNop = 0x90, kPushAx = 0x50;
  std::vector<BYTE> memory(0x1000, kNop);
  memory[kInt - kBase] = 0xCD;
  memory[kInt - kBase + 1] = 0x21;
  for (int i = 0; i < kPushCount; ++i) memory[kPushes - kBase + i] = kPushAx;
  disasm_test::FakeTarget target{kBase, memory};
  CDisassx86 disass(&target);
  g_pDisass = &disass;
  disasm_test::FakeSourceDoc::files = {{"main.c", {"int x;"}}};
  g_pfnNewDisassSourceDoc = disasm_test::FakeSourceDoc::Create;
  disasm_test::FakeSourceInfo info;
  info.lines[kInt] = {"main.c", 1, 1};
  g_pDisassSourceInfo = &info;
  CMemAddrList list;
  // A stretch of 12 lines listed from the code's start, as a view shows it.
  CAddr at;
  LinearToSegOff(at, kBase);
  const int first = list.LineFromAddress(&at);
  auto text = [&list](int n) {
    DisassLine record;
    list.GetLine(n, record);
    std::string t(record.text, static_cast<size_t>(record.length));
    delete[] record.text;
    return t;
  };
  for (int n = first; n < first + 12; ++n) text(n);
  const std::vector<CMemAddrEntry> before = list.Entries();

  FindRecord rec = Request("int|push", FIND_REGEX);
  std::vector<int> lines;
  DisassListLinesWithMatches(list, &rec, [&](int n) { lines.push_back(n); });
  // The source line and the int, and each push.
  ASSERT_EQ(lines.size(), 2u + kPushCount);
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end());
  const std::vector<CMemAddrEntry> after = list.Entries();
  for (const CMemAddrEntry& e : before) {
    auto same = std::find_if(after.begin(), after.end(), [&](const CMemAddrEntry& a) {
      return a.address == e.address && a.Kind() == e.Kind() && a.sourceLine == e.sourceLine;
    });
    ASSERT_NE(same, after.end()) << e.address;
    EXPECT_EQ(same->line, e.line) << e.address;
  }
  // Walked down from the stretch, each numbered line shows its match.
  std::vector<std::string> shown;
  for (int n = first; n <= lines.back(); ++n) {
    std::string t = text(n);
    if (std::find(lines.begin(), lines.end(), n) != lines.end()) shown.push_back(t);
  }
  ASSERT_EQ(shown.size(), lines.size());
  EXPECT_EQ(shown[0], "main.c 1:int x;");
  EXPECT_EQ(AddressOf(shown[1]), kInt) << shown[1];
  for (int i = 0; i < kPushCount; ++i) {
    EXPECT_EQ(AddressOf(shown[2 + i]), kPushes + i) << shown[2 + i];
    EXPECT_NE(shown[2 + i].find("push"), std::string::npos) << shown[2 + i];
  }
  g_pDisass = nullptr;
  g_pDisassSourceInfo = nullptr;
  g_pfnNewDisassSourceDoc = nullptr;
}

TEST_F(DisassRegion, CoversListedLinesAndTheAnchorWidenedByTheWindow) {
  constexpr int kShown = 30;
  constexpr int kWindow = 100;
  int first = ListAround(kCodeBase, kShown);
  int listedFirst = 0, listedLast = 0;
  ASSERT_TRUE(list.GetListedLines(&listedFirst, &listedLast));
  DisassLineRange r = DisassBoundedRange(&list, first, kWindow);
  EXPECT_EQ(r.first, listedFirst - kWindow);
  EXPECT_EQ(r.last, listedLast + kWindow);
  // An anchor far below stretches it; the line count bounds it.
  r = DisassBoundedRange(&list, CMemAddrList::kLineCount, kWindow);
  EXPECT_EQ(r.first, listedFirst - kWindow);
  EXPECT_EQ(r.last, CMemAddrList::kLineCount);
  // Line 1 bounds it above.
  r = DisassBoundedRange(&list, 1, kWindow);
  EXPECT_EQ(r.first, 1);
  // Nothing without a line source.
  r = DisassBoundedRange(nullptr, 1, kWindow);
  EXPECT_LT(r.last, r.first);
}

TEST_F(DisassRegion, NothingListedGivesTheWindowAroundTheAnchor) {
  constexpr int kAnchor = 5000;
  constexpr int kWindow = 10;
  DisassLineRange r = DisassBoundedRange(&list, kAnchor, kWindow);
  EXPECT_EQ(r.first, kAnchor - kWindow);
  EXPECT_EQ(r.last, kAnchor + kWindow);
}

TEST_F(DisassRegion, SearchOverTheLineSourceFindsAnInstruction) {
  int first = ListAround(kCodeBase, 5);
  g_pMemAddrList = &list;
  MemAddrTextLines lines;
  FindRecord rec = Request("NOP", FIND_FORWARD);
  DisassPos pos{first, 0};
  BOOL found = DisassSearchText(lines, pos, {first + 4, 0}, &rec);
  g_pMemAddrList = nullptr;
  ASSERT_TRUE(found);
  EXPECT_EQ(pos.line, first);
  EXPECT_EQ(pos.offset, kDisassTextColumn);
}

// The whole text without listing: a search from the first line reaches
// code far beyond any listed line, leaves the listing as it was, and ends
// with the target's memory; the found line is listed when asked for.
TEST(DisassWholeText, ASearchReachesFarCodeWithoutListingAndEndsWithTheMemory) {
  // Memory of "mov ax,[bx+si+00]", three bytes each, with "int 21" far down.
  constexpr BYTE kMov[] = {0x8B, 0x40, 0x00};
  constexpr DWORD kMovBytes = sizeof kMov;
  constexpr DWORD kNearCode = 0x3000;
  constexpr DWORD kFarCode = 0xC0000;
  static_assert(kFarCode % kMovBytes == 0 && kNearCode % kMovBytes == 0, "instructions start there");
  constexpr BYTE kInt = 0xCD, kVector = 0x21;
  std::vector<BYTE> memory(CMemAddrList::kMemoryEnd);
  for (size_t i = 0; i < memory.size(); ++i) memory[i] = kMov[i % kMovBytes];
  memory[kFarCode] = kInt;
  memory[kFarCode + 1] = kVector;
  disasm_test::FakeTarget target{0, memory};
  CDisassx86 disass(&target);
  g_pDisass = &disass;
  CMemAddrList list;
  CAddr near;
  LinearToSegOff(near, kNearCode);
  const int nearLine = list.LineFromAddress(&near);
  const std::vector<CMemAddrEntry> listed = list.Entries();

  FindRecord rec = Request("int", FIND_FORWARD);
  DisassMatch match;
  ASSERT_TRUE(DisassSearchListing(list, {nearLine, 0}, kDisassListingEnd, &rec, &match));
  EXPECT_EQ(match.where.line, 0);  // not listed
  EXPECT_EQ(match.where.address, kFarCode);
  EXPECT_EQ(match.offset, kDisassTextColumn);
  EXPECT_EQ(list.Entries().size(), listed.size());
  // A miss reads every line to the end of the memory and lists none.
  DWORD lastAddress = 0;
  int lines = 0;
  FindRecord any = Request(".", FIND_REGEX);
  DisassLinesWithMatches(list, &any, [&](const DisassTextLine& l) {
    lastAddress = std::max(lastAddress, l.address);
    ++lines;
  });
  EXPECT_LT(lastAddress, CMemAddrList::kMemoryEnd);
  EXPECT_GE(lastAddress + kMovBytes, CMemAddrList::kMemoryEnd);
  EXPECT_GE(lines, static_cast<int>(CMemAddrList::kMemoryEnd / kMovBytes) - 1);
  EXPECT_EQ(list.Entries().size(), listed.size());
  // Shown, the line is listed and shows the match.
  const int line = DisassMatchLine(list, match.where);
  DisassLine shown;
  list.GetLine(line, shown);
  std::string text(shown.text, static_cast<size_t>(shown.length));
  delete[] shown.text;
  EXPECT_EQ(shown.address, kFarCode);
  EXPECT_NE(text.find("int"), std::string::npos) << text;
  g_pDisass = nullptr;
}

TEST_F(DisassRegion, PrintingAllCoversTheRegionNotTheAddressSpace) {
  int first = ListAround(kCodeBase, 20);
  DisassLineRange r = DisassPrintRange(&list, DisassPrintScope::kAll, {}, first);
  EXPECT_LE(r.first, first - kDisassRegionWindow);
  EXPECT_LT(r.last - r.first, CMemAddrList::kLineCount / 100);
}

TEST_F(DisassRegion, PrintingTheSelectionStopsBeforeAnEndAtColumnZero) {
  constexpr int kStart = 100, kEnd = 110;
  DisassLineRange r = DisassPrintRange(&list, DisassPrintScope::kSelection, {kStart, kEnd, 0}, 1);
  EXPECT_EQ(r.first, kStart);
  EXPECT_EQ(r.last, kEnd - 1);
  r = DisassPrintRange(&list, DisassPrintScope::kSelection, {kEnd, kStart, 4}, 1);
  EXPECT_EQ(r.first, kStart);
  EXPECT_EQ(r.last, kEnd);
}

TEST_F(DisassRegion, PagesBeginOnlyInsideTheTargetsMemory) {
  // The last lines of the line source lie past the 1 MB address space.
  constexpr int kLast = CMemAddrList::kLineCount;
  constexpr int kRows = 4;
  constexpr int kCharsPerRow = 80;
  DisassLineRange r{kLast - 9, kLast};
  std::vector<PrintLine> lines = DisassPrintLines(&list, r);
  ASSERT_EQ(int(lines.size()), 10);
  std::vector<PageStart> starts = ComputePageStarts(lines, kCharsPerRow, kRows);
  ASSERT_FALSE(starts.empty());
  for (size_t i = 1; i < starts.size(); ++i)
    EXPECT_TRUE(list.IsLineInMemory(starts[i].line)) << starts[i].line;
  for (const PrintLine& l : lines)
    EXPECT_EQ(l.mayStartPage, list.IsLineInMemory(l.number) != FALSE) << l.number;
}

TEST(DisassPagination, ALineThatMayNotStartAPageRunsOnTheOneBefore) {
  constexpr int kRows = 2;
  constexpr int kCharsPerRow = 10;
  constexpr int kTall = 35;  // four rows: taller than a page
  const struct {
    std::vector<PrintLine> lines;
    std::vector<PageStart> starts;
  } cases[] = {
      {{{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {{1, 0}, {3, 0}}},
      {{{1, 1}, {2, 1}, {3, 1, false}, {4, 1}}, {{1, 0}, {4, 0}}},
      {{{1, 1}, {2, kTall}, {3, 1}}, {{1, 0}, {2, 0}, {2, 2}, {3, 0}}},
      {{{1, 1}, {2, kTall, false}, {3, 1, false}}, {{1, 0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ComputePageStarts(c.lines, kCharsPerRow, kRows), c.starts);
}

TEST(DisassBookmarkSet, NextAndPreviousEndAndWrap) {
  DisassBookmarks marks;
  constexpr int kA = 10, kB = 500000;
  EXPECT_EQ(marks.Next(1, BookmarkWrap::kYes), 0);
  EXPECT_TRUE(marks.Toggle(kA));
  EXPECT_TRUE(marks.Toggle(kB));
  EXPECT_EQ(marks.Count(), 2);
  EXPECT_EQ(marks.Next(kA, BookmarkWrap::kYes), kB);
  EXPECT_EQ(marks.Next(kB, BookmarkWrap::kYes), kA);
  EXPECT_EQ(marks.Next(kB, BookmarkWrap::kNo), 0);
  EXPECT_EQ(marks.Previous(kB, BookmarkWrap::kYes), kA);
  EXPECT_EQ(marks.Previous(kA, BookmarkWrap::kYes), kB);
  EXPECT_EQ(marks.Previous(kA, BookmarkWrap::kNo), 0);
  EXPECT_TRUE(marks.Toggle(kA));
  EXPECT_FALSE(marks.IsSet(kA));
  marks.Clear();
  EXPECT_EQ(marks.Count(), 0);
}

TEST(DisassBookmarkSet, IsBounded) {
  DisassBookmarks marks;
  for (int n = 1; n <= DisassBookmarks::kMaxBookmarks; ++n) ASSERT_TRUE(marks.Set(n, TRUE));
  EXPECT_FALSE(marks.Set(DisassBookmarks::kMaxBookmarks + 1, TRUE));
  EXPECT_TRUE(marks.Set(1, TRUE));
  EXPECT_EQ(marks.Count(), DisassBookmarks::kMaxBookmarks);
}

}  // namespace

// Mark All over a megabyte of readable code reads the target a block at a
// time (a board's memory is read through its driver), and marks what a read
// per byte shows: instructions across the blocks' edges, the bytes under a
// planted breakpoint, and the lines after a stretch that cannot be read.
TEST(DisassMarkAll, ReadsTheTargetABlockAtATimeAndMarksWhatItHolds) {
  constexpr DWORD kMemory = 0x100000;
  constexpr DWORD kHole = 0xC000, kHoleEnd = 0xC010;
  constexpr DWORD kBreakpoint = 0x5000;
  constexpr BYTE kInt3 = 0xCC, kPushAx = 0x50;
  // mov word [1234],5678: six bytes of "mov" between the pushes.
  const std::vector<BYTE> kMov = {0xC7, 0x06, 0x34, 0x12, 0x78, 0x56};
  const struct {
    DWORD address;
    std::vector<BYTE> bytes;  // a push
  } pushes[] = {
      {0x3FFF, {0x68, 0x34, 0x12}},        // push 1234, across a block's end
      {kBreakpoint, {kInt3}},              // push ax under a planted breakpoint
      {0x8FFF, {0x53}},                    // push bx, a block's last byte
      {0xAFFE, {0xFF, 0x36, 0x34, 0x12}},  // push word [1234], across
      {kHoleEnd, {0x56}},                  // push si, after the unreadable bytes
  };
  std::vector<BYTE> memory;
  auto fillTo = [&](DWORD address) {
    while (memory.size() + kMov.size() <= address) memory.insert(memory.end(), kMov.begin(), kMov.end());
    memory.resize(address, 0x90);  // nop
  };
  for (const auto& push : pushes) {
    // Whole instructions up to the hole.
    if (push.address == kHoleEnd) fillTo(kHole);
    fillTo(push.address);
    memory.insert(memory.end(), push.bytes.begin(), push.bytes.end());
  }
  fillTo(kMemory);
  disasm_test::FakeTarget target{0, memory};
  target.MakeUnreadable(kHole, kHoleEnd);
  disasm_test::FakeBreakpoints breakpoints;
  breakpoints.saved[kBreakpoint] = {kPushAx};
  struct Session {
    Session(CDisassTarget* target, CDisassBreakpoints* breakpoints) : disass(target) {
      g_pDisass = &disass;
      g_pDisassBreakpoints = breakpoints;
    }
    ~Session() {
      g_pDisass = nullptr;
      g_pDisassTarget = nullptr;
      g_pDisassBreakpoints = nullptr;
    }
    CDisassx86 disass;
  } session(&target, &breakpoints);
  CMemAddrList list;

  FindRecord rec = Request("push", 0);
  std::vector<int> lines;
  DisassListLinesWithMatches(list, &rec, [&](int n) { lines.push_back(n); });
  std::vector<std::string> marked;
  for (int n : lines) {
    DisassLine record;
    list.GetLine(n, record);
    marked.emplace_back(record.text, static_cast<size_t>(record.length));
    delete[] record.text;
  }
  ASSERT_EQ(marked.size(), std::size(pushes)) << ::testing::PrintToString(marked);
  for (size_t i = 0; i < marked.size(); ++i) {
    EXPECT_EQ(AddressOf(marked[i]), pushes[i].address) << marked[i];
    EXPECT_NE(marked[i].find("push"), std::string::npos) << marked[i];
  }
  EXPECT_NE(marked[1].find("ax"), std::string::npos) << marked[1];
  // A read per block, and per byte only in the block with the hole.
  EXPECT_LT(target.reads, 10000) << "the target was read " << target.reads << " times";
}

// Each walk reads the target afresh: code the program wrote after one Mark
// All shows in the next.
TEST(DisassMarkAll, ALaterMarkAllReadsWhatTheProgramWroteSince) {
  constexpr DWORD kWritten = 0x7000;
  constexpr BYTE kNop = 0x90, kPushAx = 0x50;
  disasm_test::FakeTarget target{0, std::vector<BYTE>(CMemAddrList::kMemoryEnd, kNop)};
  CDisassx86 disass(&target);
  g_pDisass = &disass;
  auto marks = [] {
    CMemAddrList list;
    FindRecord rec = Request("push", 0);
    std::vector<DWORD> addresses;
    DisassListLinesWithMatches(list, &rec, [&](int n) {
      DisassLine record;
      list.GetLine(n, record);
      addresses.push_back(AddressOf(std::string(record.text, static_cast<size_t>(record.length))));
      delete[] record.text;
    });
    return addresses;
  };
  EXPECT_EQ(marks(), std::vector<DWORD>{});
  target.Write(kWritten, kPushAx);
  EXPECT_EQ(marks(), std::vector<DWORD>{kWritten});
  g_pDisass = nullptr;
  g_pDisassTarget = nullptr;
}
