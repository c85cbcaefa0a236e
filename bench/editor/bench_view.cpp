// The source view's speed, each against an anchor in the same run, over
// the generated 100 MB C file (bench_text.h), offscreen:
//   BM_ViewOpen       opening the file into a view up to its first paint, vs
//                     QScintilla given the file's bytes as they are (its
//                     set-text message, undo recording off, as a load
//                     records none) and its first paint
//                     (ratio_qsci <= 0.5) and vs the engine's load alone
//                     (ratio_load <= 1.5); memory_ratio: resident bytes the
//                     first open added over the file's size (<= 3); best of
//                     three rounds, each round starting with the next side
//   BM_ViewPaintAtEnd painting a screen at the end of the freshly loaded
//                     file vs one at its start (ratio <= 1.5)
//   BM_ViewTypeAt     typing a character at line 1,000,000 and repainting vs
//                     the same on the same text in a file of the big one's
//                     first 100 lines (ratio <= 1.2); a one-line scroll:
//                     left_to_paint_px after it (0), scroll_us against
//                     full_paint_us (a paint of the whole screen)
//   BM_ViewReplaceAll Replace All of a word on 1,000,000 lines vs the
//                     view's search for it (ratio <= 3) and vs an outside
//                     peer over the same text: memmem for each match and
//                     the text between and the replacement appended to a
//                     new string (ratio_memmem <= 1); growth: time per match
//                     against 100,000 lines (linear: about 1)
#include <benchmark/benchmark.h>

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/editor/bench_measure.h"
#include "bench/editor/bench_text.h"
#include "bench/editor/bench_view_window.h"
#include "editor/textsearch.h"

