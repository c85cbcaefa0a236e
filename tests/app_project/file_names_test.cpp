// File names are the file system's bytes: a source named in ASCII, with
// Latin-1 letters, with CJK letters and with a byte that is not UTF-8 goes
// through File > Open, an edit and File > Save, Project > Insert File, a
// real host build and File > Open again, each step through the file
// dialogs the commands show (answered by the test); the name reaches the
// disk, the window title, the project tree and the build unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/bars/project_tree.h"
#include "app/shell/command_ids.h"
#include "app/shell/new_project_dialog.h"
#include "editor/view/cmirt2doc.h"
#include "editor/view/cmirt2view.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/message.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui.h"
#include "project/project_data.h"
#include "shell_fixture.h"
#include "tests/support/test_support.h"

namespace {

constexpr auto kHostEnvironment = "Linux host C++ (gcc)";
constexpr auto kProjectName = "demo";
constexpr auto kMainSource = "int helper(void);\nint main(void) { return helper() - 2; }\n";
constexpr auto kHelperSource = "int helper(void) { return 1; }\n";
// The helper after the edit: '+' typed before its "1; }".
constexpr auto kEditedHelper = "int helper(void) { return +1; }\n";
constexpr int kEditColumn = 26;
constexpr DWORD kBuildWaitMs = 60000;

struct NamedSource {
  const char* what;
  const char* name;  // the file system's bytes
};
void PrintTo(const NamedSource& n, std::ostream* out) { *out << n.what; }
// Legend: the kinds of name a Linux file system holds.
const NamedSource kNames[] = {
    {"Ascii", "helper.c"},
    {"Latin1Letters",
     "gr\xC3\xBC\xC3\x9F"
     "e.c"},                                       // "grüße.c" in UTF-8
    {"CjkLetters", "\xE6\xBC\xA2\xE5\xAD\x97.c"},  // "漢字.c" in UTF-8
    {"InvalidUtf8Byte", "bad\xFFname.c"},          // a byte no UTF-8 text holds
};

class FileNamesTest : public shell_test::ShellTest, public ::testing::WithParamInterface<NamedSource> {
 protected:
  std::string BuildPane() { return frame->GetOutputBar().GetBuildPane().GetStoredText().Str(); }
  bool WaitForBuildResult() {
    return WaitServingMessages(
        [this] {
          const std::string text = BuildPane();
          return text.find("Build terminated successfully") != std::string::npos ||
                 text.find("Executable could not be built") != std::string::npos;
        },
        kBuildWaitMs);
  }
  void NewHostProject(const std::string& folder) {
    plat::PushDialogAction([&](HWND h) {
      SetDlgItemText(h, IDC_NEWPROJ_LOCATION, folder.c_str());
      SetDlgItemText(h, IDC_NEWPROJ_NAME, kProjectName);
      ::SendDlgItemMessage(h, IDC_NEWPROJ_TYPE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(kHostEnvironment));
      ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_NEWPROJ_CREATE, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_NEWPROJ_CREATE)));
    });
    frame->SendMessage(WM_COMMAND, ID_PROJECT_NEW);
    Pump();
  }
  // File > Open with `path` chosen in its dialog; the document that shows it.
  CMirt2Doc* OpenThroughDialog(const std::string& path) {
    plat::PushCommonDialogAnswer({true, {path}});
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    Pump();
    for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments())
      if (std::string(doc->GetPathName()) == path) return doc;
    return nullptr;
  }
  static CMirt2View* ViewOf(CMirt2Doc* doc) {
    POSITION pos = doc->GetFirstViewPosition();
    return pos ? dynamic_cast<CMirt2View*>(doc->GetNextView(pos)) : nullptr;
  }
  static std::string WindowText(CWnd* wnd) {
    CString text;
    wnd->GetWindowText(text);
    return static_cast<const char*>(text);
  }
  std::vector<std::string> Sources() {
    CProjectTree* tree = frame->GetProjectTree();
    std::vector<std::string> out;
    for (HTREEITEM g = tree->GetChildItem(tree->RootItem()); g; g = tree->GetNextSiblingItem(g))
      if (std::string(tree->GetItemText(g)) == "Sources")
        for (HTREEITEM i = tree->GetChildItem(g); i; i = tree->GetNextSiblingItem(i))
          out.push_back(static_cast<const char*>(tree->GetItemText(i)));
    return out;
  }
};

TEST_P(FileNamesTest, OpenEditSaveInsertBuildAndReopenKeepTheNamesBytes) {
  const NamedSource& named = GetParam();
  Start();
  const std::string folder = dir + "/work";
  const std::string projectFolder = folder + "/" + kProjectName;
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(projectFolder.c_str(), 0755), 0);
  mirt_test::WriteFile(projectFolder + "/" + kProjectName + ".c", kMainSource);
  const std::string path = mirt_test::WriteFile(projectFolder + "/" + named.name, kHelperSource);
  NewHostProject(folder);
  ASSERT_NE(g_project.filePath, nullptr);
  plat::ClearMessageBoxRecords();

  CMirt2Doc* doc = OpenThroughDialog(path);
  ASSERT_NE(doc, nullptr) << "no document for " << path;
  EXPECT_EQ(plat::MessageBoxRecords().size(), 0u);
  EXPECT_EQ(std::string(doc->GetTitle()), named.name);
  CMirt2View* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  EXPECT_NE(WindowText(view->GetParentFrame()).find(named.name), std::string::npos);

  // An edit, saved under the same bytes.
  view->GoToLine(1);
  view->m_nCaretColumn = kEditColumn;
  view->SendMessage(WM_CHAR, '+');
  view->GetParentFrame()->ActivateFrame();
  frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
  Pump();
  EXPECT_EQ(mirt_test::ReadFile(path), kEditedHelper);

  // Into the project through its dialog, then a real build.
  plat::PushCommonDialogAnswer({true, {path}});
  frame->SendMessage(WM_COMMAND, ID_PROJECT_INSERT_FILE);
  Pump();
  const std::vector<std::string> sources = Sources();
  EXPECT_NE(std::find(sources.begin(), sources.end(), named.name), sources.end())
      << ::testing::PrintToString(sources) << " dir "
      << (g_project.projectDir ? g_project.projectDir : "(none)");
  frame->SendMessage(WM_COMMAND, ID_PROJECT_MAKE);
  ASSERT_TRUE(WaitForBuildResult()) << BuildPane();
  EXPECT_NE(BuildPane().find("Build terminated successfully"), std::string::npos) << BuildPane();
  EXPECT_NE(BuildPane().find(named.name), std::string::npos) << BuildPane();

  // Closed and opened again: the saved text under the same name.
  doc->OnCloseDocument();
  Pump();
  CMirt2Doc* again = OpenThroughDialog(path);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(std::string(again->GetLineText(1)), kEditedHelper);
  EXPECT_EQ(plat::MessageBoxRecords().size(), 0u);
  // The name in the window title, the tab and the project tree.
  Picture(frame->m_hWnd, (std::string("file_name_") + named.what).c_str());
}

INSTANTIATE_TEST_SUITE_P(Names, FileNamesTest, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NamedSource>& info) { return info.param.what; });

}  // namespace
