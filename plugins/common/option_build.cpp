// Runs the build steps of an option page: its members become switches.
#include <cstdlib>
#include <cstring>

#include "platform/sys/msgbox.h"
#include "plugins/common/option_words.h"
#include "plugins/common/option_values.h"

namespace {

// A decimal number as the pages read it: no number counts as 0.
long OptionTextNumber(const CString& text) { return std::strtol(text, nullptr, 10); }

// Every switch ends in a blank, so the results of separate steps can simply be joined.
void AddSwitch(CString& out, const CString& option) { out += option + " "; }

// Splits `text` at every character of `separators`; an empty piece writes
// nothing (a bare "-D" would take the next switch as its name).
enum class DashPieces { kWrite, kLeaveOut };
void AddPieces(CString& out, const BuildStep& s, const CString& text, DashPieces dash) {
  if (text.IsEmpty()) return;
  const std::string& all = text.str();
  size_t start = 0;
  for (;;) {
    // s.arg holds the separator characters; with ";" as the separator, "A;B" writes
    // OptionWord(option, "A") and then OptionWord(option, "B").
    size_t end = all.find_first_of(s.arg, start);
    std::string piece = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // kLeaveOut also drops any piece that starts with "-".
    bool wanted = !piece.empty() && (dash == DashPieces::kWrite || piece[0] != '-');
    if (wanted) AddSwitch(out, CString(OptionWord(s.option, piece).c_str()));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void AddRangeValue(CString& out, const BuildStep& s, const CString& text, HWND owner, RangeAlerts alerts) {
  const bool bare = s.bareOnError == BareSwitch::kWriteBareSwitch;
  // An empty value or the default value writes no "=value" switch; with the bare flag set it
  // writes only the option itself.
  if (text.IsEmpty() || text == s.dflt) {
    if (bare) AddSwitch(out, s.option);
    return;
  }
  long n = OptionTextNumber(text);
  // The range runs from value to value2, both included; with 1 to 64, "100" is out of range, and
  // s.arg is the text of the alert shown.
  if (n < s.value || n > s.value2) {
    if (alerts == RangeAlerts::kShow) MessageBox(owner, s.arg, "alert", MB_OK);
    if (bare) AddSwitch(out, s.option);
    return;
  }
  AddSwitch(out, CString(s.option) + "=" + text);
}

}  // namespace

CString BuildOptionStep(const BuildStep& s, const OptionValues& values, HWND owner, RangeAlerts alerts) {
  CString out;
  // A step with a negative member reads its number as 0 and takes its text from slot 0.
  const size_t m = static_cast<size_t>(s.member < 0 ? 0 : s.member);
  const int num = s.member >= 0 ? values.num[m] : 0;
  const CString& text = values.text[m];
  // A negative member2 counts as checked.
  const bool checked2 = s.member2 < 0 || values.num[static_cast<size_t>(s.member2)] != 0;
  switch (s.op) {
    case BuildOp::kWhenChecked:
      if (num) AddSwitch(out, s.option);
      break;
    case BuildOp::kWhenUnchecked:
      if (!num) AddSwitch(out, s.option);
      break;
    case BuildOp::kWhenBothChecked:
      if (num && checked2) AddSwitch(out, s.option);
      break;
    case BuildOp::kWhenIndex:
      // kWhenIndex writes the option when the member's index equals s.value.
      if (num == s.value) AddSwitch(out, s.option);
      break;
    case BuildOp::kAlways:
      AddSwitch(out, s.option);
      break;
    case BuildOp::kPieces:
      AddPieces(out, s, text, DashPieces::kWrite);
      break;
    case BuildOp::kPiecesNoDash:
      AddPieces(out, s, text, DashPieces::kLeaveOut);
      break;
    case BuildOp::kTextUnless:
      // The text is added right after the option with no blank, unless it equals s.arg.
      if (!text.IsEmpty() && text != s.arg) AddSwitch(out, CString(s.option) + text);
      break;
    case BuildOp::kNumberUnless:
      if (!text.IsEmpty() && OptionTextNumber(text) != s.value) AddSwitch(out, CString(s.option) + text);
      break;
    case BuildOp::kCheckedNumberUnless:
      if (checked2 && !text.IsEmpty() && OptionTextNumber(text) != s.value)
        AddSwitch(out, CString(s.option) + text);
      break;
    case BuildOp::kIndexNumber: {
      CString sw;
      // Here s.option is a format with one int, which the member's number fills.
      sw.Format(s.option, num);
      AddSwitch(out, sw);
      break;
    }
    case BuildOp::kQuoted:
      if (!text.IsEmpty()) AddSwitch(out, CString(s.option) + "\"" + text + "\"");
      break;
    case BuildOp::kRangeValue:
      // A range value is written only when member2 is checked or the step has no member2.
      if (checked2) AddRangeValue(out, s, text, owner, alerts);
      break;
  }
  return out;
}

CString BuildOptionPage(const OptionPageTable& table, const OptionValues& values, HWND owner) {
  CString out;
  // Steps run in table order, and each step may show its own range alert.
  for (const BuildStep& s : table.build) out += BuildOptionStep(s, values, owner, RangeAlerts::kShow);
  return out;
}