namespace {

using bench_measure::Clock;
using bench_measure::ResidentBytes;
using bench_measure::SecondsSince;

using bench_view::kHeight;
using bench_view::kWidth;
constexpr int kTypeLine = 1000000;
constexpr int kSmallLines = 100;
constexpr int kTypings = 200;
constexpr int kRounds = 3;
constexpr const char* kWord = "kiwi";
constexpr const char* kReplacement = "melon";
constexpr int kManyMatches = 1000000;
constexpr int kFewMatches = 100000;

using ViewBenchWindow = bench_view::Window;

std::string ViewBenchWriteLines(int lines, const char* word, const char* name) {
  std::string path = "/tmp/mirt_view_bench_" + std::to_string(::getpid()) + "_" + name + ".c";
  FILE* f = std::fopen(path.c_str(), "wb");
  for (int i = 0; i < lines; ++i) std::fprintf(f, "    total%d = weight * %s + offset;\r\n", i % 97, word);
  std::fclose(f);
  return path;
}

// QScintilla's messages, by number: the whole text from a NUL-terminated
// byte string, and undo recording on or off.
constexpr unsigned kQsciSetText = 2181;
constexpr unsigned kQsciUndoCollection = 2012;

double QsciOpen(const std::string& path) {
  auto t = Clock::now();
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  QByteArray bytes = file.readAll();
  QsciScintilla editor;
  QsciLexerCPP lexer;
  editor.setLexer(&lexer);
  editor.resize(kWidth, kHeight);
  editor.show();
  editor.SendScintilla(kQsciUndoCollection, 0UL, 0L);
  editor.SendScintilla(kQsciSetText, bytes.constData());
  editor.repaint();
  editor.viewport()->repaint();
  return SecondsSince(t);
}

void BM_ViewOpen(benchmark::State& state) {
  const std::string& path = bench_text::BigFile();
  bench_view::EnsureApp();
  double size = double(QFile(QString::fromStdString(path)).size());
  for (auto _ : state) {
    double ours = 1e9, qsci = 1e9, load = 1e9, memory = -1;
    // Whoever goes first meets the colder heap and caches: each round
    // starts with the next side.
    enum Side { kOurs, kLoad, kQsci, kSides };
    for (int round = 0; round < kRounds; ++round) {
      for (int k = 0; k < kSides; ++k) {
        switch (static_cast<Side>((round + k) % kSides)) {
          case kOurs: {
            long before = ResidentBytes();
            auto t = Clock::now();
            ViewBenchWindow w;
            if (!w.Open(path)) {
              state.SkipWithError("open failed");
              return;
            }
            ours = std::min(ours, SecondsSince(t));
            if (memory < 0) memory = double(ResidentBytes() - before);
            break;
          }
          case kLoad: {
            EditBuffer buffer;
            buffer.SetLockFiles(FALSE);
            auto t = Clock::now();
            buffer.LoadFile(path.c_str());
            load = std::min(load, SecondsSince(t));
            break;
          }
          default:
            qsci = std::min(qsci, QsciOpen(path));
            break;
        }
      }
    }
    state.SetIterationTime(ours);
    state.counters["ours_ms"] = ours * 1e3;
    state.counters["qsci_ms"] = qsci * 1e3;
    state.counters["load_ms"] = load * 1e3;
    state.counters["ratio_qsci"] = ours / qsci;
    state.counters["ratio_load"] = ours / load;
    state.counters["memory_ratio"] = memory / size;
  }
}
BENCHMARK(BM_ViewOpen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ViewPaintAtEnd(benchmark::State& state) {
  const std::string& path = bench_text::BigFile();
  ViewBenchWindow w;
  for (auto _ : state) {
    double end = 1e9, start = 1e9;
    for (int round = 0; round < kRounds; ++round) {
      // Both screens are reached by moves, so that both paints also carry
      // the scroll bars' change.
      w.Open(path);
      w.view->MoveBottomOfFile(FALSE);
      auto t = Clock::now();
      w.Paint();
      end = std::min(end, SecondsSince(t));
      w.Open(path);
      w.view->MoveBottomOfFile(FALSE);
      w.view->MoveTopOfFile(FALSE);
      t = Clock::now();
      w.Paint();
      start = std::min(start, SecondsSince(t));
    }
    state.SetIterationTime(end);
    state.counters["end_us"] = end * 1e6;
    state.counters["start_us"] = start * 1e6;
    state.counters["ratio"] = end / start;
  }
}
BENCHMARK(BM_ViewPaintAtEnd)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// Types kTypings characters at the caret, each followed by a paint; seconds per character.
double ViewBenchType(ViewBenchWindow& w) {
  auto t = Clock::now();
  for (int i = 0; i < kTypings; ++i) {
    w.view->SendMessage(WM_CHAR, 'x', 1);
    w.view->UpdateWindow();
  }
  return SecondsSince(t) / kTypings;
}

// The first 100 lines of the big file, and the one of them that reads as
// line 1,000,000 of it does.
std::string ViewBenchSmallFile(EditBuffer& big, int* sameLine) {
  std::string path = "/tmp/mirt_view_bench_" + std::to_string(::getpid()) + "_small.c";
  FILE* f = std::fopen(path.c_str(), "wb");
  const EditLine* far = big.GetLine(kTypeLine);
  *sameLine = 1;
  int n = 1;
  for (EditLine* l = big.m_pLines; l != nullptr && n <= kSmallLines; l = l->next(), ++n) {
    std::fwrite(l->text, 1, l->length, f);
    if (l->length == far->length && std::memcmp(l->text, far->text, l->length) == 0) *sameLine = n;
  }
  std::fclose(f);
  return path;
}

void BM_ViewTypeAt(benchmark::State& state) {
  ViewBenchWindow big, small;
  big.Open(bench_text::BigFile());
  int sameLine = 1;
  std::string smallPath = ViewBenchSmallFile(big.doc->m_editBuffer, &sameLine);
  small.Open(smallPath);
  big.view->GoToLine(kTypeLine);
  small.view->GoToLine(sameLine);
  big.Paint();
  small.Paint();
  for (auto _ : state) {
    double far = ViewBenchType(big);
    double near = ViewBenchType(small);
    state.SetIterationTime(far);
    state.counters["far_us"] = far * 1e6;
    state.counters["near_us"] = near * 1e6;
    state.counters["ratio"] = far / near;
  }
  // One line down by the scroll bar: what is left to paint afterwards (the
  // view paints the new row itself), and its time against a full paint.
  constexpr int kScrolls = 100;
  auto t = Clock::now();
  for (int i = 0; i < kScrolls; ++i) big.view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  double scroll = SecondsSince(t) / kScrolls;
  RECT dirty{0, 0, 0, 0};
  ::GetUpdateRect(big.view->m_hWnd, &dirty, FALSE);
  t = Clock::now();
  big.Paint();
  double full = SecondsSince(t);
  state.counters["left_to_paint_px"] = double(dirty.bottom - dirty.top);
  state.counters["scroll_us"] = scroll * 1e6;
  state.counters["full_paint_us"] = full * 1e6;
  std::remove(smallPath.c_str());
}
BENCHMARK(BM_ViewTypeAt)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

// Seconds the peer takes to replace every `word` of `text` by `replacement`:
// memmem from match to match, the text before each and the replacement
// appended to a new string, then the rest; the matches counted.
double MemmemReplaceAll(const std::string& text, const char* word, const char* replacement, int* matches) {
  const size_t wordLength = std::strlen(word);
  const size_t replacementLength = std::strlen(replacement);
  auto t = Clock::now();
  std::string out;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  *matches = 0;
  while (const void* hit = ::memmem(at, static_cast<size_t>(end - at), word, wordLength)) {
    const char* match = static_cast<const char*>(hit);
    out.append(at, static_cast<size_t>(match - at));
    out.append(replacement, replacementLength);
    at = match + wordLength;
    ++*matches;
  }
  out.append(at, static_cast<size_t>(end - at));
  const double seconds = SecondsSince(t);
  benchmark::DoNotOptimize(out.data());
  return seconds;
}

// Seconds of Replace All over a file of `lines` lines with the word once each.
double ViewBenchReplaceAll(int lines, double* search, double* peer = nullptr) {
  std::string path = ViewBenchWriteLines(lines, kWord, "replace");
  if (peer) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char chunk[1 << 16];
      for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
      std::fclose(f);
    }
    int matches = 0;
    *peer = MemmemReplaceAll(text, kWord, kReplacement, &matches);
    if (matches != lines) *peer = -1;
  }
  ViewBenchWindow w;
  w.Open(path);
  FindRecord find;
  find.flags = FIND_FORWARD | FIND_MATCH_CASE;
  find.pattern = kWord;
  auto t = Clock::now();
  EditPos pos{w.view->FirstLine(), 0};
  EditPos limit;
  int found = 0;
  // The view's own search, as Find Next runs it.
  while (pos.line != nullptr && w.view->SearchText(pos, limit, &find)) {
    ++found;
    pos.offset += find.matchLength;
  }
  *search = SecondsSince(t);
  FindRecord rec = find;
  rec.replacement = kReplacement;
  t = Clock::now();
  w.view->ReplaceAllMatches(rec, nullptr);
  w.view->UpdateWindow();
  double replace = SecondsSince(t);
  std::remove(path.c_str());
  return found == lines ? replace : -1;
}

void BM_ViewReplaceAll(benchmark::State& state) {
  for (auto _ : state) {
    double searchMany = 0, searchFew = 0, peer = 0;
    double many = ViewBenchReplaceAll(kManyMatches, &searchMany, &peer);
    double few = ViewBenchReplaceAll(kFewMatches, &searchFew);
    if (many < 0 || few < 0 || peer < 0) {
      state.SkipWithError("the word was not found on every line");
      return;
    }
    state.SetIterationTime(many);
    state.counters["replace_ms"] = many * 1e3;
    state.counters["search_ms"] = searchMany * 1e3;
    state.counters["ratio"] = many / searchMany;
    state.counters["memmem_ms"] = peer * 1e3;
    state.counters["ratio_memmem"] = many / peer;
    state.counters["growth"] = (many / kManyMatches) / (few / kFewMatches);
  }
}
BENCHMARK(BM_ViewReplaceAll)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
