// Searching the 100 MB file, opened into a source view as a user opens it,
// through the view's own paths: every match by the view's search (Find and
// Find Next, from each match on) and the Mark All command (every line with
// a match bookmarked, the view repainted). The anchors are PCRE2 with its
// JIT and RE2 finding every match in the file's bytes in one block, and
// for a plain pattern with case a memmem loop over the same bytes. Each
// round runs every side one after another, each started with the caches
// flushed; a ratio is the median of the rounds' ratios (work done within
// a second of each other on a shared machine), a time the median of the
// rounds. The counts must agree (Mark All's with the lines PCRE2's matches
// lie on). The sides run in an order that turns each round, each from a
// clean vector state. BM_SearchOneCore runs the same with the whole process
// held to one processor, BM_SearchBusy with a busy loop on each processor.
//   ratio_pcre2   = find / PCRE2-JIT     (<= 1.2 for /0 and /6)
//   ratio_markall = Mark All / PCRE2-JIT (<= 1.2 for /0 and /6)
//   ratio_re2     = find / RE2           (< 1 for the patterns led by a literal)
//   ratio_memmem  = find / memmem        (<= 1 for the rare word, /5, and /6)
//   ratio_fastest = find / the fastest of PCRE2, RE2 and memmem in each round
//                   (<= 1 for the rare word, /5)
//   fastest_ratio_pcre2, fastest_ratio_markall: the same of the fastest rounds
#include <benchmark/benchmark.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <re2/re2.h>

#include <dirent.h>
#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bench/editor/bench_measure.h"
#include "bench/editor/bench_text.h"
#include "bench/editor/bench_view_window.h"
#include "editor/textsearch.h"
#include "platform/base/vector_state.h"

namespace {

using bench_measure::Clock;
using bench_measure::FlushCaches;
using bench_measure::SecondsSince;
constexpr int kRounds = 7;

// The file open in a view for the whole program.
CMirt2View& Loaded() {
  static bench_view::Window* window = [] {
    auto* w = new bench_view::Window;
    w->Open(bench_text::BigFile());
    return w;
  }();
  return *window->view;
}

const std::string& FileBytes() {
  static std::string bytes = [] {
    std::string b;
    FILE* f = std::fopen(bench_text::BigFile().c_str(), "rb");
    char chunk[1 << 16];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) b.append(chunk, n);
    std::fclose(f);
    return b;
  }();
  return bytes;
}

struct Pattern {
  const char* text;
  bool regex;
  bool matchCase;
};

constexpr Pattern kPatterns[] = {
    {"(malloc|realloc|memcpy)\\(", true, true},
    {"[A-Za-z_]+_t", true, true},
    {"^[ \t]*#include", true, true},  // a real tab: our sets take no escapes
    {"str[a-z]*cmp\\(", true, true},  // a class between two literals
    {"ZebraFish", false, false},
    {"zebrafish", false, true},
    {"wanted", false, true},  // five times in each block of the file
};

// Whether the search may use the machine's processors or one only.
enum class SearchCores { kAll, kOne };

// Holds every thread of the process (and those started meanwhile) to the
// processor the caller runs on, and gives each its own set back after.
class OneCore {
 public:
  explicit OneCore(SearchCores cores) {
    if (cores == SearchCores::kAll) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(std::max(0, sched_getcpu()), &one);
    for (pid_t tid : Threads()) {
      cpu_set_t own;
      if (sched_getaffinity(tid, sizeof own, &own) != 0) continue;
      m_saved.push_back({tid, own});
      sched_setaffinity(tid, sizeof one, &one);
    }
  }
  ~OneCore() {
    if (m_saved.empty()) return;
    cpu_set_t all = m_saved.front().set;  // the caller's: for threads started meanwhile
    for (pid_t tid : Threads()) {
      auto saved =
          std::find_if(m_saved.begin(), m_saved.end(), [tid](const Saved& s) { return s.tid == tid; });
      sched_setaffinity(tid, sizeof(cpu_set_t), saved != m_saved.end() ? &saved->set : &all);
    }
  }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;

 private:
  struct Saved {
    pid_t tid;
    cpu_set_t set;
  };
  // The caller's thread first.
  static std::vector<pid_t> Threads() {
    std::vector<pid_t> tids{static_cast<pid_t>(gettid())};
    if (DIR* dir = opendir("/proc/self/task")) {
      while (dirent* e = readdir(dir)) {
        pid_t tid = static_cast<pid_t>(std::atoi(e->d_name));
        if (tid > 0 && tid != tids.front()) tids.push_back(tid);
      }
      closedir(dir);
    }
    return tids;
  }
  std::vector<Saved> m_saved;
};

// Whether other work keeps every processor busy meanwhile.
enum class SearchLoad { kQuiet, kBusy };

