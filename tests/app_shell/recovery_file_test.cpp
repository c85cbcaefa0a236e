// Recovery files: beside the file, never over an existing one, in the
// fallback folder where the file's own folder cannot take it or the
// document has no file.
#include "app/shell/recovery_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/no_access_override.h"
#include "tests/support/test_support.h"

namespace {

constexpr auto kName = "größe mit Blank.c";
constexpr auto kOriginal = "int old;\n";
constexpr auto kEdited = "int edited;\nint old;\n";
constexpr auto kEarlierRecovery = "int earlier;\n";
constexpr auto kUntitled = "untitled 3";
// 0555 leaves a folder readable and enterable but keeps new files from being created in it; 0755
// makes it writable again.
constexpr mode_t kReadOnlyFolder = 0555, kWritableFolder = 0755;

struct RecoveryFixture : ::testing::Test {
  std::string folder = mirt_test::MakeTempDir("recovery");
  // The fallback is the folder RecoveredFolderIn gives for a fresh temporary settings folder, and
  // each test starts with the original file holding kOriginal.
  std::string fallback = RecoveredFolderIn(mirt_test::MakeTempDir("recoverycfg"));
  std::string original = mirt_test::WriteFile(folder + "/" + kName, kOriginal);
};

TEST_F(RecoveryFixture, WritesBesideTheFileAndLeavesItAsItWas) {
  std::string error;
  const std::string kept = WriteRecoveryFile(original, kEdited, fallback, &error);
  EXPECT_EQ(kept, original + ".recovered") << error;
  EXPECT_EQ(mirt_test::ReadFile(kept), kEdited);
  EXPECT_EQ(mirt_test::ReadFile(original), kOriginal);
}

TEST_F(RecoveryFixture, AnEarlierRecoveryFileIsNeverReplaced) {
  mirt_test::WriteFile(original + ".recovered", kEarlierRecovery);
  const std::string kept = WriteRecoveryFile(original, kEdited, fallback);
  EXPECT_EQ(kept, original + ".recovered-2");
  EXPECT_EQ(mirt_test::ReadFile(kept), kEdited);
  EXPECT_EQ(mirt_test::ReadFile(original + ".recovered"), kEarlierRecovery);
}

TEST_F(RecoveryFixture, AFolderThatCannotBeWrittenSendsItToTheFallbackFolder) {
  ASSERT_EQ(chmod(folder.c_str(), kReadOnlyFolder), 0);
  std::string kept;
  {
    mirt_test::NoAccessOverride heldToPermissions;
    kept = WriteRecoveryFile(original, kEdited, fallback);
  }
  // Write access comes back before the checks, so the temporary folder is writable again whatever
  // they find.
  chmod(folder.c_str(), kWritableFolder);
  // In the fallback folder only the file's own name is kept, not its folder.
  EXPECT_EQ(kept, fallback + "/" + kName + ".recovered");
  EXPECT_EQ(mirt_test::ReadFile(kept), kEdited);
  EXPECT_EQ(mirt_test::ReadFile(original), kOriginal);
  // Nothing may be left beside the original after it falls back.
  EXPECT_FALSE(PathTaken(original + ".recovered"));
}

TEST_F(RecoveryFixture, ADocumentWithoutAFileGoesToTheFallbackFolder) {
  // A document name with no folder goes straight to the fallback, as "untitled 3.recovered".
  const std::string kept = WriteRecoveryFile(kUntitled, kEdited, fallback);
  EXPECT_EQ(kept, fallback + "/" + kUntitled + ".recovered");
  EXPECT_EQ(mirt_test::ReadFile(kept), kEdited);
}

TEST_F(RecoveryFixture, NeitherPlaceWritableSaysWhy) {
  ASSERT_EQ(chmod(folder.c_str(), kReadOnlyFolder), 0);
  // Because this settings folder is read-only, the fallback folder RecoveredFolderIn derives from
  // it cannot be created or written either.
  const std::string settings = mirt_test::MakeTempDir("recoverycfgro");
  ASSERT_EQ(chmod(settings.c_str(), kReadOnlyFolder), 0);
  std::string kept, error;
  {
    mirt_test::NoAccessOverride heldToPermissions;
    kept = WriteRecoveryFile(original, kEdited, RecoveredFolderIn(settings), &error);
  }
  chmod(folder.c_str(), kWritableFolder);
  chmod(settings.c_str(), kWritableFolder);
  // When neither place can take the file, the result is an empty path with a reason in `error`.
  EXPECT_EQ(kept, "");
  EXPECT_NE(error, "");
  EXPECT_EQ(mirt_test::ReadFile(original), kOriginal);
}

}  // namespace
