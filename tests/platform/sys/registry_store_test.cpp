// The registry's files: the text format, damaged files, failed writes,
// the serial ports key, concurrent use.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/msgbox.h"
#include "platform/sys/reg_file_format.h"
#include "platform/sys/registry.h"
#include "platform/sys/settings_notices.h"
#include "tests/platform/sys/sys_test_util.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/no_access_override.h"

namespace {

using plat::regfile::Parse;

// Returns the value's text, or the marker "<no key>" when the key cannot be opened and "<no
// value>" when the query fails. The buffer is zeroed so data shorter than 256 bytes ends within
// it.
std::string Query(HKEY root, const char* path, const char* name) {
  HKEY k;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
  char buf[256] = {};
  DWORD size = sizeof buf;
  LONG rc = RegQueryValueEx(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(k);
  return rc == ERROR_SUCCESS ? std::string(buf) : "<no value>";
}

TEST(RegFileFormat, ReadsContinuedHexAndAllLineEnds) {
  // The input mixes CRLF, LF and a bare CR (before @=), a hex list continued with a backslash,
  // spaces around '=', a comment line and a hex(7) value.
  std::string text =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\n\"B\"=hex:01,02,\\\r\n  03\r@=\"d\"\n"
      "\"Dw\" = dword:ff\n; comment\n[HKEY_CURRENT_USER\\A\\C]\r\n\"M\"=hex(7):61,00,00\n";
  auto r = Parse(text);
  EXPECT_TRUE(r.errors.empty()) << r.errors[0];
  ASSERT_EQ(2u, r.keys.size());
  ASSERT_EQ(3u, r.keys[0].values.size());
  // The hex list 01,02 continued on the next line with 03 joins into one three-byte value.
  EXPECT_EQ(std::string("\1\2\3"), r.keys[0].values[0].data);
  // @ stands for the key's default value, which is parsed with an empty name.
  EXPECT_EQ("", r.keys[0].values[1].name);
  // dword:ff is stored as four little-endian bytes: ff 00 00 00.
  EXPECT_EQ(std::string("\xff\0\0\0", 4), r.keys[0].values[2].data);
  EXPECT_EQ(7u, r.keys[1].values[0].type);
}

TEST(RegFileFormat, BadLinesAreReportedAndSkipped) {
  struct Case {
    const char* line;
  } cases[] = {
      {"\"unterminated=\"x\""},
      {"\"a\"=dword:123456789"},
      {"\"a\"=hex:0g"},
      {"\"a\"=hex(zz):00"},
      {"\"a\"=\"text\" trailing"},
      {"garbage"},
      {"\"a\"=unknown:1"},
      {"[unclosed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The line numbers run REGEDIT4 = 1, [K] = 2, ok1 = 3, and then the case's line = 4.
    auto r = Parse(std::string("REGEDIT4\n[K]\n\"ok1\"=dword:1\n") + c.line + "\n[K2]\n\"ok2\"=\"x\"\n");
    EXPECT_EQ(1u, r.errors.size());
    EXPECT_NE(std::string::npos, r.errors.at(0).find("line 4"));
    ASSERT_FALSE(r.keys.empty());
    EXPECT_EQ("ok1", r.keys.front().values.at(0).name);
    // The value before the bad line and the key after it both survive, so one bad line costs only
    // itself.
    EXPECT_EQ("ok2", r.keys.back().values.at(0).name);
  }
}

class RegistryStoreTest : public ::testing::Test {
 protected:
  // Each test starts from an empty settings folder, whose path `dir` holds. Hive files in it are
  // named <root>.reg.
  void SetUp() override { dir = sys_test::FreshSettings("store"); }
  std::string dir;
};

// The person is told in a box, once, that settings were reset and where
// the old file is kept.
TEST_F(RegistryStoreTest, DamagedFileIsToldOnTheDisplay) {
  const std::string file = dir + "/HKEY_CURRENT_USER.reg";
  // dword:zz cannot be parsed, which marks the file as damaged.
  mirt_test::WriteFile(file, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Good]\r\n\"a\"=dword:zz\r\n");
  plat::ReloadRegistry();
  plat::ClearMessageBoxRecords();
  testing::internal::CaptureStderr();
  // The second query checks that the box is shown once, not on every read of the hive.
  EXPECT_EQ("<no value>", Query(HKEY_CURRENT_USER, "Good", "a"));
  EXPECT_EQ("<no value>", Query(HKEY_CURRENT_USER, "Good", "a"));
  // Standard error is captured only to keep the damage report out of the test output, and then
  // dropped.
  testing::internal::GetCapturedStderr();
  const auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "The settings file " + file +
                " was damaged: the settings that could not be read are reset to their defaults. "
                "The old file is kept as " +
                file + ".bad.");
}

TEST_F(RegistryStoreTest, DamagedFileKeepsTheRestAndABackup) {
  std::string file = dir + "/HKEY_CURRENT_USER.reg";
  std::string damaged =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Good]\r\n\"a\"=\"1\"\r\n\"b\"=dword:zz\r\n"
      "\x01\x02 binary junk\r\n[HKEY_LOCAL_MACHINE\\Wrong]\r\n\"w\"=\"x\"\r\n"
      "[HKEY_CURRENT_USER\\Good\\Later]\r\n\"c\"=\"3\"\r\n";
  mirt_test::WriteFile(file, damaged);
  plat::ReloadRegistry();
  // Standard error is captured after the reload, yet the report appears, so the file is read at
  // the first query.
  testing::internal::CaptureStderr();
  EXPECT_EQ("1", Query(HKEY_CURRENT_USER, "Good", "a"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("damaged"));
  EXPECT_NE(std::string::npos, err.find("line 5"));
  EXPECT_EQ("3", Query(HKEY_CURRENT_USER, "Good\\Later", "c"));
  EXPECT_EQ("<no value>", Query(HKEY_CURRENT_USER, "Good", "b"));
  // The backup holds the damaged file's bytes unchanged.
  EXPECT_EQ(damaged, mirt_test::ReadFile(file + ".bad"));
  // A later write keeps every readable key.
  ASSERT_EQ(ERROR_SUCCESS, RegSetValue(HKEY_CURRENT_USER, "New", REG_SZ, "n", 0));
  plat::ReloadRegistry();
  // After a reload from the rewritten file, both the key that followed the damage and the new key
  // read back.
  EXPECT_EQ("3", Query(HKEY_CURRENT_USER, "Good\\Later", "c"));
  EXPECT_EQ("n", Query(HKEY_CURRENT_USER, "New", ""));
}

TEST_F(RegistryStoreTest, FailedWriteLeavesTheOldFileWhole) {
  ASSERT_EQ(ERROR_SUCCESS, RegSetValue(HKEY_CURRENT_USER, "Kept", REG_SZ, "old", 0));
  std::string file = dir + "/HKEY_CURRENT_USER.reg";
  std::string before = mirt_test::ReadFile(file);
  {
    // (Standard error is not captured here: the limit would cut it too.)
    mirt_test::FileSizeLimit limit(before.size() + 10);
    // The result is not checked here; the failure is checked on the flush that follows.
    RegSetValue(HKEY_CURRENT_USER, "Kept", REG_SZ, std::string(100, 'n').c_str(), 0);
    EXPECT_NE(ERROR_SUCCESS, RegFlushKey(HKEY_CURRENT_USER));
  }
  // The failed write leaves the earlier file byte for byte as it was.
  EXPECT_EQ(before, mirt_test::ReadFile(file));
  EXPECT_EQ(ERROR_SUCCESS, RegFlushKey(HKEY_CURRENT_USER));  // still pending, written now
  plat::ReloadRegistry();
  // The change that could not be written stayed in memory and reached the file by the later flush.
  EXPECT_EQ(std::string(100, 'n'), Query(HKEY_CURRENT_USER, "Kept", ""));
}

TEST_F(RegistryStoreTest, SerialPortsAndPortMapping) {
  std::string dev = mirt_test::MakeTempDir("dev");
  // Of these names, only ttyS0, ttyS1, ttyUSB0 and ttyACM2 become entries; ttySX, tty0 and console
  // do not, which gives the count of 4 checked below.
  for (const char* n : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM2", "ttySX", "tty0", "console"})
    mirt_test::WriteFile(dev + "/" + n, "");
  plat::RefreshSerialCommKey(dev);
  const char* key = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
  // The mapping traced: ttyS0 gives Serial0 as COM1, ttyS1 gives Serial1 as COM2, ttyUSB0 gives
  // USBSER000 as COM3, and ttyACM2 gives USBACM002 as COM4.
  EXPECT_EQ("COM1", Query(HKEY_LOCAL_MACHINE, key, "\\Device\\Serial0"));
  EXPECT_EQ("COM2", Query(HKEY_LOCAL_MACHINE, key, "\\Device\\Serial1"));
  EXPECT_EQ("COM3", Query(HKEY_LOCAL_MACHINE, key, "\\Device\\USBSER000"));
  EXPECT_EQ("COM4", Query(HKEY_LOCAL_MACHINE, key, "\\Device\\USBACM002"));
  HKEY k;
  RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &k);
  DWORD values = 0;
  RegQueryInfoKey(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                  nullptr);
  RegCloseKey(k);
  EXPECT_EQ(4u, values);

  EXPECT_EQ("/dev/ttyUSB0", plat::ComPortDevicePath("COM3"));
  EXPECT_EQ("/dev/ttyS1", plat::ComPortDevicePath("\\\\.\\com2"));
  EXPECT_EQ("", plat::ComPortDevicePath("COM9"));
  // An entry under SOFTWARE\mirt2\Ports overrides the device path for that port.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\mirt2\\Ports", 0, nullptr, 0,
                                          KEY_ALL_ACCESS, nullptr, &k, nullptr));
  const char pty[] = "/dev/pts/7";
  // sizeof pty includes the terminating zero, as REG_SZ data does.
  RegSetValueEx(k, "COM3", 0, REG_SZ, reinterpret_cast<const BYTE*>(pty), sizeof pty);
  RegCloseKey(k);
  EXPECT_EQ("/dev/pts/7", plat::ComPortDevicePath("COM3"));
  // The hardware key is never written to the file.
  EXPECT_EQ(std::string::npos, mirt_test::ReadFile(dir + "/HKEY_LOCAL_MACHINE.reg").find("SERIALCOMM"));
}

