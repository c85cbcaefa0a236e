/*
 * A shared test fixture that starts the IDE's application object and then undoes what each test
 * changed. SetUp gives each test an empty profile under the "KALVEN" registry key, clears the
 * recorded message boxes and modal dialogs, and makes a fresh folder holding a copy of mirt.cfg,
 * which becomes the current folder. Start runs the program's start-up and takes the main frame it
 * creates; Pump then lets queued messages and idle updates run. Because one application object
 * serves every test, TearDown destroys the frame, resets the app's members and the global project,
 * and deletes the folder before the next test.
 */
#include "shell_fixture.h"

#include <QImage>
#include <filesystem>
#include <fstream>

#include "debugger/session_globals.h"
#include "project/project_data.h"
#include "editor/view/cmirt2doc.h"
#include "platform/afx/docmanager.h"
#include "platform/sys/file.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/registry.h"
#include "platform/ui/modal.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace shell_test {

namespace {

// Created on the first call to app() and never deleted, so members a test leaves set are still
// there in the next test unless TearDown resets them.
CMirt2App* g_shellApp = nullptr;

// Deletes a registry key and everything under it, depth first; a key that cannot be opened is
// skipped without an error.
void ShellDeleteKeyTree(HKEY parent, const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  char child[256];
  for (;;) {
    DWORD size = sizeof child;
    // Always asks for index 0, because each recursive call deletes that child and the next one
    // moves into its place; the loop ends when no child is left or a name does not fit the buffer.
    if (RegEnumKeyEx(key, 0, child, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    ShellDeleteKeyTree(key, child);
  }
  RegCloseKey(key);
  RegDeleteKey(parent, name.c_str());
}

}  // namespace

void ForgetProfile() {
  std::string app = AfxGetApp() ? AfxGetApp()->m_pszAppName : "";
  ShellDeleteKeyTree(HKEY_CURRENT_USER, "Software\\KALVEN\\" + app);
}

CMirt2App& ShellTest::app() {
  if (!g_shellApp) g_shellApp = new CMirt2App;
  return *g_shellApp;
}

void ShellTest::SetUp() {
  ui_test::EnsureApp();
  app().SetRegistryKey("KALVEN");
  ForgetProfile();
  plat::ClearMessageBoxRecords();
  plat::ClearModalRecords();
  dir = mirt_test::MakeTempDir("shell");
  // The program reads mirt.cfg from its installation folder, and here that is the test folder.
  std::filesystem::copy_file(mirt_test::ProgramDir() + "/mirt.cfg", dir + "/mirt.cfg");
  SetCurrentDirectory(dir.c_str());
}

void ShellTest::Start(const std::vector<std::string>& args) {
  app().SetCommandLineArguments(args);
  ASSERT_TRUE(app().InitInstance());
  // InitInstance stores the main frame in the global g_pMainFrame; a start-up that made no frame
  // fails here.
  frame = g_pMainFrame;
  ASSERT_NE(frame, nullptr);
  Pump();
}

void ShellTest::Close() {
  if (!frame) return;
  CMainFrame* closing = frame;
  frame = nullptr;  // the close deletes it
  closing->SendMessage(WM_CLOSE);
  Pump();
  app().ExitInstance();
}

void ShellTest::TearDown() {
  // The global access pointer is cleared only while it still points at this fixture's fake target,
  // so that it does not dangle once the target is freed.
  if (boardTarget && g_pDebugAccess == boardTarget.get()) g_pDebugAccess = nullptr;
  boardTarget.reset();
  // A build still running ends while the frame can take its reader's messages.
  if (frame && ::IsWindow(frame->m_hWnd)) frame->DeleteBuildProcess();
  if (frame && ::IsWindow(frame->m_hWnd)) {
    CMainFrame* closing = frame;
    frame = nullptr;  // destroying the window deletes it
    closing->DestroyWindow();
    Pump();
  }
  frame = nullptr;
  // The next InitInstance starts from empty members: a new document manager, no templates, and no
  // project or file still queued from this test.
  app().m_pMainWnd = nullptr;
  delete app().m_pDocManager;
  app().m_pDocManager = nullptr;
  app().m_pSourceTemplate = nullptr;
  app().m_pDisassemblyTemplate = nullptr;
  app().m_projectToOpen.Empty();
  app().m_commandLineFile.Empty();
  // The global project outlives the test, so its path, kind, folders and all four file lists are
  // emptied here.
  g_project.SetFilePath(nullptr);
  g_project.kind = 0;
  g_project.SetProjectDir(nullptr);
  g_project.SetLibDirs(nullptr);
  g_project.sources.RemoveAll();
  g_project.headers.RemoveAll();
  g_project.libs.RemoveAll();
  g_project.objs.RemoveAll();
  // Moves out of the folder before removing it; any removal error is ignored.
  SetCurrentDirectory(mirt_test::ProgramDir().c_str());
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  // The main window's end asked the thread to quit; left pending, that
  // request would stop every pump of the next test before its paints.
  MSG quit;
  while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

// Four rounds of pending messages and idle processing, so that work one round posts is handled in
// the next; the frame is then painted at once.
void ShellTest::Pump() {
  for (int i = 0; i < 4; ++i) {
    ::PumpWaitingMessages();
    if (frame && ::IsWindow(frame->m_hWnd)) app().OnIdle(0);
  }
  if (frame && ::IsWindow(frame->m_hWnd)) ::UpdateWindow(frame->m_hWnd);
}

void ShellTest::Picture(HWND hwnd, const char* name) {
  Pump();
  Pump();  // the idle updates' repaints
  // Saved under the name given with "app_shell_" in front.
  QImage image = ui_test::Picture(hwnd);
  image.save(QString::fromStdString(mirt_test::PicturePath(std::string("app_shell_") + name)));
}

std::string ShellTest::MakeFile(const std::string& name, const std::string& text) {
  return mirt_test::WriteFile(dir + "/" + name, text);
}

void ShellTest::PretendBoardSession() {
  frame->m_bSessionActive = TRUE;
  boardTarget = std::make_unique<fixture::FakeTarget>();
  g_pDebugAccess = boardTarget.get();
}

int ShellTest::OpenDocumentCount() { return static_cast<int>(CMirt2Doc::OpenDocuments().size()); }

}  // namespace shell_test
