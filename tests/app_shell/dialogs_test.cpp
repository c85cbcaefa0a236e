// The New Project and editor options dialogs, answered by the test.
#include "app/shell/command_ids.h"
#include "app/shell/new_project_dialog.h"
#include "app/shell/options_dialog.h"
#include "disasm/view/disview0doc.h"
#include "disasm/view/disview0view.h"
#include "editor/view/cmirt2view.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui.h"
#include "shell_fixture.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace shell_test {
namespace {

// Short helpers over a live dialog: they are called from the actions queued with
// plat::PushDialogAction, where the handle is the dialog that DoModal is showing.
std::string Item(HWND dialog, int id) { return ui_test::ItemText(dialog, id); }

void SetItem(HWND dialog, int id, const char* text) { SetDlgItemText(dialog, id, text); }

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }

// The "app_shell_" prefix groups this file's pictures under one name stem where
// mirt_test::PicturePath puts them, e.g. "app_shell_options".
void SaveDialogPicture(HWND dialog, const char* name) {
  ui_test::Picture(dialog).save(
      QString::fromStdString(mirt_test::PicturePath(std::string("app_shell_") + name)));
}

// The location box is read before any typing, which gives the base folder, and again after "demo",
// which gives the base folder joined to the name with a slash.
TEST_F(ShellTest, TheProjectFolderFollowsTheNameAsItIsTyped) {
  CEnvironmentList none;
  CNewProjectDialog dialog(nullptr, &none);
  dialog.m_baseDir = "/home/dev/work";
  std::vector<std::string> seen;
  // The flag starts true, so the EXPECT_FALSE below passes only if the action really read the
  // button while the name was empty.
  bool createEnabledWhileEmpty = true;
  plat::PushDialogAction([&](HWND h) {
    seen.push_back(Item(h, IDC_NEWPROJ_LOCATION));
    // "d" is typed first and "demo" after it, so the location has to follow the whole current name
    // and not keep the first letter.
    SetItem(h, IDC_NEWPROJ_NAME, "d");
    SetItem(h, IDC_NEWPROJ_NAME, "demo");
    seen.push_back(Item(h, IDC_NEWPROJ_LOCATION));
    SetItem(h, IDC_NEWPROJ_NAME, "");
    createEnabledWhileEmpty = Enabled(h, IDC_NEWPROJ_CREATE);
    // The name is put back before Create because Create is disabled while the name is empty.
    SetItem(h, IDC_NEWPROJ_NAME, "demo");
    SaveDialogPicture(h, "new_project");
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_NEWPROJ_CREATE, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_NEWPROJ_CREATE)));
  });
  // The environment list is empty, so no type can be chosen. Create still ends the dialog with its
  // own id and records one "project type not specified" box, and the dialog's fields hold the
  // values checked below.
  EXPECT_EQ(dialog.DoModal(), IDC_NEWPROJ_CREATE) << "Create ends the dialog even without a type";
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "/home/dev/work");
  EXPECT_EQ(seen[1], "/home/dev/work/demo");
  EXPECT_FALSE(createEnabledWhileEmpty);
  EXPECT_EQ(std::string(dialog.m_location), "/home/dev/work/demo");
  EXPECT_EQ(dialog.m_nTaskType, 0);
  EXPECT_EQ(std::string(dialog.m_programNumber), "0x7e57");
  auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "project type not specified");
}

TEST_F(ShellTest, AFolderChosenAndThenANameGiveFolderSlashName) {
  CEnvironmentList none;
  CNewProjectDialog dialog(nullptr, &none);
  // The folder picker's answer is queued first, so the Browse click inside the action receives
  // "/home/dev/projects"; adding "demo" then gives "/home/dev/projects/demo".
  plat::PushCommonDialogAnswer({true, {"/home/dev/projects"}});
  std::string location;
  plat::PushDialogAction([&](HWND h) {
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_NEWPROJ_BROWSE, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_NEWPROJ_BROWSE)));
    SetItem(h, IDC_NEWPROJ_NAME, "demo");
    // The location is read before Cancel because the controls are gone once the dialog ends.
    location = Item(h, IDC_NEWPROJ_LOCATION);
    ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(location, "/home/dev/projects/demo");
}

