// The main frame's project commands offscreen: opening and closing a
// project with answered boxes, New Project through its dialog, a real
// host build into the Build pane, settings and install through the frame.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/shell/command_ids.h"
#include "app/shell/file_type_filters.h"
#include "project/project_data.h"
#include "app/shell/new_project_dialog.h"
#include "app/shell/new_project_values.h"
#include "app/bars/project_tree.h"
#include "debugger/breakpoints/breakpoint_list.h"
#include "debugger/boards/driver_binding.h"
#include "disasm/view/disview0doc.h"
#include "drivers/sim/simulator.h"
#include "editor/view/cmirt2doc.h"
#include "platform/sys/file.h"
#include "platform/sys/library.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/dropfiles.h"
#include "platform/ui/message.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui.h"
#include "shell_fixture.h"
#include "tests/app_project/fake_settings_plugin.h"
#include "tests/support/test_support.h"

namespace {

constexpr auto kHostEnvironment = "Linux host C++ (gcc)";
constexpr auto kProjectText =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nINSFILE=demo.ins\r\n"
    "SOURCEFILES=main.c \r\nHEADER=main.h \r\nTOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nOBJSUFFIX=o\r\n"
    "CARDCLASS=QJX\r\nCARDNUMBER=0\r\nLIBS=m.lib \r\nOBJS=start.o \r\n";
constexpr auto kMainSource = "#include <stdio.h>\nint main(void) { puts(\"hello\"); return 0; }\n";
constexpr DWORD kBuildWaitMs = 60000;

class ProjectFrameTest : public shell_test::ShellTest {
 protected:
  void TearDown() override {
    ShellTest::TearDown();
    g_breakpointList.RemoveAll();
  }
  // New Project of the X-ZOR environment: "task" in <dir>/zor/task/.
  bool CreateZorTaskProject() {
    NewProjectValues values;
    values.name = "task";
    values.location = dir + "/zor/task/";
    values.environment = "X-ZOR-400 C++ (GNU xscale-elf)";
    values.programNumber = "12h";
    values.taskType = 1;
    return mkdir((dir + "/zor").c_str(), 0755) == 0 && frame->CreateNewProject(values);
  }
  // Texts of an item's children (the top level for null).
  std::vector<std::string> Children(HTREEITEM item) {
    CProjectTree* tree = frame->GetProjectTree();
    std::vector<std::string> out;
    for (HTREEITEM i = item ? tree->GetChildItem(item) : tree->GetRootItem(); i;
         i = tree->GetNextSiblingItem(i))
      out.push_back(static_cast<const char*>(tree->GetItemText(i)));
    return out;
  }
  HTREEITEM Group(const char* text) {
    CProjectTree* tree = frame->GetProjectTree();
    for (HTREEITEM i = tree->GetChildItem(tree->RootItem()); i; i = tree->GetNextSiblingItem(i))
      if (std::string(tree->GetItemText(i)) == text) return i;
    return nullptr;
  }
  std::string OpenDemoProject() {
    std::string path = MakeFile("demo.kpj", kProjectText);
    MakeFile("main.c", kMainSource);
    CBreakpointList saved;
    saved.AddTail(CBreakpoint((dir + "/main.c").c_str(), 2));
    MakeFile("demo.bpl", saved.ToText());
    frame->OpenProjectFile(path.c_str());
    Pump();
    return path;
  }
  // Nothing of a refused project stays: no project is open, none of its
  // lines, and a project file opened next without an environment does not
  // take the one (X-ZOR) it named.
  void ExpectNothingOfTheRefusedProject() {
    EXPECT_EQ(g_project.filePath, nullptr);
    EXPECT_EQ(g_project.compiler, nullptr);
    EXPECT_EQ(g_project.sources.GetCount(), 0);
    EXPECT_FALSE(g_project.IsDirty());
    const std::string plain = MakeFile("plain.kpj", "VERSION=MIRT-KPJ0\r\nEXE=plain.elf\r\n");
    frame->OpenProjectFile(plain.c_str());
    Pump();
    ASSERT_NE(g_project.filePath, nullptr);
    const char* environment = g_project.EnvironmentName();
    EXPECT_EQ(std::string(environment ? environment : "").find("ZOR"), std::string::npos) << environment;
  }
  std::string BuildPane() { return frame->GetOutputBar().GetBuildPane().GetStoredText().Str(); }
  std::string DebugPane() { return frame->GetOutputBar().GetDebugPane().GetStoredText().Str(); }
  std::string CurrentFolder() {
    char buffer[4096] = {};
    GetCurrentDirectory(sizeof buffer, buffer);
    return buffer;
  }
  bool HasBuildResult() {
    std::string text = BuildPane();
    return text.find("Build terminated successfully") != std::string::npos ||
           text.find("Executable is up to date") != std::string::npos ||
           text.find("Executable could not be built") != std::string::npos;
  }
  // Waits, serving the build's messages, until the Build pane shows a result.
  bool WaitForBuildResult() {
    return WaitServingMessages([this] { return HasBuildResult(); }, kBuildWaitMs);
  }
  // The same through the message loop, which also starts a Pascal build's
  // next compiler call (a posted message).
  bool PumpUntilBuildResult() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBuildWaitMs);
    while (!HasBuildResult() && std::chrono::steady_clock::now() < end) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return HasBuildResult();
  }
};

