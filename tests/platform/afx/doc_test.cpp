// A small MDI application with two document types, two dockable bars and
// a status bar: documents open, change, save and close with the save
// question answered by the test; views follow updates; status panes and
// menu items follow their update handlers; a view prints to a PDF; the
// application's picture is written as a PNG.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <functional>

#include "afx_test_ids.h"
#include "afx_test_support.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/afxmenu.h"
#include "platform/ui/cdc.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal.h"
#include "platform/afx/preview.h"
#include "platform/ui/print.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"

using afx_test::FixedBar;
using afx_test::Pump;

namespace {

// A document of one line of text, stored as it is.
class TextDoc : public CDocument {
  // Stores one line: Serialize writes text as it is and reads a single line back. A file holding
  // "a list\r\n" loads as "a list".
  DECLARE_DYNCREATE(TextDoc)
 public:
  CString text;
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteString(text);
    } else {
      ar.ReadString(text);
    }
  }
  // Emptying text here means a document that is reused or reloaded starts with no old text.
  void DeleteContents() override { text.Empty(); }
};
IMPLEMENT_DYNCREATE(TextDoc, CDocument)

class ListDoc : public TextDoc {
  // Differs from TextDoc only in its runtime class, which gives the second template a document
  // class of its own.
  DECLARE_DYNCREATE(ListDoc)
};
IMPLEMENT_DYNCREATE(ListDoc, TextDoc)

class TextView : public CView {
  DECLARE_DYNCREATE(TextView)
 public:
  // Counts OnUpdate calls and keeps the last hint, for the update test.
  int updates = 0;
  LPARAM lastHint = 0;
  // Counts OnPrint calls; the print and preview tests read it.
  int printedPages = 0;
  void OnDraw(CDC* dc) override {
    auto* doc = static_cast<TextDoc*>(GetDocument());
    // With no document, the view draws an empty string of length 0.
    dc->TextOut(4, 4, doc ? static_cast<LPCSTR>(doc->text) : "", doc ? doc->text.GetLength() : 0);
  }
  void OnUpdate(CView* sender, LPARAM hint, CObject* obj) override {
    ++updates;
    lastHint = hint;
    CView::OnUpdate(sender, hint, obj);
  }
  BOOL OnPreparePrinting(CPrintInfo* info) override {
    // Setting two pages before DoPreparePrinting gives a print job of two OnPrint calls and a
    // preview reading "Page 1 of 2".
    info->SetMaxPage(2);
    return DoPreparePrinting(info);
  }
  // A printed page: the text, and a square of one inch one inch in from
  // the printable area's corner.
  void OnPrint(CDC* dc, CPrintInfo* info) override {
    ++printedPages;
    CView::OnPrint(dc, info);
    // The inch is measured in the device's own pixels, so the square is one inch on any device;
    // the preview tests measure it on screen.
    int inch = dc->GetDeviceCaps(LOGPIXELSX);
    dc->FillSolidRect(inch, inch, inch, inch, kSquareColour);
  }
  static constexpr COLORREF kSquareColour = RGB(0, 0, 255);
  // Appends to the document's text; starting from an empty text, one command gives "!".
  void OnTestCommand() { static_cast<TextDoc*>(GetDocument())->text += "!"; }
  void OnUpdateLine(CCmdUI* ui) { ui->SetText("Ln 1"); }
  // Disables the mode pane. ID_TEST_UNHANDLED has no entry in the map below, so its menu item
  // stays grey.
  void OnUpdateMode(CCmdUI* ui) { ui->Enable(FALSE); }
  void OnUpdateTestCommand(CCmdUI* ui) { ui->Enable(TRUE); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TextView, CView)

BEGIN_MESSAGE_MAP(TextView, CView)
ON_COMMAND(ID_TEST_COMMAND, OnTestCommand)
ON_UPDATE_COMMAND_UI(ID_TEST_COMMAND, OnUpdateTestCommand)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_LINE, OnUpdateLine)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_MODE, OnUpdateMode)
END_MESSAGE_MAP()

class ChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(ChildFrame)
};
IMPLEMENT_DYNCREATE(ChildFrame, CMDIChildWnd)

