/*
 * Tests breakpoint planting and the saved breakpoint lists. CBreakpointAddrList plants its
 * one-byte pattern into a fake target installed as g_pDebugAccess and keeps each overwritten byte
 * so it can put it back. The tests cover kinds sharing one entry, restoring bytes into buffers,
 * failing reads and writes with their message boxes, the board path, and planting by line from
 * Borland debug info installed as g_pDebugInterp. The remaining tests cover CBreakpoint file and
 * line matching, its "file …, line …" text, and the two-lines-per-breakpoint .bpl file that
 * CBreakpointList saves and loads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debugger/breakpoints/breakpoint_addr_list.h"
#include "debugger/breakpoints/breakpoint_list.h"
#include "debugger/breakpoints/breakpoint_text.h"
#include "debugger/session_globals.h"
#include "tests/debugger/boxes.h"
#include "tests/debugger/debug_info_helpers.h"
#include "tests/debugger/fake_target.h"
#include "tests/support/test_support.h"

using fixture::BorlandExe;

namespace {

// The single byte every list here plants; each list is built with length 1 and a pointer to it.
const uint8_t kInt3 = 0xCC;

class AddrListTest : public testing::Test {
 protected:
  // The byte at linear 0x10100 + i is 0x40 + i, so 1010:0005 holds 0x45 and any restored byte can
  // be told from its neighbours.
  void SetUp() override {
    // Code bytes 0x90 + offset, so every address has its own byte.
    for (uint32_t i = 0; i < 0x40; ++i) target.At(0x10100 + i) = uint8_t(0x40 + i);
    g_pDebugAccess = &target;
  }
  // Clears both globals so that no later test reaches this fixture's target or its interpreter
  // after they are gone.
  void TearDown() override {
    g_pDebugAccess = nullptr;
    g_pDebugInterp = nullptr;
  }
  // main at 1010:0000 (lines at 0, 5, A), helper at 1010:0010 (lines at
  // 10, 14, 20); helper is a language-4 function.
  void LoadProgram() {
    BorlandExe x;
    uint16_t seg = x.AddSegment(x.AddModule("m", 4), 0x10, 0, 0x40);
    x.AddLines(seg, "a.c", {{3, 0x00}, {4, 0x05}, {6, 0x0A}, {7, 0x10}, {8, 0x14}, {12, 0x20}});
    uint32_t fn = x.AddType(kTypeFunction, "", 0, 0);
    x.AddSymbol("main", fn, 0x10, 0x00);
    x.AddSymbol("helper", fn, 0x10, 0x10);
    interp = fixture::Load(x);
    g_pDebugInterp = interp.get();
  }
  // Reads fake memory directly rather than through the list, so it sees the planted bytes as they
  // are.
  uint8_t Code(uint16_t offset) { return target.At(0x10100 + offset); }

  fixture::FakeTarget target;
  std::unique_ptr<CDebugInterpBorland> interp;
};

// 1000:0105 and 1010:0005 are both linear 0x10105, so the list matches entries by linear address.
// The step-over kind joins the existing entry without a second write.
TEST_F(AddrListTest, KindsShareOnePlantedByte) {
  CBreakpointAddrList list(1, &kInt3);
  list.AddUserBreakpoint(CAddr(0x1010, 5));
  EXPECT_EQ(Code(5), kInt3);
  int writes = target.writes;
  list.Add(CAddr(0x1000, 0x105), BP_STEP_OVER, 0);  // the same linear address
  EXPECT_EQ(target.writes, writes) << "a second kind writes nothing";
  EXPECT_EQ(list.GetCount(), 1);
  list.RemoveKindsAt(CAddr(0x1010, 5), BP_STEP_OVER);
  EXPECT_EQ(Code(5), kInt3) << "the user breakpoint stays planted";
  EXPECT_TRUE(list.IsBreakpointSet(CAddr(0x1010, 5)));
  uint8_t* saved = nullptr;
  uint16_t length = 0;
  // A found entry returns 1 and hands over a copy that the caller frees with delete[].
  ASSERT_EQ(list.GetSavedBytes(CAddr(0x1010, 5), &saved, &length), 1);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(saved[0], 0x45);
  delete[] saved;
  list.RemoveUserBreakpoint(CAddr(0x1010, 5));
  EXPECT_EQ(Code(5), 0x45);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetSavedBytes(CAddr(0x1010, 5), &saved, &length), 0);
}

// A buffer read from target memory gets the program's own bytes back where
// entries are planted inside it; planted bytes outside stay out of it.
TEST_F(AddrListTest, SavedBytesGoBackIntoABufferReadOverThem) {
  // Entries at offsets 5 and B lie inside the buffer [4, C), while 2 and C lie outside it;
  // bytes[1] is offset 5, read while planted.
  constexpr uint32_t kFrom = 0x10104, kLength = 8;  // offsets 4 to B
  CBreakpointAddrList list(1, &kInt3);
  for (uint16_t offset : {2, 5, 0xB, 0xC}) list.AddUserBreakpoint(CAddr(0x1010, offset));
  uint8_t bytes[kLength];
  for (uint32_t i = 0; i < kLength; ++i) bytes[i] = target.At(kFrom + i);
  ASSERT_EQ(bytes[1], kInt3);
  list.RestoreSavedBytes(kFrom, kLength, bytes);
  // Every byte ends as 0x44 + i, including index 7 (offset B). The entries outside the buffer
  // leave it untouched.
  for (uint32_t i = 0; i < kLength; ++i) EXPECT_EQ(bytes[i], uint8_t(0x44 + i)) << i;
}

TEST_F(AddrListTest, RestoreAndReplantKeepTheEntry) {
  CBreakpointAddrList list(1, &kInt3);
  list.AddUserBreakpoint(CAddr(0x1010, 7));
  // RestoreOriginal writes the saved byte back but keeps the entry, so Replant can plant it again.
  // Both return 0 where no entry exists.
  EXPECT_EQ(list.RestoreOriginal(CAddr(0x1010, 7)), 1);
  EXPECT_EQ(Code(7), 0x47);
  EXPECT_EQ(list.Replant(CAddr(0x1010, 7)), 1);
  EXPECT_EQ(Code(7), kInt3);
  EXPECT_EQ(list.RestoreOriginal(CAddr(0x1010, 8)), 0);
  EXPECT_EQ(list.Replant(CAddr(0x1010, 8)), 0);
}

TEST_F(AddrListTest, FailedRestoreKeepsTheSavedBytes) {
  CBreakpointAddrList list(1, &kInt3);
  list.AddUserBreakpoint(CAddr(0x1010, 3));
  target.failWrites = true;
  int restore = 1;
  // RemoveKinds reports through restore whether the byte went back. On a failed write the entry
  // stays, so a later call can finish the removal.
  list.RemoveKinds(list.Find(CAddr(0x1010, 3)), BP_USER, restore);
  EXPECT_EQ(restore, 0);
  ASSERT_NE(list.Find(CAddr(0x1010, 3)), nullptr);
  target.failWrites = false;
  restore = 1;
  list.RemoveKinds(list.Find(CAddr(0x1010, 3)), BP_USER, restore);
  EXPECT_EQ(restore, 1);
  EXPECT_EQ(Code(3), 0x43);
  EXPECT_EQ(list.Find(CAddr(0x1010, 3)), nullptr);
}

// A breakpoint whose byte cannot be read is not planted, whatever kind or
// path asks for it, and the program's bytes stay as they were.
TEST_F(AddrListTest, AnUnreadableByteIsNeverPlanted) {
  // The expected texts are compared whole, so each path must show exactly one box.
  constexpr auto kNotRead =
      "[Error] No breakpoint was set at 1010:0005: the program's code there could not be read.\n";
  constexpr auto kFirstLineNotRead =
      "[Error] No breakpoint was set at 1010:0000: the program's code there could not be read.\n";
  LoadProgram();
  // A snapshot of the target, compared after each case to show nothing was written.
  const std::vector<uint8_t> before = target.memory;
  struct {
    const char* path;
    std::function<bool(CBreakpointAddrList&)> add;
    const char* told;
  } cases[] = {
      {"user", [](CBreakpointAddrList& l) { return l.AddUserBreakpoint(CAddr(0x1010, 5)); }, kNotRead},
      {"return", [](CBreakpointAddrList& l) { return l.AddReturnBreakpoint(CAddr(0x1010, 5)); }, kNotRead},
      {"program end", [](CBreakpointAddrList& l) { return l.AddProgramEndBreakpoint(CAddr(0x1010, 5)); },
       kNotRead},
      {"board", [](CBreakpointAddrList& l) { return l.AddWithContext(CAddr(0x1010, 5), 3); }, kNotRead},
      {"all lines", [](CBreakpointAddrList& l) { return l.PlantAtAllLines(); }, kFirstLineNotRead},
      {"function", [](CBreakpointAddrList& l) { return l.PlantInFunction(CAddr(0x1010, 5)); },
       kFirstLineNotRead},
      {"end points", [](CBreakpointAddrList& l) { return l.PlantEndPoints(); }, kFirstLineNotRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    {
      // The list lives in a block so its destructor runs before memory is compared; destruction
      // must write nothing either.
      CBreakpointAddrList list(1, &kInt3);
      target.failReads = true;
      fixture::ClearBoxes();
      // The line-based paths report 1010:0000, the first line, and the box text shows they report
      // nothing further.
      EXPECT_FALSE(c.add(list));
      EXPECT_EQ(fixture::BoxesShown(), c.told) << "told once";
      EXPECT_EQ(list.GetCount(), 0);
      target.failReads = false;
      // With reads working again, removing at an address that holds no entry must still write
      // nothing.
      list.RemoveKindsAt(CAddr(0x1010, 5), BP_ALL_KINDS);
    }
    EXPECT_TRUE(target.memory == before) << "the program's bytes stay as they were";
    EXPECT_EQ(target.writes, 0);
  }
}

TEST_F(AddrListTest, AnUnwritableBreakpointIsNotKeptAndTheRestoreFailureIsTold) {
  CBreakpointAddrList list(1, &kInt3);
  target.failWrites = true;
  fixture::ClearBoxes();
  // A failed write of the pattern leaves no entry, so nothing is later restored over a byte that
  // was never changed.
  EXPECT_FALSE(list.AddUserBreakpoint(CAddr(0x1010, 5)));
  EXPECT_EQ(
      fixture::BoxesShown(),
      "[Error] No breakpoint was set at 1010:0005: the breakpoint instruction could not be written there.\n");
  EXPECT_EQ(list.GetCount(), 0);
  target.failWrites = false;
  ASSERT_TRUE(list.AddUserBreakpoint(CAddr(0x1010, 5)));
  target.failWrites = true;
  constexpr auto kNotRestored =
      "[Error] The program's code under the breakpoint at 1010:0005 could not be written back; the "
      "breakpoint "
      "stays planted.\n";
  fixture::ClearBoxes();
  EXPECT_EQ(list.RestoreOriginal(CAddr(0x1010, 5)), 0);
  EXPECT_EQ(fixture::BoxesShown(), kNotRestored);
  fixture::ClearBoxes();
  // Removal meets the same write failure, shows the same box and keeps the entry with its saved
  // byte.
  list.RemoveUserBreakpoint(CAddr(0x1010, 5));
  EXPECT_EQ(fixture::BoxesShown(), kNotRestored);
  EXPECT_EQ(list.GetCount(), 1) << "the saved byte is kept";
  target.failWrites = false;
  list.RemoveKindsAt(CAddr(0x1010, 5), BP_ALL_KINDS);
  EXPECT_EQ(Code(5), 0x45);
  // Through the board: the board's own breakpoint goes again too.
  target.m_bThroughBoard = 1;
  target.failWrites = true;
  EXPECT_FALSE(list.AddWithContext(CAddr(0x1010, 6), 1));
  EXPECT_EQ(target.boardClears, std::vector<uint32_t>{0x10106});
}

// When the saved byte is itself the pattern, removal shows a fatal error box but still drops the
// entry.
TEST_F(AddrListTest, SavedBreakpointByteIsReportedAndStillWritten) {
  CBreakpointAddrList list(1, &kInt3);
  target.At(0x10109) = kInt3;  // the program's own int3
  list.AddUserBreakpoint(CAddr(0x1010, 9));
  fixture::ClearBoxes();
  list.RemoveUserBreakpoint(CAddr(0x1010, 9));
  std::string said = fixture::BoxesShown();
  EXPECT_NE(said.find("[Fatal Error] Unable to restore opcode!"), std::string::npos);
  EXPECT_EQ(list.GetCount(), 0);
}

// With m_bThroughBoard set, AddWithContext calls the board once with the linear address, the
// context and BP_BOARD, and the local byte is planted too.
TEST_F(AddrListTest, BoardSideBreakpointsGoThroughTheBoardFirst) {
  target.m_bThroughBoard = 1;
  CBreakpointAddrList list(1, &kInt3);
  list.AddWithContext(CAddr(0x1010, 2), 0x77);
  ASSERT_EQ(target.boardCalls.size(), 1u);
  EXPECT_EQ(target.boardCalls[0].linear, 0x10102u);
  EXPECT_EQ(target.boardCalls[0].context, 0x77);
  EXPECT_EQ(target.boardCalls[0].kinds, BP_BOARD);
  EXPECT_EQ(Code(2), kInt3);
}

TEST_F(AddrListTest, DestructionRestoresEverything) {
  {
    CBreakpointAddrList list(1, &kInt3);
    // Kinds 1 << off give 2, 4 and 8, one distinct kind for each address. The list's destructor
    // must restore all three bytes.
    for (uint16_t off : {1, 2, 3}) list.Add(CAddr(0x1010, off), uint16_t(1 << off), 0);
  }
  for (uint16_t off : {1, 2, 3}) EXPECT_EQ(Code(off), 0x40 + off);
}

TEST_F(AddrListTest, PlantsAtLinesOfTheProgramAndOfAFunction) {
  LoadProgram();
  CBreakpointAddrList list(1, &kInt3);
  // Plants a trace-kind entry at each of the six line offsets, and RemoveAllOfKind(BP_TRACE) takes
  // all six out again.
  list.PlantAtAllLines();
  EXPECT_EQ(list.GetCount(), 6);
  list.RemoveAllOfKind(BP_TRACE);
  EXPECT_EQ(list.GetCount(), 0);
  for (uint16_t off : {0x00, 0x05, 0x0A, 0x10, 0x14, 0x20}) EXPECT_EQ(Code(off), 0x40 + off);

  // Offset 0x06 lies in main, whose lines at 0, 5 and A get entries; helper's line at 0x10 does
  // not.
  list.PlantInFunction(CAddr(0x1010, 0x06));  // inside main: 0 to 10
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_FALSE(list.Find(CAddr(0x1010, 0x10)));
  list.AddReturnBreakpoint(CAddr(0x1010, 0x14));
  list.AddReturnBreakpoint(CAddr(0x1010, 0x05));
  // Return breakpoints outside main are dropped: 0x14 in helper goes, while 0x05 in main stays.
  list.RemoveOutsideFunction(CAddr(0x1010, 0x06), BP_RETURN);
  EXPECT_FALSE(list.Find(CAddr(0x1010, 0x14)));
  EXPECT_TRUE(list.Find(CAddr(0x1010, 0x05)));

  // Entries go at both function starts. At 0x10 the end point is the only kind, while 0x00 also
  // holds the trace kind planted above.
  list.PlantEndPoints();  // language 4: both functions' starts
  EXPECT_TRUE(list.IsEndPointOnly(CAddr(0x1010, 0x10)));
  EXPECT_FALSE(list.IsEndPointOnly(CAddr(0x1010, 0x00)));
  EXPECT_TRUE(list.IsEndPoint(CAddr(0x1010, 0x00)));
  EXPECT_FALSE(list.IsEndPoint(CAddr(0x1010, 0x05)));
}

// Equality is case-sensitive on file names, treats '\\' and '/' as the same separator and needs
// equal lines. FindBreakpoint uses the same rule.
TEST(Breakpoint, FileNamesMatchAsDocumentsDo) {
  struct {
    CBreakpoint a, b;
    bool equal;
  } cases[] = {
      {{"/p/Main.c", 3}, {"/p/Main.c", 3}, true},
      {{"/p/Main.c", 3}, {"/p/MAIN.C", 3}, false},  // two files on Linux
      {{"C:/p/Main.c", 3}, {"c:/P/main.C", 3}, false},
      {{"C:\\p\\Main.c", 3}, {"C:/p/Main.c", 3}, true},  // either separator
      {{"main.c", 3}, {"main.c", 4}, false},
      {{"main.c", 3}, {"main.h", 3}, false},
  };
  for (auto& c : cases) EXPECT_EQ(c.a.IsEqual(c.b), c.equal) << c.a.file.str() << " " << c.b.file.str();
  CBreakpointList list;
  list.AddTail(CBreakpoint("/p/Main.c", 7));
  EXPECT_EQ(list.FindBreakpoint(CBreakpoint("/p/MAIN.C", 7)), nullptr);
  EXPECT_NE(list.FindBreakpoint(CBreakpoint("/p/Main.c", 7)), nullptr);
}

TEST(Breakpoint, ListTextSurvivesCommasInFileNames) {
  constexpr int kWideLine = 70000;
  for (const char* name : {"main.c", "/p/a, b.c", "/x/file q, line 9.c", "my file.c"}) {
    for (int line : {42, kWideLine}) {
      CBreakpoint bp(name, line), back;
      CString text = BreakpointListText(bp);
      ASSERT_TRUE(ParseBreakpointListText(text, back)) << text.str();
      EXPECT_EQ(back.file.str(), name);
      EXPECT_EQ(back.line, line);
    }
  }
  EXPECT_EQ(BreakpointListText(CBreakpoint("a.c", 5)).str(), "file a.c, line 5");
  CBreakpoint bp;
  // Rejected: empty text, a missing name or line part, a non-numeric or empty line, and a line one
  // past the int range.
  for (const char* bad :
       {"", "file a.c", "a.c, line 5", "file a.c, line x", "file a.c, line 2147483648", "file a.c, line "})
    EXPECT_FALSE(ParseBreakpointListText(bad, bp)) << bad;
}

TEST(BreakpointFile, SaveWritesTwoLinesEachAndEmptiesTheList) {
  std::string dir = mirt_test::MakeTempDir("bpl");
  std::string project = dir + "/proj.kpj";
  CBreakpointList list;
  list.AddTail(CBreakpoint("/src/a.c", 3));
  list.AddTail(CBreakpoint("/src/b.c", 10));
  list.AddTail(CBreakpoint("/src/a.c", 65535));
  // Saving writes each breakpoint as a name line and a line-number line next to the project, then
  // empties the list, as the next check shows.
  ASSERT_TRUE(list.SaveBreakpoints(project.c_str()));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(mirt_test::ReadFile(dir + "/proj.bpl"), "/src/a.c\n3\n/src/b.c\n10\n/src/a.c\n65535\n");
  list.LoadBreakpoints(project.c_str());
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetTail().line, 65535);
  EXPECT_EQ(list.GetHead().file.str(), "/src/a.c");
  list.RemoveAll();
  ASSERT_TRUE(list.SaveBreakpoints(project.c_str()));
  EXPECT_EQ(mirt_test::ReadFile(dir + "/proj.bpl"), "") << "an empty list deletes the file";
  list.LoadBreakpoints(project.c_str());
  EXPECT_TRUE(list.IsEmpty());
}

// Saving into a missing folder returns false, keeps the list and shows a box that starts with the
// fixed prefix and names the path.
TEST(BreakpointFile, AFailedSaveIsReportedAndKeepsTheList) {
  std::string project = mirt_test::MakeTempDir("bplfail") + "/no/such/folder/p.kpj";
  CBreakpointList list;
  list.AddTail(CBreakpoint("/src/a.c", 3));
  fixture::ClearBoxes();
  EXPECT_FALSE(list.SaveBreakpoints(project.c_str()));
  EXPECT_EQ(list.GetCount(), 1);
  std::string said = fixture::BoxesShown();
  EXPECT_EQ(said.rfind("[MIRT] The breakpoints could not be saved: ", 0), 0u) << said;
  EXPECT_NE(said.find("no/such/folder"), std::string::npos) << said;
}

TEST(BreakpointFile, ReadsWhatOtherWritersLeft) {
  struct {
    std::string text;
    std::vector<std::pair<std::string, int>> loaded;
  } cases[] = {
      {"a.c\n5\nb.c", {{"a.c", 5}, {"b.c", 0}}},                                 // last pair without its line
      {"a.c\n5\n\n", {{"a.c", 5}}},                                              // trailing empty line
      {"\n7\nb.c\n8\n", {{"b.c", 8}}},                                           // empty name skipped
      {"a.c\r\n12\r\n", {{"a.c", 12}}},                                          // CR LF line ends
      {"a.c\n 9x\nb.c\nzz\n", {{"a.c", 9}, {"b.c", 0}}},                         // atoi conversion
      {std::string("a.c\n1\n\0x.c\n2\n", 13), {{"a.c", 1}}},                     // a name ends at NUL
      {"a.c\n70000\nb.c\n2147483647\n", {{"a.c", 70000}, {"b.c", 2147483647}}},  // full width
      {"a.c\n2147483648\nb.c\n-3\n", {{"a.c", 0}, {"b.c", 0}}},  // beyond an int, negative: unknown
  };
  std::string dir = mirt_test::MakeTempDir("bplread");
  for (auto& c : cases) {
    mirt_test::WriteFile(dir + "/p.bpl", c.text);
    CBreakpointList list;
    // Loading for p.kpj reads p.bpl, the file each case has just written.
    list.LoadBreakpoints((dir + "/p.kpj").c_str());
    ASSERT_EQ(list.GetCount(), int(c.loaded.size())) << c.text;
    POSITION pos = list.GetHeadPosition();
    for (auto& [file, line] : c.loaded) {
      const CBreakpoint& bp = list.GetNext(pos);
      EXPECT_EQ(bp.file.str(), file);
      EXPECT_EQ(bp.line, line);
    }
  }
}

// A list file as the 16-bit writer left it reads as it did then, and is
// written back the same.
TEST(BreakpointFile, AListWrittenBeforeReadsAsBefore) {
  constexpr auto kWrittenBefore =
      "/work/app/main.c\n1\n/work/app/main.c\n32767\n/work/app/io.c\n32768\n"
      "/work/app/io.c\n65535\n";
  const std::vector<std::pair<std::string, int>> kRead = {{"/work/app/main.c", 1},
                                                          {"/work/app/main.c", 32767},
                                                          {"/work/app/io.c", 32768},
                                                          {"/work/app/io.c", 65535}};
  CBreakpointList list;
  list.AppendFromText(kWrittenBefore);
  ASSERT_EQ(list.GetCount(), int(kRead.size()));
  POSITION pos = list.GetHeadPosition();
  for (auto& [file, line] : kRead) {
    const CBreakpoint& bp = list.GetNext(pos);
    EXPECT_EQ(bp.file.str(), file);
    EXPECT_EQ(bp.line, line);
  }
  EXPECT_EQ(list.ToText(), kWrittenBefore);
}

TEST(BreakpointFile, PathTakesTheProjectsExtensionOff) {
  struct {
    const char* project;
    const char* list;
  } cases[] = {
      {"/p/proj.kpj", "/p/proj.bpl"},
      {"/p/proj", "/p/proj.bpl"},
      {"/p.d/proj", "/p.d/proj.bpl"},
      {"c:\\p\\a.b.kpj", "c:\\p\\a.b.bpl"},
  };
  // Only the extension of the last path part is replaced, so "/p.d/proj" keeps its directory's dot
  // and "a.b.kpj" loses only ".kpj".
  for (auto& c : cases) EXPECT_EQ(CBreakpointList::ListFilePath(c.project), c.list);
}

}  // namespace
