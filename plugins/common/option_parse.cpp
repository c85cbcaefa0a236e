// Runs the parse steps of an option page over an option string.
#include <cstring>
#include <string>

#include "plugins/common/option_tokens.h"
#include "plugins/common/option_words.h"
#include "plugins/common/option_values.h"

namespace {

// The "-" form of a switch written with "/".
std::string DashForm(const char* option) {
  // Only a leading "/" is changed, so any other switch comes back as it was.
  std::string s(option);
  if (!s.empty() && s[0] == '/') s[0] = '-';
  return s;
}

// The switch as written is tried first, then its "-" form when the step allows both.
bool StepFindsToken(const ParseStep& s, const char* options) {
  if (FindOptionToken(options, s.option)) return true;
  return s.forms == SwitchForms::kSlashOrDash && FindOptionToken(options, DashForm(s.option).c_str());
}

// The last word of the string that begins with `prefix`, or "".
std::string LastWordWithPrefix(const std::string& options, const char* prefix) {
  // Each word is compared with the prefix, and each match replaces the one before, so "-mA -x -mB"
  // with "-m" gives "-mB". Empty words are skipped, and pos = end + 1 steps over the separating
  // blank.
  std::string last;
  for (size_t pos = 0; pos < options.size();) {
    size_t end = OptionWordEnd(options, pos);
    if (end > pos && options.compare(pos, std::strlen(prefix), prefix) == 0)
      last = options.substr(pos, end - pos);
    pos = end + 1;
  }
  return last;
}

// The assigned value of the step's switch; with both forms the later one.
const char* StepAssigned(const ParseStep& s, const char* options, uint16_t* len) {
  const char* a = FindOptionAssignedValue(options, s.option, len);
  if (s.forms != SwitchForms::kSlashOrDash) return a;
  uint16_t len2 = 0;
  const char* b = FindOptionAssignedValue(options, DashForm(s.option).c_str(), &len2);
  // Both pointers point into the same string, so the larger one stands later: "/Fa=x -Fa=y" gives
  // "y".
  if (b && (!a || b > a)) {
    *len = len2;
    return b;
  }
  return a;
}

CString AssignedText(const char* value, uint16_t len) {
  // The value is cut out by its length and its quotes are removed.
  return CString(UnquotedOptionWord(std::string(value, len)).c_str());
}

// Every value of the switch, in order, as the tool gets it. The next search starts after the
// value's word: a value that itself begins with the switch ("/j/j") is one
// value, not two.
template <class Fn>
void ForEachOptionValue(const char* options, const char* option, Fn fn) {
  uint16_t len = 0;
  for (const char* v = FindOptionValue(options, option, &len); v; v = FindOptionValue(v + len, option, &len))
    fn(CString(UnquotedOptionWord(std::string(v, len)).c_str()));
}

void AppendOptionValues(const ParseStep& s, const char* options, CString& text) {
  ForEachOptionValue(options, s.option, [&](const CString& v) {
    switch (s.op) {
      case ParseOp::kAppendComma:
        // With values "a" and "b" an empty text becomes "a,b", and a text that already holds "x"
        // becomes "x,a,b".
        if (!text.IsEmpty()) text += ",";
        text += v;
        break;
      case ParseOp::kAppendBlankNoDash:
        if (v[0] == '-') break;
        [[fallthrough]];
      default:
        // Values "x" and "y" give "x y ", with a blank after the last value too.
        text += v + " ";
        break;
    }
  });
}

// The first value of the switch that passes `accept`, or nothing.
template <class Fn>
bool FirstOptionValue(const char* options, const char* option, CString& out, Fn accept) {
  bool found = false;
  ForEachOptionValue(options, option, [&](const CString& v) {
    // Every value is still visited, but only the first one accepted is stored.
    if (!found && accept(v)) {
      out = v;
      found = true;
    }
  });
  return found;
}

}  // namespace

