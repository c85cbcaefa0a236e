// Install and the debug-kernel installation on the simulated boards, with
// the board tools library loaded by name as the IDE loads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/project_data.h"
#include "app/build/install_commands.h"
#include "debugger/boards/driver_binding.h"
#include "debugger/boards/kalven_board.h"
#include "debugger/boards/kalven_board_qjx.h"
#include "debugger/boards/kalven_board_zor.h"
#include "drivers/sim/simulator.h"
#include "platform/sys/msgbox.h"
#include "tests/support/test_support.h"

namespace {

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Simulator::Instance().Configure();
    plat::ClearMessageBoxRecords();
    SetDriverLibraryName(DriverLibrary::Rizo, "rizo32.dll");
    SetDriverLibraryName(DriverLibrary::Dovi, "dovi32.dll");
    dir = mirt_test::MakeTempDir("install");
    project.Clear();
    project.SetProjectDir(dir.c_str());
    project.SetInsFile("demo.ins");
    project.SetCardClass(kCardClassQJ);
    project.SetCardNumber(kTessera);
    mirt_test::WriteFile(dir + "/demo.ins", "Q8DEVICE 0\r\nQ8PROC 0 0\r\n");
  }
  void TearDown() override {
    SetDriverLibraryName(DriverLibrary::Rizo, "rizo32.dll");
    delete g_pBoard;
    g_pBoard = nullptr;
  }
  CInstaller Installer() {
    return CInstaller(project, [this](const char* text) { debugPane.push_back(text); });
  }
  static size_t Calls(const char* name) { return sim::Simulator::Instance().Trace().Of(name).size(); }

  // The simulator's default rack: board 0 is a TESSERA-4/486.
  static constexpr WORD kTessera = 0;
  std::string dir;
  ProjectData project;
  std::vector<std::string> debugPane;
};

TEST_F(InstallTest, InstallRunsTheProjectsFileOnTheBoard) {
  Installer().Install();
  EXPECT_EQ(debugPane,
            (std::vector<std::string>{"executing installation file...", "installation was succesful"}));
  EXPECT_EQ(Calls("qj8_call_proc"), 1u);
  EXPECT_EQ(g_pBoard, nullptr);
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
}

TEST_F(InstallTest, AFailingInstallationIsSummarised) {
  mirt_test::WriteFile(dir + "/demo.ins", "Q8PROC\r\n");
  Installer().Install();
  ASSERT_EQ(debugPane.size(), 2u);
  EXPECT_EQ(debugPane[1], "installation failed");
}

// A file that installs nothing is no successful installation: the
// Debug pane says it failed and the box says why.
TEST_F(InstallTest, AFileThatInstallsNothingFails) {
  constexpr auto kNothing = "Installation file error.\r\nThe file holds no command that installs anything!";
  // Legend: the case, the file's text.
  const struct {
    const char* what;
    const char* text;
  } kFiles[] = {
      {"only comments", "' nothing\r\n; here\r\n"},
      {"only LINKTIME", "LINKTIME\r\n"},
      {"LINKTIME with a time and a comment", "; linked\r\nLINKTIME 12:00 13.12.26\r\n"},
  };
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.what);
    mirt_test::WriteFile(dir + "/demo.ins", f.text);
    plat::ClearMessageBoxRecords();
    debugPane.clear();
    Installer().Install();
    EXPECT_EQ(debugPane, (std::vector<std::string>{"executing installation file...", "installation failed"}));
    const auto boxes = plat::MessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNothing);
  }
}

TEST_F(InstallTest, UnknownCardClassMakesNoBoard) {
  project.SetCardClass(0);
  Installer().Install();
  auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Board type not specified");
  EXPECT_EQ(boxes[0].caption, "MIRT");
  EXPECT_TRUE(debugPane.empty());
  EXPECT_EQ(g_pBoard, nullptr);
}

// A board whose driver is missing answers 519: Install gives up quietly
// (the board class itself says which driver it missed).
TEST_F(InstallTest, BoardThatAnswers519EndsInstallWithoutInstalling) {
  SetDriverLibraryName(DriverLibrary::Rizo, "missing-driver.dll");
  Installer().Install();
  EXPECT_TRUE(debugPane.empty());
  EXPECT_EQ(Calls("qj8_call_proc"), 0u);
  EXPECT_EQ(g_pBoard, nullptr);
}

TEST_F(InstallTest, DebugKernelNeedsABoardAndReportsItsResult) {
  EXPECT_NE(Installer().InstallDebugKernel(), 0);
  EXPECT_EQ(debugPane.back(), "error installing debug kernel");
  debugPane.clear();
  g_pBoard = new CKalvenBoardQJx(kTessera, &project);
  project.SetKernelDir("");
  WORD result = Installer().InstallDebugKernel();
  EXPECT_EQ(debugPane.front(), "Installing debug kernel...");
  // An empty kernel folder means the installation's own kernels.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(debugPane.back(), "debug kernel succesfully installed");
}

// A kernel folder without the kernel program: the Debug pane names the
// file that could not be found, for both board classes.
TEST_F(InstallTest, AMissingKernelProgramIsNamed) {
  constexpr auto kEmptyFolder = "/kernels here/";
  const std::string folder = dir + kEmptyFolder;
  std::filesystem::create_directories(folder);
  struct Case {
    const char* what;
    CKalvenBoard* board;
  };
  const Case kCases[] = {
      {"QJ", new CKalvenBoardQJx(kTessera, &project)},
      {"ZOR", new CKalvenBoardZOR(0, &project)},
  };
  project.SetKernelDir(folder.c_str());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    delete g_pBoard;
    g_pBoard = c.board;
    debugPane.clear();
    EXPECT_NE(Installer().InstallDebugKernel(), 0);
    ASSERT_FALSE(debugPane.empty());
    EXPECT_EQ(debugPane.back(), "cannot find the kernel program " + folder + g_pBoard->GetKernelFileName());
  }
}

}  // namespace
