// Source breakpoints across restarts of the IDE: F9 in a source view, the
// program closed and started again with the project of its last run, the
// red mark drawn on the restored line, F9 there taking the one breakpoint
// away, and after the next restart nothing left. The breakpoint list file
// may name the file by another spelling of its path than the document's.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/shell/command_ids.h"
#include "debugger/breakpoints/breakpoint_list.h"
#include "editor/view/cmirt2doc.h"
#include "editor/view/cmirt2view.h"
#include "platform/base/winuser.h"
#include "project/project_data.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/ui.h"
#include "shell_fixture.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace {

constexpr auto kProjectText =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nSOURCEFILES=mäin file.c \r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nOBJSUFFIX=o\r\n";
constexpr auto kSourceName = "mäin file.c";
constexpr auto kSource = "int counter;\nint main(void)\n{\n  counter = 1;\n  return 0;\n}\n";
constexpr int kBreakpointLine = 4;

bool IsRed(COLORREF c) { return GetRValue(c) > 0 && GetGValue(c) == 0 && GetBValue(c) == 0; }

class BreakpointRestartTest : public shell_test::ShellTest {
 protected:
  void TearDown() override {
    ShellTest::TearDown();
    g_breakpointList.RemoveAll();
  }
  // The first start: the project open and its source shown.
  void FirstStart() {
    projectPath = MakeFile("demo.kpj", kProjectText);
    sourcePath = MakeFile(kSourceName, kSource);
    Start();
    frame->OpenProjectFile(projectPath.c_str());
    ASSERT_NE(frame->OpenFileAtLine(sourcePath.c_str(), 1), nullptr);
    Pump();
  }
  // Exit and start again: the profile brings back the project and the file.
  void Restart() {
    Close();
    g_breakpointList.RemoveAll();  // what a new process would start with
    Start();
    Pump();
  }
  CMirt2View* SourceView() {
    for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments())
      for (POSITION v = doc->GetFirstViewPosition(); v;)
        if (auto* view = dynamic_cast<CMirt2View*>(doc->GetNextView(v))) return view;
    return nullptr;
  }
  // F9 on a line of the source view.
  void ToggleAt(int line) {
    CMirt2View* view = SourceView();
    ASSERT_NE(view, nullptr);
    view->GoToLine(line);
    view->OnToggleBreakpoint();
    Pump();
  }
  // The red mark in the margin of a line, as the screen shows it.
  bool MarkDrawnAt(int line) {
    CMirt2View* view = SourceView();
    if (!view) return false;
    ::InvalidateRect(view->m_hWnd, nullptr, TRUE);
    Pump();
    ::UpdateWindow(view->m_hWnd);
    const int row = line - view->m_nTopLine;
    return IsRed(ui_test::Pixel(view->m_hWnd, view->m_nMarginWidth / 2,
                                row * view->m_nLineHeight + view->m_nLineHeight / 2));
  }
  std::string ListFile() const { return dir + "/demo.bpl"; }

  std::string projectPath, sourcePath;
};

TEST_F(BreakpointRestartTest, SetRestartSeeTheMarkToggleOffRestartNoneLeft) {
  FirstStart();
  ToggleAt(kBreakpointLine);
  ASSERT_EQ(g_breakpointList.GetCount(), 1);

  Restart();
  ASSERT_NE(SourceView(), nullptr);
  EXPECT_EQ(g_breakpointList.GetCount(), 1);
  EXPECT_TRUE(MarkDrawnAt(kBreakpointLine));
  Picture(frame->m_hWnd, "breakpoint_restored");
  ToggleAt(kBreakpointLine);
  EXPECT_EQ(g_breakpointList.GetCount(), 0);
  EXPECT_FALSE(MarkDrawnAt(kBreakpointLine));

  Restart();
  EXPECT_EQ(g_breakpointList.GetCount(), 0);
  EXPECT_FALSE(MarkDrawnAt(kBreakpointLine));
  EXPECT_FALSE(std::filesystem::exists(ListFile()));
}

