// How the disassembly window reads the board: each screen, page, jump and
// step back reads the target's code a block at a time (a board's memory is
// read through its driver, a call per read), and shows the board's bytes
// as they are at that moment: the same text a read per byte gives, across
// a block's edge, under a planted breakpoint and around bytes that cannot
// be read, and code the program wrote since the last screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/printinfo.h"
#include "tests/disasm_view/disview_fixture.h"
#include "tests/platform/afx/afx_test_support.h"

namespace disview_test {
namespace {

// The reads one operation on the window may make: a block or two of code
// and the block before, for the step back to a previous instruction.
constexpr int kHandfulOfReads = 6;
constexpr DWORD kMemory = CMemAddrList::kMemoryEnd;
constexpr DWORD kFar = 0x50000;
constexpr BYTE kPushAx = 0x50;
constexpr BYTE kInt3 = 0xCC;
// mov word [1234],5678 and two nops: eight bytes, three lines.
const std::vector<BYTE> kMovNop = {0xC7, 0x06, 0x34, 0x12, 0x78, 0x56, 0x90, 0x90};

class DisviewCodeReadsTest : public DisviewTest {
 protected:
  // A session over the whole megabyte, readable from address 0.
  void StartBoard(std::vector<BYTE> memory) {
    target = std::make_unique<disasm_test::FakeTarget>(0, std::move(memory));
    g_pDisassTarget = target.get();
    disass = std::make_unique<CDisassx86>(target.get());
    g_pDisass = disass.get();
    g_pMemAddrList = new CMemAddrList;
    g_pDisassBreakpoints = &breakpoints;
    view->OnInitialUpdate();
  }
  static std::vector<BYTE> MovNops() {
    std::vector<BYTE> memory;
    while (memory.size() < kMemory) memory.insert(memory.end(), kMovNop.begin(), kMovNop.end());
    return memory;
  }
  // The target's reads an operation and the paint after it make.
  int ReadsOf(const std::function<void()>& operation) {
    Pump();
    target->reads = 0;
    operation();
    Pump();
    return target->reads;
  }
  static bool IsCode(const std::string& line) {
    return line.find("mov") != std::string::npos || line.find("nop") != std::string::npos;
  }
  std::string ShownLine(int row) {
    EditLine* line = view->LineAt(view->m_nTopLine + row);
    return std::string(line->text, static_cast<size_t>(view->m_window.ContentLength(line)));
  }
  // The screen's rows as a read of the target per byte shows them, from
  // the top row's address on.
  std::vector<std::string> ReadPerByte(DWORD from, int rows) {
    std::vector<std::string> lines;
    char text[kDisassLineSize];
    for (int row = 0; row < rows; ++row) {
      from = disass->FormatLine(from, text);
      lines.emplace_back(text);
    }
    return lines;
  }
};

// Every operation that brings code onto the screen reads a handful of
// blocks, where it read the board once per byte of each instruction
// (hundreds of reads a screen).
TEST_F(DisviewCodeReadsTest, EachScreenReadsTheBoardAFewBlocksAtATime) {
  const struct {
    const char* operation;
    std::function<void()> run;
  } cases[] = {
      {"Go To an address", [this] { view->GoToAddress(kFar + 0x800); }},
      {"Page Down", [this] { Key(VK_NEXT); }},
      {"Page Up over lines never shown (a step back a line)", [this] { Key(VK_PRIOR); }},
      {"the line above the top (a step back)",
       [this] {
         Command(kCmdUp);
         Scroll(SB_LINEUP);
       }},
      {"the scroll box dragged to lines never shown",
       [this] { Scroll(SB_THUMBPOSITION, static_cast<UINT>(2 * kFar / 9)); }},
      {"the main frame's Go To (the line found, then shown at the top)",
       [this] { view->ShowLineAtTop(LineOf(kFar + 0x400)); }},
      {"Go To a screen across a block's edge", [this] { view->GoToAddress(kFar + 0x1000 - 0x10); }},
  };
  StartBoard(MovNops());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    // A fresh line source: no line listed yet.
    delete g_pMemAddrList;
    g_pMemAddrList = new CMemAddrList;
    ASSERT_TRUE(view->GoToAddress(kFar));
    const int reads = ReadsOf([&] { c.run(); });
    EXPECT_GE(reads, 1);
    EXPECT_LE(reads, kHandfulOfReads);
    EXPECT_TRUE(IsCode(ShownLine(0))) << ShownLine(0);
  }
}

// A print lays out the thousands of lines around the listed ones and draws
// a page: each reads the code a block at a time, far fewer reads than one
// per instruction's bytes.
TEST_F(DisviewCodeReadsTest, APrintReadsTheCodeAFewBlocksAtATime) {
  StartBoard(MovNops());
  // The lines listed lie around kFar only.
  delete g_pMemAddrList;
  g_pMemAddrList = new CMemAddrList;
  ASSERT_TRUE(view->GoToAddress(kFar));
  view->m_bPrintSelection = FALSE;
  CPrintInfo info;
  constexpr int kPageWidth = 600, kPageHeight = 400;
  const int reads = ReadsOf([&] { afx_test::PrintViewPage(view, info, 1, kPageWidth, kPageHeight); });
  CMemAddrEntry first, last;
  g_pMemAddrList->GetEntry(view->m_pageStarts.front().line, first);
  g_pMemAddrList->GetEntry(view->m_nPrintLastLine, last);
  ASSERT_GT(last.address, first.address + 0x1000);
  constexpr DWORD kBytesPerRead = 512;
  EXPECT_GE(reads, 1);
  EXPECT_LE(reads, static_cast<int>((last.address - first.address) / kBytesPerRead) + kHandfulOfReads);
}

// A screen that holds an instruction across a block's edge, a planted
// breakpoint and bytes the board cannot give shows what a read per byte
// shows: the instruction whole, the code the breakpoint replaced, and the
// unreadable bytes as before.
TEST_F(DisviewCodeReadsTest, AScreenShowsWhatAReadPerByteShows) {
  constexpr DWORD kTop = 0x1FFA;
  constexpr DWORD kAcross = 0x1FFF;      // push 1234, its last bytes in the next block
  constexpr DWORD kBreakpoint = 0x2002;  // push ax under a planted breakpoint
  constexpr DWORD kHole = 0x2009, kHoleEnd = 0x200C;
  std::vector<BYTE> memory(kMemory, 0x90);
  const BYTE across[] = {0x68, 0x34, 0x12};
  std::copy(std::begin(across), std::end(across), memory.begin() + kAcross);
  memory[kBreakpoint] = kInt3;
  std::copy(kMovNop.begin(), kMovNop.begin() + 6, memory.begin() + kBreakpoint + 1);
  StartBoard(memory);
  target->MakeUnreadable(kHole, kHoleEnd);
  breakpoints.saved[kBreakpoint] = {kPushAx};

  ASSERT_TRUE(view->GoToAddress(kTop));
  Pump();
  const int rows = view->GetLinesPerPage();
  ASSERT_GT(rows, 12);
  const std::vector<std::string> perByte = ReadPerByte(kTop, rows);
  for (int row = 0; row < rows; ++row) EXPECT_EQ(ShownLine(row), perByte[row]) << "row " << row;
  EXPECT_NE(ShownLine(5).find("push"), std::string::npos) << ShownLine(5);
  EXPECT_NE(ShownLine(6).find("push"), std::string::npos) << ShownLine(6);
  EXPECT_NE(ShownLine(6).find("ax"), std::string::npos) << ShownLine(6);
}

// The program writes its code between two screens: the next screen shows
// what it wrote, in the block the screen before read too, and so does a
// step back onto it.
TEST_F(DisviewCodeReadsTest, CodeWrittenBetweenTwoScreensShowsOnTheNext) {
  StartBoard(std::vector<BYTE>(kMemory, 0x90));
  ASSERT_TRUE(view->GoToAddress(kFar));
  Pump();
  const int rows = view->GetLinesPerPage();
  // A line past those the window holds: a nop a line from kFar on.
  const int beyond = view->m_window.Last() + 1 - view->m_nTopLine;
  const int line = view->m_nTopLine + beyond;
  target->Write(kFar + static_cast<DWORD>(beyond), kPushAx);
  while (view->m_nTopLine + rows <= line) Key(VK_NEXT);
  Pump();
  EXPECT_NE(ShownLine(line - view->m_nTopLine).find("push"), std::string::npos)
      << ShownLine(line - view->m_nTopLine);

  // Lines above the first one shown are made by a step back.
  target->Write(kFar - 2, kPushAx);
  ASSERT_TRUE(view->GoToAddress(kFar));
  Key(VK_PRIOR);
  Pump();
  EXPECT_NE(ShownLine(rows - 2).find("push"), std::string::npos) << ShownLine(rows - 2);
}

}  // namespace
}  // namespace disview_test