TEST_F(RegistryStoreTest, ConcurrentWritersLoseNothing) {
  // The batch is held while all the threads write, so their changes are written together when it
  // ends.
  plat::RegistryWriteBatch batch;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) {
        std::string path = "Threads\\T" + std::to_string(t);
        std::string value = std::to_string(i);
        // RegSetValue sets the key's default value. With the 50 named values v0 to v49 added
        // below, each key ends with 51 values.
        RegSetValue(HKEY_CURRENT_USER, path.c_str(), REG_SZ, value.c_str(), 0);
        HKEY k;
        RegCreateKey(HKEY_CURRENT_USER, path.c_str(), &k);
        DWORD n = static_cast<DWORD>(i);
        RegSetValueEx(k, ("v" + value).c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&n), 4);
        RegCloseKey(k);
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) {
    HKEY k;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyEx(HKEY_CURRENT_USER, ("Threads\\T" + std::to_string(t)).c_str(), 0, KEY_READ, &k));
    DWORD values = 0;
    RegQueryInfoKey(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                    nullptr, nullptr);
    EXPECT_EQ(51u, values);
    RegCloseKey(k);
  }
}

// Several processes writing values of their own into one hive at once
// lose none of them, whether each write goes to the file at once or a
// batch writes them together at its end.
TEST_F(RegistryStoreTest, ConcurrentProcessesLoseNoValue) {
  constexpr int kProcesses = 3;
  constexpr int kValuesEach = 60;
  enum class Writes { EachAtOnce, Batched };
  for (Writes writes : {Writes::EachAtOnce, Writes::Batched}) {
    SCOPED_TRACE(writes == Writes::Batched ? "batched" : "each at once");
    // The settings are made fresh for each mode, so the second pass counts only its own values.
    sys_test::FreshSettings("regproc");
    // Each child returns its exit code: 1, 2 or 3 marks the step that failed, and 0 means every
    // step succeeded.
    std::vector<int> codes = sys_test::RunTogether(kProcesses, [&](int p) {
      // Each child reloads so that it starts from the files on disk.
      plat::ReloadRegistry();
      std::optional<plat::RegistryWriteBatch> batch;
      // The batch exists only in the batched mode. The reset below ends it, writing its changes,
      // before the final FlushRegistry.
      if (writes == Writes::Batched) batch.emplace();
      HKEY k;
      if (RegCreateKey(HKEY_CURRENT_USER, "Software\\Shared", &k) != ERROR_SUCCESS) return 1;
      for (int i = 0; i < kValuesEach; ++i) {
        std::string name = "p" + std::to_string(p) + "v" + std::to_string(i);
        DWORD n = static_cast<DWORD>(i);
        if (RegSetValueEx(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&n), sizeof n)) return 2;
      }
      RegCloseKey(k);
      batch.reset();
      return plat::FlushRegistry() ? 0 : 3;
    });
    EXPECT_EQ(std::vector<int>(kProcesses, 0), codes);
    // The parent reloads to see what the children wrote.
    plat::ReloadRegistry();
    HKEY k;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_READ, &k));
    DWORD values = 0;
    RegQueryInfoKey(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                    nullptr, nullptr);
    EXPECT_EQ(DWORD(kProcesses * kValuesEach), values);
    RegCloseKey(k);
  }
}

