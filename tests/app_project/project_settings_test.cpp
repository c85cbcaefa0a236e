// The Project Settings command with a test plug-in that records what it
// got and answers as scripted, and once with the real GNU plug-in.
#include <gtest/gtest.h>

#include <string>

#include "project/project_data.h"
#include "app/build/project_settings_command.h"
#include "app/bars/project_tree.h"
#include "platform/sys/library.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui.h"
#include "plugins/common/project_settings_data.h"
#include "tests/app_project/fake_settings_plugin.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/support/test_support.h"

namespace {

constexpr auto kTemplate =
    "VERSION=MIRT-KPT0\r\nCFLAGS=-g\r\nTOOLDIR=/usr/bin\r\nCARDCLASS=QJX\r\nBAUDRATE=0\r\nLIBS=\r\nOBJS=\r\n";

// Each test gets a fresh temp folder holding tmpl.kpt and a project pointed at demo.kpj in it, and
// the fake plug-in's state is reset.
class ProjectSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::EnsureApp();
    plat::ClearMessageBoxRecords();
    plat::ClearModalRecords();
    dir = mirt_test::MakeTempDir("settings");
    mirt_test::WriteFile(dir + "/tmpl.kpt", kTemplate);
    project.Clear();
    // The environment holds raw pointers into the fixture's strings, so a test that assigns a new
    // value to plugin must point environment.settings at it again, because the assignment may move
    // the characters.
    project.environment.settings = plugin.data();
    project.environment.defaultProject = templateName.data();
    project.environment.name = envName.data();
    project.SetFilePath((dir + "/demo.kpj").c_str());
    project.SetProjectDir(dir.c_str());
    project.SetCFlags("-g -O0");
    project.SetIncDirs("/inc");
    project.SetExeFile("demo.exe");
    project.SetCardNumber(3);
    project.SetCardClass(kCardClassQJ);
    project.SetBaudRate(115200);
    project.AddLibrary("m.lib");
    project.AddObjectFile("start.o");
    // Marks the project saved after all the setters, so IsDirty reports only what the command does
    // and not this setup.
    project.MarkSaved();
    // Loads the fake plug-in in the test as well, to reach the state block it exports through
    // FakeSettings, where it records what it received and reads its scripted answers.
    library = LoadLibrary("fakeopt.dll");
    ASSERT_NE(library, nullptr) << plat::LastLibraryError();
    // Resetting the state to a default FakeSettingsState gives every test the same default script;
    // the first test shows those defaults: confirm, and answer -O2, demo.ins and card 7.
    fake = reinterpret_cast<FakeSettingsProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "FakeSettings")))();
    *fake = FakeSettingsState{};
  }
  void TearDown() override {
    // Drops the environment's pointers into this fixture's strings before the strings are
    // destroyed.
    project.environment = CEnviron{};
    // The library can still be null here, because the ASSERT in SetUp returns early when loading
    // fails.
    if (library) FreeLibrary(library);
  }
  // Builds a fresh command for each run on the temp folder; session TRUE stands for a running
  // session, and a null tree means no tree is updated.
  void Run(BOOL session = FALSE, CProjectTree* tree = nullptr) {
    CProjectSettingsCommand(project, dir).Run(session, nullptr, tree);
  }
  // ReadFile gives "" for a file that was never written; the cancel test relies on that.
  std::string ProjectFile() { return mirt_test::ReadFile(dir + "/demo.kpj"); }

  std::string dir;
  std::string plugin = "fakeopt.dll", templateName = "tmpl.kpt", envName = "Test env";
  ProjectData project;
  HMODULE library = nullptr;
  FakeSettingsState* fake = nullptr;
};

// Default script: the first checks show the fake received the project's own values, the later ones
// that its answers reached the project and demo.kpj, and that saving cleared the dirty flag.
TEST_F(ProjectSettingsTest, ConfirmedValuesGoBackAndTheProjectIsSaved) {
  Run();
  ASSERT_EQ(fake->calls, 1);
  EXPECT_EQ(fake->seenNoBoardPages, 0);
  EXPECT_EQ(fake->seenCFlags, "-g -O0");
  EXPECT_EQ(fake->seenIncDirs, "/inc");
  EXPECT_EQ(fake->seenCardNumber, 3);
  EXPECT_EQ(fake->seenCardClass, kCardClassQJ);
  EXPECT_EQ(fake->seenBaudRate, 115200u);
  EXPECT_STREQ(project.cFlags, "-O2");
  EXPECT_STREQ(project.insFile, "demo.ins");
  EXPECT_EQ(project.cardNumber, 7);
  EXPECT_FALSE(project.IsDirty());
  EXPECT_NE(ProjectFile().find("CFLAGS=-O2\r\n"), std::string::npos);
  EXPECT_NE(ProjectFile().find("CARDNUMBER=7\r\n"), std::string::npos);
  // The template is untouched without "Set As Default".
  EXPECT_EQ(mirt_test::ReadFile(dir + "/tmpl.kpt"), kTemplate);
}

