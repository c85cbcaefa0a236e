// Reads arbitrary bytes as gdb's output. The first two bytes choose the
// answers expected (four bits per command) and the read size; every value
// answer must give exactly one watch value, and no line handed on may be
// longer than the parser's limit.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "debugger/debuginfo/gdb_output.h"

namespace {

class FuzzGdbWatcher : public GdbOutputWatcher {
 public:
  void OnCallStackText(const char* text) override { Check(text); }
  void OnProgramExited(const char* line) override { Check(line); }
  void OnStopLocation(const char* file, int) override { Check(file); }
  void OnWatchValue(const char* type, const char* value) override {
    Check(type);
    Check(value);
    ++values;
  }
  void OnOutputText(const char* line) override { Check(line); }
  void OnBreakpointAnswer(const GdbBreakpointAnswer& answer) override { Check(answer.refusal.c_str()); }
  void OnStopWithoutSource(const GdbPlaceWithoutSource& place) override {
    Check(place.frame.c_str());
    Check(place.function.c_str());
    Check(place.library.c_str());
  }
  void OnAssignRefused(int, const char* text) override { Check(text); }
  static void Check(const char* text) {
    if (std::strlen(text) > GdbOutputParser::kMaxLine + 2) abort();
  }
  size_t values = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Four answer kinds of the nine, four bits each; then the read size.
  constexpr int kKinds = 9, kPlanBytes = 2;
  if (size < kPlanBytes + 1) return 0;
  FuzzGdbWatcher watcher;
  GdbOutputParser parser(watcher);
  const unsigned plan = data[0] | (unsigned{data[1]} << 8);
  const size_t piece = 1 + data[kPlanBytes] % 64;
  size_t valueQueries = 0;
  for (int i = 0; i < 4; ++i) {
    GdbAnswerKind kind = GdbAnswerKind((plan >> (4 * i)) % 16 % kKinds);
    if (kind == GdbAnswerKind::kValue) ++valueQueries;
    parser.ExpectAnswer(kind);
  }
  const char* text = reinterpret_cast<const char*>(data + kPlanBytes + 1);
  size_t length = size - kPlanBytes - 1;
  for (size_t at = 0; at < length; at += piece)
    parser.Feed(text + at, piece < length - at ? piece : length - at);
  parser.Finish();
  if (watcher.values != valueQueries) abort();
  return 0;
}