// What another process changed meanwhile is merged with this process's own
// changes, value by value; deletions on either side stay deleted.
TEST_F(RegistryStoreTest, WritesMergeWithWhatAnotherProcessChanged) {
  // Returns RegSetValueEx's code. The size counts the text's terminating zero.
  auto set = [](const char* key, const char* name, const char* text) {
    HKEY k;
    RegCreateKey(HKEY_CURRENT_USER, key, &k);
    LONG rc = RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(strlen(text) + 1));
    RegCloseKey(k);
    return rc;
  };
  ASSERT_EQ(ERROR_SUCCESS, set("S", "mine", "1"));
  ASSERT_EQ(ERROR_SUCCESS, set("S", "theirs", "1"));
  ASSERT_EQ(ERROR_SUCCESS, set("S", "gone", "1"));
  ASSERT_EQ(ERROR_SUCCESS, set("Old", "x", "1"));
  // The child reloads, deletes "gone", changes "theirs", adds the key Theirs and deletes Old. The
  // `rc ? rc :` chain stops at the first failure and returns its code.
  ASSERT_EQ(0, sys_test::RunInChild(dir, [&] {
              plat::ReloadRegistry();
              HKEY k;
              RegOpenKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_ALL_ACCESS, &k);
              LONG rc = RegDeleteValue(k, "gone");
              RegCloseKey(k);
              rc = rc ? rc : set("S", "theirs", "2");
              rc = rc ? rc : set("Theirs", "t", "1");
              rc = rc ? rc : RegDeleteKey(HKEY_CURRENT_USER, "Old");
              return int(rc);
            }));
  // This process has not seen those changes and writes its own.
  plat::RegistryWriteBatch* batch = new plat::RegistryWriteBatch;
  HKEY k;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_ALL_ACCESS, &k));
  const char two[] = "2";
  ASSERT_EQ(ERROR_SUCCESS,
            RegSetValueEx(k, "mine", 0, REG_SZ, reinterpret_cast<const BYTE*>(two), sizeof two));
  ASSERT_EQ(ERROR_SUCCESS,
            RegSetValueEx(k, "new", 0, REG_SZ, reinterpret_cast<const BYTE*>(two), sizeof two));
  RegCloseKey(k);
  // Ending the batch writes the file. The table shows that the child's values, the child's
  // deletions and this process's own changes all survive, even though this process still held the
  // deleted ones in memory.
  delete batch;
  plat::ReloadRegistry();
  struct Expect {
    const char *key, *name, *value;
  } expected[] = {
      {"S", "mine", "2"},          {"S", "new", "2"},    {"S", "theirs", "2"},
      {"S", "gone", "<no value>"}, {"Theirs", "t", "1"}, {"Old", "x", "<no key>"},
  };
  for (const Expect& e : expected)
    EXPECT_EQ(e.value, Query(HKEY_CURRENT_USER, e.key, e.name)) << e.key << "/" << e.name;
}

