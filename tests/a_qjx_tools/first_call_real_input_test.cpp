// Every dialog export of the board tools, the Address Converter and both
// settings plug-ins as a host's first call on a real X server, bare and
// under openbox: the host has no window (export_host ... none), a plain X
// window made with Xlib and its own X loop (export_host ... xlib), or the
// toolkit's application with a window and the toolkit's loop
// (export_toolkit_host). The export's window (or box) maps and paints, a
// real key answers it: a modal export returns what the key chose, a
// modeless tool closes and its host lives on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::ScreenRect;
using mirt_test::WindowManager;

constexpr int kModeless = -1;
// Background, text, frames and fields: a painted dialog shows at least these.
constexpr size_t kPaintedColoursAtLeast = 3;
// a_qjx_install's answer when no file was chosen (519), as a low byte.
constexpr int kNoFileStatus = 519 & 0xFF;

struct FirstCall {
  const char* library;  // file name beside the test program
  const char* name;
  unsigned type;      // board type code given to the export
  const char* shows;  // the beginning of the title of the window it shows
  const char* key;    // the key that answers it
  int status;         // a modal export's value, as its host's exit status; kModeless
};

// Legend: library, export, board type, the title it shows, the answering key,
// what the host ends with.
constexpr FirstCall kCalls[] = {
    {"liba_qjx.so", "a_qjx_cpu", 8, "TESSERA-4/486 - CPU information", "Escape", kModeless},
    {"liba_qjx.so", "a_qjx_fpga", 7, "TESSERA-4/486 FPGA information", "Escape", kModeless},
    {"liba_qjx.so", "a_qjx_memory", 8, "TESSERA-4/486 - Memory informations", "Escape", kModeless},
    {"liba_qjx.so", "a_qjx_task", 8, "TESSERA-4/486 - Task informations", "Escape", kModeless},
    {"liba_qjx.so", "a_qjx_led", 8, "TESSERA-4/486 - LED", "Escape", kModeless},
    {"liba_qjx.so", "a_qjx_time_date", 8, "TESSERA-4/486 - Time / Date", "Escape", kModeless},
    {"liba_qjx.so", "a_qjx_timer", 8, "TESSERA-4/486 - Timer", "Escape", kModeless},
    {"liba_qjx.so", "a_qjx_serial_interface", 8, "TESSERA-4/486 - Serial Interfaces", "Escape", kModeless},
    {"liba_qjx.so", "a_qjx_interrupt", 8, "TESSERA-4/486 - Interrupt informations", "Escape", kModeless},
    {"libytn1.so", "SegmentOffset", 0, "Address", "Escape", kModeless},
    {"liba_qjx.so", "a_qjx_eeprom", 8, "TESSERA-4/486 - EEPROM", "Escape", 0},
    {"liba_qjx.so", "a_qjx_macro", 8, "YTN32 - Macro", "alt+F4", 0},
    {"liba_qjx.so", "a_qjx_ins", 0, "KALVEN Installation file", "alt+F4", 0},
    {"liba_qjx.so", "a_qjx_debugger", 8, "YTN32 - Debugger settings", "Return", 0},
    {"liba_qjx.so", "a_qjx_srq_test", 8, "Interrupt-channel test", "Return", 0},
    {"liba_qjx.so", "a_qjx_install_mdd", 8, "YTN1", "Escape", 1},
    {"liba_qjx.so", "a_qjx_install", 0, "", "Escape", kNoFileStatus},
    {"libytn1.so", "ShowHelpFile", 0, "YTN1", "Return", 0},
    {"libgnuopt.so", "ProjectSettings", 0, "Project Settings", "Return", 1},
    {"libtbcopt.so", "ProjectSettings", 0, "Project Settings", "Escape", 0},
};

enum class Host { kNoWindow, kXlibWindow, kToolkit };

void PrintTo(const FirstCall& c, std::ostream* os) { *os << c.library << " " << c.name; }

using Param = std::tuple<FirstCall, Host, WindowManager>;

std::string HostName(Host h) {
  return h == Host::kNoWindow ? "NoWindow" : h == Host::kXlibWindow ? "XlibWindow" : "Toolkit";
}

bool Start(RealDisplay& display, const FirstCall& c, Host host) {
  const std::string library = mirt_test::ProgramDir() + "/" + c.library;
  const std::string type = std::to_string(c.type);
  if (host == Host::kToolkit)
    return display.Start(mirt_test::ProgramDir() + "/export_toolkit_host", {library, c.name, type});
  return display.Start(mirt_test::ProgramDir() + "/export_host",
                       {library, c.name, type, host == Host::kNoWindow ? "none" : "xlib"});
}

size_t ColoursIn(RealDisplay& display, const ScreenRect& area) {
  const std::vector<unsigned> pixels = display.Pixels(area);
  return std::set<unsigned>(pixels.begin(), pixels.end()).size();
}

class FirstCallOnADisplay : public ::testing::TestWithParam<Param> {};

