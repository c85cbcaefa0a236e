// The project bar's tree with a generated project of many sources; each
// benchmark times its work and a QTreeWidget of the same items and size
// (uniform row heights) doing the same in the same run, at 10,000 and at
// 40,000 sources, one side after the other (which first alternates from
// round to round), and reports the medians of the rounds: each side's
// time, the ratio of the two sides' times in a round at each size, and the
// growth (time per source at 40,000 against 10,000 in the same round). A
// ratio of times taken side by side holds while the machine as a whole
// slows down and speeds up.
// Each side starts its timed work with the caches flushed, as a project
// closed or expanded after other work meets its items: otherwise the small
// project's items would still lie in the caches from its filling and the
// large one's not.
//   clear           deleting every item (a project closed or switched) vs
//                   QTreeWidget's clear (<= 1, growth <= 1.5)
//   expand sources  expanding "Sources" and painting vs QTreeWidget
//                   expanding the same item and rendering its view (<= 1)
//   expand root     expanding the project's item (its one group) and
//                   painting, "Sources" already expanded (<= 1)
//   select label    selecting the 5,000th source with "Sources" expanded
//                   and painting (<= 1)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QTreeWidget>

#include "app/bars/project_tree.h"
#include "bench/editor/bench_measure.h"
#include "bench/median.h"
#include "platform/afx/afx.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"

namespace {

using bench::Median;

using bench_measure::FlushCaches;

using BarClock = std::chrono::steady_clock;

constexpr int kSmallProject = 10000;
constexpr int kLargeProject = 40000;
constexpr int kBarWidth = 300;
constexpr int kBarHeight = 600;
constexpr int kSelectedSource = 5000;
// Rounds of each benchmark: single rounds of a few milliseconds scatter
// on a busy machine, their median holds.
constexpr int kRounds = 11;
constexpr const char* kProjectName = "generated project.prj";
constexpr const char* kSourcesGroup = "Sources";
constexpr DWORD kBarTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

void EnsureBarApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mirt_ui::EnsureApplication();
  static CWinApp* app = new CWinApp("ProjectTreeBench");
  (void)app;
}

double Seconds(BarClock::time_point a, BarClock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

std::vector<std::string> SourceNames(int count) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    names.push_back("src/module" + std::to_string(i / 100) + "/unit" + std::to_string(i) + ".c");
  return names;
}

// The project bar's tree in a shown window, filled as a project load fills it.
struct BarTree {
  explicit BarTree(const std::vector<std::string>& names) {
    owner.CreateEx(0, nullptr, "bar", WS_POPUP | WS_VISIBLE, 0, 0, kBarWidth, kBarHeight, nullptr, nullptr);
    tree.Create(kBarTreeStyle, CRect(0, 0, kBarWidth, kBarHeight), &owner, CProjectTree::kControlId);
    tree.SetProjectItem(kProjectName);
    for (const auto& n : names) tree.AddSourceItem(n.c_str());
    sources = tree.GetChildItem(tree.RootItem());
    Paint();
  }
  ~BarTree() {
    tree.DestroyWindow();
    owner.DestroyWindow();
  }
  void Paint() { tree.UpdateWindow(); }
  CWnd owner;
  CProjectTree tree;
  HTREEITEM sources = nullptr;
};

// The same items in a QTreeWidget of the same size, shown.
struct QtBarTree {
  explicit QtBarTree(const std::vector<std::string>& names) {
    widget.setHeaderHidden(true);
    widget.setUniformRowHeights(true);
    widget.resize(kBarWidth, kBarHeight);
    root = new QTreeWidgetItem(QStringList(QString(kProjectName)));
    sources = new QTreeWidgetItem(root, QStringList(QString(kSourcesGroup)));
    QList<QTreeWidgetItem*> kids;
    kids.reserve(static_cast<qsizetype>(names.size()));
    for (const auto& n : names) kids.push_back(new QTreeWidgetItem(QStringList(QString::fromStdString(n))));
    sources->addChildren(kids);
    widget.addTopLevelItem(root);
    widget.show();
    screen.fill(Qt::white);
    Paint();
  }
  // The offscreen window is never exposed: the view is rendered into an
  // image of its size, which runs the layout it put off.
  void Paint() { widget.viewport()->render(&screen); }
  QTreeWidget widget;
  QTreeWidgetItem* root = nullptr;
  QTreeWidgetItem* sources = nullptr;
  QImage screen{kBarWidth, kBarHeight, QImage::Format_ARGB32_Premultiplied};
};

struct Pair {
  double ours = 0, qt = 0;
};

// Times one round of ours and the anchor at `count` sources; `prepare`
// readies both untimed, `ours` and `qt` do the work and paint.
using OursStep = std::function<void(BarTree&)>;
using QtStep = std::function<void(QtBarTree&)>;
enum class First { kOurs, kQt };
Pair Round(const std::vector<std::string>& names, const OursStep& prepareOurs, const OursStep& ours,
           const QtStep& prepareQt, const QtStep& qt, First first) {
  Pair p;
  auto runOurs = [&] {
    BarTree tree(names);
    prepareOurs(tree);
    FlushCaches();
    auto t0 = BarClock::now();
    ours(tree);
    p.ours = Seconds(t0, BarClock::now());
  };
  auto runQt = [&] {
    QtBarTree anchor(names);
    prepareQt(anchor);
    FlushCaches();
    auto t0 = BarClock::now();
    qt(anchor);
    p.qt = Seconds(t0, BarClock::now());
  };
  if (first == First::kOurs) {
    runOurs();
    runQt();
  } else {
    runQt();
    runOurs();
  }
  return p;
}