// A hive that can not be written gives the Windows error of the write; the
// change stays in memory and reaches the file once it can be written.
TEST_F(RegistryStoreTest, UnwritableHiveReportsTheErrorAndKeepsTheChange) {
  std::string file = dir + "/HKEY_CURRENT_USER.reg";
  const char text[] = "kept";
  ASSERT_EQ(ERROR_SUCCESS, RegSetValue(HKEY_CURRENT_USER, "Before", REG_SZ, "b", 0));
  HKEY pending;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKey(HKEY_CURRENT_USER, "Pending", &pending));
  auto setValue = [&] {
    return RegSetValueEx(pending, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
  };
  // The hive's path is a folder.
  std::filesystem::remove(file);
  // With a folder at the hive's path, writing the hive fails.
  std::filesystem::create_directory(file);
  testing::internal::CaptureStderr();
  // Outside a batch each change is written at once, so the set itself returns the write's error.
  EXPECT_EQ(ERROR_ACCESS_DENIED, setValue());
  // The report on standard error names the hive file.
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("HKEY_CURRENT_USER.reg"));
  // The value is still readable from memory after the failed write.
  EXPECT_EQ("kept", Query(HKEY_CURRENT_USER, "Pending", "v"));
  std::filesystem::remove(file);
  // With the folder gone, the flush writes the pending change. The reload then shows it, and the
  // earlier value "Before", read from the file.
  EXPECT_EQ(ERROR_SUCCESS, RegFlushKey(HKEY_CURRENT_USER));
  RegCloseKey(pending);
  plat::ReloadRegistry();
  EXPECT_EQ("kept", Query(HKEY_CURRENT_USER, "Pending", "v"));
  EXPECT_EQ("b", Query(HKEY_CURRENT_USER, "Before", ""));
}

