// Number texts typed into the debugger's fields: one rule for every field
// (the I/O-port and Go To dialogs, the watch windows' value cells).
#pragma once

#include <cstdint>
#include <string>

// What a number text reads as.
enum class NumberTextKind {
  kNumber,      // `value` holds it
  kNotANumber,  // "1F", "3a", "0x", "-1", "", ...
  kTooLarge,    // a number beyond 64 bits
};

struct NumberTextValue {
  NumberTextKind kind = NumberTextKind::kNotANumber;
  uint64_t value = 0;
};

// Reads a whole number: marked hexadecimal ("0x1F", "$1F", "1Fh", markers
// in either letter case) or decimal digits, blanks around it allowed. The
// form a read shows ("63 (003fh)") counts when both parts name the same
// number. Anything else is no number: a letter without a hex marker is
// never taken for a digit.
NumberTextValue ReadNumberText(const char* text);

// Whether the text (blanks around it allowed) carries a hex marker: "x",
// "$" or "h" in either letter case.
bool HasHexMarker(const char* text);

// The message for a text a field cannot take, or "" when it reads as a
// number from 0 to `max`: `"1F" is not a number.`, `"300" is too large:
// a byte takes 0 to 255 (0xFF).` (`takes` names the field: "a byte").
std::string NumberFieldProblem(const char* text, uint64_t max, const char* takes);
