// Projects and builds with the names and folders a Linux user gives:
// hostile file names inserted and built through the frame, names make
// cannot hold refused, a project in a folder with a blank kept whole across
// closing and opening, and New Project's start in a real folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bars/project_tree.h"
#include "app/build/borland_names.h"
#include "app/shell/command_ids.h"
#include "app/shell/new_project_dialog.h"
#include "project/project_data.h"
#include "platform/afx/recentfilelist.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/message.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui.h"
#include "shell_fixture.h"
#include "tests/support/hostile_names.h"
#include "tests/support/no_access_override.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_support.h"

namespace {

constexpr auto kHostEnvironment = "Linux host C++ (gcc)";
constexpr auto kEmptyHostProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nINSFILE=demo.ins\r\n"
    "SOURCEFILES=\r\nTOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nLINK=gcc\r\nASM=as\r\nCFLAGS=-O0\r\n"
    "OBJSUFFIX=o\r\nCARDCLASS=QJX\r\nCARDNUMBER=0\r\n";
constexpr auto kBorlandEnvironment = "TESSERA-4/486 C++ (Borland)";
constexpr auto kZorEnvironment = "X-ZOR-400 C++ (GNU xscale-elf)";
constexpr auto kEmptyBorlandProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=TESSERA-4/486 C++ (Borland)\r\nEXE=demo.exe\r\nINSFILE=demo.ins\r\n"
    "SOURCEFILES=\r\nTOOLDIR=/opt/bc5/bin\r\nMAKE=make\r\nCC=bcc\r\nLINK=tlink\r\nASM=tasm\r\n"
    "OBJSUFFIX=obj\r\nCARDCLASS=QJX\r\nCARDNUMBER=0\r\n";
constexpr auto kMain = "int helper(void);\nint main(void) { return helper(); }\n";
constexpr auto kHelper = "int helper(void) { return 0; }\n";
constexpr auto kLoneMain = "int main(void) { return 0; }\n";
constexpr auto kBuilt = "Build terminated successfully";
constexpr auto kUpToDate = "Executable is up to date";
constexpr DWORD kBuildWaitMs = 60000;

class ProjectNamesTest : public shell_test::ShellTest {
 protected:
  std::vector<std::string> Sources() {
    CProjectTree* tree = frame->GetProjectTree();
    std::vector<std::string> out;
    for (HTREEITEM group = tree->GetChildItem(tree->RootItem()); group;
         group = tree->GetNextSiblingItem(group)) {
      if (std::string(tree->GetItemText(group)) != "Sources") continue;
      for (HTREEITEM i = tree->GetChildItem(group); i; i = tree->GetNextSiblingItem(i))
        out.push_back(static_cast<const char*>(tree->GetItemText(i)));
    }
    return out;
  }
  std::string BuildPane() { return frame->GetOutputBar().GetBuildPane().GetStoredText().Str(); }
  // Project > Make, to its result line.
  std::string Make() {
    frame->SendMessage(WM_COMMAND, ID_PROJECT_MAKE);
    WaitServingMessages(
        [this] {
          std::string text = BuildPane();
          return text.find(kBuilt) != std::string::npos || text.find(kUpToDate) != std::string::npos ||
                 text.find("Executable could not be built") != std::string::npos;
        },
        kBuildWaitMs);
    return BuildPane();
  }
  // Insert File Into Project, the dialog answered with these paths.
  void Insert(const std::vector<std::string>& paths) {
    plat::PushCommonDialogAnswer({true, paths});
    frame->SendMessage(WM_COMMAND, ID_PROJECT_INSERT_FILE);
    Pump();
  }
  std::string OpenEmptyProject(const std::string& folder, const char* text = kEmptyHostProject) {
    std::filesystem::create_directories(folder);
    std::string path = mirt_test::WriteFile(folder + "/demo.kpj", text);
    frame->OpenProjectFile(path.c_str());
    Pump();
    return path;
  }
  std::string CurrentFolder() {
    char buffer[4096] = {};
    GetCurrentDirectory(sizeof buffer, buffer);
    return buffer;
  }
  std::vector<std::string> RecentProjects() {
    std::vector<std::string> out;
    CRecentFileList* list = frame->GetRecentProjects();
    for (int i = 0; i < list->GetSize(); ++i) out.push_back(static_cast<const char*>((*list)[i]));
    return out;
  }
  void CloseWithoutSaving() {
    plat::PushMessageBoxAnswer(IDNO);  // save changes made to the project?
    frame->OnCloseProject();
    Pump();
  }
  // New Project through its dialog: the location shown at the start is
  // kept in `shownLocation`; the location and name are typed as given
  // (an empty location keeps the one shown).
  void NewProject(const std::string& location, const std::string& name, std::string* shownLocation = nullptr,
                  const char* environment = kHostEnvironment) {
    plat::PushDialogAction([=](HWND h) {
      char shown[4096] = {};
      GetDlgItemText(h, IDC_NEWPROJ_LOCATION, shown, sizeof shown);
      if (shownLocation) *shownLocation = shown;
      if (!location.empty()) SetDlgItemText(h, IDC_NEWPROJ_LOCATION, location.c_str());
      SetDlgItemText(h, IDC_NEWPROJ_NAME, name.c_str());
      ::SendDlgItemMessage(h, IDC_NEWPROJ_TYPE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(environment));
      ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_NEWPROJ_CREATE, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_NEWPROJ_CREATE)));
    });
    frame->SendMessage(WM_COMMAND, ID_PROJECT_NEW);
    Pump();
  }
};

