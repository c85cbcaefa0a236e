// File calls in the cases where a POSIX mapping easily differs from
// Windows: truncation without write access, delete-on-close, zero-length
// locks, locks through handles opened for reading, deleting and renaming
// read-only or open files, and the last errors of missing names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/file.h"
#include "platform/sys/pipe.h"
#include "tests/platform/sys/sys_test_util.h"

namespace {

constexpr DWORD kNoAccess = 0;
constexpr DWORD kWriteDataRight = 0x0002;  // a specific right, not GENERIC_WRITE
constexpr auto kOld = "old content";

class FileWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = mirt_test::MakeTempDir("filewin"); }
  std::string P(const char* name) { return dir + "/" + name; }
  std::string dir;
};

// Share modes between two handles of the process, as Windows checks them:
// reading, writing and deleting each against the other's share mode, both
// ways round; an opening without any of those rights keeps nobody out.
TEST_F(FileWindowsTest, ShareModesCoverDeletingAndOpeningsWithoutAccess) {
  constexpr DWORD kDeleteRight = 0x00010000;  // the standard right to delete
  constexpr DWORD kReadAttributesRight = 0x0080;
  constexpr DWORD kAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  constexpr DWORD kReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
  // legend: first handle's access and share, second's, whether the second opens
  struct Case {
    DWORD access1, share1, access2, share2;
    bool opens;
  } cases[] = {
      {GENERIC_READ, kReadWrite, kDeleteRight, kAll, false},
      {GENERIC_READ, kAll, kDeleteRight, kAll, true},
      {kDeleteRight, kAll, GENERIC_READ, kReadWrite, false},
      {kDeleteRight, kReadWrite, GENERIC_READ, kAll, true},
      {kDeleteRight, kReadWrite, kDeleteRight, kAll, false},
      {GENERIC_ALL, kReadWrite, GENERIC_READ, kAll, true},
      {GENERIC_ALL, kAll, GENERIC_READ, kReadWrite, false},
      {GENERIC_READ, kAll, GENERIC_ALL, kReadWrite, true},
      {kNoAccess, 0, GENERIC_READ | GENERIC_WRITE, 0, true},
      {GENERIC_READ | GENERIC_WRITE, 0, kNoAccess, 0, true},
      {GENERIC_READ, 0, kReadAttributesRight, 0, true},
      {GENERIC_EXECUTE, FILE_SHARE_WRITE, GENERIC_READ, kAll, false},
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
  };
  const std::string path = mirt_test::WriteFile(P("shared.txt"), kOld);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.access1 << "/" << c.share1 << " then " << c.access2
                                    << "/" << c.share2);
    HANDLE first = CreateFile(path.c_str(), c.access1, c.share1, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = CreateFile(path.c_str(), c.access2, c.share2, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.opens);
    if (second == INVALID_HANDLE_VALUE)
      EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    else
      CloseHandle(second);
    CloseHandle(first);
  }
}

