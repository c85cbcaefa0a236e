// A value typed into a watch window's value cell, read exactly: marked
// hexadecimal or decimal whole numbers of up to 64 bits, or a floating-point
// number.
#pragma once

#include "platform/base/cstring.h"

struct EditedNumber {
  // The number as a debugger that reads numbers itself takes it: decimal,
  // "0x" hexadecimal, or the floating-point value to 17 digits.
  CString exact;
  // The value for a session's own evaluators.
  double value = 0;
  // Whether `value` is the number typed, not a rounding of it.
  bool exactInDouble = true;
};

// False with the message when the text is no number or one beyond 64 bits:
// `"1F" is not a number.`, `"0x10000000000000000" is too large: a value
// takes at most 64 bits.` Blanks around the number are allowed.
bool ReadEditedNumber(const CString& text, EditedNumber* number, CString* problem);