// A busy loop on each processor the process may use, as a build beside the
// search has: the sides take turns with them.
class BusyLoops {
 public:
  explicit BusyLoops(SearchLoad load) {
    if (load == SearchLoad::kQuiet) return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int count = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    for (int i = 0; i < count; ++i) {
      m_loops.emplace_back([this] {
        unsigned long spins = 0;
        while (!m_stop.load(std::memory_order_relaxed)) benchmark::DoNotOptimize(++spins);
      });
    }
  }
  ~BusyLoops() {
    m_stop.store(true);
    for (std::thread& t : m_loops) t.join();
  }
  BusyLoops(const BusyLoops&) = delete;
  BusyLoops& operator=(const BusyLoops&) = delete;

 private:
  std::atomic<bool> m_stop{false};
  std::vector<std::thread> m_loops;
};

// The pattern in PCRE2's and RE2's syntax: a plain one quoted, ^ at line starts.
std::string Quoted(const Pattern& p) {
  if (p.regex) return p.text;
  std::string q;
  for (const char* s = p.text; *s != '\0'; ++s) {
    if (std::strchr("\\^$.[]|()?*+{}", *s) != nullptr) q += '\\';
    q += *s;
  }
  return q;
}

FindRecord Record(const Pattern& p) {
  FindRecord rec;
  rec.pattern = p.text;
  rec.flags = FIND_FORWARD | (p.matchCase ? int{FIND_MATCH_CASE} : 0) | (p.regex ? int{FIND_REGEX} : 0);
  return rec;
}

// Every match through the view's search, each from the last one on.
long Ours(const Pattern& p) {
  FindRecord rec = Record(p);
  CMirt2View& view = Loaded();
  EditPos pos{view.FirstLine(), 0}, none;
  long count = 0;
  while (view.SearchText(pos, none, &rec)) {
    ++count;
    pos.offset += std::max(1, rec.matchLength);
  }
  return count;
}

// The Mark All command; returns the lines it bookmarked.
long MarkAll(const Pattern& p) {
  FindRecord rec = Record(p);
  Loaded().MarkAllMatches(rec);
  return Loaded().GetDocument()->m_editBuffer.m_nBookmarks;
}

void ClearMarks() { Loaded().OnClearAllBookmarks(); }

// The lines PCRE2's matches lie on (not timed).
long Pcre2Lines(pcre2_code* code, pcre2_match_data* match) {
  const std::string& bytes = FileBytes();
  auto subject = reinterpret_cast<PCRE2_SPTR>(bytes.data());
  long lines = 0;
  long line = 0;
  long lastMarked = -1;
  PCRE2_SIZE counted = 0;
  for (PCRE2_SIZE at = 0; at <= bytes.size();) {
    if (pcre2_jit_match(code, subject, bytes.size(), at, 0, match, nullptr) < 0) break;
    PCRE2_SIZE* v = pcre2_get_ovector_pointer(match);
    line += std::count(bytes.begin() + long(counted), bytes.begin() + long(v[0]), '\n');
    counted = v[0];
    if (line != lastMarked) ++lines;
    lastMarked = line;
    at = std::max(v[1], v[0] + 1);
  }
  return lines;
}

long Pcre2(const Pattern& p, pcre2_code* code, pcre2_match_data* match) {
  const std::string& bytes = FileBytes();
  auto subject = reinterpret_cast<PCRE2_SPTR>(bytes.data());
  long count = 0;
  for (PCRE2_SIZE at = 0; at <= bytes.size();) {
    if (pcre2_jit_match(code, subject, bytes.size(), at, 0, match, nullptr) < 0) break;
    PCRE2_SIZE* v = pcre2_get_ovector_pointer(match);
    ++count;
    at = std::max(v[1], v[0] + 1);
  }
  (void)p;
  return count;
}

// Every occurrence of a plain pattern, with case, one after another.
long Memmem(const Pattern& p) {
  const std::string& bytes = FileBytes();
  const size_t len = std::strlen(p.text);
  const char* at = bytes.data();
  const char* end = at + bytes.size();
  long count = 0;
  while (const void* hit = memmem(at, static_cast<size_t>(end - at), p.text, len)) {
    ++count;
    at = static_cast<const char*>(hit) + len;
  }
  return count;
}

long Re2(const RE2& re) {
  const std::string& bytes = FileBytes();
  re2::StringPiece text(bytes), found;
  long count = 0;
  for (size_t at = 0; at <= bytes.size();) {
    if (!re.Match(text, at, bytes.size(), RE2::UNANCHORED, &found, 1)) break;
    ++count;
    size_t start = static_cast<size_t>(found.data() - bytes.data());
    at = std::max(start + found.size(), start + 1);
  }
  return count;
}

