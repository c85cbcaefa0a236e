// The tree control with 100,000 items (1,000 parents of 100 children); each
// benchmark times its work and an anchor in the same run and reports their
// ratio. The QTreeWidget anchors hold the same texts in a window of the same
// size, with uniform row heights, and are timed up to the same painted
// screen ("ratio_qt").
//   paint at end    ExpandAll, then jumping to the last row and painting, vs
//                   painting the first screen (<= 2)
//   expand one      expanding the first parent with every other one expanded,
//                   and painting, vs QTreeWidget (<= 1)
//   expand all      ExpandAll of the collapsed tree and painting, vs
//                   QTreeWidget's expandAll (<= 1)
//   collapse top    collapsing the first parent and painting vs the last one
//                   (<= 3), and vs QTreeWidget collapsing the first (<= 1)
//   delete all      deleting the whole tree vs building it (<= 3)
//   wide parent     one parent given 100,000 children one at a time in the
//                   shown tree, then expanded, collapsed and expanded whole by
//                   keypad * on it, each painted, vs QTreeWidget doing the
//                   same (setExpanded, expandAll) (<= 1 each); the sides take
//                   turns going first, each on a heap both have warmed
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QTreeWidget>

#include "controls/sec_tree_ctrl.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"

namespace {

using TreeClock = std::chrono::steady_clock;

constexpr int kTreeParents = 1000;
constexpr int kTreeChildren = 100;
constexpr int kTreeWidth = 600;
constexpr int kTreeHeight = 400;
constexpr int kWideChildren = 100000;

void EnsureTreeApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mirt_ui::EnsureApplication();
  static CWinApp* app = new CWinApp("TreeBench");
  (void)app;
}

double TreeSeconds(TreeClock::time_point a, TreeClock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

struct TreeOwner {
  TreeOwner() {
    wnd.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, kTreeWidth, kTreeHeight, nullptr, nullptr);
  }
  ~TreeOwner() { wnd.DestroyWindow(); }
  CWnd wnd;
};

std::unique_ptr<SECTreeCtrl> MakeTree(CWnd* owner) {
  auto tree = std::make_unique<SECTreeCtrl>();
  tree->Create(WS_CHILD | WS_VISIBLE, 0, CRect(0, 0, kTreeWidth, kTreeHeight), owner, 1);
  tree->SetTreeStyle(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  tree->SetColumnWidth(0, kTreeWidth - 20);
  return tree;
}

// Builds the tree with redraw off; returns the parents.
std::vector<HTREEITEM> BuildTree(SECTreeCtrl& tree, const std::vector<std::string>& texts) {
  tree.EnableRedraw(FALSE);
  std::vector<HTREEITEM> parents;
  size_t next = 0;
  for (int p = 0; p < kTreeParents; ++p) {
    const HTREEITEM parent = tree.InsertItem(texts[next++].c_str());
    parents.push_back(parent);
    for (int c = 0; c < kTreeChildren; ++c) tree.InsertItem(texts[next++].c_str(), parent);
  }
  return parents;
}

std::vector<std::string> TreeTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < kTreeParents * (kTreeChildren + 1); ++i)
    texts.push_back("item number " + std::to_string(i));
  return texts;
}