// Each hostile name, inserted through the dialog and built by make and gcc:
// the build sees the file, and nothing that a name holds runs.
TEST_F(ProjectNamesTest, HostileNamesAreInsertedAndBuiltAndRunNothing) {
  Start();
  int i = 0;
  for (const mirt_test::HostileName& hostile : mirt_test::HostileSourceNames()) {
    SCOPED_TRACE(hostile.what);
    std::string folder = dir + "/case " + std::to_string(++i);
    OpenEmptyProject(folder);
    mirt_test::WriteFile(folder + "/" + hostile.name, kLoneMain);
    Insert({folder + "/" + hostile.name});
    EXPECT_EQ(Sources(), std::vector<std::string>{hostile.name});
    std::string pane = Make();
    EXPECT_NE(pane.find(kBuilt), std::string::npos) << pane;
    EXPECT_TRUE(std::filesystem::exists(folder + "/demo.elf")) << pane;
    EXPECT_NE(Make().find(kUpToDate), std::string::npos) << BuildPane();
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + mirt_test::kInjectionMarker));
    EXPECT_TRUE(plat::MessageBoxRecords().empty()) << plat::MessageBoxRecords().front().text;
    g_project.MarkSaved();
  }
}

// A name that no makefile can hold is refused at the insert, and the box
// names the character.
TEST_F(ProjectNamesTest, NamesAMakefileCannotHoldAreRefusedWithTheReason) {
  Start();
  OpenEmptyProject(dir + "/refusals");
  for (const mirt_test::UnusableName& unusable : mirt_test::UnusableSourceNames()) {
    SCOPED_TRACE(unusable.character);
    plat::ClearMessageBoxRecords();
    std::string path = mirt_test::WriteFile(dir + "/refusals/" + unusable.name, kLoneMain);
    Insert({path});
    EXPECT_TRUE(Sources().empty());
    ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
    EXPECT_NE(plat::MessageBoxRecords()[0].text.find(std::string("contains ") + unusable.character),
              std::string::npos)
        << plat::MessageBoxRecords()[0].text;
  }
  EXPECT_EQ(g_project.sources.GetCount(), 0);
}

// Many names chosen at once in Insert File come back whole, each as the file
// system holds it; a name no makefile can hold is refused with its reason,
// and the others join.
TEST_F(ProjectNamesTest, ManyNamesAtOnceJoinAndAnUnusableOneIsRefused) {
  Start();
  const std::string folder = dir + "/many at once \xC3\xA4";
  OpenEmptyProject(folder);
  std::vector<std::string> paths, names;
  for (const char* name : mirt_test::kManyAtOnceNames) {
    paths.push_back(mirt_test::WriteFile(folder + "/" + name, kLoneMain));
    names.push_back(name);
  }
  const mirt_test::UnusableName& unusable = mirt_test::UnusableSourceNames()[0];
  paths.insert(paths.begin() + 3, mirt_test::WriteFile(folder + "/" + unusable.name, kLoneMain));
  plat::ClearMessageBoxRecords();
  Insert(paths);
  EXPECT_EQ(Sources(), names);
  ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
  EXPECT_NE(plat::MessageBoxRecords()[0].text.find(std::string("contains ") + unusable.character),
            std::string::npos)
      << plat::MessageBoxRecords()[0].text;
  g_project.MarkSaved();
}

