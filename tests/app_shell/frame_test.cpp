// The main frame's operations and its private messages, sent as the
// debugger's and the build's threads send them.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/shell/command_ids.h"
#include "app/shell/command_rules.h"
#include "project/project_data.h"
#include "app/shell/frame_messages.h"
#include "debugger/session/debugger.h"
#include "disasm/view/disview0doc.h"
#include "disasm/view/disview0view.h"
#include "editor/view/cmirt2doc.h"
#include "editor/view/cmirt2view.h"
#include "platform/sys/file.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/ui/ui.h"
#include "shell_fixture.h"
#include "ui_test_support.h"
#include "tests/support/test_support.h"

namespace shell_test {
namespace {

constexpr auto kTwentyLines =
    "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\nl11\nl12\nl13\nl14\nl15\nl16\nl17\nl18\nl19\nl20\n";

std::string PaneText(CTextDisplay& pane) {
  CString text;
  pane.GetWindowText(text);
  return std::string(text);
}

bool ListHas(const ProjectFileList& list, const char* name) {
  POSITION pos = list.GetHeadPosition();
  while (pos)
    if (list.GetNext(pos) == name) return true;
  return false;
}

CMirt2View* SourceViewOf(CMirt2Doc* doc) {
  POSITION pos = doc->GetFirstViewPosition();
  return pos ? dynamic_cast<CMirt2View*>(doc->GetNextView(pos)) : nullptr;
}

TEST_F(ShellTest, OpenFileAtLineGoesToTheLineOfAnExistingFile) {
  constexpr int kLine = 12;
  std::string path = MakeFile("main.c", kTwentyLines);
  Start();
  auto* view = dynamic_cast<CMirt2View*>(frame->OpenFileAtLine(path.c_str(), kLine));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCaretLineNumber(), kLine);
  EXPECT_EQ(frame->GetActiveMDIView(), view);
}

// Go To in a source view: a line past the text, however large the
// number, goes to the last line.
TEST_F(ShellTest, GoToALineNumberPastTheTextGoesToTheLastLine) {
  constexpr int kLastLine = 20;
  const std::string path = MakeFile("main.c", kTwentyLines);
  Start();
  auto* view = dynamic_cast<CMirt2View*>(frame->OpenFileAtLine(path.c_str(), 1));
  ASSERT_NE(view, nullptr);
  for (DWORD number : {DWORD(70000), DWORD(0x80000000u), DWORD(0xFFFFFFFFu)}) {
    frame->GoToLineOrAddress(view, 1);
    frame->GoToLineOrAddress(view, number);
    EXPECT_EQ(view->GetCaretLineNumber(), kLastLine) << number;
  }
}

TEST_F(ShellTest, OpenFileAtLineCreatesOnlyAFileThatDoesNotExist) {
  std::string missing = dir + "/new.c";
  Start();
  ASSERT_NE(frame->OpenFileAtLine(missing.c_str(), -1), nullptr);
  EXPECT_TRUE(std::filesystem::exists(missing));
  EXPECT_EQ(mirt_test::ReadFile(missing), "");
}

TEST_F(ShellTest, OpenFileAtLineReportsAnExistingFileItCannotReadAndLeavesItWhole) {
  std::string path = MakeFile("locked.c", kTwentyLines);
  // Another handle holds the file without sharing it: reading is refused.
  HANDLE holder =
      CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  Start();
  EXPECT_EQ(frame->OpenFileAtLine(path.c_str(), 1), nullptr);
  CloseHandle(holder);
  EXPECT_EQ(mirt_test::ReadFile(path), kTwentyLines);
  auto boxes = plat::MessageBoxRecords();
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().text.find("locked.c"), std::string::npos);
  EXPECT_EQ(OpenDocumentCount(), 0);
}

TEST_F(ShellTest, OutputForAPaneThatDoesNotExistIsIgnored) {
  constexpr auto kText = "text";
  constexpr WPARAM kNoSuchPane = 2;
  Start();
  frame->SendMessage(WM_OUTPUT_TEXT, kNoSuchPane, reinterpret_cast<LPARAM>(kText));
  EXPECT_EQ(PaneText(frame->GetOutputBar().GetBuildPane()), "");
  EXPECT_EQ(PaneText(frame->GetOutputBar().GetDebugPane()), "");
  int active = -1;
  ASSERT_TRUE(frame->GetOutputBar().GetTabWnd().GetActiveTab(active));
  EXPECT_EQ(active, kOutputTabBuild);
}

