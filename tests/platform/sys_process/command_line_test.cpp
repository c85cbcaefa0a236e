/*
 * Tests the command-line helpers. SplitCommandLine breaks a line into words by the Windows run
 * time's quoting rules, CommandLineArgument quotes a word so that the split returns it unchanged,
 * and CommandLineProgram quotes a program path or refuses it. FindProgram looks through a
 * colon-separated list of folders for an executable file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/sys/process.h"
#include "tests/support/test_support.h"

namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> words;
};

TEST(SplitCommandLine, SplitsAsTheWindowsRunTime) {
  // Backslashes are literal unless a quote follows them: a\\b keeps both, a\"b yields a"b, a\\"b
  // c" yields a\b c with the quote opening a quoted part, and "x""y" yields x"y. '>' is an
  // ordinary word, and a line of blanks gives no words.
  const SplitCase cases[] = {
      {"make", {"make"}},
      {"  make   -f  x.mak ", {"make", "-f", "x.mak"}},
      {"\"c:\\my tools\\make.exe\" all", {"c:\\my tools\\make.exe", "all"}},
      {"c:\\tools\\bin\\make rebuild", {"c:\\tools\\bin\\make", "rebuild"}},
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p a\\\\b", {"p", "a\\\\b"}},
      {"p a\\\"b", {"p", "a\"b"}},
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},
      {"p \"x\"\"y\"", {"p", "x\"y"}},
      {"p \"\"", {"p", ""}},
      {"pc -M a.pas > out", {"pc", "-M", "a.pas", ">", "out"}},
      {"\t", {}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(plat::SplitCommandLine(c.line), c.words) << c.line;
}

TEST(CommandLineArgument, EveryWordComesBackFromTheSplit) {
  // Covers blanks, an empty word, quotes, trailing backslashes that need doubling once quoted,
  // shell characters and non-ASCII bytes.
  const std::string kWords[] = {"plain",    "a b",       "tab\there", "",     "q\"uote",
                                "end\\",    "end\\\\ x", "\\\"x",     "\"\"", "a\\b c",
                                "-Umy dir", "$(x);`y`",  "\xc3\xa9 n"};
  for (const std::string& word : kWords) {
    // Words on both sides show that the quoting neither swallows nor splits its neighbours.
    std::string line = "prog " + plat::CommandLineArgument(word) + " next";
    EXPECT_EQ(plat::SplitCommandLine(line), (std::vector<std::string>{"prog", word, "next"})) << line;
  }
}

TEST(CommandLineProgram, QuotesBlanksAndRefusesQuotes) {
  const std::string kProgram = "/opt/my tools/make";
  EXPECT_EQ(plat::SplitCommandLine(plat::CommandLineProgram(kProgram) + " -f x")[0], kProgram);
  EXPECT_EQ(plat::CommandLineProgram("/usr/bin/make"), "/usr/bin/make");
  // A path holding a quote cannot be written as a program name, so an empty string is returned.
  EXPECT_EQ(plat::CommandLineProgram("/opt/a\"b/make"), "");
}

TEST(FindProgram, SearchesThePathAndDropsExe) {
  std::string a = mirt_test::MakeTempDir("a"), b = mirt_test::MakeTempDir("b");
  std::string tool = mirt_test::WriteFile(b + "/tool", "#!/bin/sh\n");
  chmod(tool.c_str(), 0755);
  mirt_test::WriteFile(a + "/tool", "not executable");
  std::string path = a + ":" + b;
  EXPECT_EQ(plat::FindProgram("tool", path), tool);
  EXPECT_EQ(plat::FindProgram("tool.exe", path), tool);
  EXPECT_EQ(plat::FindProgram("TOOL", path), "");
  EXPECT_EQ(plat::FindProgram("missing", path), "");
  std::string winPath = b;
  for (char& ch : winPath) ch = ch == '/' ? '\\' : ch;
  // A path written with backslashes and .exe, with an empty search list, still resolves to the
  // same file.
  EXPECT_EQ(plat::FindProgram(winPath + "\\tool.exe", ""), tool);
}

}  // namespace
