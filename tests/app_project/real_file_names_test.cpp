// File > Open under a real X server, bare and under a window manager: for
// names in ASCII, with Latin-1 letters and with CJK letters, the folder is typed into the file dialog's name
// field, the file is double-clicked in the dialog's list (the only file there), and the editor opens it under
// its own bytes: no "File not found.".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::ScreenRect;
using real_ide::WindowManager;
using real_ide::WindowState;

// The file dialog's name field and the area where its list's rows start.
constexpr long long kFileNameField = 1152, kFileList = 1120;
// A point inside the list's first row.
constexpr int kFirstRowX = 40, kFirstRowY = 8;
constexpr auto kSource = "int helper(void) { return 1; }\n";

struct NamedFile {
  const char* what;
  const char* name;  // the file system's bytes
};
// Legend: the kinds of name a Linux file system holds that Qt's dialog
// lists (it leaves out a name that is not UTF-8; file_names_test.cpp opens
// one through the same command with the dialog answered).
const NamedFile kNames[] = {
    {"ascii", "helper.c"},
    {"latin1",
     "gr\xC3\xBC\xC3\x9F"
     "e.c"},                                // "grüße.c" in UTF-8
    {"cjk", "\xE6\xBC\xA2\xE5\xAD\x97.c"},  // "漢字.c" in UTF-8
};

class FileNamesRealInput : public ::testing::TestWithParam<WindowManager> {
 protected:
  std::string Picture(const std::string& name) {
    return name + (GetParam() == WindowManager::kNone ? "" : "_openbox");
  }
  // File > Open, the folder typed into the dialog's name field and entered,
  // then its only file double-clicked in the list.
  void OpenOnlyFileOf(RealDisplay& display, const std::string& folder, const std::string& picture) {
    display.Key("ctrl+o");
    // The dialog is centred on its owner once shown: the click goes where
    // the field stands once the dialog has the keys and stays in its place.
    ScreenRect last{};
    bool seen = false;
    ProgramState s = display.WaitFor(
        [&display, &last, &seen](const ProgramState& p) {
          const WindowState* name = p.Find("Edit", kFileNameField);
          const WindowState* dialog = name ? p.ByHandle(name->parent) : nullptr;
          if (!dialog || !display.HasInputFocus(dialog->xid)) return false;
          const ScreenRect& now = name->rect;
          const bool still = seen && now.x == last.x && now.y == last.y && now.width == last.width &&
                             now.height == last.height;
          last = now;
          seen = true;
          return still;
        },
        "the keys in the file dialog, standing in its place");
    const WindowState* name = s.Find("Edit", kFileNameField);
    ASSERT_TRUE(name);
    display.Click(name->rect.CenterX(), name->rect.CenterY());
    display.Key("ctrl+a");
    // One key at a time: the dialog follows the typed folders as they come.
    for (char c : folder) {
      display.Type(std::string(1, c));
      display.Sync();
    }
    display.WaitFor(
        [&folder](const ProgramState& p) {
          const WindowState* field = p.Find("Edit", kFileNameField);
          return field && field->text == folder;
        },
        "the folder typed into the name field");
    display.Key("Return");
    // The dialog lists the folder from a thread of its own.
    display.WaitFor(
        [](const ProgramState& p) {
          const WindowState* field = p.Find("Edit", kFileNameField);
          return field && field->text.empty();
        },
        "the folder entered", real_ide::kStartWaitMs);
    // The file once the dialog lists it: a double click on it opens it.
    s = display.WaitFor(
        [&folder](const ProgramState& p) {
          return p.Value("toolkit-dialog-folder") == folder && p.Value("toolkit-dialog-rows") == "1";
        },
        "the folder's only file listed");
    const WindowState* list = s.Find("SysListView32", kFileList);
    ASSERT_TRUE(list);
    display.SavePicture(Picture(picture));
    real_ide::CloseCompletionList(display);
    display.DoubleClick(list->rect.x + kFirstRowX, list->rect.y + kFirstRowY);
    auto closed = [](const ProgramState& p) { return p.Find("Edit", kFileNameField) == nullptr; };
    display.WaitFor(closed, "the file dialog closed");
  }

  real_ide::FreshConfigFolder m_config{"realnamescfg"};
};

TEST_P(FileNamesRealInput, EachNameOpensFromTheFileDialogsList) {
  const std::string base = mirt_test::MakeTempDir("realnames") + "/names dir";
  ASSERT_EQ(mkdir(base.c_str(), 0755), 0);
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  RealDisplay& display = ide.Display();
  for (const NamedFile& named : kNames) {
    SCOPED_TRACE(named.what);
    const std::string folder = base + "/" + named.what;
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    mirt_test::WriteFile(folder + "/" + named.name, kSource);
    OpenOnlyFileOf(display, folder, std::string("file_names_dialog_") + named.what);
    ASSERT_FALSE(HasFailure());
    const std::string shown = named.name;
    display.WaitFor([&shown](const ProgramState& p) { return real_ide::DocumentShown(p, shown); },
                    "the document's window");
    display.SavePicture(Picture(std::string("file_names_open_") + named.what));
  }
  ide.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, FileNamesRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