// gdb's lines come in batches, each line with its line feed; the IDE's own
// reports come without one. The pane shows each line once, as printed:
// a blank line only where gdb printed one.
TEST_F(ShellTest, TheDebugPaneShowsGdbsLinesBackToBack) {
  const std::vector<std::string> kBatches = {
      "Starting program: /tmp/demo\n",
      "[Thread debugging using libthread_db enabled]\n",
      "Using host libthread_db library \"/lib/libthread_db.so.1\".\n",
      "Continuing.\n",
      "\n",
      "Breakpoint 2, main () at demo.c:5\n5\t  int x = 1;\n",
      "The debugger has not answered for 10 s.",
  };
  Start();
  for (const std::string& batch : kBatches)
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneDebug, reinterpret_cast<LPARAM>(batch.c_str()));
  EXPECT_EQ(PaneText(frame->GetOutputBar().GetDebugPane()),
            "Starting program: /tmp/demo\r\n"
            "[Thread debugging using libthread_db enabled]\r\n"
            "Using host libthread_db library \"/lib/libthread_db.so.1\".\r\n"
            "Continuing.\r\n"
            "\r\n"
            "Breakpoint 2, main () at demo.c:5\r\n5\t  int x = 1;\r\n"
            "The debugger has not answered for 10 s.\r\n");
}

TEST_F(ShellTest, TextSentFromAnotherThreadReachesItsPaneAndBringsItsTabToTheFront) {
  constexpr auto kFirst = "gcc -c ma";
  constexpr auto kSecond = "in.c\n";
  constexpr auto kDebugText = "program starts at 0000:0100";
  Start();
  std::thread sender([&] {
    ::SendMessage(frame->m_hWnd, WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(kFirst));
    ::SendMessage(frame->m_hWnd, WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(kSecond));
    ::SendMessage(frame->m_hWnd, WM_OUTPUT_TEXT, kOutputPaneDebug, reinterpret_cast<LPARAM>(kDebugText));
  });
  while (PaneText(frame->GetOutputBar().GetDebugPane()).empty()) ::PumpWaitingMessages();
  sender.join();
  EXPECT_EQ(PaneText(frame->GetOutputBar().GetBuildPane()), "gcc -c main.c\r\n");
  EXPECT_EQ(PaneText(frame->GetOutputBar().GetDebugPane()), std::string(kDebugText) + "\r\n");
  int active = -1;
  ASSERT_TRUE(frame->GetOutputBar().GetTabWnd().GetActiveTab(active));
  EXPECT_EQ(active, kOutputTabDebug);
}

TEST_F(ShellTest, APaneKeepsItsWholeTextBeyondAnEditsUsualLimit) {
  constexpr size_t kLines = 2000;
  constexpr auto kLine = "gcc -c a_rather_long_source_file_name.c -o a_rather_long_object_name.o\n";
  Start();
  for (size_t i = 0; i < kLines; ++i)
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(kLine));
  CTextDisplay& pane = frame->GetOutputBar().GetBuildPane();
  EXPECT_GT(pane.GetStoredText().Str().size(), 30000u);
  EXPECT_EQ(PaneText(pane), pane.GetStoredText().Str());
  EXPECT_EQ(pane.GetLineCount(), static_cast<int>(kLines) + 1);
}

struct BuildResultCase {
  UINT message;
  WORD kind;
  const char* expected;
};

const BuildResultCase kBuildResultCases[] = {
    {WM_BUILD_OK, kProjectKindMake, "Build terminated successfully\r\n"},
    {WM_BUILD_UP_TO_DATE, kProjectKindMake, "Executable is up to date\r\n"},
    {WM_BUILD_FAILED, kProjectKindMake, "Executable could not be built\r\n"},
    {WM_BUILD_UP_TO_DATE, kProjectKindPascal,
     "Unable to read output of build process\r\nBuild terminated successfully\r\n"},
    {WM_BUILD_FAILED, kProjectKindPascal,
     "Unable to read output of build process\r\nExecutable could not be built\r\n"},
};

TEST_F(ShellTest, EachBuildResultEndsTheBuildPane) {
  Start();
  for (const BuildResultCase& c : kBuildResultCases) {
    g_project.kind = c.kind;
    frame->GetOutputBar().ClearBuild();
    frame->SendMessage(c.message);
    EXPECT_EQ(PaneText(frame->GetOutputBar().GetBuildPane()), c.expected) << c.message << " " << c.kind;
  }
}

// A build that ends well while a session lives says that the session goes
// on with the program it started with.
TEST_F(ShellTest, ABuildDuringASessionSaysTheSessionDebugsTheOldProgram) {
  Start();
  g_project.kind = kProjectKindMake;
  frame->m_bSessionActive = TRUE;
  frame->GetOutputBar().ClearBuild();
  frame->SendMessage(WM_BUILD_OK);
  frame->m_bSessionActive = FALSE;
  const std::string text = PaneText(frame->GetOutputBar().GetBuildPane());
  EXPECT_EQ(
      text.rfind("Build terminated successfully\r\nThe debug session goes on with the program as it was", 0),
      0u)
      << text;
  EXPECT_NE(text.find("Shift+F5"), std::string::npos) << text;
}