class MainFrame : public CMDIFrameWnd {
 public:
  FixedBar one, two;
  CStatusBar status;
  // The status bar comes first, then the bars. Each bar and the frame enable docking before
  // DockControlBar places the bars, because docking needs the frame's dock bars to exist.
  int OnCreate(LPCREATESTRUCT cs) {
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    // Pane indices 0 to 3 are used by the status test: 0 takes prompts, 1 the line, 2 the mode and
    // 3 Caps Lock.
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_LINE, ID_INDICATOR_MODE, ID_INDICATOR_CAPS};
    if (!status.Create(this) || !status.SetIndicators(indicators, 4)) return -1;
    if (!one.CreateBar(this, IDW_BAR_ONE, "One") || !two.CreateBar(this, IDW_BAR_TWO, "Two")) return -1;
    one.EnableDocking(CBRS_ALIGN_ANY);
    two.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&one, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&two, AFX_IDW_DOCKBAR_LEFT);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("AfxDocTest") {}
  CMultiDocTemplate* text = nullptr;
  CMultiDocTemplate* list = nullptr;
  // SetUp runs this before every test. TearDown deletes the document manager, which holds the
  // templates, so each run registers two fresh templates.
  BOOL InitInstance() override {
    text = new CMultiDocTemplate(IDR_TEXTTYPE, RUNTIME_CLASS(TextDoc), RUNTIME_CLASS(ChildFrame),
                                 RUNTIME_CLASS(TextView));
    list = new CMultiDocTemplate(IDR_LISTTYPE, RUNTIME_CLASS(ListDoc), RUNTIME_CLASS(ChildFrame),
                                 RUNTIME_CLASS(TextView));
    AddDocTemplate(text);
    AddDocTemplate(list);
    // This creates the recent-file list that the save test reads after saving.
    LoadStdProfileSettings(4);
    auto* frame = new MainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME)) return FALSE;
    m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    // The fixed 640 by 480 size is why the picture test expects a width of 640.
    frame->MoveWindow(0, 0, 640, 480);
    return TRUE;
  }
};

TestApp& App() {
  static TestApp* app = new TestApp;
  return *app;
}

class DocTest : public ::testing::Test {
 protected:
  // Message-box records are cleared so that each test counts only the boxes it raised itself.
  void SetUp() override {
    ui_test::EnsureApp();
    plat::ClearMessageBoxRecords();
    ASSERT_TRUE(App().InitInstance());
    main = static_cast<MainFrame*>(App().m_pMainWnd);
    Pump();
  }
  // The hooks are removed first, because the save test's prompt handler captures a local by
  // reference. Then documents are closed, the frame is destroyed and the document manager is
  // deleted, and queued messages are drained so none reaches the next test's windows.
  void TearDown() override {
    afx::SetFilePromptHandler(nullptr);
    afx::SetNewTemplateChooser(nullptr);
    if (App().m_pMainWnd) {
      App().CloseAllDocuments(TRUE);
      App().m_pMainWnd->DestroyWindow();
    }
    Pump();
    delete App().m_pDocManager;
    App().m_pDocManager = nullptr;
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // The chooser returns t, so File New creates a document of that template without asking. The
  // result is the active child's document, or null if no child became active.
  TextDoc* NewDoc(CDocTemplate* t) {
    afx::SetNewTemplateChooser([t](const std::vector<CDocTemplate*>&) { return t; });
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    CMDIChildWnd* child = main->MDIGetActive();
    return child ? static_cast<TextDoc*>(child->GetActiveDocument()) : nullptr;
  }
  // Counts the MDI client's child windows by walking the window list from the top.
  int Children() {
    int n = 0;
    for (HWND h = ::GetTopWindow(main->m_hWndMDIClient); h; h = ::GetNextWindow(h, GW_HWNDNEXT)) ++n;
    return n;
  }
  MainFrame* main = nullptr;
};

TEST_F(DocTest, NewDocumentsOfBothTypesGetTheirFramesTitlesAndMenus) {
  TextDoc* a = NewDoc(App().text);
  ASSERT_NE(a, nullptr);
  TextDoc* b = NewDoc(App().list);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->IsKindOf(RUNTIME_CLASS(ListDoc)));
  // Untitled documents are numbered per template, so each type starts at 1.
  EXPECT_EQ(a->GetTitle(), "Text1");
  EXPECT_EQ(b->GetTitle(), "List1");
  EXPECT_EQ(App().GetOpenDocumentCount(), 2);
  EXPECT_EQ(Children(), 2);
  Pump();
  CString title;
  main->GetWindowText(title);
  // The frame's caption names the active document, which is the one created last.
  EXPECT_EQ(title, "Test Application - List1");