void Search(benchmark::State& state, SearchCores cores, SearchLoad load = SearchLoad::kQuiet) {
  const Pattern& p = kPatterns[state.range(0)];
  Loaded();
  FileBytes();
  const bool withMemmem = !p.regex && p.matchCase;
  std::string quoted = Quoted(p);
  int error = 0;
  PCRE2_SIZE offset = 0;
  uint32_t options = PCRE2_MULTILINE | (p.matchCase ? 0 : PCRE2_CASELESS);
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(quoted.c_str()), quoted.size(), options,
                                   &error, &offset, nullptr);
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
  RE2::Options reOptions;
  reOptions.set_encoding(RE2::Options::EncodingLatin1);
  reOptions.set_case_sensitive(p.matchCase);
  reOptions.set_posix_syntax(true);
  reOptions.set_one_line(false);
  RE2 re(quoted, reOptions);
  const long linesPcre = Pcre2Lines(code, match);
  OneCore pinned(cores);
  BusyLoops busy(load);
  // The median of the rounds' values.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  for (auto _ : state) {
    std::vector<double> ours, pcre, re2, mem, mark;
    long countOurs = 0, countPcre = 0, countRe2 = 0, countMem = -1, countMarked = 0;
    // The sides in a turning order: each round starts with the next one,
    // each side from a clean vector state and with the caches flushed.
    enum Side { kPcre, kRe2, kMemmem, kOurs, kMarkAll, kSides };
    for (int round = 0; round < kRounds; ++round) {
      for (int k = 0; k < kSides; ++k) {
        const auto side = static_cast<Side>((round + k) % kSides);
        if (side == kMemmem && !withMemmem) continue;
        FlushCaches();
        plat::ClearUpperVectorState();
        auto t = Clock::now();
        switch (side) {
          case kPcre:
            countPcre = Pcre2(p, code, match);
            pcre.push_back(SecondsSince(t));
            break;
          case kRe2:
            countRe2 = Re2(re);
            re2.push_back(SecondsSince(t));
            break;
          case kMemmem:
            countMem = Memmem(p);
            mem.push_back(SecondsSince(t));
            break;
          case kOurs:
            countOurs = Ours(p);
            ours.push_back(SecondsSince(t));
            break;
          default:
            countMarked = MarkAll(p);
            mark.push_back(SecondsSince(t));
            ClearMarks();
            break;
        }
      }
    }
    // Each round's ratio of one side to another.
    auto ratio = [&median](const std::vector<double>& a, const std::vector<double>& b) {
      std::vector<double> r;
      for (size_t i = 0; i < a.size(); ++i) r.push_back(a[i] / b[i]);
      return median(r);
    };
    if (countOurs != countPcre || countOurs != countRe2 || countOurs == 0 ||
        (withMemmem && countOurs != countMem) || countMarked != linesPcre) {
      state.SkipWithError(("counts differ: " + std::to_string(countOurs) + " " + std::to_string(countPcre) +
                           " " + std::to_string(countRe2) + " " + std::to_string(countMem) + "; lines " +
                           std::to_string(countMarked) + " " + std::to_string(linesPcre))
                              .c_str());
      break;
    }
    state.SetIterationTime(median(ours));
    state.counters["matches"] = double(countOurs);
    state.counters["find_ms"] = median(ours) * 1e3;
    state.counters["markall_ms"] = median(mark) * 1e3;
    state.counters["ratio_markall"] = ratio(mark, pcre);
    state.counters["pcre2_ms"] = median(pcre) * 1e3;
    state.counters["re2_ms"] = median(re2) * 1e3;
    state.counters["ratio_pcre2"] = ratio(ours, pcre);
    // The fastest round of each side against each other, for comparison.
    auto fastest = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    state.counters["fastest_ratio_pcre2"] = fastest(ours) / fastest(pcre);
    state.counters["fastest_ratio_markall"] = fastest(mark) / fastest(pcre);
    state.counters["ratio_re2"] = ratio(ours, re2);
    if (withMemmem) {
      state.counters["memmem_ms"] = median(mem) * 1e3;
      state.counters["ratio_memmem"] = ratio(ours, mem);
    }
    // Against the fastest anchor of each round.
    std::vector<double> fastestAnchor;
    for (size_t i = 0; i < pcre.size(); ++i)
      fastestAnchor.push_back(std::min({pcre[i], re2[i], withMemmem ? mem[i] : pcre[i]}));
    state.counters["ratio_fastest"] = ratio(ours, fastestAnchor);
  }
  state.SetLabel(std::string(p.text) + (p.regex ? " (regex" : " (plain") +
                 (p.matchCase ? ")" : ", any case)"));
  pcre2_match_data_free(match);
  pcre2_code_free(code);
}
void BM_Search(benchmark::State& state) { Search(state, SearchCores::kAll); }
void BM_SearchOneCore(benchmark::State& state) { Search(state, SearchCores::kOne); }
void BM_SearchBusy(benchmark::State& state) { Search(state, SearchCores::kAll, SearchLoad::kBusy); }
constexpr int kLastPattern = static_cast<int>(std::size(kPatterns)) - 1;
BENCHMARK(BM_Search)
    ->DenseRange(0, kLastPattern)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchOneCore)
    ->DenseRange(0, kLastPattern)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchBusy)->DenseRange(5, 6)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