// A backslash in a file's own name would be read as a folder separator: a
// file so named (dropped on the project tree) is refused with the reason;
// one in a folder of the path is a separator and the file is taken.
TEST_F(ProjectNamesTest, ABackslashInAFilesOwnNameIsRefusedWithTheReason) {
  constexpr auto kBackslashName = "back\\slash.c";
  Start();
  const std::string folder = dir + "/backslash";
  OpenEmptyProject(folder);
  frame->AddFileToProject(mirt_test::WriteFile(folder + "/" + kBackslashName, kLoneMain).c_str());
  EXPECT_TRUE(Sources().empty());
  ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
  EXPECT_NE(plat::MessageBoxRecords()[0].text.find(
                "contains a backslash, which this program reads as a folder separator"),
            std::string::npos)
      << plat::MessageBoxRecords()[0].text;
  plat::ClearMessageBoxRecords();
  mirt_test::WriteFile(folder + "/sub/util.c", kLoneMain);
  frame->AddFileToProject((folder + "\\sub/util.c").c_str());
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
  EXPECT_EQ(Sources().size(), 1u);
  g_project.MarkSaved();
}

// make reads a name that ends in ")" as a member of a library archive: such
// a file could never be built, so Insert File refuses it with the reason.
TEST_F(ProjectNamesTest, ANameEndingInAParenthesisIsRefusedWithTheReason) {
  Start();
  const std::string folder = dir + "/archive member";
  OpenEmptyProject(folder);
  for (const char* name : {"x$(shell touch INJ)", "foo(bar)", "notes (copy)"}) {
    SCOPED_TRACE(name);
    plat::ClearMessageBoxRecords();
    frame->AddFileToProject(mirt_test::WriteFile(folder + "/" + name, kLoneMain).c_str());
    EXPECT_EQ(g_project.sources.GetCount() + g_project.objs.GetCount(), 0);
    ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
    EXPECT_EQ(plat::MessageBoxRecords()[0].text,
              "The file \"" + folder + "/" + name +
                  "\" cannot be part of a project: its name contains a \")\" at its end, which make reads "
                  "as a member of a library archive.");
  }
  // A parenthesis elsewhere in the name is no archive member.
  plat::ClearMessageBoxRecords();
  frame->AddFileToProject(mirt_test::WriteFile(folder + "/foo(bar).c", kLoneMain).c_str());
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
  EXPECT_EQ(Sources(), std::vector<std::string>{"foo(bar).c"});
  g_project.MarkSaved();
}

// A name holding "/" or "\\" is refused at Create with the character
// named, before anything is made; the dialog stays for another name.
TEST_F(ProjectNamesTest, ANameWithAFolderSeparatorIsRefusedBeforeAnythingIsMade) {
  Start();
  const std::vector<std::string> recent = RecentProjects();
  for (const char* name : {"\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82\xD1\x8B/my app", "my\\app"}) {
    SCOPED_TRACE(name);
    plat::ClearMessageBoxRecords();
    const std::string location = dir + "/refused";
    bool stayed = false;
    plat::PushDialogAction([&](HWND h) {
      SetDlgItemText(h, IDC_NEWPROJ_LOCATION, location.c_str());
      SetDlgItemText(h, IDC_NEWPROJ_NAME, name);
      ::SendDlgItemMessage(h, IDC_NEWPROJ_TYPE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(kHostEnvironment));
      ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_NEWPROJ_CREATE, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_NEWPROJ_CREATE)));
      stayed = IsWindow(h) && IsWindowVisible(h);
      ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(h, IDCANCEL)));
    });
    frame->SendMessage(WM_COMMAND, ID_PROJECT_NEW);
    Pump();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
    const std::string character =
        std::string(name).find('/') != std::string::npos ? "a slash \"/\"" : "a backslash \"\\\"";
    EXPECT_EQ(plat::MessageBoxRecords()[0].text.rfind(
                  std::string("The project name \"") + name + "\" contains " + character, 0),
              0u)
        << plat::MessageBoxRecords()[0].text;
    EXPECT_FALSE(std::filesystem::exists(location));
    EXPECT_EQ(g_project.filePath, nullptr);
    EXPECT_EQ(RecentProjects(), recent);
  }
}

