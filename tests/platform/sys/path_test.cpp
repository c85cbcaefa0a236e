// Path helpers and atomic file replacement.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/sys/path.h"
#include "tests/platform/sys/sys_test_util.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_env.h"

namespace {

// Backslashes count as separators. A leading separator leaves "/" as the directory, a trailing one
// leaves an empty name and title, and a doubled one is read as one.
TEST(PathHelpers, SplitAndJoinAcceptBackslashes) {
  struct Case {
    const char *path, *dir, *name, *ext, *title;
  } cases[] = {
      {"a\\b\\c.txt", "a/b", "c.txt", ".txt", "c"},
      {"a/b.d/c", "a/b.d", "c", "", "c"},
      {"c.tar.gz", "", "c.tar.gz", ".gz", "c.tar"},
      {"\\c.kpj", "/", "c.kpj", ".kpj", "c"},
      {"dir\\", "dir", "", "", ""},
      {"a//b", "a", "b", "", "b"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.dir, plat::DirectoryPart(c.path));
    EXPECT_EQ(c.name, plat::FileNamePart(c.path));
    EXPECT_EQ(c.ext, plat::ExtensionPart(c.path));
    EXPECT_EQ(c.title, plat::FileTitlePart(c.path));
  }
  // A second part that starts with either separator replaces the first part, and an empty first
  // part gives the second part alone.
  EXPECT_EQ("a/b/c", plat::NormalizeSeparators("a\\b/c"));
  EXPECT_EQ("a/b", plat::JoinPath("a\\", "b"));
  EXPECT_EQ("/b", plat::JoinPath("a", "\\b"));
  EXPECT_EQ("/x", plat::JoinPath("a", "/x"));
  EXPECT_EQ("b", plat::JoinPath("", "b"));
  EXPECT_EQ("/b", plat::JoinPath("/", "b"));
  // "." parts are dropped and ".." removes the part before it. A ".." above the start of a
  // relative path is kept, while one above the root is dropped, so "/../.." cleans to "/".
  EXPECT_EQ("/a/c", plat::CleanPath("/a/./b/../c/"));
  EXPECT_EQ("../x", plat::CleanPath("a\\..\\..\\x"));
  EXPECT_EQ("/", plat::CleanPath("/../.."));
}

// After separators are unified, letter case and trailing blanks still tell paths apart.
TEST(PathHelpers, SameFilePathCountsLetterCase) {
  struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"/p/Main.c", "/p/Main.c", true},
      {"/p/Main.c", "/p/MAIN.C", false},
      {"\\p\\Main.c", "/p/Main.c", true},
      {"/p/Main.c", "/p/Main.c ", false},
      {"", "", true},
  };
  for (auto& c : cases) EXPECT_EQ(plat::SameFilePath(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(PathHelpers, ProgramHomeAndSettingsFolders) {
  EXPECT_EQ(mirt_test::ProgramDir(), plat::ProgramDir());
  EXPECT_EQ(std::string(getenv("HOME")), plat::HomeDir());
  std::string dir = mirt_test::MakeTempDir("settings") + "/deep/er";
  // The "deep/er" folders are not made beforehand, so DirectoryExists passing shows that
  // SettingsDir creates the folder it returns. Unsetting the variable falls back to a folder under
  // HOME.
  const mirt_test::ScopedEnv settings("MIRT_CONFIG_DIR", dir);
  EXPECT_EQ(dir, plat::SettingsDir());
  EXPECT_TRUE(plat::DirectoryExists(dir));
  settings.Set(nullptr);
  EXPECT_EQ(plat::HomeDir() + "/.config/mirt2", plat::SettingsDir());
}

// The mode set before the replacement must survive it. Writing through the link must change the
// target while the link stays a link.
TEST(AtomicFile, ReplacesKeepsModeAndFollowsLinks) {
  std::string dir = mirt_test::MakeTempDir("atomic");
  std::string target = dir + "/t.txt";
  mirt_test::WriteFile(target, "old");
  chmod(target.c_str(), 0640);
  ASSERT_TRUE(plat::ReplaceFileAtomically(target, "new content"));
  EXPECT_EQ("new content", mirt_test::ReadFile(target));
  struct stat st;
  stat(target.c_str(), &st);
  EXPECT_EQ(0640u, st.st_mode & 0777);
  std::string link = dir + "/link.txt";
  ASSERT_EQ(0, symlink(target.c_str(), link.c_str()));
  ASSERT_TRUE(plat::ReplaceFileAtomically(link, "via link"));
  EXPECT_EQ("via link", mirt_test::ReadFile(target));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // No temporary files are left behind.
  int files = 0;
  // is_regular_file follows links, so the link is excluded. A count of 1 means only t.txt remains
  // and no temporary file.
  for (auto& e : std::filesystem::directory_iterator(dir))
    files += e.is_regular_file() && !e.is_symlink() ? 1 : 0;
  EXPECT_EQ(1, files);
}

TEST(AtomicFile, FailuresLeaveTheOldFileAndSayWhy) {
  std::string dir = mirt_test::MakeTempDir("atomicfail");
  std::string target = dir + "/t.txt";
  mirt_test::WriteFile(target, "old");
  {
    // An 8-byte file size limit makes the 64-byte write fail, and the error text must name the
    // file.
    mirt_test::FileSizeLimit limit(8);
    std::string error;
    EXPECT_FALSE(plat::ReplaceFileAtomically(target, std::string(64, 'x'), &error));
    EXPECT_NE(std::string::npos, error.find("t.txt"));
  }
  EXPECT_EQ("old", mirt_test::ReadFile(target));
  std::string error;
  int err = 0;
  // The last argument receives the errno of the failure, here ENOENT for the missing folder.
  EXPECT_FALSE(plat::ReplaceFileAtomically(dir + "/missing/t.txt", "x", &error, &err));
  EXPECT_EQ(ENOENT, err);
  // A writer that is never committed leaves the target alone.
  {
    plat::AtomicFileWriter w(target);
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(w.Write("partial"));
  }
  EXPECT_EQ("old", mirt_test::ReadFile(target));
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    files += e.is_regular_file() && !e.is_symlink() ? 1 : 0;
  EXPECT_EQ(1, files);
}

}  // namespace
