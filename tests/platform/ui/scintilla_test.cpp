// The window class "Scintilla": messages reach the editing component and
// its notifications reach the parent as WM_NOTIFY.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/scintilla.h"
#include "platform/ui/ui.h"
#include "ui_test_support.h"

namespace {

std::vector<UINT> g_sciCodes;

LRESULT CALLBACK SciParentProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NOTIFY) g_sciCodes.push_back(reinterpret_cast<NMHDR*>(lp)->code);
  return DefWindowProc(h, msg, wp, lp);
}

constexpr auto kComponentModule = "libmirtplatform_sci.so";

// True when the module is loaded in this process.
bool ModuleLoaded(const char* name) {
  void* lib = ::dlopen(name, RTLD_NOW | RTLD_NOLOAD);
  if (lib) ::dlclose(lib);
  return lib != nullptr;
}

// Ends the process with 0 when the module is absent before the first window of
// the class and present after it; otherwise says which step failed.
[[noreturn]] void ExitAfterCheckingTheModuleLoad() {
  ui_test::EnsureApp();
  const char* fault = nullptr;
  if (ModuleLoaded(kComponentModule)) fault = "the module is loaded before the first window";
  HWND parent = ui_test::MakeTop(200, 100, WS_POPUP | WS_VISIBLE, nullptr);
  HWND sci = CreateWindowEx(0, SCINTILLA_CLASS, "Source", WS_CHILD | WS_VISIBLE, 0, 0, 150, 80, parent,
                            nullptr, nullptr, nullptr);
  if (!fault && !sci) fault = "the first window of the class is not made";
  if (!fault && !ModuleLoaded(kComponentModule)) fault = "the module is not loaded with the first window";
  if (!fault && !IsScintillaAvailable()) fault = "the component is not available";
  DestroyWindow(parent);
  if (fault) std::fprintf(stderr, "%s\n", fault);
  std::fflush(stderr);
  std::_Exit(fault ? 1 : 0);
}

// The layer starts without the editing component: its module comes with the
// first window of the class and stays for the process's life, so the check
// runs in a process of its own, whatever ran before it here.
TEST(ScintillaModule, IsLoadedWithTheFirstWindowOfTheClass) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitAfterCheckingTheModuleLoad(), ::testing::ExitedWithCode(0), "");
}

class ScintillaWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::EnsureApp();
    g_sciCodes.clear();
    parent = ui_test::MakeTop(400, 300, WS_POPUP | WS_VISIBLE, SciParentProc);
    sci = CreateWindowEx(0, SCINTILLA_CLASS, "Source", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 2, 3, 300, 200,
                         parent, reinterpret_cast<HMENU>(kSciId), nullptr, nullptr);
  }
  void TearDown() override { DestroyWindow(parent); }
  static constexpr int kSciId = 77;
  HWND parent = nullptr;
  HWND sci = nullptr;
};

TEST_F(ScintillaWindowTest, MessagesEditTheText) {
  ASSERT_TRUE(IsScintillaAvailable());
  ASSERT_TRUE(sci);
  constexpr auto kText = "first\nsecond line";
  SendMessage(sci, SCI_ADDTEXT, std::char_traits<char>::length(kText), reinterpret_cast<LPARAM>(kText));
  EXPECT_EQ(SendMessage(sci, SCI_GETLENGTH, 0, 0), LRESULT(std::char_traits<char>::length(kText)));
  EXPECT_EQ(SendMessage(sci, SCI_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(sci, SCI_LINELENGTH, 1, 0), 11);
  char line[32] = {};
  SendMessage(sci, SCI_GETLINE, 1, reinterpret_cast<LPARAM>(line));
  EXPECT_STREQ(line, "second line");
  SendMessage(sci, SCI_GOTOLINE, 1, 0);
  EXPECT_EQ(SendMessage(sci, SCI_LINEFROMPOSITION, SendMessage(sci, SCI_GETCURRENTPOS, 0, 0), 0), 1);
  SendMessage(sci, SCI_CLEARALL, 0, 0);
  EXPECT_EQ(SendMessage(sci, SCI_GETLENGTH, 0, 0), 0);
}

TEST_F(ScintillaWindowTest, NotificationsReachTheParent) {
  ASSERT_TRUE(sci);
  SendMessage(sci, SCI_SETSAVEPOINT, 0, 0);
  g_sciCodes.clear();
  constexpr auto kText = "x";
  SendMessage(sci, SCI_ADDTEXT, 1, reinterpret_cast<LPARAM>(kText));
  const auto has = [](UINT code) {
    return std::find(g_sciCodes.begin(), g_sciCodes.end(), code) != g_sciCodes.end();
  };
  EXPECT_TRUE(has(SCN_MODIFIED));
  EXPECT_TRUE(has(SCN_SAVEPOINTLEFT));
  g_sciCodes.clear();
  SendMessage(sci, SCI_SETSAVEPOINT, 0, 0);
  EXPECT_TRUE(has(SCN_SAVEPOINTREACHED));
}

}  // namespace