// F9 on line 70,000 of a 70,014-line source: after a restart the list and
// the mark are on that line, not on the line it wraps to in 16 bits.
TEST_F(BreakpointRestartTest, ALineBeyond65535KeepsItsBreakpointOverARestart) {
  constexpr int kFileLines = 70014, kLine = 70000, kWrapped = kLine - 65536;
  std::string text;
  for (int i = 1; i <= kFileLines; ++i) text += "int v" + std::to_string(i) + ";\n";
  projectPath = MakeFile("demo.kpj", kProjectText);
  sourcePath = MakeFile(kSourceName, text);
  Start();
  frame->OpenProjectFile(projectPath.c_str());
  ASSERT_NE(frame->OpenFileAtLine(sourcePath.c_str(), 1), nullptr);
  Pump();
  ToggleAt(kLine);
  ASSERT_EQ(g_breakpointList.GetCount(), 1);
  EXPECT_EQ(g_breakpointList.GetHead().line, kLine);

  Restart();
  const std::string saved = mirt_test::ReadFile(ListFile());
  EXPECT_EQ(saved.substr(saved.rfind('\n', saved.size() - 2) + 1), std::to_string(kLine) + "\n") << saved;
  ASSERT_EQ(g_breakpointList.GetCount(), 1);
  EXPECT_EQ(g_breakpointList.GetHead().line, kLine);
  ASSERT_NE(SourceView(), nullptr);
  EditBuffer* buffer = SourceView()->GetEditBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_TRUE(buffer->GetLine(kLine)->flags & LINE_BREAKPOINT);
  EXPECT_FALSE(buffer->GetLine(kWrapped)->flags & LINE_BREAKPOINT);
  SourceView()->GoToLine(kLine);
  EXPECT_TRUE(MarkDrawnAt(kLine));
  EXPECT_FALSE(MarkDrawnAt(kLine - 1));
  Picture(SourceView()->m_hWnd, "breakpoint_line_70000_restored");
  SourceView()->GoToLine(kWrapped);
  EXPECT_FALSE(MarkDrawnAt(kWrapped));
}

// The line above the mark deleted and left unsaved, then each way out that
// does not save it: the list file holds the line the file on disk has.
// Legend: `leave` ends with the edit unsaved (each save question answered
// No) and the list file written.
class UnsavedEditEndTest;
struct UnsavedEnd {
  const char* what;
  std::function<void(UnsavedEditEndTest&)> leave;
};

class UnsavedEditEndTest : public BreakpointRestartTest, public ::testing::WithParamInterface<UnsavedEnd> {
 public:
  void CommandAnsweringNo(UINT id) {
    plat::PushMessageBoxAnswer(IDNO);
    frame->SendMessage(WM_COMMAND, id);
    Pump();
  }
  void ExitAnsweringNo() {
    plat::PushMessageBoxAnswer(IDNO);
    Close();
  }
  void OpenAnotherProject() {
    otherPath = MakeFile("other/other.kpj", kProjectText);
    frame->OpenProjectFile(otherPath.c_str());
    Pump();
    EXPECT_NE(g_project.filePath, nullptr);
    // The documents left open show no mark of the project closed.
    EXPECT_FALSE(MarkDrawnAt(kBreakpointLine - 1));
    EXPECT_EQ(g_breakpointList.GetCount(), 0);
    ExitAnsweringNo();
  }
  void EndBySignal() { frame->SendMessage(WM_ENDSESSION, TRUE, ENDSESSION_CRITICAL); }

  std::string otherPath;
};

