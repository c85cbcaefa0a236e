// Registry calls in the cases where our store used to differ from Windows:
// string terminators, short buffers, closed keys, parent rights, and the
// result codes of odd arguments.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sys/registry.h"
#include "tests/platform/sys/sys_test_util.h"

namespace {

using sys_test::Bytes;

constexpr char kFill = '#';  // what a caller's buffer held before the call

class RegistryWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = sys_test::FreshSettings("regwin");
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyEx(HKEY_CURRENT_USER, "T", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
  }
  void TearDown() override { RegCloseKey(key); }
  std::string dir;
  HKEY key = nullptr;
};

// A value holds exactly the bytes it was set with, strings too: one set
// without its terminator reads back with a size that counts none, and, as
// on Windows, with the NUL it lacks (a list: the NULs ending its last
// string and the list) written after its bytes when the buffer has room.
// Both readers of value data alike.
TEST_F(RegistryWindowsTest, ValuesKeepExactlyTheBytesGivenAndStringsReadTerminated) {
  constexpr DWORD kRoom = 16;
  enum Reader { kQuery, kEnum };
  // Legend: the value's type and bytes, the bytes the buffer holds after
  // them (kFill untouched).
  struct Case {
    const char* what;
    DWORD type;
    std::string given;
    std::string after;
  } cases[] = {
      {"string without terminator", REG_SZ, "abc", Bytes("\0#")},
      {"string whole", REG_SZ, Bytes("abc\0"), "##"},
      {"expandable without terminator", REG_EXPAND_SZ, "%X%", Bytes("\0#")},
      {"expandable whole", REG_EXPAND_SZ, Bytes("%X%\0"), "##"},
      {"list one NUL short", REG_MULTI_SZ, Bytes("a\0b\0"), Bytes("\0#")},
      {"list without any end", REG_MULTI_SZ, Bytes("a\0b"), Bytes("\0\0#")},
      {"list whole", REG_MULTI_SZ, Bytes("a\0b\0\0"), "##"},
      {"binary", REG_BINARY, "abc", "##"},
      {"empty string", REG_SZ, "", "##"},
  };
  for (const Case& c : cases) {
    for (Reader reader : {kQuery, kEnum}) {
      SCOPED_TRACE(testing::Message()
                   << c.what << (reader == kQuery ? ", RegQueryValueEx" : ", RegEnumValue"));
      ASSERT_EQ(ERROR_SUCCESS,
                RegSetValueEx(key, "v", 0, c.type, reinterpret_cast<const BYTE*>(c.given.data()),
                              DWORD(c.given.size())));
      char buf[kRoom];
      std::memset(buf, kFill, sizeof buf);
      DWORD type = 0, size = sizeof buf;
      if (reader == kQuery) {
        ASSERT_EQ(ERROR_SUCCESS,
                  RegQueryValueEx(key, "v", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size));
      } else {
        char name[8];
        DWORD nameCount = sizeof name;
        ASSERT_EQ(ERROR_SUCCESS, RegEnumValue(key, 0, name, &nameCount, nullptr, &type,
                                              reinterpret_cast<BYTE*>(buf), &size));
      }
      EXPECT_EQ(c.type, type);
      ASSERT_EQ(c.given.size(), size);
      EXPECT_EQ(c.given + c.after, std::string(buf, size + c.after.size()));
    }
    DWORD longest = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, &longest, nullptr, nullptr));
    EXPECT_EQ(c.given.size(), longest);
  }
}

