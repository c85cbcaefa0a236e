// The watch windows through the layer's messages: value texts becoming
// rows and members, answers matched to their requests, register texts,
// the Delete key, and edits that become assignments.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/bars/variable_control_bar.h"
#include "debugger/eval/eval_8086regs.h"
#include "debugger/session/debugger_gdb.h"
#include "debugger/session/frame_messages.h"
#include "debugger/session_globals.h"
#include "framework/sec_docking.h"
#include "platform/afx/afx.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/message.h"
#include "tests/debugger/fake_target.h"
#include "tests/debugger_ui/dialog_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_support.h"

namespace {

// Records what the watch windows asked for.
class RecordingRequester : public CWatchRequester {
 public:
  // Each request is kept with its item in call order, and tests compare the whole list, so both
  // order and count matter; a null item marks a request for a new watch rather than for an
  // existing row.
  void RequestWatchValue(const char* name, HTREEITEM node) override { requests.push_back({name, node}); }
  // Left empty so that the only requests seen are those the bars send through RequestWatchValue,
  // including those from the bar's own RefreshAll.
  void RefreshAll() override {}
  std::vector<std::pair<std::string, HTREEITEM>> requests;
};

// An evaluator that records its assignments.
class RecordingEval : public CEval8086Regs {
 public:
  // Keeps the expression text and the number the bar parsed from the typed text (for example
  // "0x10" arrives as 16.0); the address argument is not recorded.
  void Write(const char* text, const CAddr*, double value) override { writes.push_back({text, value}); }
  std::vector<std::pair<std::string, double>> writes;
};

class WatchApp : public CWinApp {
 public:
  WatchApp() : CWinApp("WatchBarTest") {}
};

// Takes a debugger's refusals of assignments as the IDE's frame does: to
// the Variable bar.
class WatchFrame : public CFrameWnd {
 public:
  explicit WatchFrame(CVariableControlBar* variables) : m_variables(variables) {}
  // Only WM_ASSIGN_REFUSED is taken here; wParam carries an int and lParam a C string, both handed
  // to the Variable bar unchanged. Every other message goes to the default frame handling.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_ASSIGN_REFUSED) return CFrameWnd::WindowProc(message, wParam, lParam);
    m_variables->AssignRefused(int(wParam), reinterpret_cast<const char*>(lParam));
    return 0;
  }

 private:
  // Points at the fixture's Variable bar; the frame does not own it.
  CVariableControlBar* m_variables;
};

// A stand-in gdb that refuses the assignments whose command starts with
// "set var REFUSED" with gdb's words, and answers assignments only once
// "<itself>.release" exists, so that a test's edits all reach it before it
// answers the first.
constexpr auto kRefusingGdb =
    "#!/bin/sh\n"
    "printf '(gdb) '\n"
    "while IFS= read -r line; do\n"
    "  case \"$line\" in\n"
    "    'set var REFUSED'*) answer='Left operand of assignment is not an lvalue.\\n' ;;\n"
    "    'set var '*) answer='' ;;\n"
    "    q) exit 0 ;;\n"
    "    *) printf '(gdb) '; continue ;;\n"
    "  esac\n"
    "  while [ ! -e \"$0.release\" ]; do sleep 0.02; done\n"
    "  printf \"$answer(gdb) \"\n"
    "done\n";
// The text a cell is expected to hold for a refused assignment: "not set: " followed by the
// script's answer without its newline.
constexpr auto kRefusal = "not set: Left operand of assignment is not an lvalue.";

class WatchBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dbgui_test::EnsureApp();
    // Made on the first SetUp and kept for every later test in the process; the function-local
    // static means it is created only once.
    static WatchApp* app = new WatchApp;
    (void)app;
    // Cleared here so that each test sees only the message boxes it caused itself.
    plat::ClearMessageBoxRecords();
    frame_ = new WatchFrame(&variables_);
    // The frame must exist before the bars, since both are created as its children and docked into
    // it.
    ASSERT_TRUE(frame_->Create(nullptr, "Watch", WS_OVERLAPPEDWINDOW, CRect(0, 0, 480, 360)));
    // Docking is enabled on the frame before any bar is docked to one of its sides.
    SECEnableDocking(frame_, CBRS_ALIGN_ANY);
    variables_.SetName("Variable");
    ASSERT_TRUE(variables_.Create(frame_, "Variable", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, SECBAR_GRIPPER,
                                  kVariableBarId));
    registers_.SetName("Register");
    ASSERT_TRUE(registers_.Create(frame_, "Register", WS_CHILD | WS_VISIBLE | CBRS_RIGHT, SECBAR_GRIPPER,
                                  kRegisterBarId));
    // Both bars get the same docked sizes and may dock on any side.
    for (SECControlBar* bar :
         {static_cast<SECControlBar*>(&variables_), static_cast<SECControlBar*>(&registers_)}) {
      bar->m_szHorzDock = CSize(400, 160);
      bar->m_szVertDock = CSize(180, 300);
      bar->EnableDocking(CBRS_ALIGN_ANY);
    }
    frame_->DockControlBar(&variables_, AFX_IDW_DOCKBAR_BOTTOM);
    frame_->DockControlBar(&registers_, AFX_IDW_DOCKBAR_RIGHT);
    // Only the Variable bar gets the recording evaluator; the Register bar assigns through its
    // register mode instead.
    variables_.SetFrameRequester(&requester_);
    variables_.SetEvaluator(&eval_);
    registers_.SetFrameRequester(&requester_);
    // Showing, laying out and pumping lets the messages sent during creation be handled before a
    // test starts editing or reading rows.
    frame_->ShowWindow(SW_SHOW);
    frame_->RecalcLayout();
    PumpWaitingMessages();
  }
  void TearDown() override {
    // The globals are cleared before gdb_ is reset, so nothing global is left pointing at a
    // destroyed debugger or at a test's local FakeTarget.
    g_pDebugAccess = nullptr;
    g_pCurrentDebugger = nullptr;
    gdb_.reset();
    frame_->DestroyWindow();
    PumpWaitingMessages();
  }

  CVariableTree& Tree() { return variables_.m_tree; }
  // The children of an item as "name=value" texts.
  std::vector<std::string> Members(CVariableTree& tree, HTREEITEM item) {
    std::vector<std::string> out;
    for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
      out.push_back(std::string(tree.GetItemText(c)) + "=" + std::string(tree.ValueOf(c)));
    return out;
  }
  // Looks only in the list of watched expressions and returns null when the name is not there, so
  // callers assert on the result before using it.
  HTREEITEM Find(CVariableTree& tree, const char* name) {
    CExpressionEntry* e = tree.Variables().FindByName(name);
    return e ? e->node : nullptr;
  }
  // Edits a cell as a person does: the in-place edit, a text, Enter.
  void EditCell(CVariableTree& tree, HTREEITEM item, int column, const char* text) {
    // The item is made visible first because FindRow gives a negative row for an item that is not
    // shown, which the next assertion turns into a failure.
    tree.EnsureVisible(item);
    const int row = tree.FindRow(item);
    // An ASSERT inside this void helper returns only from the helper, not from the calling test.
    ASSERT_GE(row, 0);
    CEdit* edit = tree.EditLabel(row, column);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(text);
    // Return in the in-place edit commits the text, which starts the assignment or the rename.
    SendMessage(edit->m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
  }

  // A host session whose gdb refuses the assignments "set var <refused>...";
  // it answers once Release is called.
  void StartRefusingGdb(const std::string& refused) {
    // The script holds "REFUSED" once; replacing its 7 letters with, say, "s.a = 3" makes the
    // pattern 'set var s.a = 3'*, so "set var s.a = 3" is refused while "set var s.a = 4" gets an
    // empty answer. Lines that are not assignments get a prompt at once, and "q" ends the script.
    std::string script = kRefusingGdb;
    script.replace(script.find("REFUSED"), 7, refused);
    gdbPath_ = mirt_test::WriteFile(mirt_test::MakeTempDir("refusing_gdb") + "/gdb", script);
    ASSERT_EQ(chmod(gdbPath_.c_str(), 0755), 0);
    {
      // The variable is set only while the debugger is constructed, which is when it starts the
      // script in place of a real gdb.
      const mirt_test::ScopedEnv standIn("MIRT_GDB", gdbPath_);
      gdb_ = std::make_unique<CDebuggerGDB>("/nonexistent/prog", frame_->m_hWnd, &sessionActive_);
    }
    g_pCurrentDebugger = gdb_.get();
    // The evaluator set in SetUp is cleared, and the refusal tests then expect their assignments
    // to reach gdb instead of eval_.
    variables_.SetEvaluator(nullptr);
  }
  // The script's waiting loop ends once this file exists; from then on every assignment is
  // answered at once.
  void Release() { mirt_test::WriteFile(gdbPath_ + ".release", ""); }
  // Lets gdb answer and takes every answer.
  void ReleaseAndTakeAnswers() {
    Release();
    // Waits until SilentForMs reports 0, then pumps once more so that messages posted by then,
    // such as WM_ASSIGN_REFUSED, reach the frame.
    ASSERT_TRUE(PumpUntil([&] { return gdb_->SilentForMs() == 0; }));
    PumpWaitingMessages();
  }
  // Pumps until `ready` holds, at most 20 s.
  static bool PumpUntil(const std::function<bool()>& ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Returns false after 20 s without `ready` holding; the 2 ms sleep keeps the loop from
    // spinning while it waits.
    while (!ready()) {
      if (std::chrono::steady_clock::now() > end) return false;
      PumpWaitingMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Distinct ids for the two bars, passed to Create.
  static constexpr UINT kVariableBarId = 0xE810, kRegisterBarId = 0xE811;
  CFrameWnd* frame_ = nullptr;
  // The Variable bar asks for a refresh after each edit and assigns through its evaluator; the
  // Register bar never refreshes and assigns registers on the target.
  CVariableControlBar variables_{WatchRefresh::kAfterEdit, WatchAssign::kEvaluator};
  CVariableControlBar registers_{WatchRefresh::kNone, WatchAssign::kRegisters};
  RecordingRequester requester_;
  RecordingEval eval_;
  std::string gdbPath_;
  // Passed to the debugger by address; since gdb_ is declared after it, gdb_ is destroyed first.
  int sessionActive_ = 0;
  // Reset in TearDown and between the iterations of tests that start more than one session.
  std::unique_ptr<CDebuggerGDB> gdb_;
};

TEST_F(WatchBarTest, StructuresAndArraysBecomeMembers) {
  // A structure's own row gets an empty value and its members become child rows, nested structures
  // included; "{}" becomes the text "<empty>".
  Tree().SetValue("s", "{a = 1, b = {c = 2, d = 3}}", "struct S", nullptr);
  Tree().SetValue("arr", "{4, 5, 6}", "int [3]", nullptr);
  Tree().SetValue("empty", "{}", "struct E", nullptr);
  HTREEITEM s = Find(Tree(), "s");
  ASSERT_TRUE(s);
  EXPECT_EQ(std::string(Tree().ValueOf(s)), "");
  EXPECT_EQ(Members(Tree(), s), (std::vector<std::string>{"a=1", "b="}));
  HTREEITEM b = Tree().GetNextSiblingItem(Tree().GetChildItem(s));
  EXPECT_EQ(Members(Tree(), b), (std::vector<std::string>{"c=2", "d=3"}));
  EXPECT_EQ(Members(Tree(), Find(Tree(), "arr")), (std::vector<std::string>{"[0]=4", "[1]=5", "[2]=6"}));
  EXPECT_EQ(std::string(Tree().ValueOf(Find(Tree(), "empty"))), "<empty>");
  // A member's expression is built from its parents: the name "s", then ".b", then ".c"; an
  // element adds its index in brackets.
  EXPECT_EQ(std::string(Tree().ExpressionOf(Tree().GetChildItem(b))), "s.b.c");
  EXPECT_EQ(std::string(Tree().ExpressionOf(Tree().GetChildItem(Find(Tree(), "arr")))), "arr[0]");
  // The shown rows read their values from the items.
  Tree().ExpandAll(nullptr);
  std::vector<std::string> rows;
  for (int r = 0; r < Tree().GetItemCount(); ++r) {
    // 64 characters is enough for every value text in this test.
    char text[64] = {};
    Tree().GetItemText(r, CVariableTree::kValueColumn, text, sizeof text);
    rows.push_back(text);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"", "1", "", "2", "3", "", "4", "5", "6", "<empty>"}));
  dbgui_test::SavePicture(frame_->m_hWnd, "watch_bars");
}

