/*
 * Parses a non-negative decimal number, stopping at the first non-digit, so "12 foo" gives 12 and
 * "2147483648" fails.
 */
#include "debugger/line_number.h"

#include <climits>

bool ReadLineNumber(const char* text, int* line) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '+') ++p;
  if (*p < '0' || *p > '9') return false;
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT_MAX) return false;
  }
  *line = int(value);
  return true;
}