  // Activating the text document's child brings its template's menu.
  main->MDINext();
  Pump();
  EXPECT_EQ(main->MDIGetActive()->GetActiveDocument(), a);
  EXPECT_EQ(::GetMenu(main->m_hWnd), App().text->m_hMenuShared);
  main->GetWindowText(title);
  EXPECT_EQ(title, "Test Application - Text1");
  // The window popup lists both children, the active one checked.
  HMENU window = main->GetWindowMenuPopup(App().text->m_hMenuShared);
  ASSERT_NE(window, nullptr);
  int n = ::GetMenuItemCount(window);
  ASSERT_GE(n, 4);
  char text[64];
  ::GetMenuString(window, static_cast<UINT>(n - 2), text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&1 Text1");
  EXPECT_TRUE(::GetMenuState(window, static_cast<UINT>(n - 2), MF_BYPOSITION) & MF_CHECKED);
}

TEST_F(DocTest, AWindowListHoldWritesTheChildrenOnceWhenItEnds) {
  HMENU window = main->GetWindowMenuPopup(App().text->m_hMenuShared);
  ASSERT_NE(window, nullptr);
  const int plain = ::GetMenuItemCount(window);
  {
    // While the hold lasts, the window popup is not rebuilt for each new child; it is rebuilt once
    // when the hold goes out of scope.
    afx::MDIWindowListHold hold(main->m_hWndMDIClient);
    ASSERT_NE(NewDoc(App().text), nullptr);
    ASSERT_NE(NewDoc(App().text), nullptr);
    EXPECT_EQ(::GetMenuItemCount(window), plain) << "no list while held";
  }
  // A separator and the two children, the active one (the last) checked.
  ASSERT_EQ(::GetMenuItemCount(window), plain + 3);
  char text[64];
  ::GetMenuString(window, static_cast<UINT>(plain + 1), text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&1 Text1");
  ::GetMenuString(window, static_cast<UINT>(plain + 2), text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&2 Text2");
  EXPECT_FALSE(::GetMenuState(window, static_cast<UINT>(plain + 1), MF_BYPOSITION) & MF_CHECKED);
  EXPECT_TRUE(::GetMenuState(window, static_cast<UINT>(plain + 2), MF_BYPOSITION) & MF_CHECKED);
}

TEST_F(DocTest, CtrlF4ClosesNoChildWhileTheFrameIsDisabledUnderAModalDialog) {
  ASSERT_NE(NewDoc(App().text), nullptr);
  HWND child = main->MDIGetActive()->m_hWnd;
  // Ctrl is pressed through the child first so that PreTranslateMessage sees it held. The F4
  // key-down is then built by hand and offered straight to the frame. The return value tells
  // whether the frame took the key.
  auto ctrlF4 = [this, child] {
    ui_test::Key(child, true, Qt::Key_Control, Qt::ControlModifier, "");
    Pump();
    MSG m{child, WM_KEYDOWN, VK_F4, 0, 0, {0, 0}, 0};
    const BOOL taken = main->PreTranslateMessage(&m);
    ui_test::Key(main->m_hWnd, false, Qt::Key_Control, 0, "");  // the child may be gone
    Pump();
    return taken;
  };
  // While the frame is disabled, Ctrl+F4 is not taken and the child stays. Once enabled, the key
  // is taken and the child closes.
  main->EnableWindow(FALSE);  // as a modal dialog's owner
  EXPECT_FALSE(ctrlF4());
  EXPECT_EQ(Children(), 1);
  main->EnableWindow(TRUE);
  EXPECT_TRUE(ctrlF4());
  EXPECT_EQ(Children(), 0);
}

TEST_F(DocTest, ClosingAModifiedDocumentAsksAndTheAnswerDecides) {
  TextDoc* doc = NewDoc(App().text);
  ASSERT_NE(doc, nullptr);
  doc->text = "saved text";
  doc->SetModifiedFlag();
  CMDIChildWnd* child = main->MDIGetActive();

  // Cancel keeps everything open.
  plat::PushMessageBoxAnswer(IDCANCEL);
  child->SendMessage(WM_CLOSE);
  Pump();
  ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
  EXPECT_EQ(plat::MessageBoxRecords()[0].text, "Save changes to Text1?");
  EXPECT_EQ(App().GetOpenDocumentCount(), 1);

  // Yes asks for a name and saves there; the document takes the path.
  std::string path = mirt_test::MakeTempDir("save") + "/first.txt";
  afx::SetFilePromptHandler([&](CString& name, BOOL open, CDocTemplate*) {
    EXPECT_FALSE(open);
    // The handler is asked with open FALSE, meaning a save. Replacing name and returning TRUE
    // makes the document save to path.
    EXPECT_EQ(name, "Text1.txt");  // the title with the template's extension
    name = path.c_str();
    return TRUE;
  });
  plat::PushMessageBoxAnswer(IDYES);
  child->SendMessage(WM_CLOSE);
  Pump();
  // The saved file holds exactly the text, with no line end added.
  EXPECT_EQ(mirt_test::ReadFile(path), "saved text");
  EXPECT_EQ(App().GetOpenDocumentCount(), 0);
  EXPECT_EQ(Children(), 0);
  // A successful save puts the path at the top of the recent-file list.
  EXPECT_EQ((*App().m_pRecentFileList)[0], path.c_str());
  // With the last child gone the frame has its own menu back.
  EXPECT_EQ(::GetMenu(main->m_hWnd), main->m_hMenuDefault);
}

TEST_F(DocTest, OpeningAFileReadsItOnceAndAFailedOpenLeavesNothingBehind) {
  std::string dir = mirt_test::MakeTempDir("open");
  std::string path = mirt_test::WriteFile(dir + "/note.lst", "a list\r\n");
  // The .lst extension selects the List template.
  CDocument* doc = App().OpenDocumentFile(path.c_str());
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(ListDoc)));  // chosen by the extension
  EXPECT_EQ(static_cast<TextDoc*>(doc)->text, "a list");
  EXPECT_EQ(doc->GetTitle(), "note.lst");
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(App().OpenDocumentFile(path.c_str()), doc);  // already open
  EXPECT_EQ(Children(), 1);
  // A name that differs in letter case is another file.
  std::string upper = mirt_test::WriteFile(dir + "/NOTE.lst", "another list\r\n");
  CDocument* other = App().OpenDocumentFile(upper.c_str());
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, doc);
  EXPECT_EQ(static_cast<TextDoc*>(other)->text, "another list");
  // Closing the upper-case document also closes its frame, which leaves the first child alone.
  other->OnCloseDocument();
  EXPECT_EQ(Children(), 1);

