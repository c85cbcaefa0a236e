// The disassembly window's speed, each against an anchor in the same run:
//   go to address   going to an address and painting its screen of 60
//                   lines, vs decoding and formatting those 60 lines and
//                   painting a screen whose lines are held (ratio <= 2;
//                   decode_ratio: against the decoding alone, for scale)
//   page down       paging down 1,000 times from a random address, per
//                   page, vs one paint of the same screen (ratio <= 1.5)
//   find miss       a search that finds nothing over the whole text, from
//                   the first line to the end of the 1 MB, vs decoding and
//                   formatting the same instructions alone
//   select all copy Select All and the text a Copy of it hands over (the
//                   whole text) in a fresh line source, vs the same decoding
//                   and formatting joined into one text; the clipboard's
//                   taking it is reported beside (clipboard_ms)
//   mark all        Mark All of a word on about a third of the lines over
//                   the whole text in a fresh line source (every matching
//                   line listed and bookmarked), vs the same decoding and
//                   formatting alone
//   mark all, driver the same Mark All of a word on about a seventh of the
//                   lines with the target read by a system call per read
//                   (a board's memory through its driver), vs the same
//                   decoding and formatting from memory (ratio <= 3.5)
//   page down, driver paging down 1,000 times from a random address with the
//                   target read by a system call per read, per page, vs
//                   the same paging with the code in memory (ratio <=
//                   1.2); decode_ratio: against decoding and formatting
//                   the same pages' lines from memory, for scale
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/disasm/bench_code.h"
#include "disasm/listing_line.h"
#include "disasm/mem_addr_list.h"
#include "disasm/view/disview0view.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench_code::DecodeScreen;
using bench_code::kScreenLines;
constexpr int kJumps = 64;
constexpr int kPages = 1000;
constexpr int kWidth = 640;
constexpr UINT kPageDownCommand = 24605;
// A search of the whole text may take this many times its decoding.
constexpr double kFindMissRatio = 2;
// Select All and the text of a Copy of it may take this many times
// decoding the whole text and joining its lines.
constexpr double kCopyAllRatio = 1.5;
// Mark All of a frequent word may take this many times decoding the
// whole text.
constexpr double kMarkAllRatio = 3.5;
// A page down over a target read by a system call per read may take this
// many times the same page down with the code in memory.
constexpr double kPageDownDriverRatio = 1.2;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

void EnsureApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mirt_ui::EnsureApplication();
  static CWinApp* app = new CWinApp("DisviewBench");
  (void)app;
}

// A disassembly window of 60 rows over the 1 MB of code.
struct Window {
  Window() {
    EnsureApp();
    g_pDisass = &disass;
    g_pMemAddrList = new CMemAddrList;
    owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, 2000, nullptr, nullptr);
    doc = new CDisview0Doc;
    view = new CDisview0View;
    doc->AddView(view);
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, kWidth, 1900), &owner,
                 AFX_IDW_PANE_FIRST);
    view->OnInitialUpdate();
    view->MoveWindow(0, 0, kWidth, kScreenLines * view->m_nLineHeight, TRUE);
  }
  ~Window() {
    // The view goes with its window, and the document with its last view.
    owner.DestroyWindow();
    delete g_pMemAddrList;
    g_pMemAddrList = nullptr;
    g_pDisass = nullptr;
  }
  // A fresh line source, as after a new debug session.
  void NewLineSource() {
    delete g_pMemAddrList;
    g_pMemAddrList = new CMemAddrList;
    view->ReloadLines();
  }
  void Paint() {
    view->Invalidate(FALSE);
    view->UpdateWindow();
  }

  bench_code::MemoryTarget target;
  CDisassx86 disass{&target};
  CWnd owner;
  CDisview0Doc* doc = nullptr;
  CDisview0View* view = nullptr;
};

std::vector<DWORD> RandomAddresses(std::mt19937& rng, int n) {
  std::vector<DWORD> v(static_cast<size_t>(n));
  for (auto& a : v) a = rng() % 0xF0000;
  return v;
}