// What gdb prints of a C++ struct: the vector's text and its elements;
// a shorter vector next time takes its lost rows away; a text the reader
// cannot take apart shows whole, with no box.
TEST_F(WatchBarTest, CppValuesShowAsGdbPrintsThemWithoutABox) {
  // The vector member's value becomes the text before " = {", and its elements become children
  // numbered from [0].
  Tree().SetValue("bag", "{id = 1, items = std::vector of length 3, capacity 4 = {1, 2, 3}, name = \"bag\"}",
                  "struct Bag", nullptr);
  HTREEITEM bag = Find(Tree(), "bag");
  ASSERT_TRUE(bag);
  EXPECT_EQ(Members(Tree(), bag),
            (std::vector<std::string>{"id=1", "items=std::vector of length 3, capacity 4", "name=\"bag\""}));
  HTREEITEM items = Tree().GetNextSiblingItem(Tree().GetChildItem(bag));
  EXPECT_EQ(Members(Tree(), items), (std::vector<std::string>{"[0]=1", "[1]=2", "[2]=3"}));
  // The same type with the existing item updates in place: the items row stays and its two extra
  // element rows are removed.
  Tree().SetValue("bag", "{id = 1, items = std::vector of length 1, capacity 4 = {7}, name = \"bag\"}",
                  "struct Bag", bag);
  EXPECT_EQ(Members(Tree(), items), (std::vector<std::string>{"[0]=7"}));
  // A value in braces that is not a member list, like this function value, is shown whole and gets
  // no children.
  Tree().SetValue("f", "{int (int)} 0x555555555289 <sq(int)>", "int (int)", nullptr);
  Tree().SetValue("odd", "{a = 1; b", "", nullptr);
  EXPECT_EQ(std::string(Tree().ValueOf(Find(Tree(), "f"))), "{int (int)} 0x555555555289 <sq(int)>");
  EXPECT_EQ(Tree().GetChildItem(Find(Tree(), "f")), nullptr);
  EXPECT_EQ(std::string(Tree().ValueOf(Find(Tree(), "odd"))), "{a = 1; b");
  // None of these texts may raise a message box.
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
}