  // The answer closes the box that reports the failed open; no document or child is left behind.
  plat::PushMessageBoxAnswer(IDOK);
  EXPECT_EQ(App().OpenDocumentFile((dir + "/missing.txt").c_str()), nullptr);
  ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
  EXPECT_EQ(plat::MessageBoxRecords()[0].text, "Failed to open document.");
  EXPECT_EQ(App().GetOpenDocumentCount(), 1);
  EXPECT_EQ(Children(), 1);
}

TEST_F(DocTest, SavingAnUntitledDocumentAsksForItsFileInTheFileDialog) {
  const std::string path = mirt_test::MakeTempDir("saveas") + "/chosen.txt";
  constexpr auto kText = "saved through the dialog";
  TextDoc* doc = NewDoc(App().text);
  ASSERT_NE(doc, nullptr);
  doc->text = kText;
  plat::CommonDialogAnswer answer;
  answer.ok = true;
  answer.values = {path};
  // The queued answer stands in for the user choosing path in the file dialog that DoSave opens
  // for an untitled document.
  plat::PushCommonDialogAnswer(answer);
  EXPECT_TRUE(doc->DoSave(nullptr, TRUE));
  EXPECT_EQ(std::string(static_cast<LPCSTR>(doc->GetPathName())), path);
  EXPECT_NE(mirt_test::ReadFile(path).find(kText), std::string::npos);
}

