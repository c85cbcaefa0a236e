// The application object: profile forwarding, the recent-file list, the
// command line and the message loop with idle passes.
#include <gtest/gtest.h>

#include "afx_test_support.h"
#include "platform/afx/cmdui.h"
#include "platform/afx/recentfilelist.h"
#include "platform/sys/profile.h"
#include "platform/ui/afxmenu.h"
#include "tests/support/test_support.h"
#include "platform/sys/registry.h"
#include "ui_test_support.h"

namespace {

// Counts idle passes and can close its own main window from the first idle pass, so the Run test
// ends its loop without outside input.
class TestApp : public CWinApp {
 public:
  // The name passed to the base is the application name that the profile test reads back through
  // AfxGetApp and finds again as a registry subkey.
  TestApp() : CWinApp("AfxAppTest") {}
  // Incremented on every OnIdle call, whatever the idle count n; the Run test resets it before
  // starting the loop.
  int idlePasses = 0;
  // A one-shot switch: it is cleared before the close is posted, so later idle passes post no
  // second WM_CLOSE.
  bool closeOnIdle = false;
  BOOL OnIdle(LONG n) override {
    ++idlePasses;
    if (closeOnIdle && m_pMainWnd) {
      closeOnIdle = false;
      m_pMainWnd->PostMessage(WM_CLOSE);  // the main frame's close ends the loop
    }
    // Deferring to the base keeps its idle work, and its return value decides whether more idle
    // passes follow.
    return CWinApp::OnIdle(n);
  }
};

// One application object serves every test in this file. It is created on first use and never
// deleted, so the recent-file list, registry key and arguments carry over from one test to the
// next in run order.
TestApp& App() {
  static TestApp* app = new TestApp;
  return *app;
}

TEST(AfxApp, ProfileGoesThroughTheOneApplicationProfile) {
  TestApp& app = App();
  EXPECT_STREQ(AfxGetApp()->m_pszAppName, "AfxAppTest");
  // With no registry key set, profile writes go to plat::Profile::App(), which the next two checks
  // read directly.
  app.WriteProfileInt("Section", "Number", 42);
  app.WriteProfileString("Section", "Text", "hello");
  // GetProfileInt returns an unsigned value, hence 42u.
  EXPECT_EQ(plat::Profile::App().GetProfileInt("Section", "Number", 0), 42u);
  EXPECT_EQ(CString(plat::Profile::App().GetProfileString("Section", "Text", "")), "hello");

  // Once a registry key is set, the same write is expected under
  // HKEY_CURRENT_USER\Software\<key>\<application name>\<section>, the path opened below.
  app.SetRegistryKey("AfxTestCompany");
  EXPECT_STREQ(app.m_pszRegistryKey, "AfxTestCompany");
  app.WriteProfileInt("Section", "Number", 7);
  HKEY key = nullptr;
  ASSERT_EQ(
      RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\AfxTestCompany\\AfxAppTest\\Section", 0, KEY_READ, &key),
      ERROR_SUCCESS);
  // size starts as the buffer size, so RegQueryValueEx writes at most a DWORD into value.
  DWORD value = 0, size = sizeof value, type = 0;
  EXPECT_EQ(RegQueryValueEx(key, "Number", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 7u);
  RegCloseKey(key);
  // Clearing the key sends later profile calls of the shared application back to plat::Profile;
  // the cast selects the string overload for nullptr.
  app.SetRegistryKey(static_cast<LPCSTR>(nullptr));
}

TEST(AfxApp, RecentFilesMoveToTheTopAndSurviveTheProfile) {
  TestApp& app = App();
  // The limit is 3 entries. Trace of the adds: a.txt gives [a]; b.txt gives [b,a]; A.TXT is a new
  // name, giving [A.TXT,b,a]; /tmp/./b.txt names b, which moves from index 1 to the top, giving
  // [b,A.TXT,a].
  app.LoadStdProfileSettings(3);
  ASSERT_NE(app.m_pRecentFileList, nullptr);
  for (const char* path : {"/tmp/a.txt", "/tmp/b.txt", "/tmp/A.TXT", "/tmp/./b.txt"})
    app.AddToRecentFileList(path);
  CRecentFileList& list = *app.m_pRecentFileList;
  ASSERT_EQ(list.GetSize(), 3);
  // "A.TXT" is another file than "a.txt", as the file system compares names;
  // "/tmp/./b.txt" is "/tmp/b.txt" and moves it up.
  EXPECT_EQ(list[0], "/tmp/b.txt");
  EXPECT_EQ(list[1], "/tmp/A.TXT");
  EXPECT_EQ(list[2], "/tmp/a.txt");

  // Index 0 is saved as File1, so File1 holds b.txt and File3 holds a.txt.
  app.SaveStdProfileSettings();
  EXPECT_EQ(CString(app.GetProfileString("Recent File List", "File1", "")), "/tmp/b.txt");
  EXPECT_EQ(CString(app.GetProfileString("Recent File List", "File3", "")), "/tmp/a.txt");
  // Reloading replaces the list from the profile; finding A.TXT still at index 1 shows the
  // case-distinct entry survived the round trip.
  app.LoadStdProfileSettings(3);
  EXPECT_EQ((*app.m_pRecentFileList)[1], "/tmp/A.TXT");

  // A removed entry leaves a gap at the end, which the next save drops.
  app.m_pRecentFileList->Remove(0);
  app.SaveStdProfileSettings();
  // The default "none" detects a missing key: two entries remain after the removal, so no File3 is
  // written.
  EXPECT_EQ(CString(app.GetProfileString("Recent File List", "File3", "none")), "none");
}

// Trace for the 40-character path. At max 30, "/home/.../mirt/src/deep/file.c" has exactly 30
// characters and fits. At max 24, keeping "src" would give 25 characters, so the result drops to
// "/home/.../deep/file.c" (21). A 29-character file name alone already exceeds 20, so it is shown
// whole, longer than max.
TEST(AfxApp, AbbreviatedNamesKeepTheFileName) {
  struct Case {
    const char* path;
    int max;
    const char* shown;
  } cases[] = {
      {"/short/name.txt", 30, "/short/name.txt"},
      {"/home/user/projects/mirt/src/deep/file.c", 30, "/home/.../mirt/src/deep/file.c"},
      {"/home/user/projects/mirt/src/deep/file.c", 24, "/home/.../deep/file.c"},
      {"/home/user/averyveryverylongfilename.txt", 20, "averyveryverylongfilename.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(AfxAbbreviateName(c.path, c.max, TRUE), c.shown) << c.path;
}

// The cases cover no arguments, a bare name, both "/" and "-" as flag prefixes, a mixed-case flag,
// an unknown flag that leaves the following name to be opened, and paths starting with '/' that
// match no flag. For -pt, the first of the three following arguments becomes the printer name.
TEST(AfxApp, CommandLineNamesTheShellCommand) {
  struct Case {
    std::vector<std::string> args;
    int command;
    const char* file;
    const char* printer;
  } cases[] = {
      {{}, CCommandLineInfo::FileNew, "", ""},
      {{"doc.txt"}, CCommandLineInfo::FileOpen, "doc.txt", ""},
      {{"/p", "doc.txt"}, CCommandLineInfo::FilePrint, "doc.txt", ""},
      {{"-pt", "doc.txt", "Printer", "Driver", "Port"}, CCommandLineInfo::FilePrintTo, "doc.txt", "Printer"},
      {{"/Unregserver"}, CCommandLineInfo::AppUnregister, "", ""},
      {{"/nologo", "x.lst"}, CCommandLineInfo::FileOpen, "x.lst", ""},
      {{"/home/user/missing.txt"},
       CCommandLineInfo::FileOpen,
       "/home/user/missing.txt",
       ""},  // a path, not a flag
      {{"/p", "/tmp/doc.txt"}, CCommandLineInfo::FilePrint, "/tmp/doc.txt", ""},
  };
  for (const Case& c : cases) {
    // Arguments are replaced on the shared application for each case, and a fresh CCommandLineInfo
    // starts from its defaults.
    App().SetCommandLineArguments(c.args);
    CCommandLineInfo info;
    App().ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_EQ(info.m_strPrinterName, c.printer);
  }
  // /nologo affects only the splash flag, which the table has no column for, so it is checked on
  // its own.
  App().SetCommandLineArguments({"/nologo"});
  CCommandLineInfo info;
  App().ParseCommandLine(info);
  EXPECT_FALSE(info.m_bShowSplash);
}

TEST(AfxApp, RunPassesIdleAndEndsOnQuit) {
  ui_test::EnsureApp();
  TestApp& app = App();
  // The frame is created with new and given to the application. The final check expects Run's
  // close to leave m_pMainWnd null.
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  app.m_pMainWnd = frame;
  app.idlePasses = 0;
  app.closeOnIdle = true;
  // The first idle pass posts WM_CLOSE to the frame. Closing the main frame ends the loop, and Run
  // returns exit code 0.
  int code = app.Run();
  EXPECT_EQ(code, 0);
  // OnIdle is the only source of the close, so at least one idle pass must have run before the
  // loop ended.
  EXPECT_GE(app.idlePasses, 1);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

}  // namespace

namespace {

TEST(AfxDockState, ArchiveRoundTripKeepsEveryRecord) {
  std::string path = mirt_test::MakeTempDir("dock") + "/layout.bin";
  CDockState out;
  auto* dock = new CControlBarInfo;
  dock->m_nBarID = AFX_IDW_DOCKBAR_TOP;
  dock->m_bDockBar = TRUE;
  // Five entries, with zeros between bar ids. The entry 0xE841 + 0x10000 is wider than 16 bits,
  // and index 3 is checked to hold that full value after the load.
  for (UINT_PTR id : {0u, 0xE840u, 0u, 0xE841u + 0x10000u, 0u})
    dock->m_arrBarID.Add(reinterpret_cast<void*>(id));
  auto* bar = new CControlBarInfo;
  bar->m_nBarID = 0xE840;
  bar->m_bVisible = FALSE;
  bar->m_pointPos = CPoint(12, 34);
  bar->m_bDocking = TRUE;
  bar->m_uMRUDockID = AFX_IDW_DOCKBAR_LEFT;
  bar->m_rectMRUDockPos = CRect(1, 2, 3, 4);
  bar->m_dwMRUFloatStyle = CBRS_ALIGN_TOP;
  // Negative coordinates must survive the round trip as well.
  bar->m_ptMRUFloatPos = CPoint(-1, -1);
  out.m_arrBarInfo.Add(dock);
  out.m_arrBarInfo.Add(bar);
  {
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    out.Serialize(ar);
    // A string written after the state and read back intact shows that the load consumed exactly
    // the bytes the store wrote.
    ar << CString("after");
    // Close flushes the archive's buffer into the file before the file object goes out of scope.
    ar.Close();
  }
  CDockState in;
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  CArchive ar(&file, CArchive::load);
  in.Serialize(ar);
  CString after;
  ar >> after;
  EXPECT_EQ(after, "after");
  ASSERT_EQ(in.m_arrBarInfo.GetSize(), 2);
  auto* d = static_cast<CControlBarInfo*>(in.m_arrBarInfo[0]);
  ASSERT_EQ(d->m_arrBarID.GetSize(), 5);
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(d->m_arrBarID[3]), 0xE841u + 0x10000u);
  auto* b = static_cast<CControlBarInfo*>(in.m_arrBarInfo[1]);
  EXPECT_FALSE(b->m_bVisible);
  EXPECT_EQ(b->m_pointPos, CPoint(12, 34));
  EXPECT_EQ(b->m_uMRUDockID, static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_EQ(b->m_rectMRUDockPos, CRect(1, 2, 3, 4));
  EXPECT_EQ(b->m_ptMRUFloatPos, CPoint(-1, -1));

  // A layout cut short ends in an archive exception, not in garbage.
  std::string bytes = mirt_test::ReadFile(path);
  // Only the first half of the stored bytes is kept, so the load runs out of data partway through
  // a record.
  mirt_test::WriteFile(path, bytes.substr(0, bytes.size() / 2));
  CFile cut;
  ASSERT_TRUE(cut.Open(path.c_str(), CFile::modeRead));
  CArchive ar2(&cut, CArchive::load);
  CDockState broken;
  bool threw = false;
  try {
    broken.Serialize(ar2);
  } catch (CException* e) {
    threw = true;
    e->Delete();
  }
  EXPECT_TRUE(threw);
}

}  // namespace

namespace {

TEST(AfxModuleState, ManagedStateShowsThisModulesResourcesForTheScope) {
  // The static module state's resource handle is compared below with the handle of the module
  // containing App, that is, this test code.
  HINSTANCE mine = AfxGetStaticModuleState()->m_hCurrentResourceHandle;
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine, mirt_ui::ModuleHandleOf(reinterpret_cast<const void*>(&App)));
  HINSTANCE before = AfxGetResourceHandle();
  HINSTANCE other = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x1234));
  // A distinct value that is only compared and never used to load anything.
  AfxSetResourceHandle(other);
  {
    // For this scope, the macro makes the static module state current, so AfxGetResourceHandle
    // reports this module's handle. Leaving the scope restores the handle set before it.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    EXPECT_EQ(AfxGetResourceHandle(), mine);
  }
  EXPECT_EQ(AfxGetResourceHandle(), other);
  // Restoring the earlier handle keeps later tests unaffected.
  AfxSetResourceHandle(before);
}

}  // namespace

namespace {

// Section names are the LoadState prefix plus "-Summary" and "-Bar<n>". The saved screen size is
// half the current one, so positions scale by 2: XPos 10 becomes 20, YPos 20 becomes 40, and the
// dock rectangle's left and top 30,40 become 60,80. The rectangle keeps its size of 100 by 24,
// giving a right of 160 and a bottom of 104.
TEST(AfxDockState, PositionsSavedOnAnotherScreenSizeAreScaled) {
  plat::Profile& p = plat::Profile::App();
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  p.WriteProfileInt("Scaled-Summary", "Bars", 1);
  p.WriteProfileInt("Scaled-Summary", "ScreenCX", cx / 2);
  p.WriteProfileInt("Scaled-Summary", "ScreenCY", cy / 2);
  p.WriteProfileInt("Scaled-Bar0", "BarID", 0xE840);
  p.WriteProfileInt("Scaled-Bar0", "XPos", 10);
  p.WriteProfileInt("Scaled-Bar0", "YPos", 20);
  p.WriteProfileInt("Scaled-Bar0", "Docking", 1);
  p.WriteProfileInt("Scaled-Bar0", "MRUDockLeftPos", 30);
  p.WriteProfileInt("Scaled-Bar0", "MRUDockTopPos", 40);
  p.WriteProfileInt("Scaled-Bar0", "MRUDockRightPos", 130);
  p.WriteProfileInt("Scaled-Bar0", "MRUDockBottomPos", 64);
  CDockState state;
  state.LoadState("Scaled");
  ASSERT_EQ(state.m_arrBarInfo.GetSize(), 1);
  auto* info = static_cast<CControlBarInfo*>(state.m_arrBarInfo[0]);
  EXPECT_EQ(info->m_pointPos, CPoint(20, 40));
  EXPECT_EQ(info->m_rectMRUDockPos, CRect(60, 80, 160, 104));  // moved, not resized
  // No Visible or MRUWidth key was written, so the loaded bar takes the defaults: visible, and a
  // width of 32767.
  EXPECT_TRUE(info->m_bVisible);
  EXPECT_EQ(info->m_nMRUWidth, 32767u);

  // Saved again, only what differs from the defaults is written.
  state.SaveState("Again");
  // A default of 99 coming back proves that the key is absent.
  EXPECT_EQ(p.GetProfileInt("Again-Bar0", "Visible", 99), 99u);
  EXPECT_EQ(p.GetProfileInt("Again-Bar0", "MRUWidth", 99), 99u);
  // The scaled position 20 is written, not the loaded 10.
  EXPECT_EQ(p.GetProfileInt("Again-Bar0", "XPos", 0), 20u);
  EXPECT_EQ(p.GetProfileInt("Again-Summary", "Bars", 0), 1u);
}

}  // namespace

namespace {

TEST(AfxDockState, ASecondSaveLeavesNoStaleKeysBehind) {
  // Keys are only written when they differ from their defaults, so a key
  // of an earlier save must not survive into the next one.
  for (BOOL visible : {FALSE, TRUE}) {
    // The first pass saves visible as FALSE, which writes a Visible key. The second saves TRUE,
    // the default, which writes none. If the first key survived, the load below would see FALSE.
    CDockState state;
    auto* info = new CControlBarInfo;
    info->m_nBarID = 0xE840;
    info->m_bVisible = visible;
    state.m_arrBarInfo.Add(info);
    state.SaveState("Stale");
  }
  CDockState loaded;
  loaded.LoadState("Stale");
  ASSERT_EQ(loaded.m_arrBarInfo.GetSize(), 1);
  EXPECT_TRUE(static_cast<CControlBarInfo*>(loaded.m_arrBarInfo[0])->m_bVisible);
}

}  // namespace

namespace {
// The items of a menu: id and text, one a line.
std::string MenuItems(CMenu& menu) {
  // Separators come out as id 0 with empty text, so the whole menu can be compared as a single
  // string.
  std::string out;
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
    CString text;
    menu.GetMenuString(i, text, MF_BYPOSITION);
    out += std::to_string(menu.GetMenuItemID(static_cast<int>(i))) + " " + static_cast<LPCSTR>(text) + "\n";
  }
  return out;
}

// The menu's update walk over a popup: every item of the list's range asks it.
void UpdateRecentItems(CMenu& menu, CRecentFileList& list, UINT first) {
  // Mimics the frame's walk over a popup, with the CCmdUI pointing at the menu and the item
  // currently visited.
  CCmdUI state;
  state.m_pMenu = &menu;
  state.m_nIndexMax = menu.GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = menu.GetMenuItemID(static_cast<int>(state.m_nIndex));
    // Only ids inside the list's current range ask the list. For example, with first 32808 and
    // three entries, ids 32808 to 32810 ask.
    if (state.m_nID >= first && state.m_nID < first + static_cast<UINT>(list.GetSize()))
      list.UpdateMenu(&state);
    // UpdateMenu can insert or delete items around the visited position, so the bound is read
    // again after each item.
    state.m_nIndexMax = menu.GetMenuItemCount();
  }
}
}  // namespace

