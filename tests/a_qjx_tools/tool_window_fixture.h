// A board tool's window tested over the simulator's TESSERA-4/486 (board 0,
// type 8): the UI started, no modal or message box records, user mode 0;
// the tool's window, when one is open, closed at the end.
#pragma once

#include <cstdint>

#include "a_qjx/tool_windows.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/modal.h"
#include "tests/a_qjx/family_fixture.h"
#include "tests/platform/ui/ui_test_support.h"
#include "ytn1/ytn1.h"

namespace tool_test {

constexpr uint16_t kTesseraBoard = 0;
constexpr WORD kTesseraType = 8;

class ToolWindowTest : public FamilyTest {
 protected:
  explicit ToolWindowTest(ToolWindow tool) : m_tool(tool) {}
  void SetUp() override {
    FamilyTest::SetUp();
    ui_test::EnsureApp();
    plat::ClearModalRecords();
    plat::ClearMessageBoxRecords();
    SetUserMode(0);
    Select(kTesseraType, kTesseraBoard);
  }
  void TearDown() override {
    HWND open = nullptr;
    if (IsToolWindowOpen(m_tool, &open)) DestroyWindow(open);
    SetUserMode(0);
  }

 private:
  ToolWindow m_tool;
};

}  // namespace tool_test
