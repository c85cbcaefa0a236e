// Target access over the serial link against the simulated kernel: reads
// and writes split into frames, registers by name, and no register write
// after a failed register read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "debugger/boards/kernel_link_serial.h"
#include "debugger/breakpoints/breakpoint_addr_list.h"
#include "debugger/session/debug_access_borland.h"
#include "debugger/session/kernel_register_cache.h"
#include "debugger/session_globals.h"
#include "drivers/rizo32/rizo32.h"
#include "drivers/serial_kernel/serial_kernel.h"
#include "drivers/sim/simulator.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/registry.h"
#include "tests/debugger_session/message_boxes.h"

namespace session_test {
namespace {

// Baud rate handed to the serial link that SetUp opens; the simulated kernel is created without
// it.
constexpr uint32_t kBaud = 19200;

// Each test gets a freshly configured simulator, a board started through qj8_start, and a
// simulated serial kernel. The kernel's device path is stored as the value COM9 under the Ports
// key before the link is opened on \\.\COM9, and that link is published in g_pKernelLink for the
// access object to use.
class SerialAccessTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Simulator::Instance().Configure();
    plat::ClearMessageBoxRecords();
    ASSERT_EQ(qj8_start(0, 0, 1, 0, 0, nullptr, 0x50), 0);
    kernel = std::make_unique<sim::SerialKernel>(0);
    HKEY key;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\mirt2\\Ports", &key), ERROR_SUCCESS);
    std::string dev = kernel->DevicePath();
    // The size counts the terminating NUL, as REG_SZ data carries it.
    RegSetValueEx(key, "COM9", 0, REG_SZ, reinterpret_cast<const BYTE*>(dev.c_str()), DWORD(dev.size() + 1));
    RegCloseKey(key);
    int ok = 0;
    g_pKernelLink = new CTDKernelCommunicationSerial("\\\\.\\COM9", kBaud, &ok);
    ASSERT_EQ(ok, 1);
    // Drops whatever the link's opening sent, so the tests' Count sees only their own frames.
    kernel->ClearLog();
  }
  // The link is deleted and both globals are nulled so the next test's SetUp starts without them;
  // the kernel goes last, after the link that talks to it.
  void TearDown() override {
    borland_registers::Reset();
    delete g_pKernelLink;
    g_pKernelLink = nullptr;
    g_pRegisters = nullptr;
    kernel.reset();
  }
  // Frames of a command in the kernel's log, whole or split.
  int Count(const char* command) {
    // Sums frames logged whole and those logged with the split: prefix, so a count does not depend
    // on how the kernel received a frame.
    auto log = kernel->Log();
    return int(std::count(log.begin(), log.end(), std::string(command)) +
               std::count(log.begin(), log.end(), "split:" + std::string(command)));
  }
  std::unique_ptr<sim::SerialKernel> kernel;
  CDebugAccessBorland access;
};

// Reads go in frames of at most 127 bytes: 300 bytes are 127 + 127 + 46, three frames. At
// 1000:FFF0 the first frame ends at linear 0x1FFF0 + 127 = 0x2006F, the address the comment writes
// as 1008:FFEF, so the offset does not wrap inside the segment.
TEST_F(SerialAccessTest, ReadsGoInFramesOf127BytesAcrossTheOffsetEnd) {
  struct Case {
    CAddr at;
    uint32_t length;
    int frames;
  } kCases[] = {{CAddr(0x2000, 0), 127, 1},
                {CAddr(0x2000, 0), 128, 2},
                {CAddr(0x2000, 0), 300, 3},
                {CAddr(0x1000, 0xFFF0), 200, 2}};  // the second frame starts at 1008:FFEF
  for (const Case& c : kCases) {
    std::vector<uint8_t> pattern(c.length);
    // i * 7 + 1, cut to a byte, gives each position a different value, so a frame read at the
    // wrong place shows as wrong bytes.
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 7 + 1);
    // Written straight through the driver, not through the access under test; the log is cleared
    // after this so only the read's frames count.
    ASSERT_EQ(qj8_write_memory(c.at.Linear(), uint16_t(c.length), pattern.data()), 0);
    kernel->ClearLog();
    std::vector<uint8_t> read(c.length);
    EXPECT_EQ(access.ReadMemory(&c.at, c.length, read.data()), 1);
    EXPECT_EQ(read, pattern) << c.length << " bytes at " << std::hex << c.at.Linear();
    EXPECT_EQ(Count("F"), c.frames);
  }
}