TEST(AfxApp, TheRecentListShowsEveryEntryInItsMenu) {
  constexpr UINT kFirst = 32808, kExit = 57665;
  constexpr auto kOriginal = "Last Open Project";
  // The list allows four entries and gets three, so every entry gets an item.
  CRecentFileList list(kFirst, "Recent Project List", "project%d", 4);
  for (const char* path : {"/p/one.kpj", "/p/two.kpj", "/p/three.kpj"}) list.Add(path);
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  // A single placeholder item carries the first id; the walk expands it into one item per entry,
  // newest first, numbered &1, &2 and so on.
  menu.AppendMenu(MF_STRING, kFirst, kOriginal);
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kExit, "Exit");

  UpdateRecentItems(menu, list, kFirst);
  EXPECT_EQ(MenuItems(menu),
            "32808 &1 /p/three.kpj\n32809 &2 /p/two.kpj\n32810 &3 /p/one.kpj\n0 \n57665 Exit\n");
  // Opened again with fewer entries: the items of the gone ones go too.
  list.Remove(0);
  list.Remove(0);
  UpdateRecentItems(menu, list, kFirst);
  EXPECT_EQ(MenuItems(menu), "32808 &1 /p/one.kpj\n0 \n57665 Exit\n");
  list.Remove(0);
  UpdateRecentItems(menu, list, kFirst);
  EXPECT_EQ(MenuItems(menu), std::string("32808 ") + kOriginal + "\n0 \n57665 Exit\n");
  menu.DestroyMenu();
}

TEST(AfxApp, TheFileMenusRecentFilesCarryTheirCommands) {
  TestApp& app = App();
  // Reloading from the profile brings back entries saved by earlier tests in this process. That is
  // why only the prefix of the menu is checked.
  app.LoadStdProfileSettings(4);
  ASSERT_NE(app.m_pRecentFileList, nullptr);
  for (const char* path : {"/tmp/r1.txt", "/tmp/r2.txt"}) app.AddToRecentFileList(path);
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
  UpdateRecentItems(menu, *app.m_pRecentFileList, ID_FILE_MRU_FILE1);
  // The newest first; older entries of the profile follow.
  const std::string newest = std::to_string(ID_FILE_MRU_FILE1) + " &1 /tmp/r2.txt\n" +
                             std::to_string(ID_FILE_MRU_FILE1 + 1) + " &2 /tmp/r1.txt\n";
  // rfind with position 0 matches only at the start, so this checks that the menu begins with the
  // two newest entries.
  EXPECT_EQ(MenuItems(menu).rfind(newest, 0), 0u) << MenuItems(menu);
  menu.DestroyMenu();
}