// Each side's times of the rounds at one size.
struct Times {
  std::vector<double> ours, qt;
  void Add(const Pair& p) {
    ours.push_back(p.ours);
    qt.push_back(p.qt);
  }
  std::vector<double> Ratios() const {
    std::vector<double> r;
    for (size_t i = 0; i < ours.size(); ++i) r.push_back(ours[i] / qt[i]);
    return r;
  }
};

// Our time per source at 40,000 against 10,000, round by round.
std::vector<double> Growths(const Times& small, const Times& large) {
  std::vector<double> g;
  for (size_t i = 0; i < small.ours.size(); ++i)
    g.push_back((large.ours[i] / kLargeProject) / (small.ours[i] / kSmallProject));
  return g;
}

void RunPair(benchmark::State& state, const OursStep& prepareOurs, const OursStep& ours,
             const QtStep& prepareQt, const QtStep& qt) {
  EnsureBarApp();
  const auto small = SourceNames(kSmallProject), large = SourceNames(kLargeProject);
  Times s, l;
  for (auto _ : state) {
    state.PauseTiming();
    const First first = s.ours.size() % 2 ? First::kQt : First::kOurs;
    s.Add(Round(small, prepareOurs, ours, prepareQt, qt, first));
    l.Add(Round(large, prepareOurs, ours, prepareQt, qt, first));
    state.ResumeTiming();
  }
  state.counters["ours_10k_ms"] = Median(s.ours) * 1e3;
  state.counters["qt_10k_ms"] = Median(s.qt) * 1e3;
  state.counters["ours_40k_ms"] = Median(l.ours) * 1e3;
  state.counters["qt_40k_ms"] = Median(l.qt) * 1e3;
  state.counters["ratio_10k"] = Median(s.Ratios());
  state.counters["ratio_40k"] = Median(l.Ratios());
  state.counters["growth"] = Median(Growths(s, l));
}

void Nothing(BarTree&) {}
void NothingQt(QtBarTree&) {}

void BM_ProjectTreeClear(benchmark::State& state) {
  RunPair(
      state, Nothing,
      [](BarTree& t) {
        t.tree.ClearTree();
        t.Paint();
      },
      NothingQt,
      [](QtBarTree& t) {
        t.widget.clear();
        t.Paint();
      });
}
BENCHMARK(BM_ProjectTreeClear)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

void BM_ProjectTreeExpandSources(benchmark::State& state) {
  RunPair(
      state,
      [](BarTree& t) {
        t.tree.Expand(t.tree.RootItem(), TVE_EXPAND);
        t.Paint();
      },
      [](BarTree& t) {
        t.tree.Expand(t.sources, TVE_EXPAND);
        t.Paint();
      },
      [](QtBarTree& t) {
        t.root->setExpanded(true);
        t.Paint();
      },
      [](QtBarTree& t) {
        t.sources->setExpanded(true);
        t.Paint();
      });
}
BENCHMARK(BM_ProjectTreeExpandSources)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

void BM_ProjectTreeExpandRoot(benchmark::State& state) {
  RunPair(
      state,
      [](BarTree& t) {
        t.tree.Expand(t.tree.RootItem(), TVE_EXPAND);
        t.tree.Expand(t.sources, TVE_EXPAND);
        t.tree.Expand(t.tree.RootItem(), TVE_COLLAPSE);
        t.Paint();
      },
      [](BarTree& t) {
        t.tree.Expand(t.tree.RootItem(), TVE_EXPAND);
        t.Paint();
      },
      [](QtBarTree& t) {
        t.root->setExpanded(true);
        t.sources->setExpanded(true);
        t.root->setExpanded(false);
        t.Paint();
      },
      [](QtBarTree& t) {
        t.root->setExpanded(true);
        t.Paint();
      });
}
BENCHMARK(BM_ProjectTreeExpandRoot)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

HTREEITEM NthChild(CTreeCtrl& tree, HTREEITEM parent, int n) {
  HTREEITEM k = tree.GetChildItem(parent);
  for (int i = 0; k && i < n; ++i) k = tree.GetNextSiblingItem(k);
  return k;
}

void BM_ProjectTreeSelectLabel(benchmark::State& state) {
  HTREEITEM chosen = nullptr;
  RunPair(
      state,
      [&](BarTree& t) {
        t.tree.Expand(t.tree.RootItem(), TVE_EXPAND);
        t.tree.Expand(t.sources, TVE_EXPAND);
        chosen = NthChild(t.tree, t.sources, kSelectedSource);
        t.Paint();
      },
      [&](BarTree& t) {
        t.tree.SelectItem(chosen);
        t.Paint();
      },
      [](QtBarTree& t) {
        t.root->setExpanded(true);
        t.sources->setExpanded(true);
        t.Paint();
      },
      [](QtBarTree& t) {
        t.widget.setCurrentItem(t.sources->child(kSelectedSource));
        t.Paint();
      });
}
BENCHMARK(BM_ProjectTreeSelectLabel)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace
