// The readers of stored files at 1x and 10x their input: registry hives (a
// deep chain of keys, a wide key), an installation-file line, a project's
// source list and gdb's stop annotations. Each reports `growth`, the time
// per unit of input at 10x over the same at 1x (the anchor, run in the same
// process): 1 for a reader whose cost follows its input.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "a_qjx/ins_interpreter.h"
#include "debugger/debuginfo/gdb_output.h"
#include "platform/sys/registry.h"
#include "project/environment_list.h"
#include "project/project_data.h"

namespace {

constexpr int kRounds = 5;
constexpr double kTenfold = 10;

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of a few runs of `run`, in seconds.
double Fastest(const std::function<void()>& run) {
  double best = 1e9;
  for (int i = 0; i < kRounds; ++i) best = std::min(best, Seconds(run));
  return best;
}

// Times the reader at both sizes; `units` is the input's size at each.
struct Sizes {
  double small, big;
};
void ReportGrowth(benchmark::State& state, const Sizes& units, const std::function<double(bool big)>& time) {
  for (auto _ : state) {
    const double small = time(false), big = time(true);
    state.SetIterationTime(big);
    state.counters["small_ms"] = small * 1e3;
    state.counters["big_ms"] = big * 1e3;
    state.counters["input_ratio"] = units.big / units.small;
    state.counters["growth"] = (big / units.big) / (small / units.small);
  }
}

std::string Folder(const std::string& name) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("mirt_readers_" + std::to_string(::getpid()) + "_" + name))
          .string();
  std::filesystem::create_directories(dir);
  return dir;
}

void WriteText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// ---- registry hives ----

// A hive file as the store writes it, in its own settings folder.
struct Hive {
  std::string dir, probeKey;
  size_t bytes = 0;
};

Hive MakeHive(const std::string& name, const std::string& text, const std::string& probeKey) {
  Hive hive{Folder(name), probeKey, text.size()};
  WriteText(hive.dir + "/HKEY_CURRENT_USER.reg", text);
  return hive;
}

// A chain of keys `depth` deep, each level listed with a value.
Hive DeepHive(int depth) {
  std::string text = "REGEDIT4\r\n\r\n", path = "HKEY_CURRENT_USER";
  for (int i = 0; i < depth; ++i) {
    path += "\\level";
    text += "[" + path + "]\r\n\"v\"=\"" + std::to_string(i) + "\"\r\n\r\n";
  }
  return MakeHive("deep" + std::to_string(depth), text, path.substr(std::strlen("HKEY_CURRENT_USER\\")));
}

// One key with `width` subkeys of a few values each, listed last first.
Hive WideHive(int width) {
  constexpr int kValues = 4;
  std::string text = "REGEDIT4\r\n\r\n";
  for (int i = width; i-- > 0;) {
    text += "[HKEY_CURRENT_USER\\Wide\\key" + std::to_string(i) + "]\r\n";
    for (int v = 0; v < kValues; ++v)
      text += "\"value" + std::to_string(v) + "\"=dword:0000000" + std::to_string(v) + "\r\n";
    text += "\r\n";
  }
  return MakeHive("wide" + std::to_string(width), text, "Wide\\key0");
}

// Loading the hive (the first use of the root key) or one write of it.
enum class HiveWork { kLoad, kWrite };
double TimeHive(const Hive& hive, HiveWork work) {
  setenv("MIRT_CONFIG_DIR", hive.dir.c_str(), 1);
  double best = 1e9;
  for (int i = 0; i < kRounds; ++i) {
    plat::ReloadRegistry();
    HKEY key = nullptr;
    const double load =
        Seconds([&] { RegOpenKeyEx(HKEY_CURRENT_USER, hive.probeKey.c_str(), 0, KEY_ALL_ACCESS, &key); });
    const double write =
        Seconds([&] { RegSetValueEx(key, "written", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2); });
    RegCloseKey(key);
    best = std::min(best, work == HiveWork::kLoad ? load : write);
  }
  return best;
}

// Growth of loading (`growth`) and of writing (`write_growth`, which
// includes two fsync calls whose cost does not follow the file's size).
void ReportHiveGrowth(benchmark::State& state, const Hive& small, const Hive& big) {
  ReportGrowth(state, {double(small.bytes), double(big.bytes)},
               [&](bool isBig) { return TimeHive(isBig ? big : small, HiveWork::kLoad); });
  const double smallWrite = TimeHive(small, HiveWork::kWrite), bigWrite = TimeHive(big, HiveWork::kWrite);
  state.counters["write_small_ms"] = smallWrite * 1e3;
  state.counters["write_big_ms"] = bigWrite * 1e3;
  state.counters["write_growth"] = (bigWrite / big.bytes) / (smallWrite / small.bytes);
  state.SetLabel("per byte of hive");
}

