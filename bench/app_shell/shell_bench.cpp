// The IDE shell: start-up and build output. Each benchmark runs its anchor
// in the same process and reports the ratio.
//   start-up      the program started to its first idle pass with the main window shown
//                 (first_idle_mirt2), vs a minimal Qt Widgets program showing one main
//                 window to its first idle (first_idle_qt), each a child process (<= 3)
//   reopen        start-up reopening 20 files, less those files' own loads, vs start-up
//                 with none (<= 1.5); eleven rounds, which side goes first turning each
//                 round, the ratio the median of the rounds' ratios
//   build output  10 MB streamed into the Build pane in 1 KB chunks, the pane painted after
//                 each, vs a QPlainTextEdit of the pane's size appending the same chunks at
//                 its end, scrolled to it and painted after each (<= 1); 10x the output vs
//                 1x (growth <= 12)
//   session output a gdb session's program writing 10 MB of lines without pause on its
//                 terminal: read by the session's terminal reader, sent to the frame in
//                 batches of up to 64 KB, shown in the Build pane and painted at most every
//                 10 ms, vs a QPlainTextEdit of the pane's size given the same text in the
//                 same 64 KB batches, as the rows the pane shows, scrolled to its end and
//                 painted at most every 10 ms (<= 1); the lines of 80 bytes (/0) or of 1 MB
//                 each (/1); five rounds, which side goes first turning each round, the
//                 ratio the median of the rounds' ratios
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QImage>
#include <QPlainTextEdit>

#include "app/shell/frame_messages.h"
#include "bench/median.h"
#include "debugger/session/debugger_gdb.h"
#include "debugger/session/output_batch.h"
#include "bench/app_shell/bench_shell.h"
#include "app/shell/main_frame.h"
#include "platform/ui/message.h"
#include "platform/ui/ui.h"

