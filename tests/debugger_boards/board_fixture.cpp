/*
 * Gives the board tests a common starting state. SetUp returns the simulator to its default
 * configuration, clears recorded boxes and messages, drops any service callback, restores both
 * driver library names and sets debuggee number 12. RecordMessage collects the forwarded service
 * messages that Messages copies out. Calls lists the traced argument texts of one driver function.
 */
#include "tests/debugger_boards/board_fixture.h"

#include "debugger/boards/driver_binding.h"
#include "debugger/boards/kalven_board.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"

namespace {
std::vector<WORD> g_messages;
}

void RecordMessage(WORD message) { g_messages.push_back(message); }

void BoardTest::SetUp() {
  Sim().Configure();
  plat::ClearMessageBoxRecords();
  g_messages.clear();
  // Cleared in SetUp and again in TearDown, so no board's callback carries over into another test.
  g_boardServiceCallback = nullptr;
  SetDriverLibraryName(DriverLibrary::Rizo, "rizo32.dll");
  SetDriverLibraryName(DriverLibrary::Dovi, "dovi32.dll");
  // The QJx and ZOR kernel tests later find this 12 in kernel parameter 0x34EF.
  project.SetDebuggeeNum(12);
}

void BoardTest::TearDown() { g_boardServiceCallback = nullptr; }

std::vector<std::string> BoardTest::Calls(const std::string& name) {
  std::vector<std::string> out;
  for (const auto& e : Sim().Trace().Of(name)) out.push_back(e.args);
  return out;
}

std::string BoardTest::KernelDir() { return plat::ProgramDir() + "/"; }

std::vector<WORD> BoardTest::Messages() { return g_messages; }
