// Journey: nothing a person does reaches the windows behind a modal
// dialog. Make asks where to save a new document (the toolkit's own Save
// As); a double click on a source in the project tree behind the dialog
// opens nothing, the dialog stays; Escape closes it, the build goes on and
// the source is still not open.
#include <gtest/gtest.h>

#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::DocumentShown;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::Reported;
using real_ide::ScreenRect;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kRoot = "demo.elf", kOpened = "demo.c", kBehind = "util.c";
constexpr auto kUntitled = "untitled 1";
constexpr auto kTyped = "int fresh;";
constexpr auto kSaveAs = "Save As";
constexpr auto kMakeCommand = "32794";  // ID_PROJECT_MAKE, as the tool bar reports it
constexpr auto kUtil = "int util_twice(int v) { return 2 * v; }\n";
constexpr auto kProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nSOURCEFILES=demo.c util.c \r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nCFLAGS=-g -O0\r\nOBJSUFFIX=o\r\nCARDCLASS=QJX\r\n"
    "CARDNUMBER=0\r\n";

const WindowState* SaveAsDialog(const ProgramState& s) {
  for (const WindowState& w : s.windows)
    if (w.visible && w.parent == "0" && w.text == kSaveAs) return &w;
  return nullptr;
}

// "document <modified> <bytes> <hash> <path>": a document of `name` is open.
bool DocumentOpen(const ProgramState& s, const std::string& name) {
  for (const auto& [key, rest] : s.values)
    if (key == "document" && rest.size() > name.size() &&
        rest.compare(rest.size() - name.size() - 1, std::string::npos, "/" + name) == 0)
      return true;
  return false;
}

class ModalInputJourney : public ::testing::TestWithParam<WindowManager> {};

TEST_P(ModalInputJourney, ADoubleClickOnTheProjectTreeBehindSaveAsOpensNothing) {
  real_ide::FreshConfigFolder config("modalinput");
  const std::string folder = mirt_test::MakeTempDir("modal input ü");
  mirt_test::WriteFile(folder + "/demo.c", mirt_test::kHostDebugProgram);
  mirt_test::WriteFile(folder + "/util.c", kUtil);
  const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", kProject);

  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start({project}));
  RealDisplay& display = ide.Display();
  ASSERT_TRUE(ide.OpenFromProjectTree(kRoot, kOpened));
  display.Key("ctrl+n");
  display.WaitFor([](const ProgramState& p) { return DocumentShown(p, kUntitled); }, "the new document");
  display.Type(kTyped);
  ProgramState s =
      display.WaitFor([](const ProgramState& p) { return DocumentShown(p, std::string(kUntitled) + " *"); },
                      "the new document marked modified");
  ScreenRect item, make;
  ASSERT_TRUE(Reported(s, "project-tree-item", kBehind, item));
  ASSERT_TRUE(Reported(s, "toolbar-button", kMakeCommand, make));
  const std::string buildsBefore = s.Value("builds-ended");

  // Make saves the new document first: the toolkit's Save As comes.
  display.WaitForClickable(ide.MainWindow(), "the main window");
  display.Click(make.CenterX(), make.CenterY());
  s = display.WaitFor([](const ProgramState& p) { return SaveAsDialog(p) != nullptr; }, "the Save As dialog");
  // Where the window manager put it: a state before it took the dialog in
  // may still show it where the program asked.
  s = display.WaitForClickable(SaveAsDialog(s)->xid, "the Save As dialog");
  const WindowState* dialog = SaveAsDialog(s);
  ASSERT_NE(dialog, nullptr);
  if (dialog->rect.Contains(item.CenterX(), item.CenterY())) {
    display.SavePicture("journey_modal_input_save_as_over_the_item");
    FAIL() << "the dialog " << dialog->rect << " covers the tree's item " << item;
  }

  display.DoubleClick(item.CenterX(), item.CenterY());
  s = display.Sync();
  display.SavePicture(std::string("journey_modal_input_behind_save_as") +
                      (GetParam() == WindowManager::kNone ? "" : "_openbox"));
  EXPECT_FALSE(DocumentOpen(s, kBehind)) << "the double click behind the dialog opened " << kBehind;
  EXPECT_NE(SaveAsDialog(s), nullptr);

  // Escape: no name, the build goes on; the source behind stays closed.
  display.Key("Escape");
  s = display.WaitFor(
      [&buildsBefore](const ProgramState& p) {
        return SaveAsDialog(p) == nullptr && p.Value("builds-ended") != buildsBefore;
      },
      "the build's end", real_ide::kBuildWaitMs);
  EXPECT_FALSE(DocumentOpen(s, kBehind)) << "the double click behind the dialog opened " << kBehind;
  EXPECT_TRUE(DocumentOpen(s, kOpened));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ModalInputJourney,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