// Boxes shown since the records were cleared whose text holds `part`.
size_t BoxesTelling(const std::string& part) {
  // Counts the boxes whose text contains `part`; only the boxes recorded since the records were
  // last cleared are seen.
  size_t n = 0;
  for (const auto& box : plat::MessageBoxRecords())
    if (box.text.find(part) != std::string::npos) ++n;
  return n;
}

// The shared opening text of the box shown at the end of the session.
constexpr auto kLostAtTheEnd = "The settings of this session could not be saved";

// A settings file that cannot be read at the start is told then, with its
// name; what the session set is told at the end as not saved, and the file
// is left as it was.
TEST_F(RegistryStoreTest, AnUnreadableFileIsToldAtTheStartAndTheSessionsSettingsAtTheEnd) {
  const std::string file = dir + "/HKEY_CURRENT_USER.reg";
  const std::string before = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Old]\r\n\"a\"=\"1\"\r\n";
  mirt_test::WriteFile(file, before);
  // Mode 0 makes the file unreadable within the asUser scope. The hive then starts empty, so "Old"
  // is missing.
  ASSERT_EQ(0, chmod(file.c_str(), 0));
  {
    mirt_test::NoAccessOverride asUser;
    plat::ReloadRegistry();
    plat::ClearMessageBoxRecords();
    testing::internal::CaptureStderr();
    EXPECT_EQ("<no key>", Query(HKEY_CURRENT_USER, "Old", "a"));
    // One box names the unreadable file at the start.
    EXPECT_EQ(1u, BoxesTelling("The settings file " + file + " cannot be read"));
    RegSetValue(HKEY_CURRENT_USER, "Layout", REG_SZ, "set in the session", 0);
    // The count stays at 1: a change made during the session adds no box.
    EXPECT_EQ(1u, plat::MessageBoxRecords().size());
    // The end of the session adds one box, which says that this session's settings are lost and
    // names the file.
    plat::FlushRegistryAtEnd();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(1u, BoxesTelling(kLostAtTheEnd));
    EXPECT_EQ(1u, BoxesTelling(file + ": it could not be read"));
    plat::ReloadRegistry();
  }
  ASSERT_EQ(0, chmod(file.c_str(), 0644));
  // The file keeps its earlier content; the session's change did not replace it.
  EXPECT_EQ(before, mirt_test::ReadFile(file));
}

