// The rack of simulated boards: read from the file that the environment
// variable MIRT_BOARDS names, else the default rack (one board per family).
//
//   # comment
//   board <n> type=<code> [interface=<n>] [address=<hex>] [irq=<n>] [down] [nomodules]
//   module <board> slot=<n> layer=<n> type=<hex> [variant=<n>] [serial=<n>]
//          [design=<n>] [noarea]
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "drivers/sim/board.h"

namespace sim {

struct RackParseResult {
  std::vector<std::unique_ptr<Board>> boards;
  std::string error;  // first bad line, "" when all lines were read
};

RackParseResult ParseRack(const std::string& text);
std::string DefaultRackText();
// The rack the environment selects: the file MIRT_BOARDS names, or the
// default rack when it names none or the file cannot be read.
struct RackSource {
  std::string text;
  std::string path;     // the file named, "" when none
  std::string problem;  // why the file could not be read, "" when it was
};
RackSource RackFromEnvironment();
// What the person must be told about the rack read from `source`, whose
// first bad line was `badLine` and which gave `boards` boards; "" when all
// is well.
std::string RackNotice(const RackSource& source, const std::string& badLine, size_t boards);

}  // namespace sim