// The expected type depends on the environments the application actually loaded: "ZOR6PCI" when
// FindEnvironment finds it, otherwise an empty box.
TEST_F(ShellTest, TheTypeBoxListsTheEnvironmentsAndPrefersZor6pci) {
  Start();
  std::string type;
  CNewProjectDialog dialog(frame);
  plat::PushDialogAction([&](HWND h) {
    type = Item(h, IDC_NEWPROJ_TYPE);
    ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
  });
  dialog.DoModal();
  // After DoModal returns, the combo's wrapper no longer holds a window handle.
  EXPECT_EQ(dialog.m_typeBox.m_hWnd, nullptr);
  CEnviron zor;
  if (app().FindEnvironment("ZOR6PCI", zor))
    EXPECT_EQ(type, "ZOR6PCI");
  else
    EXPECT_EQ(type, "");
}

// One row per run: the tab width and the font size as typed, and whether OK is expected to close
// the dialog.
struct OptionsCase {
  const char* tabWidth;
  const char* fontSize;
  bool accepted;
};

// The accepted rows are the ends of the ranges, tab 1..80 and font 6..36. Each refused row is one
// step outside a single end, with the other field at a middle value (4 or 10), so exactly one
// field is out of range.
constexpr OptionsCase kOptionsCases[] = {
    {"4", "10", true},   {"1", "6", true},  {"80", "36", true}, {"0", "10", false},
    {"81", "10", false}, {"4", "5", false}, {"4", "37", false},
};

TEST_F(ShellTest, TheOptionsDialogRefusesValuesOutOfRange) {
  for (const OptionsCase& c : kOptionsCases) {
    // Records are cleared on every pass, so the message box check only sees this row's boxes.
    plat::ClearMessageBoxRecords();
    COptionsDialog dialog;
    bool stayedOpen = false;
    plat::PushDialogAction([&](HWND h) {
      // Control 1017 takes the tab width and 1001 the font size; the next test shows them written
      // to "Tab size" and "Font size".
      SetItem(h, 1017, c.tabWidth);
      SetItem(h, 1001, c.fontSize);
      ::SendMessage(h, WM_COMMAND, IDOK, 0);
      // A refused value leaves the dialog open after OK. Cancel is then needed, or DoModal would
      // never return.
      stayedOpen = ::IsWindow(h) && ::IsWindowVisible(h);
      if (stayedOpen) ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
    });
    INT_PTR result = dialog.DoModal();
    EXPECT_EQ(result == IDOK, c.accepted) << c.tabWidth << " " << c.fontSize;
    // A message box is expected exactly for the refused rows.
    EXPECT_EQ(plat::MessageBoxRecords().empty(), c.accepted) << c.tabWidth << " " << c.fontSize;
  }
}

