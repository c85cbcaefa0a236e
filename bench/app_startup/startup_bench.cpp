// The IDE's start-up, each benchmark with its anchor in the same run.
//   to first map   the IDE program (bin/mirt2, a fresh settings folder)
//                  started on a private X server with openbox until its
//                  first window is mapped, and its peak memory then, vs a
//                  bare QMainWindow with a QScintilla editor
//                  (bare_qsci_window), alternately (<= 1.2 in time to
//                  the map, to settled, to the screen's last change
//                  before a second unchanged, and in memory), on screens
//                  of 1280x800, 1920x1080 and 2560x1440
//   large project  in-process start-up to the first idle pass with a
//                  project of 40,000 sources (and of 10,000) less the
//                  start-up with none, vs that project's load and the
//                  project tree's fill alone (<= 2), linear from 10,000
//                  to 40,000 sources (growth <= 1.5)
//   memory         the IDE's resident memory once settled with a project
//                  and one source open, vs the bare QScintilla window
//                  holding the same source (<= 1.2), at each screen
//                  size; what a 100 MB file adds to the IDE's empty
//                  start, per byte of the file (<= 1.5), beside the
//                  anchor's
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/main_frame.h"
#include "bench/app_shell/bench_shell.h"
#include "bench/app_startup/first_map.h"
#include "bench/editor/bench_text.h"
#include "bench/median.h"
#include "project/project_data.h"
#include "tests/support/scratch_dir.h"

namespace {

using bench::Median;

constexpr int kMapRounds = 15;
constexpr int kSmallProject = 10000;
constexpr int kLargeProject = 40000;
constexpr int kProjectRounds = 7;
constexpr int kSourcesPerFolder = 100;
constexpr auto kProjectHead = "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=big\r\nSOURCEFILES=";
constexpr auto kProjectTail = "\r\nTOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nOBJSUFFIX=o\r\n";

std::string ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

// ---- To the first mapped window ----

// The screen sizes a person has, each benchmark's arguments (width, height).
void ScreenSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"width", "height"});
  for (auto [width, height] : {std::pair{1280, 800}, {1920, 1080}, {2560, 1440}}) b->Args({width, height});
}

void BM_StartUpToFirstMap(benchmark::State& state) {
  mirt_test::XServer server(mirt_test::WindowManager::kOpenbox, int(state.range(0)), int(state.range(1)));
  if (!server.Ok()) {
    state.SkipWithError(server.Error().c_str());
    return;
  }
  const std::string bench = ProgramFolder();
  const std::vector<std::string> ide{bench + "/../bin/mirt2"};
  const std::vector<std::string> anchor{bench + "/bare_qsci_window"};
  std::vector<double> ours, theirs, oursPeak, theirsPeak, oursSettled, theirsSettled, oursScreen,
      theirsScreen;
  for (auto _ : state) {
    for (int round = 0; round < kMapRounds; ++round) {
      // A settings folder of its own each start: every start is a first one.
      mirt_test::ScratchDir settings("startup-settings");
      // The side that starts first turns each round (the server's and the
      // window manager's caches, the page cache).
      bench_startup::FirstMap a, b;
      bench_shell::InTurn(
          round,
          [&] { a = bench_startup::StartToFirstMap(server, ide, {"MIRT_CONFIG_DIR=" + settings.Path()}); },
          [&] { b = bench_startup::StartToFirstMap(server, anchor, {}); });
      if (!a.mapped || !b.mapped) {
        state.SkipWithError(!a.mapped ? "the IDE mapped no window" : "the anchor mapped no window");
        return;
      }
      ours.push_back(a.seconds);
      theirs.push_back(b.seconds);
      oursPeak.push_back(a.peakBytes);
      theirsPeak.push_back(b.peakBytes);
      oursSettled.push_back(a.settledSeconds);
      theirsSettled.push_back(b.settledSeconds);
      oursScreen.push_back(a.screenSeconds);
      theirsScreen.push_back(b.screenSeconds);
    }
    state.SetIterationTime(Median(ours));
  }
  state.counters["ours_ms"] = Median(ours) * 1e3;
  state.counters["anchor_ms"] = Median(theirs) * 1e3;
  state.counters["ours_mb"] = Median(oursPeak) / 1e6;
  state.counters["anchor_mb"] = Median(theirsPeak) / 1e6;
  state.counters["ours_settled_ms"] = Median(oursSettled) * 1e3;
  state.counters["anchor_settled_ms"] = Median(theirsSettled) * 1e3;
  state.counters["ours_screen_ms"] = Median(oursScreen) * 1e3;
  state.counters["anchor_screen_ms"] = Median(theirsScreen) * 1e3;
  state.counters["screen_ratio"] = Median(oursScreen) / Median(theirsScreen);
  state.counters["time_ratio"] = Median(ours) / Median(theirs);
  state.counters["settled_ratio"] = Median(oursSettled) / Median(theirsSettled);
  state.counters["memory_ratio"] = Median(oursPeak) / Median(theirsPeak);
}
BENCHMARK(BM_StartUpToFirstMap)
    ->Apply(ScreenSizes)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- Memory ----