// Each round jumps to 64 addresses never listed in a fresh line source;
// the ratio is that of the fastest rounds. A paint of 60 rows of text
// costs far more than decoding them, so the anchor paints too.
void BM_ViewGoToAddress(benchmark::State& state) {
  Window w;
  std::mt19937 rng(11);
  double decode = 1e9, base = 1e9, go = 1e9;
  for (auto _ : state) {
    for (int round = 0; round < 20; ++round) {
      w.NewLineSource();
      auto jumps = RandomAddresses(rng, kJumps);
      auto t = Clock::now();
      for (DWORD a : jumps) DecodeScreen(w.disass, a);
      decode = std::min(decode, Seconds(t));
      t = Clock::now();
      for (DWORD a : jumps) {
        DecodeScreen(w.disass, a);
        w.Paint();
      }
      base = std::min(base, Seconds(t));
      t = Clock::now();
      for (DWORD a : jumps) w.view->GoToAddress(a);
      go = std::min(go, Seconds(t));
    }
    state.SetIterationTime(go / kJumps);
  }
  double ratio = go / base;
  state.counters["decode_us"] = decode / kJumps * 1e6;
  state.counters["decode_ratio"] = go / decode;
  state.counters["ratio"] = ratio;
  if (ratio > 2)
    state.SkipWithError(("going to an address and painting takes " + std::to_string(ratio) +
                         " times decoding and a paint, more than 2")
                            .c_str());
}
BENCHMARK(BM_ViewGoToAddress)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// 1,000 pages down from a random address; the anchor paints the screen
// where the paging ended, as often as there were pages.
void BM_ViewPageDown(benchmark::State& state) {
  Window w;
  std::mt19937 rng(5);
  double perPage = 1e9, paint = 1e9;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      w.NewLineSource();
      w.view->GoToAddress(RandomAddresses(rng, 1)[0]);
      auto t = Clock::now();
      for (int i = 0; i < kPages; ++i) w.view->SendMessage(WM_COMMAND, kPageDownCommand, 0);
      perPage = std::min(perPage, Seconds(t) / kPages);
      t = Clock::now();
      for (int i = 0; i < kPages; ++i) w.Paint();
      paint = std::min(paint, Seconds(t) / kPages);
    }
    state.SetIterationTime(perPage);
  }
  double ratio = perPage / paint;
  state.counters["paint_us"] = paint * 1e6;
  state.counters["ratio"] = ratio;
  if (ratio > 1.5)
    state.SkipWithError(
        ("a page down takes " + std::to_string(ratio) + " times a paint of the screen, more than 1.5")
            .c_str());
}
BENCHMARK(BM_ViewPageDown)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// Seconds to decode and format every line from the first to the end of the
// memory: the anchor of the whole-text commands.
double DecodeWholeText(Window& w) {
  auto t = Clock::now();
  char line[kDisassLineSize];
  long decoded = 0;
  for (DWORD at = 0; at < CMemAddrList::kMemoryEnd; ++decoded) at = w.disass.FormatLine(at, line);
  benchmark::DoNotOptimize(decoded);
  return Seconds(t);
}

