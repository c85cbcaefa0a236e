// The words of an option string. Words are separated by blanks; a value
// that holds a blank, a quote, "$" or another character that the shell
// reads is written in single quotes after its switch (-I'my inc'), so that
// make's shell gives the tool the whole switch as one argument. A quote
// without a closing quote is an ordinary character; outside quotes, "\'"
// stands for a quote.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace option_words_detail {

// Characters the shell takes as they are, besides ASCII letters and digits
// and the bytes of non-ASCII letters.
inline constexpr const char* kShellPlain = "._-+/,=@%:";

inline bool IsShellPlain(char ch) {
  auto c = static_cast<unsigned char>(ch);
  return c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ||
         std::strchr(kShellPlain, ch) != nullptr;
}

// The closing quote of the one at `open`, or npos.
inline size_t ClosingQuote(const std::string& text, size_t open) { return text.find('\'', open + 1); }

}  // namespace option_words_detail

// The switch followed by the value, the value quoted when it needs it.
inline std::string OptionWord(const std::string& option, const std::string& value) {
  bool plain = true;
  for (char c : value) plain = plain && option_words_detail::IsShellPlain(c);
  if (plain) return option + value;
  std::string out = option + "'";
  for (char c : value) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Where the word that starts at `start` ends: the next blank outside
// quotes, or the end of the text.
inline size_t OptionWordEnd(const std::string& text, size_t start) {
  size_t i = start;
  while (i < text.size() && text[i] != ' ') {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\'') {
      ++i;  // an escaped quote stands for itself
    } else if (text[i] == '\'') {
      size_t close = option_words_detail::ClosingQuote(text, i);
      if (close != std::string::npos) i = close;
    }
    ++i;
  }
  return i;
}

// True when `at` is where a word starts: the start of the text or after a
// blank that is outside quotes.
inline bool StartsOptionWord(const std::string& text, size_t at) {
  for (size_t i = 0; i <= at && i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    if (i == at) return true;
    i = OptionWordEnd(text, i);
  }
  return at == 0;
}

// The text of a word as the tool gets it: quotes taken away.
inline std::string UnquotedOptionWord(const std::string& word) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    size_t close = word[i] == '\'' ? option_words_detail::ClosingQuote(word, i) : std::string::npos;
    if (close != std::string::npos) {
      out.append(word, i + 1, close - i - 1);
      i = close;
    } else if (word[i] == '\\' && i + 1 < word.size() && word[i + 1] == '\'') {
      out += '\'';
      ++i;
    } else {
      out += word[i];
    }
  }
  return out;
}
