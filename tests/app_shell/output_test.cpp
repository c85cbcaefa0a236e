// The output panes: a compiler message double-clicked in the Build pane
// opens its file at its line; the Debug pane only selects a word and
// scrolls only when its lines no longer fit.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "project/project_data.h"
#include "app/shell/frame_messages.h"
#include "editor/view/cmirt2doc.h"
#include "editor/view/cmirt2view.h"
#include "platform/sys/file.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/sys/time.h"
#include "platform/ui/message.h"
#include "platform/ui/ui.h"
#include "shell_fixture.h"
#include "tests/support/no_access_override.h"
#include "ui_test_support.h"

namespace shell_test {
namespace {

constexpr auto kSource = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np\n";
constexpr int kMessageLine = 15;

// Puts the caret at the start of the pane's line `index` and double-clicks.
void DoubleClickLine(CTextDisplay& pane, int index) {
  int at = pane.LineIndex(index);
  pane.SetSel(at, at);
  pane.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
}

// The view of the oldest open document; null when none is open.
CMirt2View* FirstOpenView() {
  const std::vector<CMirt2Doc*> docs = CMirt2Doc::OpenDocuments();
  if (docs.empty()) return nullptr;
  POSITION pos = docs[0]->GetFirstViewPosition();
  return dynamic_cast<CMirt2View*>(docs[0]->GetNextView(pos));
}

// The open make project's folder "the project" in `dir`, made for the test
// and no project's folder again at its end.
class ProjectFolder {
 public:
  explicit ProjectFolder(const std::string& dir) : path(dir + "/the project") {
    g_project.kind = kProjectKindMake;
    EXPECT_EQ(::CreateDirectory(path.c_str(), nullptr), TRUE) << path;
    g_project.SetProjectDir(path.c_str());
  }
  ~ProjectFolder() { g_project.SetProjectDir(nullptr); }
  ProjectFolder(const ProjectFolder&) = delete;
  ProjectFolder& operator=(const ProjectFolder&) = delete;

  const std::string path;
};

TEST_F(ShellTest, AGccErrorDoubleClickedInTheBuildPaneOpensTheSourceAtItsLine) {
  MakeFile("main.c", kSource);
  Start();
  g_project.kind = kProjectKindMake;
  constexpr auto kOutput = "gcc -c main.c\nmain.c:15: parse error before ';'\nmake: *** [all] Error 1\n";
  frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(kOutput));
  CTextDisplay& pane = frame->GetOutputBar().GetBuildPane();
  DoubleClickLine(pane, 2);  // the make summary names no line
  EXPECT_EQ(OpenDocumentCount(), 0);
  DoubleClickLine(pane, 1);
  Pump();
  ASSERT_EQ(OpenDocumentCount(), 1);
  EXPECT_EQ(std::string(CMirt2Doc::OpenDocuments()[0]->GetTitle()), "main.c");
  CMirt2View* view = FirstOpenView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCaretLineNumber(), kMessageLine);
  EXPECT_TRUE(view->m_pCaretLine->flags & LINE_MESSAGE);
  int start = 0, end = 0;
  pane.GetSel(start, end);
  const std::string kLine = "main.c:15: parse error before ';'";
  EXPECT_EQ(pane.GetStoredText().Str().substr(static_cast<size_t>(start), static_cast<size_t>(end - start)),
            kLine);
  Picture(frame->m_hWnd, "build_message_opened");
}

// The linker's messages name the source behind its own name, and gcc's
// column puts the caret on the character it names.
TEST_F(ShellTest, ALinkerLineOpensItsSourceAndAColumnPlacesTheCaret) {
  MakeFile("main.c", "int a;\nint b;\nabcdefgh\nint x_c(void);\n");
  Start();
  g_project.kind = kProjectKindMake;
  constexpr auto kOutput =
      "/usr/bin/ld: main.c:4: undefined reference to `x_c'\nmain.c:3:5: error: expected ';'\n";
  frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(kOutput));
  CTextDisplay& pane = frame->GetOutputBar().GetBuildPane();
  DoubleClickLine(pane, 0);
  Pump();
  ASSERT_EQ(OpenDocumentCount(), 1);
  CMirt2View* view = FirstOpenView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCaretLineNumber(), 4);
  DoubleClickLine(pane, 1);
  Pump();
  EXPECT_EQ(view->GetCaretLineNumber(), 3);
  EXPECT_EQ(view->m_nCaretColumn, 4) << "on the 'e', gcc's column 5";
}

