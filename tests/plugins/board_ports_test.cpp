// The board list from the simulated rack and the serial ports from the
// registry's port map.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "drivers/sim/simulator.h"
#include "platform/sys/registry.h"
#include "plugins/common/board_list.h"
#include "plugins/common/connection_dialog.h"
#include "tests/plugins/test_serial_ports.h"
#include "tests/support/test_support.h"

namespace {

// Six boards listed out of number order. Board 7 uses interface 7, which the list has no name for,
// and board 9's type 300 has no name either.
constexpr auto kRack =
    "board 3 type=8 interface=0\n"
    "board 12 type=2 interface=1\n"
    "board 5 type=16 interface=6\n"
    "board 6 type=0x600 interface=4\n"
    "board 7 type=6 interface=7\n"
    "board 9 type=300 interface=3\n";

// ReadInstalledBoards returns the boards in number order (3, 5, 6, 7, 9, 12), not in rack order. A
// board whose interface has no name stays in the list with empty text, and a type without a name
// is shown as "type N".
TEST(BoardList, ListsTheRackWithNamesAndConnections) {
  // Configure returns an empty string when it accepts the rack text, so a parse error fails the
  // test here with its message.
  ASSERT_EQ(sim::Simulator::Instance().Configure(kRack), "");
  std::vector<BoardListEntry> boards;
  ASSERT_EQ(ReadInstalledBoards(boards), KalvInfoState::kLoaded);
  struct Expected {
    int number;
    uint16_t type;
    const char* text;
  };
  const Expected kExpected[] = {
      {3, 8, "Board 3: TESSERA-4/486 [local]"},       {5, 16, "Board 5: ZOR-PC [TCP/IP]"},
      {6, 0x600, "Board 6: ZOR6PCI [remote server]"}, {7, 6, ""},  // interface 7 is not listed
      {9, 300, "Board 9: type 300 [local]"},          {12, 2, "Board 12: Kora-DESK/2 [serial]"},
  };
  // One entry per rack line, board 7 included, so the count must be exactly six.
  ASSERT_EQ(boards.size(), std::size(kExpected));
  for (size_t i = 0; i < boards.size(); ++i) {
    EXPECT_EQ(boards[i].number, kExpected[i].number);
    EXPECT_EQ(boards[i].type, kExpected[i].type);
    EXPECT_EQ(std::string(boards[i].text), kExpected[i].text);
  }
  // Configure with no argument puts back the default rack, so later tests do not see these six
  // boards.
  sim::Simulator::Instance().Configure();
}

// Parsing reverses the list text: "Board N:" gives the number. The bracketed connection gives the
// class: [local] and [serial] give 1, [TCP/IP] and [remote server] give 2. Text without a leading
// "Board <digits>:" is rejected.
TEST(BoardList, NumberAndCardClassFromTheListText) {
  struct Case {
    const char* text;
    bool parsed;
    int number;
    uint16_t cardClass;
  };
  constexpr Case kCases[] = {
      {"Board 3: TESSERA-4/486 [local]", true, 3, 1},
      {"Board 12: Kora-DESK/2 [serial]", true, 12, 1},
      {"Board 5: ZOR-PC [TCP/IP]", true, 5, 2},
      {"Board 6: ZOR6PCI [remote server]", true, 6, 2},
      {"Board 9: type 300 [local]", true, 9, 1},
      {"", false, 0, 0},
      {"my board", false, 0, 0},
      {"Board x: ZOR-PC [local]", false, 0, 0},
  };
  for (const Case& c : kCases) {
    int number = 0;
    uint16_t cardClass = 0;
    EXPECT_EQ(ParseBoardListText(c.text, number, cardClass), c.parsed) << c.text;
    // On a failed parse the outputs are not checked, so their values are left unspecified.
    if (!c.parsed) continue;
    EXPECT_EQ(number, c.number) << c.text;
    EXPECT_EQ(cardClass, c.cardClass) << c.text;
  }
}

// A pseudo-terminal stands in for a port that can be opened.
class SerialPortsTest : public ::testing::Test {
 protected:
  // Each call opens a fresh pseudo-terminal held by ports_, and returns its device path for
  // MapPort.
  std::string OpenPty() { return ports_.OpenPty(); }
  static void MapPort(const char* port, const std::string& device) {
    plugins_test::TestSerialPorts::MapPort(port, device);
  }
  // Keeps the opened pseudo-terminals alive for the whole test, so mapped ports stay openable
  // while OpenableSerialPorts probes them.
  plugins_test::TestSerialPorts ports_;
};

TEST_F(SerialPortsTest, OnlyPortsThatOpenAreListed) {
  std::string dev = mirt_test::MakeTempDir("dev");
  // Empty files stand in for the device nodes that RefreshSerialCommKey scans. Their names decide
  // which COM numbers exist.
  for (const char* n : {"ttyS0", "ttyS2", "ttyS11"}) mirt_test::WriteFile(dev + "/" + n, "");
  // ttySn becomes COM(n+1): ttyS0, ttyS2 and ttyS11 register COM1, COM3 and COM12.
  plat::RefreshSerialCommKey(dev);  // COM1, COM3, COM12
  MapPort("COM1", OpenPty());
  // COM3 is registered but mapped to a path that does not exist, so opening it fails and it must
  // be left out.
  MapPort("COM3", dev + "/missing");
  MapPort("COM12", OpenPty());
  std::vector<std::string> names;
  for (const CString& port : OpenableSerialPorts()) names.push_back(port.str());
  // Only the two ports mapped to pseudo-terminals survive, in COM-number order.
  EXPECT_EQ(names, (std::vector<std::string>{"COM1", "COM12"}));
}

}  // namespace
