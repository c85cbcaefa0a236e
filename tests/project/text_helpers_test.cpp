/*
 * Checks the path helpers of text_helpers.h against fixed inputs: where a file name starts, how a
 * path is made relative to a folder, and how strings that may be null compare; MakeRelativePath
 * runs once for each RelativeCase.
 */
#include <gtest/gtest.h>

#include "project/text_helpers.h"

namespace {

TEST(FileNameFromPath, PointsBehindTheLastSeparator) {
  const char* windows = "C:\\p\\src\\a.c";
  // The result is a pointer into the same string: index 9 is the character after the last
  // backslash, so it points at "a.c".
  EXPECT_EQ(FileNameFromPath(windows), windows + 9);
  const char* posix = "/home/u/p/b.cpp";
  EXPECT_STREQ(FileNameFromPath(posix), "b.cpp");
  const char* mixed = "a/b\\c.h";
  EXPECT_STREQ(FileNameFromPath(mixed), "c.h");
  const char* bare = "main.c";
  EXPECT_EQ(FileNameFromPath(bare), bare);
  // A path that ends in a separator yields an empty name.
  EXPECT_STREQ(FileNameFromPath("dir/"), "");
}

struct RelativeCase {
  const char* path;
  const char* dir;
  const char* result;
};

class MakeRelativePathTest : public testing::TestWithParam<RelativeCase> {};

TEST_P(MakeRelativePathTest, Relates) {
  const RelativeCase& c = GetParam();
  // Streaming both inputs names the failing case in the report.
  EXPECT_STREQ(MakeRelativePath(c.path, c.dir), c.result) << c.path << " against " << c.dir;
}

// Each case expects either the rest of the path behind the folder and its separators, or the path
// unchanged; the "/home/u/prj/" and "projects/demo//" cases show that trailing separators on the
// folder are skipped, and "/" against "/a.c" gives "a.c".
INSTANTIATE_TEST_SUITE_P(
    Paths, MakeRelativePathTest,
    testing::Values(RelativeCase{"C:\\p\\src\\a.c", "C:\\p", "src\\a.c"},
                    // folders are compared as the file system compares names
                    RelativeCase{"C:\\p\\src\\a.c", "C:\\P", "C:\\p\\src\\a.c"},
                    RelativeCase{"/home/\xC3\x9Aprj/a.c", "/home/\xC3\x8Aprj", "/home/\xC3\x9Aprj/a.c"},
                    RelativeCase{"D:\\x\\a.c", "C:\\P", "D:\\x\\a.c"},
                    RelativeCase{"/home/u/prj/src/a.c", "/home/u/prj", "src/a.c"},
                    RelativeCase{"/home/u/prj/src/a.c", "/home/u/prj/", "src/a.c"},
                    RelativeCase{"/home/u/prj/a.c", "/home/u/prj", "a.c"},
                    // a folder beside the project's, named alike: not inside it
                    RelativeCase{"/home/u/prjx/a.c", "/home/u/prj", "/home/u/prjx/a.c"},
                    RelativeCase{"projects/demo2/x.c", "projects/demo", "projects/demo2/x.c"},
                    RelativeCase{"C:\\p2\\a.c", "C:\\p\\", "C:\\p2\\a.c"},
                    RelativeCase{"projects/demo/sub/x.c", "projects/demo//", "sub/x.c"},
                    RelativeCase{"/a.c", "/", "a.c"},
                    // the directory reaches into the file name: not inside it
                    RelativeCase{"/home/u/prj/a.c", "/home/u/prj/a", "/home/u/prj/a.c"},
                    RelativeCase{"a.c", "/home/u", "a.c"},
                    // a folder written with either separator (New Project's "\\")
                    RelativeCase{"/home/u/prj/a.c", "/home/u\\prj", "a.c"},
                    RelativeCase{"/home/u\\prj\\a.c", "/home/u/prj", "a.c"}));

// Results are the ints 1 and 0; null equals only null, and case matters.
TEST(SafeStrEqual, TreatsNullAsItsOwnValue) {
  EXPECT_EQ(SafeStrEqual(nullptr, nullptr), 1);
  EXPECT_EQ(SafeStrEqual(nullptr, ""), 0);
  EXPECT_EQ(SafeStrEqual("", nullptr), 0);
  EXPECT_EQ(SafeStrEqual("abc", "abc"), 1);
  EXPECT_EQ(SafeStrEqual("abc", "ABC"), 0);
}

}  // namespace