TEST_F(DocTest, AFailedSaveSaysWhy) {
  std::string dir = mirt_test::MakeTempDir("savefail");
  std::string missingFolder = dir + "/no/such/folder/t.txt";
  std::string tooBig = dir + "/big.txt";
  // The document's text is 28 characters, well over the 4-byte limit.
  constexpr rlim_t kSizeLimit = 4;  // below the document's text
  struct Case {
    std::string path;
    rlim_t limit;
    std::string message;
  } cases[] = {
      {missingFolder, RLIM_INFINITY, missingFolder + " contains an incorrect path."},
      {tooBig, kSizeLimit, "A hardware I/O error was reported while accessing " + tooBig + "."},
  };
  for (const Case& c : cases) {
    TextDoc doc;
    doc.text = "a text longer than the limit";
    plat::ClearMessageBoxRecords();
    BOOL saved;
    {
      // The limit lasts only for the save, so the assertions below run without it. RLIM_INFINITY
      // in the first case means no limit at all.
      mirt_test::FileSizeLimit limit(c.limit);
      saved = doc.OnSaveDocument(c.path.c_str());
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
    EXPECT_EQ(plat::MessageBoxRecords()[0].text, c.message);
  }
}

TEST_F(DocTest, TheShellCommandOfTheCommandLineRuns) {
  std::string path =
      mirt_test::WriteFile(mirt_test::MakeTempDir("shell") + "/start.txt", "from the command line");
  struct Case {
    std::vector<std::string> args;
    BOOL result;
    int documents;
  } cases[] = {
      {{path}, TRUE, 1}, {{path + ".missing"}, FALSE, 1}, {{}, TRUE, 2},  // File New
  };
  // Without arguments, File New takes the first template, so no chooser dialog appears.
  afx::SetNewTemplateChooser([](const std::vector<CDocTemplate*>& all) { return all.front(); });
  for (const Case& c : cases) {
    App().SetCommandLineArguments(c.args);
    CCommandLineInfo info;
    App().ParseCommandLine(info);
    plat::PushMessageBoxAnswer(IDOK);  // the failure box of the missing file
    EXPECT_EQ(App().ProcessShellCommand(info), c.result);
    EXPECT_EQ(App().GetOpenDocumentCount(), c.documents);
  }
  plat::ClearMessageBoxRecords();
}

TEST_F(DocTest, AllViewsButTheSenderFollowAnUpdateAndWindowsAreNumbered) {
  TextDoc* doc = NewDoc(App().text);
  ASSERT_NE(doc, nullptr);
  // A second frame opens on the same document, so its views are numbered in the captions.
  main->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
  Pump();
  ASSERT_EQ(Children(), 2);
  std::vector<TextView*> views;
  for (POSITION pos = doc->GetFirstViewPosition(); pos;)
    views.push_back(static_cast<TextView*>(doc->GetNextView(pos)));
  ASSERT_EQ(views.size(), 2u);
  for (TextView* v : views) v->updates = 0;
  // Hint 49054 is simply a value to find again in lastHint. The sender view is skipped, so only
  // views[1] counts an update.
  doc->UpdateAllViews(views[0], 49054);
  EXPECT_EQ(views[0]->updates, 0);
  EXPECT_EQ(views[1]->updates, 1);
  EXPECT_EQ(views[1]->lastHint, 49054);
  CString a, b;
  views[0]->GetParentFrame()->GetWindowText(a);
  views[1]->GetParentFrame()->GetWindowText(b);
  EXPECT_EQ(a, "Text1:1");
  EXPECT_EQ(b, "Text1:2");
  // Closing one of the two frames keeps the document without asking.
  doc->SetModifiedFlag();
  views[1]->GetParentFrame()->SendMessage(WM_CLOSE);
  Pump();
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
  EXPECT_EQ(App().GetOpenDocumentCount(), 1);
  // Clearing the flag keeps TearDown's close from raising a save box.
  doc->SetModifiedFlag(FALSE);
}

TEST_F(DocTest, StatusPanesAndMenuItemsFollowTheirHandlersOnIdle) {
  TextDoc* doc = NewDoc(App().text);
  ASSERT_NE(doc, nullptr);
  // Pumping with the application runs idle passes, and idle is when the panes' update handlers are
  // called.
  Pump(&App());
  EXPECT_EQ(main->status.GetPaneText(1), "Ln 1");
  EXPECT_TRUE(main->status.GetPaneStyle(2) & SBPS_DISABLED);
  EXPECT_FALSE(main->status.GetPaneStyle(1) & SBPS_DISABLED);
  // The pane for Caps Lock follows the key.
  EXPECT_EQ((main->status.GetPaneStyle(3) & SBPS_DISABLED) != 0, !(::GetKeyState(VK_CAPITAL) & 1));

  // The template's "Text" popup: handled items enabled, the unhandled one grey.
  HMENU popup = ::GetSubMenu(App().text->m_hMenuShared, 1);
  // The message runs the update handlers of the popup's items; lParam gives the popup's position,
  // 1.
  main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 1);
  EXPECT_FALSE(::GetMenuState(popup, ID_TEST_COMMAND, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(::GetMenuState(popup, ID_TEST_UNHANDLED, MF_BYCOMMAND) & MF_GRAYED);
  // A command from the menu reaches the active view.
  main->SendMessage(WM_COMMAND, ID_TEST_COMMAND);
  EXPECT_EQ(doc->text, "!");
  // Prompts of the status line.
  main->SendMessage(WM_SETMESSAGESTRING, ID_TEST_COMMAND);
  EXPECT_EQ(main->status.GetPaneText(0), "Runs the test command");
}

TEST_F(DocTest, PrintingAViewWritesAPdfWithItsPages) {
  TextDoc* doc = NewDoc(App().text);
  ASSERT_NE(doc, nullptr);
  doc->text = "printed";
  std::string pdf = mirt_test::MakeTempDir("print") + "/view.pdf";
  // Print jobs are routed to the PDF file for this one command and reset to "" right after.
  afx_test::PrintJobsTo(pdf);
  main->SendMessage(WM_COMMAND, ID_FILE_PRINT);
  afx_test::PrintJobsTo("");
  auto* view = static_cast<TextView*>(main->MDIGetActive()->GetActiveView());
  EXPECT_EQ(view->printedPages, 2);
  std::string bytes = mirt_test::ReadFile(pdf);
  ASSERT_GT(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), "%PDF");
}

// The preview of the active view, shown in a child frame of a known size.
CPreviewView* ShowPreview(MainFrame* main, CMDIChildWnd* child) {
  // A fixed child size keeps the preview's layout the same from run to run. The function returns
  // null if the active view did not become a preview.
  constexpr int kChildWidth = 600, kChildHeight = 420;
  child->MoveWindow(0, 0, kChildWidth, kChildHeight);
  main->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
  afx_test::Pump();
  CView* active = child->GetActiveView();
  if (!active || !active->IsKindOf(RUNTIME_CLASS(CPreviewView))) return nullptr;
  return static_cast<CPreviewView*>(active);
}

// The bounds of the pixels of a colour in a picture (empty when none).
QRect PixelsOf(const QImage& picture, COLORREF colour) {
  // Smoothly scaled edges blend with the white paper; the inner pixels count.
  constexpr int kNear = 64;
  QRect bounds;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      QRgb p = picture.pixel(x, y);
      if (std::abs(qRed(p) - GetRValue(colour)) < kNear && std::abs(qGreen(p) - GetGValue(colour)) < kNear &&
          std::abs(qBlue(p) - GetBValue(colour)) < kNear)
        bounds |= QRect(x, y, 1, 1);
    }
  return bounds;
}