// The compiler's "out" file as the Build pane shows it. Legend: kOut is the
// file's bytes, kShown the pane's text before the build result line.
TEST_F(ShellTest, APascalBuildShowsTheCompilersOutputFileLineByLine) {
  struct Case {
    std::string out;
    std::string shown;
  };
  const Case kCases[] = {
      {"demo.pas(3): Error 3: Unknown identifier\r\nsecond\r\n",
       "demo.pas(3): Error 3: Unknown identifier\r\nsecond\r\n"},
      // A Linux compiler ends its lines with LF.
      {"demo.pas(3) Error: Identifier not found\nsecond\n",
       "demo.pas(3) Error: Identifier not found\r\nsecond\r\n"},
      // The last line is shown without its line end too.
      {"first\r\nno line end", "first\r\nno line end\r\n"},
      // A CR alone starts the line again; a CR at the very end drops what stood.
      {"10%\r50%\r100%\r\ndone\r", "100%\r\n"},
      {"", ""},
      {std::string("a\0b\nc\n", 6), "ab\r\nc\r\n"},
  };
  Start();
  g_project.kind = kProjectKindPascal;
  for (const Case& c : kCases) {
    MakeFile("out", c.out);
    frame->GetOutputBar().ClearBuild();
    frame->SendMessage(WM_BUILD_FAILED);
    EXPECT_EQ(PaneText(frame->GetOutputBar().GetBuildPane()), c.shown + "Executable could not be built\r\n")
        << c.out;
  }
}

// Output longer than one batch arrives whole and in order.
TEST_F(ShellTest, APascalBuildShowsALongOutputFileWhole) {
  std::string out, shown;
  for (int i = 0; i < 20000; ++i) {
    const std::string line = "demo.pas(" + std::to_string(i) + ") Warning: unused";
    out += line + "\n";
    shown += line + "\r\n";
  }
  MakeFile("out", out);
  Start();
  g_project.kind = kProjectKindPascal;
  frame->SendMessage(WM_BUILD_UP_TO_DATE);
  EXPECT_EQ(PaneText(frame->GetOutputBar().GetBuildPane()), shown + "Build terminated successfully\r\n");
}

TEST_F(ShellTest, AStopInAFileNamedWithoutAFolderOpensItInTheProjectFolderAndMarksTheLine) {
  constexpr int16_t kStopLine = 7;
  MakeFile("main.c", kTwentyLines);
  Start();
  g_project.SetProjectDir(dir.c_str());
  StopLocation stop;
  stop.file = "main.c";
  stop.line = kStopLine;
  std::thread worker(
      [&] { ::SendMessage(frame->m_hWnd, WM_STOP_LOCATION, 0, reinterpret_cast<LPARAM>(&stop)); });
  while (OpenDocumentCount() == 0) ::PumpWaitingMessages();
  worker.join();
  CMirt2View* view = SourceViewOf(CMirt2Doc::OpenDocuments()[0]);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCaretLineNumber(), kStopLine);
  ASSERT_NE(view->m_pCaretLine, nullptr);
  EXPECT_TRUE(view->m_pCaretLine->flags & LINE_EXECUTION);
  frame->ClearExecutionMarkers();
  EXPECT_FALSE(view->m_pCaretLine->flags & LINE_EXECUTION);
}

// Reports sent from the debugger's and the build's threads start no idle
// pass by themselves: the frame asks for one, so the bars' command states
// follow (Go enabled again after a stop, Make after a build).
TEST_F(ShellTest, DebuggerAndBuildReportsAskForAnIdlePass) {
  constexpr auto kFinished = "Debugging finished\r\n";
  Start();
  StopLocation stop;
  const struct {
    const char* what;
    UINT message;
    LPARAM lParam;
  } kReports[] = {
      {"stop", WM_STOP_LOCATION, reinterpret_cast<LPARAM>(&stop)},
      {"session end", WM_DEBUG_FINISHED, reinterpret_cast<LPARAM>(kFinished)},
      {"build done", WM_BUILD_OK, 0},
      {"build failed", WM_BUILD_FAILED, 0},
  };
  for (const auto& report : kReports) {
    SCOPED_TRACE(report.what);
    MSG waiting;
    while (::PeekMessage(&waiting, frame->m_hWnd, WM_KICKIDLE, WM_KICKIDLE, PM_REMOVE)) {
    }
    std::atomic<bool> handled{false};
    std::thread sender([&] {
      ::SendMessage(frame->m_hWnd, report.message, 0, report.lParam);
      handled = true;
    });
    while (!handled) {
      ::ServeSentMessages();
      std::this_thread::yield();
    }
    sender.join();
    EXPECT_TRUE(::PeekMessage(&waiting, frame->m_hWnd, WM_KICKIDLE, WM_KICKIDLE, PM_NOREMOVE));
  }
}

