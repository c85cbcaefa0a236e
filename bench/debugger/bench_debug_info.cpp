// Loading debug information against reading the file's bytes, what the
// structures built on the first name and function queries cost, and the
// cost of one line lookup either way as the program grows (it must stay
// logarithmic) and against flat sorted arrays of the same records, at the
// addresses the program is loaded at; each flat answer is checked against
// the debug information's before it is timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "debugger/debuginfo/debug_interp_borland.h"
#include "debugger/debuginfo/file_bytes.h"
#include "debugger/name_compare.h"
#include "platform/base/charcase.h"
#include "tests/debugger/borland_fixture.h"

namespace {

const int kLinesPerFile = 1000;
// The segment the program is loaded at.
const uint16_t kLoadSegment = 0x1000;

// The code segment (in the file) of file f.
uint16_t FileSegment(int f) { return uint16_t(0x100 + f * 0x100); }
std::string FileName(int f) { return "src" + std::to_string(f) + ".c"; }
int FileCount(int lines) { return (lines + kLinesPerFile - 1) / kLinesPerFile; }

// The (line, code offset) records of file f.
std::vector<std::pair<uint16_t, uint16_t>> FileRecords(int f, int lines) {
  std::vector<std::pair<uint16_t, uint16_t>> records;
  for (int i = 0; i < kLinesPerFile && f * kLinesPerFile + i < lines; ++i)
    records.push_back({uint16_t(i + 1), uint16_t(i * 4)});
  return records;
}

// A program of `lines` line records in files of 1000 lines, one 4 KB
// segment each, with a function at every fourth line.
fixture::BorlandExe Program(int lines) {
  fixture::BorlandExe x;
  x.wide = true;
  uint16_t mod = x.AddModule("m");
  uint32_t fn = x.AddType(0x23, "", 0, 0);
  for (int f = 0; f < FileCount(lines); ++f) {
    uint16_t segment = FileSegment(f);
    uint16_t seg = x.AddSegment(mod, segment, 0, 0x1000);
    const auto records = FileRecords(f, lines);
    x.AddLines(seg, FileName(f), records);
    for (int i = 0; i < int(records.size()); i += 4)
      x.AddSymbol("f" + std::to_string(f) + "_" + std::to_string(i), fn, segment, uint16_t(i * 4));
  }
  return x;
}

std::map<int, std::string> g_files;

void RemoveFiles() {
  for (auto& [lines, path] : g_files) std::remove(path.c_str());
}

// The program's file, written on first use and removed when the benchmark ends.
const std::string& ProgramFile(int lines) {
  if (g_files.empty()) std::atexit(RemoveFiles);
  std::string& path = g_files[lines];
  if (path.empty()) {
    path = "/tmp/mirt_bench_debug_info_" + std::to_string(::getpid()) + "_" + std::to_string(lines) + ".exe";
    std::string bytes = Program(lines).Write();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

CDebugInterpBorland& Loaded(int lines) {
  static std::map<int, std::unique_ptr<CDebugInterpBorland>> loaded;
  auto& d = loaded[lines];
  if (!d) {
    int ok = 0;
    d = std::make_unique<CDebugInterpBorland>(ProgramFile(lines).c_str(), &ok, kLoadSegment);
    CAddr none = CAddr::Invalid();
    d->SetEntryAddress(&none);
  }
  return *d;
}

// 200,000 line records and 50,000 function symbols.
const int kBig = 200000;

// The file's bytes into memory: one read of its size into one buffer.
void BM_ReadFileBytes(benchmark::State& state) {
  const std::string& path = ProgramFile(kBig);
  for (auto _ : state) {
    FileBytes bytes;
    bytes.Read(path.c_str());
    benchmark::DoNotOptimize(bytes.Data());
  }
  state.SetLabel("one read of the whole file");
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

// The first address-to-line and line-to-address queries of a loaded file.
void AskLines(CDebugInterpBorland& d) {
  CAddr at(0x1100, 8);
  const char* file = nullptr;
  uint16_t first = 0, line = 0;
  d.AddressToLine(&at, &file, &first, &line);
  uint16_t wanted = 3;
  d.LineToAddress("src7.c", &wanted, &at);
  benchmark::DoNotOptimize(line);
  benchmark::DoNotOptimize(at);
}

// From the file to the answers of a first address-to-line and a first
// line-to-address query.
void BM_LoadDebugInfo(benchmark::State& state) {
  const std::string& path = ProgramFile(kBig);
  for (auto _ : state) {
    int ok = 0;
    CDebugInterpBorland d(path.c_str(), &ok, kLoadSegment);
    AskLines(d);
    benchmark::DoNotOptimize(ok);
  }
  state.SetLabel("read + line list + first line queries; names, functions on first use");
}
BENCHMARK(BM_LoadDebugInfo)->Unit(benchmark::kMillisecond);

// The same load at a tenth of the line records (the anchor): `growth` is
// the time per record at 200,000 over that at 20,000; the fastest of three.
double TimeLoad(int lines) {
  const std::string& path = ProgramFile(lines);
  double best = 1e9;
  for (int round = 0; round < 3; ++round) {
    auto t = std::chrono::steady_clock::now();
    int ok = 0;
    CDebugInterpBorland d(path.c_str(), &ok, 0x1000);
    AskLines(d);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
  }
  return best;
}

void BM_LoadGrowth(benchmark::State& state) {
  constexpr int kTenth = kBig / 10;
  for (auto _ : state) {
    const double small = TimeLoad(kTenth), big = TimeLoad(kBig);
    state.SetIterationTime(big);
    state.counters["small_ms"] = small * 1e3;
    state.counters["growth"] = (big / kBig) / (small / kTenth);
  }
}
BENCHMARK(BM_LoadGrowth)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// What a first query of another kind adds to a loaded file: `ask` alone is
// timed.
template <typename Ask>
void TimeFirstQuery(benchmark::State& state, Ask ask) {
  const std::string& path = ProgramFile(kBig);
  for (auto _ : state) {
    state.PauseTiming();
    int ok = 0;
    auto d = std::make_unique<CDebugInterpBorland>(path.c_str(), &ok, kLoadSegment);
    CAddr none = CAddr::Invalid();
    d->SetEntryAddress(&none);
    AskLines(*d);
    state.ResumeTiming();
    ask(*d);
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
}

// The name index, and the global search of the name.
void BM_FirstNameLookup(benchmark::State& state) {
  TimeFirstQuery(state, [](CDebugInterpBorland& d) {
    TypeHandle type = nullptr;
    CAddr at;
    int basic = 0;
    benchmark::DoNotOptimize(d.FindSymbolInScope(nullptr, "f100_400", &type, &at, &basic));
    delete type;
  });
  state.SetLabel("name index + one search of the globals");
}
BENCHMARK(BM_FirstNameLookup)->Unit(benchmark::kMillisecond);

// The function list, and one range from it.
void BM_FirstFunctionQuery(benchmark::State& state) {
  TimeFirstQuery(state, [](CDebugInterpBorland& d) {
    CAddr at(0x1100, 0x40), start, end;
    d.FunctionRange(&at, &start, &end);
    benchmark::DoNotOptimize(start);
  });
  state.SetLabel("function list + one function range");
}
BENCHMARK(BM_FirstFunctionQuery)->Unit(benchmark::kMillisecond);

// The same lookups as AddressToLine in a flat sorted array of the records'
// linear addresses where the program is loaded, with their lines beside
// them: upper_bound, the exact hit, its line and the line before it.
struct FlatLines {
  std::vector<uint32_t> linear;
  std::vector<uint16_t> line;

  explicit FlatLines(int lines) {
    for (int f = 0; f < FileCount(lines); ++f) {
      const uint32_t base = uint32_t(uint16_t(FileSegment(f) + kLoadSegment)) * 16;
      for (const auto& [number, offset] : FileRecords(f, lines)) {
        linear.push_back(base + offset);
        line.push_back(number);
      }
    }
  }

  uint16_t Lookup(uint32_t at, uint16_t* first) const {
    auto it = std::upper_bound(linear.begin(), linear.end(), at);
    if (it == linear.begin() || *(it - 1) != at) {
      *first = 0xFFFF;
      return 0xFFFF;
    }
    size_t i = size_t(it - linear.begin()) - 1;
    *first = i == 0 ? 1 : uint16_t(line[i - 1] + 1);
    return line[i];
  }
};

// The same lookups as LineToAddress in flat sorted arrays of the same
// records: the file's key (its base name in lower case) among the sorted
// keys, then lower_bound of the line among that file's (line, address)
// pairs.
struct FlatAddresses {
  struct Entry {
    uint16_t line;
    CAddr address;
  };
  std::vector<std::string> keys;  // sorted
  std::vector<uint32_t> begin;    // of each key's entries; one more at the end
  std::vector<Entry> entries;     // by key, then by line

  explicit FlatAddresses(int lines) {
    for (int f = 0; f < FileCount(lines); ++f) keys.push_back(Key(FileName(f).c_str()));
    std::vector<int> files(keys.size());
    for (size_t i = 0; i < files.size(); ++i) files[i] = int(i);
    std::sort(files.begin(), files.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    std::sort(keys.begin(), keys.end());
    for (int f : files) {
      begin.push_back(uint32_t(entries.size()));
      const uint16_t segment = uint16_t(FileSegment(f) + kLoadSegment);
      for (const auto& [number, offset] : FileRecords(f, lines))
        entries.push_back({number, CAddr(segment, offset)});
    }
    begin.push_back(uint32_t(entries.size()));
  }

  static std::string Key(const char* fileName) {
    std::string key(BaseNameOf(fileName));
    for (char& c : key) c = char(mirt::ToLower1252(static_cast<unsigned char>(c)));
    return key;
  }

  // The address of the smallest line at or after `*line`, which becomes that line.
  void Lookup(const char* fileName, uint16_t* line, CAddr* at) const {
    const std::string key = Key(fileName);
    auto k = std::lower_bound(keys.begin(), keys.end(), key);
    if (k != keys.end() && *k == key) {
      const size_t i = size_t(k - keys.begin());
      auto first = entries.begin() + begin[i], last = entries.begin() + begin[i + 1];
      auto it = std::lower_bound(first, last, *line, [](const Entry& e, uint16_t v) { return e.line < v; });
      if (it != last) {
        *line = it->line;
        *at = it->address;
        return;
      }
    }
    *line = 0xFFFF;
    *at = CAddr::Invalid();
  }
};

// Random addresses of records, the same sequence for every side.
struct Queries {
  uint32_t files;
  uint32_t k = 12345;
  CAddr Next() {
    k = k * 1103515245u + 12345u;
    uint32_t f = (k >> 8) % files, i = (k >> 3) % kLinesPerFile;
    return CAddr(uint16_t(FileSegment(int(f)) + kLoadSegment), uint16_t(i * 4));
  }
};

// Random (file, line) questions, the same sequence for every side; a
// tenth of them ask for a line past the file's last.
struct LineQueries {
  explicit LineQueries(int lines) {
    for (int f = 0; f < FileCount(lines); ++f) names.push_back(FileName(f));
  }
  std::vector<std::string> names;
  uint32_t k = 777;
  const char* Next(uint16_t* line) {
    k = k * 1103515245u + 12345u;
    *line = uint16_t(1 + (k >> 3) % (kLinesPerFile + kLinesPerFile / 10));
    return names[(k >> 13) % names.size()].c_str();
  }
};

constexpr int kSmall = 2000;
constexpr int kLookups = 1000000;

double TimeAddressToLine(int lines) {
  CDebugInterpBorland& d = Loaded(lines);
  Queries q{uint32_t(FileCount(lines))};
  auto t = std::chrono::steady_clock::now();
  for (int n = 0; n < kLookups; ++n) {
    CAddr at = q.Next();
    const char* file;
    uint16_t first, line;
    d.AddressToLine(&at, &file, &first, &line);
    benchmark::DoNotOptimize(line);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

double TimeFlat(const FlatLines& flat, int lines) {
  Queries q{uint32_t(FileCount(lines))};
  auto t = std::chrono::steady_clock::now();
  for (int n = 0; n < kLookups; ++n) {
    CAddr at = q.Next();
    uint16_t first = 0;
    benchmark::DoNotOptimize(flat.Lookup(at.Linear(), &first));
    benchmark::DoNotOptimize(first);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// How many of the queries the debug information and the flat array answer
// differently (a miss on either side counts as an answer).
int AddressAnswersDiffering(const FlatLines& flat, int lines) {
  CDebugInterpBorland& d = Loaded(lines);
  Queries q{uint32_t(FileCount(lines))};
  int differing = 0;
  for (int n = 0; n < kLookups; ++n) {
    CAddr at = q.Next();
    const char* file = nullptr;
    uint16_t first = 0, line = 0, flatFirst = 0;
    d.AddressToLine(&at, &file, &first, &line);
    const uint16_t flatLine = flat.Lookup(at.Linear(), &flatFirst);
    if (line != flatLine || first != flatFirst || (line != 0xFFFF) != (file != nullptr)) ++differing;
  }
  return differing;
}

// A million lookups at 200,000 records against the flat array (<= 1.5) and
// against the same at 2,000 records (growth <= 2); the fastest of three
// rounds of each.
void BM_AddressToLine(benchmark::State& state) {
  Loaded(kSmall);
  Loaded(kBig);
  const FlatLines flat(kBig);
  if (const int differing = AddressAnswersDiffering(flat, kBig); differing != 0) {
    state.SkipWithError(("the flat array answers differently: " + std::to_string(differing)).c_str());
    return;
  }
  for (auto _ : state) {
    double big = 1e9, small = 1e9, best = 1e9;
    for (int round = 0; round < 3; ++round) {
      big = std::min(big, TimeAddressToLine(kBig));
      small = std::min(small, TimeAddressToLine(kSmall));
      best = std::min(best, TimeFlat(flat, kBig));
    }
    state.SetIterationTime(big);
    state.counters["ns"] = big * 1e9 / kLookups;
    state.counters["flat_ns"] = best * 1e9 / kLookups;
    state.counters["ratio_flat"] = big / best;
    state.counters["growth"] = big / small;
  }
}
BENCHMARK(BM_AddressToLine)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

double TimeLineToAddress(int lines) {
  CDebugInterpBorland& d = Loaded(lines);
  LineQueries q(lines);
  auto t = std::chrono::steady_clock::now();
  for (int n = 0; n < kLookups; ++n) {
    uint16_t line = 0;
    const char* file = q.Next(&line);
    CAddr at;
    d.LineToAddress(file, &line, &at);
    benchmark::DoNotOptimize(at);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

double TimeFlatLineToAddress(const FlatAddresses& flat, int lines) {
  LineQueries q(lines);
  auto t = std::chrono::steady_clock::now();
  for (int n = 0; n < kLookups; ++n) {
    uint16_t line = 0;
    const char* file = q.Next(&line);
    CAddr at;
    flat.Lookup(file, &line, &at);
    benchmark::DoNotOptimize(at);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

int LineAnswersDiffering(const FlatAddresses& flat, int lines) {
  CDebugInterpBorland& d = Loaded(lines);
  LineQueries q(lines);
  int differing = 0;
  for (int n = 0; n < kLookups; ++n) {
    uint16_t line = 0;
    const char* file = q.Next(&line);
    uint16_t flatLine = line;
    CAddr at, flatAt;
    d.LineToAddress(file, &line, &at);
    flat.Lookup(file, &flatLine, &flatAt);
    if (line != flatLine || at.IsValid() != flatAt.IsValid() ||
        (at.IsValid() && at.Linear() != flatAt.Linear()))
      ++differing;
  }
  return differing;
}

// A million line-to-address questions at 200,000 records against the flat
// arrays (<= 1.2); growth against the same at 2,000 records (200 files
// against 2: the file's name is searched among more); the fastest of three
// rounds of each.
void BM_LineToAddress(benchmark::State& state) {
  Loaded(kSmall);
  Loaded(kBig);
  const FlatAddresses flat(kBig);
  if (const int differing = LineAnswersDiffering(flat, kBig); differing != 0) {
    state.SkipWithError(("the flat arrays answer differently: " + std::to_string(differing)).c_str());
    return;
  }
  for (auto _ : state) {
    double big = 1e9, small = 1e9, best = 1e9;
    for (int round = 0; round < 3; ++round) {
      big = std::min(big, TimeLineToAddress(kBig));
      small = std::min(small, TimeLineToAddress(kSmall));
      best = std::min(best, TimeFlatLineToAddress(flat, kBig));
    }
    state.SetIterationTime(big);
    state.counters["ns"] = big * 1e9 / kLookups;
    state.counters["flat_ns"] = best * 1e9 / kLookups;
    state.counters["ratio_flat"] = big / best;
    state.counters["growth"] = big / small;
  }
}
BENCHMARK(BM_LineToAddress)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
