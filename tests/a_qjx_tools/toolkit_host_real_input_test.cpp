// A board tool and a settings plug-in in a host that made its own toolkit
// application and runs the toolkit's loop (export_toolkit_host), under a
// real X server: the tool's window paints and takes keys, the plug-in's
// dialog paints and ends.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::WindowManager;

constexpr int kMemoryGotoText = 1026;
// Background, text, frames and fields: a painted dialog shows at least these.
constexpr size_t kPaintedColoursAtLeast = 3;

std::string Host() { return mirt_test::ProgramDir() + "/export_toolkit_host"; }
std::string Library(const char* name) { return mirt_test::ProgramDir() + "/" + name; }

size_t ColoursIn(RealDisplay& display, const mirt_test::ScreenRect& area) {
  const std::vector<unsigned> pixels = display.Pixels(area);
  return std::set<unsigned>(pixels.begin(), pixels.end()).size();
}

TEST(ToolkitHost, AToolWindowPaintsAndTakesKeysInTheHostsLoop) {
  RealDisplay display(WindowManager::kNone);
  ASSERT_TRUE(display.Start(Host(), {Library("liba_qjx.so"), "a_qjx_memory", "8"})) << display.Error();
  ProgramState s = display.WaitFor(
      [](const ProgramState& p) {
        const auto* dialog = p.Find("#32770");
        return dialog && dialog->xid && p.Find("EDIT", kMemoryGotoText);
      },
      "the memory tool");
  EXPECT_GE(ColoursIn(display, s.Find("#32770")->rect), kPaintedColoursAtLeast);
  const auto* field = s.Find("EDIT", kMemoryGotoText);
  display.Click(field->rect.CenterX(), field->rect.CenterY());
  s = display.WaitFor([&](const ProgramState& p) { return p.focus == field->hwnd; },
                      "the click on the field");
  display.Type("12A");
  s = display.WaitFor(
      [](const ProgramState& p) {
        const auto* w = p.Find("EDIT", kMemoryGotoText);
        return w && w->text == "12A";
      },
      "the typed text");
  display.SavePicture("toolkit_host_memory_tool");
}

TEST(ToolkitHost, ASettingsPlugInsDialogPaintsAndEnds) {
  RealDisplay display(WindowManager::kNone);
  ASSERT_TRUE(display.Start(Host(), {Library("libgnuopt.so"), "ProjectSettings", "0"})) << display.Error();
  ProgramState s = display.WaitFor(
      [](const ProgramState& p) {
        const auto* dialog = p.TopLevelTitled("Project Settings");
        return dialog && dialog->xid;
      },
      "the settings dialog");
  ASSERT_TRUE(s.TopLevelTitled("Project Settings"));
  EXPECT_GE(ColoursIn(display, s.TopLevelTitled("Project Settings")->rect), kPaintedColoursAtLeast);
  display.SavePicture("toolkit_host_project_settings");
  display.Key("Escape");
  EXPECT_TRUE(display.WaitForExit(mirt_test::RealDisplay::kWaitTimeoutMs));
}

}  // namespace