TEST_F(DocTest, PrintPreviewShowsThePagesInPlaceOfTheViewAndCloses) {
  TextDoc* doc = NewDoc(App().text);
  ASSERT_NE(doc, nullptr);
  doc->text = "previewed";
  CMDIChildWnd* child = main->MDIGetActive();
  auto* view = static_cast<TextView*>(child->GetActiveView());
  view->printedPages = 0;
  CPreviewView* preview = ShowPreview(main, child);
  ASSERT_NE(preview, nullptr);
  // The preview takes the view's place: the view is hidden and the preview holds the first pane's
  // id.
  EXPECT_FALSE(view->IsWindowVisible());
  EXPECT_EQ(static_cast<int>(preview->GetDlgCtrlID()), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(main->status.GetPaneText(0), "Page 1");
  EXPECT_EQ(ui_test::ItemText(preview->m_hWnd, AFX_ID_PREVIEW_NUMPAGE), "Page 1 of 2");
  preview->UpdateWindow();
  // The first paint draws page 1 through the view's OnPrint once.
  EXPECT_EQ(view->printedPages, 1);  // the page is drawn by the view's OnPrint
  preview->Invalidate();
  preview->UpdateWindow();
  EXPECT_EQ(view->printedPages, 1) << "a repaint shows the page drawn before";

  // The tool bar's buttons, and the commands of the same ids.
  struct Step {
    UINT command;
    bool byButton;
    UINT page;
  } steps[] = {{AFX_ID_PREVIEW_NEXT, true, 2},
               {AFX_ID_PREVIEW_NEXT, false, 2},
               {AFX_ID_PREVIEW_PREV, true, 1},
               {AFX_ID_PREVIEW_PREV, false, 1}};
  for (const Step& s : steps) {
    if (s.byButton)
      ui_test::PressButton(preview->m_hWnd, static_cast<int>(s.command));
    else
      main->SendMessage(WM_COMMAND, s.command);
    EXPECT_EQ(preview->GetCurrentPage(), s.page);
    EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(preview->m_hWnd, AFX_ID_PREVIEW_NEXT)) != FALSE, s.page == 1);
  }
  // Close: the view comes back in its place.
  ui_test::PressButton(preview->m_hWnd, AFX_ID_PREVIEW_CLOSE);
  Pump();
  EXPECT_EQ(child->GetActiveView(), view);
  EXPECT_TRUE(view->IsWindowVisible());
  EXPECT_EQ(static_cast<int>(view->GetDlgCtrlID()), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(child->m_lpfnCloseProc, nullptr);
  // Escape closes too.
  preview = ShowPreview(main, child);
  ASSERT_NE(preview, nullptr);
  preview->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_EQ(child->GetActiveView(), view);
}

