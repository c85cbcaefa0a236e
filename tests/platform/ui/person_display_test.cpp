// Whether the toolkit's application will show its windows to a person, as
// the environment names the platform and the display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ui/modal.h"
#include "tests/support/scoped_env.h"

namespace {

using mirt_test::ScopedEnv;

TEST(PersonCanSeeDisplay, ThePlatformThatLoadsDecides) {
  // Legend: QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY (null: not set); the answer.
  struct Case {
    const char* platform;
    const char* display;
    const char* wayland;
    bool seen;
  };
  const Case cases[] = {
      {nullptr, ":1", nullptr, true},
      {nullptr, nullptr, "wayland-0", true},
      {nullptr, nullptr, nullptr, false},
      {"offscreen", ":1", nullptr, false},
      {"minimalegl", ":1", nullptr, false},
      {"xcb", ":1", nullptr, true},
      {"xcb", nullptr, nullptr, false},
      {"xcb:nomitshm", ":1", nullptr, true},
      {"wayland-egl", nullptr, "wayland-0", true},
      {"vnc:size=800x600", nullptr, nullptr, true},
      // A list: the first platform that finds its display is used.
      {"xcb;offscreen", ":1", nullptr, true},
      {"xcb;offscreen", nullptr, nullptr, false},
      {"offscreen;xcb", ":1", nullptr, false},
      {"wayland;xcb", ":1", nullptr, true},
      {"wayland;xcb", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform ? c.platform : "(none)") + ", DISPLAY " +
                 (c.display ? c.display : "-") + ", WAYLAND_DISPLAY " + (c.wayland ? c.wayland : "-"));
    ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(mirt_ui::PersonCanSeeDisplay(), c.seen);
  }
}

}  // namespace
