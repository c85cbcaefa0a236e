// Regular expressions for find and replace: the pattern is compiled in two
// passes (size, then emit) into a node program that a backtracking matcher
// runs. Syntax: | ( ) * + ? ^ $ . [set] [^set] \c and literal runs.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "editor/literalscan.h"
#include "platform/base/windef.h"

struct RegexFacts;

class RegExp {
 public:
  static constexpr int kGroups = 10;

  RegExp();
  ~RegExp();
  RegExp(const RegExp&) = delete;
  RegExp& operator=(const RegExp&) = delete;

  void Reset();  // clears state, program and match
  void Free();   // frees the program and the match copy

  // Non-zero on success; 0 on a syntax error or a null pattern.
  BOOL Compile(const char* pattern);
  // Offset of the leftmost match in `text`, or -1.
  int Exec(const char* text) { return Exec(text, 0); }
  // Whether Exec first looks for the strings every match holds, or the
  // caller has seen one of them in the text already.
  enum class Prefilter { kLookFirst, kSeen };
  // The same with attempts starting at `start` only; ^ still means the
  // start of `text`, so a search that goes on inside a line stays right.
  int Exec(const char* text, int start, Prefilter prefilter = Prefilter::kLookFirst);
  // The same over the bytes of `text`, whose end is the text's end: no NUL
  // need follow them and none may be among them.
  int ExecIn(std::string_view text, int start, Prefilter prefilter);
  // A new heap text (free()) with & and \0..\9 replaced by the groups of
  // the last match; null when nothing was matched or memory runs out. The
  // groups of a match found by its strings alone are worked out here.
  char* Substitute(const char* source) { return Substitute(source, nullptr); }
  // The same with the groups' bytes taken from `original` at their offsets
  // in the text matched: that text was a case-folded copy of it, of the
  // same length.
  char* Substitute(const char* source, const char* original);
  int MatchLength() const;
  // True when the last Exec gave up (its work ran out) before it knew
  // whether the text matches: its -1 is no miss.
  bool Undecided() const { return m_aborted; }
  // Strings one of which every match contains (lower case when the pattern
  // is); empty when nothing is known.
  const std::vector<std::string>& RequiredStrings() const { return m_required; }
  // Whether every match is one of the required strings, which are then
  // exactly the pattern's matches.
  bool MatchesAreStrings() const { return !m_literals.empty(); }
  // Those strings (no one begins another), or none.
  const std::vector<std::string>& MatchStrings() const { return m_literals; }

  BOOL m_bValid = FALSE;
  char* m_pMatch = nullptr;  // copy of the last match, null when there is none
  const char* m_startp[kGroups] = {};
  const char* m_endp[kGroups] = {};
  char m_regstart = 0;
  BOOL m_reganch = FALSE;
  const char* m_regmust = nullptr;
  int m_regmlen = 0;
  unsigned char* m_program = nullptr;

 private:
  using Node = unsigned char*;

  // Compiling.
  Node Reg(bool paren, int* flags, RegexFacts* facts);
  Node Branch(int* flags, RegexFacts* facts);
  Node Piece(int* flags, RegexFacts* facts);
  Node Atom(int* flags, RegexFacts* facts);
  Node Set(int* flags, RegexFacts* facts);
  Node Literal(int* flags, RegexFacts* facts);
  Node Emit(int op);
  void EmitByte(int b);
  void Insert(int op, Node operand);
  void Tail(Node p, Node val);
  void OpTail(Node p, Node val);
  void Optimize(int flags);
  void LearnStarts(const RegexFacts& facts);
  void BuildSets();

  // Matching.
  void ForgetRun();
  int Run(const char* text, const char* from, Prefilter prefilter);
  bool Try(const char* s);
  bool FailsAtOnce(Node prog);
  bool Match(Node prog);
  bool MatchFrom(Node prog);
  bool MatchRepeat(Node scan, Node next);
  int Repeat(Node p);
  const char* NextStart(const char* s, const char* end) const;
  void LearnLiterals(const RegexFacts& facts);
  const char* NextLiteral(const char* s, const char* end, size_t* length) const;
  const bool* SetOf(Node p) const { return m_sets[m_setAt[p - m_program]].data(); }
  size_t RunLength(Node p, const char* s) const;
  size_t ExactLength(Node p) const { return m_exactLength[p - m_program]; }

  char* m_matchBuffer = nullptr;  // m_pMatch points here after a match
  size_t m_matchRoom = 0;

  const char* m_parse = nullptr;
  Node m_emit = nullptr;
  int m_npar = 0;
  long m_size = 0;
  bool m_sizing = false;
  bool m_failed = false;

  const char* m_input = nullptr;
  const char* m_bol = nullptr;
  const char* m_end = nullptr;  // the end of the text matched
  long m_steps = 0;
  int m_depth = 0;
  int m_depthLimit;  // the nesting allowed on the current stack
  bool m_aborted = false;
  bool m_depthStopped = false;  // the last run stopped at m_depthLimit
  long m_stepLimit = 0;         // the work allowed for the current run

  // Where a run's work grows, the places (node, text position) whose
  // attempt failed are kept: the program has no back references, so the
  // same node at the same place fails again, whichever attempt reaches it.
  // Nested repeats then cost the program's size times the text's, not an
  // exponent of it.
  void StartFailureMemo();
  size_t MemoBit(Node prog, const char* at) const {
    return static_cast<size_t>(prog - m_program) * static_cast<size_t>(m_memoColumns) +
           static_cast<size_t>(at - m_bol);
  }
  std::vector<unsigned long long> m_failedAt;
  long m_memoColumns = 0;  // text positions per node; 0: no memo yet, -1: none for this run
  // The last place in [from, end) where a required string can start, found
  // once a second attempt is due: no match starts after it.
  const char* LastRequiredStart(const char* from, const char* end) const;

  // Where an attempt can succeed: at a byte of m_startByte (scanned for
  // m_startKeys when there are few), at the end when m_startAtEnd; every
  // position when m_startAnywhere.
  bool m_startAnywhere = true;
  bool m_startAtEnd = true;
  bool m_startByte[256] = {};
  KeyBytes m_startKeys;  // none: scan by m_startByte
  std::vector<std::string> m_required;
  LiteralScan m_requiredScan;
  // When every match is one of a few strings, none the start of another,
  // and the program has no ^ or $: the strings, and their first two bytes
  // as keys when they fit (none: candidates by m_startByte). At most one
  // string stands at a place, so the leftmost one found is the match.
  std::vector<std::string> m_literals;
  KeyBytes m_literalPairs;
  bool m_hasAnchors = false;  // a ^ or $ node
  // The last match, when found by m_literals alone: groups past the whole
  // match are not set yet (Substitute tries the program there).
  const char* m_groupsAt = nullptr;
  // A single-byte repeat the program starts with: a failed attempt rules
  // out the rest of the run of bytes it took.
  Node m_leadRepeat = nullptr;
  // ANYOF and ANYBUT nodes as byte tables, by node offset.
  std::vector<std::array<bool, 256>> m_sets;
  std::vector<unsigned short> m_setAt;
  // EXACTLY nodes' string lengths, by node offset.
  std::vector<unsigned short> m_exactLength;
};
