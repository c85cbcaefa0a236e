// The installation's files beside the program: "mirt.cfg", the templates it
// names and the files the build and New Project take from there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/environment_list.h"
#include "project/project_data.h"
#include "tests/project/core_test_util.h"
#include "tests/support/test_support.h"

namespace {

// Collects the address of each element, from head to tail.
std::vector<const CEnviron*> All(const CEnvironmentList& list) {
  std::vector<const CEnviron*> all;
  for (POSITION pos = list.GetHeadPosition(); pos;) all.push_back(&list.GetNext(pos));
  return all;
}

class InstallationDataTest : public testing::Test {
 protected:
  // Reads the installed mirt.cfg next to the test program. Because the ExitTrap is in place, a
  // fatal config error throws out of SetUp instead of ending the whole test run.
  void SetUp() override {
    core_test::ClearBoxes();
    std::string cfg = mirt_test::ProgramDir() + "/mirt.cfg";
    environments.ReadConfigFile(cfg.c_str());
  }

  std::string Installed(const char* name) { return mirt_test::ProgramDir() + "/" + name; }

  core_test::ExitTrap trap;
  CEnvironmentList environments;
};

TEST_F(InstallationDataTest, ConfigOffersTheThreeToolchains) {
  EXPECT_TRUE(core_test::ShownBoxes().empty());
  std::vector<std::string> settings;
  for (const CEnviron* env : All(environments)) settings.push_back(env->settings);
  // There are three environments in file order, and the last two share one settings DLL.
  EXPECT_EQ(settings, (std::vector<std::string>{"tbcopt.dll", "gnuopt.dll", "gnuopt.dll"}));
  std::string bytes = mirt_test::ReadFile(Installed("mirt.cfg"));
  // rfind starting at position 0 can only match at the start, so this checks that the file begins
  // with the version line and CR LF.
  EXPECT_EQ(bytes.rfind("VERSION=MIRT-CFG0\r\n", 0), 0u);
}

TEST_F(InstallationDataTest, EveryDefaultTemplateLoadsAndSavesToTheSameBytes) {
  std::string out = mirt_test::MakeTempDir("tpl") + "/copy.kpt";
  for (const CEnviron* env : All(environments)) {
    SCOPED_TRACE(env->name);
    ProjectData p;
    std::string path = Installed(env->defaultProject);
    p.SetFilePath(path.c_str());
    // Load returns 1 on success. Each template must also give all four build fields a non-empty
    // value.
    ASSERT_EQ(p.Load(kProjectTemplate), 1);
    EXPECT_STRNE(p.compiler, "");
    EXPECT_STRNE(p.makeCommand, "");
    EXPECT_STRNE(p.toolDir, "");
    EXPECT_STRNE(p.objSuffix, "");

    p.SetFilePath(out.c_str());
    ASSERT_TRUE(p.Save(kProjectTemplate));
    // Saving the loaded template to another path must reproduce its bytes exactly, including key
    // order and line ends.
    EXPECT_EQ(mirt_test::ReadFile(out), mirt_test::ReadFile(path));
  }
  EXPECT_TRUE(core_test::ShownBoxes().empty());
}

TEST_F(InstallationDataTest, ToolchainsMatchTheirEnvironments) {
  std::vector<std::string> compilers;
  for (const CEnviron* env : All(environments)) {
    ProjectData p;
    std::string path = Installed(env->defaultProject);
    p.SetFilePath(path.c_str());
    ASSERT_EQ(p.Load(kProjectTemplate), 1);
    compilers.push_back(p.compiler);
    // A compiler string that contains "bcc" marks a build that needs the base makefile to exist
    // and be non-empty.
    bool borland = std::string(p.compiler).find("bcc") != std::string::npos;
    // The Borland-style build appends the base makefile; the GNU one needs none.
    if (borland) {
      EXPECT_NE(mirt_test::ReadFile(Installed(env->baseMakefile)), "") << env->name;
    }
  }
  // The compiler order follows the environment order checked above.
  EXPECT_EQ(compilers, (std::vector<std::string>{"bcc", "xscale-elf-gcc", "gcc"}));
}

TEST_F(InstallationDataTest, BoardTemplatesHoldTheLinesNewProjectFillsIn) {
  struct Template {
    const char* file;
    std::vector<const char*> lines;
  };
  // Each board template must contain these marker strings, the lines that New Project fills in.
  for (const Template& t :
       {Template{"zortemplate.c",
                 {"#define PROGRAMM_NUMBER", "rcPDT.rcHead.usFlags", "rcPDT.rcHead.usInterrupt"}},
        Template{"qj8template.c",
                 {"#define PROGRAMM_NUMBER", "pdt.pdt_head.usFlags", "pdt.pdt_head.usInt", "qj8"}}}) {
    std::string text = mirt_test::ReadFile(Installed(t.file));
    ASSERT_NE(text, "") << t.file;
    for (const char* line : t.lines) EXPECT_NE(text.find(line), std::string::npos) << t.file << ": " << line;
  }
}

}  // namespace