// A settings file replaced by a folder during the session: the first
// failed write is told, and the end names the file whose settings are lost.
TEST_F(RegistryStoreTest, AFileReplacedByAFolderIsToldAndTheEndNamesIt) {
  const std::string file = dir + "/HKEY_CURRENT_USER.reg";
  HKEY layout;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKey(HKEY_CURRENT_USER, "Layout", &layout));
  auto set = [&](const char* text) {
    return RegSetValueEx(layout, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                         DWORD(strlen(text) + 1));
  };
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  plat::ClearMessageBoxRecords();
  testing::internal::CaptureStderr();
  // Both sets fail, but only one box tells of the failed save.
  EXPECT_NE(ERROR_SUCCESS, set("one"));
  EXPECT_NE(ERROR_SUCCESS, set("two"));
  EXPECT_EQ(1u, BoxesTelling("The settings could not be saved"));
  plat::FlushRegistryAtEnd();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(1u, BoxesTelling(kLostAtTheEnd));
  EXPECT_EQ(1u, BoxesTelling(file + ": "));
  // There are two boxes in all: the failed save and the end-of-session message that names the
  // file.
  EXPECT_EQ(2u, plat::MessageBoxRecords().size());
  std::filesystem::remove(file);
  plat::ClearMessageBoxRecords();
  plat::FlushRegistryAtEnd();  // written now: nothing to tell
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
  RegCloseKey(layout);
  plat::ReloadRegistry();
  // The last value set, "two", is the one that reached the file.
  EXPECT_EQ("two", Query(HKEY_CURRENT_USER, "Layout", "v"));
}

// The same for a read-only settings folder, as a user without root's rights.
TEST_F(RegistryStoreTest, ReadOnlySettingsFolderRefusesWrites) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  // The folder is made read-only for a user other than its owner.
  chmod(dir.c_str(), 0555);
  int code = sys_test::RunAsNobody(dir, [] {
    setenv("MIRT_CONFIG_DIR", ".", 1);
    plat::ReloadRegistry();
    freopen("/dev/null", "w", stderr);
    // The child's exit code is RegSetValue's result, compared with ERROR_ACCESS_DENIED below.
    return int(RegSetValue(HKEY_CURRENT_USER, "Key", REG_SZ, "v", 0));
  });
  // The mode is restored before checking, so that a failed expectation does not leave the folder
  // read-only.
  chmod(dir.c_str(), 0755);
  EXPECT_EQ(int(ERROR_ACCESS_DENIED), code);
}

