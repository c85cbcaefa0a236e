/*
 * Checks that EditBuffer takes its options from the application profile: general options when it
 * is made, and a language section's comment delimiters, word characters and keyword file when
 * LoadLanguageSettings runs. Values are written with plat::Profile first, then read back through
 * the buffer's fields.
 */
#include <gtest/gtest.h>

#include "platform/sys/profile.h"
#include "tests/editor/edit_test_util.h"

namespace {

void Write(const char* section, const char* key, const char* value) {
  ASSERT_TRUE(plat::Profile::App().WriteProfileString(section, key, value));
}

}  // namespace

TEST(EditSettings, OptionsComeFromTheApplicationsOwnKeyAndAreBounded) {
  // Tab size 0 is out of range and falls back to 3; line end type 0 gives CRLF.
  Write("", "Tab size", "0");
  Write("", "Line end type", "0");
  Write("", "Keep tabs", "0");
  Write("", "Font name", "Mono");
  EditBuffer buffer;
  EXPECT_EQ(buffer.GetTabSize(), 3);  // out of range: the default
  EXPECT_EQ(buffer.m_nLineEndType, LINEEND_CRLF);
  EXPECT_STREQ(buffer.m_szLineEnd, "\r\n");
  EXPECT_FALSE(buffer.m_bKeepTabs);
  EXPECT_EQ(buffer.m_strFontName, CString("Mono"));
  // Other values are written back after the checks, so the 0 values do not stay in the profile for
  // later tests.
  Write("", "Tab size", "3");
  Write("", "Line end type", "2");
  Write("", "Keep tabs", "1");
  Write("", "Font name", "Courier New");
}

TEST(EditSettings, TheLanguageSectionGivesCommentsCharactersAndKeywords) {
  const char* c = "Editor\\C Files";
  Write(c, "Chroma", "1");
  Write(c, "Keywords", "c.ini");
  Write(c, "Extra word chars", "#");
  Write(c, "Comment Start 1", "//");
  Write(c, "Comment Start 2", "/*");
  Write(c, "Comment End 2", "*/");
  // A delimiter longer than the field holds is cut to its first 15 characters.
  Write(c, "Comment End 1", "a-delimiter-longer-than-fifteen");
  Write(c, "Keyword", "1,2,3");
  EditBuffer buffer;
  buffer.SetSection(c);
  buffer.LoadLanguageSettings();
  EXPECT_TRUE(buffer.m_bChroma);
  EXPECT_STREQ(buffer.m_szCommentStart2, "/*");
  EXPECT_STREQ(buffer.m_szCommentEnd1, "a-delimiter-lon");
  EXPECT_TRUE(buffer.m_wordChars[(unsigned char)'#']);
  EXPECT_TRUE(buffer.IsWordChar('#'));
  const char* pos = "#include <x.h>";
  int start = 0, end = 0;
  // '#' is a word character here, so the first span covers "#include", 8 characters.
  ASSERT_TRUE(buffer.NextKeywordSpan(&pos, &start, &end));
  EXPECT_EQ(end - start, 8);
  // A keyword file that cannot be found turns colouring off on the next load.
  Write(c, "Keywords", "no-such-keyword-file.ini");
  buffer.LoadLanguageSettings();
  EXPECT_FALSE(buffer.m_bChroma);
}
