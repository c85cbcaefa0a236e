// The owner-drawn list with many rows; each benchmark times its work and an
// anchor in the same run and reports their ratio ("ratio").
//   paint at end   jumping to the last of 100,000 rows and painting, vs
//                  painting the first screen of a fresh list (both cold) (<= 2)
//   ctrl select    Ctrl-selecting 10,000 of 100,000 rows one by one, vs
//                  1,000 of 10,000 (sub-quadratic: <= 15), ten such lists
//                  timed in turn with the large list's ten blocks; medians
//                  of the blocks, ratio_total and ratio_cpu of their sums
//   insert rows    inserting 100,000 rows of 4 cells, vs a QTreeWidget of 4
//                  columns (uniform row heights) given the same rows in one
//                  batch (<= 1); ratio_qt_insert against that batch's
//                  insertion alone, its items made untimed; medians of the
//                  rounds, which side goes first alternating
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QTreeWidget>

#include "bench/median.h"
#include "controls/list_ctrl.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 100000;
constexpr int kColumns = 4;
constexpr int kWidth = 600;
constexpr int kHeight = 400;

void EnsureApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mirt_ui::EnsureApplication();
  static CWinApp* app = new CWinApp("ListBench");
  (void)app;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The text of a cell, long enough to live on the heap in a std::string.
std::string CellText(int row, int col) {
  return "row " + std::to_string(row) + " column " + std::to_string(col);
}

std::vector<std::vector<std::string>> MakeTexts(int rows) {
  std::vector<std::vector<std::string>> texts(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kColumns; ++c) texts[static_cast<size_t>(r)].push_back(CellText(r, c));
  return texts;
}

struct Owner {
  Owner() {
    wnd.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
  }
  ~Owner() { wnd.DestroyWindow(); }
  CWnd wnd;
};

std::unique_ptr<SECListCtrl> MakeList(CWnd* owner) {
  auto list = std::make_unique<SECListCtrl>();
  list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, kWidth, kHeight), owner, 1);
  for (int c = 0; c < kColumns; ++c)
    list->AppendColumn(("Column " + std::to_string(c)).c_str(), LVCFMT_LEFT, 140);
  return list;
}

// Appends texts[first..end) as rows first..end - 1 (end 0: to the last).
void InsertRows(SECListCtrl& list, const std::vector<std::vector<std::string>>& texts, size_t first = 0,
                size_t end = 0) {
  LV_ITEM lvi{};
  if (end == 0) end = texts.size();
  for (size_t r = first; r < end; ++r) {
    const int row = static_cast<int>(r);
    list.InsertItem(row, texts[r][0].c_str());
    lvi.mask = LVIF_TEXT | LVIF_DI_SETITEM;
    lvi.iItem = row;
    for (int c = 1; c < kColumns; ++c) {
      lvi.iSubItem = c;
      lvi.pszText = const_cast<char*>(texts[r][static_cast<size_t>(c)].c_str());
      list.SetItem(&lvi, FALSE);
    }
  }
}