TEST_F(ProjectFrameTest, OpeningFillsTheTreeEntersTheFolderAndLoadsTheBreakpoints) {
  Start();
  std::string path = OpenDemoProject();
  EXPECT_EQ(Children(nullptr), std::vector<std::string>{"demo.elf"});
  EXPECT_EQ(Children(frame->GetProjectTree()->RootItem()),
            (std::vector<std::string>{"Sources", "Header", "Libraries/OBJs", "Installation file"}));
  EXPECT_EQ(Children(Group("Libraries/OBJs")), (std::vector<std::string>{"m.lib", "start.o"}));
  EXPECT_FALSE(g_project.IsDirty());
  EXPECT_TRUE(std::filesystem::equivalent(CurrentFolder(), dir));
  EXPECT_EQ(std::string((*frame->GetRecentProjects())[0]), path);
  EXPECT_EQ(g_breakpointList.GetCount(), 1);
  EXPECT_TRUE(frame->GetProjectBar()->IsWindowVisible());
  Picture(frame->m_hWnd, "project_open");
}

// Files dropped from another program on the project bar join the project
// in the dropped order, each by its kind.
TEST_F(ProjectFrameTest, FilesDroppedOnTheProjectBarJoinTheProject) {
  Start();
  OpenDemoProject();
  std::vector<std::string> dropped = {dir + "/io.c", dir + "/io.h", dir + "/sub/x.LIB"};
  HWND bar = frame->GetProjectBar()->m_hWnd;
  ASSERT_TRUE(mirt_ui::DropFiles(bar, dropped, POINT{10, 40}));
  Pump();
  EXPECT_EQ(Children(Group("Sources")), (std::vector<std::string>{"main.c", "io.c"}));
  EXPECT_EQ(Children(Group("Header")), (std::vector<std::string>{"main.h", "io.h"}));
  EXPECT_EQ(Children(Group("Libraries/OBJs")), (std::vector<std::string>{"m.lib", "start.o", "sub/x.LIB"}));
  EXPECT_TRUE(g_project.IsDirty());
}

// Insert File offers every project the boards' libraries and objects, and
// a project built with this machine's tools its own (".a", ".o") too, before
// all files; Open Debugee the boards' programs, and this machine's (".elf")
// with such a project.
TEST(FileTypeFilters, AHostProjectIsOfferedItsOwnLibrariesObjectsAndPrograms) {
  constexpr auto kBoardTypes =
      "C sources *.c|*.c|C++ sources *.cpp|*.cpp|C/C++ Header *.h|*.h|i386 Assembler Source Files "
      "*.asm|*.asm|"
      "ARM Assembler Source Files *.s|*.s|Pascal sources *.pas|*.pas|Libraries *.lib|*.lib|"
      "Object Files *.obj|*.obj|";
  constexpr auto kHostTypes = "Libraries *.a|*.a|Object Files *.o|*.o|";
  constexpr auto kAllFiles = "All Files *.*|*.*||";
  struct Case {
    const char* compiler;
    bool host;
  };
  const Case cases[] = {
      {"gcc", true}, {"clang", true}, {"", true}, {"xscale-elf-gcc", false}, {"bcc", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.compiler + "\"");
    ProjectData project;
    project.SetCompiler(c.compiler);
    EXPECT_EQ(InsertFileFilter(project), std::string(kBoardTypes) + (c.host ? kHostTypes : "") + kAllFiles);
    EXPECT_EQ(OpenDebugeeFilter(project), std::string("Executable Files *.exe|*.exe|") +
                                              (c.host ? "Programs *.elf|*.elf|" : "") + kAllFiles);
  }
}

