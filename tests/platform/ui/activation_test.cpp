// Which window takes the activation and the keys when the active window
// hides or goes: its owner when that can take them, else the window in
// front that can (a modal dialog while its owner is disabled), never a
// disabled window or a pop-up; the messages come in the order of Windows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "ui_test_support.h"

namespace {

constexpr auto kClass = "UiTestActivation";
constexpr int kWidth = 120, kHeight = 80;

std::map<HWND, std::string> g_names;
std::vector<std::string> g_log;

LRESULT CALLBACK LoggingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  const auto name = g_names.find(h);
  const std::string who = name == g_names.end() ? "?" : name->second;
  switch (m) {
    case WM_NCACTIVATE:
      g_log.push_back(who + (w ? " ncactivate" : " ncdeactivate"));
      break;
    case WM_ACTIVATE:
      g_log.push_back(who + (LOWORD(w) == WA_INACTIVE ? " deactivate" : " activate"));
      break;
    case WM_SETFOCUS:
      g_log.push_back(who + " setfocus");
      break;
    case WM_KILLFOCUS:
      g_log.push_back(who + " killfocus");
      break;
  }
  return DefWindowProc(h, m, w, l);
}

// How the active window leaves.
enum class Leaving { kHidden, kDestroyed };
// Whether the owner is disabled, as while a modal dialog of it runs.
enum class Owner { kEnabled, kDisabledByModal };

// Legend: how the active modeless window "tool" (owned by "owner") leaves,
// the owner's state, whether the modal dialog "modal" (owned by "owner")
// is up, the messages from then on, and the window active at the end
// ("" for none). A shown tool tip "tip" lies in front of them all.
struct Case {
  const char* what;
  Leaving leaving;
  Owner owner;
  bool modalShown;
  std::vector<std::string> messages;
  const char* activeAfter;
};

class ActivationTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ui_test::EnsureApp();
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = LoggingProc;
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = kClass;
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
  }
  void TearDown() override {
    for (auto& [h, name] : g_names)
      if (IsWindow(h)) DestroyWindow(h);
    g_names.clear();
    g_log.clear();
  }

  HWND Make(const char* name, DWORD style, HWND owner, DWORD exStyle = 0) {
    HWND h =
        CreateWindowEx(exStyle, kClass, name, style, 0, 0, kWidth, kHeight, owner, nullptr, nullptr, nullptr);
    g_names[h] = name;
    return h;
  }
};

TEST_P(ActivationTest, TheActiveWindowLeavingHandsTheActivationAndTheKeysOn) {
  const Case& c = GetParam();
  constexpr DWORD kCaptioned = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  HWND owner = Make("owner", kCaptioned | WS_VISIBLE, nullptr);
  HWND modal = Make("modal", kCaptioned, owner);
  HWND tool = Make("tool", kCaptioned, owner);
  if (c.owner == Owner::kDisabledByModal) EnableWindow(owner, FALSE);
  if (c.modalShown) ShowWindow(modal, SW_SHOW);
  // The modeless window shown last takes the activation and the keys.
  ShowWindow(tool, SW_SHOW);
  // A tip comes up in front without taking the activation.
  HWND tip = Make("tip", WS_POPUP, owner, WS_EX_TOPMOST);
  ShowWindow(tip, SW_SHOWNOACTIVATE);
  ASSERT_EQ(GetActiveWindow(), tool) << c.what;
  ASSERT_EQ(GetFocus(), tool) << c.what;
  ASSERT_TRUE(IsWindowVisible(tip)) << c.what;
  g_log.clear();

  if (c.leaving == Leaving::kHidden)
    ShowWindow(tool, SW_HIDE);
  else
    DestroyWindow(tool);

  EXPECT_EQ(g_log, c.messages) << c.what;
  const HWND active = GetActiveWindow();
  const std::string activeName = active ? g_names[active] : "";
  EXPECT_EQ(activeName, c.activeAfter) << c.what;
  // The keys go with the activation.
  EXPECT_EQ(GetFocus(), active) << c.what;
}

const Case kCases[] = {
    {"hidden, owner enabled: the owner",
     Leaving::kHidden,
     Owner::kEnabled,
     false,
     {"tool killfocus", "tool ncdeactivate", "tool deactivate", "owner ncactivate", "owner activate",
      "owner setfocus"},
     "owner"},
    {"hidden while a modal dialog runs: the dialog",
     Leaving::kHidden,
     Owner::kDisabledByModal,
     true,
     {"tool killfocus", "tool ncdeactivate", "tool deactivate", "modal ncactivate", "modal activate",
      "modal setfocus"},
     "modal"},
    {"destroyed while a modal dialog runs: the dialog",
     Leaving::kDestroyed,
     Owner::kDisabledByModal,
     true,
     {"tool killfocus", "tool ncdeactivate", "tool deactivate", "modal ncactivate", "modal activate",
      "modal setfocus"},
     "modal"},
    {"hidden, owner disabled, nothing else: none",
     Leaving::kHidden,
     Owner::kDisabledByModal,
     false,
     {"tool killfocus", "tool ncdeactivate", "tool deactivate"},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Leaving, ActivationTest, ::testing::ValuesIn(kCases));

}  // namespace