// The file dialog a_qjx_install asks with is the toolkit's own: the state
// names it, not its place; it is the program's only window in the screen's
// middle.
void AnswerFileDialog(RealDisplay& display, const FirstCall& c, const std::string& host) {
  const ScreenRect middle{RealDisplay::kScreenWidth / 2 - 300, RealDisplay::kScreenHeight / 2 - 180, 600,
                          360};
  display.WaitFor(
      [&](const ProgramState& p) {
        return !p.Value("toolkit-dialog").empty() && ColoursIn(display, middle) >= kPaintedColoursAtLeast;
      },
      "the file dialog, painted");
  display.MoveTo(middle.CenterX(), middle.CenterY());
  display.SavePicture(std::string("first_call_") + c.name + "_" + host);
  display.Key(c.key);
}

TEST_P(FirstCallOnADisplay, ShowsItsWindowAndAKeyAnswersIt) {
  const auto& [c, host, manager] = GetParam();
  RealDisplay display(manager);
  ASSERT_TRUE(Start(display, c, host)) << display.Error();
  if (*c.shows == 0) {
    AnswerFileDialog(display, c, HostName(host));
  } else {
    const std::string title = c.shows;
    ProgramState s = display.WaitFor(
        [&](const ProgramState& p) {
          const auto* w = p.TopLevelTitled(title);
          return w && w->xid && display.IsMapped(w->xid);
        },
        "the window of " + std::string(c.name));
    const auto* window = s.TopLevelTitled(title);
    const unsigned long xid = window->xid;
    display.MoveTo(window->rect.CenterX(), window->rect.CenterY());
    s = display.WaitForKeysIn(xid, "the keys in " + title);
    window = s.TopLevelTitled(title);
    ASSERT_TRUE(window);
    EXPECT_GE(ColoursIn(display, window->rect), kPaintedColoursAtLeast) << "a window of one flat colour";
    display.SavePicture(std::string("first_call_") + c.name + "_" + HostName(host));
    display.Key(c.key);
    if (c.status == kModeless) {
      display.WaitFor([&](const ProgramState& p) { return !p.TopLevelTitled(title); }, "the tool's end");
      EXPECT_TRUE(display.ProgramRunning()) << "the host lives on";
      return;
    }
  }
  if (!display.WaitForExit(RealDisplay::kWaitTimeoutMs)) {
    ADD_FAILURE() << c.name << " never returned: "
                  << display.SavePicture(std::string("first_call_unanswered_") + c.name + "_" +
                                         HostName(host));
    return;
  }
  const int status = display.ProgramExitStatus();
  ASSERT_TRUE(WIFEXITED(status)) << c.name << " died";
  EXPECT_EQ(WEXITSTATUS(status), c.status);
}

// A box as a host's first call (the help file is missing), then a modeless
// tool: the tool still paints and takes its keys, with the host's thread
// elsewhere (waiting, or in its own X loop).
TEST(FirstCallABox, ALaterModelessToolPaintsAndAnswers) {
  for (const char* host : {"none", "xlib"}) {
    SCOPED_TRACE(host);
    RealDisplay display(WindowManager::kNone);
    ASSERT_TRUE(
        display.Start(mirt_test::ProgramDir() + "/export_host",
                      {mirt_test::ProgramDir() + "/libytn1.so", "ShowHelpFile+SegmentOffset", "0", host}))
        << display.Error();
    ProgramState s = display.WaitFor(
        [&](const ProgramState& p) {
          const auto* w = p.TopLevelTitled("YTN1");
          return w && w->xid && display.IsMapped(w->xid);
        },
        "the box");
    display.WaitForKeysIn(s.TopLevelTitled("YTN1")->xid, "the keys in the box");
    display.Key("Return");
    const std::string title = "Address";
    s = display.WaitFor(
        [&](const ProgramState& p) {
          const auto* w = p.TopLevelTitled(title);
          return w && w->xid && display.IsMapped(w->xid) && !p.TopLevelTitled("YTN1");
        },
        "the converter");
    const auto* window = s.TopLevelTitled(title);
    display.MoveTo(window->rect.CenterX(), window->rect.CenterY());
    s = display.WaitForKeysIn(window->xid, "the keys in the converter");
    window = s.TopLevelTitled(title);
    ASSERT_TRUE(window);
    EXPECT_GE(ColoursIn(display, window->rect), kPaintedColoursAtLeast) << "a window of one flat colour";
    display.SavePicture(std::string("first_call_box_then_tool_") + host);
    display.Key("Escape");
    display.WaitFor([&](const ProgramState& p) { return !p.TopLevelTitled(title); }, "the tool's end");
    EXPECT_TRUE(display.ProgramRunning()) << "the host lives on";
  }
}

std::string CaseName(const ::testing::TestParamInfo<Param>& info) {
  const auto& [c, host, manager] = info.param;
  std::string name = std::string(c.library).substr(3) + "_" + c.name + "_" + HostName(host) +
                     (manager == WindowManager::kOpenbox ? "_Openbox" : "_Bare");
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Exports, FirstCallOnADisplay,
                         ::testing::Combine(::testing::ValuesIn(kCalls),
                                            ::testing::Values(Host::kNoWindow, Host::kXlibWindow,
                                                              Host::kToolkit),
                                            ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox)),
                         CaseName);

}  // namespace