// A ".o" and a ".a" picked in Insert File join the host project's objects.
TEST_F(ProjectFrameTest, InsertedObjectsAndLibrariesOfTheHostJoinTheProject) {
  Start();
  OpenDemoProject();
  const std::vector<std::string> picked = {MakeFile("vendor.o", ""), MakeFile("libfoo.a", "")};
  plat::PushCommonDialogAnswer({true, picked});
  frame->SendMessage(WM_COMMAND, ID_PROJECT_INSERT_FILE);
  Pump();
  EXPECT_EQ(Children(Group("Libraries/OBJs")),
            (std::vector<std::string>{"m.lib", "start.o", "vendor.o", "libfoo.a"}));
  std::vector<std::string> objects;
  for (g_project.BeginObjs(); !g_project.AtEndObjs(); g_project.NextObj())
    objects.push_back(g_project.GetObj());
  EXPECT_EQ(objects, (std::vector<std::string>{"start.o", "vendor.o", "libfoo.a"}));
  g_project.MarkSaved();
}

TEST_F(ProjectFrameTest, ABrokenProjectFileLeavesNoProjectOpen) {
  Start();
  std::string path = MakeFile("bad.kpj", "VERSION=MIRT-KPT0\r\n");
  frame->OpenProjectFile(path.c_str());
  EXPECT_EQ(g_project.filePath, nullptr);
  ASSERT_FALSE(plat::MessageBoxRecords().empty());
  EXPECT_EQ(plat::MessageBoxRecords().back().text,
            "kpj file has wrong version: " + path + ": it is a project template, not a project");
}

// Nothing of a refused project file stays: neither the lines read before
// its wrong version nor the environment it named, which a project file
// opened next without one would take for its own.
TEST_F(ProjectFrameTest, ARefusedProjectFileLeavesNothingOfItsOwn) {
  Start();
  OpenDemoProject();
  const std::string bad = MakeFile("bad.kpj",
                                   "ENVIRON=X-ZOR-400 C++ (GNU xscale-elf)\r\nCC=leaked-cc\r\n"
                                   "SOURCEFILES=leak.c \r\nVERSION=MIRT-KPT0\r\n");
  frame->OpenProjectFile(bad.c_str());
  Pump();
  ASSERT_FALSE(plat::MessageBoxRecords().empty());
  EXPECT_EQ(plat::MessageBoxRecords().back().text,
            "kpj file has wrong version: " + bad + ": it is a project template, not a project");
  ExpectNothingOfTheRefusedProject();
}

// New Project whose template is refused leaves nothing of the half-made
// project: neither the template's lines nor the environment chosen, which
// a project file opened next without one would take for its own.
TEST_F(ProjectFrameTest, ANewProjectWhoseTemplateIsRefusedLeavesNothingOfItsOwn) {
  Start();
  CMirt2App* app = GetMirt2App();
  ASSERT_NE(app, nullptr);
  CEnviron zor;
  ASSERT_TRUE(app->FindEnvironment("X-ZOR-400 C++ (GNU xscale-elf)", zor));
  ASSERT_NE(zor.defaultProject, nullptr);
  const CString programDir = app->m_programDir;
  const std::string install = dir + "/install";
  mirt_test::WriteFile(install + "/" + zor.defaultProject, "CC=leaked-cc\r\nVERSION=MIRT-KPJ0\r\n");
  app->m_programDir = install.c_str();
  const bool made = CreateZorTaskProject();
  app->m_programDir = programDir;
  EXPECT_FALSE(made);
  ASSERT_FALSE(plat::MessageBoxRecords().empty());
  EXPECT_EQ(plat::MessageBoxRecords().back().text.rfind("kpt file has wrong version: ", 0), 0u)
      << plat::MessageBoxRecords().back().text;
  ExpectNothingOfTheRefusedProject();
}