// A key path under the root: `depth` levels, each named `part`.
std::string KeyPathOfDepth(size_t depth, const std::string& part) {
  std::string path;
  // KeyPathOfDepth(3, "k") gives "k\k\k"; a depth of 0 gives empty text.
  for (size_t i = 0; i < depth; ++i) path += (i ? "\\" : "") + part;
  return path;
}

// Keys deeper than the registry allows (512 levels below the root) are
// refused as damage; the rest of the file is read, and quickly.
TEST_F(RegistryStoreTest, KeysDeeperThanTheRegistryAllowsAreRefusedAsDamage) {
  constexpr size_t kDeepest = 512;
  struct Case {
    size_t depth;
    bool kept;
  } cases[] = {{kDeepest, true}, {kDeepest + 1, false}, {20000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    // Each case uses a fresh folder, so a .bad file from one case is not counted in the next.
    dir = sys_test::FreshSettings("deep");
    const std::string file = dir + "/HKEY_CURRENT_USER.reg";
    const std::string deep = KeyPathOfDepth(c.depth, "k");
    const std::string text =
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Plain]\r\n\"p\"=\"1\"\r\n[HKEY_CURRENT_USER\\" + deep +
        "]\r\n\"d\"=\"2\"\r\n";
    mirt_test::WriteFile(file, text);
    plat::ReloadRegistry();
    testing::internal::CaptureStderr();
    EXPECT_EQ("1", Query(HKEY_CURRENT_USER, "Plain", "p"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.kept ? "2" : "<no key>", Query(HKEY_CURRENT_USER, deep.c_str(), "d"));
    // A refused depth is reported on standard error as damage and leaves a .bad backup.
    EXPECT_EQ(!c.kept, err.find("is damaged") != std::string::npos) << err;
    EXPECT_EQ(!c.kept, std::filesystem::exists(file + ".bad"));
  }
}

// No key is made deeper than a file may hold: the store would refuse it
// at the next start.
TEST_F(RegistryStoreTest, KeysAreNotCreatedDeeperThanTheRegistryAllows) {
  constexpr size_t kDeepest = 512, kFirstPart = 100;
  HKEY key;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKey(HKEY_CURRENT_USER, KeyPathOfDepth(kFirstPart, "a").c_str(), &key));
  HKEY tooDeep;
  // 100 levels of "a" plus 413 of "b" would make 513 levels, one more than allowed, so the create
  // is refused.
  EXPECT_EQ(ERROR_INVALID_PARAMETER,
            RegCreateKey(key, KeyPathOfDepth(kDeepest - kFirstPart + 1, "b").c_str(), &tooDeep));
  HKEY deepest;
  // 100 + 412 = 512 levels is allowed, and the reload below shows that it survives the file.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKey(key, KeyPathOfDepth(kDeepest - kFirstPart, "b").c_str(), &deepest));
  RegCloseKey(deepest);
  RegCloseKey(key);
  plat::ReloadRegistry();
  EXPECT_EQ(ERROR_SUCCESS,
            RegOpenKeyEx(
                HKEY_CURRENT_USER,
                (KeyPathOfDepth(kFirstPart, "a") + "\\" + KeyPathOfDepth(kDeepest - kFirstPart, "b")).c_str(),
                0, KEY_READ, &deepest));
  RegCloseKey(deepest);
}