// The whole text searched for a word it lacks, in a fresh line source (as
// after a new session), against the decoding of the same walk alone: what
// the search adds is making and matching each line.
void BM_ViewFindMiss(benchmark::State& state) {
  Window w;
  double decode = 1e9, search = 1e9;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      w.NewLineSource();
      decode = std::min(decode, DecodeWholeText(w));
      FindRecord rec;
      rec.pattern = "absent";
      rec.flags = FIND_FORWARD;
      EditPos limit;
      EditPos found;
      auto t = Clock::now();
      BOOL hit = w.view->SearchTextFromEnd(limit, &rec, &found);
      search = std::min(search, Seconds(t));
      if (hit) state.SkipWithError("the word was found");
    }
    state.SetIterationTime(search);
  }
  double ratio = search / decode;
  state.counters["decode_ms"] = decode * 1e3;
  state.counters["ratio"] = ratio;
  if (ratio > kFindMissRatio)
    state.SkipWithError(("a search of the whole text takes " + std::to_string(ratio) +
                         " times decoding it, more than " + std::to_string(kFindMissRatio))
                            .c_str());
}
BENCHMARK(BM_ViewFindMiss)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Select All and the copy's text in a fresh line source, against decoding
// and formatting the whole text and joining its lines, each with its line
// end, into one text made room for at once (the copy's length): what they
// add is making each line and walking the listing. Both write a text of
// about 30 MB into memory the process has not touched yet, whose first
// touch costs far more than decoding on a loaded machine; decode_ratio is
// against the decoding alone, for scale.
void BM_ViewSelectAllCopy(benchmark::State& state) {
  Window w;
  double decode = 1e9, join = 1e9, copy = 1e9, clipboard = 1e9;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      w.NewLineSource();
      decode = std::min(decode, DecodeWholeText(w));
      auto t = Clock::now();
      w.view->SelectAll(FALSE);
      std::string text = w.view->SelectionClipText();
      copy = std::min(copy, Seconds(t));
      if (text.size() < CMemAddrList::kMemoryEnd) state.SkipWithError("the whole text was not selected");
      t = Clock::now();
      std::string joined;
      joined.reserve(text.size());
      char line[kDisassLineSize];
      for (DWORD at = 0; at < CMemAddrList::kMemoryEnd;) {
        at = w.disass.FormatLine(at, line);
        joined.append(line);
        joined += "\r\n";
      }
      join = std::min(join, Seconds(t));
      t = Clock::now();
      if (w.view->CopySelection() != 0) state.SkipWithError("the whole text was not copied");
      clipboard = std::min(clipboard, Seconds(t) - copy);
      benchmark::DoNotOptimize(joined.data());
    }
    state.SetIterationTime(copy);
  }
  double ratio = copy / join;
  state.counters["decode_ms"] = decode * 1e3;
  state.counters["join_ms"] = join * 1e3;
  state.counters["decode_ratio"] = copy / decode;
  state.counters["clipboard_ms"] = clipboard * 1e3;
  state.counters["ratio"] = ratio;
  if (ratio > kCopyAllRatio)
    state.SkipWithError(("Select All and the copy's text take " + std::to_string(ratio) +
                         " times decoding and joining it, more than " + std::to_string(kCopyAllRatio))
                            .c_str());
}
BENCHMARK(BM_ViewSelectAllCopy)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Mark All of "mov", on about a third of the lines, in a fresh line source
// with no bookmark set, against the decoding of the whole text alone: what
// it adds is matching each line, listing the matching ones and
// bookmarking them.
void BM_ViewMarkAllFrequent(benchmark::State& state) {
  Window w;
  double decode = 1e9, mark = 1e9;
  int marked = 0;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      w.NewLineSource();
      w.view->m_bookmarks.Clear();
      decode = std::min(decode, DecodeWholeText(w));
      FindRecord rec;
      rec.pattern = "mov";
      auto t = Clock::now();
      w.view->MarkAllMatches(rec);
      mark = std::min(mark, Seconds(t));
      marked = w.view->m_bookmarks.Count();
    }
    state.SetIterationTime(mark);
  }
  double ratio = mark / decode;
  state.counters["decode_ms"] = decode * 1e3;
  state.counters["marked"] = marked;
  state.counters["ratio"] = ratio;
  if (marked == 0) state.SkipWithError("no line was marked");
  if (ratio > kMarkAllRatio)
    state.SkipWithError(("Mark All of a frequent word takes " + std::to_string(ratio) +
                         " times decoding the text, more than " + std::to_string(kMarkAllRatio))
                            .c_str());
}
BENCHMARK(BM_ViewMarkAllFrequent)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Mark All of "push" (about a seventh of the lines) with the code read from
// a target that answers each read by a system call, as a board session's
// target is read through the board's driver, against the decoding of the
// whole text from memory.
void BM_ViewMarkAllDriverTarget(benchmark::State& state) {
  Window w;
  bench_code::DriverTarget driver;
  double decode = 1e9, mark = 1e9;
  int marked = 0;
  long reads = 0;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      w.NewLineSource();
      w.view->m_bookmarks.Clear();
      g_pDisassTarget = &w.target;
      decode = std::min(decode, DecodeWholeText(w));
      g_pDisassTarget = &driver;
      driver.reads = 0;
      FindRecord rec;
      rec.pattern = "push";
      auto t = Clock::now();
      w.view->MarkAllMatches(rec);
      mark = std::min(mark, Seconds(t));
      g_pDisassTarget = &w.target;
      marked = w.view->m_bookmarks.Count();
      reads = driver.reads;
    }
    state.SetIterationTime(mark);
  }
  double ratio = mark / decode;
  state.counters["decode_ms"] = decode * 1e3;
  state.counters["marked"] = marked;
  state.counters["target_reads"] = static_cast<double>(reads);
  state.counters["ratio"] = ratio;
  if (marked == 0) state.SkipWithError("no line was marked");
  if (ratio > kMarkAllRatio)
    state.SkipWithError(("Mark All over the driver's target takes " + std::to_string(ratio) +
                         " times decoding the text, more than " + std::to_string(kMarkAllRatio))
                            .c_str());
}
BENCHMARK(BM_ViewMarkAllDriverTarget)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Seconds to decode and format the lines of `pages` screens from an address
// on, from memory.
double DecodePages(Window& w, DWORD at, int pages) {
  auto t = Clock::now();
  char line[kDisassLineSize];
  for (int n = 0; n < pages * kScreenLines; ++n) at = w.disass.FormatLine(at, line);
  benchmark::DoNotOptimize(at);
  return Seconds(t);
}