// A hand-edited project with a tab in one source's name: that name is
// refused as Insert File refuses it, and the rest of the project loads.
TEST_F(ProjectFrameTest, ALoadedNameMakeCannotHoldIsRefusedAndTheRestLoads) {
  Start();
  const std::string path = MakeFile("tab.kpj",
                                    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=tab.elf\r\n"
                                    "SOURCEFILES=main.c t\tab.c io.c \r\nHEADER=main.h \r\n");
  frame->OpenProjectFile(path.c_str());
  ASSERT_NE(g_project.filePath, nullptr);
  EXPECT_EQ(Children(Group("Sources")), (std::vector<std::string>{"main.c", "io.c"}));
  EXPECT_EQ(Children(Group("Header")), std::vector<std::string>{"main.h"});
  ASSERT_FALSE(plat::MessageBoxRecords().empty());
  const auto box = plat::MessageBoxRecords().back();
  EXPECT_EQ(box.caption, "MIRT Error");
  EXPECT_EQ(
      box.text,
      "The file \"t?ab.c\" cannot be part of a project: its name contains a tab, which a makefile cannot "
      "hold.\nSuch a file is left out of the project; the rest of the project is loaded.");
}

// A name that ends in ")" is an archive member to make: such names in a
// project file are refused at load as at Insert File, the rest loads.
TEST_F(ProjectFrameTest, LoadedNamesEndingInAParenthesisAreRefusedAndTheRestLoads) {
  Start();
  const std::string path = MakeFile("paren.kpj",
                                    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=paren.elf\r\n"
                                    "SOURCEFILES=main.c \"x$(shell touch INJ)\" io.c \r\nHEADER=main.h \r\n"
                                    "OBJS=start.o foo(bar) \r\n");
  frame->OpenProjectFile(path.c_str());
  ASSERT_NE(g_project.filePath, nullptr);
  EXPECT_EQ(Children(Group("Sources")), (std::vector<std::string>{"main.c", "io.c"}));
  EXPECT_EQ(Children(Group("Libraries/OBJs")), std::vector<std::string>{"start.o"});
  ASSERT_FALSE(plat::MessageBoxRecords().empty());
  EXPECT_EQ(plat::MessageBoxRecords().back().text,
            "The file \"x$(shell touch INJ)\" cannot be part of a project: its name contains a \")\" at its "
            "end, which make reads as a member of a library archive.\n"
            "The file \"foo(bar)\" cannot be part of a project: its name contains a \")\" at its end, which "
            "make reads as a member of a library archive.\n"
            "Such a file is left out of the project; the rest of the project is loaded.");
}

TEST_F(ProjectFrameTest, CancelInTheProjectsSaveQuestionKeepsItOpen) {
  Start();
  std::string path = OpenDemoProject();
  g_project.AddSourceFile("extra.c");
  plat::PushMessageBoxAnswer(IDCANCEL);
  frame->OnCloseProject();
  ASSERT_NE(g_project.filePath, nullptr);
  EXPECT_EQ(plat::MessageBoxRecords().back().text, "save changes made to the project?");
  EXPECT_FALSE(Children(nullptr).empty());

  plat::PushMessageBoxAnswer(IDNO);
  frame->OnCloseProject();
  Pump();
  EXPECT_EQ(g_project.filePath, nullptr);
  EXPECT_EQ(frame->GetProjectTree()->GetCount(), 0u);
  EXPECT_FALSE(frame->GetProjectBar()->IsWindowVisible());
  EXPECT_EQ(mirt_test::ReadFile(path), kProjectText);  // "No" saved nothing
  // The breakpoints went back into the project's list file.
  EXPECT_NE(mirt_test::ReadFile(dir + "/demo.bpl").find("main.c"), std::string::npos);
  EXPECT_EQ(g_breakpointList.GetCount(), 0);
}

