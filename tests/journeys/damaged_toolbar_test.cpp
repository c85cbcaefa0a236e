// Journey: the tool bar's saved button list damaged in the settings file
// (cut short, a record running past its end, buttons the IDE does not
// have). At the next start a box names the damaged record, the tool bar
// shows its default buttons, and the end writes them again.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::kMessageBoxClass;
using real_ide::kSettingsFile;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::WindowManager;

constexpr auto kButtonsValue = "\"Buttons\"=hex:";
constexpr size_t kRecordHeader = 5;

// A "Buttons" value in the settings file: where its text stands and its bytes.
struct SavedValue {
  size_t at = std::string::npos, length = 0;
  std::vector<unsigned char> bytes;
};

// The first "Buttons" value after a "Layout-Bar" section header that holds
// some bytes: the tool bar's list.
SavedValue ToolBarButtons(const std::string& settings) {
  SavedValue v;
  for (size_t at = settings.find(kButtonsValue); at != std::string::npos;
       at = settings.find(kButtonsValue, at + 1)) {
    const size_t header = settings.rfind("\n[", at);
    if (header == std::string::npos || settings.find("\\Layout-Bar", header) > at) continue;
    size_t end = at + std::string(kButtonsValue).size();
    std::vector<unsigned char> bytes;
    std::string hex;
    // Hex pairs separated by commas; a line ending in "\" goes on.
    while (end < settings.size() && settings[end] != '\n' && settings[end] != '\r') {
      const char c = settings[end];
      if (c == '\\') {
        end = settings.find('\n', end) + 1;
        continue;
      }
      if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
      if (hex.size() == 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex, nullptr, 16)));
        hex.clear();
      }
      ++end;
    }
    if (bytes.empty()) continue;
    v.at = at;
    v.length = end - at;
    v.bytes = bytes;
    return v;
  }
  return v;
}

std::string ValueText(const std::vector<unsigned char>& bytes) {
  std::string text = kButtonsValue;
  char pair[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(pair, sizeof pair, i ? ",%02x" : "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

size_t ToolBarButtonsShown(const ProgramState& s) {
  size_t n = 0;
  for (const auto& [key, value] : s.values)
    if (key == "toolbar-button") ++n;
  return n;
}

TEST(DamagedToolBarJourney, ADamagedButtonListLeavesTheDefaultButtonsAndIsNamed) {
  real_ide::FreshConfigFolder config("damagedbar");
  const std::string settingsPath = config.Path() + "/" + kSettingsFile;
  size_t defaultButtons = 0;
  {
    RealIde ide(WindowManager::kNone);
    ASSERT_TRUE(ide.Start());
    defaultButtons = ToolBarButtonsShown(ide.Display().Sync());
    ide.End();
  }
  ASSERT_GT(defaultButtons, 2u);
  const SavedValue saved = ToolBarButtons(mirt_test::ReadFile(settingsPath));
  ASSERT_NE(saved.at, std::string::npos) << "no tool bar button list in the settings";
  const std::vector<unsigned char>& whole = saved.bytes;
  ASSERT_GE(whole.size(), 2 * kRecordHeader + 2);

  std::vector<unsigned char> strangers;
  for (unsigned char i = 0; i < 5; ++i)
    strangers.insert(strangers.end(), {static_cast<unsigned char>(0xF0 + i), 0xFF, 0xFF, 0x7F, 0});
  // Legend: the damaged value, as the table has it.
  struct Case {
    const char* name;
    std::vector<unsigned char> value;
  };
  const Case cases[] = {
      {"first 3 bytes", {whole.begin(), whole.begin() + 3}},
      {"2 whole records + 2 bytes", {whole.begin(), whole.begin() + 2 * kRecordHeader + 2}},
      {"a record claiming 255 data bytes", {whole[0], whole[1], whole[2], whole[3], 255, 1, 2, 3}},
      {"5 records with unknown ids", strangers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string settings = mirt_test::ReadFile(settingsPath);
    const SavedValue now = ToolBarButtons(settings);
    ASSERT_NE(now.at, std::string::npos);
    settings.replace(now.at, now.length, ValueText(c.value));
    mirt_test::WriteFile(settingsPath, settings);

    RealDisplay display(WindowManager::kNone);
    ASSERT_TRUE(real_ide::StartAndAnswerBoxTelling(display, "\"Buttons\"", "the box naming the damaged list",
                                                   "journey_damaged_toolbar_" + std::to_string(&c - cases)));
    const ProgramState s = display.WaitFor(
        [&](const ProgramState& p) {
          return p.Find(kMessageBoxClass) == nullptr && ToolBarButtonsShown(p) == defaultButtons;
        },
        "the tool bar's default buttons");
    EXPECT_EQ(ToolBarButtonsShown(s), defaultButtons);
    ASSERT_TRUE(real_ide::EndWithAltF4(display));
    EXPECT_EQ(ToolBarButtons(mirt_test::ReadFile(settingsPath)).bytes, whole) << "the default list written";
  }
}

}  // namespace
