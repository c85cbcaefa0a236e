/*
 * Checks that Ytn1CopyDirectory copies the files of one folder level into another, replaces files
 * already there, and returns 0 even for a missing source. It also checks that Ytn1RemoveDirectory
 * deletes a folder's files but keeps a folder that still holds a subfolder, and that neither call
 * changes the current directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/file.h"
#include "tests/support/test_support.h"
#include "ytn1/prompt.h"
#include "ytn1/settings_state.h"
#include "ytn1/ytn1.h"

namespace {

TEST(FolderTest, CopyAndRemoveOneLevel) {
  std::string src = mirt_test::MakeTempDir("src"), dst = mirt_test::MakeTempDir("dst");
  mirt_test::WriteFile(src + "/a.txt", "A");
  mirt_test::WriteFile(src + "/b.bin", "B");
  mirt_test::WriteFile(dst + "/a.txt", "old");
  CreateDirectory((src + "/sub").c_str(), nullptr);
  char before[300];
  GetCurrentDirectory(300, before);
  // The destination is given with a trailing backslash, and the a.txt already there is
  // overwritten.
  EXPECT_EQ(Ytn1CopyDirectory(src.c_str(), (dst + "\\").c_str()), 0);
  EXPECT_EQ(mirt_test::ReadFile(dst + "/a.txt"), "A");
  EXPECT_EQ(mirt_test::ReadFile(dst + "/b.bin"), "B");
  EXPECT_EQ(Ytn1CopyDirectory((src + "/missing").c_str(), dst.c_str()), 0);

  EXPECT_EQ(Ytn1RemoveDirectory(dst.c_str()), 0);
  EXPECT_EQ(GetFileAttributes(dst.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Ytn1RemoveDirectory(src.c_str()), 0);  // a subfolder stays
  EXPECT_EQ(GetFileAttributes((src + "/a.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributes(src.c_str()), INVALID_FILE_ATTRIBUTES);
  char after[300];
  GetCurrentDirectory(300, after);
  EXPECT_STREQ(before, after);
}

}  // namespace