// A main source that cannot be made: its box names the file and the
// system's reason, no project stays open and the recent list does not get it.
TEST_F(ProjectNamesTest, AMainSourceThatCannotBeMadeLeavesNothingOpenOrListed) {
  Start();
  const std::vector<std::string> recent = RecentProjects();
  const std::string folder = dir + "/read only/zor";
  std::filesystem::create_directories(folder);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  mirt_test::NoAccessOverride heldToPermissions;
  plat::ClearMessageBoxRecords();
  NewProject(dir + "/read only", "zor", nullptr, kZorEnvironment);
  ASSERT_FALSE(plat::MessageBoxRecords().empty());
  EXPECT_EQ(plat::MessageBoxRecords().back().text,
            "Could not create file:\n" + folder + "/zor.c\n" + std::strerror(EACCES));
  EXPECT_EQ(g_project.filePath, nullptr);
  EXPECT_EQ(frame->GetProjectTree()->GetCount(), 0u);
  EXPECT_EQ(RecentProjects(), recent);
}

// A new project closed without ever being saved leaves the recent list as
// it was; one saved at its close stays in it.
TEST_F(ProjectNamesTest, ANewProjectNeverSavedLeavesTheRecentList) {
  Start();
  const std::vector<std::string> recent = RecentProjects();
  NewProject(dir + "/never saved", "demo");
  ASSERT_NE(g_project.filePath, nullptr);
  const std::string project = g_project.filePath;
  EXPECT_EQ(RecentProjects().front(), project);
  CloseWithoutSaving();
  EXPECT_FALSE(std::filesystem::exists(project));
  EXPECT_EQ(RecentProjects(), recent);

  NewProject(dir + "/saved", "demo");
  ASSERT_NE(g_project.filePath, nullptr);
  const std::string saved = g_project.filePath;
  plat::PushMessageBoxAnswer(IDYES);
  frame->OnCloseProject();
  Pump();
  EXPECT_TRUE(std::filesystem::exists(saved));
  ASSERT_FALSE(RecentProjects().empty());
  EXPECT_EQ(RecentProjects().front(), saved);
}

// New Project in "my proj", two sources, Make, Close Project, Open
// Project: the same two sources, and the build is still up to date.
TEST_F(ProjectNamesTest, AProjectInAFolderWithABlankBuildsAndReopensWhole) {
  Start();
  NewProject(dir + "/my proj", "demo");
  ASSERT_NE(g_project.filePath, nullptr);
  std::string folder = dir + "/my proj/demo";
  EXPECT_TRUE(std::filesystem::equivalent(CurrentFolder(), folder));
  mirt_test::WriteFile(folder + "/main.c", kMain);
  mirt_test::WriteFile(folder + "/util two.c", kHelper);
  Insert({folder + "/main.c", folder + "/util two.c"});
  const std::vector<std::string> kSources = {"main.c", "util two.c"};
  EXPECT_EQ(Sources(), kSources);
  EXPECT_NE(Make().find(kBuilt), std::string::npos) << BuildPane();

  plat::PushMessageBoxAnswer(IDYES);  // save changes made to the project?
  frame->OnCloseProject();
  Pump();
  ASSERT_EQ(g_project.filePath, nullptr);
  EXPECT_NE(mirt_test::ReadFile(folder + "/demo.kpj").find("SOURCEFILES=main.c \"util two.c\" \r\n"),
            std::string::npos);
  plat::PushCommonDialogAnswer({true, {folder + "/demo.kpj"}});
  frame->SendMessage(WM_COMMAND, ID_PROJECT_OPEN);
  Pump();
  EXPECT_EQ(Sources(), kSources);
  EXPECT_NE(Make().find(kUpToDate), std::string::npos) << BuildPane();
  EXPECT_TRUE(plat::MessageBoxRecords().size() == 1) << "only the save question";
}

// The first New Project starts in "projects" under the home folder, joins
// with "/", and makes the folders; the next starts where the last one was.
TEST_F(ProjectNamesTest, NewProjectStartsInARealFolderAndRemembersIt) {
  std::string home = dir + "/home";
  std::filesystem::create_directories(home);
  mirt_test::ScopedEnv scopedHome("HOME", home);
  Start();
  std::string shown;
  NewProject("", "demo", &shown);
  EXPECT_EQ(shown, home + "/projects");
  ASSERT_NE(g_project.filePath, nullptr) << "created with the default location";
  EXPECT_EQ(std::string(g_project.filePath), home + "/projects/demo/demo.kpj");
  EXPECT_TRUE(std::filesystem::is_directory(home + "/projects/demo"));
  EXPECT_TRUE(plat::MessageBoxRecords().empty());

  CloseWithoutSaving();
  NewProject(dir + "/elsewhere", "second");
  EXPECT_EQ(std::string(g_project.filePath), dir + "/elsewhere/second/second.kpj");
  CloseWithoutSaving();
  NewProject("", "third", &shown);
  EXPECT_EQ(shown, dir + "/elsewhere");
}

