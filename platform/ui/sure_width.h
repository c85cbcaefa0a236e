// Bounds of a text's drawn width found without measuring the text, so that
// labels sure to fit need no text shaping. Printable ASCII only: each
// character at a width known for its font plus a pixel for rounding and
// kerning.
#pragma once

#include <array>
#include <cstddef>

namespace plat {

constexpr char kFirstSureChar = ' ';
constexpr char kLastSureChar = '~';

// Each printable ASCII character's width in a font, from its first.
using SureCharWidths = std::array<int, kLastSureChar - kFirstSureChar + 1>;

inline bool IsSureChar(char c) { return c >= kFirstSureChar && c <= kLastSureChar; }

// At least the width of `text` (`length` bytes) in a font whose widest
// character is `maxCharWidth`; -1 for a text of other characters.
inline long long SureTextWidth(const char* text, size_t length, int maxCharWidth) {
  for (size_t i = 0; i < length; ++i)
    if (!IsSureChar(text[i])) return -1;
  return static_cast<long long>(length) * (maxCharWidth + 1);
}

// At least the width of `text` in the font whose characters are `widths`
// wide; -1 for a text of other characters.
inline long long SureTextWidth(const char* text, size_t length, const SureCharWidths& widths) {
  long long width = 0;
  for (size_t i = 0; i < length; ++i) {
    if (!IsSureChar(text[i])) return -1;
    width += widths[static_cast<size_t>(text[i] - kFirstSureChar)] + 1;
  }
  return width;
}

}  // namespace plat
