// A working day in this process: the IDE started once, then one cycle of a
// person's work repeated: a source opened, typed into, scrolled, searched with
// the Find dialog, a line gone to with Go To, a word replaced with Replace
// All, a new document made and typed into, and both closed without saving.
// The heap in use after each cycle (every arena, as malloc counts it), from
// the tenth cycle on, gives the growth per cycle: its anchor is zero, a
// session that keeps nothing from one cycle to the next. The heap is counted
// without the C library's per-thread cache of freed blocks (see
// RunWithoutThreadCache).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "bench/app_shell/bench_shell.h"
#include "debugger/ui/go_to_dialog.h"
#include "editor/view/cmirt2view.h"
#include "editor/view/editcoreids.h"
#include "editor/view/oefinddlg.h"
#include "platform/afx/afxres.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui.h"

namespace {

using bench_shell::BenchShell;

constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr char kNoThreadCache[] = "glibc.malloc.tcache_count=0";

// glibc keeps up to seven freed blocks of each small size per thread for
// reuse and counts them as in use; those caches fill over the first hundred
// cycles or so and stop there, which a slope through the cycles reads as
// growth. The benchmark starts itself again with that cache off (it is set
// only when the program starts), unless the caller chose a count of its own.
__attribute__((constructor)) void RunWithoutThreadCache() {
  const char* tunables = std::getenv(kTunables);
  if (tunables != nullptr && std::strstr(tunables, "tcache_count") != nullptr) return;
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> words;
  for (size_t at = 0; at < line.size();) {
    const size_t end = std::min(line.find('\0', at), line.size());
    words.emplace_back(line, at, end - at);
    at = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string value = tunables ? std::string(tunables) + ":" + kNoThreadCache : kNoThreadCache;
  if (argv.size() < 2 || setenv(kTunables, value.c_str(), 1) != 0) return;
  execv("/proc/self/exe", argv.data());  // on failure the run goes on with the cache
}

constexpr int kSessionCycles = 240;
// The first cycles fill the caches a session fills once (fonts, the
// dialogs' templates, the toolkit's own).
constexpr int kSessionWarmCycles = 10;
constexpr int kSessionSourceLines = 2000;
constexpr auto kSessionTyped = "int typed = 1;\r";
constexpr int kSessionTypedLines = 20;
constexpr int kSessionPageDowns = 10;
constexpr auto kSessionFound = "value1";
constexpr auto kSessionReplaced = "value7";
constexpr auto kSessionReplacement = "seven";
constexpr auto kSessionGoToLine = "1500";

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void Command(CWnd* target, UINT id) {
  target->SendMessage(WM_COMMAND, id, 0);
  ::PumpWaitingMessages();
}

void Type(CWnd* view, const char* text) {
  for (const char* c = text; *c; ++c) view->SendMessage(WM_CHAR, static_cast<unsigned char>(*c), 1);
}

void Press(OEFindDlg* dialog, int id) {
  ::SendMessage(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                reinterpret_cast<LPARAM>(::GetDlgItem(dialog->m_hWnd, id)));
  ::PumpWaitingMessages();
}

CMirt2View* ActiveSourceView() {
  CMDIChildWnd* child = g_pMainFrame->MDIGetActive();
  return child ? dynamic_cast<CMirt2View*>(child->GetActiveView()) : nullptr;
}

// One cycle; false when a step found its window missing.
bool SessionCycle(BenchShell& shell, const std::string& source) {
  if (!shell.App().OpenDocumentFile(source.c_str())) return false;
  ::PumpWaitingMessages();
  CMirt2View* view = ActiveSourceView();
  if (!view) return false;
  for (int i = 0; i < kSessionTypedLines; ++i) Type(view, kSessionTyped);
  for (int i = 0; i < kSessionPageDowns; ++i) view->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  view->SendMessage(WM_VSCROLL, SB_TOP, 0);

  Command(view, ID_EDIT_FIND_TEXT);
  OEFindDlg* find = view->m_pFindDialog;
  if (!find) return false;
  find->SetDlgItemText(IDC_FIND_TEXT, kSessionFound);
  for (int i = 0; i < 3; ++i) Press(find, IDOK);
  Press(find, IDCANCEL);

  plat::PushDialogAction([](HWND dialog) {
    ::SetDlgItemText(dialog, CGoToDialog::kEntry, kSessionGoToLine);
    ::SendMessage(dialog, WM_COMMAND, CGoToDialog::kGoTo, 0);
    ::EndDialog(dialog, IDCANCEL);
  });
  Command(g_pMainFrame, ID_EDIT_GOTO);

  Command(view, ID_EDIT_REPLACE_TEXT);
  OEFindDlg* replace = view->m_pReplaceDialog;
  if (!replace) return false;
  replace->SetDlgItemText(IDC_FIND_TEXT, kSessionReplaced);
  replace->SetDlgItemText(IDC_FIND_REPLACE_TEXT, kSessionReplacement);
  Press(replace, IDC_FIND_REPLACE_ALL);
  if (view->m_pReplaceDialog) Press(view->m_pReplaceDialog, IDCANCEL);

  Command(g_pMainFrame, ID_FILE_NEW);
  CMirt2View* fresh = ActiveSourceView();
  if (!fresh || fresh == view) return false;
  Type(fresh, kSessionTyped);

  // Both closed, each answering No to saving it.
  for (int i = 0; i < 2; ++i) {
    plat::PushMessageBoxAnswer(IDNO);
    Command(g_pMainFrame, ID_FILE_CLOSE);
  }
  shell.App().OnIdle(0);
  shell.App().OnIdle(1);
  // The records of the boxes and dialogs answered are this harness's.
  plat::ClearMessageBoxRecords();
  plat::ClearModalRecords();
  return ActiveSourceView() == nullptr;
}

// The slope of the least-squares line through the points (i, bytes[i]).
double GrowthPerCycle(const std::vector<double>& bytes) {
  const double n = static_cast<double>(bytes.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const double x = static_cast<double>(i);
    sx += x;
    sy += bytes[i];
    sxx += x * x;
    sxy += x * bytes[i];
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

void BM_SessionCycle(benchmark::State& state) {
  BenchShell shell("session-bench");
  const std::string source = shell.MakeSource("session.c", kSessionSourceLines);
  shell.SetReopen({});
  shell.Start();
  std::vector<double> heap;
  double firstGrowth = 0;
  for (auto _ : state) {
    heap.clear();
    size_t before = HeapInUse();
    for (int cycle = 0; cycle < kSessionCycles; ++cycle) {
      if (!SessionCycle(shell, source)) {
        state.SkipWithError("a step of the cycle found no window");
        break;
      }
      if (cycle == 0) firstGrowth = static_cast<double>(HeapInUse()) - static_cast<double>(before);
      if (cycle >= kSessionWarmCycles) heap.push_back(static_cast<double>(HeapInUse()));
    }
  }
  shell.ShutDown();
  if (heap.size() < 2) return;
  const double growth = GrowthPerCycle(heap);
  state.counters["growth_per_cycle"] = growth;
  state.counters["first_cycle"] = firstGrowth;
  state.counters["total_growth"] = heap.back() - heap.front();
  state.counters["cycles"] = static_cast<double>(heap.size());
}
BENCHMARK(BM_SessionCycle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
