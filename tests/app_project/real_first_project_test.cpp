// A first project with the defaults, under a real X server: New Project
// with only a name typed lands in "projects" under the home folder, a file
// whose name holds a make function is typed into Insert File (whose dialog
// starts in the project's folder), Make builds it and runs nothing of its
// name; on the second day the program opens the project with that source,
// and Make finds everything up to date.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/hostile_names.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::BuildPaneLineWith;
using real_ide::BuildPaneText;
using real_ide::ProgramState;
using real_ide::RealIde;
using real_ide::WindowManager;

constexpr auto kName = "first";
// Typed key by key: ASCII only (the table tests cover other letters).
constexpr auto kSource = "b$(shell touch INJ) two.c";
constexpr auto kSourceText = "int main(void) { return 0; }\n";
constexpr auto kBuilt = "Build terminated successfully";
constexpr auto kUpToDate = "Executable is up to date";

class FirstProjectRealInput : public ::testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override {
    m_home = mirt_test::MakeTempDir("realhome");
    m_homeVariable.emplace("HOME", m_home);
  }

  std::string m_home;
  std::optional<mirt_test::ScopedEnv> m_homeVariable;
  // The IDE starts with a profile of its own, without a last project.
  real_ide::FreshConfigFolder m_config{"realfirstcfg"};
};

TEST_P(FirstProjectRealInput, DefaultsHostileNameAndTheSecondDay) {
  const std::string folder = m_home + "/projects/" + kName;
  {
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start());
    ASSERT_TRUE(ide.NewHostProjectAtOfferedLocation(kName));
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    mirt_test::WriteFile(folder + "/" + kSource, kSourceText);
    ASSERT_TRUE(ide.InsertFileByName(kSource));
    ProgramState s = ide.Make();
    EXPECT_NE(BuildPaneText(s).find(kBuilt), std::string::npos) << real_ide::BuildPaneLines(s);
    EXPECT_FALSE(BuildPaneLineWith(s, "shell touch INJ").empty()) << real_ide::BuildPaneLines(s);
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + mirt_test::kInjectionMarker));
    ide.ExitSaving();
  }
  const std::string project = mirt_test::ReadFile(folder + "/" + kName + ".kpj");
  EXPECT_NE(project.find(std::string("SOURCEFILES=\"") + kSource + "\" \r\n"), std::string::npos) << project;

  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  ProgramState s = ide.Make();
  EXPECT_NE(BuildPaneText(s).find(kUpToDate), std::string::npos) << real_ide::BuildPaneLines(s);
  EXPECT_FALSE(std::filesystem::exists(folder + "/" + mirt_test::kInjectionMarker));
  ide.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, FirstProjectRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
