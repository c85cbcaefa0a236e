/*
 * Reads the number texts of the debugger's fields. ReadNumberText trims blanks, splits off the "n
 * (m)" form a read shows, and reads each part with ReadOneNumber, whose hex markers choose base 16
 * over 10 before ReadDigits accumulates in 64 bits; NumberFieldProblem turns the result into a
 * message against a field's maximum.
 */
#include "project/number_text.h"

#include <cstdio>
#include <string_view>

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

unsigned HexDigitValue(char c) {
  if (IsDecimalDigit(c)) return unsigned(c - '0');
  if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
  return unsigned(c - 'A' + 10);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// Strips the hex markers "$", "0x" and a trailing "h" (either letter case);
// true when one was there.
bool StripHexMarkers(std::string_view& t) {
  bool marked = false;
  // Repeats until a pass strips nothing, so stacked markers count too: "$0x1Fh" leaves "1F", and
  // "0x" alone leaves an empty text that is no number.
  for (bool stripped = true; stripped;) {
    stripped = false;
    if (!t.empty() && t.front() == '$') {
      t.remove_prefix(1);
      marked = stripped = true;
    }
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
      t.remove_prefix(2);
      marked = stripped = true;
    }
    if (!t.empty() && (t.back() == 'h' || t.back() == 'H')) {
      t.remove_suffix(1);
      marked = stripped = true;
    }
  }
  return marked;
}

// Digits in base 16 or 10, every one of them a digit of that base.
NumberTextValue ReadDigits(std::string_view digits, unsigned base) {
  NumberTextValue read;
  if (digits.empty()) return read;
  uint64_t value = 0;
  bool tooLarge = false;
  for (char c : digits) {
    if (base == 16 ? !IsHexDigit(c) : !IsDecimalDigit(c)) return read;
    const unsigned digit = base == 16 ? HexDigitValue(c) : unsigned(c - '0');
    // Tests before the multiply whether value*base+digit would pass UINT64_MAX; the loop goes on
    // so that a later bad character still makes the text no number rather than too large.
    if (value > (UINT64_MAX - digit) / base) tooLarge = true;
    value = value * base + digit;
  }
  read.kind = tooLarge ? NumberTextKind::kTooLarge : NumberTextKind::kNumber;
  read.value = tooLarge ? 0 : value;
  return read;
}

NumberTextValue ReadOneNumber(std::string_view t) {
  return StripHexMarkers(t) ? ReadDigits(t, 16) : ReadDigits(t, 10);
}

// "63 (003fh)": a number and, after blanks, the same number in brackets.
bool SplitShownForm(std::string_view t, std::string_view* number, std::string_view* remark) {
  // For "63 (003fh)" the first blank gives number "63" and the trimmed bracket content "003fh"; a
  // text without a blank or a closing bracket is read as one number.
  const size_t blank = t.find_first_of(" \t");
  if (blank == std::string_view::npos || t.back() != ')') return false;
  std::string_view rest = Trimmed(t.substr(blank));
  if (rest.size() < 2 || rest.front() != '(') return false;
  *number = t.substr(0, blank);
  *remark = Trimmed(rest.substr(1, rest.size() - 2));
  return true;
}

}  // namespace

NumberTextValue ReadNumberText(const char* text) {
  if (!text) return {};
  const std::string_view t = Trimmed(text);
  std::string_view number, remark;
  if (!SplitShownForm(t, &number, &remark)) return ReadOneNumber(t);
  const NumberTextValue first = ReadOneNumber(number), second = ReadOneNumber(remark);
  // A mismatch such as "63 (0x40)", or a part too large, makes the whole text no number.
  if (first.kind != NumberTextKind::kNumber || second.kind != NumberTextKind::kNumber ||
      first.value != second.value)
    return {};
  return first;
}

bool HasHexMarker(const char* text) {
  if (!text) return false;
  // Looks for the letters anywhere, not only where StripHexMarkers takes them: "0x1F" and "1h"
  // match through their x and h.
  for (const char* p = text; *p; ++p)
    if (*p == 'x' || *p == 'X' || *p == '$' || *p == 'h' || *p == 'H') return true;
  return false;
}

std::string NumberFieldProblem(const char* text, uint64_t max, const char* takes) {
  const NumberTextValue read = ReadNumberText(text);
  const std::string quoted = std::string("\"") + (text ? text : "") + "\"";
  if (read.kind == NumberTextKind::kNotANumber) return quoted + " is not a number.";
  // A kTooLarge text falls through to the range message too, as does "300" with max 255.
  if (read.kind == NumberTextKind::kNumber && read.value <= max) return std::string();
  char range[96];
  std::snprintf(range, sizeof range, " is too large: %s takes 0 to %llu (0x%llX).", takes,
                static_cast<unsigned long long>(max), static_cast<unsigned long long>(max));
  return quoted + range;
}
