// The names a Borland-style makefile and its response file can carry.
#include <gtest/gtest.h>

#include <string>

#include "app/build/borland_names.h"
#include "tests/support/hostile_names.h"

namespace {

// Each name of the shared hostile table: refused for its reason, or taken.
TEST(BorlandNamesTest, HostileNamesAreRefusedForTheirReason) {
  // Every hostile name must get the same answer whether a backslash is read as a folder separator
  // or as part of a name. A null borlandProblem means the name is carried, and it is compared as
  // the empty string.
  for (const mirt_test::HostileName& hostile : mirt_test::HostileSourceNames()) {
    SCOPED_TRACE(hostile.what);
    const std::string expected = hostile.borlandProblem ? hostile.borlandProblem : "";
    EXPECT_EQ(BorlandNameProblem(hostile.name, BackslashIn::kStoredEntry), expected);
    EXPECT_EQ(BorlandNameProblem(hostile.name, BackslashIn::kFileSystemPath), expected);
  }
  // Unusable names are checked only as stored entries. The expected text is "contains " followed
  // by the character's description exactly as the table gives it.
  for (const mirt_test::UnusableName& unusable : mirt_test::UnusableSourceNames()) {
    SCOPED_TRACE(unusable.character);
    EXPECT_EQ(BorlandNameProblem(unusable.name, BackslashIn::kStoredEntry),
              std::string("contains ") + unusable.character);
  }
}

// Folders count as names too; a "\" separates them in a stored entry but
// is part of a name in a path from the file system.
TEST(BorlandNamesTest, EveryPartOfAPathIsChecked) {
  // Each case pairs a name with how its backslash is read, and with the exact problem text
  // expected.
  struct Case {
    const char* name;
    BackslashIn backslash;
    const char* problem;  // empty: carried
  } const kCases[] = {
      {"sub\\util.cpp", BackslashIn::kStoredEntry, ""},
      {"sub\\util.cpp", BackslashIn::kFileSystemPath, "contains a backslash"},
      {"/home/me/src/main.c", BackslashIn::kFileSystemPath, ""},
      {"/home/me/my src/main.c", BackslashIn::kFileSystemPath, "contains a blank"},
      {"src/-opt.c", BackslashIn::kFileSystemPath, "has a dash at the start of a folder or file name"},
      {"sub\\-opt.c", BackslashIn::kStoredEntry, "has a dash at the start of a folder or file name"},
      {"a-b~c.c", BackslashIn::kStoredEntry, ""},
      {"c0l.obj", BackslashIn::kStoredEntry, ""},
      {"qj+8.lib", BackslashIn::kStoredEntry, "contains a plus sign"},
      {"a,b.obj", BackslashIn::kStoredEntry, "contains a comma"},
      {"@list.obj", BackslashIn::kStoredEntry, "contains an at sign"},
      {"{dir}x.c", BackslashIn::kStoredEntry, "contains an opening brace"},
      {"bang!.c", BackslashIn::kStoredEntry, "contains an exclamation mark"},
      {"hat^.c", BackslashIn::kStoredEntry, "contains a caret"},
      {"in<out>.c", BackslashIn::kStoredEntry, "contains a less-than sign"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BorlandNameProblem(c.name, c.backslash), c.problem);
  }
}

// The tab in the name is shown as "?" in the message, and the problem text is placed after "its
// name". A refused file is said to be unable to join the project, and a refused project to be
// unable to be created.
TEST(BorlandNamesTest, TheMessageNamesTheFileAndTheReason) {
  constexpr auto kName = "tab\there.c";
  constexpr auto kProblem = "contains a tab";
  EXPECT_EQ(BorlandNameMessage(RefusedName::kFile, kName, kProblem),
            "The file \"tab?here.c\" cannot be part of this project: its name contains a tab, which a "
            "Borland-style makefile cannot hold.");
  EXPECT_EQ(BorlandNameMessage(RefusedName::kProject, "my demo", "contains a blank"),
            "The project \"my demo\" cannot be created: its name contains a blank, which a Borland-style "
            "makefile cannot hold.");
}

}  // namespace