TEST_F(ShellTest, ProgramEndAndCrashSayWhatHappenedAndKeepTheSession) {
  Start();
  frame->m_bSessionActive = TRUE;
  frame->SendMessage(WM_PROGRAM_END);
  frame->SendMessage(WM_SYSTEM_CRASHED);
  auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "End of Program reached");
  EXPECT_EQ(boxes[0].caption, "Message");
  EXPECT_EQ(boxes[1].text, "System seems to have crashed");
  EXPECT_TRUE(frame->m_bSessionActive);
  frame->SendMessage(WM_KERNEL_NO_ANSWER);
  EXPECT_FALSE(frame->m_bSessionActive);
  EXPECT_EQ(plat::MessageBoxRecords().back().caption, "error");
}

TEST_F(ShellTest, FilesAddedToTheProjectGoToTheListOfTheirKind) {
  Start();
  g_project.SetProjectDir(dir.c_str());
  g_project.SetLibDirs("sub;lib");
  frame->AddFileToProject((dir + "/main.c").c_str());
  frame->AddFileToProject((dir + "/sub/x.LIB").c_str());
  frame->AddFileToProject((dir + "/start.o").c_str());
  frame->AddFileToProject((dir + "/defs.h").c_str());
  EXPECT_TRUE(ListHas(g_project.sources, "main.c"));
  EXPECT_TRUE(ListHas(g_project.libs, "x.LIB"));
  EXPECT_TRUE(ListHas(g_project.objs, "start.o"));
  EXPECT_TRUE(ListHas(g_project.headers, "defs.h"));
}

TEST_F(ShellTest, CtrlYDeletesTheCaretLineAsOneUndoableStep) {
  std::string path = MakeFile("lines.c", "one\ntwo\nthree\n");
  Start();
  auto* view = dynamic_cast<CMirt2View*>(frame->OpenFileAtLine(path.c_str(), 2));
  ASSERT_NE(view, nullptr);
  frame->SendMessage(WM_COMMAND, ID_EDIT_DELETE_LINE);
  EditBuffer* buffer = view->GetEditBuffer();
  std::string text;
  for (EditLine* l = buffer->m_pLines; l; l = l->next()) text.append(l->text, static_cast<size_t>(l->length));
  EXPECT_EQ(text, "one\nthree\n");
  EXPECT_EQ(view->GetCaretLineNumber(), 2);
  view->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
  text.clear();
  for (EditLine* l = buffer->m_pLines; l; l = l->next()) text.append(l->text, static_cast<size_t>(l->length));
  EXPECT_EQ(text, "one\ntwo\nthree\n") << "one undo brings the whole line back";
}

TEST_F(ShellTest, TheLinePaneFollowsTheSourceViewsCaret) {
  std::string path = MakeFile("main.c", kTwentyLines);
  Start();
  EXPECT_EQ(std::string(frame->GetStatusBar().GetPaneText(1)), "bla");
  ASSERT_NE(frame->OpenFileAtLine(path.c_str(), 9), nullptr);
  Pump();
  EXPECT_EQ(std::string(frame->GetStatusBar().GetPaneText(1)), "L: 9");
}

// Once every document is closed, by Close All or by Close Project, no line
// number of a closed file stays in the status bar.
TEST_F(ShellTest, TheLinePaneIsClearedOnceEveryDocumentIsClosed) {
  std::string path = MakeFile("main.c", kTwentyLines);
  std::string project = MakeFile(
      "lines.kpj",
      "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=lines.elf\r\nSOURCEFILES=main.c \r\n");
  Start();
  for (UINT close : {ID_FILE_CLOSE_ALL, ID_PROJECT_CLOSE}) {
    SCOPED_TRACE(close);
    if (close == ID_PROJECT_CLOSE) {
      frame->OpenProjectFile(project.c_str());
      ASSERT_NE(g_project.filePath, nullptr);
    }
    ASSERT_NE(frame->OpenFileAtLine(path.c_str(), 9), nullptr);
    Pump();
    ASSERT_EQ(std::string(frame->GetStatusBar().GetPaneText(1)), "L: 9");
    frame->SendMessage(WM_COMMAND, close);
    Pump();
    ASSERT_EQ(frame->GetActiveMDIView(), nullptr);
    EXPECT_EQ(std::string(frame->GetStatusBar().GetPaneText(1)), "");
  }
}

