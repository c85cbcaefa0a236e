// Project Settings under a real X server, bare and under a window manager:
// a new host project's optimisation level is chosen in the settings dialog
// with the pointer and the keys, OK takes it, and the Make button's build
// compiles with it: the switch stands in the project file in place of the
// template's -O0, in the makefile and last on the compiler's command line in
// the Build pane. OK without an edit leaves the project file as it was, and
// Set As Default without an edit the environment's template.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/plugins/shipped_templates.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::BuildPaneLineWith;
using real_ide::BuildPaneText;
using real_ide::Control;
using real_ide::Dialog;
using real_ide::kSettingsTitle;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kMainSource = "#include <stdio.h>\nint main(void) { puts(\"set\"); return 0; }\n";
constexpr long long kLevel3 = 1103;
// The page tree with its branches closed: General, Connection, Tools,
// Directories, C-Compiler, C++-Options, C/C++ optimizations.
constexpr int kOptimisationItemDowns = 6;
constexpr auto kLevel3Switch = " -O3 ";

class SettingsRealInput : public ::testing::TestWithParam<WindowManager> {
 protected:
  std::string Picture(const std::string& name) {
    return name + (GetParam() == WindowManager::kNone ? "" : "_openbox");
  }

  // The IDE starts with a profile of its own, without a last project.
  real_ide::FreshConfigFolder m_config{"realsetcfg"};
};

TEST_P(SettingsRealInput, OptimisationChosenInTheDialogReachesTheBuild) {
  const std::string folder = mirt_test::MakeTempDir("realset");
  ASSERT_EQ(mkdir((folder + "/demo").c_str(), 0755), 0);
  mirt_test::WriteFile(folder + "/demo/demo.c", kMainSource);
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  RealDisplay& display = ide.Display();
  ASSERT_TRUE(ide.NewHostProject(folder, "demo"));

  // Project > Settings, the optimisation page.
  ProgramState s = ide.OpenSettingsPage(kOptimisationItemDowns, kLevel3, "the optimisation page");
  ASSERT_TRUE(ide.ClickControl(s, kSettingsTitle, kLevel3));
  display.SavePicture(Picture("settings_optimisation_level3"));
  s = ide.PressOk(kSettingsTitle);

  // OK saved the project with the level.
  const std::string project = mirt_test::ReadFile(folder + "/demo/demo.kpj");
  EXPECT_NE(project.find("CFLAGS=-g -O3 -Wall\r\n"), std::string::npos) << project;

  s = ide.Make();
  EXPECT_NE(BuildPaneText(s).find("Build terminated successfully"), std::string::npos) << BuildPaneText(s);
  const std::string makefile = mirt_test::ReadFile(folder + "/demo/Makefile");
  EXPECT_NE(makefile.find("CFLAGS = -g -O3 -Wall\r\n"), std::string::npos) << makefile;
  // make's compile command, the one the Build pane shows, carries it last.
  const std::string compile = BuildPaneLineWith(s, "-c -o demo.o demo.c");
  EXPECT_NE(compile.find(kLevel3Switch), std::string::npos) << compile;
  EXPECT_EQ(compile.rfind(" -O"), compile.find(kLevel3Switch)) << compile;
  display.SavePicture(Picture("settings_built"));
  ide.End();
}

// A folder with the program and links to its files but its own copies of
// the templates and mirt.cfg, which Set As Default may write.
std::string ProgramWithOwnTemplates(const std::string& folder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(mirt_test::ProgramDir())) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file()) continue;
    if (name == "mirt2" || name == "mirt.cfg" || entry.path().extension() == ".kpt")
      fs::copy_file(entry.path(), folder + "/" + name);
    else
      fs::create_symlink(entry.path(), folder + "/" + name);
  }
  return folder + "/mirt2";
}