// Reading a string value into buffers of each size: the size needed with
// no buffer, nothing written into one too small, the bytes as stored (also
// those of a stored file's string without terminator, with its NUL after
// them where there is room) into one that fits.
TEST_F(RegistryWindowsTest, QueryIntoBuffersOfEachSize) {
  mirt_test::WriteFile(dir + "/HKEY_CURRENT_USER.reg",
                       "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Old]\r\n\"raw\"=hex(1):61,62,63\r\n"
                       "\"text\"=\"abc\"\r\n");
  plat::ReloadRegistry();
  HKEY old;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Old", 0, KEY_READ, &old));
  // legend: value, buffer size (0 with no buffer), result, size after, buffer after
  struct Case {
    const char* value;
    DWORD room;
    LONG rc;
    DWORD size;
    std::string bytes;
  } cases[] = {
      {"raw", 0, ERROR_SUCCESS, 3, ""},
      {"raw", 2, ERROR_MORE_DATA, 3, "##"},
      {"raw", 3, ERROR_SUCCESS, 3, "abc"},
      {"raw", 4, ERROR_SUCCESS, 3, Bytes("abc\0")},
      {"raw", 8, ERROR_SUCCESS, 3, Bytes("abc\0####")},
      {"text", 0, ERROR_SUCCESS, 4, ""},
      {"text", 3, ERROR_MORE_DATA, 4, "###"},
      {"text", 4, ERROR_SUCCESS, 4, Bytes("abc\0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " into " << c.room);
    char buf[8];
    std::memset(buf, kFill, sizeof buf);
    DWORD size = c.room;
    EXPECT_EQ(c.rc, RegQueryValueEx(old, c.value, nullptr, nullptr,
                                    c.room ? reinterpret_cast<BYTE*>(buf) : nullptr, &size));
    EXPECT_EQ(c.size, size);
    EXPECT_EQ(c.bytes, std::string(buf, c.room));
  }
  RegCloseKey(old);
}

// Calls on a closed key or a handle that never was one give
// ERROR_INVALID_HANDLE, before any check of the path they name.
TEST_F(RegistryWindowsTest, ClosedAndInvalidKeys) {
  HKEY closed;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "T", 0, KEY_ALL_ACCESS, &closed));
  ASSERT_EQ(ERROR_SUCCESS, RegCloseKey(closed));
  const HKEY kNever = reinterpret_cast<HKEY>(0x7654);
  constexpr auto kBadPath = "\\Sub";
  const BYTE kData[] = {1};
  for (HKEY h : {closed, kNever}) {
    SCOPED_TRACE(h == closed ? "closed" : "never opened");
    HKEY out;
    char name[8];
    DWORD count = sizeof name, size = sizeof name;
    struct Case {
      const char* call;
      LONG rc;
    } cases[] = {
        {"open", RegOpenKeyEx(h, "Sub", 0, KEY_READ, &out)},
        {"open a bad path", RegOpenKeyEx(h, kBadPath, 0, KEY_READ, &out)},
        {"create", RegCreateKeyEx(h, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr)},
        {"create a bad path",
         RegCreateKeyEx(h, kBadPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr)},
        {"query", RegQueryValueEx(h, "v", nullptr, nullptr, nullptr, &size)},
        {"set", RegSetValueEx(h, "v", 0, REG_BINARY, kData, sizeof kData)},
        {"delete value", RegDeleteValue(h, "v")},
        {"delete key", RegDeleteKey(h, "Sub")},
        {"delete a bad path", RegDeleteKey(h, kBadPath)},
        {"enumerate keys", RegEnumKeyEx(h, 0, name, &count, nullptr, nullptr, nullptr, nullptr)},
        {"enumerate values", RegEnumValue(h, 0, name, &count, nullptr, nullptr, nullptr, nullptr)},
        {"information", RegQueryInfoKey(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr)},
        {"flush", RegFlushKey(h)},
        {"close", RegCloseKey(h)},
    };
    for (const Case& c : cases) EXPECT_EQ(ERROR_INVALID_HANDLE, c.rc) << c.call;
  }
}

// Too small a buffer: the type and the data size needed are given, the
// name and its length are left alone.
TEST_F(RegistryWindowsTest, EnumValueWithShortBuffers) {
  const std::string kData = Bytes("value\0");
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, "LongName", 0, REG_SZ,
                                         reinterpret_cast<const BYTE*>(kData.data()), DWORD(kData.size())));
  struct Case {
    const char* what;
    DWORD nameRoom, dataRoom;
  } cases[] = {{"short name", 4, 32}, {"short data", 32, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char name[32], data[32];
    std::memset(name, kFill, sizeof name);
    DWORD nameCount = c.nameRoom, type = 0, size = c.dataRoom;
    EXPECT_EQ(ERROR_MORE_DATA,
              RegEnumValue(key, 0, name, &nameCount, nullptr, &type, reinterpret_cast<BYTE*>(data), &size));
    EXPECT_EQ(DWORD(REG_SZ), type);
    EXPECT_EQ(kData.size(), size);
    EXPECT_EQ(c.nameRoom, nameCount);
    EXPECT_EQ(kFill, name[0]);
  }
}

TEST_F(RegistryWindowsTest, CreateDoesNotCheckTheParentsRights) {
  HKEY notifyOnly, child;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "T", 0, KEY_NOTIFY, &notifyOnly));
  DWORD disposition = 0;
  EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyEx(notifyOnly, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child,
                                          &disposition));
  EXPECT_EQ(DWORD(REG_CREATED_NEW_KEY), disposition);
  RegCloseKey(child);
  RegCloseKey(notifyOnly);
}