// An array cut at gdb's print limit ends in a row that, by a double click
// or Return, watches the next elements; their rows keep the array's
// indices and name the array's own elements.
TEST_F(WatchBarTest, TheRestOfACutArrayIsWatchedFromItsLastRow) {
  std::string text = "{";
  // Builds "{0, 1, ..., 199...}": 200 elements, where the "..." after the last one marks the text
  // as cut.
  for (int i = 0; i < 200; ++i) text += std::to_string(i) + (i + 1 < 200 ? ", " : "...}");
  Tree().SetValue("big", text.c_str(), "int [10000]", nullptr);
  HTREEITEM big = Find(Tree(), "big");
  std::vector<std::string> rows = Members(Tree(), big);
  // The 200 elements plus one more row for the rest of the array.
  ASSERT_EQ(rows.size(), 201u);
  EXPECT_EQ(rows[199], "[199]=199");
  EXPECT_EQ(rows[200], std::string("[200...]=") + CVariableTree::kMoreValueText);
  HTREEITEM more = Tree().GetChildItem(big);
  while (Tree().GetNextSiblingItem(more)) more = Tree().GetNextSiblingItem(more);
  // The rest starts at 200; the type gives 10000 elements, leaving 9800, which is more than the
  // 200 of the print limit, so the range is "@200".
  EXPECT_EQ(std::string(Tree().MoreRowExpression(more)), "big[200]@200");
  Tree().EnsureVisible(more);
  Tree().SelectItem(more);
  // Return on the more row asks the requester for the range with a null item, so the answer
  // becomes a new watch rather than replacing the array's row.
  SendMessage(Tree().m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
  ASSERT_EQ(requester_.requests.size(), 1u);
  EXPECT_EQ(requester_.requests[0], std::make_pair(std::string("big[200]@200"), HTREEITEM(nullptr)));
  // "0 <repeats 198 times>" becomes one row covering 202 to 202+198-1=399, and the rows keep the
  // array's own indices starting at 200.
  Tree().SetValue("big[200]@200", "{200, 201, 0 <repeats 198 times>}", "int [200]", nullptr);
  HTREEITEM range = Find(Tree(), "big[200]@200");
  EXPECT_EQ(Members(Tree(), range),
            (std::vector<std::string>{"[200]=200", "[201]=201", "[202..399]=0 <repeats 198 times>"}));
  EXPECT_EQ(std::string(Tree().ExpressionOf(Tree().GetChildItem(range))), "big[200]");
}

// The rest of a cut array is asked for up to the array's end, where its
// type text (of the array, or of the structure holding it) or a
// container's value text tells its length: never elements past it.
TEST_F(WatchBarTest, TheRestOfACutArrayStopsAtTheArraysEnd) {
  std::string cut = "{";
  for (int i = 0; i < 200; ++i) cut += std::to_string(i) + (i + 1 < 200 ? ", " : "...}");
  struct Case {
    const char* name;
    std::string value;
    const char* type;
    std::vector<const char*> path;  // the items from the watched one to the cut array
    const char* expected;
  };
  // The remaining length is the array's length minus the 200 shown, capped by the print limit: 300
  // leaves 100, 400 leaves 200 (the cap), arr[250] leaves 50, the inner [230] leaves 30, x[210]
  // leaves 10, and a vector of length 205 leaves 5; with no type the cap of 200 is used.
  const Case cases[] = {
      {"big", cut, "int [300]", {}, "big[200]@100"},
      {"big", cut, "int [400]", {}, "big[200]@200"},
      {"s",
       "{a = 1, arr = " + cut + "}",
       "struct S {int a;int arr[250];char c[3];}",
       {"arr"},
       "s.arr[200]@50"},
      {"rows", "{" + cut + ", {1}}", "int [2][230]", {"[0]"}, "rows[0][200]@30"},
      {"ss",
       "{{in = {x = " + cut + "}}}",
       "struct T {struct {int x[210];} in;} [1]",
       {"[0]", "in", "x"},
       "ss[0].in.x[200]@10"},
      {"v", "std::vector of length 205, capacity 256 = " + cut, "std::vector<int>", {}, "v[200]@5"},
      {"p", cut, "", {}, "p[200]@200"},  // length unknown: gdb's print limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree().SetValue(c.name, c.value.c_str(), c.type, nullptr);
    HTREEITEM array = Find(Tree(), c.name);
    // Walks down from the watched item by row text, one path step per level, to the array that was
    // cut.
    for (const char* step : c.path) {
      HTREEITEM child = Tree().GetChildItem(array);
      while (child && std::string(Tree().GetItemText(child)) != step)
        child = Tree().GetNextSiblingItem(child);
      ASSERT_TRUE(child) << step;
      array = child;
    }
    HTREEITEM more = Tree().GetChildItem(array);
    while (Tree().GetNextSiblingItem(more)) more = Tree().GetNextSiblingItem(more);
    EXPECT_EQ(std::string(Tree().MoreRowExpression(more)), c.expected);
    Tree().EnsureVisible(more);
    Tree().SelectItem(more);
    // Cleared so that each case checks only its own single request.
    requester_.requests.clear();
    SendMessage(Tree().m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_EQ(requester_.requests.size(), 1u);
    EXPECT_EQ(requester_.requests[0].first, c.expected);
  }
}

TEST_F(WatchBarTest, TheNameColumnIsTitledWithTheBarsName) {
  EXPECT_EQ(std::string(Tree().GetColumnHeading(CVariableTree::kNameColumn)), "Variable");
  EXPECT_EQ(std::string(Tree().GetColumnHeading(CVariableTree::kValueColumn)), "Value");
  // With an empty bar name the heading falls back to "Name".
  variables_.SetName("");
  EXPECT_EQ(std::string(Tree().GetColumnHeading(CVariableTree::kNameColumn)), "Name");
}

TEST_F(WatchBarTest, AnUnchangedTypeKeepsTheItemsANewTypeReplacesThem) {
  Tree().SetValue("s", "{a = 1, b = 2}", "struct S", nullptr);
  HTREEITEM s = Find(Tree(), "s");
  HTREEITEM a = Tree().GetChildItem(s);
  Tree().Expand(s, TVE_EXPAND);
  // The same type keeps the child items, the same handles, and the expansion, and only their
  // values change.
  Tree().SetValue("s", "{a = 7, b = 8}", "struct S", s);
  EXPECT_EQ(Tree().GetChildItem(s), a);
  EXPECT_TRUE(Tree().IsItemExpanded(s));
  EXPECT_EQ(Members(Tree(), s), (std::vector<std::string>{"a=7", "b=8"}));
  // A different type replaces the members: the old child handle is no longer valid.
  Tree().SetValue("s", "{x = 1}", "struct T", s);
  EXPECT_FALSE(Tree().IsValidHandle(a));
  EXPECT_EQ(Members(Tree(), s), (std::vector<std::string>{"x=1"}));
}

TEST_F(WatchBarTest, AnswersGoToTheirOwnRequestsInOrder) {
  // Pending requests are answered first in, first out; a request with a null item makes a new row
  // named by its expression when its answer comes.
  variables_.AddPendingRequest("missing", nullptr);
  variables_.AddPendingRequest("colour", nullptr);
  variables_.AddPendingRequest("flag", nullptr);
  variables_.OnWatchValue("<not defined>", "");
  variables_.OnWatchValue("RED", "enum col {RED, GREEN}");
  variables_.OnWatchValue("true", "bool");
  // The fourth answer has no request left and adds no row, so the count stays 3.
  variables_.OnWatchValue("99", "int");  // nothing pending: ignored
  EXPECT_EQ(std::string(Tree().ValueOf(Find(Tree(), "missing"))), "<not defined>");
  EXPECT_EQ(std::string(Tree().ValueOf(Find(Tree(), "colour"))), "RED");
  EXPECT_EQ(std::string(Tree().ValueOf(Find(Tree(), "flag"))), "true");
  EXPECT_EQ(Tree().Variables().GetCount(), 3);
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
}

TEST_F(WatchBarTest, RefreshAsksForEveryExpressionWithItsItem) {
  Tree().SetValue("x", "1", "int", nullptr);
  Tree().SetValue("y", "2", "int", nullptr);
  // The bar's own RefreshAll sends one request per watched expression, in row order, each with its
  // item.
  variables_.RefreshAll();
  const std::vector<std::pair<std::string, HTREEITEM>> asked = {{"x", Find(Tree(), "x")},
                                                                {"y", Find(Tree(), "y")}};
  EXPECT_EQ(requester_.requests, asked);
}

TEST_F(WatchBarTest, RegisterTextFillsOneRowPerLine) {
  registers_.SetRegisterText("AX = 1234\r\nBX = 0000\r\n");
  // The second text updates the rows of the same names instead of adding rows, so there are still
  // two; lines are split at "\r\n".
  registers_.SetRegisterText("AX = 4321\r\nBX = 0001");  // a last line without its end counts too
  CVariableTree& tree = registers_.m_tree;
  EXPECT_EQ(tree.Variables().GetCount(), 2);
  EXPECT_EQ(std::string(tree.ValueOf(Find(tree, "AX"))), "4321");
  EXPECT_EQ(std::string(tree.ValueOf(Find(tree, "BX"))), "0001");
}

TEST_F(WatchBarTest, DeleteRemovesAWatchAndItsLateAnswerIsDropped) {
  Tree().SetValue("s", "{a = 1}", "struct S", nullptr);
  Tree().SetValue("n", "5", "int", nullptr);
  HTREEITEM s = Find(Tree(), "s");
  variables_.RefreshAll();
  // A request for "s" is left pending with its item, so that its answer arrives after the row is
  // deleted.
  variables_.AddPendingRequest("s", s);
  Tree().SelectItem(Tree().GetChildItem(s));
  // Delete on a member row removes nothing, since only watched expressions are removed.
  SendMessage(Tree().m_hWnd, WM_KEYDOWN, VK_DELETE, 1);  // a member stays
  EXPECT_EQ(Tree().Variables().GetCount(), 2);
  Tree().SelectItem(s);
  SendMessage(Tree().m_hWnd, WM_KEYDOWN, VK_DELETE, 1);
  EXPECT_EQ(Tree().Variables().GetCount(), 1);
  EXPECT_FALSE(Tree().IsValidHandle(s));
  // The late answer for the deleted "s" creates no new row: one watch remains, and with one item
  // in the whole tree no members were added either.
  variables_.OnWatchValue("{a = 2}", "struct S");
  EXPECT_EQ(Tree().Variables().GetCount(), 1);
  EXPECT_EQ(Tree().GetCount(), 1);
}

TEST_F(WatchBarTest, EditingAValueAssignsItAndRefreshes) {
  Tree().SetValue("s", "{a = 1, arr = {4, 5}}", "struct S", nullptr);
  HTREEITEM s = Find(Tree(), "s");
  HTREEITEM arr = Tree().GetNextSiblingItem(Tree().GetChildItem(s));
  // "0x10" reaches the evaluator as 16.0 for the member's full expression "s.arr[0]"; then "2.5"
  // for "s.a".
  EditCell(Tree(), Tree().GetChildItem(arr), CVariableTree::kValueColumn, "0x10");
  EditCell(Tree(), Tree().GetChildItem(s), CVariableTree::kValueColumn, "2.5");
  const std::vector<std::pair<std::string, double>> writes = {{"s.arr[0]", 16.0}, {"s.a", 2.5}};
  EXPECT_EQ(eval_.writes, writes);
  // The cell keeps the text as it was typed.
  EXPECT_EQ(std::string(Tree().ValueOf(Tree().GetChildItem(s))), "2.5");
  // Each edit asks once for its top-level watch "s", as kAfterEdit requires; two edits give two
  // requests.
  EXPECT_EQ(requester_.requests.size(), 2u);  // one refresh of "s" per edit
}

// gdb refuses the value typed: the cell says why beside the value, until
// it is edited again.
TEST_F(WatchBarTest, ARefusedEditSaysWhyInItsCell) {
  // Only "set var s.a = 3" is refused; any other value for s.a would be assigned.
  StartRefusingGdb("s.a = 3");
  Tree().SetValue("s", "{a = 1, b = 2}", "struct S", nullptr);
  HTREEITEM a = Tree().GetChildItem(Find(Tree(), "s"));
  EditCell(Tree(), a, CVariableTree::kValueColumn, "3");
  ReleaseAndTakeAnswers();
  EXPECT_EQ(std::string(Tree().RefusalOf(a)), kRefusal);
  char shown[160] = {};
  Tree().GetItemText(Tree().FindRow(a), CVariableTree::kValueColumn, shown, sizeof shown);
  // The refusal shows after the typed value, three spaces apart and in parentheses.
  EXPECT_EQ(std::string(shown), std::string("3   (") + kRefusal + ")");
  EditCell(Tree(), a, CVariableTree::kValueColumn, "4");
  // Checked without pumping, so the new edit itself clears the refusal before gdb answers it.
  EXPECT_EQ(std::string(Tree().RefusalOf(a)), "");
}

// Two cells edited before gdb answers the first: the refusal shows in the
// cell whose assignment gdb refused, whichever was typed last; the other
// cell keeps its value without a word.
TEST_F(WatchBarTest, TwoQuickEditsShowARefusalInTheCellItAnswers) {
  // Two rounds with a fresh session each, refusing first the edit of a and then that of b; the
  // trailing space makes the prefix "set var s.a " match only s.a's assignment.
  for (const char* refused : {"s.a ", "s.b "}) {
    SCOPED_TRACE(refused);
    StartRefusingGdb(refused);
    Tree().SetValue("s", "{a = 1, b = 2}", "struct S", nullptr);
    HTREEITEM a = Tree().GetChildItem(Find(Tree(), "s"));
    HTREEITEM b = Tree().GetNextSiblingItem(a);
    // Both edits are sent before Release, so both assignments wait in gdb and their answers arrive
    // together.
    EditCell(Tree(), a, CVariableTree::kValueColumn, "3");
    EditCell(Tree(), b, CVariableTree::kValueColumn, "4");
    ReleaseAndTakeAnswers();
    // `right` is the cell whose assignment this round refuses, and `wrong` is the other one.
    const HTREEITEM right = std::string(refused) == "s.a " ? a : b, wrong = right == a ? b : a;
    EXPECT_EQ(std::string(Tree().RefusalOf(right)), kRefusal);
    EXPECT_EQ(std::string(Tree().RefusalOf(wrong)), "");
    // The global is cleared before the session ends, so the next round's StartRefusingGdb is the
    // only debugger it names.
    g_pCurrentDebugger = nullptr;
    gdb_.reset();
  }
}

// A session's start empties the cells, and what they said of refusals.
TEST_F(WatchBarTest, ANewSessionForgetsTheRefusals) {
  StartRefusingGdb("s.a");
  Tree().SetValue("s", "{a = 1}", "struct S", nullptr);
  HTREEITEM a = Tree().GetChildItem(Find(Tree(), "s"));
  EditCell(Tree(), a, CVariableTree::kValueColumn, "3");
  ReleaseAndTakeAnswers();
  ASSERT_EQ(std::string(Tree().RefusalOf(a)), kRefusal);
  // Clears values and refusals together, so the cell shows nothing at all, not even the refusal.
  Tree().ForgetValues();
  EXPECT_EQ(std::string(Tree().RefusalOf(a)), "");
  char shown[160] = {};
  Tree().GetItemText(Tree().FindRow(a), CVariableTree::kValueColumn, shown, sizeof shown);
  EXPECT_EQ(std::string(shown), "");
}

// The cell shows what was typed into it last: a refusal of an edit before
// that one is dropped.
TEST_F(WatchBarTest, ARefusalOfACellsEarlierEditIsDropped) {
  StartRefusingGdb("s.a = 3");
  Tree().SetValue("s", "{a = 1}", "struct S", nullptr);
  HTREEITEM a = Tree().GetChildItem(Find(Tree(), "s"));
  // Both edits are sent before gdb answers; the refusal of "3" belongs to an earlier edit than "4"
  // and is dropped.
  EditCell(Tree(), a, CVariableTree::kValueColumn, "3");
  EditCell(Tree(), a, CVariableTree::kValueColumn, "4");
  ReleaseAndTakeAnswers();
  EXPECT_EQ(std::string(Tree().RefusalOf(a)), "");
  // The cell keeps the last typed text.
  EXPECT_EQ(std::string(Tree().ValueOf(a)), "4");
}

TEST_F(WatchBarTest, EditingANameWatchesTheNewExpressionInTheSameRow) {
  Tree().SetValue("s", "{a = 1}", "struct S", nullptr);
  HTREEITEM s = Find(Tree(), "s");
  // Renaming keeps the same item but drops its members and asks for the new expression together
  // with that item.
  EditCell(Tree(), s, CVariableTree::kNameColumn, "t");
  EXPECT_EQ(std::string(Tree().GetItemText(s)), "t");
  EXPECT_EQ(Tree().GetChildItem(s), nullptr);
  ASSERT_EQ(requester_.requests.size(), 1u);
  EXPECT_EQ(requester_.requests[0], std::make_pair(std::string("t"), s));
  // The answer given with item s fills the same row, so there is still one watch.
  Tree().SetValue("t", "42", "int", s);
  EXPECT_EQ(Tree().Variables().GetCount(), 1);
  EXPECT_EQ(std::string(Tree().ValueOf(s)), "42");
}

TEST_F(WatchBarTest, RegisterEditsGoStraightToTheTarget) {
  fixture::FakeTarget target;
  g_pDebugAccess = &target;
  registers_.SetRegisterText("EBX = 00000000\r\n");
  CVariableTree& tree = registers_.m_tree;
  // The register bar writes to the target named by g_pDebugAccess; "1234h" is read as hexadecimal
  // 0x1234.
  EditCell(tree, Find(tree, "EBX"), CVariableTree::kValueColumn, "1234h");
  EXPECT_EQ(target.registers.Record().ebx, 0x1234u);
  g_pDebugAccess = nullptr;
  // With no target the assignment is refused, and the cell keeps the last value it was assigned.
  EditCell(tree, Find(tree, "EBX"), CVariableTree::kValueColumn, "7");  // no session: refused
  EXPECT_EQ(std::string(tree.ValueOf(Find(tree, "EBX"))), "1234h");
}

// A board register takes a whole number of its width (a negative one as
// its two's complement); a number it cannot hold is refused, never cut.
TEST_F(WatchBarTest, ARegisterRefusesANumberItCannotHold) {
  struct Case {
    const char* name;
    const char* typed;
    uint32_t held;    // what the register holds afterwards
    const char* box;  // the refusal, nullptr when assigned
  };
  // EBX holds 32 bits: 0xFFFFFFFF and -1 both give 0xFFFFFFFF, and -2147483648 is the lowest value
  // it takes, giving 0x80000000. One above or below that range, or a fraction, is refused and
  // leaves 7. DS holds 16 bits: 0xFFFF fits, while 0x10005 and -32769 do not.
  const Case cases[] = {
      {"EBX", "0xFFFFFFFF", 0xFFFFFFFFu, nullptr},
      {"EBX", "-1", 0xFFFFFFFFu, nullptr},
      {"EBX", "-2147483648", 0x80000000u, nullptr},
      {"EBX", "0x100000005", 7u,
       "\"0x100000005\" does not fit the register: it takes whole numbers of 32 bits."},
      {"EBX", "-2147483649", 7u,
       "\"-2147483649\" does not fit the register: it takes whole numbers of 32 bits."},
      {"EBX", "1.5", 7u, "\"1.5\" does not fit the register: it takes whole numbers of 32 bits."},
      {"DS", "0xFFFF", 0xFFFFu, nullptr},
      {"DS", "0x10005", 7u, "\"0x10005\" does not fit the register: it takes whole numbers of 16 bits."},
      {"DS", "-32769", 7u, "\"-32769\" does not fit the register: it takes whole numbers of 16 bits."},
  };
  fixture::FakeTarget target;
  g_pDebugAccess = &target;
  registers_.SetRegisterText("EBX = 00000007\r\nDS = 0007\r\n");
  CVariableTree& tree = registers_.m_tree;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.typed);
    // Both registers are reset to 7 before each case, so a held 7 means the register was left
    // unchanged.
    KernelRegisterRecord rec = target.registers.Record();
    rec.ebx = 7;
    rec.ds = 7;
    target.registers.SetRecord(rec);
    // Cleared per case so that the box count belongs to this case alone.
    plat::ClearMessageBoxRecords();
    EditCell(tree, Find(tree, c.name), CVariableTree::kValueColumn, c.typed);
    const KernelRegisterRecord after = target.registers.Record();
    // DS is widened to 32 bits so both registers compare against the same `held` field.
    EXPECT_EQ(std::string(c.name) == "EBX" ? after.ebx : uint32_t(after.ds), c.held);
    const std::vector<plat::MessageBoxRecord> boxes = plat::MessageBoxRecords();
    if (!c.box) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.box);
  }
}

}  // namespace