namespace {

// Whether the process `pid` is gone (or only waits to be reaped).
bool ProcessEnded(long pid) {
  const std::string stat = mirt_test::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return stat.empty() || (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z');
}

}  // namespace

// Close Project while a build runs asks first: Cancel keeps the project and
// the build; OK ends the build tool and the one it started, and the Build
// pane says so.
TEST_F(ShellTest, CloseProjectDuringABuildAsksAndEndsTheBuild) {
  const std::string project = MakeFile(
      "busy.kpj",
      "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=busy.elf\r\nSOURCEFILES=main.c \r\n");
  const std::string pidFile = dir + "/compiler.pid";
  // A build tool that starts a long compile of its own.
  const std::string tool = MakeFile("busy-make", "#!/bin/sh\nsh -c 'echo $$ > \"$0\"; exec sleep 120' " +
                                                     pidFile + " &\necho compiling\nwait\n");
  ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
  Start();
  frame->OpenProjectFile(project.c_str());
  ASSERT_NE(g_project.filePath, nullptr);
  frame->StartMakeProcess(("\"" + tool + "\"").c_str());
  long compiler = 0;
  for (int i = 0; i < 2000 && compiler == 0; ++i) {
    Pump();
    compiler = std::atol(mirt_test::ReadFile(pidFile).c_str());
    if (compiler == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_NE(compiler, 0) << "the build tool did not start its compile";
  ASSERT_TRUE(frame->BuildRunning());

  plat::PushMessageBoxAnswer(IDCANCEL);
  frame->SendMessage(WM_COMMAND, ID_PROJECT_CLOSE);
  Pump();
  auto boxes = plat::MessageBoxRecords();
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().text.find("A build is running."), std::string::npos) << boxes.back().text;
  EXPECT_NE(g_project.filePath, nullptr) << "Cancel keeps the project";
  EXPECT_TRUE(frame->BuildRunning()) << "Cancel keeps the build";
  EXPECT_FALSE(ProcessEnded(compiler));

  plat::PushMessageBoxAnswer(IDOK);
  frame->SendMessage(WM_COMMAND, ID_PROJECT_CLOSE);
  Pump();
  EXPECT_EQ(g_project.filePath, nullptr);
  EXPECT_FALSE(frame->BuildRunning());
  bool ended = false;
  for (int i = 0; i < 2000 && !(ended = ProcessEnded(compiler)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(ended) << "the compile the build started goes on";
  const std::string pane = frame->GetOutputBar().GetBuildPane().GetStoredText().Str();
  EXPECT_NE(pane.find("Build ended: the project was closed"), std::string::npos) << pane;
}

// A new document saved as "main.c" is shown as C at once: the C section's
// keywords, comments and colouring, as when the file is opened.
TEST_F(ShellTest, ANewDocumentSavedUnderACNameTakesTheCSettingsAtOnce) {
  Start();
  frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
  Pump();
  auto* view = dynamic_cast<CMirt2View*>(frame->GetActiveMDIView());
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<CMirt2Doc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  EditBuffer& buffer = doc->GetEditBuffer();
  const CString before = buffer.m_strSection;
  ASSERT_NE(std::string(before), "Editor\\C Files");
  ASSERT_TRUE(doc->OnSaveDocument((dir + "/main.c").c_str()));
  EXPECT_EQ(std::string(buffer.m_strSection), "Editor\\C Files");
  EXPECT_TRUE(buffer.m_bChroma);
  EXPECT_STREQ(buffer.m_szCommentStart1, "//");
  // What an opened main.c has.
  CMirt2Doc opened;
  ASSERT_TRUE(opened.LoadSourceFile((dir + "/main.c").c_str()));
  EXPECT_EQ(std::string(opened.GetEditBuffer().m_strSection), std::string(buffer.m_strSection));
  EXPECT_EQ(opened.GetEditBuffer().m_crKeyword, buffer.m_crKeyword);
  EXPECT_EQ(std::string(opened.GetEditBuffer().m_strKeywordFile), std::string(buffer.m_strKeywordFile));
}

// A C file saved as "notes.txt" is shown as a plain text at once, as the
// same file opened fresh: no C colours kept by the old name.
TEST_F(ShellTest, ACFileSavedUnderANameOfNoLanguageIsShownPlain) {
  Start();
  const std::string source = mirt_test::WriteFile(dir + "/main.c", "int main(void) { return 0; }\n");
  frame->OpenFileAtLine(source.c_str(), 1);
  Pump();
  auto* view = dynamic_cast<CMirt2View*>(frame->GetActiveMDIView());
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<CMirt2Doc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  EditBuffer& buffer = doc->GetEditBuffer();
  ASSERT_EQ(std::string(buffer.m_strSection), "Editor\\C Files");
  ASSERT_TRUE(doc->OnSaveDocument((dir + "/notes.txt").c_str()));
  CMirt2Doc opened;
  ASSERT_TRUE(opened.LoadSourceFile((dir + "/notes.txt").c_str()));
  EXPECT_EQ(std::string(buffer.m_strSection), std::string(opened.GetEditBuffer().m_strSection));
  EXPECT_EQ(buffer.m_bChroma, opened.GetEditBuffer().m_bChroma);
  EXPECT_EQ(std::string(buffer.m_strKeywordFile), std::string(opened.GetEditBuffer().m_strKeywordFile));
  EXPECT_STRNE(buffer.m_szCommentStart1, "//");
}

namespace {

// A debugger whose first answer to a command has been awaited this long.
class SilentDebugger : public CDebugger {
 public:
  SilentDebugger() : CDebugger("", nullptr) {}
  DWORD SilentForMs() override { return silentMs; }
  DWORD silentMs = 0;
};

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// A debugger that leaves a command unanswered for 10 s is named once in the
// Debug pane and in the status bar, with Shift+F5; once it has answered, a
// new silence is named again.
TEST_F(ShellTest, ADebuggerThatDoesNotAnswerIsNamedWithTheWayOut) {
  Start();
  auto* debugger = new SilentDebugger;
  g_pCurrentDebugger = debugger;
  frame->m_bSessionActive = TRUE;
  auto tick = [&](DWORD silent) {
    debugger->silentMs = silent;
    frame->SendMessage(WM_TIMER, CMainFrame::kNoAnswerTimer, 0);
    Pump();
    return frame->GetOutputBar().GetDebugPane().GetStoredText().Str();
  };
  const std::string told = CMainFrame::kNoAnswerText;
  EXPECT_EQ(Occurrences(tick(0), told), 0u);
  EXPECT_EQ(Occurrences(tick(CMainFrame::kNoAnswerMs - 1), told), 0u);
  EXPECT_EQ(Occurrences(tick(CMainFrame::kNoAnswerMs), told), 1u);
  EXPECT_NE(told.find("Shift+F5"), std::string::npos);
  EXPECT_EQ(std::string(frame->GetStatusBar().GetPaneText(0)), told);
  EXPECT_EQ(Occurrences(tick(CMainFrame::kNoAnswerMs + 5000), told), 1u) << "said once";
  tick(0);
  EXPECT_EQ(std::string(frame->GetStatusBar().GetPaneText(0)), "The debugger answers again.");
  EXPECT_EQ(Occurrences(tick(CMainFrame::kNoAnswerMs), told), 2u) << "a new silence is named again";
  // The session's end takes the status bar's words back.
  frame->SendMessage(WM_DEBUG_FINISHED, 0, reinterpret_cast<LPARAM>("End of debugging"));
  Pump();
  frame->m_bSessionActive = FALSE;
  EXPECT_EQ(std::string(frame->GetStatusBar().GetPaneText(0)), "Ready");
  EXPECT_EQ(g_pCurrentDebugger, nullptr);
}

// Output for the pane not in front brings it forward without taking the
// keys: a build's or a session's end leaves them in the source that had them.
TEST_F(ShellTest, OutputBringsItsPaneForwardWithoutTakingTheKeys) {
  std::string path = MakeFile("main.c", kTwentyLines);
  Start();
  CView* view = frame->OpenFileAtLine(path.c_str(), 3);
  ASSERT_NE(view, nullptr);
  for (WPARAM pane : {kOutputPaneBuild, kOutputPaneDebug, kOutputPaneBuild}) {
    view->SetFocus();
    Pump();
    ASSERT_EQ(::GetFocus(), view->m_hWnd);
    frame->SendMessage(WM_OUTPUT_TEXT, pane, reinterpret_cast<LPARAM>("a line"));
    Pump();
    EXPECT_EQ(::GetFocus(), view->m_hWnd) << "pane " << pane;
  }
  frame->SendMessage(WM_DEBUG_FINISHED, 0, reinterpret_cast<LPARAM>("End of debugging"));
  Pump();
  EXPECT_EQ(::GetFocus(), view->m_hWnd) << "the session's end";
}

// The line pane holds the line of a file of millions of lines whole, in the
// status bar's font, whatever its digits.
TEST_F(ShellTest, TheLinePaneHoldsASevenDigitLine) {
  Start();
  CStatusBar& bar = frame->GetStatusBar();
  UINT id = 0, style = 0;
  int width = 0;
  bar.GetPaneInfo(1, id, style, width);
  CClientDC dc(&bar);
  CFont* old = dc.SelectObject(bar.GetFont());
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string text = "L: " + std::string(7, digit);
    EXPECT_LE(dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx, width) << text;
  }
  dc.SelectObject(old);
}

// A gdb session has no target access: the views of the target are greyed
// and the status bar says why when the pointer is on their menu items.
TEST_F(ShellTest, InAGdbSessionTheTargetViewsAreGreyedWithTheirReason) {
  Start();
  frame->m_bSessionActive = TRUE;  // a gdb session: no target access object
  for (UINT id : {ID_VIEW_REGISTERS, ID_VIEW_DISASSEMBLY, ID_VIEW_MEMORY}) {
    EXPECT_FALSE(CommandStateFor(id, frame->CurrentCommandContext()).enabled) << id;
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(id, MF_HILITE),
                       reinterpret_cast<LPARAM>(::GetMenu(frame->m_hWnd)));
    Pump();
    const std::string shown = frame->GetStatusBar().GetPaneText(0).str();
    EXPECT_NE(shown.find("Not in a gdb session"), std::string::npos) << id << ": " << shown;
  }
  frame->m_bSessionActive = FALSE;
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_VIEW_REGISTERS, MF_HILITE),
                     reinterpret_cast<LPARAM>(::GetMenu(frame->m_hWnd)));
  Pump();
  EXPECT_EQ(std::string(frame->GetStatusBar().GetPaneText(0)).find("gdb"), std::string::npos);
}

TEST_F(ShellTest, ShowingTheDisassemblyTwiceBringsTheOneWindowToTheFront) {
  std::string path = MakeFile("main.c", kTwentyLines);
  Start();
  PretendBoardSession();
  frame->SendMessage(WM_COMMAND, ID_VIEW_DISASSEMBLY);
  ASSERT_TRUE(CDisview0Doc::IsOpen());
  CDisview0Doc* first = frame->m_pDisassemblyDoc;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(dynamic_cast<CDisview0View*>(frame->GetActiveMDIView()));
  ASSERT_NE(frame->OpenFileAtLine(path.c_str(), 1), nullptr);
  EXPECT_TRUE(dynamic_cast<CMirt2View*>(frame->GetActiveMDIView()));
  frame->SendMessage(WM_COMMAND, ID_VIEW_DISASSEMBLY);
  Pump();
  EXPECT_EQ(frame->m_pDisassemblyDoc, first) << "no second document";
  EXPECT_TRUE(dynamic_cast<CDisview0View*>(frame->GetActiveMDIView()));
  first->OnCloseDocument();
  EXPECT_FALSE(CDisview0Doc::IsOpen());
}

TEST_F(ShellTest, AStopWithoutASourceFileShowsTheDisassembly) {
  Start();
  frame->m_bSessionActive = TRUE;
  StopLocation stop;
  stop.address = CAddr(0x1000, 0x20);
  frame->SendMessage(WM_STOP_LOCATION, 0, reinterpret_cast<LPARAM>(&stop));
  Pump();
  EXPECT_TRUE(CDisview0Doc::IsOpen());
  EXPECT_TRUE(dynamic_cast<CDisview0View*>(frame->GetActiveMDIView()));
  EXPECT_EQ(OpenDocumentCount(), 0);
  if (frame->m_pDisassemblyDoc) frame->m_pDisassemblyDoc->OnCloseDocument();
}

// A stop names a file that does not exist: inside the project's folder it
// is made empty and opened; anywhere else nothing is made, and the Debug
// pane says where the program stopped.
TEST_F(ShellTest, AStopMakesAMissingFileOnlyInsideTheProjectFolder) {
  Start();
  const std::string project = dir + "/the project";
  const std::string outside = dir + "/elsewhere";
  ASSERT_EQ(::CreateDirectory(project.c_str(), nullptr), TRUE);
  ASSERT_EQ(::CreateDirectory(outside.c_str(), nullptr), TRUE);
  ASSERT_EQ(::CreateDirectory((project + "-twin").c_str(), nullptr), TRUE);
  g_project.SetProjectDir(project.c_str());
  frame->m_bSessionActive = TRUE;
  struct Case {
    std::string file;
    bool made;
  } const kCases[] = {
      {project + "/sub.c", true},
      {outside + "/new file.c", false},
      {project + "/../elsewhere/climbed.c", false},
      {project + "-twin/near.c", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    StopLocation stop;
    stop.file = c.file.c_str();
    stop.line = 3;
    frame->SendMessage(WM_STOP_LOCATION, 0, reinterpret_cast<LPARAM>(&stop));
    Pump();
    EXPECT_EQ(plat::FileExists(c.file), c.made);
    const std::string debugText = frame->GetOutputBar().GetDebugPane().GetStoredText().Str();
    EXPECT_EQ(debugText.find(c.file) != std::string::npos, !c.made) << debugText;
  }
  EXPECT_EQ(OpenDocumentCount(), 1);
  g_project.SetProjectDir(nullptr);
}

TEST_F(ShellTest, TheTextViewIsMadeByNameAndDrawsItsLineInTheMiddle) {
  constexpr int kWidth = 400;
  constexpr int kHeight = 120;
  constexpr int kEdge = 40;  // left and right strips without text
  constexpr UINT kViewId = 0xE900 + 100;
  Start();
  CRuntimeClass* type = CRuntimeClass::FromName("CTextView");
  ASSERT_NE(type, nullptr);
  auto* view = dynamic_cast<CView*>(type->CreateObject());
  ASSERT_NE(view, nullptr);
  HWND top = ui_test::MakeTop(kWidth, kHeight);
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                           CWnd::FromHandle(top), kViewId));
  view->OnInitialUpdate();
  view->Invalidate();
  view->UpdateWindow();
  auto inkInRows = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (ui_test::Pixel(view->m_hWnd, x, y) != RGB(255, 255, 255)) return true;
    return false;
  };
  ui_test::Picture(top).save(QString::fromStdString(mirt_test::PicturePath("app_shell_text_view")));
  EXPECT_TRUE(inkInRows(kEdge, kWidth - kEdge, kHeight / 2 - 8, kHeight / 2 + 8)) << "the line in the middle";
  constexpr int kScrollBarRoom = 20;  // the horizontal scroll bar along the bottom
  EXPECT_FALSE(inkInRows(0, kEdge, 0, kHeight - kScrollBarRoom)) << "centred: nothing at the left edge";
  EXPECT_FALSE(inkInRows(kEdge, kWidth - kEdge, 0, kHeight / 4)) << "centred: nothing near the top";
  ::DestroyWindow(top);
}

