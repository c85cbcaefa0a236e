// Start-up and exit: the bars the "Views" flags show, the project to
// open, the documents of the last run, and what the close writes back.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/shell/command_ids.h"
#include "app/shell/frame_messages.h"
#include "editor/view/cmirt2doc.h"
#include "editor/view/cmirt2view.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui.h"
#include "ui_test_support.h"
#include "shell_fixture.h"
#include "tests/support/test_support.h"

namespace shell_test {
namespace {

// Profile sections: "Views" holds the bars' flags, and "Open Files" lists the documents of the
// last run by number.
constexpr auto kViews = "Views";
constexpr auto kOpenFiles = "Open Files";
// Only this exact word in a "Views" entry hides its bar.
constexpr auto kInvisible = "invisible";

// A bar that is null or has no window counts as hidden, so bars that were never created do not
// crash the check.
bool Visible(CWnd* bar) { return bar && bar->m_hWnd && bar->IsWindowVisible(); }

// At close, the hidden output bar writes back "invisible". The shown tool bar and the project bar
// have their entries written empty, since the "unset" default does not come back. The project bar
// stays hidden because no project is open.
TEST_F(ShellTest, StartUpShowsTheBarsThatTheViewsFlagsDoNotHide) {
  app().WriteProfileString(kViews, "OutputBar", kInvisible);
  app().WriteProfileString(kViews, "ToolBar", "Invisible");  // only the exact word hides
  Start();
  EXPECT_FALSE(Visible(&frame->GetOutputBar()));
  EXPECT_TRUE(Visible(&frame->GetToolBar()));
  EXPECT_TRUE(Visible(&frame->GetStatusBar()));
  EXPECT_FALSE(Visible(frame->GetProjectBar())) << "no project is open";
  EXPECT_FALSE(Visible(&frame->GetCallStackBar()));
  EXPECT_FALSE(Visible(frame->GetVariableBar()));
  EXPECT_FALSE(Visible(frame->GetRegistersBar()));
  EXPECT_EQ(frame->GetOutputBar().GetDlgCtrlID(), static_cast<int>(ID_OUTPUT_BAR));
  EXPECT_EQ(frame->GetProjectBar()->GetDlgCtrlID(), static_cast<int>(ID_PROJECT_BAR));
  EXPECT_TRUE(frame->GetDocumentTabs());
  Close();
  EXPECT_EQ(std::string(app().GetProfileString(kViews, "OutputBar")), kInvisible);
  EXPECT_EQ(std::string(app().GetProfileString(kViews, "ToolBar", "unset")), "");
  EXPECT_EQ(std::string(app().GetProfileString(kViews, "ProjectBar", "unset")), "");
}

// Builds the picture: the output bar is shown, a build line comes in as the build thread's message
// would, the build reports success, and a file is opened. The status bar's pane 1 then shows the
// caret line as "L: 1".
TEST_F(ShellTest, TheMainWindowWithItsBarsAndAFileOpen) {
  std::string path = MakeFile("main.c", "int main(void)\n{\n  return 0;\n}\n");
  Start();
  frame->ShowControlBar(&frame->GetOutputBar(), TRUE, FALSE);
  constexpr auto kBuildLine = "gcc -c main.c -o main.o\n";
  frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(kBuildLine));
  frame->SendMessage(WM_BUILD_OK);
  ASSERT_NE(app().OpenDocumentFile(path.c_str()), nullptr);
  Picture(frame->m_hWnd, "main_window");
  CString pane;
  frame->GetStatusBar().GetPaneText(1, pane);
  EXPECT_EQ(std::string(pane), "L: 1");
}

// A project path on the command line replaces the saved project and opens no document of the last
// run.
TEST_F(ShellTest, AProjectOnTheCommandLineReplacesTheOneOfTheLastRun) {
  app().WriteProfileString("Open Project", "1", "/old/last.kpj");
  Start({"/work/next.kpj"});
  EXPECT_EQ(std::string(app().m_projectToOpen), "/work/next.kpj");
  EXPECT_EQ(OpenDocumentCount(), 0) << "a project on the command line opens no document";
}

TEST_F(ShellTest, WithoutArgumentsTheProjectOfTheLastRunIsTheOneToOpen) {
  app().WriteProfileString("Open Project", "1", "/old/last.kpj");
  Start();
  EXPECT_EQ(std::string(app().m_projectToOpen), "/old/last.kpj");
}

TEST_F(ShellTest, ReopeningStopsAtTheFirstMissingNumberAndSkipsFilesThatAreGone) {
  constexpr int kSavedLine = 3;
  std::string one = MakeFile("one.c", "a\nb\nc\nd\n");
  std::string two = MakeFile("two.h", "x\n");
  std::string four = MakeFile("four.c", "y\n");
  app().WriteProfileString(kOpenFiles, "1", one.c_str());
  app().WriteProfileInt(kOpenFiles, "Line1", kSavedLine);
  app().WriteProfileString(kOpenFiles, "2", (dir + "/gone.c").c_str());
  app().WriteProfileString(kOpenFiles, "3", two.c_str());
  app().WriteProfileString(kOpenFiles, "5", four.c_str());
  Start();
  ASSERT_EQ(OpenDocumentCount(), 2);
  EXPECT_EQ(std::string(CMirt2Doc::OpenDocuments()[0]->GetPathName()), one);
  EXPECT_EQ(std::string(CMirt2Doc::OpenDocuments()[1]->GetPathName()), two);
  POSITION pos = CMirt2Doc::OpenDocuments()[0]->GetFirstViewPosition();
  auto* view = dynamic_cast<CMirt2View*>(CMirt2Doc::OpenDocuments()[0]->GetNextView(pos));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCaretLineNumber(), kSavedLine);
  EXPECT_EQ(app().m_nReopenStatus, -1);
}