// Seconds for `pages` page-down commands from an address in a fresh line
// source.
double PageDown(Window& w, DWORD at, int pages) {
  w.NewLineSource();
  w.view->GoToAddress(at);
  auto t = Clock::now();
  for (int i = 0; i < pages; ++i) w.view->SendMessage(WM_COMMAND, kPageDownCommand, 0);
  return Seconds(t);
}

// 1,000 pages down from a random address with the code read from a target
// that answers each read by a system call, as a board session's target is
// read through the board's driver, against the same paging with the code
// in memory; each page down makes its 60 lines and paints them.
void BM_ViewPageDownDriverTarget(benchmark::State& state) {
  Window w;
  bench_code::DriverTarget driver;
  std::mt19937 rng(7);
  double decode = 1e9, memory = 1e9, paging = 1e9;
  long reads = 0;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      const DWORD at = RandomAddresses(rng, 1)[0];
      decode = std::min(decode, DecodePages(w, at, kPages));
      memory = std::min(memory, PageDown(w, at, kPages));
      g_pDisassTarget = &driver;
      driver.reads = 0;
      paging = std::min(paging, PageDown(w, at, kPages));
      reads = driver.reads;
      g_pDisassTarget = &w.target;
    }
    state.SetIterationTime(paging / kPages);
  }
  double ratio = paging / memory;
  state.counters["decode_us"] = decode / kPages * 1e6;
  state.counters["decode_ratio"] = paging / decode;
  state.counters["memory_us"] = memory / kPages * 1e6;
  state.counters["target_reads"] = static_cast<double>(reads) / kPages;
  state.counters["ratio"] = ratio;
  if (ratio > kPageDownDriverRatio)
    state.SkipWithError(("a page down over the driver's target takes " + std::to_string(ratio) +
                         " times paging with the code in memory, more than " +
                         std::to_string(kPageDownDriverRatio))
                            .c_str());
}
BENCHMARK(BM_ViewPageDownDriverTarget)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