// Close Project closes every open document, the disassembly window too.
TEST_F(ProjectFrameTest, CloseProjectClosesTheDisassemblyWindowToo) {
  Start();
  OpenDemoProject();
  ASSERT_NE(frame->OpenFileAtLine((dir + "/main.c").c_str(), 1), nullptr);
  PretendBoardSession();
  frame->SendMessage(WM_COMMAND, ID_VIEW_DISASSEMBLY);
  ASSERT_TRUE(CDisview0Doc::IsOpen());
  // The session ended; its window stayed.
  frame->m_bSessionActive = FALSE;
  frame->SendMessage(WM_COMMAND, ID_PROJECT_CLOSE);
  Pump();
  EXPECT_EQ(g_project.filePath, nullptr);
  EXPECT_EQ(OpenDocumentCount(), 0);
  EXPECT_FALSE(CDisview0Doc::IsOpen());
  EXPECT_EQ(frame->MDIGetActive(), nullptr);
}

// A document's own save question comes before anything closes: Cancel
// there keeps the project and its documents as they were.
TEST_F(ProjectFrameTest, CancelInADocumentsSaveQuestionKeepsProjectAndDocuments) {
  Start();
  OpenDemoProject();
  ASSERT_NE(frame->OpenFileAtLine((dir + "/main.c").c_str(), 1), nullptr);
  CMirt2Doc* doc = CMirt2Doc::OpenDocuments().front();
  doc->GetEditBuffer().SetModified(TRUE);
  plat::PushMessageBoxAnswer(IDCANCEL);
  frame->OnCloseProject();
  EXPECT_NE(g_project.filePath, nullptr);
  EXPECT_EQ(OpenDocumentCount(), 1);
  EXPECT_FALSE(Children(nullptr).empty());

  plat::PushMessageBoxAnswer(IDNO);
  frame->OnCloseProject();
  Pump();
  EXPECT_EQ(g_project.filePath, nullptr);
  EXPECT_EQ(OpenDocumentCount(), 0);
  EXPECT_EQ(mirt_test::ReadFile(dir + "/main.c"), kMainSource);
}

// Make saves each modified document; a new one's Save As stays up while
// documents open (more than the list held) and one still to be saved is
// closed: the save goes on over the documents still open, the closed one
// left alone.
TEST_F(ProjectFrameTest, MakeSavesTheDocumentsStillOpenWhileItsSaveAsChangesThem) {
  constexpr int kOpenedDuringSaveAs = 9;
  constexpr auto kTyped = "/* typed */ ";
  Start();
  OpenDemoProject();
  ASSERT_NE(frame->OpenFileAtLine((dir + "/main.c").c_str(), 1), nullptr);
  frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
  const std::string other = MakeFile("other.c", kMainSource);
  ASSERT_NE(frame->OpenFileAtLine(other.c_str(), 1), nullptr);
  ASSERT_EQ(OpenDocumentCount(), 3);
  for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments()) {
    EditPos start{doc->GetEditBuffer().GetLine(1), 0};
    doc->GetEditBuffer().InsertString(start, kTyped, TRUE, TRUE);
    doc->GetEditBuffer().SetModified(TRUE);
  }
  CMirt2Doc* closed = CMirt2Doc::OpenDocuments().back();
  int saveAsShown = 0;
  plat::SetCommonDialogHandler([&](const std::string& kind, const std::string&) {
    ++saveAsShown;
    for (int i = 0; i < kOpenedDuringSaveAs; ++i)
      frame->OpenFileAtLine(MakeFile("opened" + std::to_string(i) + ".c", kMainSource).c_str(), 1);
    const auto& open = CMirt2Doc::OpenDocuments();
    if (std::find(open.begin(), open.end(), closed) != open.end()) closed->OnCloseDocument();
    EXPECT_EQ(kind, "save");
    return plat::CommonDialogAnswer{};  // cancelled
  });
  frame->SendMessage(WM_COMMAND, ID_PROJECT_MAKE);
  plat::SetCommonDialogHandler(nullptr);
  ASSERT_TRUE(WaitForBuildResult()) << BuildPane();
  EXPECT_EQ(saveAsShown, 1);
  EXPECT_EQ(mirt_test::ReadFile(dir + "/main.c"), std::string(kTyped) + kMainSource);
  EXPECT_EQ(mirt_test::ReadFile(other), kMainSource);
  EXPECT_EQ(OpenDocumentCount(), 2 + kOpenedDuringSaveAs);
}