TEST_F(DocTest, PrintPreviewZoomsToTheRealSizeOfThePage) {
  TextDoc* doc = NewDoc(App().text);
  ASSERT_NE(doc, nullptr);
  CMDIChildWnd* child = main->MDIGetActive();
  CPreviewView* preview = ShowPreview(main, child);
  ASSERT_NE(preview, nullptr);
  CClientDC screen(nullptr);
  const int screenInch = screen.GetDeviceCaps(LOGPIXELSX);
  constexpr int kTolerance = 2;
  // 210 mm / 25.4 is about 8.27 inches. At 96 dots per inch, the real-size sheet is about 794
  // pixels wide.
  constexpr double kPaperWidthInches = 210 / 25.4;  // A4

  // The whole page: the square keeps its share of the sheet's width.
  preview->UpdateWindow();
  CRect paper = preview->PaperRect();
  QRect square = PixelsOf(ui_test::Picture(preview->m_hWnd), TextView::kSquareColour);
  ASSERT_FALSE(square.isEmpty());
  // At whole-page zoom, the one-inch square takes one 8.27th of the sheet's drawn width.
  EXPECT_NEAR(square.width(), paper.Width() / kPaperWidthInches, kTolerance);
  EXPECT_LT(paper.Height(), preview->PageArea().Height());

  // Zoom In: the page at its size on paper, an inch an inch of the screen.
  ui_test::PressButton(preview->m_hWnd, AFX_ID_PREVIEW_ZOOMIN);
  EXPECT_EQ(preview->GetZoom(), CPreviewView::Zoom::kRealSize);
  preview->UpdateWindow();
  square = PixelsOf(ui_test::Picture(preview->m_hWnd), TextView::kSquareColour);
  // At real size, the square measures one screen inch each way, within 2 pixels.
  EXPECT_NEAR(square.width(), screenInch, kTolerance);
  EXPECT_NEAR(square.height(), screenInch, kTolerance);
  paper = preview->PaperRect();
  EXPECT_NEAR(paper.Width(), kPaperWidthInches * screenInch, kTolerance);
  // a quarter inch of margin, then the square an inch in
  EXPECT_NEAR(square.left() - paper.left, screenInch + screenInch / 4, kTolerance);

  // Scrolling moves the sheet under the tool bar.
  const CRect before = preview->PaperRect();
  preview->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_LT(preview->PaperRect().top, before.top);
  // Twice the size, then back to the whole page.
  main->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
  // A second Zoom In doubles the width, and the tolerance doubles with it. ZOOMIN is then
  // disabled, as no larger zoom follows.
  EXPECT_NEAR(preview->PaperRect().Width(), 2 * kPaperWidthInches * screenInch, 2 * kTolerance);
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(preview->m_hWnd, AFX_ID_PREVIEW_ZOOMIN)));
  main->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
  main->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
  // Two Zoom Outs step back through real size to the whole page, where ZOOMOUT is disabled.
  EXPECT_EQ(preview->GetZoom(), CPreviewView::Zoom::kWholePage);
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(preview->m_hWnd, AFX_ID_PREVIEW_ZOOMOUT)));
  preview->UpdateWindow();
  ui_test::Picture(preview->m_hWnd).save(QString::fromStdString(mirt_test::PicturePath("print_preview")));
}

TEST_F(DocTest, ChildrenTileCascadeAndMaximise) {
  NewDoc(App().text);
  NewDoc(App().list);
  CRect client;
  ::GetClientRect(main->m_hWndMDIClient, &client);
  // Tiling horizontally stacks the two children at the full client width, and their heights add up
  // to the client height.
  main->MDITile(MDITILE_HORIZONTAL);
  std::vector<CRect> rects;
  for (HWND h = ::GetTopWindow(main->m_hWndMDIClient); h; h = ::GetNextWindow(h, GW_HWNDNEXT)) {
    CRect r;
    ::GetWindowRect(h, &r);
    ::MapWindowPoints(nullptr, main->m_hWndMDIClient, reinterpret_cast<LPPOINT>(&r), 2);
    rects.push_back(r);
  }
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].Width(), client.Width());
  EXPECT_EQ(rects[0].Height() + rects[1].Height(), client.Height());

  CMDIChildWnd* active = main->MDIGetActive();
  CRect tiled;
  active->GetWindowRect(&tiled);
  ::MapWindowPoints(nullptr, main->m_hWndMDIClient, reinterpret_cast<LPPOINT>(&tiled), 2);
  // Once maximised, the child's client area is the size of the whole MDI client.
  main->MDIMaximize(active);
  BOOL maximised = FALSE;
  EXPECT_EQ(main->MDIGetActive(&maximised), active);
  EXPECT_TRUE(maximised);
  CRect inside;
  active->GetClientRect(&inside);
  EXPECT_EQ(inside.Size(), client.Size());
  // Its placement, as saved for the next start, is where a restore puts it.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_TRUE(active->GetWindowPlacement(&placement));
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  // The normal position saved in the placement is the tiled rectangle recorded before maximising.
  EXPECT_EQ(CRect(placement.rcNormalPosition), tiled);
  // The next child inherits the maximised state.
  main->MDINext();
  EXPECT_NE(main->MDIGetActive(&maximised), active);
  EXPECT_TRUE(maximised);
  EXPECT_FALSE(active->GetStyle() & WS_MAXIMIZE);
  // Cascading restores the children, so none is maximised afterwards.
  main->MDICascade();
  main->MDIGetActive(&maximised);
  EXPECT_FALSE(maximised);
}