constexpr int kMemoryRounds = 3;
constexpr std::streamsize kSourceBytes = 64 << 10;  // the idle source: the big file's head, whole lines

// A project of a few sources, one of them the source shown.
struct MemoryFiles {
  MemoryFiles() : dir("startup-memory") {
    std::ifstream big(bench_text::BigFile(), std::ios::binary);
    std::string head(kSourceBytes, '\0');
    big.read(head.data(), kSourceBytes);
    head.resize(head.rfind('\n') + 1);
    source = dir.Path() + "/main.c";
    std::ofstream(source, std::ios::binary) << head;
    for (const char* name : {"util.c", "util.h"}) std::ofstream(dir.Path() + "/" + name) << "int util;\n";
    project = dir.Path() + "/memory.kpj";
    std::ofstream(project, std::ios::binary) << kProjectHead << "main.c util.c util.h" << kProjectTail;
  }
  mirt_test::ScratchDir dir;
  std::string source, project;
};

struct MemoryFigures {
  std::vector<double> rss, pss;
  void Add(const bench_startup::FirstMap& m) {
    rss.push_back(m.residentBytes);
    pss.push_back(m.pssBytes);
  }
};

void BM_MemoryIdle(benchmark::State& state) {
  mirt_test::XServer server(mirt_test::WindowManager::kOpenbox, int(state.range(0)), int(state.range(1)));
  if (!server.Ok()) {
    state.SkipWithError(server.Error().c_str());
    return;
  }
  const MemoryFiles files;
  const std::string& big = bench_text::BigFile();
  const double size = double(std::filesystem::file_size(big));
  const std::string bench = ProgramFolder();
  const std::string ide = bench + "/../bin/mirt2";
  const std::string anchor = bench + "/bare_qsci_window";
  MemoryFigures idle, anchorIdle, empty, loaded, anchorEmpty, anchorLoaded;
  bool ok = true;
  auto run = [&](MemoryFigures& into, const std::vector<std::string>& argv, const std::string& settings,
                 bench_startup::StopBy stop = bench_startup::StopBy::kKill) {
    std::vector<std::string> env;
    if (!settings.empty()) env.push_back("MIRT_CONFIG_DIR=" + settings);
    const bench_startup::FirstMap m = bench_startup::StartToFirstMap(server, argv, env, stop);
    ok = ok && m.mapped;
    into.Add(m);
  };
  for (auto _ : state) {
    for (int round = 0; round < kMemoryRounds && ok; ++round) {
      {
        // The project opened and the session ended, so that the next start
        // reopens it with the source named on the command line.
        mirt_test::ScratchDir settings("startup-settings");
        MemoryFigures first;
        run(first, {ide, files.project}, settings.Path(), bench_startup::StopBy::kEnd);
        run(idle, {ide, files.source}, settings.Path());
      }
      run(anchorIdle, {anchor, files.source}, "");
      {
        mirt_test::ScratchDir settings("startup-settings");
        run(empty, {ide}, settings.Path());
      }
      {
        mirt_test::ScratchDir settings("startup-settings");
        run(loaded, {ide, big}, settings.Path());
      }
      run(anchorEmpty, {anchor}, "");
      run(anchorLoaded, {anchor, big}, "");
    }
    state.SetIterationTime(1);
  }
  if (!ok) {
    state.SkipWithError("a program mapped no window");
    return;
  }
  state.counters["idle_mb"] = Median(idle.rss) / 1e6;
  state.counters["idle_pss_mb"] = Median(idle.pss) / 1e6;
  state.counters["anchor_idle_mb"] = Median(anchorIdle.rss) / 1e6;
  state.counters["anchor_idle_pss_mb"] = Median(anchorIdle.pss) / 1e6;
  state.counters["idle_ratio"] = Median(idle.rss) / Median(anchorIdle.rss);
  state.counters["idle_pss_ratio"] = Median(idle.pss) / Median(anchorIdle.pss);
  state.counters["empty_mb"] = Median(empty.rss) / 1e6;
  state.counters["loaded_mb"] = Median(loaded.rss) / 1e6;
  state.counters["anchor_loaded_mb"] = Median(anchorLoaded.rss) / 1e6;
  state.counters["file_ratio"] = (Median(loaded.rss) - Median(empty.rss)) / size;
  state.counters["anchor_file_ratio"] = (Median(anchorLoaded.rss) - Median(anchorEmpty.rss)) / size;
}
BENCHMARK(BM_MemoryIdle)->Apply(ScreenSizes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- With a large project ----

// Projects of generated sources (each an existing empty file) in the
// shell's folder: one of `count` sources and one of none.
struct LargeProjectShell {
  LargeProjectShell() : shell("startup-project") {
    none = shell.MakeFile("none.kpj", std::string(kProjectHead) + kProjectTail);
    for (int count : {kSmallProject, kLargeProject}) projects.push_back(MakeProject(count));
  }
  std::string MakeProject(int count) {
    std::string sources;
    for (int i = 0; i < count; ++i) {
      const std::string folder = "src/module" + std::to_string(i / kSourcesPerFolder);
      if (i % kSourcesPerFolder == 0) std::filesystem::create_directories(shell.Dir() + "/" + folder);
      const std::string name = folder + "/unit" + std::to_string(i) + ".c";
      shell.MakeFile(name, "");  // each project's sources on disk, whatever the order
      sources += name + " ";
    }
    return shell.MakeFile("p" + std::to_string(count) + ".kpj", kProjectHead + sources + kProjectTail);
  }
  bench_shell::BenchShell shell;
  std::string none;
  std::vector<std::string> projects;  // 10,000 and 40,000 sources
};

// The project's load and the tree's fill, as opening it does, in a shell
// started with none.
double LoadAndFill(bench_shell::BenchShell& shell, const std::string& project) {
  shell.SetProject("");
  shell.Start();
  const auto t0 = bench_shell::Clock::now();
  g_project.Clear();
  g_project.SetFilePath(project.c_str());
  g_project.Load(kProjectFile);
  if (g_pMainFrame) g_pMainFrame->FillProjectTree();
  const double seconds = bench_shell::SecondsSince(t0);
  shell.ShutDown();
  g_project.Clear();
  return seconds;
}

struct ProjectTimes {
  double share = 0, anchor = 0;
};

// The fastest start with the project less the fastest with none, and the
// fastest load and fill, over the rounds.
ProjectTimes TimeProject(bench_shell::BenchShell& shell, const std::string& project) {
  double with = 1e9, without = 1e9, anchor = 1e9;
  for (int round = 0; round < kProjectRounds; ++round) {
    shell.SetProject(project);
    with = std::min(with, shell.StartUp());
    shell.SetProject("");
    without = std::min(without, shell.StartUp());
    anchor = std::min(anchor, LoadAndFill(shell, project));
  }
  return ProjectTimes{with - without, anchor};
}

void BM_StartUpWithLargeProject(benchmark::State& state) {
  static LargeProjectShell* shell = new LargeProjectShell;
  bench_shell::BenchShell& s = shell->shell;
  // The process's first start is not timed (see app_shell_bench).
  s.SetProject(shell->projects.back());
  s.StartUp();
  ProjectTimes small, large;
  for (auto _ : state) {
    small = TimeProject(s, shell->projects.front());
    large = TimeProject(s, shell->projects.back());
    state.SetIterationTime(large.share);
  }
  state.counters["share_10k_ms"] = small.share * 1e3;
  state.counters["share_40k_ms"] = large.share * 1e3;
  state.counters["load_fill_40k_ms"] = large.anchor * 1e3;
  state.counters["ratio_40k"] = large.share / large.anchor;
  state.counters["load_fill_10k_ms"] = small.anchor * 1e3;
  state.counters["growth"] = (large.share / kLargeProject) / (small.share / kSmallProject);
}
BENCHMARK(BM_StartUpWithLargeProject)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