// File > New Project for this machine's gcc, then Make: the real build's
// output and its result reach the Build pane.
TEST_F(ProjectFrameTest, NewHostProjectFromTheDialogBuildsWithMakeAndGcc) {
  Start();
  std::string folder = dir + "/work";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((folder + "/demo").c_str(), 0755), 0);
  mirt_test::WriteFile(folder + "/demo/demo.c", kMainSource);
  plat::PushDialogAction([&](HWND h) {
    SetDlgItemText(h, IDC_NEWPROJ_LOCATION, folder.c_str());
    SetDlgItemText(h, IDC_NEWPROJ_NAME, "demo");
    ::SendDlgItemMessage(h, IDC_NEWPROJ_TYPE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(kHostEnvironment));
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_NEWPROJ_CREATE, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_NEWPROJ_CREATE)));
  });
  frame->SendMessage(WM_COMMAND, ID_PROJECT_NEW);
  Pump();
  ASSERT_NE(g_project.filePath, nullptr);
  EXPECT_TRUE(g_project.IsDirty());  // not saved by the command
  EXPECT_EQ(Children(Group("Sources")), std::vector<std::string>{"demo.c"});
  EXPECT_TRUE(std::filesystem::equivalent(CurrentFolder(), folder + "/demo"));

  frame->SendMessage(WM_COMMAND, ID_PROJECT_MAKE);
  ASSERT_TRUE(WaitForBuildResult()) << BuildPane();
  EXPECT_NE(BuildPane().find("demo.c"), std::string::npos) << BuildPane();
  EXPECT_NE(BuildPane().find("Build terminated successfully"), std::string::npos) << BuildPane();
  EXPECT_EQ(access((folder + "/demo/demo.elf").c_str(), X_OK), 0);
  Picture(frame->m_hWnd, "project_built");
}

TEST_F(ProjectFrameTest, NewZorProjectGetsItsMainSourceFromTheBoardTemplate) {
  Start();
  ASSERT_TRUE(CreateZorTaskProject());
  std::string source = mirt_test::ReadFile(dir + "/zor/task/task.c");
  EXPECT_NE(source.find("#define PROGRAMM_NUMBER 0x12\n#define INTERRUPT_NUMBER ZOR1_IRQ_TIMERC"),
            std::string::npos);
  EXPECT_STREQ(g_project.exeFile, "task.elf");
  EXPECT_EQ(std::string(g_project.filePath), dir + "/zor/task/task.kpj");
  EXPECT_EQ(Children(Group("Sources")), std::vector<std::string>{"task.c"});
  EXPECT_FALSE(std::filesystem::exists(dir + "/zor/task/task.kpj"));
}

// Make in a new board project of this installation, whose toolchain is not
// on this machine: the Build pane names the missing tool, and make does
// not run on a makefile it cannot read.
TEST_F(ProjectFrameTest, MakeNamesTheMissingToolOfANewBoardProject) {
  struct Case {
    const char* environment;
    const char* message;
  };
  const Case kCases[] = {
      {"TESSERA-4/486 C++ (Borland)",
       "The compiler \"bcc\" was found neither in the tool folder \"/opt/bc5/bin\" nor on the PATH. Install "
       "it, "
       "or name its folder on the Tools page of Project Settings."},
      {"X-ZOR-400 C++ (GNU xscale-elf)",
       "The compiler \"xscale-elf-gcc\" was found neither in the tool folder \"/opt/xscale-elf/bin\" nor on "
       "the "
       "PATH. Install it, or name its folder on the Tools page of Project Settings."},
  };
  Start();
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.environment);
    NewProjectValues values;
    values.name = "board";
    values.location = dir + "/b" + std::to_string(++n) + "/board/";
    values.environment = c.environment;
    values.programNumber = "12h";
    values.taskType = 1;
    ASSERT_EQ(mkdir((dir + "/b" + std::to_string(n)).c_str(), 0755), 0);
    ASSERT_TRUE(frame->CreateNewProject(values));
    frame->SendMessage(WM_COMMAND, ID_PROJECT_MAKE);
    Pump();
    EXPECT_NE(BuildPane().find(c.message), std::string::npos) << BuildPane();
    EXPECT_EQ(BuildPane().find("missing separator"), std::string::npos) << BuildPane();
    g_project.dirty = FALSE;
  }
}