// confirm 0 answers Cancel and setDefaults 1 presses Set As Default, so the project is neither
// changed nor saved, but the template is rewritten.
TEST_F(ProjectSettingsTest, CancelKeepsTheProjectButDefaultsStillReachTheTemplate) {
  fake->confirm = 0;
  fake->setDefaults = 1;
  Run();
  EXPECT_STREQ(project.cFlags, "-g -O0");
  EXPECT_EQ(ProjectFile(), "");  // never saved
  ProjectData saved;
  saved.SetFilePath((dir + "/tmpl.kpt").c_str());
  // Load with kProjectTemplate reads the file as a template and returns 1 on success.
  ASSERT_EQ(saved.Load(kProjectTemplate), 1);
  EXPECT_STREQ(saved.cFlags, "-Os");
  EXPECT_STREQ(saved.toolDir, "/default/tools");
  EXPECT_EQ(saved.baudRate, 9600u);
  // The exe file stays empty in the template, while the libraries and object files carry the
  // project's lists.
  EXPECT_EQ(saved.cardClass, kCardClassQJ);  // the template keeps its own
  EXPECT_STREQ(saved.exeFile, "");
  // Begin() is false for an empty list, so an empty template compares "" and fails instead of
  // reading an entry.
  EXPECT_STREQ(saved.libs.Begin() ? saved.GetLib() : "", "m.lib");
  EXPECT_STREQ(saved.objs.Begin() ? saved.GetObj() : "", "start.o");
}

// While a session runs the board pages are left out: whatever the plug-in
// puts in the board fields, the project and the template keep theirs, and
// values no page edits come back as they were.
TEST_F(ProjectSettingsTest, SessionKeepsBoardValuesOfProjectAndTemplate) {
  // Adds fields that no page edits (PASFLAGS, KERNELDIR and the board numbers), so the test can
  // see that they come back unchanged.
  constexpr auto kBoardTemplate =
      "VERSION=MIRT-KPT0\r\nCFLAGS=-g\r\nPASFLAGS=-$R+\r\nKERNELDIR=/kernel/\r\nCARDNUMBER=3\r\n"
      "CARDCLASS=QJX\r\nINTERFACE=1\r\nBAUDRATE=115200\r\nPCPORT=2\r\nDEBUGGEENUM=5\r\nKERNELNUM=6\r\n"
      "LIBS=\r\nOBJS=\r\n";
  mirt_test::WriteFile(dir + "/tmpl.kpt", kBoardTemplate);
  fake->setDefaults = 1;
  // Gives the project its own Pascal switches, different from the template's, so each side can be
  // checked for keeping its own.
  project.SetPasFlags("-$Q+");
  Run(TRUE);
  // A session hides the board pages, and the fake records that it was told so.
  EXPECT_EQ(fake->seenNoBoardPages, 1);
  EXPECT_EQ(project.cardNumber, 3);  // the plug-in's 7 is not taken
  EXPECT_STREQ(project.exeFile, "demo.exe");
  EXPECT_STREQ(project.pasFlags, "-$Q+");
  ProjectData saved;
  saved.SetFilePath((dir + "/tmpl.kpt").c_str());
  ASSERT_EQ(saved.Load(kProjectTemplate), 1);
  EXPECT_STREQ(saved.cFlags, "-Os");  // a shown page's value is taken
  EXPECT_EQ(saved.baudRate, 115200u);
  EXPECT_STREQ(saved.pasFlags, "-$R+");
  EXPECT_STREQ(saved.kernelDir, "/kernel/");
}

// The real GNU plug-in during a session: "Set As Default", then OK. The
// template keeps every board value.
TEST_F(ProjectSettingsTest, RealGnuPluginSetAsDefaultDuringSessionKeepsTemplateBoardValues) {
  // KERNELDIR holds a space, which checks that such a value survives being written back.
  constexpr auto kBoardTemplate =
      "VERSION=MIRT-KPT0\r\nCFLAGS=-g\r\nKERNELDIR=/kernel dir/\r\nCARDNUMBER=3\r\nCARDCLASS=QJX\r\n"
      "INTERFACE=1\r\nBAUDRATE=115200\r\nPCPORT=2\r\nDEBUGGEENUM=5\r\nKERNELNUM=6\r\nLIBS=\r\nOBJS=\r\n";
  // Dialog control id that the queued action clicks for "Set As Default" in the real plug-in's
  // dialog.
  constexpr int kSetAsDefaultButton = 3;
  mirt_test::WriteFile(dir + "/tmpl.kpt", kBoardTemplate);
  plugin = "gnuopt.dll";
  project.environment.settings = plugin.data();
  // The queued action runs when the modal dialog opens; it clicks Set As Default before OK, so the
  // template is written while the dialog is still up.
  plat::PushDialogAction([&](HWND h) {
    SendMessage(GetDlgItem(h, kSetAsDefaultButton), BM_CLICK, 0, 0);
    SendMessage(GetDlgItem(h, IDOK), BM_CLICK, 0, 0);
  });
  Run(TRUE);
  ProjectData saved;
  saved.SetFilePath((dir + "/tmpl.kpt").c_str());
  ASSERT_EQ(saved.Load(kProjectTemplate), 1);
  EXPECT_EQ(saved.cardNumber, 3);
  EXPECT_EQ(saved.cardInterface, 1);
  EXPECT_EQ(saved.baudRate, 115200u);
  EXPECT_EQ(saved.pcPort, 2);
  EXPECT_EQ(saved.debuggeeNum, 5);
  EXPECT_EQ(saved.kernelNum, 6);
  EXPECT_STREQ(saved.kernelDir, "/kernel dir/");
  EXPECT_STREQ(saved.cFlags, "-g -O0");  // the project's switches, as they are
  EXPECT_EQ(project.cardNumber, 3);
  EXPECT_EQ(project.baudRate, 115200u);
}