// The Build pane also shows what a debugged program printed: a message that
// names a missing file makes it only inside the project's folder; elsewhere
// the double click says the file cannot be read and makes nothing.
TEST_F(ShellTest, AMessageDoubleClickedMakesAMissingFileOnlyInsideTheProjectFolder) {
  Start();
  const ProjectFolder folder(dir);
  const std::string& project = folder.path;
  const std::string outside = dir + "/elsewhere";
  ASSERT_EQ(::CreateDirectory(outside.c_str(), nullptr), TRUE);
  struct Case {
    std::string file;
    bool made;
  } const kCases[] = {
      {project + "/sub.c", true},
      {outside + "/printed.c", false},
      {project + "/../elsewhere/climbed.c", false},
  };
  CTextDisplay& pane = frame->GetOutputBar().GetBuildPane();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    plat::ClearMessageBoxRecords();
    frame->GetOutputBar().ClearBuild();
    const std::string message = c.file + ":3: error: printed by the program\n";
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(message.c_str()));
    if (!c.made) plat::PushMessageBoxAnswer(IDOK);
    DoubleClickLine(pane, 0);
    Pump();
    EXPECT_EQ(plat::FileExists(c.file), c.made);
    const auto boxes = plat::MessageBoxRecords();
    ASSERT_EQ(boxes.size(), c.made ? 0u : 1u);
    if (!c.made) {
      EXPECT_EQ(boxes[0].text, plat::CleanPath(c.file) +
                                   "\ncannot be read.\nit does not exist, and a missing file is made only in "
                                   "the project's folder.");
    }
  }
  EXPECT_EQ(OpenDocumentCount(), 1);
}

// A file behind a folder that may not be searched is not called missing:
// the box gives the system's reason, and nothing is made.
TEST_F(ShellTest, AMessageNamingAFileBehindALockedFolderGivesTheSystemsReason) {
  Start();
  const ProjectFolder folder(dir);
  const std::string locked = folder.path + "/locked";
  ASSERT_EQ(::CreateDirectory(locked.c_str(), nullptr), TRUE);
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  mirt_test::NoAccessOverride asUser;
  const std::string file = locked + "/inside.c";
  const std::string message = file + ":3: error: printed by the program\n";
  frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(message.c_str()));
  plat::PushMessageBoxAnswer(IDOK);
  DoubleClickLine(frame->GetOutputBar().GetBuildPane(), 0);
  Pump();
  const auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 1u);
  const std::string head = plat::CleanPath(file) + "\ncannot be read.\n";
  EXPECT_EQ(boxes[0].text.rfind(head, 0), 0u) << boxes[0].text;
  EXPECT_EQ(boxes[0].text.find("does not exist"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(boxes[0].text.find("could not be made"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(OpenDocumentCount(), 0);
  chmod(locked.c_str(), 0755);
}

// A program's output comes a line at a time into the Build pane; the pane
// follows it, so its last line is the one shown at the bottom.
TEST_F(ShellTest, TheBuildPaneFollowsProgramOutputToItsLastLine) {
  constexpr int kLines = 60;
  Start();
  CTextDisplay& pane = frame->GetOutputBar().GetBuildPane();
  // Between the lines the Debug pane comes to the front (a session's
  // reports); each line of output brings the Build pane back.
  constexpr auto kDebugText = "program starts";
  for (int i = 1; i <= kLines; ++i) {
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneDebug, reinterpret_cast<LPARAM>(kDebugText));
    const std::string line = "result=" + std::to_string(i) + "\n";
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(line.c_str()));
  }
  Pump();
  CRect inside;
  pane.GetClientRect(inside);
  const int first = static_cast<int>(pane.SendMessage(EM_GETFIRSTVISIBLELINE));
  const int lastIndex = pane.LineIndex(kLines - 1);
  const LRESULT at = pane.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(lastIndex));
  const int lastTop = static_cast<short>(HIWORD(at));
  EXPECT_GT(first, 0) << "the pane scrolled";
  EXPECT_GE(lastTop, 0);
  EXPECT_LT(lastTop, inside.bottom) << "result=" << kLines << " is in sight";
  Picture(frame->m_hWnd, "build_pane_follows_output");
}

// A line far wider than the pane goes on in the pane's next rows; the
// pane keeps showing its rows from their start, also while more lines come.
TEST_F(ShellTest, AWideLineLeavesTheBuildPaneShowingItsRowsFromTheirStart) {
  constexpr size_t kWideBytes = 3000;
  constexpr auto kAfter = "after the wide line\n";
  Start();
  CTextDisplay& pane = frame->GetOutputBar().GetBuildPane();
  const std::string wide = std::string(kWideBytes, 'w') + "\n";
  for (const char* text : {wide.c_str(), kAfter, wide.c_str()}) {
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(text));
    Pump();
    CRect format;
    pane.GetRect(&format);
    const int first = pane.LineIndex(pane.GetFirstVisibleLine());
    EXPECT_EQ(static_cast<short>(LOWORD(pane.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(first)))),
              format.left)
        << "the pane scrolled sideways after " << std::strlen(text) << " bytes";
  }
  Picture(frame->m_hWnd, "build_pane_wide_line");
}

