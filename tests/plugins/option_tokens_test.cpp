// The token functions, the include switches and the record's text rule.
#include <gtest/gtest.h>

#include <string>

#include "plugins/common/directory_dialog.h"
#include "plugins/common/option_tokens.h"
#include "plugins/common/project_settings_data.h"

namespace {

// Picks which of the three finders a case calls: FindOptionToken, FindOptionValue or
// FindOptionAssignedValue.
enum class Finder { kToken, kValue, kAssigned };

struct TokenCase {
  const char* what;
  Finder finder;
  const char* options;
  const char* option;
  int position;  // -1: not found
  // Expected value text for the two value finders, compared over the length they report. It is
  // unused for kToken.
  const char* value;
};

// A switch only counts at the start of the text or after a blank, and a token must end at a blank
// or the text's end. So "-g3" and "x-g" do not match -g. Letter case must match. The value finders
// return a pointer to the value, not to the switch: "-DFOO" gives offset 2, and "/P=4096" gives
// the offset after "=". A bare -D, or one followed by "=" or a blank, has no value. Single-quoted
// text is skipped as one word, '\'' stays inside it, and a quote that is never closed is an
// ordinary character.
constexpr TokenCase kTokenCases[] = {
    {"empty text", Finder::kToken, "", "-g", -1, ""},
    {"only a longer switch", Finder::kToken, "-g3 ", "-g", -1, ""},
    {"second place after the longer one", Finder::kToken, "-g3 -g", "-g", 4, ""},
    {"followed by a blank", Finder::kToken, "-Wall ", "-Wall", 0, ""},
    {"letter case counts", Finder::kToken, "-wall ", "-Wall", -1, ""},
    {"value glued to the switch", Finder::kValue, "-DFOO -DBAR=1 ", "-D", 2, "FOO"},
    {"value at the very end", Finder::kValue, "-c -DEND", "-D", 5, "END"},
    {"bare, blank or = after every -D", Finder::kValue, "-D -D=1 -D", "-D", -1, ""},
    {"inside another switch", Finder::kValue, "--warn-once -wamb", "-w", 14, "amb"},
    {"token inside another switch", Finder::kToken, "x-g -g", "-g", 4, ""},
    {"assigned value", Finder::kAssigned, "/P /P=4096 ", "/P", 6, "4096"},
    {"assigned value at the end", Finder::kAssigned, "/A=16", "/A", 3, "16"},
    {"no = after the switch", Finder::kAssigned, "/P4096 ", "/P", -1, ""},
    {"not inside a quoted value", Finder::kToken, "-D'A -g' -c", "-g", -1, ""},
    {"after a quoted value", Finder::kToken, "-D'A -g' -g", "-g", 9, ""},
    {"a quoted value with its blank", Finder::kValue, "-c -I'my inc' -g", "-I", 5, "'my inc'"},
    {"an escaped quote stays inside", Finder::kValue, "-I'it'\\''s here' -g", "-I", 2, "'it'\\''s here'"},
    {"a lone quote is a character", Finder::kValue, "-Iit's here", "-I", 2, "it's"},
};

TEST(OptionTokens, FindsSwitchesAndValues) {
  for (const TokenCase& c : kTokenCases) {
    SCOPED_TRACE(c.what);
    uint16_t len = 0;
    // Only the two value finders write len; it starts at 0 and is read only for them.
    const char* p = c.finder == Finder::kToken   ? FindOptionToken(c.options, c.option)
                    : c.finder == Finder::kValue ? FindOptionValue(c.options, c.option, &len)
                                                 : FindOptionAssignedValue(c.options, c.option, &len);
    if (c.position < 0) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    // The offset of the returned pointer into the options text, compared with the expected column.
    EXPECT_EQ(p - c.options, c.position);
    if (c.finder != Finder::kToken) {
      EXPECT_EQ(std::string(p, len), c.value);
    }
  }
}

TEST(OptionTokens, ValueSearchContinuesFromTheLastValue) {
  constexpr auto kDefines = "-DFOO -DBAR=1 ";
  uint16_t len = 0;
  const char* first = FindOptionValue(kDefines, "-D", &len);
  // Passing the previous result starts the search inside "FOO". The leading -D is then no longer
  // at a word start, so the next hit is BAR=1. After that none is left and the result is null.
  const char* second = FindOptionValue(first, "-D", &len);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::string(second, len), "BAR=1");
  EXPECT_EQ(FindOptionValue(second, "-D", &len), nullptr);
}

// One switch per semicolon-separated folder, each followed by a blank. A folder containing a
// backslash, a blank or $ is single-quoted, and an empty folder list gives an empty string.
TEST(IncludeOptions, OneSwitchPerFolder) {
  struct Case {
    const char* prefix;
    const char* includes;
    const char* expected;
  };
  constexpr Case kCases[] = {
      {"-I", "", ""},
      {"-I", "inc", "-Iinc "},
      {"-I", "inc;..\\common", "-Iinc -I'..\\common' "},
      {"-I", "my inc;$(HOME)", "-I'my inc' -I'$(HOME)' "},
      {"/i", "a;b;", "/ia /ib /i "},
  };
  for (const Case& c : kCases) {
    // PascalFields::kHidden builds the page without the Pascal unit fields. Only the prefix and
    // m_includes matter to BuildIncludeOptions.
    CDirectoryDialog page(PascalFields::kHidden, c.prefix);
    page.m_includes = c.includes;
    EXPECT_EQ(std::string(page.BuildIncludeOptions()), c.expected) << c.includes;
  }
}

// CopySettingText copies at most kSettingsTextSize - 1 characters and always writes a terminator,
// so an over-long text is cut rather than overflowing.
TEST(SettingsText, CutToTheBufferAndTerminated) {
  constexpr size_t kLongText = kSettingsTextSize + 44;
  static char buffer[kSettingsTextSize];
  // Filling with 'x' first means a missing terminator would show as trailing x's in the
  // comparison.
  std::memset(buffer, 'x', sizeof buffer);
  CopySettingText(buffer, std::string(kLongText, 'a').c_str());
  // The text is 44 characters too long: all but the last byte hold 'a', and the last byte is the
  // terminator.
  EXPECT_EQ(std::string(buffer), std::string(kSettingsTextSize - 1, 'a'));
  CopySettingText(buffer, "short");
  EXPECT_STREQ(buffer, "short");
  // A null destination is ignored rather than written through.
  CopySettingText(nullptr, "ignored");  // a missing buffer is left alone
}

}  // namespace