// The check of a command's item as the framework asks the main frame for it.
int CheckOf(CMainFrame* frame, UINT id) {
  CTestCmdUI ui;
  ui.m_nID = id;
  frame->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
  return ui.m_nCheck;
}

// Each View item is ticked as its bar or window stands, whichever child
// window is active: the bars are the main frame's.
TEST_F(ShellTest, ViewItemsAreTickedAlikeWithAnyChildWindowActive) {
  constexpr UINT kViewItems[] = {
      ID_VIEW_TOOLBAR,   ID_VIEW_STATUS_BAR, ID_VIEW_DOCUMENT_TABS, ID_VIEW_PROJECT_TREE, ID_VIEW_OUTPUT,
      ID_VIEW_CALLSTACK, ID_VIEW_VARIABLES,  ID_VIEW_REGISTERS,     ID_VIEW_DISASSEMBLY,  ID_VIEW_MEMORY};
  constexpr int kTicked = 1;
  enum class Child { kSource, kDisassembly };
  std::string path = MakeFile("main.c", kTwentyLines);
  Start();
  PretendBoardSession();
  frame->SendMessage(WM_COMMAND, ID_VIEW_DISASSEMBLY);
  ASSERT_TRUE(CDisview0Doc::IsOpen());
  ASSERT_NE(frame->OpenFileAtLine(path.c_str(), 1), nullptr);
  Pump();
  ASSERT_TRUE(frame->GetToolBar().IsWindowVisible());
  ASSERT_TRUE(frame->GetStatusBar().IsWindowVisible());
  for (Child child : {Child::kSource, Child::kDisassembly}) {
    if (child == Child::kDisassembly) frame->SendMessage(WM_COMMAND, ID_VIEW_DISASSEMBLY);
    Pump();
    CView* active = frame->GetActiveMDIView();
    ASSERT_TRUE(child == Child::kSource ? dynamic_cast<CMirt2View*>(active) != nullptr
                                        : dynamic_cast<CDisview0View*>(active) != nullptr);
    EXPECT_EQ(CheckOf(frame, ID_VIEW_TOOLBAR), kTicked);
    EXPECT_EQ(CheckOf(frame, ID_VIEW_STATUS_BAR), kTicked);
    // The ticks of the frame's own rules.
    for (UINT id : kViewItems) {
      CTestCmdUI own;
      own.m_nID = id;
      frame->OnUpdateCommand(&own);
      EXPECT_EQ(CheckOf(frame, id), own.m_nCheck) << id << " with child " << static_cast<int>(child);
    }
    // The command reaches the main frame's bar through the child.
    frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    Pump();
    EXPECT_FALSE(frame->GetStatusBar().IsWindowVisible());
    EXPECT_EQ(CheckOf(frame, ID_VIEW_STATUS_BAR), 0);
    frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    Pump();
  }
}

// Close All closes every open document: the sources and the disassembly.
TEST_F(ShellTest, CloseAllClosesTheDisassemblyWindowWithTheSources) {
  std::string path = MakeFile("main.c", kTwentyLines);
  Start();
  PretendBoardSession();
  frame->SendMessage(WM_COMMAND, ID_VIEW_DISASSEMBLY);
  ASSERT_TRUE(CDisview0Doc::IsOpen());
  ASSERT_NE(frame->OpenFileAtLine(path.c_str(), 1), nullptr);
  frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE_ALL);
  Pump();
  EXPECT_EQ(OpenDocumentCount(), 0);
  EXPECT_FALSE(CDisview0Doc::IsOpen());
  EXPECT_EQ(frame->m_pDisassemblyDoc, nullptr);
  EXPECT_EQ(frame->MDIGetActive(), nullptr);
}

}  // namespace
}  // namespace shell_test