TEST_F(SerialAccessTest, AWriteLongerThanOneFrameIsSplit) {
  constexpr uint32_t kLength = 300;
  const CAddr at(0x3000, 0x10);
  std::vector<uint8_t> bytes(kLength);
  // A write frame carries 121 bytes, fewer than a read frame, hence three G frames for 300 bytes.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i ^ 0x5A);
  EXPECT_EQ(access.WriteMemory(&at, kLength, bytes.data()), 1);
  EXPECT_EQ(Count("G"), 3) << "121 + 121 + 58 bytes";
  std::vector<uint8_t> back(kLength);
  // Read back through the driver, apart from the access object being tested.
  ASSERT_EQ(qj8_read_memory(at.Linear(), uint16_t(kLength), back.data()), 0);
  EXPECT_EQ(back, bytes);
}

// The cases run in order on one register set, and each expected value builds on the rows before
// it: flags go 0x0002, Z to 0x0042, C to 0x0043, Z cleared to 0x0003, X to 0x1003, and an unknown
// name leaves 0x1003. The value 4660.7 is cut to 4660, which is 0x1234.
TEST_F(SerialAccessTest, RegistersByNameChangeOneRegisterOrFlag) {
  TargetRegisters regs;
  ASSERT_EQ(access.ReadRegisters(&regs), 1);
  // Points at the record just read; TearDown sets it back to null.
  g_pRegisters = &regs;
  struct Case {
    const char* name;
    double value;
    // A pointer to a member picks the field of the record that each case checks.
    uint16_t KernelRegisterRecord::*field;
    uint16_t expected;
  } kCases[] = {
      {"DS", 4660.7, &KernelRegisterRecord::ds, 0x1234},
      {"Flags", 0x0002, &KernelRegisterRecord::flags, 0x0002},
      {"Flags.Z", 1.0, &KernelRegisterRecord::flags, 0x0042},  // bit 6, the rest kept
      {"Flags.C", 2.0, &KernelRegisterRecord::flags, 0x0043},
      {"Flags.Z", 0.0, &KernelRegisterRecord::flags, 0x0003},
      {"Flags.X", 1.0, &KernelRegisterRecord::flags, 0x1003},  // another letter: bit 12
      {"NoSuch", 1.0, &KernelRegisterRecord::flags, 0x1003},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each change goes to the kernel and is read back fresh, so the check sees the kernel's
    // registers, not a local copy.
    access.SetRegisterByName(c.name, c.value);
    TargetRegisters now;
    ASSERT_EQ(access.ReadRegisters(&now), 1);
    EXPECT_EQ(now.Record().*c.field, c.expected);
  }
}

TEST_F(SerialAccessTest, AFailedRegisterReadWritesNoRegistersBack) {
  TargetRegisters regs;  // what the session would write: the kernel's record is read first
  constexpr uint8_t kAck = 0x06, kShortLength = 47;
  // The kernel answers the next command with an acknowledge and a length the test calls short, so
  // the register read that the write does first fails.
  kernel->QueueRawReply({kAck, kShortLength});
  kernel->ClearLog();
  EXPECT_EQ(access.WriteRegisters(&regs), 0);
  // No K frame is sent once the read has failed.
  EXPECT_EQ(Count("K"), 0);
  auto boxes = plat::MessageBoxRecords();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "Read Registers");
}

// A memory read that times out (the kernel answers short) plants no
// breakpoint: byte 55 at 1234:0005 stays 55, also after the breakpoint is
// taken away, and the user is told.
TEST_F(SerialAccessTest, ABreakpointWhoseReadTimesOutIsNotPlanted) {
  constexpr uint8_t kInt3 = 0xCC, kCode = 0x55, kAck = 0x06, kShortLength = 47;
  const CAddr kAt(0x1234, 0x0005);
  // The byte is put in place through the same access object that the breakpoint list is about to
  // use.
  ASSERT_EQ(access.WriteMemory(&kAt, 1, &kCode), 1);
  CDebugAccess* const before = g_pDebugAccess;
  // The breakpoint list reaches the target through this global; the braces end the list before the
  // global is put back.
  g_pDebugAccess = &access;
  {
    CBreakpointAddrList list(1, &kInt3);
    kernel->QueueRawReply({kAck, kShortLength});
    plat::ClearMessageBoxRecords();
    EXPECT_FALSE(list.AddUserBreakpoint(kAt));
    EXPECT_TRUE(session_test::SomeBoxStartsWith("No breakpoint was set at 1234:0005"));
    // Removing a breakpoint that was never planted must leave the program's byte as it was, which
    // the read below checks.
    list.RemoveUserBreakpoint(kAt);
  }
  g_pDebugAccess = before;
  uint8_t byte = 0;
  ASSERT_EQ(access.ReadMemory(&kAt, 1, &byte), 1);
  EXPECT_EQ(byte, kCode);
}

}  // namespace
}  // namespace session_test
