// Which words of an option string an option page owns.
#include <cstring>
#include <string>

#include "plugins/common/option_values.h"

namespace {

// The three ways a switch can own a word: kWord needs the whole word, kValuePrefix the switch with
// or without a glued value but not followed by "=", and kAssignedPrefix the switch followed by
// "=".
enum class KnownShape : uint8_t { kWord, kValuePrefix, kAssignedPrefix };

// Each blank-separated word of `option` is an exact switch.
bool KnownWordOf(const char* option, const std::string& word) {
  // `option` may hold several switches separated by blanks, and each is compared as a whole word:
  // with "-O2 -O3" and word "-O3", "-O2" fails, then the search starts at 4 and the rest matches.
  std::string all(option);
  size_t start = 0;
  for (;;) {
    size_t end = all.find(' ', start);
    if (all.compare(start, end == std::string::npos ? std::string::npos : end - start, word) == 0 &&
        (end == std::string::npos ? all.size() - start : end - start) == word.size())
      return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

bool MatchesShape(KnownShape shape, const std::string& option, const std::string& word) {
  switch (shape) {
    case KnownShape::kWord:
      return KnownWordOf(option.c_str(), word);
    case KnownShape::kValuePrefix:  // also the bare switch, which reading skips
      // "-I" owns "-I" and "-Ifoo" but not "-I=foo", which belongs to an assigned step.
      return word.size() >= option.size() && word.compare(0, option.size(), option) == 0 &&
             (word.size() == option.size() || word[option.size()] != '=');
    case KnownShape::kAssignedPrefix:
      // "-std" owns "-std=c99", but not "-std" alone or "-stdx".
      return word.size() > option.size() && word.compare(0, option.size(), option) == 0 &&
             word[option.size()] == '=';
  }
  return false;
}

// Steps that read values glued to the switch own every word with that prefix, and the assigned
// steps own "switch=value". kKnown owns a prefix only when its value is 1, and the remaining steps
// own exact words.
KnownShape ShapeOfParseStep(const ParseStep& s) {
  switch (s.op) {
    case ParseOp::kAppendComma:
    case ParseOp::kAppendBlank:
    case ParseOp::kAppendBlankNoDash:
    case ParseOp::kFirstValue:
    case ParseOp::kFirstValueNotIn:
    case ParseOp::kFirstQuoted:
      return KnownShape::kValuePrefix;
    case ParseOp::kAssigned:
    case ParseOp::kAssignedWhenChecked:
      return KnownShape::kAssignedPrefix;
    case ParseOp::kKnown:
      return s.value == 1 ? KnownShape::kValuePrefix : KnownShape::kWord;
    default:
      return KnownShape::kWord;
  }
}

// A kFirstValueNotIn step does not read the values that begin with one of
// its `arg` characters ("/ml" is not a number of passes "/m").
bool ValueLeftToOthers(const ParseStep& s, const std::string& option, const std::string& word) {
  // The character right after the switch decides: with option "/m" and arg "l", the word "/ml" is
  // left to others while "/m3" is kept.
  return s.op == ParseOp::kFirstValueNotIn && word.size() > option.size() &&
         std::strchr(s.arg, word[option.size()]) != nullptr;
}

bool ParseStepKnows(const ParseStep& s, const std::string& word) {
  // Steps without a switch own nothing, and a family's words are owned only through
  // IsMemberSwitch.
  if (!s.option || s.op == ParseOp::kFamily) return false;
  if (ValueLeftToOthers(s, s.option, word)) return false;
  KnownShape shape = ShapeOfParseStep(s);
  if (MatchesShape(shape, s.option, word)) return true;
  // kTickTokOrAssigned matches exact words, but it also owns the "switch=value" form that it
  // reads.
  if (s.op == ParseOp::kTickTokOrAssigned && MatchesShape(KnownShape::kAssignedPrefix, s.option, word))
    return true;
  // Only steps that allow both forms and are written with "/" also own the "-" spelling, with the
  // same shape and the same values left to others.
  if (s.forms != SwitchForms::kSlashOrDash || s.option[0] != '/') return false;
  std::string dash = std::string("-") + (s.option + 1);
  if (ValueLeftToOthers(s, dash, word)) return false;
  return MatchesShape(shape, dash, word) ||
         (s.op == ParseOp::kTickTokOrAssigned && MatchesShape(KnownShape::kAssignedPrefix, dash, word));
}

// Steps that write switch + text own the switch's value prefix. kRangeValue writes either the bare
// switch or switch "=" text, and kIndexNumber's switch is a "%d" format, so it is never compared
// with a word.
bool BuildStepKnows(const BuildStep& s, const std::string& word) {
  switch (s.op) {
    case BuildOp::kPieces:
    case BuildOp::kPiecesNoDash:
    case BuildOp::kTextUnless:
    case BuildOp::kNumberUnless:
    case BuildOp::kCheckedNumberUnless:
    case BuildOp::kQuoted:
      return MatchesShape(KnownShape::kValuePrefix, s.option, word);
    case BuildOp::kRangeValue:
      return MatchesShape(KnownShape::kWord, s.option, word) ||
             MatchesShape(KnownShape::kAssignedPrefix, s.option, word);
    case BuildOp::kIndexNumber:
      return false;
    default:
      return MatchesShape(KnownShape::kWord, s.option, word);
  }
}

}  // namespace

// A word belongs to the page when any of its parse or build steps owns it.
bool IsPageSwitch(const OptionPageTable& table, const CString& word) {
  const std::string& w = word.str();
  for (const ParseStep& s : table.parse)
    if (ParseStepKnows(s, w)) return true;
  for (const BuildStep& s : table.build)
    if (BuildStepKnows(s, w)) return true;
  return false;
}

// Only parse steps of `member` count here. A kFamily step owns every word that begins with its
// prefix (rfind at 0 is a starts-with test), even a word that no step reads.
bool IsMemberSwitch(const OptionPageTable& table, int member, const CString& word) {
  const std::string& w = word.str();
  for (const ParseStep& s : table.parse) {
    if (s.member != member || !s.option) continue;
    if (s.op == ParseOp::kFamily ? w.rfind(s.option, 0) == 0 : ParseStepKnows(s, w)) return true;
  }
  return false;
}
