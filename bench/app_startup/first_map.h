// A program started on a private X server, timed to its first mapped
// top-level window as the server reports it, with its peak memory then.
#pragma once

#include <string>
#include <vector>

#include "tests/support/x_server.h"

namespace bench_startup {

struct FirstMap {
  bool mapped = false;         // false: the program ended or no window came in time
  double seconds = 0;          // from the fork to the server's MapNotify
  double mappedPeakBytes = 0;  // the program's peak resident memory at that moment
  double settledSeconds = 0;   // from the fork until it stopped using the processor after the map
  double screenSeconds = 0;    // from the fork to the screen's last change before a second unchanged
  double peakBytes = 0;        // its peak resident memory then
  double residentBytes = 0;    // its resident memory then (VmRSS)
  double pssBytes = 0;         // its proportional share of it (Pss: shared pages split among their users)
};

// How the program ends once measured.
enum class StopBy {
  kKill,  // at once: it writes no settings
  kEnd,   // asked to end (SIGTERM), as a session ends: it writes its settings
};

// Starts `argv` (with `env` added, on the server, QT_QPA_PLATFORM=xcb),
// waits for its first top-level window (the window manager's frame, with
// one) to be mapped, then until it has settled (its first paints done, and
// the screen as a person sees it unchanged for a second), reads its
// memory, and ends it.
FirstMap StartToFirstMap(const mirt_test::XServer& server, const std::vector<std::string>& argv,
                         const std::vector<std::string>& env, StopBy stop = StopBy::kKill);

}  // namespace bench_startup