TEST_P(SettingsRealInput, OkAndSetAsDefaultWithoutAnEditChangeNoFile) {
  constexpr long long kSetAsDefault = 3;
  const std::string folder = mirt_test::MakeTempDir("realsetnone");
  const std::string program = ProgramWithOwnTemplates(folder + "/pr\xC3\xB6gram");
  const std::string templatePath = folder + "/pr\xC3\xB6gram/host_gcc.kpt";
  const std::string shippedTemplate = mirt_test::ReadFile(templatePath);
  ASSERT_NE(shippedTemplate.find("CFLAGS=-g -O0 -Wall\r\n"), std::string::npos) << shippedTemplate;
  const std::string projects = folder + "/my projects";
  ASSERT_EQ(mkdir(projects.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((projects + "/d\xC3\xA9mo").c_str(), 0755), 0);
  mirt_test::WriteFile(projects + "/d\xC3\xA9mo/d\xC3\xA9mo.c", kMainSource);
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start({}, program));
  ASSERT_TRUE(ide.NewHostProject(projects, "d\xC3\xA9mo"));
  const std::string projectPath = projects + "/d\xC3\xA9mo/d\xC3\xA9mo.kpj";

  // Every page the walk passes is shown and hidden; OK takes them all and
  // saves the new project with the template's switches.
  ProgramState s = ide.OpenSettingsPage(kOptimisationItemDowns, kLevel3, "the optimisation page");
  ide.Display().SavePicture(Picture("settings_no_edit"));
  s = ide.PressOk(kSettingsTitle);
  const std::string saved = mirt_test::ReadFile(projectPath);
  for (const char* line : {"CFLAGS=-g -O0 -Wall\r\n", "ASMFLAGS=-g\r\n", "LINKFLAGS=\r\n", "INCDIRS=\r\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in " << projectPath << ": " << saved;

  // Once more: the saved project stays byte for byte.
  s = ide.OpenSettingsPage(kOptimisationItemDowns, kLevel3, "the optimisation page");
  s = ide.PressOk(kSettingsTitle);
  EXPECT_EQ(mirt_test::ReadFile(projectPath), saved);

  s = ide.OpenSettingsPage(kOptimisationItemDowns, kLevel3, "the optimisation page");
  ASSERT_TRUE(ide.ClickControl(s, kSettingsTitle, kSetAsDefault));
  s = ide.PressOk(kSettingsTitle);
  EXPECT_EQ(mirt_test::ReadFile(templatePath), shippedTemplate);
  EXPECT_EQ(mirt_test::ReadFile(projectPath), saved);
  ide.End();
}

// A new X-ZOR project (board 0 of its template a T-Rail board, where the
// rack's board 0 is a TESSERA) and a new host project: Project > Settings
// and Enter, with no edit, save every key of the record as the template
// holds it; Set As Default without an edit leaves the template byte for
// byte.
TEST_P(SettingsRealInput, EnterWithoutAnEditKeepsEveryKeyOfNewXZorAndHostProjects) {
  constexpr long long kSetAsDefault = 3;
  const std::string folder = mirt_test::MakeTempDir("realsetkeys");
  const std::string program = ProgramWithOwnTemplates(folder + "/program");
  const struct {
    const char* name;
    const char* templateFile;
    bool xzor;
  } kProjects[] = {{"x\xC3\xB6zor", "xzor_gnu.kpt", true}, {"host", "host_gcc.kpt", false}};
  for (const auto& p : kProjects) {
    SCOPED_TRACE(p.name);
    // Each project in an IDE of its own profile: none reopens the other.
    real_ide::FreshConfigFolder config(std::string("realsetkeys") + (p.xzor ? "x" : "h"));
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start({}, program));
    RealDisplay& display = ide.Display();
    const std::string projects = folder + "/projects " + p.name;
    ASSERT_EQ(mkdir(projects.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((projects + "/" + p.name).c_str(), 0755), 0);
    if (!p.xzor) mirt_test::WriteFile(projects + "/" + p.name + "/" + p.name + ".c", kMainSource);
    ASSERT_TRUE(p.xzor ? ide.NewXZorProject(projects, p.name) : ide.NewHostProject(projects, p.name));
    const std::string templatePath = folder + "/program/" + p.templateFile;
    const std::string shippedTemplate = mirt_test::ReadFile(templatePath);
    const auto templateKeys = plugins_test::RecordKeysOf(shippedTemplate);
    ASSERT_EQ(templateKeys.size(), std::size(plugins_test::kRecordKeys)) << shippedTemplate;
    const std::string projectPath = projects + "/" + p.name + "/" + p.name + ".kpj";

    // Project > Settings, and Enter at the page it opens with.
    ProgramState s = ide.OpenSettings();
    const WindowState* dialog = Dialog(s, kSettingsTitle);
    ASSERT_NE(dialog, nullptr);
    display.WaitForKeysIn(dialog->xid, "the keys in the settings");
    display.SavePicture(Picture(std::string("settings_enter_") + (p.xzor ? "xzor" : "host")));
    display.Key("Return");
    display.WaitFor([](const ProgramState& q) { return !Dialog(q, kSettingsTitle); }, "the settings closed");
    ide.KeysBackInMain();
    const std::string saved = mirt_test::ReadFile(projectPath);
    EXPECT_EQ(plugins_test::RecordKeysOf(saved), templateKeys) << saved;

    // Set As Default and OK, without an edit.
    s = ide.OpenSettingsPage(kOptimisationItemDowns, kLevel3, "the optimisation page");
    ASSERT_TRUE(ide.ClickControl(s, kSettingsTitle, kSetAsDefault));
    s = ide.PressOk(kSettingsTitle);
    EXPECT_EQ(mirt_test::ReadFile(templatePath), shippedTemplate);
    EXPECT_EQ(mirt_test::ReadFile(projectPath), saved);
    ide.End();
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, SettingsRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