TEST_P(UnsavedEditEndTest, TheListFileHoldsTheLineOnDisk) {
  FirstStart();
  ToggleAt(kBreakpointLine);
  SourceView()->GoToLine(kBreakpointLine - 2);
  frame->SendMessage(WM_COMMAND, ID_EDIT_DELETE_LINE);
  Pump();
  ASSERT_EQ(g_breakpointList.GetCount(), 1);
  ASSERT_EQ(g_breakpointList.GetHead().line, kBreakpointLine - 1);
  ASSERT_TRUE(MarkDrawnAt(kBreakpointLine - 1));
  GetParam().leave(*this);
  EXPECT_EQ(mirt_test::ReadFile(sourcePath), kSource);
  const std::string saved = mirt_test::ReadFile(ListFile());
  EXPECT_EQ(saved.substr(saved.find('\n') + 1), std::to_string(kBreakpointLine) + "\n") << saved;
  if (!otherPath.empty()) {
    EXPECT_FALSE(std::filesystem::exists(CBreakpointList::ListFilePath(otherPath.c_str())))
        << mirt_test::ReadFile(CBreakpointList::ListFilePath(otherPath.c_str()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, UnsavedEditEndTest,
    ::testing::Values(UnsavedEnd{"ExitAnsweringNo", [](UnsavedEditEndTest& t) { t.ExitAnsweringNo(); }},
                      UnsavedEnd{"CloseProjectAnsweringNo",
                                 [](UnsavedEditEndTest& t) { t.CommandAnsweringNo(ID_PROJECT_CLOSE); }},
                      UnsavedEnd{"CloseAllAnsweringNo",
                                 [](UnsavedEditEndTest& t) {
                                   t.CommandAnsweringNo(ID_FILE_CLOSE_ALL);
                                   t.ExitAnsweringNo();
                                 }},
                      UnsavedEnd{"OpenAnotherProject", [](UnsavedEditEndTest& t) { t.OpenAnotherProject(); }},
                      UnsavedEnd{"Signal", [](UnsavedEditEndTest& t) { t.EndBySignal(); }}),
    [](const ::testing::TestParamInfo<UnsavedEnd>& info) { return std::string(info.param.what); });

// The list file names the source by a spelling of its own; the document
// is opened by its full path. Legend: `spelling` makes the list file's
// name from the project folder.
struct Spelling {
  const char* what;
  std::function<std::string(const std::string& folder)> spelling;
};

class BreakpointSpellingTest : public BreakpointRestartTest,
                               public ::testing::WithParamInterface<Spelling> {};

TEST_P(BreakpointSpellingTest, OneBreakpointWhateverTheSpelling) {
  FirstStart();
  Close();
  const std::string named = GetParam().spelling(dir);
  mirt_test::WriteFile(ListFile(), named + "\n" + std::to_string(kBreakpointLine) + "\n");
  g_breakpointList.RemoveAll();
  Start();
  Pump();
  ASSERT_EQ(g_breakpointList.GetCount(), 1);
  EXPECT_TRUE(MarkDrawnAt(kBreakpointLine)) << named;
  // F9 on the marked line takes the one breakpoint away; a second F9
  // sets one, not two.
  ToggleAt(kBreakpointLine);
  EXPECT_EQ(g_breakpointList.GetCount(), 0) << named;
  ToggleAt(kBreakpointLine);
  EXPECT_EQ(g_breakpointList.GetCount(), 1) << named;
  ToggleAt(kBreakpointLine);
  Restart();
  EXPECT_EQ(g_breakpointList.GetCount(), 0) << named;
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, BreakpointSpellingTest,
    ::testing::Values(
        Spelling{"ProjectRelative", [](const std::string&) { return std::string(kSourceName); }},
        Spelling{"DotPart", [](const std::string&) { return "./" + std::string(kSourceName); }},
        Spelling{"BackslashesAndParent",
                 [](const std::string& folder) { return folder + "\\sub\\..\\" + std::string(kSourceName); }},
        Spelling{"ThroughALink",
                 [](const std::string& folder) {
                   std::filesystem::create_directory_symlink(folder, folder + "/link");
                   return folder + "/link/" + std::string(kSourceName);
                 }}),
    [](const ::testing::TestParamInfo<Spelling>& info) { return std::string(info.param.what); });

}  // namespace