TEST_F(ProjectFrameTest, SettingsDuringADebugSessionLeaveOutTheBoardPages) {
  Start();
  OpenDemoProject();
  HMODULE fakeLibrary = LoadLibrary("fakeopt.dll");
  ASSERT_NE(fakeLibrary, nullptr);
  FakeSettingsState* fake = reinterpret_cast<FakeSettingsProc>(
      reinterpret_cast<void*>(GetProcAddress(fakeLibrary, "FakeSettings")))();
  *fake = FakeSettingsState{};
  std::string plugin = "fakeopt.dll";
  CEnviron environment = g_project.environment;
  g_project.environment.settings = plugin.data();
  frame->m_bSessionActive = TRUE;
  frame->SendMessage(WM_COMMAND, ID_PROJECT_SETTINGS);
  frame->m_bSessionActive = FALSE;
  g_project.environment = environment;
  EXPECT_EQ(fake->calls, 1);
  EXPECT_EQ(fake->seenNoBoardPages, 1);
  EXPECT_EQ(fake->seenParent, frame->m_hWnd);
  EXPECT_NE(mirt_test::ReadFile(g_project.filePath).find("CFLAGS=-O2"), std::string::npos);
  FreeLibrary(fakeLibrary);
}

TEST_F(ProjectFrameTest, InstallRunsTheInstallationFileOnASimulatedBoard) {
  sim::Simulator::Instance().Configure();
  SetDriverLibraryName(DriverLibrary::Rizo, "rizo32.dll");
  Start();
  OpenDemoProject();
  MakeFile("demo.ins", "Q8DEVICE 0\r\nQ8PROC 0 0\r\n");
  frame->SendMessage(WM_COMMAND, ID_PROJECT_INSTALL);
  Pump();
  EXPECT_NE(DebugPane().find("executing installation file...\r\ninstallation was succesful\r\n"),
            std::string::npos)
      << DebugPane();
  EXPECT_EQ(sim::Simulator::Instance().Trace().Of("qj8_call_proc").size(), 1u);
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
}