// Writing a hive and reading it back keeps every key of a deep chain and
// of a wide key whose subkeys the file lists in reverse order.
TEST_F(RegistryStoreTest, DeepAndWideHivesComeBackWhole) {
  constexpr size_t kDepth = 300, kWidth = 2000;
  std::string text = "REGEDIT4\r\n\r\n";
  // The 2000 sibling keys are written from s1999 down to s0, the reverse of their sorted order.
  for (size_t i = kWidth; i-- > 0;)
    text += "[HKEY_CURRENT_USER\\Wide\\s" + std::to_string(i) + "]\r\n\"v\"=\"w\"\r\n";
  const std::string deep = KeyPathOfDepth(kDepth, "level");
  text += "[HKEY_CURRENT_USER\\" + deep + "]\r\n\"v\"=\"d\"\r\n";
  mirt_test::WriteFile(dir + "/HKEY_CURRENT_USER.reg", text);
  plat::ReloadRegistry();
  // The write rewrites the hive from memory and the reload parses that text, so both writing and
  // reading are checked.
  ASSERT_EQ(ERROR_SUCCESS, RegSetValue(HKEY_CURRENT_USER, "Written", REG_SZ, "x", 0));
  plat::ReloadRegistry();
  EXPECT_EQ("d", Query(HKEY_CURRENT_USER, deep.c_str(), "v"));
  HKEY wide;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Wide", 0, KEY_READ, &wide));
  char name[32];
  std::vector<std::string> names;
  for (DWORD i = 0; RegEnumKey(wide, i, name, sizeof name) == ERROR_SUCCESS; ++i) names.push_back(name);
  RegCloseKey(wide);
  ASSERT_EQ(kWidth, names.size());
  // The names are compared as strings, so "s10" sorts before "s2".
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "subkeys enumerate sorted by name";
  EXPECT_EQ("w", Query(HKEY_CURRENT_USER, "Wide\\s1234", "v"));
}

// The settings folder on a full file system: the person is told once in
// the session, however many keys fail, and the file stays as it was.
TEST_F(RegistryStoreTest, AFullDiskIsToldOnceAndTheHiveStaysWhole) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  // A 64 KiB tmpfs is mounted over the settings folder, in a child process only.
  constexpr auto kSmallFileSystem = "size=64k";
  constexpr int kChanges = 20;
  const int code = sys_test::RunInChild(dir, [&] {
    // A private mount namespace keeps the small file system out of the parent. The code 125 means
    // this setup failed, and the test is then skipped.
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, kSmallFileSystem) != 0)
      return 125;
    plat::ReloadRegistry();
    freopen("/dev/null", "w", stderr);
    HKEY key;
    if (RegCreateKey(HKEY_CURRENT_USER, "Kept", &key) != ERROR_SUCCESS) return 1;
    const std::string file = dir + "/HKEY_CURRENT_USER.reg";
    const std::string before = mirt_test::ReadFile(file);
    std::FILE* filler = std::fopen((dir + "/filler").c_str(), "w");
    // One byte is written and flushed at a time until a write fails, which fills the file system.
    while (filler && std::fputc('x', filler) != EOF && std::fflush(filler) == 0) {
    }
    if (filler) std::fclose(filler);
    plat::ClearMessageBoxRecords();
    constexpr char kValue[] = "value";
    // Each of the 20 changes is written at once and fails, yet the check below wants exactly one
    // box.
    for (int i = 0; i < kChanges; ++i)
      RegSetValueEx(key, ("v" + std::to_string(i)).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(kValue),
                    sizeof kValue);
    RegCloseKey(key);
    const auto boxes = plat::MessageBoxRecords();
    if (boxes.size() != 1) return 2;
    if (boxes[0].text.find("No space left on device") == std::string::npos) return 3;
    if (mirt_test::ReadFile(file) != before) return 4;
    std::filesystem::remove(dir + "/filler");
    // With the filler removed there is room, so the flush writes the pending changes.
    if (RegFlushKey(HKEY_CURRENT_USER) != ERROR_SUCCESS) return 5;
    plat::ReloadRegistry();
    return Query(HKEY_CURRENT_USER, "Kept", "v7") == kValue ? 0 : 6;
  });
  if (code == 125) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(0, code)
      << "1: no first write, 2: not one message, 3: not the disk's error, 4: the file changed, "
         "5: no write once there was room, 6: a change was lost";
}

}  // namespace
