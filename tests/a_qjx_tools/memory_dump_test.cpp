/*
 * Tests WriteMemoryDump, which writes a range of the board's memory to a text file. Each line
 * begins with CRLF, optionally followed by an eight-digit address and a colon, and each byte is
 * written as two hex digits and a space. A trailer of asterisks and "Memory dump: X hex to Y hex"
 * closes the file. The dump reads the memory in blocks through qj8_read_ram and reports (done,
 * total) to a callback, whose false cancels the dump. The results Written, ReadError, Cancelled
 * and FileError are each produced here; a cancel or a full disk leaves an existing file as it was.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "a_qjx/memory_dump.h"
#include "tests/a_qjx/family_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_support.h"

namespace {

constexpr uint16_t kTesseraBoard = 0;
constexpr WORD kTesseraType = 8;
constexpr DWORD kDumpAt = 0x20000;

class MemoryDumpTest : public FamilyTest {
 protected:
  // Selects board 0 of type 8 on each call and returns its family.
  CBoardFamily& Family() { return Select(kTesseraType, kTesseraBoard); }
  std::string Path() const { return dir + "/dump.txt"; }
};

TEST_F(MemoryDumpTest, LinesStartWithCrLfAndTheirAddress) {
  CBoardFamily& f = Family();
  for (DWORD i = 0; i < 32; ++i) board(kTesseraBoard).memory.Write8(kDumpAt + i, BYTE(i));
  // The stop is inclusive, so kDumpAt + 31 dumps 32 bytes in two lines of 16.
  const MemoryDumpRequest request{kDumpAt, kDumpAt + 31, 16, DumpAddresses::Write};
  ASSERT_EQ(WriteMemoryDump(f, Path().c_str(), request), DumpResult::Written);
  constexpr auto kExpected =
      "\r\n00020000: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F "
      "\r\n00020010: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F "
      "\r\n***************************\r\nMemory dump: 20000 hex to 2001F hex";
  EXPECT_EQ(mirt_test::ReadFile(Path()), kExpected);
}

TEST_F(MemoryDumpTest, WithoutAddressesOneByteALine) {
  CBoardFamily& f = Family();
  board(kTesseraBoard).memory.Write8(kDumpAt, 0xAB);
  board(kTesseraBoard).memory.Write8(kDumpAt + 1, 0x01);
  const MemoryDumpRequest request{kDumpAt, kDumpAt + 1, 1, DumpAddresses::Omit};
  ASSERT_EQ(WriteMemoryDump(f, Path().c_str(), request), DumpResult::Written);
  EXPECT_EQ(mirt_test::ReadFile(Path()),
            "\r\nAB \r\n01 \r\n***************************\r\nMemory dump: 20000 hex to 20001 hex");
}

TEST_F(MemoryDumpTest, LargeRangesAreReadInBlocks) {
  // A megabyte is read block by block, never all at once, and every byte
  // lands in the file.
  constexpr DWORD kRange = 0x100000;
  constexpr int kLineSize = 0x1000;
  CBoardFamily& f = Family();
  board(kTesseraBoard).memory.Write8(kDumpAt + kRange - 1, 0x5A);
  const MemoryDumpRequest request{kDumpAt, kDumpAt + kRange - 1, kLineSize, DumpAddresses::Omit};
  ASSERT_EQ(WriteMemoryDump(f, Path().c_str(), request), DumpResult::Written);
  // Results gives one entry per qj8_read_ram call: each must be 0, and there must be more than one
  // call.
  for (long long count : Results("qj8_read_ram")) EXPECT_EQ(count, 0);  // every read succeeded
  EXPECT_GT(Results("qj8_read_ram").size(), 1u);
  const std::string text = mirt_test::ReadFile(Path());
  constexpr size_t kLines = kRange / kLineSize;
  const std::string trailer = "\r\n***************************\r\nMemory dump: 20000 hex to 11FFFF hex";
  // 0x100 lines of 0x1000 bytes: 2 characters of CRLF per line, plus 3 per byte, plus the trailer.
  EXPECT_EQ(text.size(), kLines * 2 + kRange * 3 + trailer.size());
  EXPECT_EQ(text.substr(text.size() - trailer.size() - 3), "5A " + trailer);
}

TEST_F(MemoryDumpTest, AReadErrorEndsTheDumpWithoutTrailer) {
  CBoardFamily& f = Family();
  // The fault makes a qj8_read_ram call fail, so the dump stops before writing its trailer.
  sim().Faults().Add({"qj8_read_ram", 2, 0x26, 1});
  const MemoryDumpRequest request{kDumpAt, kDumpAt + 15, 16, DumpAddresses::Omit};
  EXPECT_EQ(WriteMemoryDump(f, Path().c_str(), request), DumpResult::ReadError);
  EXPECT_EQ(mirt_test::ReadFile(Path()).find("Memory dump"), std::string::npos);
  EXPECT_FALSE(BoxTexts().empty());  // the driver error was shown
}

// A long dump tells its progress block by block; a cancel stops it and
// leaves no half file behind: the file is as it was.
TEST_F(MemoryDumpTest, ProgressIsToldAndACancelLeavesTheFileAsItWas) {
  constexpr DWORD kRange = 0x10000;
  CBoardFamily& f = Family();
  const MemoryDumpRequest request{kDumpAt, kDumpAt + kRange - 1, 16, DumpAddresses::Omit};
  std::vector<uint64_t> told;
  ASSERT_EQ(WriteMemoryDump(f, Path().c_str(), request,
                            [&](uint64_t done, uint64_t total) {
                              EXPECT_EQ(total, kRange);
                              told.push_back(done);
                              return true;
                            }),
            DumpResult::Written);
  ASSERT_GT(told.size(), 1u);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  // Progress is told before each block and not after the last, so the last value stays below the
  // range.
  EXPECT_LT(told.back(), kRange);

  const std::string whole = mirt_test::ReadFile(Path());
  for (const std::string& path : {Path(), dir + "/new.txt"}) {
    int calls = 0;
    // ++calls < 2 allows the first report and cancels at the second, whether or not the file
    // existed before.
    EXPECT_EQ(WriteMemoryDump(f, path.c_str(), request, [&](uint64_t, uint64_t) { return ++calls < 2; }),
              DumpResult::Cancelled);
    EXPECT_EQ(calls, 2);
  }
  EXPECT_EQ(mirt_test::ReadFile(Path()), whole);
  EXPECT_FALSE(std::filesystem::exists(dir + "/new.txt"));
}

// A dump that runs out of space is a file error and keeps the old file.
TEST_F(MemoryDumpTest, ADumpOnAFullDiskKeepsTheOldFile) {
  CBoardFamily& f = Family();
  mirt_test::WriteFile(Path(), "old dump");
  const MemoryDumpRequest request{kDumpAt, kDumpAt + 0x10000 - 1, 16, DumpAddresses::Write};
  {
    // Each line with an address takes 2 + 10 + 48 = 60 bytes, so 4096 lines need 245760 bytes, far
    // past the 64 KiB limit.
    mirt_test::FileSizeLimit full(64 * 1024);
    EXPECT_EQ(WriteMemoryDump(f, Path().c_str(), request), DumpResult::FileError);
  }
  EXPECT_EQ(mirt_test::ReadFile(Path()), "old dump");
}

TEST_F(MemoryDumpTest, AFileThatCannotBeMadeIsAFileError) {
  CBoardFamily& f = Family();
  const MemoryDumpRequest request{kDumpAt, kDumpAt, 1, DumpAddresses::Omit};
  // A file in a folder that does not exist, and an empty path, both fail as file errors.
  EXPECT_EQ(WriteMemoryDump(f, (dir + "/missing/dump.txt").c_str(), request), DumpResult::FileError);
  EXPECT_EQ(WriteMemoryDump(f, "", request), DumpResult::FileError);
}

}  // namespace