// A named pipe or a device in the list of the last run blocks nothing: it
// is skipped with a message naming it, and the files after it open. File >
// Open (the application's open) refuses them the same way.
TEST_F(ShellTest, ReopeningAndOpeningSkipWhatIsNotARegularFileAndSayWhich) {
  // A FIFO with a blank and a non-ASCII letter in its name, then /dev/zero, then a regular file.
  // Only the regular file opens. There is one message box for each file skipped, in list order,
  // each naming its path and captioned "MIRT". Opening the FIFO directly also returns null, with a
  // single box containing "not a regular file".
  const std::string pipe = dir + "/a pipe \xc3\xa4.c";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  constexpr auto kDevice = "/dev/zero";
  const std::string after = MakeFile("after.c", "int after;\n");
  app().WriteProfileString(kOpenFiles, "1", pipe.c_str());
  app().WriteProfileString(kOpenFiles, "2", kDevice);
  app().WriteProfileString(kOpenFiles, "3", after.c_str());
  plat::ClearMessageBoxRecords();
  Start();
  ASSERT_EQ(OpenDocumentCount(), 1);
  EXPECT_EQ(std::string(CMirt2Doc::OpenDocuments()[0]->GetPathName()), after);
  auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].text.find(pipe), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[1].text.find(kDevice), std::string::npos) << boxes[1].text;
  for (const plat::MessageBoxRecord& box : boxes) EXPECT_EQ(box.caption, "MIRT");
  plat::ClearMessageBoxRecords();
  EXPECT_EQ(app().OpenDocumentFile(pipe.c_str()), nullptr);
  ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
  EXPECT_NE(plat::MessageBoxRecords()[0].text.find("not a regular file"), std::string::npos);
}

// Documents the last run left shown come back shown, the last one active
// and painted, with their frames' active and inactive captions.
TEST_F(ShellTest, DocumentsSavedShownReopenShownWithTheLastActive) {
  // Three documents saved with status 1. All come back visible and the last one is active.
  // GetUpdateRect returning false means that no area of a child frame is still waiting to be
  // painted.
  constexpr int kShowNormal = 1;  // as the close saves a normal child window
  const std::vector<std::string> files = {
      MakeFile("first.c", "int first;\n"),
      MakeFile("second.h", "#define SECOND 2\n"),
      MakeFile("third.c", "void third(void)\n{\n}\n"),
  };
  for (size_t i = 0; i < files.size(); ++i) {
    CString key, status;
    key.Format("%d", static_cast<int>(i + 1));
    status.Format("status%d", static_cast<int>(i + 1));
    app().WriteProfileString(kOpenFiles, key, files[i].c_str());
    app().WriteProfileInt(kOpenFiles, status, kShowNormal);
  }
  Start();
  ASSERT_EQ(OpenDocumentCount(), static_cast<int>(files.size()));
  CMDIChildWnd* active = frame->MDIGetActive();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(std::string(active->GetActiveDocument()->GetPathName()), files.back());
  for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments()) {
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetParentFrame()->IsWindowVisible()) << doc->GetPathName();
    EXPECT_FALSE(::GetUpdateRect(view->GetParentFrame()->m_hWnd, nullptr, FALSE)) << "painted";
  }
  Picture(frame->m_hWnd, "documents_reopened");
}