// Steps run in table order over the same values, so a later step overrides an earlier one, and
// kTickTok and kAssignedWhenChecked read a member2 set by earlier steps.
void ParseOptionPage(const OptionPageTable& table, const char* options, OptionValues& values) {
  if (!options) options = "";
  // Records whether a kTok or kElseTok of the current chain has matched; kSet starts a new chain
  // by clearing it.
  bool chainHit = false;
  for (const ParseStep& s : table.parse) {
    // A step with no member gets null pointers, so it must be an op that touches neither num nor
    // text.
    int* num = s.member >= 0 ? &values.num[static_cast<size_t>(s.member)] : nullptr;
    CString* text = s.member >= 0 ? &values.text[static_cast<size_t>(s.member)] : nullptr;
    switch (s.op) {
      case ParseOp::kSet:
        *num = s.value;
        chainHit = false;
        break;
      case ParseOp::kTok:
        // kSet 0, kTok "-O1" = 1 and kElseTok "-O" = 2 over "-O1 -O" give 1, because the kTok hit
        // makes the kElseTok skip.
        if (StepFindsToken(s, options)) *num = s.value, chainHit = true;
        break;
      case ParseOp::kElseTok:
        if (!chainHit && StepFindsToken(s, options)) *num = s.value, chainHit = true;
        break;
      case ParseOp::kCheckTok:
        *num = StepFindsToken(s, options) ? 1 : 0;
        break;
      case ParseOp::kUncheckTok:
        *num = StepFindsToken(s, options) ? 0 : 1;
        break;
      case ParseOp::kTickTok:
        // With member2 given and not ticked, the switch is ignored, and a member already 1 stays
        // 1.
        if ((s.member2 < 0 || values.num[static_cast<size_t>(s.member2)]) && StepFindsToken(s, options))
          *num = 1;
        break;
      case ParseOp::kTickTokOrAssigned: {
        uint16_t len = 0;
        // Only whether the assigned form exists matters here; its length is not used.
        if (StepFindsToken(s, options) || StepAssigned(s, options, &len)) *num = 1;
        break;
      }
      case ParseOp::kEmptyText:
        text->Empty();
        break;
      case ParseOp::kSetText:
        *text = s.arg;
        break;
      case ParseOp::kAppendComma:
      case ParseOp::kAppendBlank:
      case ParseOp::kAppendBlankNoDash:
        AppendOptionValues(s, options, *text);
        break;
      case ParseOp::kFirstValue:
        FirstOptionValue(options, s.option, *text, [](const CString&) { return true; });
        break;
      case ParseOp::kFirstValueNotIn:
        FirstOptionValue(options, s.option, *text,
                         [&](const CString& v) { return std::strchr(s.arg, v[0]) == nullptr; });
        break;
      case ParseOp::kFirstQuoted: {
        CString v;
        if (FirstOptionValue(options, s.option, v, [](const CString& x) { return x[0] == '"'; }))
          *text = v.GetLength() >= 2 ? v.Mid(1, v.GetLength() - 2) : CString();
        break;
      }
      case ParseOp::kAssigned: {
        uint16_t len = 0;
        if (const char* a = StepAssigned(s, options, &len)) *text = AssignedText(a, len);
        break;
      }
      case ParseOp::kAssignedWhenChecked: {
        // member2 must already be read by an earlier step. When it is ticked, a missing assignment
        // empties the text.
        if (!values.num[static_cast<size_t>(s.member2)]) break;
        uint16_t len = 0;
        const char* a = StepAssigned(s, options, &len);
        *text = a ? AssignedText(a, len) : CString();
        break;
      }
      case ParseOp::kKnown:
        // kKnown steps only mark switches as owned, for IsPageSwitch and IsMemberSwitch.
        break;
      case ParseOp::kFamily: {
        const std::string last = LastWordWithPrefix(options, s.option);
        // When the last family word is one no step of the page owns, the radio group gets -1, no
        // button. An owned word leaves the member to the other steps.
        if (!last.empty() && !IsPageSwitch(table, CString(last.c_str()))) *num = -1;
        break;
      }
    }
  }
}

OptionValues InitialOptionValues(const OptionPageTable& table) {
  OptionValues v;
  for (const OptionMember& m : table.members) {
    // Radio groups start at -1 (no button chosen) and all other members at 0. num and text get one
    // entry per member, so member indexes address both.
    v.num.push_back(m.kind == MemberKind::kRadio ? -1 : 0);
    v.text.emplace_back();
  }
  return v;
}
