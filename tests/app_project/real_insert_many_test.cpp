// Insert File Into Project under a real X server, bare and under a window
// manager: every file of a folder whose names lists and shells treat apart,
// chosen at once in the dialog's list with a folder among them, joins the
// project, and the project saved on exit holds them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/hostile_names.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::RealIde;
using real_ide::WindowManager;

constexpr auto kName = "many names";
constexpr auto kSourceText = "int helper(void) { return 0; }\n";

class InsertManyRealInput : public ::testing::TestWithParam<WindowManager> {
 protected:
  real_ide::FreshConfigFolder m_config{"realmanycfg"};
};

TEST_P(InsertManyRealInput, EveryChosenNameJoinsTheProject) {
  const std::string base = mirt_test::MakeTempDir("realmany") + "/projects dir";
  const std::string folder = base + "/" + kName;
  std::filesystem::create_directories(folder);
  mirt_test::WriteFile(folder + "/" + kName + ".c", "int main(void) { return 0; }\n");
  {
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start());
    ASSERT_TRUE(ide.NewHostProject(base, kName));
    // Only the chosen files in a folder of their own.
    const std::string sources = folder + "/sources";
    std::filesystem::create_directories(sources);
    for (const char* name : mirt_test::kManyAtOnceNames)
      mirt_test::WriteFile(sources + "/" + name, kSourceText);
    // A folder is chosen with them (Qt's own dialog would open it instead).
    std::filesystem::create_directories(sources + "/a folder");
    ASSERT_TRUE(ide.InsertAllFilesOf(sources));
    ide.ExitSaving();
  }
  const std::string project = mirt_test::ReadFile(folder + "/" + kName + ".kpj");
  // Each as the project file writes it: a quote is written twice.
  for (const char* name : mirt_test::kManyAtOnceNames) {
    std::string written = std::string("sources/") + name;
    for (size_t at = written.find('"'); at != std::string::npos; at = written.find('"', at + 2))
      written.insert(at, 1, '"');
    EXPECT_NE(project.find(written), std::string::npos) << name << "\n" << project;
  }
  for (const char* marker : {"INJ", "INJ2", "INJ3", "INJ4", "INJ5"})
    EXPECT_FALSE(std::filesystem::exists(folder + "/sources/" + marker)) << marker;
}

// A file of a folder beside the project's whose name begins like it
// ("many names2" beside "many names") is no file of the project's folder:
// the project file names it by its whole path, not as "2/x.c".
TEST_P(InsertManyRealInput, AFileOfAFolderBesideTheProjectsKeepsItsWholePath) {
  const std::string base = mirt_test::MakeTempDir("realsibling") + "/projects dir";
  const std::string folder = base + "/" + kName;
  std::filesystem::create_directories(folder);
  mirt_test::WriteFile(folder + "/" + kName + ".c", "int main(void) { return 0; }\n");
  const std::string sibling = base + "/" + kName + "2/x.c";
  std::filesystem::create_directories(base + "/" + kName + "2");
  mirt_test::WriteFile(sibling, kSourceText);
  {
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start());
    ASSERT_TRUE(ide.NewHostProject(base, kName));
    ASSERT_TRUE(ide.InsertFileByName(sibling));
    ide.ExitSaving();
  }
  const std::string project = mirt_test::ReadFile(folder + "/" + kName + ".kpj");
  EXPECT_NE(project.find(sibling), std::string::npos) << project;
  EXPECT_EQ(project.find(" 2/x.c"), std::string::npos) << project;
  EXPECT_EQ(project.find("=2/x.c"), std::string::npos) << project;
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, InsertManyRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