TEST_F(ShellTest, ADoubleClickInTheDebugPaneOpensNothing) {
  MakeFile("main.c", kSource);
  Start();
  g_project.kind = kProjectKindMake;
  constexpr auto kText = "main.c:15: parse error before ';'";
  frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneDebug, reinterpret_cast<LPARAM>(kText));
  DoubleClickLine(frame->GetOutputBar().GetDebugPane(), 0);
  Pump();
  EXPECT_EQ(OpenDocumentCount(), 0);
}

// gcc quotes names with the UTF-8 forms of U+2018 and U+2019; the pane
// shows them as the same quotes that Windows-1252's bytes 0x91 and 0x92
// stand for, not as the three characters each byte would be.
TEST_F(ShellTest, GccsUtf8QuotesShowInTheBuildPaneAsQuotes) {
  constexpr auto kUtf8Message = "main.c:5:3: error: \xE2\x80\x98missing\xE2\x80\x99 undeclared\n";
  constexpr auto k1252Message = "main.c:5:3: error: \x91missing\x92 undeclared\n";
  constexpr auto kSourceLine =
      "    5 | total = total + gr\xC3\xBC\xC3\x9F"
      "e;\n";
  constexpr auto k1252SourceLine =
      "    5 | total = total + gr\xFC\xDF"
      "e;\n";
  Start();
  COutputControlBar& bar = frame->GetOutputBar();
  CTextDisplay& pane = bar.GetBuildPane();
  auto shown = [&](const char* message, const char* line) {
    bar.ClearBuild();
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(message));
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(line));
    pane.SetSel(0, 0);
    Pump();
    return ui_test::Picture(pane.m_hWnd);
  };
  const QImage fromGcc = shown(kUtf8Message, kSourceLine);
  Picture(pane.m_hWnd, "build_pane_gcc_quotes");
  const QImage from1252 = shown(k1252Message, k1252SourceLine);
  EXPECT_EQ(fromGcc, from1252);
}

// Lines sent to the Debug pane scroll it only once they no longer fit; then
// the last line stands at the bottom.
TEST_F(ShellTest, TheDebugPaneScrollsOnlyWhenItsLinesNoLongerFit) {
  Start();
  frame->GetOutputBar().SelectTab(kOutputTabDebug);
  Pump();
  CTextDisplay& pane = frame->GetOutputBar().GetDebugPane();
  auto send = [&](int line) {
    const std::string text = "line " + std::to_string(line);
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneDebug, reinterpret_cast<LPARAM>(text.c_str()));
  };
  send(1);
  send(2);
  // The pane's own line height and text rectangle.
  const int lineHeight = pane.PosFromChar(static_cast<UINT>(pane.LineIndex(1))).y -
                         pane.PosFromChar(static_cast<UINT>(pane.LineIndex(0))).y;
  ASSERT_GT(lineHeight, 0);
  CRect text;
  pane.GetRect(&text);
  const int rows = text.Height() / lineHeight;
  ASSERT_GT(rows, 2) << "the pane shows a few lines";
  for (int line = 3; line <= rows + 1; ++line) {
    send(line);
    const int first = pane.GetFirstVisibleLine();
    if (line <= rows)
      EXPECT_EQ(first, 0) << line << " lines fit";
    else
      EXPECT_EQ(first, line - rows) << "line " << line << " at the bottom";
  }
}