TEST_F(ShellTest, OptionsShowsTheStoredValuesAndWritesTheConfirmedOnes) {
  Start();
  std::string shownTab, shownFont;
  plat::PushDialogAction([&](HWND h) {
    shownTab = Item(h, 1017);
    shownFont = Item(h, 1001);
    SaveDialogPicture(h, "options");
    SetItem(h, 1017, "8");
    SetItem(h, 1001, "12");
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  frame->SendMessage(WM_COMMAND, ID_OPTIONS);
  // "3" and "9" are the stored values after Start(), shown before the test types 8 and 12.
  EXPECT_EQ(shownTab, "3");
  EXPECT_EQ(shownFont, "9");
  EXPECT_EQ(app().GetProfileInt("", "Tab size", 0), 8u);
  EXPECT_EQ(app().GetProfileInt("", "Font size", 0), 12u);
}

// The first view of a document, as the class it is.
template <class View>
View* FirstView(CDocument* doc) {
  // Null when the document has no view or when its first view is not of class View.
  POSITION pos = doc->GetFirstViewPosition();
  return pos != nullptr ? dynamic_cast<View*>(doc->GetNextView(pos)) : nullptr;
}

TEST_F(ShellTest, OptionsReachEveryOpenViewAtOnce) {
  constexpr int kTab = 8, kFont = 12;
  constexpr auto kText = "a\tb\n";
  Start();
  // Two languages whose sections start-up gives tab sizes of their own.
  std::vector<CMirt2View*> views;
  // A C file and a Pascal file: their buffers start with different tab sizes, and both must end at
  // the same kTab.
  for (const char* name : {"main.c", "unit.pas"}) {
    CDocument* doc = app().OpenDocumentFile(MakeFile(name, kText).c_str());
    ASSERT_NE(doc, nullptr) << name;
    views.push_back(FirstView<CMirt2View>(doc));
    ASSERT_NE(views.back(), nullptr) << name;
  }
  // The flag is set by hand, and both it and the document are reset at the end, so the frame is
  // not left in a pretended session.
  frame->m_bSessionActive = TRUE;  // the disassembly window opens in a board session
  frame->ShowDisassembly();
  ASSERT_NE(frame->m_pDisassemblyDoc, nullptr);
  auto* disassembly = FirstView<CDisview0View>(frame->m_pDisassemblyDoc);
  ASSERT_NE(disassembly, nullptr);
  // Line heights are taken before the change, so each EXPECT_GT proves that the 12-point font
  // re-measured the view without reopening it.
  std::vector<int> heights;
  for (CMirt2View* v : views) heights.push_back(v->m_nLineHeight);
  const int disassemblyHeight = disassembly->m_nLineHeight;
  plat::PushDialogAction([&](HWND h) {
    SetItem(h, 1017, std::to_string(kTab).c_str());
    SetItem(h, 1001, std::to_string(kFont).c_str());
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  frame->SendMessage(WM_COMMAND, ID_OPTIONS);
  for (size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE(i);
    EditBuffer* buffer = views[i]->GetEditBuffer();
    EXPECT_EQ(buffer->m_nTabSize, kTab);
    EXPECT_EQ(buffer->m_nFontSize, kFont);
    EXPECT_GT(views[i]->m_nLineHeight, heights[i]);  // the bigger font shows at once
  }
  EXPECT_EQ(disassembly->m_window.m_nTabSize, kTab);
  EXPECT_EQ(disassembly->m_window.m_nFontSize, kFont);
  EXPECT_GT(disassembly->m_nLineHeight, disassemblyHeight);
  frame->m_pDisassemblyDoc->OnCloseDocument();
  frame->m_bSessionActive = FALSE;
}

TEST_F(ShellTest, TheSourceViewsDebugCommandsFollowTheFramesRules) {
  Start();
  ASSERT_NE(app().OpenDocumentFile(MakeFile("main.c", "int x;\n").c_str()), nullptr);
  // Pumping lets the new document's view become the active view before the command updates are
  // routed.
  Pump();
  // No project, no session, a source view active. Legend: the command, enabled.
  const struct {
    UINT id;
    bool enabled;
  } kStates[] = {{ID_DEBUG_TOGGLE_BREAKPOINT, false},
                 {ID_DEBUG_WATCH_SELECTION, false},
                 {ID_DEBUG_SET_IP, false},
                 {ID_DEBUG_RUN_TO_CURSOR, false}};  // no project: no program to run
  for (const auto& k : kStates) {
    CTestCmdUI ui;
    ui.m_nID = k.id;
    // DoUpdate routes the update through the frame's command handlers, and m_bEnabled records what
    // they decided.
    ui.DoUpdate(frame, TRUE);
    EXPECT_EQ(ui.m_bEnabled != FALSE, k.enabled) << k.id;
  }
}

}  // namespace
}  // namespace shell_test
