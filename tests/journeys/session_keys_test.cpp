// Journey: the keys after a bar that held them hides. Stopped at a
// breakpoint of a host session, a watch put and its row given the keys by
// F6, Shift+F5 ends the session and hides the Variable bar; the project
// tree given the keys by F6, View > Project Tree hides it: each time the
// next letters typed land in the source in front, bare and under openbox.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::Shows;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr long long kVariableBar = 59138, kProjectBar = 59142, kViewProjectTree = 32817;
constexpr int kDebugWaitMs = 60000;
constexpr int kMaxPaneSteps = 8;  // F6 walks the panes shown; fewer than this many
constexpr auto kWatchName = "total";

// The bytes the editor of demo.c holds ("document <modified> <bytes> ...").
long long DemoBytes(const ProgramState& s) {
  for (const auto& [key, rest] : s.values)
    if (key == "document" && rest.find("demo.c") != std::string::npos) {
      int modified = 0;
      long long bytes = -1;
      std::istringstream(rest) >> modified >> bytes;
      return bytes;
    }
  return -1;
}

// The keys lie within the bar.
bool KeysInBar(const ProgramState& p, long long bar) {
  for (const WindowState* w = p.ByHandle(p.focus); w; w = p.ByHandle(w->parent))
    if (w->id == bar && w->parent != "0") return true;
  return false;
}
bool KeysInVariableBar(const ProgramState& p) { return KeysInBar(p, kVariableBar); }
bool KeysInProjectBar(const ProgramState& p) { return KeysInBar(p, kProjectBar); }

// Three letters typed one after the other each land in demo.c's editor.
void LettersLandInDemo(RealDisplay& display, long long before) {
  const std::string letters = "abc";
  for (size_t i = 0; i < letters.size(); ++i) {
    display.Type(letters.substr(i, 1));
    display.WaitFor(
        [&](const ProgramState& p) { return DemoBytes(p) == before + static_cast<long long>(i) + 1; },
        "the letter " + letters.substr(i, 1) + " in demo.c");
  }
}

class SessionKeysJourney : public testing::TestWithParam<WindowManager> {
 protected:
  // The IDE started with the project and demo.c open in front.
  RealDisplay& StartWithDemo(const std::string& name) {
    config = std::make_unique<real_ide::FreshConfigFolder>(name);
    const std::string folder = mirt_test::MakeTempDir("session keys");
    mirt_test::WriteFile(folder + "/demo.c", mirt_test::kHostDebugProgram);
    const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", mirt_test::kHostDebugProject);
    ide = std::make_unique<RealIde>(GetParam());
    EXPECT_TRUE(ide->Start({project}));
    if (!real_ide::DocumentShown(ide->Display().Sync(), "demo.c"))
      EXPECT_TRUE(ide->OpenProjectSources("demo.elf", {"demo.c"}));
    return ide->Display();
  }
  std::unique_ptr<real_ide::FreshConfigFolder> config;
  std::unique_ptr<RealIde> ide;
};

TEST_P(SessionKeysJourney, LettersAfterShiftF5FromTheWatchesLandInTheSource) {
  const bool openbox = GetParam() == WindowManager::kOpenbox;
  RealDisplay& display = StartWithDemo(openbox ? "sessionkeys_openbox" : "sessionkeys");
  if (HasFailure()) return;
  RealIde& ide = *this->ide;
  ProgramState s = ide.Make();
  ASSERT_NE(real_ide::BuildPaneText(s).find("successfully"), std::string::npos)
      << real_ide::BuildPaneLines(s);
  ASSERT_TRUE(ide.ClickSourceLine(mirt_test::kHostCallLine));
  display.Key("F9");
  display.WaitFor(Shows("source-breakpoint-line", std::to_string(mirt_test::kHostCallLine)),
                  "the breakpoint");
  display.Key("F5");
  display.WaitFor(Shows("debug-session", "1"), "the session", kDebugWaitMs);
  display.WaitFor(Shows("source-execution-line", std::to_string(mirt_test::kHostCallLine)),
                  "the stop at the breakpoint", kDebugWaitMs);
  ide.WatchExpression(kWatchName);
  // F6 until the watch row has the keys.
  for (int step = 0; step < kMaxPaneSteps && !KeysInVariableBar(display.Sync()); ++step) display.Key("F6");
  display.WaitFor(KeysInVariableBar, "the keys in the Variable bar");
  display.SavePicture(openbox ? "session_keys_watches_openbox" : "session_keys_watches");
  const long long before = DemoBytes(display.Sync());
  ASSERT_GE(before, 0);
  display.Key("shift+F5");
  display.WaitFor(Shows("debug-session", "0"), "the end of the session", kDebugWaitMs);
  LettersLandInDemo(display, before);
  display.SavePicture(openbox ? "session_keys_typed_openbox" : "session_keys_typed");
}

TEST_P(SessionKeysJourney, LettersAfterViewHidesTheProjectTreeLandInTheSource) {
  const bool openbox = GetParam() == WindowManager::kOpenbox;
  RealDisplay& display = StartWithDemo(openbox ? "viewkeys_openbox" : "viewkeys");
  if (HasFailure()) return;
  for (int step = 0; step < kMaxPaneSteps && !KeysInProjectBar(display.Sync()); ++step) display.Key("F6");
  display.WaitFor(KeysInProjectBar, "the keys in the project tree");
  const long long before = DemoBytes(display.Sync());
  ASSERT_GE(before, 0);
  display.Key("alt+v");
  const ProgramState s = display.WaitFor(
      [](const ProgramState& p) {
        return real_ide::FindMenuItem(real_ide::MenuItems(p), kViewProjectTree) != nullptr;
      },
      "the View menu");
  const real_ide::MenuItem item = *real_ide::FindMenuItem(real_ide::MenuItems(s), kViewProjectTree);
  display.Click(item.rect.CenterX(), item.rect.CenterY());
  display.WaitFor(
      [](const ProgramState& p) {
        bool shown = false;
        for (const WindowState& w : p.windows) shown = shown || (w.id == kProjectBar && w.visible);
        return p.Value("menu") == "-1" && !shown;
      },
      "the project tree hidden");
  LettersLandInDemo(display, before);
  display.SavePicture(openbox ? "view_keys_typed_openbox" : "view_keys_typed");
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, SessionKeysJourney,
                         testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                           return info.param == WindowManager::kNone ? std::string("Bare")
                                                                     : std::string("Openbox");
                         });

}  // namespace