// A flood of program output past the Build pane's bound, in the batches a
// session's reader sends: the window holds what the pane keeps, its first
// row says how many lines went, and the last line is in sight.
TEST_F(ShellTest, ABuildPaneFloodedPastItsBoundShowsItsLastLinesAndTheNote) {
  constexpr size_t kBatchBytes = 64 * 1024;
  constexpr size_t kFloodBytes = CTextDisplay::kKeptBytes * 3 / 2;
  constexpr auto kLine = "a program's line of output, sixty-four bytes with its line feed\n";
  std::string batch;
  while (batch.size() + std::strlen(kLine) <= kBatchBytes) batch += kLine;
  constexpr auto kLast = "the last line\n";
  Start();
  CTextDisplay& pane = frame->GetOutputBar().GetBuildPane();
  for (size_t sent = 0; sent < kFloodBytes; sent += batch.size())
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(batch.c_str()));
  frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(kLast));
  Pump();
  const mirt::ChunkedText& kept = pane.GetStoredText();
  EXPECT_LE(kept.size(), CTextDisplay::kKeptBytes);
  EXPECT_EQ(static_cast<size_t>(pane.GetWindowTextLength()), kept.size());
  EXPECT_EQ(static_cast<size_t>(pane.GetLineCount()), kept.Count('\n', 0, kept.size()) + 1);
  char first[256] = {};
  const int length = pane.GetLine(0, first, sizeof first - 1);
  EXPECT_EQ(std::string(first, static_cast<size_t>(std::max(length, 0))),
            CTextDisplay::DroppedNote(pane.GetDroppedLines()));
  const int lastIndex = pane.LineIndex(pane.GetLineCount() - 2);
  EXPECT_EQ(kept.Substr(static_cast<size_t>(lastIndex), std::strlen(kLast) - 1),
            std::string(kLast, std::strlen(kLast) - 1));
  CRect inside;
  pane.GetClientRect(inside);
  const int lastTop =
      static_cast<short>(HIWORD(pane.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(lastIndex))));
  EXPECT_GE(lastTop, 0);
  EXPECT_LT(lastTop, inside.bottom) << "the last line is in sight";
  Picture(frame->m_hWnd, "build_pane_past_its_bound");
}

// Output that stops without a line feed (a prompt, a tool's last words):
// the piece shows once the output pauses, the rest of its line takes its
// place when it comes, and the piece shows on a line of its own when the
// build or the session ends, before the IDE's own line.
TEST_F(ShellTest, OutputWithoutALineFeedShowsOnAPauseAndWhenItEnds) {
  constexpr DWORD kShowWaitMs = 5000, kTurnMs = 5;
  Start();
  g_project.kind = kProjectKindMake;
  COutputControlBar& bar = frame->GetOutputBar();
  CTextDisplay& pane = bar.GetBuildPane();
  auto send = [&](const char* text) {
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(text));
  };
  // The pane's text, once it is `wanted` or the wait is over; the window
  // shows the same text.
  auto shown = [&](const std::string& wanted) {
    // The pane's timers run while the loop waits.
    for (DWORD waited = 0; pane.GetStoredText().Str() != wanted && waited < kShowWaitMs; waited += kTurnMs) {
      ::PumpWaitingMessages();
      ::Sleep(kTurnMs);
    }
    CString window;
    pane.GetWindowText(window);
    EXPECT_EQ(std::string(window), pane.GetStoredText().Str()) << "the window shows the pane's text";
    return pane.GetStoredText().Str();
  };
  // Legend: what is sent, then the end that follows it (none: a pause),
  // then the pane's text.
  enum class End { kPause, kBuild, kSession };
  struct Step {
    const char* sent;
    End end;
    const char* text;
  } const kSteps[] = {
      {"Type your name: ", End::kPause, "Type your name: \r\n"},
      {"Ada\nchecking ", End::kPause, "Type your name: Ada\r\nchecking \r\n"},
      {"...", End::kPause, "Type your name: Ada\r\nchecking ...\r\n"},
      {" done\n", End::kPause, "Type your name: Ada\r\nchecking ... done\r\n"},
      {"last-no-newline", End::kBuild,
       "Type your name: Ada\r\nchecking ... done\r\nlast-no-newline\r\nExecutable is up to date\r\n"},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.sent);
    send(step.sent);
    if (step.end == End::kBuild) frame->SendMessage(WM_BUILD_UP_TO_DATE, 0, 0);
    EXPECT_EQ(shown(step.text), step.text);
  }
  // The program's last words when its session ends, also after a pause.
  for (bool pause : {false, true}) {
    SCOPED_TRACE(pause ? "after a pause" : "at once");
    bar.ClearBuild();
    send("last words");
    if (pause) {
      EXPECT_EQ(shown("last words\r\n"), "last words\r\n");
    }
    frame->SendMessage(WM_DEBUG_FINISHED, 0, reinterpret_cast<LPARAM>("session ended"));
    send("next");
    frame->SendMessage(WM_BUILD_FAILED, 0, 0);
    EXPECT_EQ(shown("last words\r\nnext\r\nExecutable could not be built\r\n"),
              "last words\r\nnext\r\nExecutable could not be built\r\n");
  }
  Picture(frame->m_hWnd, "build_pane_pieces_without_line_feed");
}

}  // namespace
}  // namespace shell_test