// What a handle reads from; opening a named pipe without a writer does not
// wait for one.
TEST_F(FileWindowsTest, FileTypesOfFilesDevicesAndPipes) {
  const std::string file = mirt_test::WriteFile(P("file.txt"), kOld);
  const std::string fifo = P("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    DWORD type;
  } cases[] = {{file, FILE_TYPE_DISK}, {fifo, FILE_TYPE_PIPE}, {"/dev/null", FILE_TYPE_CHAR}};
  for (const Case& c : cases) {
    HANDLE h = CreateFile(c.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.path;
    EXPECT_EQ(GetFileType(h), c.type) << c.path;
    CloseHandle(h);
  }
  HANDLE readEnd, writeEnd;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  EXPECT_EQ(GetFileType(readEnd), DWORD(FILE_TYPE_PIPE));
  CloseHandle(readEnd);
  CloseHandle(writeEnd);
  EXPECT_EQ(GetFileType(readEnd), DWORD(FILE_TYPE_UNKNOWN));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

// CREATE_ALWAYS opens and empties the file whatever access is asked for
// (the open used to fail with 87 and leave the new file behind).
TEST_F(FileWindowsTest, CreateAlwaysTruncatesWithoutWriteAccess) {
  struct Case {
    DWORD access;
    bool existed;
    DWORD error;
  } cases[] = {
      {GENERIC_READ, true, ERROR_ALREADY_EXISTS},    {GENERIC_READ, false, ERROR_SUCCESS},
      {kNoAccess, true, ERROR_ALREADY_EXISTS},       {kNoAccess, false, ERROR_SUCCESS},
      {kWriteDataRight, true, ERROR_ALREADY_EXISTS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "access " << c.access << (c.existed ? " existing" : " new"));
    std::string f = P("t.txt");
    std::filesystem::remove(f);
    if (c.existed) mirt_test::WriteFile(f, kOld);
    HANDLE h = CreateFile(f.c_str(), c.access, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(c.error, GetLastError());
    EXPECT_EQ(0u, std::filesystem::file_size(f));
    CloseHandle(h);
  }
}

TEST_F(FileWindowsTest, DeleteOnCloseRemovesTheFileAtClose) {
  struct Case {
    DWORD flags;
    bool remains;
  } cases[] = {{FILE_FLAG_DELETE_ON_CLOSE, false}, {FILE_ATTRIBUTE_NORMAL, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    std::string f = P("temp.dat");
    HANDLE h =
        CreateFile(f.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, c.flags, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_TRUE(std::filesystem::exists(f));
    CloseHandle(h);
    EXPECT_EQ(c.remains, std::filesystem::exists(f));
    std::filesystem::remove(f);
  }
}

TEST_F(FileWindowsTest, ZeroLengthLocksAreAcceptedAndKeepNothingOut) {
  std::string f = mirt_test::WriteFile(P("zero.txt"), "0123456789");
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE a = CreateFile(f.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE b = CreateFile(f.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_TRUE(LockFile(a, 4, 0, 0, 0));
  EXPECT_TRUE(LockFile(b, 4, 0, 0, 0));
  EXPECT_TRUE(LockFile(b, 0, 0, 10, 0));
  EXPECT_TRUE(UnlockFile(a, 4, 0, 0, 0));
  EXPECT_FALSE(UnlockFile(a, 4, 0, 0, 0));
  EXPECT_EQ(ERROR_NOT_LOCKED, GetLastError());
  CloseHandle(a);
  CloseHandle(b);
}

// The lock is about the range, not the handle's access: a handle opened
// for reading locks, and keeps out other handles and other processes.
TEST_F(FileWindowsTest, ReadOnlyHandlesLockAgainstOthers) {
  std::string f = mirt_test::WriteFile(P("ro.txt"), "0123456789");
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE reader = CreateFile(f.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_TRUE(LockFile(reader, 0, 0, 10, 0));
  HANDLE other = CreateFile(f.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(LockFile(other, 5, 0, 1, 0));
  EXPECT_EQ(ERROR_LOCK_VIOLATION, GetLastError());
  CloseHandle(other);
  auto lockInChild = [&] {
    return sys_test::RunInChild(dir, [] {
      HANDLE h = CreateFile("ro.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
      return LockFile(h, 0, 0, 1, 0) ? 0 : static_cast<int>(GetLastError());
    });
  };
  EXPECT_EQ(static_cast<int>(ERROR_LOCK_VIOLATION), lockInChild());
  EXPECT_TRUE(UnlockFile(reader, 0, 0, 10, 0));
  EXPECT_EQ(0, lockInChild());
  CloseHandle(reader);
}

// Deleting, renaming and copying by name as Windows checks them: a
// read-only file is neither deleted nor replaced, an open handle that does
// not share deleting keeps the file from being deleted or renamed, and a
// file is not copied onto itself.
TEST_F(FileWindowsTest, DeleteMoveAndCopyRespectReadOnlyFilesAndOpenHandles) {
  constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
  constexpr DWORD kShareAll = kShareReadWrite | FILE_SHARE_DELETE;
  constexpr DWORD kNotOpen = ~DWORD(0);
  const std::string file = P("file.txt"), other = P("other.txt");
  // legend: what, read-only file, share mode of a handle open on it
  // (kNotOpen: none), the call, its result and last error, whether the
  // file is still there under its name after
  struct Case {
    const char* what;
    std::string readOnly;
    std::string opened;
    DWORD share;
    std::function<BOOL()> call;
    BOOL ok;
    DWORD error;
    bool fileStays;
  } cases[] = {
      {"delete", "", "", kNotOpen, [&] { return DeleteFile(file.c_str()); }, TRUE, ERROR_SUCCESS, false},
      {"delete read-only", file, "", kNotOpen, [&] { return DeleteFile(file.c_str()); }, FALSE,
       ERROR_ACCESS_DENIED, true},
      {"delete open, deleting not shared", "", file, kShareReadWrite,
       [&] { return DeleteFile(file.c_str()); }, FALSE, ERROR_SHARING_VIOLATION, true},
      {"delete open, deleting shared", "", file, kShareAll, [&] { return DeleteFile(file.c_str()); }, TRUE,
       ERROR_SUCCESS, false},
      {"move open, deleting not shared", "", file, kShareReadWrite,
       [&] { return MoveFile(file.c_str(), P("moved.txt").c_str()); }, FALSE, ERROR_SHARING_VIOLATION, true},
      {"move open, deleting shared", "", file, kShareAll,
       [&] { return MoveFile(file.c_str(), P("moved.txt").c_str()); }, TRUE, ERROR_SUCCESS, false},
      {"replace a read-only file", other, "", kNotOpen,
       [&] { return MoveFileEx(file.c_str(), other.c_str(), MOVEFILE_REPLACE_EXISTING); }, FALSE,
       ERROR_ACCESS_DENIED, true},
      {"replace an open file", "", other, kShareReadWrite,
       [&] { return MoveFileEx(file.c_str(), other.c_str(), MOVEFILE_REPLACE_EXISTING); }, FALSE,
       ERROR_ACCESS_DENIED, true},
      {"move onto a file", "", "", kNotOpen, [&] { return MoveFile(file.c_str(), other.c_str()); }, FALSE,
       ERROR_ALREADY_EXISTS, true},
      {"copy onto itself", "", "", kNotOpen, [&] { return CopyFile(file.c_str(), file.c_str(), FALSE); },
       FALSE, ERROR_SHARING_VIOLATION, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mirt_test::WriteFile(file, kOld);
    mirt_test::WriteFile(other, kOld);
    if (!c.readOnly.empty()) {
      ASSERT_TRUE(SetFileAttributes(c.readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    HANDLE h = INVALID_HANDLE_VALUE;
    if (c.share != kNotOpen) {
      h = CreateFile(c.opened.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(INVALID_HANDLE_VALUE, h);
    }
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(c.ok, c.call());
    EXPECT_EQ(c.error, GetLastError());
    EXPECT_EQ(c.fileStays, std::filesystem::exists(file));
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (!c.readOnly.empty()) SetFileAttributes(c.readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove(P("moved.txt"));
  }
}

// The last errors of the common calls on missing names and past the end.
TEST_F(FileWindowsTest, MissingNamesAndSeeksPastTheEnd) {
  const std::string file = mirt_test::WriteFile(P("ten.txt"), "0123456789");
  const std::string missing = P("missing.txt"), inMissingFolder = P("none/x.txt");
  WIN32_FIND_DATA found;
  struct Case {
    const char* what;
    std::function<bool()> failed;
    DWORD error;
  } cases[] = {
      {"attributes of a missing file",
       [&] { return GetFileAttributes(missing.c_str()) == INVALID_FILE_ATTRIBUTES; }, ERROR_FILE_NOT_FOUND},
      {"attributes in a missing folder",
       [&] { return GetFileAttributes(inMissingFolder.c_str()) == INVALID_FILE_ATTRIBUTES; },
       ERROR_PATH_NOT_FOUND},
      {"find a missing file", [&] { return FindFirstFile(missing.c_str(), &found) == INVALID_HANDLE_VALUE; },
       ERROR_FILE_NOT_FOUND},
      {"find in a missing folder",
       [&] { return FindFirstFile(inMissingFolder.c_str(), &found) == INVALID_HANDLE_VALUE; },
       ERROR_PATH_NOT_FOUND},
      {"delete in a missing folder", [&] { return !DeleteFile(inMissingFolder.c_str()); },
       ERROR_PATH_NOT_FOUND},
      {"create new in a missing folder",
       [&] {
         return CreateFile(inMissingFolder.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr) ==
                INVALID_HANDLE_VALUE;
       },
       ERROR_PATH_NOT_FOUND},
      {"move a missing file", [&] { return !MoveFile(missing.c_str(), P("to.txt").c_str()); },
       ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.failed());
    EXPECT_EQ(c.error, GetLastError());
  }
  // A position past the end is allowed and leaves the size alone.
  HANDLE h = CreateFile(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_EQ(100u, SetFilePointer(h, 100, nullptr, FILE_BEGIN));
  EXPECT_EQ(DWORD(ERROR_SUCCESS), GetLastError());
  char buf[4];
  DWORD n = 7;
  EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(0u, n);
  EXPECT_EQ(10u, GetFileSize(h, nullptr));
  CloseHandle(h);
}

std::vector<std::string> Find(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATA fd;
  HANDLE h = FindFirstFile(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do names.push_back(fd.cFileName);
  while (FindNextFile(h, &fd));
  FindClose(h);
  return names;
}

// Trailing dots and blanks of a pattern are dropped, as Windows drops them
// from names; a dot after a pattern without one still asks for names
// without extension.
TEST_F(FileWindowsTest, FindPatternsWithTrailingDotsAndBlanks) {
  for (const char* n : {"a.txt", "b.TXT", "noext", ".hidden"}) mirt_test::WriteFile(P(n), "");
  using V = std::vector<std::string>;
  struct Case {
    const char* pattern;
    V names;
  } cases[] = {
      {"*.txt.", {"a.txt", "b.TXT"}}, {"*.txt ", {"a.txt", "b.TXT"}}, {"a.txt. .", {"a.txt"}},
      {"noext.", {"noext"}},          {"*. ", {".", "..", "noext"}},  {".*", {".", "..", ".hidden"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.names, Find(dir + "\\" + c.pattern)) << "[" << c.pattern << "]";
}

TEST_F(FileWindowsTest, ControlCharactersMakeAnInvalidName) {
  WIN32_FIND_DATA fd;
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFile("c:\\*.\n*", &fd));
  EXPECT_EQ(DWORD(ERROR_INVALID_NAME), GetLastError());
}

TEST_F(FileWindowsTest, TempFileNamesKeepTheCallersSeparators) {
  struct Case {
    std::string folder;
    std::string expected;
  } cases[] = {
      {dir, dir + "/t1.TMP"},
      {dir + "/", dir + "/t1.TMP"},
      {dir + "\\sub", dir + "\\sub\\t1.TMP"},
  };
  for (const Case& c : cases) {
    char name[MAX_PATH];
    ASSERT_EQ(1u, GetTempFileName(c.folder.c_str(), "t", 1, name));
    EXPECT_EQ(c.expected, std::string(name));
  }
  std::filesystem::create_directory(P("sub"));
  char made[MAX_PATH];
  ASSERT_NE(0u, GetTempFileName((dir + "\\sub").c_str(), "t", 0, made));
  EXPECT_EQ(0u, std::string(made).find(dir + "\\sub\\t"));
  std::string onDisk = std::string(made);
  std::replace(onDisk.begin(), onDisk.end(), '\\', '/');
  EXPECT_TRUE(std::filesystem::exists(onDisk));
}

}  // namespace