// A value longer than the plug-in's fields is named and kept whole; the
// dialog still runs and every other value it returns is taken.
TEST_F(ProjectSettingsTest, OverlongValueIsNamedAndKeptWholeWhileTheRestIsEdited) {
  // A value of exactly kSettingsTextSize characters leaves no room for the terminator in a field
  // of that size, so the fake receives the first kSettingsTextSize - 1 characters.
  const std::string flags(kSettingsTextSize, 'x');
  project.SetCFlags(flags.c_str());
  project.MarkSaved();
  Run();
  EXPECT_EQ(fake->calls, 1);
  EXPECT_EQ(fake->seenCFlags, std::string(kSettingsTextSize - 1, 'x'));
  // The cut copy that went to the plug-in must not replace the full value.
  EXPECT_STREQ(project.cFlags, flags.c_str()) << "the plug-in's -O2 does not replace the long value";
  EXPECT_STREQ(project.insFile, "demo.ins");
  EXPECT_EQ(project.cardNumber, 7);
  // Exactly one message box, which names the field that was too long.
  auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("CFLAGS"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(boxes[0].caption, "MIRT");
}

// Covers two failures, an empty plug-in name and a name that fails to load, each reported in its
// own message box.
TEST_F(ProjectSettingsTest, MissingOrUnloadablePluginIsShown) {
  struct Case {
    const char* plugin;
    const char* text;
    const char* caption;
  };
  const Case kCases[] = {
      {"", "No settings dll specified", "MIRT Error"},
      {"nosuchopt.dll", "nosuchopt.dll", "Could not load dll"},
  };
  for (const Case& c : kCases) {
    // Cleared for each case, so the count of one belongs to this run only.
    plat::ClearMessageBoxRecords();
    plugin = c.plugin;
    // Points the environment at the string again after the assignment.
    project.environment.settings = plugin.data();
    Run();
    auto boxes = plat::MessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, c.caption);
  }
}

TEST_F(ProjectSettingsTest, AProjectWithoutInstallationFileLosesItsTreeItem) {
  CWnd parent;
  // The tree control needs a parent window to be created.
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP, 0, 0, 100, 100, nullptr, 0));
  CProjectTree tree;
  ASSERT_TRUE(tree.Create(WS_CHILD, CRect(0, 0, 100, 100), &parent, CProjectTree::kControlId));
  tree.AddInstallationItem("old.ins");
  // The fake returns an empty installation file name.
  fake->newInsFile = "";
  Run(FALSE, &tree);
  // The root has no child left: the installation file's item went away together with its group.
  EXPECT_EQ(tree.GetChildItem(tree.RootItem()), nullptr);
  tree.DestroyWindow();
  parent.DestroyWindow();
}

// The real GNU plug-in, confirmed with OK.
TEST_F(ProjectSettingsTest, RealGnuPluginSavesTheConfirmedProject) {
  plugin = "gnuopt.dll";
  project.environment.settings = plugin.data();
  std::string caption;
  // Records the dialog caption, then presses OK with no edit.
  plat::PushDialogAction([&](HWND h) {
    char text[128] = {};
    GetWindowText(h, text, sizeof text);
    caption = text;
    SendMessage(GetDlgItem(h, IDOK), BM_CLICK, 0, 0);
  });
  Run();
  EXPECT_EQ(caption, "Project Settings");
  EXPECT_FALSE(project.IsDirty());
  // Written as a project file, not in the template format.
  EXPECT_NE(ProjectFile().find("VERSION=MIRT-KPJ0"), std::string::npos);
  // OK without an edit: the switches as they were, -O0 among them, and no
  // include switch nor page default added.
  EXPECT_NE(ProjectFile().find("CFLAGS=-g -O0\r\n"), std::string::npos) << ProjectFile();
}

}  // namespace
