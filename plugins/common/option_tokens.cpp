#include "plugins/common/option_tokens.h"

#include <cstring>

#include "plugins/common/option_words.h"

namespace {

// Length of the value that starts at `p`: up to the next blank outside
// quotes, or the end.
uint16_t OptionValueLength(const char* p) {
  size_t n = OptionWordEnd(p, 0);
  return static_cast<uint16_t>(n > 0xFFFF ? 0xFFFF : n);
}

// A switch starts a word, so that "-w" is not found inside "--warn-once"
// nor in a quoted value.
bool OptionStartsWord(const char* options, const char* p) {
  return StartsOptionWord(options, static_cast<size_t>(p - options));
}

}  // namespace

const char* FindOptionToken(const char* options, const char* option) {
  if (!options || !option || !*option) return nullptr;
  size_t len = std::strlen(option);
  for (const char* p = std::strstr(options, option); p; p = std::strstr(p + len, option)) {
    char after = p[len];
    if ((after == ' ' || after == '\0') && OptionStartsWord(options, p)) return p;
  }
  return nullptr;
}

const char* FindOptionValue(const char* options, const char* option, uint16_t* length) {
  if (!options || !option || !*option) return nullptr;
  size_t len = std::strlen(option);
  for (const char* p = std::strstr(options, option); p; p = std::strstr(p + len, option)) {
    char after = p[len];
    if (after == ' ' || after == '\0' || after == '=' || !OptionStartsWord(options, p)) continue;
    if (length) *length = OptionValueLength(p + len);
    return p + len;
  }
  return nullptr;
}

const char* FindOptionAssignedValue(const char* options, const char* option, uint16_t* length) {
  if (!options || !option || !*option) return nullptr;
  size_t len = std::strlen(option);
  for (const char* p = std::strstr(options, option); p; p = std::strstr(p + len, option)) {
    if (p[len] != '=' || !OptionStartsWord(options, p)) continue;
    if (length) *length = OptionValueLength(p + len + 1);
    return p + len + 1;
  }
  return nullptr;
}
