// Every dialog export of the board tools, the Address Converter and both
// settings plug-ins as the first call of a host: each in a fresh process
// (export_host) that has made no window and no toolkit application.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <ostream>
#include <string>

#include "tests/support/test_support.h"

namespace {

struct ExportCase {
  const char* library;  // file name beside the test program
  const char* name;
  unsigned type;       // board type code given to the export
  const char* opened;  // what shows that the dialog opened: "window", or the caption of a modal one
};

// Legend: library, export, board type, the window or the modal dialog's caption.
constexpr ExportCase kExports[] = {
    {"liba_qjx.so", "a_qjx_cpu", 8, "window"},
    {"liba_qjx.so", "a_qjx_fpga", 7, "window"},
    {"liba_qjx.so", "a_qjx_memory", 8, "window"},
    {"liba_qjx.so", "a_qjx_task", 8, "window"},
    {"liba_qjx.so", "a_qjx_led", 8, "window"},
    {"liba_qjx.so", "a_qjx_time_date", 8, "window"},
    {"liba_qjx.so", "a_qjx_timer", 8, "window"},
    {"liba_qjx.so", "a_qjx_serial_interface", 8, "window"},
    {"liba_qjx.so", "a_qjx_interrupt", 8, "window"},
    {"liba_qjx.so", "a_qjx_eeprom", 8, "dialog [TESSERA-4/486 - EEPROM]"},
    {"liba_qjx.so", "a_qjx_macro", 8, "dialog [YTN32 - Macro]"},
    {"liba_qjx.so", "a_qjx_ins", 0, "dialog [KALVEN Installation file - []]"},
    {"liba_qjx.so", "a_qjx_debugger", 8, "dialog [YTN32 - Debugger settings]"},
    {"libytn1.so", "SegmentOffset", 0, ""},
    {"libgnuopt.so", "ProjectSettings", 0, "dialog [Project Settings]"},
    {"libtbcopt.so", "ProjectSettings", 0, "dialog [Project Settings]"},
};

void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.library << " " << c.name; }

struct HostRun {
  int status = 0;
  std::string output;  // standard output and error
};

HostRun RunHost(const ExportCase& c) {
  const std::string command = "'" + mirt_test::ProgramDir() + "/export_host' '" + mirt_test::ProgramDir() +
                              "/" + c.library + "' " + c.name + " " + std::to_string(c.type) + " 2>&1";
  HostRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> chunk;
  while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) run.output.append(chunk.data(), n);
  run.status = pclose(pipe);
  return run;
}

class ExportAsFirstCall : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportAsFirstCall, OpensItsDialogAndReturns) {
  const ExportCase& c = GetParam();
  const HostRun run = RunHost(c);
  ASSERT_TRUE(WIFEXITED(run.status)) << c.name << (WIFSIGNALED(run.status) ? " died of a signal" : "") << "\n"
                                     << run.output;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
  EXPECT_NE(run.output.find("returned "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(c.opened), std::string::npos) << c.name << "\n" << run.output;
}

std::string CaseName(const ::testing::TestParamInfo<ExportCase>& info) {
  std::string name = std::string(info.param.library).substr(3) + "_" + info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportAsFirstCall, ::testing::ValuesIn(kExports), CaseName);

}  // namespace