// A location typed without a leading "/" is under the home folder, not
// under the folder that happens to be current.
TEST_F(ProjectNamesTest, ARelativeLocationIsUnderTheHomeFolder) {
  constexpr auto kTyped = "work/first";
  std::string home = dir + "/home";
  std::filesystem::create_directories(home);
  mirt_test::ScopedEnv scopedHome("HOME", home);
  Start();
  std::string current = dir + "/current";
  std::filesystem::create_directories(current);
  SetCurrentDirectory(current.c_str());
  NewProject(kTyped, "demo");
  ASSERT_NE(g_project.filePath, nullptr) << "created";
  EXPECT_EQ(std::string(g_project.filePath), home + "/" + kTyped + "/demo/demo.kpj");
  EXPECT_TRUE(std::filesystem::is_directory(home + "/" + kTyped + "/demo"));
  EXPECT_FALSE(std::filesystem::exists(current + "/work"));
  EXPECT_FALSE(std::filesystem::exists(mirt_test::ProgramDir() + "/work"));
  EXPECT_TRUE(plat::MessageBoxRecords().empty());

  CloseWithoutSaving();
  NewProject("~/tilde", "second");
  ASSERT_NE(g_project.filePath, nullptr);
  EXPECT_EQ(std::string(g_project.filePath), home + "/tilde/second/second.kpj");
}

// In a Borland-style project each hostile name of the shared table is
// refused at the insert with its reason, or taken as it is; no file that
// the refused names would go into is written.
TEST_F(ProjectNamesTest, ABorlandProjectRefusesNamesItsMakefileCannotCarry) {
  Start();
  std::string folder = dir + "/borland";
  OpenEmptyProject(folder, kEmptyBorlandProject);
  std::vector<std::string> taken;
  for (const mirt_test::HostileName& hostile : mirt_test::HostileSourceNames()) {
    SCOPED_TRACE(hostile.what);
    plat::ClearMessageBoxRecords();
    Insert({mirt_test::WriteFile(folder + "/" + hostile.name, kLoneMain)});
    if (!hostile.borlandProblem) {
      taken.push_back(hostile.name);
      EXPECT_TRUE(plat::MessageBoxRecords().empty());
    } else {
      ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
      EXPECT_EQ(plat::MessageBoxRecords()[0].text,
                BorlandNameMessage(RefusedName::kFile, hostile.name, hostile.borlandProblem));
    }
    EXPECT_EQ(Sources(), taken);
  }
  for (const mirt_test::UnusableName& unusable : mirt_test::UnusableSourceNames()) {
    SCOPED_TRACE(unusable.character);
    plat::ClearMessageBoxRecords();
    Insert({mirt_test::WriteFile(folder + "/" + unusable.name, kLoneMain)});
    ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
    EXPECT_NE(plat::MessageBoxRecords()[0].text.find(std::string("contains ") + unusable.character),
              std::string::npos);
  }
  EXPECT_EQ(Sources(), taken);
  EXPECT_FALSE(std::filesystem::exists(folder + "/" + mirt_test::kInjectionMarker));
  g_project.MarkSaved();
}

// New Project in a Borland-style environment with a name its makefile
// cannot carry: refused with the reason, nothing made and nothing open.
TEST_F(ProjectNamesTest, ABorlandProjectNameItsMakefileCannotCarryIsRefused) {
  constexpr auto kName = "my demo";
  Start();
  NewProject(dir + "/place", kName, nullptr, kBorlandEnvironment);
  ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
  EXPECT_EQ(plat::MessageBoxRecords()[0].text,
            BorlandNameMessage(RefusedName::kProject, kName, "contains a blank"));
  EXPECT_EQ(g_project.filePath, nullptr);
  EXPECT_TRUE(Sources().empty());
  EXPECT_FALSE(std::filesystem::exists(dir + "/place"));

  plat::ClearMessageBoxRecords();
  NewProject(dir + "/place", "plain", nullptr, kBorlandEnvironment);
  ASSERT_NE(g_project.filePath, nullptr);
  EXPECT_EQ(std::string(g_project.filePath), dir + "/place/plain/plain.kpj");
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
}