void Paint(SECListCtrl& list) { list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

void BM_PaintAtEnd(benchmark::State& state) {
  EnsureApp();
  Owner owner;
  const auto texts = MakeTexts(kRows);
  double start = 0, end = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto list = MakeList(&owner.wnd);
    InsertRows(*list, texts);
    list->EnableRedraw(TRUE);
    list->UpdateScrollBars();
    state.ResumeTiming();
    auto t0 = Clock::now();
    Paint(*list);
    auto t1 = Clock::now();
    list->EnsureVisible(kRows - 1);
    Paint(*list);
    auto t2 = Clock::now();
    start += Seconds(t0, t1);
    end += Seconds(t1, t2);
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  state.counters["first_screen_us"] = start * 1e6 / state.iterations();
  state.counters["last_screen_us"] = end * 1e6 / state.iterations();
  state.counters["ratio"] = end / start;
}
BENCHMARK(BM_PaintAtEnd)->Iterations(3)->Unit(benchmark::kMillisecond);

// Wall-clock and processor seconds of a stretch of work.
struct Spent {
  double wall = 0;
  double cpu = 0;
  Spent& operator+=(const Spent& o) {
    wall += o.wall;
    cpu += o.cpu;
    return *this;
  }
};

double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kEvery = 10;                   // every tenth row is Ctrl-clicked
constexpr int kBlockRows = kRows / 10;       // the small list; a block of the large one
constexpr int kBlocks = kRows / kBlockRows;  // small lists per round

void ShowRows(SECListCtrl& list) {
  list.EnableRedraw(TRUE);
  list.UpdateScrollBars();
}

// Ctrl-clicks every tenth of the rows first.. first + kBlockRows - 1, that
// stretch scrolled to the top of the page first (untimed) as it is in a
// small list of its own.
Spent CtrlClickBlock(SECListCtrl& list, int first) {
  list.SetTopIndex(first);
  const double c0 = ThreadCpuSeconds();
  const auto t0 = Clock::now();
  for (int row = first; row < first + kBlockRows; row += kEvery)
    list.SelectItemByInput(row, LVHT_ONITEMLABEL, MK_CONTROL, TRUE);
  const auto t1 = Clock::now();
  const double c1 = ThreadCpuSeconds();
  return {Seconds(t0, t1), c1 - c0};
}

// The times of each side's blocks of 1,000 clicks.
struct CtrlSelectTimes {
  std::vector<Spent> small, large;
};

// One round: ten lists of 10,000 rows and one of 100,000, filled block by
// block in turn so that each block's records are as old (as cold) as its
// small list's. Then the small lists' clicks and the large list's blocks
// are timed in turn, the side that goes first alternating, so that both
// sides meet the same load at the same moments.
void CtrlSelectRound(CWnd* owner, const std::vector<std::vector<std::string>>& texts,
                     CtrlSelectTimes* times) {
  std::vector<std::unique_ptr<SECListCtrl>> smalls;
  auto big = MakeList(owner);
  constexpr size_t kBlock = kBlockRows;
  for (size_t b = 0; b < kBlocks; ++b) {
    smalls.push_back(MakeList(owner));
    InsertRows(*smalls.back(), texts, 0, kBlock);
    InsertRows(*big, texts, b * kBlock, (b + 1) * kBlock);
  }
  for (auto& list : smalls) ShowRows(*list);
  ShowRows(*big);
  for (int b = 0; b < kBlocks; ++b) {
    if (b % 2 == 0) times->small.push_back(CtrlClickBlock(*smalls[static_cast<size_t>(b)], 0));
    times->large.push_back(CtrlClickBlock(*big, b * kBlockRows));
    if (b % 2 == 1) times->small.push_back(CtrlClickBlock(*smalls[static_cast<size_t>(b)], 0));
  }
}

double MedianWall(const std::vector<Spent>& blocks) {
  std::vector<double> wall;
  for (const Spent& s : blocks) wall.push_back(s.wall);
  return bench::Median(wall);
}

Spent Total(const std::vector<Spent>& blocks) {
  Spent total;
  for (const Spent& s : blocks) total += s;
  return total;
}

// ratio: the large list's median block against a small list's median pass,
// times the ten blocks (10 when a click costs the same in both); a stall of
// the machine in one block moves neither. ratio_total and ratio_cpu: the
// same from the sums of the wall-clock and the thread's processor times.
void BM_CtrlSelect(benchmark::State& state) {
  EnsureApp();
  Owner owner;
  const auto texts = MakeTexts(kRows);
  CtrlSelectTimes times;
  for (auto _ : state) CtrlSelectRound(&owner.wnd, texts, &times);
  const double rounds = static_cast<double>(state.iterations());
  const Spent small = Total(times.small), large = Total(times.large);
  state.counters["select_1k_ms"] = MedianWall(times.small) * 1e3;
  state.counters["select_10k_ms"] = large.wall * 1e3 / rounds;
  state.counters["ratio"] = kBlocks * MedianWall(times.large) / MedianWall(times.small);
  state.counters["ratio_total"] = large.wall / (small.wall / kBlocks);
  state.counters["ratio_cpu"] = large.cpu / (small.cpu / kBlocks);
}
BENCHMARK(BM_CtrlSelect)->Iterations(3)->Unit(benchmark::kMillisecond);

// Gives the same rows to a shown QTreeWidget of the same size and columns,
// uniform row heights, in one batch: its view takes them in at once (the
// anchor), as a Qt program filling a list does. The seconds of the whole,
// and of the batch's insertion alone (the items made).
struct QtInsert {
  double whole;
  double insert;
};

QtInsert QtInsertSeconds(const std::vector<std::vector<std::string>>& texts) {
  QTreeWidget widget;
  widget.setColumnCount(kColumns);
  widget.setUniformRowHeights(true);
  widget.setRootIsDecorated(false);
  widget.resize(kWidth, kHeight);
  widget.show();
  auto t0 = Clock::now();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(texts.size()));
  for (const auto& row : texts) {
    QStringList cells;
    cells.reserve(kColumns);
    for (const auto& text : row) cells.push_back(QString::fromStdString(text));
    items.push_back(new QTreeWidgetItem(cells));
  }
  auto t1 = Clock::now();
  widget.addTopLevelItems(items);
  auto t2 = Clock::now();
  widget.clear();
  return {Seconds(t0, t2), Seconds(t1, t2)};
}

void BM_InsertRows(benchmark::State& state) {
  EnsureApp();
  Owner owner;
  const auto texts = MakeTexts(kRows);
  std::vector<double> list, qt, qtInsert, ratio, ratioInsert;
  for (auto _ : state) {
    state.PauseTiming();
    auto ctrl = MakeList(&owner.wnd);
    state.ResumeTiming();
    // Whoever goes first meets the colder heap: the order alternates.
    const bool qtFirst = list.size() % 2 == 0;
    QtInsert q{};
    if (qtFirst) q = QtInsertSeconds(texts);
    auto t0 = Clock::now();
    InsertRows(*ctrl, texts);
    list.push_back(Seconds(t0, Clock::now()));
    if (!qtFirst) q = QtInsertSeconds(texts);
    qt.push_back(q.whole);
    qtInsert.push_back(q.insert);
    ratio.push_back(list.back() / q.whole);
    ratioInsert.push_back(list.back() / q.insert);
    state.PauseTiming();
    ctrl.reset();
    state.ResumeTiming();
  }
  state.counters["list_ms"] = bench::Median(list) * 1e3;
  state.counters["qt_ms"] = bench::Median(qt) * 1e3;
  state.counters["qt_insert_ms"] = bench::Median(qtInsert) * 1e3;
  state.counters["ratio_qt"] = bench::Median(ratio);
  state.counters["ratio_qt_insert"] = bench::Median(ratioInsert);
}
BENCHMARK(BM_InsertRows)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
