// The application profile in the registry and in its INI file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/sys/inifile.h"
#include "platform/sys/profile.h"
#include "platform/sys/profile_entry.h"
#include "tests/platform/sys/sys_test_util.h"

namespace {

// Each test runs twice, from the instantiation at the end of the file. With the parameter true the
// profile has a registry key and writes to HKEY_CURRENT_USER. With false it has none and writes to
// TestApp.ini in the fresh settings folder.
class ProfileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    dir = sys_test::FreshSettings("profile");
    plat::Profile& p = plat::Profile::App();
    p.SetAppName("TestApp");
    p.SetProfileName(nullptr);
    // The registry test opens Software\Maker\TestApp\Views, so the key set here and the app name
    // set above together form the registry path.
    p.SetRegistryKey(GetParam() ? "Maker" : nullptr);
  }
  // App() returns one shared profile, so clearing the key here keeps one test's registry mode from
  // reaching the next test's SetUp state.
  void TearDown() override { plat::Profile::App().SetRegistryKey(nullptr); }
  std::string dir;
};

TEST_P(ProfileTest, RoundTripsAndDeletes) {
  plat::Profile& p = plat::Profile::App();
  // 5000 characters check that long text comes back whole, not cut at some buffer size.
  std::string longText(5000, 'x');
  EXPECT_TRUE(p.WriteProfileString("Sec", "Text", longText.c_str()));
  EXPECT_TRUE(p.WriteProfileInt("Sec", "Int", -5));
  const BYTE bin[] = {0x00, 0x1F, 0xF1, 0xFF};
  EXPECT_TRUE(p.WriteProfileBinary("Sec", "Bin", bin, sizeof bin));
  EXPECT_TRUE(p.WriteProfileString("", "Top", "level"));

  EXPECT_EQ(longText, std::string(p.GetProfileString("Sec", "Text")));
  // GetProfileInt returns UINT, so -5 comes back as its unsigned bit pattern.
  EXPECT_EQ(static_cast<UINT>(-5), p.GetProfileInt("Sec", "Int", 0));
  EXPECT_EQ(9u, p.GetProfileInt("Sec", "Missing", 9));
  EXPECT_EQ("dflt", std::string(p.GetProfileString("Nope", "x", "dflt")));
  EXPECT_EQ("level", std::string(p.GetProfileString("", "Top")));
  BYTE* data = nullptr;
  UINT size = 0;
  ASSERT_TRUE(p.GetProfileBinary("Sec", "Bin", &data, &size));
  // The caller takes ownership of the buffer that GetProfileBinary returns; here it is released
  // with delete[] when the test ends.
  std::unique_ptr<BYTE[]> owned(data);
  ASSERT_EQ(sizeof bin, size);
  EXPECT_EQ(0, std::memcmp(bin, data, size));
  // A missing entry fails and sets data back to null, which the next line checks. The earlier
  // buffer is still held by `owned`.
  EXPECT_FALSE(p.GetProfileBinary("Sec", "Missing", &data, &size));
  EXPECT_EQ(nullptr, data);

  // A null value deletes the one entry, so the default "gone" is read next.
  EXPECT_TRUE(p.WriteProfileString("Sec", "Text", nullptr));
  EXPECT_EQ("gone", std::string(p.GetProfileString("Sec", "Text", "gone")));
  // A null entry name deletes the whole section, so "Int" falls back to its default of 4.
  EXPECT_TRUE(p.WriteProfileString("Sec", nullptr, nullptr));
  EXPECT_EQ(4u, p.GetProfileInt("Sec", "Int", 4));
}

TEST_P(ProfileTest, StorageLocation) {
  plat::Profile& p = plat::Profile::App();
  p.WriteProfileInt("Views", "Bar", 1);
  if (GetParam()) {
    HKEY k;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Maker\\TestApp\\Views", 0, KEY_READ, &k));
    DWORD type = 0, v = 0, size = 4;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(k, "Bar", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size));
    EXPECT_EQ(REG_DWORD, static_cast<int>(type));
    RegCloseKey(k);
    // In registry mode nothing reaches the INI file, so reading it gives empty text.
    EXPECT_FALSE(mirt_test::ReadFile(dir + "/TestApp.ini").size());
  } else {
    // The exact bytes are checked, including the section header and the CRLF line ends.
    EXPECT_EQ("[Views]\r\nBar=1\r\n", mirt_test::ReadFile(dir + "/TestApp.ini"));
    const BYTE bin[] = {0x1F};
    p.WriteProfileBinary("Views", "B", bin, 1);
    char buf[8];
    // The bare file name reaches the same TestApp.ini that the profile wrote, so this reads the
    // raw text stored for the binary entry.
    GetPrivateProfileString("Views", "B", "", buf, sizeof buf, "TestApp.ini");
    // Traced for 0x1F: the low nibble 15 gives 'A'+15 = 'P', then the high nibble 1 gives 'B'.
    EXPECT_STREQ("PB", buf);  // low nibble first, each as 'A' + nibble
  }
}

TEST_P(ProfileTest, ASectionReaderReadsWhatTheProfileReads) {
  plat::Profile& p = plat::Profile::App();
  p.WriteProfileString("List", "1", "first.c");
  p.WriteProfileInt("List", "Line1", 12);
  p.WriteProfileString("List", "2", "second.c");
  plat::Profile::SectionReader list(p, "List");
  EXPECT_EQ("first.c", std::string(list.GetProfileString("1")));
  EXPECT_EQ(12u, list.GetProfileInt("Line1", 0));
  EXPECT_EQ("second.c", std::string(list.GetProfileString("2", "none")));
  // With no default given, a missing entry reads as empty text.
  EXPECT_EQ("", std::string(list.GetProfileString("3")));
  EXPECT_EQ("none", std::string(list.GetProfileString("3", "none")));
  EXPECT_EQ(7u, list.GetProfileInt("Line2", 7));
  // A value written while the reader lives is read.
  p.WriteProfileString("List", "3", "third.c");
  // The reader returns the value written after it was made, not a copy taken when it was built.
  EXPECT_EQ("third.c", std::string(list.GetProfileString("3")));
  // A reader over a section that does not exist returns the defaults it is given.
  plat::Profile::SectionReader missing(p, "NoSuchSection");
  EXPECT_EQ("dflt", std::string(missing.GetProfileString("1", "dflt")));
  EXPECT_EQ(3u, missing.GetProfileInt("1", 3));
}

// What an entry read as a number holds: in the registry by its kind, in a
// profile file (text only) by its text.
TEST_P(ProfileTest, AnEntryReadAsANumberIsNoneANumberOrNot) {
  using Kind = plat::ProfileNumberKind;
  plat::Profile& p = plat::Profile::App();
  const bool registry = GetParam();
  const BYTE bytes[] = {1, 2};
  p.WriteProfileInt("Sec", "Int", -12);
  p.WriteProfileString("Sec", "Digits", "14");
  p.WriteProfileString("Sec", "Word", "big");
  p.WriteProfileString("Sec", "Empty", "");
  p.WriteProfileBinary("Sec", "Bytes", bytes, sizeof bytes);
  // Legend: the entry; what it holds in the registry, in a profile file.
  struct Case {
    const char* entry;
    Kind inRegistry, inFile;
  };
  // The registry keeps each value's type, so the string "14" is not a number there, while the file
  // holds only text and "14" parses as one. An empty string is a value in the registry but counts
  // as no entry in the file.
  const Case cases[] = {
      {"Missing", Kind::kNone, Kind::kNone},        {"Int", Kind::kNumber, Kind::kNumber},
      {"Digits", Kind::kNotANumber, Kind::kNumber}, {"Word", Kind::kNotANumber, Kind::kNotANumber},
      {"Empty", Kind::kNotANumber, Kind::kNone},    {"Bytes", Kind::kNotANumber, Kind::kNotANumber},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::KindOfProfileNumber("Sec", c.entry), registry ? c.inRegistry : c.inFile) << c.entry;
}

// The name generator adds the suffix Registry or IniFile to each test's name, so a failure shows
// which storage it came from.
INSTANTIATE_TEST_SUITE_P(Storage, ProfileTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Registry" : "IniFile"; });

}  // namespace