namespace {

using bench_shell::BenchShell;
using bench_shell::Clock;
constexpr int kReopenFiles = 20;
constexpr int kReopenFileLines = 200;
constexpr int kReopenRounds = 11;
constexpr size_t kChunkBytes = 1024;
constexpr size_t kOutputBytes = 10u << 20;
constexpr int kGrowthFactor = 10;
constexpr int kSessionRounds = 5;

double Elapsed(Clock::time_point a) { return bench_shell::SecondsSince(a); }

// The shell with the files to reopen.
struct ShellBenchShell {
  ShellBenchShell() : shell("shell-bench") {
    for (int i = 0; i < kReopenFiles; ++i)
      files.push_back(shell.MakeSource("file" + std::to_string(i) + ".c", kReopenFileLines));
  }
  BenchShell shell;
  std::vector<std::string> files;
};

ShellBenchShell& Shell() {
  static ShellBenchShell* shell = new ShellBenchShell;
  return *shell;
}

// Starts a program beside this one (offscreen, settings in the scratch
// folder) and returns the seconds until it writes its first line.
double ChildToFirstLine(const std::string& program, const std::string& settings) {
  int out[2];
  if (::pipe(out) != 0) return 0;
  auto t0 = Clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("MIRT_CONFIG_DIR", settings.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  char c = 0;
  while (::read(out[0], &c, 1) == 1 && c != '\n') {
  }
  double seconds = Elapsed(t0);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return seconds;
}

void BM_StartUp(benchmark::State& state) {
  BenchShell& shell = Shell().shell;
  const std::string dir = std::string(shell.App().m_programDir);
  const std::string settings = shell.Dir() + "/child-settings";
  std::filesystem::create_directories(settings);
  double ours = 0, anchor = 0;
  int round = 0;
  for (auto _ : state) {
    // Whoever goes first meets the colder caches.
    bench_shell::InTurn(
        round++, [&] { ours += ChildToFirstLine(dir + "/first_idle_mirt2", settings); },
        [&] { anchor += ChildToFirstLine(dir + "/first_idle_qt", settings); });
  }
  state.counters["ratio"] = ours / anchor;
  state.counters["startup_ms"] = ours * 1000 / static_cast<double>(state.iterations());
  state.counters["anchor_ms"] = anchor * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartUp)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_StartUpReopening(benchmark::State& state) {
  BenchShell& shell = Shell().shell;
  const std::vector<std::string>& files = Shell().files;
  BenchShell::ReopenRounds rounds;
  // The process's first start makes what every later one finds made (fonts,
  // resources, the first widgets): it is not timed, so that neither side
  // pays for it.
  shell.SetReopen(files);
  shell.StartUp();
  int round = 0;
  for (auto _ : state) rounds.Add(shell.TimeReopenRound(round++, files));
  // A start-up takes a few milliseconds: one round slowed by the machine
  // would sway a ratio of sums, the median of the rounds' ratios it does not.
  state.counters["ratio"] = bench::Median(rounds.ratio);
  state.counters["files_ms"] = bench::Median(rounds.loads) * 1000;
  state.counters["with_ms"] = bench::Median(rounds.with) * 1000;
  state.counters["without_ms"] = bench::Median(rounds.without) * 1000;
}
BENCHMARK(BM_StartUpReopening)->Iterations(kReopenRounds)->Unit(benchmark::kMillisecond);

// A chunk of build output: lines of 80 characters, the last one ended.
std::string OutputChunk() {
  std::string chunk(kChunkBytes - 1, 'x');
  for (size_t i = 80; i < chunk.size(); i += 81) chunk[i] = '\n';
  chunk += '\n';
  return chunk;
}

// Streams `bytes` of build output into the Build pane of a started frame.
double StreamOutput(CMainFrame* frame, size_t bytes) {
  const std::string chunk = OutputChunk();
  frame->GetOutputBar().ClearBuild();
  auto t0 = Clock::now();
  for (size_t sent = 0; sent < bytes; sent += kChunkBytes) {
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(chunk.c_str()));
    frame->GetOutputBar().GetBuildPane().UpdateWindow();
  }
  return Elapsed(t0);
}

// The anchors' pane: a read-only QPlainTextEdit as large as the Build
// pane, shown and painted once.
struct AnchorPane {
  enum class Wrap { kWrapped, kUnwrapped };
  AnchorPane(CMainFrame* frame, Wrap wrap) {
    CRect client;
    frame->GetOutputBar().GetBuildPane().GetClientRect(&client);
    edit.setReadOnly(true);
    if (wrap == Wrap::kUnwrapped) edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.resize(client.Width(), client.Height());
    edit.show();
    screen = QImage(edit.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    Paint();
  }
  // The offscreen window is never exposed, so a repaint() would paint
  // nothing: the view is rendered into an image of its size, as the pane
  // paints into its surface.
  void Paint() { edit.viewport()->render(&screen); }
  // Appends at the end and scrolls there.
  void Append(const QString& text) {
    edit.moveCursor(QTextCursor::End);
    edit.insertPlainText(text);
    edit.ensureCursorVisible();
  }
  QPlainTextEdit edit;
  QImage screen;
};

// The same chunks appended to the anchor's pane: each at the end, the view
// scrolled to it and painted.
double StreamAnchor(CMainFrame* frame, size_t bytes) {
  const QString chunk = QString::fromStdString(OutputChunk());
  AnchorPane pane(frame, AnchorPane::Wrap::kWrapped);
  auto t0 = Clock::now();
  for (size_t sent = 0; sent < bytes; sent += kChunkBytes) {
    pane.Append(chunk);
    pane.Paint();
  }
  return Elapsed(t0);
}

void BM_BuildOutput(benchmark::State& state) {
  BenchShell& shell = Shell().shell;
  shell.SetReopen({});
  shell.App().InitInstance();
  CMainFrame* frame = g_pMainFrame;
  const size_t bytes = static_cast<size_t>(state.range(0)) * kChunkBytes;
  double ours = 0, anchor = 0, small = 0;
  for (auto _ : state) {
    ours += StreamOutput(frame, bytes);
    anchor += StreamAnchor(frame, bytes);
    small += StreamOutput(frame, bytes / kGrowthFactor);
  }
  state.counters["ratio"] = ours / anchor;
  state.counters["growth"] = ours / small;
  shell.ShutDown();
}
BENCHMARK(BM_BuildOutput)
    ->Arg(256)
    ->Arg(kOutputBytes / kChunkBytes)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// gdb's stand-in: the program's terminal named by "set inferior-tty"; "r"
// writes the flood there, as a program gdb runs writes to its terminal.
constexpr auto kSessionGdb =
    "#!/bin/sh\n"
    "printf '(gdb) '\n"
    "while IFS= read -r command; do\n"
    "  case \"$command\" in\n"
    "    'set inferior-tty '*) tty=\"${command#set inferior-tty }\" ;;\n"
    "    r) cat \"$MIRT_BENCH_FLOOD\" > \"$tty\"; echo '[Inferior 1 (process 1) exited normally]' ;;\n"
    "    q) exit 0 ;;\n"
    "  esac\n"
    "  printf '(gdb) '\n"
    "done\n";
constexpr int kSessionWaitSeconds = 600;

// The program's output lines: of 80 bytes, or of kLongLine bytes.
enum class SessionLines { kShort = 0, kLong = 1 };
constexpr size_t kLongLine = 1u << 20;
// The batches a session's reader sends (COutputBatch), the rows of the
// pane, and how often both sides paint.
constexpr size_t kSessionBatch = COutputBatch::kSendBytes, kPaneRow = CTextDisplay::kRowBytes;
constexpr double kPaintEverySeconds = 0.010;

std::string SessionFlood(size_t bytes, SessionLines lines) {
  std::string flood;
  const std::string chunk =
      lines == SessionLines::kShort ? OutputChunk() : std::string(kLongLine - 1, 'x') + "\n";
  while (flood.size() < bytes) flood += chunk;
  return flood;
}

// The flood as the pane shows it: each line in rows of at most kPaneRow
// bytes, each row ended.
std::string PaneRows(const std::string& flood) {
  std::string rows;
  rows.reserve(flood.size() + flood.size() / kPaneRow * 2 + 2);
  for (size_t start = 0; start < flood.size();) {
    const size_t end = flood.find('\n', start);
    size_t left = end - start;
    do {
      const size_t row = std::min(left, kPaneRow);
      rows.append(flood, start, row).append("\n");
      start += row;
      left -= row;
    } while (left > 0);
    start = end + 1;
  }
  return rows;
}

// The bytes the Build pane holds for `flood`: its rows, each ended by CR LF.
size_t ShownBytes(const std::string& flood) {
  const std::string rows = PaneRows(flood);
  return rows.size() + static_cast<size_t>(std::count(rows.begin(), rows.end(), '\n'));
}

// A gdb session whose program writes the flood at once (a stand-in gdb),
// from Go until the Build pane holds all of it; the frame handles its
// messages as they come and paints the pane at most every
// kPaintEverySeconds.
double StreamSession(BenchShell& shell, CMainFrame* frame, const std::string& flood) {
  const std::string floodFile = shell.MakeFile("flood.txt", flood);
  const std::string gdb = shell.MakeFile("gdb.sh", kSessionGdb);
  const std::string program = shell.MakeFile("program",
                                             "\x7f"
                                             "ELF");
  ::setenv("MIRT_BENCH_FLOOD", floodFile.c_str(), 1);
  ::setenv("MIRT_GDB", ("/bin/sh \"" + gdb + "\"").c_str(), 1);
  CTextDisplay& pane = frame->GetOutputBar().GetBuildPane();
  frame->GetOutputBar().ClearBuild();
  const size_t shown = ShownBytes(flood);
  int active = 0;
  CDebuggerGDB debugger(program.c_str(), frame->m_hWnd, &active);
  auto t0 = Clock::now();
  debugger.Go();
  while (pane.GetStoredText().size() < shown && Elapsed(t0) < kSessionWaitSeconds) {
    WaitServingMessages([&] { return pane.GetStoredText().size() >= shown; },
                        static_cast<DWORD>(kPaintEverySeconds * 1000));
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
    pane.UpdateWindow();
  }
  return Elapsed(t0);
}

// The session's anchor: a read-only QPlainTextEdit as large as the pane,
// shown, given the pane's rows of the flood in the batches a session's
// reader sends, each at the end and the view scrolled to it, and rendered
// at most every kPaintEverySeconds and once at the end. Like the pane, it
// shows each row on one line, cut at its right edge.
double StreamSessionAnchor(CMainFrame* frame, const std::string& flood) {
  const std::string rows = PaneRows(flood);
  AnchorPane pane(frame, AnchorPane::Wrap::kUnwrapped);
  auto t0 = Clock::now();
  auto painted = t0;
  for (size_t at = 0; at < rows.size(); at += kSessionBatch) {
    pane.Append(QString::fromUtf8(rows.data() + at,
                                  static_cast<qsizetype>(std::min(kSessionBatch, rows.size() - at))));
    if (Elapsed(painted) >= kPaintEverySeconds) {
      pane.Paint();
      painted = Clock::now();
    }
  }
  pane.Paint();
  return Elapsed(t0);
}

void BM_SessionOutput(benchmark::State& state) {
  BenchShell& shell = Shell().shell;
  shell.SetReopen({});
  shell.App().InitInstance();
  CMainFrame* frame = g_pMainFrame;
  const size_t bytes = kOutputBytes;
  const auto lines = static_cast<SessionLines>(state.range(0));
  const std::string flood = SessionFlood(bytes, lines);
  for (auto _ : state) {
    // Whoever goes first meets the colder process.
    std::vector<double> ours, anchor, ratio;
    for (int round = 0; round < kSessionRounds; ++round) {
      bench_shell::InTurn(
          round, [&] { ours.push_back(StreamSession(shell, frame, flood)); },
          [&] { anchor.push_back(StreamSessionAnchor(frame, flood)); });
      ratio.push_back(ours.back() / anchor.back());
    }
    state.counters["ratio"] = bench::Median(ratio);
    state.counters["session_ms"] = bench::Median(ours) * 1000;
    state.counters["anchor_ms"] = bench::Median(anchor) * 1000;
  }
  shell.ShutDown();
}
BENCHMARK(BM_SessionOutput)
    ->Arg(static_cast<int>(SessionLines::kShort))
    ->Arg(static_cast<int>(SessionLines::kLong))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
