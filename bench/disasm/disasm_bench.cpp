// Decoding speed: 1 MB of 16-bit code against Zydis decoding and formatting
// the same bytes in this process (at most 1), and a screen of 60 lines at
// any address through the line source against decoding those 60 lines
// alone (ratio measured in one run, at most 2).
#include <Zydis/Zydis.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "address/segoff.h"
#include "disasm/code_read_ahead.h"
#include "disasm/listing_line.h"
#include "disasm/disass_neighbours.h"
#include "disasm/mem_addr_list.h"
#include "bench/disasm/bench_code.h"

namespace {

bench_code::MemoryTarget g_target;
constexpr DWORD kCodeBytes = 0x100000;
constexpr int kFormatRounds = 5;
constexpr double kZydisRatioGoal = 1.0;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Our decoder's listing lines of the whole megabyte.
double DecodeAndFormatOurs(char* line) {
  CDisassx86 disass(&g_target);
  auto t = Clock::now();
  DWORD at = 0;
  while (at < kCodeBytes) at = disass.FormatLine(at, line);
  benchmark::DoNotOptimize(line[10]);
  return Seconds(t);
}

// "%08x: " without a format call, so that the anchor pays for no more
// than its decoding and formatting.
void WriteAddress(DWORD at, char* line) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 7; i >= 0; --i, at >>= 4) line[i] = kHex[at & 0xF];
  line[8] = ':';
  line[9] = ' ';
}

// Zydis on the same bytes in this process: each instruction decoded and
// formatted (Intel syntax) after its "%08x: " address, a byte given up as
// undecodable where Zydis finds no instruction.
double DecodeAndFormatZydis(char* line) {
  ZydisDecoder decoder;
  ZydisDecoderInit(&decoder, ZYDIS_MACHINE_MODE_REAL_16, ZYDIS_STACK_WIDTH_16);
  ZydisFormatter formatter;
  ZydisFormatterInit(&formatter, ZYDIS_FORMATTER_STYLE_INTEL);
  const BYTE* code = bench_code::Code().data();
  ZydisDecodedInstruction instruction;
  ZydisDecodedOperand operands[ZYDIS_MAX_OPERAND_COUNT];
  auto t = Clock::now();
  DWORD at = 0;
  while (at < kCodeBytes) {
    WriteAddress(at, line);
    if (ZYAN_FAILED(ZydisDecoderDecodeFull(&decoder, code + at, kCodeBytes - at, &instruction, operands))) {
      std::strcpy(line + kDisassTextColumn, "db");
      ++at;
      continue;
    }
    ZydisFormatterFormatInstruction(&formatter, &instruction, operands, instruction.operand_count_visible,
                                    line + kDisassTextColumn, kDisassLineSize - kDisassTextColumn, at,
                                    ZYAN_NULL);
    at += instruction.length;
  }
  benchmark::DoNotOptimize(line[10]);
  return Seconds(t);
}

// Decoding and formatting the megabyte against Zydis doing the same in
// this process, alternately, the fastest of each kept.
void BM_DecodeAndFormat1MB(benchmark::State& state) {
  char line[kDisassLineSize];
  double ours = 1e9, zydis = 1e9;
  for (auto _ : state) {
    for (int round = 0; round < kFormatRounds; ++round) {
      ours = std::min(ours, DecodeAndFormatOurs(line));
      zydis = std::min(zydis, DecodeAndFormatZydis(line));
    }
    state.SetIterationTime(ours);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kCodeBytes);
  state.counters["zydis_ms"] = zydis * 1e3;
  state.counters["ratio_zydis"] = ours / zydis;
  if (ours / zydis > kZydisRatioGoal)
    state.SkipWithError(("decoding and formatting takes " + std::to_string(ours / zydis) +
                         " times Zydis's, more than the goal")
                            .c_str());
}
BENCHMARK(BM_DecodeAndFormat1MB)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

using bench_code::DecodeScreen;
using bench_code::kScreenLines;
constexpr int kJumps = 64;

std::vector<DWORD> RandomAddresses(std::mt19937& rng) {
  std::vector<DWORD> v(kJumps);
  for (auto& a : v) a = rng() % 0xFF000;
  return v;
}

// One operation, as the view's Go To is: the screen's lines read the code
// through its blocks.
void GoToScreen(CMemAddrList& list, DWORD address) {
  const CodeReadAhead operation;
  CAddr at;
  LinearToSegOff(at, address);
  int first = list.LineFromAddress(&at);
  for (int n = first; n < first + kScreenLines; ++n) {
    DisassLine l;
    list.GetLine(n, l);
    delete[] l.text;
  }
}

// Going to an address and producing the screen below it, against decoding
// those lines alone, in a line source that has listed the screens of 64
// earlier jumps. Arg 0: jumps to addresses never listed; arg 1: jumps back
// to the earlier ones. Each round times 64 jumps of each; the ratio is that
// of the fastest rounds, so that a busy machine skews it less.
void BM_GoToAddressScreen(benchmark::State& state) {
  const bool again = state.range(0) == 1;
  CDisassx86 disass(&g_target);
  g_pDisass = &disass;
  std::mt19937 rng(11);
  double base = 1e9, go = 1e9;
  for (auto _ : state) {
    for (int round = 0; round < 30; ++round) {
      CMemAddrList list;
      auto earlier = RandomAddresses(rng);
      for (DWORD a : earlier) GoToScreen(list, a);
      auto jumps = again ? earlier : RandomAddresses(rng);
      auto t = Clock::now();
      for (DWORD a : jumps) DecodeScreen(disass, a);
      base = std::min(base, Seconds(t));
      t = Clock::now();
      for (DWORD a : jumps) GoToScreen(list, a);
      go = std::min(go, Seconds(t));
    }
    state.SetIterationTime(go / kJumps);
  }
  g_pDisass = nullptr;
  double ratio = go / base;
  state.counters["decode_us"] = base / kJumps * 1e6;
  state.counters["ratio"] = ratio;
  if (ratio > 2)
    state.SkipWithError(
        ("going to an address takes " + std::to_string(ratio) + " times the decoding, more than 2").c_str());
}
BENCHMARK(BM_GoToAddressScreen)
    ->ArgName("listed")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
