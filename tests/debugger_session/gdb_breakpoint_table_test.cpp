// The breakpoints of a gdb session by gdb's own numbers: a mark gdb put
// elsewhere moves there and is removed by its number, a refused one goes,
// one removed before gdb answered is deleted once it does, a mark moved by
// edits keeps its breakpoint, and one gdb put on another's line merges.
#include <gtest/gtest.h>

#include "debugger/session/gdb_breakpoint_table.h"

namespace {

constexpr auto kFile = "/work/shapes.cpp";

BreakpointAnswer Set(int number, int line) {
  BreakpointAnswer a;
  a.number = number;
  a.line = line;
  return a;
}

TEST(GdbBreakpointTable, AMarkGdbMovedIsRemovedByItsNumberWhereGdbPutIt) {
  GdbBreakpointTable table;
  table.Requested(kFile, 6);
  int deleted = -1;
  const BreakpointOutcome outcome = table.Answered(Set(6, 7), &deleted);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(outcome.kind, BreakpointOutcome::Kind::kPlaced);
  EXPECT_EQ(outcome.markedLine, 6);
  EXPECT_EQ(outcome.line, 7);
  EXPECT_EQ(table.Removed(kFile, 6), 0) << "no mark stands on line 6 any more";
  EXPECT_EQ(table.Removed(kFile, 7), 6);
  EXPECT_EQ(table.CountAt(kFile, 7), 0);
}

TEST(GdbBreakpointTable, ARefusedBreakpointLeavesNothing) {
  GdbBreakpointTable table;
  table.Requested(kFile, 18);
  BreakpointAnswer refused;
  refused.refusal = "No line 18 in file \"util.h\".";
  int deleted = -1;
  const BreakpointOutcome outcome = table.Answered(refused, &deleted);
  EXPECT_EQ(outcome.kind, BreakpointOutcome::Kind::kRefused);
  EXPECT_EQ(outcome.markedLine, 18);
  EXPECT_EQ(outcome.why, refused.refusal);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(table.CountAt(kFile, 18), 0);
}

TEST(GdbBreakpointTable, OneRemovedBeforeTheAnswerIsDeletedWhenItComes) {
  GdbBreakpointTable table;
  table.Requested(kFile, 10);
  table.Requested(kFile, 20);
  EXPECT_EQ(table.Removed(kFile, 10), 0);
  int deleted = 0;
  EXPECT_EQ(table.Answered(Set(3, 10), &deleted).kind, BreakpointOutcome::Kind::kNone);
  EXPECT_EQ(deleted, 3);
  // The next answer is the next request's.
  const BreakpointOutcome second = table.Answered(Set(4, 21), &deleted);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(second.markedLine, 20);
  EXPECT_EQ(second.line, 21);
  EXPECT_EQ(table.Removed(kFile, 21), 4);
}

// Lines typed above a breakpoint move its mark; gdb's breakpoint stays on
// the code it holds, and F9 on the moved mark removes it: no duplicates.
TEST(GdbBreakpointTable, EditsMoveTheMarkNotTheBreakpoint) {
  GdbBreakpointTable table;
  table.Requested(kFile, 12);
  int deleted = 0;
  table.Answered(Set(2, 12), &deleted);
  table.Moved(kFile, 12, 13);
  table.Moved(kFile, 13, 15);
  EXPECT_EQ(table.CountAt(kFile, 15), 1);
  EXPECT_EQ(table.CountAt(kFile, 12), 0);
  EXPECT_EQ(table.Removed(kFile, 15), 2);
  // Moved while gdb had not answered: the mark follows gdb's line by as
  // many lines as the edits moved it.
  table.Requested(kFile, 30);
  table.Moved(kFile, 30, 32);
  const BreakpointOutcome outcome = table.Answered(Set(5, 31), &deleted);
  EXPECT_EQ(outcome.markedLine, 32);
  EXPECT_EQ(outcome.line, 33);
}

TEST(GdbBreakpointTable, OneGdbPutOnAMarkedLineMergesWithIt) {
  GdbBreakpointTable table;
  table.Requested(kFile, 21);
  int deleted = 0;
  table.Answered(Set(2, 21), &deleted);
  table.Requested(kFile, 20);  // a blank line: gdb puts it on 21
  const BreakpointOutcome outcome = table.Answered(Set(3, 21), &deleted);
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(outcome.kind, BreakpointOutcome::Kind::kPlaced);
  EXPECT_EQ(outcome.markedLine, 20);
  EXPECT_EQ(outcome.line, 21);
  EXPECT_EQ(table.CountAt(kFile, 21), 1);
  EXPECT_EQ(table.Removed(kFile, 21), 2);
}

}  // namespace