// While a build runs, Make and Build All are greyed, and a Make that still
// arrives (a key) returns at once instead of waiting for the build; they
// come back when it ends. The next project opens with an empty Build pane.
TEST_F(ProjectFrameTest, ASecondMakeDuringABuildIsGreyedAndNeverWaits) {
  Start();
  OpenDemoProject();
  std::string tools = dir + "/slow";
  ASSERT_EQ(mkdir(tools.c_str(), 0755), 0);
  std::string make = mirt_test::WriteFile(tools + "/make", "#!/bin/sh\necho slow build\nsleep 2\n");
  chmod(make.c_str(), 0755);
  g_project.SetToolDir(tools.c_str());
  frame->SendMessage(WM_COMMAND, ID_PROJECT_MAKE);
  EXPECT_FALSE(frame->CommandEnabledNow(ID_PROJECT_MAKE));
  EXPECT_FALSE(frame->CommandEnabledNow(ID_PROJECT_BUILD_ALL));
  EXPECT_TRUE(frame->CommandEnabledNow(ID_PROJECT_SETTINGS));
  for (UINT command : {ID_PROJECT_MAKE, ID_PROJECT_BUILD_ALL}) {
    const auto start = std::chrono::steady_clock::now();
    frame->SendMessage(WM_COMMAND, command);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(WaitForBuildResult()) << BuildPane();
  EXPECT_EQ(BuildPane().find("slow build"), BuildPane().rfind("slow build"))
      << "one build ran: " << BuildPane();
  EXPECT_TRUE(frame->CommandEnabledNow(ID_PROJECT_MAKE));

  std::string other = MakeFile("other.kpj", kProjectText);
  g_project.MarkSaved();
  frame->OpenProjectFile(other.c_str());
  Pump();
  EXPECT_EQ(BuildPane(), "") << "the other project's output is gone";
}

// Two Pascal sources: two compiler calls into one "out", the rule line,
// and a verdict that a failing first call decides.
TEST_F(ProjectFrameTest, PascalBuildRunsTheCompilerPerSourceAndJudgesThemAll) {
  Start();
  OpenDemoProject();
  std::string tools = dir + "/tools";
  ASSERT_EQ(mkdir(tools.c_str(), 0755), 0);
  std::string pc = mirt_test::WriteFile(
      tools + "/pc", "#!/bin/sh\nfor a; do f=$a; done\necho \"compiling $f\"\n[ \"$f\" != a.pas ]\n");
  chmod(pc.c_str(), 0755);
  g_project.SetToolDir(tools.c_str());
  g_project.SetPascalCompiler("pc");
  g_project.sources.RemoveAll();
  for (const char* s : {"a.pas", "b.PAS", "c.c"}) g_project.AddSourceFile(s);
  g_project.kind = kProjectKindPascal;
  frame->SendMessage(WM_COMMAND, ID_PROJECT_BUILD_ALL);
  EXPECT_FALSE(frame->CommandEnabledNow(ID_PROJECT_MAKE)) << "greyed until the last call has ended";
  ASSERT_TRUE(PumpUntilBuildResult()) << BuildPane();
  std::string pane = BuildPane();
  EXPECT_NE(pane.find("Executing " + tools + "/pc -M a.pas\r\nExecuting " + tools + "/pc -M b.PAS\r\n"),
            std::string::npos)
      << pane;
  EXPECT_NE(pane.find("#########################################################\r\n"), std::string::npos);
  EXPECT_NE(pane.find("compiling a.pas\r\ncompiling b.PAS\r\nExecutable could not be built\r\n"),
            std::string::npos)
      << pane;
}

}  // namespace

namespace {

constexpr auto kRecoveredSuffix = ".recovered";
constexpr auto kAddedSource = "extra.c";

// An end nobody was asked about: a project file that exists keeps its
// content, the changes go beside it.
TEST_F(ProjectFrameTest, AnEndWithoutQuestionsKeepsAChangedProjectBesideItsFile) {
  Start();
  const std::string path = OpenDemoProject();
  g_project.AddSourceFile(kAddedSource);
  frame->SendMessage(WM_ENDSESSION, TRUE, ENDSESSION_CRITICAL);
  EXPECT_EQ(mirt_test::ReadFile(path), kProjectText);
  EXPECT_NE(mirt_test::ReadFile(path + kRecoveredSuffix).find(kAddedSource), std::string::npos);
  EXPECT_EQ(std::string(app().GetProfileString("Recovered Files", "1")), path + kRecoveredSuffix);
  EXPECT_EQ(std::string(app().GetProfileString("Open Project", "1")), path);
  EXPECT_NE(mirt_test::ReadFile(dir + "/demo.bpl").find("main.c"), std::string::npos);
}

// A new project never saved has no file to replace: the end saves it.
TEST_F(ProjectFrameTest, AnEndWithoutQuestionsSavesANewProject) {
  Start();
  ASSERT_TRUE(CreateZorTaskProject());
  const std::string path = dir + "/zor/task/task.kpj";
  ASSERT_FALSE(std::filesystem::exists(path));
  frame->SendMessage(WM_ENDSESSION, TRUE, ENDSESSION_CRITICAL);
  EXPECT_NE(mirt_test::ReadFile(path).find("task.c"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path + kRecoveredSuffix));
  EXPECT_EQ(std::string(app().GetProfileString("Recovered Files", "1")), path);
  EXPECT_EQ(std::string(app().GetProfileString("Open Project", "1")), path);
}

}  // namespace
