/*
 * Parses a value cell's text in three tries: a hex-marked whole number, a signed decimal integer,
 * or else a strtod floating-point number. Whole numbers go through ReadNumberText so that all 64
 * bits are checked. Each keeps an exact text for debuggers beside a double that may round.
 */
#include "app/bars/edited_number.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "project/number_text.h"

namespace {

// 2^53: every whole number up to this converts to a double without rounding.
constexpr uint64_t kDoubleExactLimit = uint64_t(1) << 53;

bool IsDecimalInteger(const CString& text) {
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  if (!*p) return false;
  for (; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

CString Quoted(const CString& text) { return "\"" + text + "\""; }

bool TooLarge(const CString& text, CString* problem) {
  *problem = Quoted(text) + " is too large: a value takes at most 64 bits.";
  return false;
}

bool NotANumber(const CString& text, CString* problem) {
  *problem = Quoted(text) + " is not a number.";
  return false;
}

// A whole number: "0x1F", "$1F", "1Fh", "-12", "+7".
bool ReadWhole(const CString& trimmed, bool hex, EditedNumber* number, CString* problem) {
  const bool negative = !hex && trimmed[0] == '-';
  // A sign is skipped only for decimal text; hex text goes to ReadNumberText whole.
  const char* digits = static_cast<const char*>(trimmed) + (!hex && (trimmed[0] == '-' || trimmed[0] == '+'));
  const NumberTextValue read = ReadNumberText(digits);
  if (read.kind == NumberTextKind::kNotANumber) return NotANumber(trimmed, problem);
  if (read.kind == NumberTextKind::kTooLarge) return TooLarge(trimmed, problem);
  // A negative value may reach 2^63, the magnitude of INT64_MIN, so "-9223372036854775809" is too
  // large.
  if (negative && read.value > uint64_t(INT64_MAX) + 1) return TooLarge(trimmed, problem);
  char exact[32];
  if (hex)
    std::snprintf(exact, sizeof exact, "0x%" PRIX64, read.value);
  else
    std::snprintf(exact, sizeof exact, "%s%" PRIu64, negative && read.value ? "-" : "", read.value);
  number->exact = exact;
  number->value = negative ? -double(read.value) : double(read.value);
  number->exactInDouble = read.value <= kDoubleExactLimit;
  return true;
}

}  // namespace

bool ReadEditedNumber(const CString& text, EditedNumber* number, CString* problem) {
  CString trimmed = text;
  trimmed.TrimLeft();
  trimmed.TrimRight();
  if (trimmed.IsEmpty()) return NotANumber(trimmed, problem);
  if (HasHexMarker(trimmed)) return ReadWhole(trimmed, true, number, problem);
  if (IsDecimalInteger(trimmed)) return ReadWhole(trimmed, false, number, problem);
  const char* begin = trimmed;
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin || *end != '\0') return NotANumber(trimmed, problem);
  number->value = value;
  // Seventeen significant digits read back as the same double.
  number->exact.Format("%.17g", value);
  return true;
}