// The deepest chain the registry allows against one of a third of its
// depth, whose file is a tenth the size (a chain's file grows with the
// square of its depth).
void BM_HiveDepth(benchmark::State& state) {
  constexpr int kDeep = 510, kShallow = 161;
  ReportHiveGrowth(state, DeepHive(kShallow), DeepHive(kDeep));
}
BENCHMARK(BM_HiveDepth)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HiveSize(benchmark::State& state) {
  constexpr int kWidth = 5000;
  ReportHiveGrowth(state, WideHive(kWidth), WideHive(int(kWidth * kTenfold)));
}
BENCHMARK(BM_HiveSize)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- installation-file lines ----

std::string ParameterLine(int bytes) {
  std::string line = "Q8PAR 1 0";
  for (int i = 0; i < bytes; ++i) line += " 1";
  return line;
}

// The syntax check of one QxPAR line of 3,000 and of 30,000 bytes, well
// within what a line may hold.
void BM_InsLineLength(benchmark::State& state) {
  constexpr int kBytes = 3000;
  const std::string small = ParameterLine(kBytes), big = ParameterLine(int(kBytes * kTenfold));
  ReportGrowth(state, {double(small.size()), double(big.size())}, [&](bool isBig) {
    return Fastest([&] {
      InsInterpreter interpreter;
      CString help, answer, result;
      benchmark::DoNotOptimize(
          interpreter.ParseLine((isBig ? big : small).c_str(), FALSE, help, answer, result));
    });
  });
  state.SetLabel("per byte of line: syntax check");
}
BENCHMARK(BM_InsLineLength)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- project files ----

std::string ProjectFile(const std::string& dir, int sources) {
  std::string text = "VERSION=MIRT-KPJ0\r\nENVIRON=Gnu\r\nEXE=many.elf\r\nSOURCEFILES=";
  for (int i = 0; i < sources; ++i) text += "src/module_" + std::to_string(i) + ".c ";
  text += "\r\n";
  const std::string path = dir + "/p" + std::to_string(sources) + ".kpj";
  WriteText(path, text);
  return path;
}

// Opening a project of 4,000 and of 40,000 sources.
void BM_ProjectSize(benchmark::State& state) {
  constexpr int kSources = 4000;
  const std::string dir = Folder("project");
  WriteText(
      dir + "/mirt.cfg",
      "VERSION=MIRT-CFG0\r\nENVIRON=Gnu\r\nSETTINGS=gnuopt.dll\r\nBASEMAKEFILE=\r\nDEFAULTPROJECT=g.kpt\r\n");
  CEnvironmentList environments;
  environments.ReadConfigFile((dir + "/mirt.cfg").c_str());
  const std::string small = ProjectFile(dir, kSources), big = ProjectFile(dir, int(kSources * kTenfold));
  ReportGrowth(state, {double(kSources), kSources * kTenfold}, [&](bool isBig) {
    double best = 1e9;
    for (int i = 0; i < kRounds; ++i) {
      ProjectData project;  // its end (freeing the lists) is not reading
      project.SetEnvironmentList(&environments);
      project.SetFilePath((isBig ? big : small).c_str());
      best = std::min(best, Seconds([&] { benchmark::DoNotOptimize(project.Load(kProjectFile)); }));
    }
    return best;
  });
  state.SetLabel("per source: project load");
}
BENCHMARK(BM_ProjectSize)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- gdb's stops ----

class CountingWatcher : public GdbOutputWatcher {
 public:
  void OnCallStackText(const char*) override {}
  void OnProgramExited(const char*) override {}
  void OnStopLocation(const char*, int line) override { lines += line; }
  void OnWatchValue(const char*, const char*) override {}
  void OnOutputText(const char*) override {}
  long long lines = 0;
};

// Stop annotations at lines up to 60,000, as gdb writes them for steps.
std::string StopOutput(int stops) {
  constexpr int kHighestLine = 60000;
  std::string text;
  for (int i = 0; i < stops; ++i) {
    const std::string line = std::to_string(1 + i % kHighestLine);
    text += "\x1a\x1a/src/big.c:" + line + ":1:beg:0x1139\n(gdb) ";
  }
  return text;
}

// gdb's output of 10,000 and of 100,000 stops read as the session reads it.
void BM_GdbStops(benchmark::State& state) {
  constexpr int kStops = 10000;
  const std::string small = StopOutput(kStops), big = StopOutput(int(kStops * kTenfold));
  ReportGrowth(state, {double(small.size()), double(big.size())}, [&](bool isBig) {
    return Fastest([&] {
      CountingWatcher watcher;
      GdbOutputParser parser(watcher);
      const std::string& text = isBig ? big : small;
      parser.Feed(text.data(), text.size());
      parser.Finish();
      benchmark::DoNotOptimize(watcher.lines);
    });
  });
  state.SetLabel("per byte of output: the reader's events");
}
BENCHMARK(BM_GdbStops)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