// Five entries from an older run, then a run with one.c, an untitled document and two.c open. The
// close writes only the two files with paths, as 1 and 2, and empties entries 3 to 5. Both files
// get the same status. "status3" reads 0 rather than the -1 default, and the frame's rectangle is
// written as well.
TEST_F(ShellTest, ClosingWritesTheOpenFilesWithoutUnsavedOnesAndClearsAnOlderLongerList) {
  constexpr int kOlderRunFiles = 5;
  for (int n = 1; n <= kOlderRunFiles; ++n) {
    CString key;
    key.Format("%d", n);
    app().WriteProfileString(kOpenFiles, key, "/older/run.c");
  }
  std::string one = MakeFile("one.c", "a\n");
  std::string two = MakeFile("two.c", "b\n");
  Start();
  ASSERT_NE(app().OpenDocumentFile(one.c_str()), nullptr);
  frame->SendMessage(WM_COMMAND, ID_FILE_NEW);  // never saved: no path
  ASSERT_NE(app().OpenDocumentFile(two.c_str()), nullptr);
  ASSERT_EQ(OpenDocumentCount(), 3);
  Close();
  EXPECT_EQ(std::string(app().GetProfileString(kOpenFiles, "1")), one);
  EXPECT_EQ(std::string(app().GetProfileString(kOpenFiles, "2")), two)
      << "the untitled document leaves no gap";
  for (int n = 3; n <= kOlderRunFiles; ++n) {
    CString key;
    key.Format("%d", n);
    EXPECT_EQ(std::string(app().GetProfileString(kOpenFiles, key)), "") << n;
  }
  EXPECT_EQ(app().GetProfileInt(kOpenFiles, "status1", -1), app().GetProfileInt(kOpenFiles, "status2", -2));
  EXPECT_EQ(app().GetProfileInt(kOpenFiles, "status3", -1), 0u);
  EXPECT_FALSE(std::string(app().GetProfileString("Window size", "Rect")).empty());
}

// Each New takes the next number, starting from 1.
TEST_F(ShellTest, NewDocumentsAreCountedUntitledOneTwoThree) {
  Start();
  for (int i = 0; i < 3; ++i) frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
  ASSERT_EQ(OpenDocumentCount(), 3);
  EXPECT_EQ(std::string(CMirt2Doc::OpenDocuments()[0]->GetTitle()), "untitled 1");
  EXPECT_EQ(std::string(CMirt2Doc::OpenDocuments()[1]->GetTitle()), "untitled 2");
  EXPECT_EQ(std::string(CMirt2Doc::OpenDocuments()[2]->GetTitle()), "untitled 3");
}

// The question names the document as the user knows it, without the mark
// of a modified one, and is captioned like every other box.
TEST_F(ShellTest, ClosingAModifiedNewFileAsksByItsNameWithoutTheModifiedMark) {
  // A typed character marks the document modified, and its title gets " *". The message box
  // answers No, so the document closes unsaved. There must be exactly one box, with this exact
  // question and the "MIRT" caption.
  constexpr auto kQuestion = "Save changes to untitled 1?";
  Start();
  frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
  ASSERT_EQ(OpenDocumentCount(), 1);
  CMirt2Doc* doc = CMirt2Doc::OpenDocuments()[0];
  POSITION pos = doc->GetFirstViewPosition();
  doc->GetNextView(pos)->SendMessage(WM_CHAR, 'x');
  ASSERT_EQ(std::string(doc->GetTitle()), "untitled 1 *");
  EXPECT_EQ(std::string(doc->GetNameInTitle()), "untitled 1");
  plat::ClearMessageBoxRecords();
  plat::PushMessageBoxAnswer(IDNO);
  frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
  Pump();
  const auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kQuestion);
  EXPECT_EQ(boxes[0].caption, "MIRT");
  EXPECT_EQ(OpenDocumentCount(), 0);
}

