// Commands that fail say why in a message box, and leave the documents and
// the files on disk as they were. The tests hold themselves to file and
// folder permissions also when they run as root.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/command_ids.h"
#include "editor/view/cmirt2doc.h"
#include "editor/view/cmirt2view.h"
#include "project/project_data.h"
#include "platform/sys/in_place_save.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui.h"
#include "shell_fixture.h"
#include "tests/support/no_access_override.h"
#include "tests/support/test_support.h"

namespace shell_test {
namespace {

constexpr auto kText = "int main(void) { return 0; }\n";
// The literal is split after "\x7F" because a hex escape goes on through hex digits, and "E" would
// otherwise be read into it.
constexpr auto kBinary =
    "\x7F"
    "ELF\x02\x01\x01\x00\x00\x00int main";
// The length is given explicitly so the std::string keeps the bytes after the first "\x00".
constexpr size_t kBinarySize = 16;
// 0555 lets a folder be listed and entered but not take new files; 0755 puts it back for the
// checks and cleanup.
constexpr mode_t kUnreadable = 0000, kReadOnly = 0444, kReadOnlyFolder = 0555, kFolder = 0755;
// Compared character for character with the box text, so these must stay exactly as the program
// shows them.
constexpr auto kNullsText = "Nulls encounterd in file.  Use another editor to edit this file.";
constexpr auto kReadOnlyText = "The file is read only.";
constexpr auto kProjectText =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nSOURCEFILES=main.c \r\n";

// The using declarations make the fixture's protected members public, so the lambdas in
// kFailingCommands can reach them through the FailuresTest& they receive.
class FailuresTest : public ShellTest {
 public:
  using ShellTest::frame;
  using ShellTest::OpenDocumentCount;
  using ShellTest::Pump;
  // File > Open with `path` answered in its dialog.
  void OpenThroughDialog(const std::string& path) {
    // The answer is queued before the command, so the Open dialog takes this path.
    plat::PushCommonDialogAnswer({true, {path}});
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    Pump();
  }
  // Returns null unless exactly one document is open, which doubles as a check that the open
  // succeeded.
  CMirt2View* OnlyView() {
    if (OpenDocumentCount() != 1) return nullptr;
    CMirt2Doc* doc = CMirt2Doc::OpenDocuments()[0];
    POSITION pos = doc->GetFirstViewPosition();
    return pos ? dynamic_cast<CMirt2View*>(doc->GetNextView(pos)) : nullptr;
  }
};

// One failing command: what it does (and checks that nothing changed);
// the message it must show.
struct FailingCommand {
  // run does the command and checks that nothing changed. message builds the expected text from
  // the test folder, because the messages contain full paths.
  const char* what;
  std::function<void(FailuresTest&, const std::string& dir)> run;
  std::function<std::string(const std::string& dir)> message;
};

const FailingCommand kFailingCommands[] = {
    {"OpenABinaryFile",
     [](FailuresTest& t, const std::string& dir) {
       const std::string blob(kBinary, kBinarySize);
       const std::string path = mirt_test::WriteFile(dir + "/blob.c", blob);
       t.OpenThroughDialog(path);
       EXPECT_EQ(t.OpenDocumentCount(), 0);
       EXPECT_EQ(mirt_test::ReadFile(path), blob);
     },
     [](const std::string& dir) { return dir + "/blob.c\n" + kNullsText; }},
    {"OpenAnUnreadableFile",
     [](FailuresTest& t, const std::string& dir) {
       const std::string path = mirt_test::WriteFile(dir + "/secret.c", kText);
       // Mode 0 and the override held only around the open: without it, a run as root would read
       // the file anyway.
       chmod(path.c_str(), kUnreadable);
       {
         mirt_test::NoAccessOverride held;
         t.OpenThroughDialog(path);
       }
       EXPECT_EQ(t.OpenDocumentCount(), 0);
       // The mode is relaxed again so the test can read the file back and compare it.
       chmod(path.c_str(), kReadOnly);
       EXPECT_EQ(mirt_test::ReadFile(path), kText);
     },
     [](const std::string& dir) { return "Access to " + dir + "/secret.c was denied."; }},
    {"SaveAsIntoAReadOnlyFolder",
     [](FailuresTest& t, const std::string& dir) {
       const std::string path = mirt_test::WriteFile(dir + "/note.c", kText);
       const std::string folder = dir + "/locked";
       ASSERT_EQ(mkdir(folder.c_str(), kReadOnlyFolder), 0);
       t.OpenThroughDialog(path);
       CMirt2View* view = t.OnlyView();
       ASSERT_NE(view, nullptr);
       // One typed letter makes the document modified; after the failed Save As it must still be
       // modified and keep its old path.
       view->SendMessage(WM_CHAR, 'x');
       // Cleared after the open and the typing, so the last box is the one from Save As.
       plat::ClearMessageBoxRecords();
       plat::PushCommonDialogAnswer({true, {folder + "/note.c"}});
       {
         mirt_test::NoAccessOverride held;
         t.frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
         t.Pump();
       }
       CMirt2Doc* doc = CMirt2Doc::OpenDocuments()[0];
       EXPECT_EQ(std::string(doc->GetPathName()), path);
       EXPECT_TRUE(doc->GetEditBuffer().IsModified());
       EXPECT_EQ(mirt_test::ReadFile(path), kText);
       struct stat st;
       // A failing stat shows that no file appeared in the locked folder.
       EXPECT_NE(stat((folder + "/note.c").c_str(), &st), 0);
       chmod(folder.c_str(), kFolder);
     },
     [](const std::string& dir) { return "Access to " + dir + "/locked/note.c was denied."; }},
    {"SaveWhenTheFoldersWriteAccessIsGone",
     [](FailuresTest& t, const std::string& dir) {
       const std::string folder = dir + "/shared";
       ASSERT_EQ(mkdir(folder.c_str(), kFolder), 0);
       const std::string path = mirt_test::WriteFile(folder + "/note.c", kText);
       t.OpenThroughDialog(path);
       CMirt2View* view = t.OnlyView();
       ASSERT_NE(view, nullptr);
       view->SendMessage(WM_CHAR, 'x');
       plat::ClearMessageBoxRecords();
       // The folder keeps the existing file writable but takes no new file, which rules out
       // writing a new file beside it.
       chmod(folder.c_str(), kReadOnlyFolder);
       // No place for the old file's copy: no save in place either.
       const std::string safety = plat::SafetyCopyFolder();
       // With an empty safety folder, no copy of the old file can be kept, so the save in place is
       // refused too and the message names the folder.
       plat::SetSafetyCopyFolder("");
       {
         mirt_test::NoAccessOverride held;
         t.frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
         t.Pump();
       }
       // The safety folder and the folder mode are restored before the checks, so a failing EXPECT
       // leaves nothing changed for later tests.
       plat::SetSafetyCopyFolder(safety);
       chmod(folder.c_str(), kFolder);
       EXPECT_TRUE(CMirt2Doc::OpenDocuments()[0]->GetEditBuffer().IsModified());
       EXPECT_EQ(mirt_test::ReadFile(path), kText);
     },
     [](const std::string& dir) {
       // The folder is named as the reason.
       return dir + "/shared/note.c\nThe folder " + dir +
              "/shared takes no new file, and no copy of the file could be kept while it is written in "
              "place: it "
              "was not saved.";
     }},
    {"OpenAFolder",
     [](FailuresTest& t, const std::string& dir) {
       // A folder whose name ends in ".c" must be refused as not a regular file, not opened as an
       // empty document.
       const std::string folder = dir + "/folder.c";
       ASSERT_EQ(mkdir(folder.c_str(), kFolder), 0);
       t.OpenThroughDialog(folder);
       EXPECT_EQ(t.OpenDocumentCount(), 0);
     },
     [](const std::string& dir) { return dir + "/folder.c\nis not a regular file and was not opened."; }},
    {"TypeIntoAReadOnlyFile",
     [](FailuresTest& t, const std::string& dir) {
       const std::string path = mirt_test::WriteFile(dir + "/fixed.c", kText);
       chmod(path.c_str(), kReadOnly);
       t.OpenThroughDialog(path);
       CMirt2View* view = t.OnlyView();
       ASSERT_NE(view, nullptr);
       view->SendMessage(WM_CHAR, 'x');
       CMirt2Doc* doc = CMirt2Doc::OpenDocuments()[0];
       // The line is compared with the whole of kText, newline included, to show the typed 'x' was
       // refused.
       EXPECT_EQ(std::string(doc->GetLineText(1)), kText);
       EXPECT_FALSE(doc->GetEditBuffer().IsModified());
       EXPECT_EQ(mirt_test::ReadFile(path), kText);
     },
     [](const std::string&) { return std::string(kReadOnlyText); }},
    {"DeleteALineOfAReadOnlyFile",
     [](FailuresTest& t, const std::string& dir) {
       const std::string path = mirt_test::WriteFile(dir + "/fixed.c", kText);
       chmod(path.c_str(), kReadOnly);
       t.OpenThroughDialog(path);
       ASSERT_NE(t.OnlyView(), nullptr);
       // The command goes through the frame to the active view, the same path as the menu.
       t.frame->SendMessage(WM_COMMAND, ID_EDIT_DELETE_LINE);
       CMirt2Doc* doc = CMirt2Doc::OpenDocuments()[0];
       EXPECT_EQ(std::string(doc->GetLineText(1)), kText);
       EXPECT_FALSE(doc->GetEditBuffer().IsModified());
     },
     [](const std::string&) { return std::string(kReadOnlyText); }},
    {"CloseAProjectWhoseSaveFails",
     [](FailuresTest& t, const std::string& dir) {
       const std::string folder = dir + "/project";
       ASSERT_EQ(mkdir(folder.c_str(), kFolder), 0);
       const std::string path = mirt_test::WriteFile(folder + "/demo.kpj", kProjectText);
       t.frame->OpenProjectFile(path.c_str());
       t.Pump();
       ASSERT_NE(g_project.filePath, nullptr);
       // The dirty flag is forced so Close asks whether to save.
       g_project.dirty = TRUE;
       chmod(folder.c_str(), kReadOnlyFolder);
       // Yes makes Close try to save, which fails because the 0555 folder takes no temporary file;
       // the project must then stay open, dirty and unchanged on disk.
       plat::PushMessageBoxAnswer(IDYES);  // save changes made to the project?
       {
         mirt_test::NoAccessOverride held;
         t.frame->SendMessage(WM_COMMAND, ID_PROJECT_CLOSE);
         t.Pump();
       }
       chmod(folder.c_str(), kFolder);
       ASSERT_NE(g_project.filePath, nullptr);
       EXPECT_EQ(std::string(g_project.filePath), path);
       EXPECT_TRUE(g_project.IsDirty());
       EXPECT_EQ(mirt_test::ReadFile(path), kProjectText);
     },
     [](const std::string& dir) {
       // The general text, then the system's reason.
       return "Project File could not be saved: cannot create a temporary file for " + dir +
              "/project/demo.kpj: " + std::strerror(EACCES);
     }},
};

class FailingCommandTest : public FailuresTest, public ::testing::WithParamInterface<FailingCommand> {};

TEST_P(FailingCommandTest, SaysWhyAndChangesNothing) {
  const FailingCommand& c = GetParam();
  Start();
  plat::ClearMessageBoxRecords();
  // Only the last box is compared, so earlier boxes from the same command are allowed.
  c.run(*this, dir);
  const std::vector<plat::MessageBoxRecord> boxes = plat::MessageBoxRecords();
  ASSERT_FALSE(boxes.empty()) << "no message";
  EXPECT_EQ(boxes.back().text, c.message(dir));
}

// A file that may be written in a folder that takes no new file is saved
// in place: Ctrl+S writes it, the copy of the old file kept meanwhile in
// the recovery folder is gone afterwards, and nothing is said.
TEST_F(FailuresTest, SaveWhenTheFoldersWriteAccessIsGoneWritesInPlace) {
  Start();
  const std::string folder = dir + "/shared";
  ASSERT_EQ(mkdir(folder.c_str(), kFolder), 0);
  const std::string path = mirt_test::WriteFile(folder + "/note.c", kText);
  OpenThroughDialog(path);
  CMirt2View* view = OnlyView();
  ASSERT_NE(view, nullptr);
  view->SendMessage(WM_CHAR, 'x');
  plat::ClearMessageBoxRecords();
  const std::string safety = plat::SafetyCopyFolder();
  // Unlike the refused case, this save needs the recovery folder, since the old file's copy is
  // kept there while the file is written in place.
  ASSERT_FALSE(safety.empty()) << "the program keeps copies in its recovery folder";
  chmod(folder.c_str(), kReadOnlyFolder);
  {
    mirt_test::NoAccessOverride held;
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    Pump();
  }
  chmod(folder.c_str(), kFolder);
  EXPECT_TRUE(plat::MessageBoxRecords().empty()) << plat::MessageBoxRecords().front().text;
  EXPECT_FALSE(CMirt2Doc::OpenDocuments()[0]->GetEditBuffer().IsModified());
  EXPECT_EQ(mirt_test::ReadFile(path), std::string("x") + kText);
  // Entries whose names contain ".saving-" are counted; zero means the kept copy was removed after
  // the write succeeded.
  int copies = 0;
  if (DIR* d = opendir(safety.c_str())) {
    while (dirent* e = readdir(d)) copies += std::strstr(e->d_name, ".saving-") != nullptr;
    closedir(d);
  }
  EXPECT_EQ(copies, 0);
}

// Lets gtest print a parameter by its what text instead of dumping the struct's bytes.
void PrintTo(const FailingCommand& c, std::ostream* out) { *out << c.what; }

// Each instance is named after its what text, e.g.
// Commands/FailingCommandTest.SaysWhyAndChangesNothing/OpenAFolder.
INSTANTIATE_TEST_SUITE_P(Commands, FailingCommandTest, ::testing::ValuesIn(kFailingCommands),
                         [](const ::testing::TestParamInfo<FailingCommand>& info) {
                           return info.param.what;
                         });

}  // namespace
}  // namespace shell_test
