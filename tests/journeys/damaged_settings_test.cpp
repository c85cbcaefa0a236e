// Journey: records of the settings file damaged between two starts: the
// editor's font size out of any use (1000, negative), an entry of the open
// files that is no file name, the layout's bar count and a bar's style of
// another kind than a number. At the next start a box names the damaged
// record, the rest comes back (the documents, the layout, text to read),
// and the end writes the record sound again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::kMessageBoxClass;
using real_ide::kSettingsFile;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::WindowManager;

constexpr auto kFirst = "erste.c", kSecond = "second.c";
// Rows of text a document shows at least in a window of the default size.
constexpr size_t kRowsToRead = 5;

size_t RowsShown(const ProgramState& s) {
  size_t n = 0;
  for (const auto& [key, value] : s.values)
    if (key == "source-line") ++n;
  return n;
}

// The key of the application's own settings: the one holding "Open Files".
std::string AppKey(const std::string& settings) {
  const size_t at = settings.find("\\Open Files]");
  const size_t start = settings.rfind('[', at);
  if (at == std::string::npos || start == std::string::npos) return "";
  return settings.substr(start + 1, at - start - 1);
}

// The text with `value` set in the key's section (the section made when
// missing), in the file's form ("name"=...).
std::string WithValue(std::string settings, const std::string& key, const std::string& name,
                      const std::string& value) {
  const std::string header = "[" + key + "]";
  size_t at = settings.find(header + "\r\n");
  if (at == std::string::npos) at = settings.find(header + "\n");
  const std::string line = "\"" + name + "\"=" + value;
  if (at == std::string::npos) return settings + "\r\n" + header + "\r\n" + line + "\r\n";
  const size_t sectionEnd = settings.find("\n[", at + 1);
  const size_t named = settings.find("\n\"" + name + "\"=", at);
  if (named != std::string::npos && (sectionEnd == std::string::npos || named < sectionEnd)) {
    const size_t end = settings.find_first_of("\r\n", named + 1);
    settings.replace(named + 1, end - named - 1, line);
    return settings;
  }
  const size_t afterHeader = settings.find('\n', at) + 1;
  settings.insert(afterHeader, line + "\r\n");
  return settings;
}

// The value of `name` in the key's section as the file has it ("" when none).
std::string ValueIn(const std::string& settings, const std::string& key, const std::string& name) {
  const size_t at = settings.find("[" + key + "]");
  if (at == std::string::npos) return "";
  const size_t sectionEnd = settings.find("\n[", at + 1);
  const size_t named = settings.find("\n\"" + name + "\"=", at);
  if (named == std::string::npos || (sectionEnd != std::string::npos && named > sectionEnd)) return "";
  const size_t start = named + name.size() + 4;
  return settings.substr(start, settings.find_first_of("\r\n", start) - start);
}

// Legend: the record damaged (key below the application's key, value name,
// the damaged value in the file's form), the part of the box that names
// it, and the value the end writes again (a prefix of it).
struct Case {
  const char* name;
  const char* key;
  const char* value;
  const char* damaged;
  const char* told;
  const char* writtenPrefix;
};
constexpr Case kCases[] = {
    {"font size 1000", "", "Font size", "dword:000003e8", "\"Font size\"", "dword:00000009"},
    {"negative font size", "", "Font size", "dword:fffffffb", "\"Font size\"", "dword:00000009"},
    {"open file entry a number", "\\Open Files", "1", "dword:00000001", "\"1\"", "\""},
    {"bar count a text", "\\Layout-Summary", "Bars", "\"many\"", "\"Bars\"", "dword:"},
    {"bar style a text", "\\Layout-Bar0", "Style", "\"bold\"", "\"Style\"", "dword:"},
};

TEST(DamagedSettingsJourney, EachDamagedRecordIsNamedFallsBackAndIsWrittenSound) {
  real_ide::FreshConfigFolder config("damagedsettings");
  const std::string settingsPath = config.Path() + "/" + kSettingsFile;
  const std::string folder = mirt_test::MakeTempDir("damagedsettings");
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "int line" + std::to_string(i) + ";\n";
  const std::string first = mirt_test::WriteFile(folder + "/" + kFirst, text);
  const std::string second = mirt_test::WriteFile(folder + "/" + kSecond, text);
  {
    RealIde ide(WindowManager::kNone);
    ASSERT_TRUE(ide.Start({first}));
    ASSERT_TRUE(ide.OpenFileByName(second));
    ide.Display().WaitFor([](const ProgramState& p) { return real_ide::DocumentShown(p, kSecond); },
                          "the second file");
    ide.End();
  }
  const std::string sound = mirt_test::ReadFile(settingsPath);
  const std::string appKey = AppKey(sound);
  ASSERT_FALSE(appKey.empty()) << sound;

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string key = appKey + c.key;
    mirt_test::WriteFile(settingsPath, WithValue(sound, key, c.value, c.damaged));

    RealDisplay display(WindowManager::kNone);
    ASSERT_TRUE(
        real_ide::StartAndAnswerBoxTelling(display, c.told, "the box naming the record",
                                           "journey_damaged_settings_" + std::to_string(&c - kCases)));
    // Both documents come back, and show their text.
    const ProgramState s = display.WaitFor(
        [](const ProgramState& p) {
          return p.Find(kMessageBoxClass) == nullptr && real_ide::DocumentShown(p, kSecond) &&
                 RowsShown(p) >= kRowsToRead;
        },
        "the second document with its text");
    if (std::string(c.key) != "\\Open Files") {
      EXPECT_TRUE(real_ide::DocumentShown(s, kFirst));
    }
    ASSERT_TRUE(real_ide::EndWithAltF4(display));
    const std::string written = ValueIn(mirt_test::ReadFile(settingsPath), key, c.value);
    EXPECT_EQ(written.rfind(c.writtenPrefix, 0), 0u) << written;
  }
}

}  // namespace