void PaintTree(SECTreeCtrl& tree) { tree.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

// The same tree in a QTreeWidget of the same size, shown, collapsed.
struct QtTree {
  // Empty.
  QtTree() { Show(); }
  explicit QtTree(const std::vector<std::string>& texts) {
    QList<QTreeWidgetItem*> top;
    size_t next = 0;
    for (int p = 0; p < kTreeParents; ++p) {
      auto* parent = new QTreeWidgetItem(QStringList(QString::fromStdString(texts[next++])));
      for (int c = 0; c < kTreeChildren; ++c)
        new QTreeWidgetItem(parent, QStringList(QString::fromStdString(texts[next++])));
      top.push_back(parent);
    }
    widget.addTopLevelItems(top);
    Show();
  }
  void Show() {
    widget.setHeaderHidden(true);
    // Rows of one height: the view's fastest honest setting for them.
    widget.setUniformRowHeights(true);
    widget.resize(kTreeWidth, kTreeHeight);
    widget.show();
    screen.fill(Qt::white);
    Paint();
  }
  // Runs the layout the view put off and paints the screen. The offscreen
  // window is never exposed, so a repaint() would paint nothing: the view is
  // rendered into an image of its size, as our tree paints into its surface.
  void Paint() { widget.viewport()->render(&screen); }
  QTreeWidgetItem* First() { return widget.topLevelItem(0); }

  QTreeWidget widget;
  QImage screen{kTreeWidth, kTreeHeight, QImage::Format_ARGB32_Premultiplied};
};

// The seconds `work` and the paint after it take.
template <typename Work>
double TimedQt(QtTree& tree, Work work) {
  auto t0 = TreeClock::now();
  work();
  tree.Paint();
  return TreeSeconds(t0, TreeClock::now());
}

template <typename Work>
double TimedOurs(SECTreeCtrl& tree, Work work) {
  auto t0 = TreeClock::now();
  work();
  tree.UpdateWindow();
  return TreeSeconds(t0, TreeClock::now());
}

// Our tree built, expanded whole and shown.
std::unique_ptr<SECTreeCtrl> ExpandedTree(CWnd* owner, const std::vector<std::string>& texts,
                                          std::vector<HTREEITEM>* parents) {
  auto tree = MakeTree(owner);
  *parents = BuildTree(*tree, texts);
  tree->ExpandAll(TVI_ROOT, FALSE);
  tree->EnableRedraw(TRUE);
  tree->UpdateScrollBars();
  PaintTree(*tree);
  return tree;
}

void BM_TreePaintAtEnd(benchmark::State& state) {
  EnsureTreeApp();
  TreeOwner owner;
  const auto texts = TreeTexts();
  double start = 0, end = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = MakeTree(&owner.wnd);
    BuildTree(*tree, texts);
    tree->ExpandAll(TVI_ROOT, FALSE);
    tree->EnableRedraw(TRUE);
    tree->UpdateScrollBars();
    state.ResumeTiming();
    auto t0 = TreeClock::now();
    PaintTree(*tree);
    auto t1 = TreeClock::now();
    tree->SECListBaseC::EnsureVisible(tree->GetItemCount() - 1);
    PaintTree(*tree);
    auto t2 = TreeClock::now();
    start += TreeSeconds(t0, t1);
    end += TreeSeconds(t1, t2);
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
  state.counters["first_screen_us"] = start * 1e6 / state.iterations();
  state.counters["last_screen_us"] = end * 1e6 / state.iterations();
  state.counters["ratio"] = end / start;
}
BENCHMARK(BM_TreePaintAtEnd)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_TreeExpandOne(benchmark::State& state) {
  EnsureTreeApp();
  TreeOwner owner;
  const auto texts = TreeTexts();
  double ours = 0, qt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<HTREEITEM> parents;
    auto tree = ExpandedTree(&owner.wnd, texts, &parents);
    tree->Expand(parents.front(), TVE_COLLAPSE);
    PaintTree(*tree);
    QtTree anchor(texts);
    anchor.widget.expandAll();
    anchor.First()->setExpanded(false);
    anchor.Paint();
    state.ResumeTiming();
    ours += TimedOurs(*tree, [&] { tree->Expand(parents.front(), TVE_EXPAND); });
    qt += TimedQt(anchor, [&] { anchor.First()->setExpanded(true); });
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
  state.counters["ours_us"] = ours * 1e6 / state.iterations();
  state.counters["qt_us"] = qt * 1e6 / state.iterations();
  state.counters["ratio_qt"] = ours / qt;
}
BENCHMARK(BM_TreeExpandOne)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TreeExpandAll(benchmark::State& state) {
  EnsureTreeApp();
  TreeOwner owner;
  const auto texts = TreeTexts();
  double ours = 0, qt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = MakeTree(&owner.wnd);
    BuildTree(*tree, texts);
    tree->EnableRedraw(TRUE);
    tree->UpdateScrollBars();
    PaintTree(*tree);
    QtTree anchor(texts);
    state.ResumeTiming();
    ours += TimedOurs(*tree, [&] { tree->ExpandAll(TVI_ROOT, TRUE); });
    qt += TimedQt(anchor, [&] { anchor.widget.expandAll(); });
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
  state.counters["ours_ms"] = ours * 1e3 / state.iterations();
  state.counters["qt_ms"] = qt * 1e3 / state.iterations();
  state.counters["ratio_qt"] = ours / qt;
}
BENCHMARK(BM_TreeExpandAll)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TreeCollapseTop(benchmark::State& state) {
  EnsureTreeApp();
  TreeOwner owner;
  const auto texts = TreeTexts();
  double top = 0, bottom = 0, qt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<HTREEITEM> parents;
    auto tree = ExpandedTree(&owner.wnd, texts, &parents);
    QtTree anchor(texts);
    anchor.widget.expandAll();
    anchor.Paint();
    state.ResumeTiming();
    top += TimedOurs(*tree, [&] { tree->Expand(parents.front(), TVE_COLLAPSE); });
    bottom += TimedOurs(*tree, [&] { tree->Expand(parents.back(), TVE_COLLAPSE); });
    qt += TimedQt(anchor, [&] { anchor.First()->setExpanded(false); });
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
  state.counters["top_us"] = top * 1e6 / state.iterations();
  state.counters["bottom_us"] = bottom * 1e6 / state.iterations();
  state.counters["qt_us"] = qt * 1e6 / state.iterations();
  state.counters["ratio"] = top / bottom;
  state.counters["ratio_qt"] = top / qt;
}
BENCHMARK(BM_TreeCollapseTop)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TreeDeleteAll(benchmark::State& state) {
  EnsureTreeApp();
  TreeOwner owner;
  const auto texts = TreeTexts();
  double build = 0, remove = 0;
  for (auto _ : state) {
    auto tree = MakeTree(&owner.wnd);
    auto t0 = TreeClock::now();
    BuildTree(*tree, texts);
    auto t1 = TreeClock::now();
    tree->DeleteAllItems();
    auto t2 = TreeClock::now();
    build += TreeSeconds(t0, t1);
    remove += TreeSeconds(t1, t2);
  }
  state.counters["build_ms"] = build * 1e3 / state.iterations();
  state.counters["delete_ms"] = remove * 1e3 / state.iterations();
  state.counters["ratio"] = remove / build;
}
BENCHMARK(BM_TreeDeleteAll)->Iterations(3)->Unit(benchmark::kMillisecond);

// The seconds of a wide parent's steps on one side.
struct WideTimes {
  double fill = 0;
  double expand = 0;
  double expandAll = 0;
};

// One parent in our shown tree given the children one at a time (no batch),
// then expanded, collapsed and expanded whole by keypad *, each painted.
// Returns nothing when the key left the parent collapsed.
std::optional<WideTimes> OursWide(CWnd* owner, const std::vector<std::string>& texts) {
  auto tree = MakeTree(owner);
  tree->EnableRedraw(TRUE);
  const HTREEITEM parent = tree->InsertItem("parent");
  PaintTree(*tree);
  WideTimes t;
  t.fill = TimedOurs(*tree, [&] {
    for (const std::string& text : texts) tree->InsertItem(text.c_str(), parent);
  });
  t.expand = TimedOurs(*tree, [&] { tree->Expand(parent, TVE_EXPAND); });
  tree->Expand(parent, TVE_COLLAPSE);
  tree->SelectItem(parent);
  PaintTree(*tree);
  t.expandAll = TimedOurs(*tree, [&] { tree->SendMessage(WM_KEYDOWN, VK_MULTIPLY, 0); });
  if (!tree->IsItemExpanded(parent)) return std::nullopt;
  return t;
}

// The same steps in the QTreeWidget (setExpanded, expandAll).
WideTimes QtWide(const std::vector<std::string>& texts) {
  QtTree anchor;
  auto* parent = new QTreeWidgetItem(QStringList(QStringLiteral("parent")));
  anchor.widget.addTopLevelItem(parent);
  anchor.Paint();
  WideTimes t;
  t.fill = TimedQt(anchor, [&] {
    for (const std::string& text : texts)
      new QTreeWidgetItem(parent, QStringList(QString::fromStdString(text)));
  });
  t.expand = TimedQt(anchor, [&] { parent->setExpanded(true); });
  parent->setExpanded(false);
  anchor.Paint();
  t.expandAll = TimedQt(anchor, [&] { anchor.widget.expandAll(); });
  return t;
}

// Each side runs whole, its tree gone before the other starts, in an order
// that turns each round; a first round of both, untimed, leaves the heap
// warm for both, whatever ran in the process before.
void BM_TreeWideParent(benchmark::State& state) {
  EnsureTreeApp();
  TreeOwner owner;
  std::vector<std::string> texts;
  for (int i = 0; i < kWideChildren; ++i) texts.push_back("child number " + std::to_string(i));
  (void)OursWide(&owner.wnd, texts);
  (void)QtWide(texts);
  WideTimes ours, qt;
  bool oursFirst = true;
  for (auto _ : state) {
    WideTimes qtRound;
    if (!oursFirst) qtRound = QtWide(texts);
    const std::optional<WideTimes> oursRound = OursWide(&owner.wnd, texts);
    if (oursFirst) qtRound = QtWide(texts);
    oursFirst = !oursFirst;
    if (!oursRound) {
      state.SkipWithError("keypad * left the parent collapsed");
      break;
    }
    ours.fill += oursRound->fill;
    ours.expand += oursRound->expand;
    ours.expandAll += oursRound->expandAll;
    qt.fill += qtRound.fill;
    qt.expand += qtRound.expand;
    qt.expandAll += qtRound.expandAll;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["fill_ms"] = ours.fill * 1e3 / n;
  state.counters["expand_ms"] = ours.expand * 1e3 / n;
  state.counters["expand_all_ms"] = ours.expandAll * 1e3 / n;
  state.counters["qt_fill_ms"] = qt.fill * 1e3 / n;
  state.counters["qt_expand_ms"] = qt.expand * 1e3 / n;
  state.counters["qt_expand_all_ms"] = qt.expandAll * 1e3 / n;
  state.counters["ratio_fill"] = ours.fill / qt.fill;
  state.counters["ratio_expand"] = ours.expand / qt.expand;
  state.counters["ratio_expand_all"] = ours.expandAll / qt.expandAll;
}
BENCHMARK(BM_TreeWideParent)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