TEST_F(RegistryWindowsTest, QueryResultsOfOddArguments) {
  DWORD size = 77;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueEx(key, "missing", nullptr, nullptr, nullptr, &size));
  EXPECT_EQ(0u, size);
  // One variable for the type and the size: the size is what it holds after.
  DWORD number = 0x12345678;
  ASSERT_EQ(ERROR_SUCCESS,
            RegSetValueEx(key, "n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number));
  DWORD both = sizeof number;
  DWORD out = 0;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "n", nullptr, &both, reinterpret_cast<BYTE*>(&out), &both));
  EXPECT_EQ(sizeof number, both);
  EXPECT_EQ(number, out);
}

TEST_F(RegistryWindowsTest, OpenResultsOfOddArguments) {
  HKEY const kUntouched = reinterpret_cast<HKEY>(0x1234);
  struct Case {
    const char* what;
    HKEY parent;
    const char* subKey;
    LONG rc;
    HKEY result;  // kUntouched: left as it was; nullptr: any new handle
  } cases[] = {
      {"no parent", nullptr, "T", ERROR_INVALID_HANDLE, kUntouched},
      {"leading backslash", HKEY_CURRENT_USER, "\\T", ERROR_BAD_PATHNAME, nullptr},
      {"classes root, NULL", HKEY_CLASSES_ROOT, nullptr, ERROR_SUCCESS, HKEY_CLASSES_ROOT},
      {"classes root, empty", HKEY_CLASSES_ROOT, "", ERROR_SUCCESS, HKEY_CLASSES_ROOT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HKEY result = kUntouched;
    EXPECT_EQ(c.rc, RegOpenKey(c.parent, c.subKey, &result));
    if (c.result) {
      EXPECT_EQ(c.result, result);
    }
    result = kUntouched;
    EXPECT_EQ(c.rc, RegOpenKeyEx(c.parent, c.subKey, 0, KEY_READ, &result));
    if (c.result) {
      EXPECT_EQ(c.result, result);
    }
  }
}

// A subkey name starting with "\\" is a bad path for every call that
// names a subkey, and nothing happens to the key it would otherwise name.
TEST_F(RegistryWindowsTest, ALeadingBackslashIsABadPathEverywhere) {
  constexpr auto kBadPath = "\\T";
  HKEY t;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKey(key, "T", &t));
  RegCloseKey(t);
  ASSERT_EQ(ERROR_SUCCESS, RegSetValue(key, "T", REG_SZ, "kept", 0));
  char text[16] = {};
  LONG size = sizeof text;
  EXPECT_EQ(ERROR_BAD_PATHNAME, RegQueryValue(key, kBadPath, text, &size));
  EXPECT_EQ(ERROR_BAD_PATHNAME, RegDeleteKey(key, kBadPath));
  EXPECT_EQ(ERROR_BAD_PATHNAME, RegSetValue(key, kBadPath, REG_SZ, "x", 0));
  size = sizeof text;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValue(key, "T", text, &size));
  EXPECT_STREQ(text, "kept");
}

// The class-name buffer: too small gives ERROR_MORE_DATA and the class's
// length without its terminator; the longest names in characters, the
// longest data in bytes.
TEST_F(RegistryWindowsTest, QueryInfoKeyClassBufferAndLongestNames) {
  constexpr auto kClass = "Cls";
  HKEY child;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(key, "C", 0, const_cast<LPSTR>(kClass), 0, KEY_ALL_ACCESS, nullptr,
                                          &child, nullptr));
  struct Case {
    bool withBuffer;
    DWORD room;
    LONG rc;
    DWORD count;
  } cases[] = {{true, 3, ERROR_MORE_DATA, 3}, {true, 4, ERROR_SUCCESS, 3}, {false, 0, ERROR_SUCCESS, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    char buf[8] = {};
    DWORD count = c.room;
    EXPECT_EQ(c.rc, RegQueryInfoKey(child, c.withBuffer ? buf : nullptr, &count, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(c.count, count);
  }
  char buf[8];
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryInfoKey(child, buf, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(child);
  // The parent's longest subkey name, class and value name: characters
  // without the terminator.
  constexpr auto kValueName = "LongName";
  const BYTE kData[] = {1, 2};
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, kValueName, 0, REG_BINARY, kData, sizeof kData));
  DWORD maxSubKey = 0, maxClass = 0, maxValueName = 0, maxValue = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, &maxSubKey, &maxClass,
                                           nullptr, &maxValueName, &maxValue, nullptr, nullptr));
  EXPECT_EQ(1u, maxSubKey);
  EXPECT_EQ(std::strlen(kClass), maxClass);
  EXPECT_EQ(std::strlen(kValueName), maxValueName);
  EXPECT_EQ(sizeof kData, maxValue);
}

}  // namespace