// A source opened by its path is titled with its file's name as its
// folder spells it, whatever separators or dots the path was written with,
// blanks and non-ASCII letters kept.
TEST_F(ShellTest, ASourceOpenedByItsPathIsTitledWithItsFileName) {
  // The same file is opened by its path, with "/./" before its name, and with every '/' turned
  // into '\'; the title must be the name as created each time. The folder is the path without the
  // name and its separator. Each document is closed before the next spelling is opened.
  constexpr auto kName = "a b \xC3\xA4.c";  // "a b ä.c"
  const std::string path = MakeFile(kName, "int a;\n");
  const std::string folder = path.substr(0, path.size() - std::string(kName).size() - 1);
  std::string backslashed = path;
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"the path", path},
      {"with a dot folder", folder + "/./" + kName},
      {"with backslashes", backslashed},
  };
  Start();
  for (const Case& c : cases) {
    CDocument* doc = app().OpenDocumentFile(c.path.c_str());
    ASSERT_NE(doc, nullptr) << c.name;
    EXPECT_EQ(std::string(doc->GetTitle()), kName) << c.name;
    doc->OnCloseDocument();
  }
}

// A stop is shown in the source's window also while its text is modified
// (its title then carries the mark).
TEST_F(ShellTest, AStopLineIsMarkedInAModifiedSource) {
  constexpr int kStopLine = 2;
  const std::string path = MakeFile("stop.c", "int a;\nint b;\n");
  Start();
  CMirt2Doc* doc = dynamic_cast<CMirt2Doc*>(app().OpenDocumentFile(path.c_str()));
  ASSERT_NE(doc, nullptr);
  POSITION pos = doc->GetFirstViewPosition();
  doc->GetNextView(pos)->SendMessage(WM_CHAR, 'x');
  ASSERT_EQ(std::string(doc->GetTitle()), "stop.c *");
  frame->MarkStopLine(path.c_str(), kStopLine);
  EXPECT_NE(doc->GetEditBuffer().GetLine(kStopLine)->flags & LINE_EXECUTION, 0);
}

// Start-up writes the editor defaults over values already in the profile. C files get no "Case"
// entry, so reading it returns the default of 99.
TEST_F(ShellTest, TheEditorDefaultsAreWrittenAtEveryStart) {
  app().WriteProfileString("Editor\\PAS Files", "Comment Start 1", "changed");
  Start();
  EXPECT_EQ(std::string(app().GetProfileString("Editor\\PAS Files", "Comment Start 1")), "{");
  EXPECT_EQ(app().GetProfileInt("Editor\\ASM Files", "Tab size", 0), 4u);
  EXPECT_EQ(std::string(app().GetProfileString("Editor\\ASM Files", "Extra word chars")), "@@");
  EXPECT_EQ(app().GetProfileInt("Editor\\C Files", "Case", 99), 99u) << "C files get no Case entry";
}

// Files dropped as if from another program open after the pump, with their path kept.
TEST_F(ShellTest, FilesDroppedOnTheFrameFromAnotherProgramOpen) {
  std::string path = MakeFile("dropped.c", "int x;\n");
  Start();
  ASSERT_TRUE(mirt_ui::DropFiles(frame->m_hWnd, {path}, POINT{10, 10}));
  Pump();
  ASSERT_EQ(OpenDocumentCount(), 1);
  EXPECT_EQ(std::string(CMirt2Doc::OpenDocuments()[0]->GetPathName()), path);
}

