/*
 * Checks the simulated rack description. ParseRack turns text into boards with their modules and
 * keeps a bad line in its error. The simulator singleton takes such text through Configure.
 * RackFromEnvironment and RackNotice turn the file named by MIRT_BOARDS into rack text plus a
 * notice that names the file. The last test chains these as a program would: read the source,
 * parse it, then build the notice from the parse's error and board count.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <string>

#include "drivers/sim/rack_config.h"
#include "tests/drivers/sim_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_support.h"

namespace {

TEST(RackConfigTest, DefaultRackHasOneBoardOfEachFamily) {
  // The built-in text must parse with no error; the set then shows whether each of the four
  // families has at least one board.
  auto r = sim::ParseRack(sim::DefaultRackText());
  ASSERT_TRUE(r.error.empty());
  std::set<sim::Family> families;
  for (auto& b : r.boards) families.insert(b->family());
  EXPECT_TRUE(families.count(sim::Family::QJ2) && families.count(sim::Family::QJ6) &&
              families.count(sim::Family::QJ8) && families.count(sim::Family::ZOR));
}

TEST(RackConfigTest, BoardsModulesAndBadLines) {
  auto r = sim::ParseRack(
      "# rack\r\n"
      "board 7 type=0x600 interface=6 address=3A0 nomodules\r\n"
      "module 7 slot=3 layer=2 type=1F0 variant=1 serial=99 design=27 noarea\r\n"
      "board 7 type=2\r\n"
      "module 9 slot=1 layer=0 type=B\r\n");
  // Only board 7 survives: the second board 7 and the module line for board 9, which has no board,
  // add nothing.
  ASSERT_EQ(r.boards.size(), 1u);
  const sim::Board& b = *r.boards[0];
  // Numbers are read as hex with or without a 0x prefix, so address=3A0 gives 0x3A0 and type=1F0
  // gives 0x1F0.
  EXPECT_EQ(b.type, 0x600);
  EXPECT_EQ(b.interfaceCode, 6);
  EXPECT_EQ(b.ioAddress, 0x3A0);
  ASSERT_EQ(b.modules.size(), 1u);
  // Modules are keyed by {slot, layer}, so slot=3 layer=2 is found at {3, 2}.
  const sim::ZorModule& m = b.modules.at({3, 2});
  EXPECT_EQ(m.type, 0x1F0);
  EXPECT_FALSE(m.areaReadable);
  // The reported line has its CRLF stripped, and the error holds this line rather than the later
  // module 9 line.
  EXPECT_EQ(r.error, "board 7 type=2");  // a board number used twice
}

TEST(RackConfigTest, SimulatorTakesRackAndReportsBadLine) {
  auto& s = sim::Simulator::Instance();
  // Configure returns the line it did not understand and still takes the board before it, which
  // becomes the current board.
  EXPECT_EQ(s.Configure("board 3 type=6\nfrobnicate\n"), "frobnicate");
  EXPECT_EQ(s.BoardNumbers(), std::vector<uint16_t>{3});
  EXPECT_EQ(s.Current(), 3);
  // The no-argument Configure resets the shared singleton so this rack does not carry into later
  // tests.
  s.Configure();
}

// The rack file MIRT_BOARDS names: one that cannot be read (missing, a
// folder, a named pipe) gives the default rack and says why, naming the file;
// one with a bad line names the line, and says so when no board is left.
TEST(RackConfigTest, RackFileProblemsAreNamedWithTheFile) {
  const std::string dir = mirt_test::MakeTempDir("rack");
  // The non-ASCII bytes and the space in the pipe's name check that the notice repeats the path
  // exactly as given.
  const std::string fifo = dir +
                           "/r\xC3\xA4"
                           "ck pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  mirt_test::WriteFile(dir + "/bad.txt", "frobnicate 1\nboard x type=2\n");
  mirt_test::WriteFile(dir + "/mixed.txt", "board 3 type=6\nmodule 3 slot=99\n");
  mirt_test::WriteFile(dir + "/good.txt", "board 3 type=6\n");
  struct Case {
    std::string path;
    bool defaultRack;
    const char* noticePart;  // null: no notice
  };
  const Case kCases[] = {
      {dir + "/missing.txt", true, "could not be read: No such file or directory"},
      {dir, true, "could not be read: is not a regular file"},
      {fifo, true, "could not be read: is not a regular file"},
      {dir + "/bad.txt", false, "frobnicate 1\nIt names no board"},
      {dir + "/mixed.txt", false, "not understood:\nmodule 3 slot=99"},
      {dir + "/good.txt", false, nullptr},
  };
  // The ScopedEnv starts with the variable unset; Set then points it at each case's path in turn.
  const mirt_test::ScopedEnv rack("MIRT_BOARDS", nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    rack.Set(c.path.c_str());
    const sim::RackSource source = sim::RackFromEnvironment();
    // A file that cannot be read yields exactly the default rack text; a readable one yields its
    // own text even when it parses to no board, as bad.txt does.
    EXPECT_EQ(source.text == sim::DefaultRackText(), c.defaultRack);
    const sim::RackParseResult parsed = sim::ParseRack(source.text);
    const std::string notice = sim::RackNotice(source, parsed.error, parsed.boards.size());
    if (!c.noticePart) {
      EXPECT_EQ(notice, "");
      continue;
    }
    // rfind at position 0 tests for a prefix, so every notice must begin with the phrase and the
    // file's path.
    EXPECT_EQ(notice.rfind("The board rack file " + c.path, 0), 0u) << notice;
    EXPECT_NE(notice.find(c.noticePart), std::string::npos) << notice;
  }
}

}  // namespace