// A child opened while the frame owes a layout (a bar hidden since) takes
// three quarters of the client area as it shows once laid out.
TEST_F(DocTest, ANewChildTakesItsShareOfTheClientAreaAsItWillShow) {
  constexpr int kShare = 4;  // the client area's quarters a new child takes
  // The third argument delays the layout, so the frame still owes it when the child is created.
  main->ShowControlBar(&main->one, FALSE, TRUE);
  NewDoc(App().text);
  CRect client, child;
  ::GetClientRect(main->m_hWndMDIClient, &client);
  main->MDIGetActive()->GetWindowRect(&child);
  EXPECT_FALSE(main->one.IsWindowVisible());
  // Integer arithmetic: for example, a 600 by 400 client gives 600*3/4 = 450 and 400*3/4 = 300.
  EXPECT_EQ(child.Width(), client.Width() * (kShare - 1) / kShare);
  EXPECT_EQ(child.Height(), client.Height() * (kShare - 1) / kShare);
}

TEST_F(DocTest, ChildrenMoveByTheirCaptionAndMaximiseByADoubleClick) {
  NewDoc(App().text);
  CMDIChildWnd* child = main->MDIGetActive();
  main->MDIRestore(child);
  CRect before;
  child->GetWindowRect(&before);
  constexpr int kCaptionX = 40;  // past the system-menu icon, short of the buttons
  constexpr int kCaptionY = 8;
  CPoint start(before.left + kCaptionX, before.top + kCaptionY);
  // The hit test is checked first, so the press below really lands on the caption.
  ASSERT_EQ(child->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(start.x, start.y)), HTCAPTION);
  CPoint target(start.x + 30, start.y + 20);
  child->ScreenToClient(&target);
  // Mouse positions are relative to the window when they happen: one release at the target.
  child->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y));
  child->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(start.x, start.y));
  CRect after;
  child->GetWindowRect(&after);
  // The child moves by exactly the 30 by 20 drag offset and keeps its size.
  EXPECT_EQ(after.TopLeft(), CPoint(before.left + 30, before.top + 20));
  EXPECT_EQ(after.Size(), before.Size());

  // A double click on the caption maximises the child.
  child->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION,
                     MAKELPARAM(after.left + kCaptionX, after.top + kCaptionY));
  BOOL maximised = FALSE;
  main->MDIGetActive(&maximised);
  EXPECT_TRUE(maximised);
}

// The frame's bar items belong to the main frame: its check follows the
// status bar whichever child is active, and the command shows and hides it.
TEST_F(DocTest, TheStatusBarItemFollowsTheBarWithAnyChildActive) {
  enum class Active { kNone, kText, kList };
  // Routes an update request for the status-bar item through the main frame's command routing and
  // returns the resulting check state.
  auto checkOf = [&] {
    CTestCmdUI ui;
    ui.m_nID = ID_VIEW_STATUS_BAR;
    main->OnCmdMsg(ui.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
    return ui.m_nCheck;
  };
  // Children accumulate across the iterations: none, then a Text child, then a List child is added
  // as well. Each iteration toggles the bar off and back on, so the next one starts with it
  // visible.
  for (Active active : {Active::kNone, Active::kText, Active::kList}) {
    SCOPED_TRACE(static_cast<int>(active));
    if (active != Active::kNone) {
      ASSERT_NE(NewDoc(active == Active::kText ? App().text : App().list), nullptr);
    }
    EXPECT_EQ(main->MDIGetActive() != nullptr, active != Active::kNone);
    EXPECT_EQ(checkOf(), 1);
    main->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    Pump();
    EXPECT_FALSE(main->status.IsWindowVisible());
    EXPECT_EQ(checkOf(), 0);
    main->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    Pump();
    EXPECT_TRUE(main->status.IsWindowVisible());
  }
}

TEST_F(DocTest, ThePictureOfTheApplication) {
  TextDoc* doc = NewDoc(App().text);
  doc->text = "Hello from the text view";
  // A null sender updates every view, so the text view draws the new text.
  doc->UpdateAllViews(nullptr);
  NewDoc(App().list);
  main->MDICascade();
  // Floating bar two at (420,300) puts a floating bar in the picture.
  main->FloatControlBar(&main->two, CPoint(420, 300));
  Pump(&App());
  // With wParam 0, the string in lParam is shown in pane 0.
  main->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("Ready"));
  // Every child window is repainted before the frame's picture is taken.
  main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
  Pump();
  QImage picture = ui_test::Picture(main->m_hWnd);
  ASSERT_FALSE(picture.isNull());
  EXPECT_TRUE(picture.save((mirt_test::PicturePath("afx_mdi_application")).c_str()));
  EXPECT_EQ(picture.width(), 640);
}

}  // namespace