// A create that fails leaves no project open and no other project's folder
// current, so the next command touches nothing of it; its box names the
// folder and the system's reason, and the recent list does not get it.
TEST_F(ProjectNamesTest, AFailedCreateLeavesNothingOpen) {
  Start();
  std::string previous = dir + "/previous";
  OpenEmptyProject(previous);
  frame->OnCloseProject();
  const std::vector<std::string> recent = RecentProjects();
  mirt_test::WriteFile(dir + "/a file", "not a folder");
  NewProject(dir + "/a file", "demo");
  ASSERT_FALSE(plat::MessageBoxRecords().empty());
  const std::string box = plat::MessageBoxRecords().back().text;
  EXPECT_EQ(box, "Project directory could not be created: " + dir +
                     "/a file: a file has this name, so no folder can be made there");
  EXPECT_EQ(RecentProjects(), recent);
  EXPECT_EQ(g_project.filePath, nullptr);
  EXPECT_TRUE(Sources().empty());
  EXPECT_FALSE(std::filesystem::equivalent(CurrentFolder(), previous));
  EXPECT_EQ(mirt_test::ReadFile(previous + "/demo.kpj"), kEmptyHostProject);
  EXPECT_EQ(frame->GetProjectTree()->GetCount(), 0u);
  frame->SendMessage(WM_COMMAND, ID_PROJECT_MAKE);
  Pump();
  EXPECT_FALSE(std::filesystem::exists(previous + "/Makefile"));
}

// The file dialogs start in the project's folder: a name typed without a
// folder is the project's file, whatever folder was current.
TEST_F(ProjectNamesTest, FileDialogsStartInTheProjectsFolder) {
  Start();
  std::string folder = dir + "/project";
  OpenEmptyProject(folder);
  mirt_test::WriteFile(folder + "/x.c", kLoneMain);
  std::filesystem::create_directories(dir + "/other");
  mirt_test::WriteFile(dir + "/other/x.c", kLoneMain);
  SetCurrentDirectory((dir + "/other").c_str());
  Insert({"x.c"});
  EXPECT_EQ(Sources(), std::vector<std::string>{"x.c"});
  SetCurrentDirectory((dir + "/other").c_str());
  plat::PushCommonDialogAnswer({true, {"x.c"}});
  frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
  Pump();
  ASSERT_EQ(OpenDocumentCount(), 1);
}

// "mirt2 demo.kpj": the name is the start folder's file, though the
// program's folder is current when the command line is read.
TEST_F(ProjectNamesTest, ARelativeProjectOnTheCommandLineIsTheStartFoldersFile) {
  std::string path = mirt_test::WriteFile(dir + "/demo.kpj", kEmptyHostProject);
  app().m_startDir = dir.c_str();
  SetCurrentDirectory(mirt_test::ProgramDir().c_str());
  Start({"demo.kpj"});
  ASSERT_NE(g_project.filePath, nullptr);
  EXPECT_EQ(std::string(g_project.filePath), path);
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
}

// When the project cannot be saved at exit, the exit stops as after
// Cancel: the program and the project's changes stay.
TEST_F(ProjectNamesTest, ExitStopsWhenTheProjectCannotBeSaved) {
  Start();
  std::string folder = dir + "/gone";
  OpenEmptyProject(folder);
  g_project.AddSourceFile("new.c");
  std::filesystem::remove_all(folder);
  plat::PushMessageBoxAnswer(IDYES);  // save changes made to the project?
  frame->SendMessage(WM_CLOSE);
  Pump();
  ASSERT_TRUE(::IsWindow(frame->m_hWnd));
  EXPECT_NE(g_project.filePath, nullptr);
  EXPECT_TRUE(g_project.IsDirty());
  ASSERT_FALSE(plat::MessageBoxRecords().empty());
  // The system's reason follows: the folder is gone.
  const std::string text = plat::MessageBoxRecords().back().text;
  EXPECT_EQ(text.rfind("Project File could not be saved: ", 0), 0u) << text;
  EXPECT_NE(text.find(std::strerror(ENOENT)), std::string::npos) << text;
}

}  // namespace