// The saved rectangle is relative to the work area: left 10 comes back as 10 plus work.left, and
// the same holds for top. The frame starts maximized with this as its normal placement, and the
// close writes back the same text.
TEST_F(ShellTest, TheFrameTakesItsSavedPlaceAndSizeAndStartsMaximized) {
  constexpr auto kSavedRect = "0010 0020 0810 0620";
  constexpr int kSavedWidth = 800, kSavedHeight = 600;
  app().WriteProfileString("Window size", "Rect", kSavedRect);
  Start();
  EXPECT_TRUE(frame->IsZoomed());
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_TRUE(frame->GetWindowPlacement(&placement));
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(placement.rcNormalPosition.left, 10 + work.left);
  EXPECT_EQ(placement.rcNormalPosition.top, 20 + work.top);
  EXPECT_EQ(placement.rcNormalPosition.right - placement.rcNormalPosition.left, kSavedWidth);
  EXPECT_EQ(placement.rcNormalPosition.bottom - placement.rcNormalPosition.top, kSavedHeight);
  Close();
  EXPECT_EQ(std::string(app().GetProfileString("Window size", "Rect")), kSavedRect)
      << "the close saves it back";
}

// A saved placement too small to use (a damaged profile) leaves the
// frame's default size for its restored state.
TEST_F(ShellTest, AFrameSavedTooSmallIsRestoredWithAUsableSize) {
  // A saved 1 by 1 rectangle; after a restore the frame must still be at least 320 by 240.
  constexpr auto kTinyRect = "0100 0100 0101 0101";
  constexpr int kUsableWidth = 320, kUsableHeight = 240;
  app().WriteProfileString("Window size", "Rect", kTinyRect);
  Start();
  frame->ShowWindow(SW_RESTORE);
  Pump();
  CRect r;
  frame->GetWindowRect(&r);
  EXPECT_GE(r.Width(), kUsableWidth);
  EXPECT_GE(r.Height(), kUsableHeight);
  Picture(frame->m_hWnd, "frame_saved_too_small");
}

// Each View command toggles its bar. Turning the document tabs off also turns off the workbook
// mode. The close writes "invisible" for the status bar and for the tabs.
TEST_F(ShellTest, ViewCommandsToggleTheirBarsAndTheDocumentTabs) {
  Start();
  frame->SendMessage(WM_COMMAND, ID_VIEW_OUTPUT);
  Pump();
  EXPECT_FALSE(Visible(&frame->GetOutputBar()));
  frame->SendMessage(WM_COMMAND, ID_VIEW_OUTPUT);
  Pump();
  EXPECT_TRUE(Visible(&frame->GetOutputBar()));
  frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
  Pump();
  EXPECT_FALSE(Visible(&frame->GetStatusBar()));
  frame->SendMessage(WM_COMMAND, ID_VIEW_DOCUMENT_TABS);
  EXPECT_FALSE(frame->GetDocumentTabs());
  EXPECT_FALSE(frame->GetWorkbookMode());
  Close();
  EXPECT_EQ(std::string(app().GetProfileString(kViews, "StatusBar")), kInvisible);
  EXPECT_EQ(std::string(app().GetProfileString(kViews, "DocumentTabs")), kInvisible);
}

// A session flag with no board object stands for a gdb session. The Memory command must then open
// no dialog and show no message box.
TEST_F(ShellTest, MemoryWithoutABoardObjectDoesNothing) {
  Start();
  frame->m_bSessionActive = TRUE;  // a session of the gdb variant: no board object
  frame->SendMessage(WM_COMMAND, ID_VIEW_MEMORY);
  EXPECT_TRUE(plat::ModalRecords().empty());
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
}

// The dialog action reads the version item and then closes the box with OK. The text must start
// with "Version 2.0 " and have more after it, which is the build date.
TEST_F(ShellTest, TheAboutBoxShowsTheVersionAndBuildDate) {
  Start();
  std::string version;
  plat::PushDialogAction([&](HWND h) {
    version = ui_test::ItemText(h, IDC_ABOUT_VERSION);
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  frame->SendMessage(WM_COMMAND, ID_APP_ABOUT);
  constexpr auto kVersion = "Version 2.0 ";
  EXPECT_EQ(version.rfind(kVersion, 0), 0u) << version;
  EXPECT_GT(version.size(), std::string(kVersion).size()) << "the build date follows";
}

}  // namespace
}  // namespace shell_test
