/*
 * Runs the display probe program on a real display for each window manager parameter, and reads
 * the program's reported state (its key/value pairs and its window list) to find views, frames,
 * menu items and dialogs. SetUp starts the probe, then waits for its two views, then waits for the
 * keys to reach the main frame, so every test begins with input landing in the probe. The input
 * helpers build on the state readers, and TearDown saves a picture only when the test failed.
 */
#include "probe_fixture.h"

#include <sstream>

#include "tests/support/test_support.h"

namespace display_test {

void ProbeTest::SetUp() {
  display = std::make_unique<RealDisplay>(GetParam());
  ASSERT_TRUE(display->Start(mirt_test::ProgramDir() + "/display_probe", ProbeArgs())) << display->Error();
  // Waits for exactly two "view" entries; more or fewer keeps waiting.
  display->WaitFor([](const ProgramState& s) { return Views(s).size() == 2; }, "the probe's two views");
  // The new main frame gets the keys in its own time (from a window manager too).
  display->WaitFor(
      [this](const ProgramState& s) {
        const WindowState* main = MainFrame(s);
        return main && display->KeysGoTo(main->xid);
      },
      "the keys going to the main frame");
}

void ProbeTest::TearDown() {
  // The display is checked because a failed Start can leave SetUp before any test step runs.
  if (HasFailure() && display) Picture("failed");
  display.reset();
}

std::vector<std::string> ProbeTest::Views(const ProgramState& s) {
  std::vector<std::string> out;
  for (const auto& [key, value] : s.values)
    if (key == "view") out.push_back(value.substr(0, value.find(' ')));
  return out;
}

std::string ProbeTest::TypedInto(const ProgramState& s, const std::string& view) {
  for (const auto& [key, value] : s.values)
    if (key == "view" && value.rfind(view + " ", 0) == 0) return value.substr(view.size() + 1);
  return "";
}

const WindowState* ProbeTest::FrameOf(const ProgramState& s, const std::string& view) {
  const WindowState* v = s.ByHandle(view);
  return v ? s.ByHandle(v->parent) : nullptr;
}

mirt_test::ScreenRect ProbeTest::MenuItem(const ProgramState& s, int n) {
  mirt_test::ScreenRect r;
  for (const auto& [key, value] : s.values) {
    if (key != "menuitem") continue;
    std::istringstream in(value);
    int i = -1;
    in >> i >> r.x >> r.y >> r.width >> r.height;
    if (i == n) return r;
  }
  // A nonfatal failure, so the caller goes on with an empty rectangle.
  ADD_FAILURE() << "no menu item " << n;
  return {};
}

const WindowState* ProbeTest::MainFrame(const ProgramState& s) {
  for (const auto& w : s.windows)
    if (w.parent == "0" && w.owner == "0" && w.visible && w.text.rfind("Probe", 0) == 0) return &w;
  return nullptr;
}

const WindowState* ProbeTest::ListBar(const ProgramState& s) {
  const WindowState* list = s.ByHandle(s.Value("barlist"));
  return list ? s.ByHandle(list->parent) : nullptr;
}

ProgramState ProbeTest::WaitForKeysTo(const std::string& hwnd) {
  return display->WaitFor(
      [&](const ProgramState& s) {
        const WindowState* main = MainFrame(s);
        // Both the program's own focus and the server's input focus must agree.
        return s.focus == hwnd && main && display->HasInputFocus(main->xid);
      },
      "the keys going to " + hwnd);
}

const WindowState* ProbeTest::FindDialog(const ProgramState& s) {
  const WindowState* dialog = s.Find("#32770");
  // A dialog that has no native window yet (xid 0) counts as absent.
  return dialog && dialog->xid ? dialog : nullptr;
}

std::string ProbeTest::FindFieldText(const ProgramState& s) {
  const WindowState* edit = s.Find("EDIT", 0x0480);
  return edit ? edit->text : std::string();
}

ProgramState ProbeTest::TypeInNewFindDialog(const std::string& view, const std::string& text) {
  WaitForKeysTo(view);
  display->Key("ctrl+f");
  const ProgramState s =
      display->WaitFor([](const ProgramState& st) { return FindDialog(st) != nullptr; }, "the find dialog");
  display->WaitForKeysIn(FindDialog(s)->xid, "the keys in the find dialog");
  display->Type(text);
  return display->WaitFor([&](const ProgramState& st) { return FindFieldText(st) == text; },
                          "\"" + text + "\" in the find field");
}

std::string ProbeTest::PictureName(const std::string& step) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + step;
  // Parameterized suite and test names contain '/', which would otherwise split the picture name
  // into directories.
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

void ProbeTest::Picture(const std::string& step) { display->SavePicture(PictureName(step)); }

}  // namespace display_test
