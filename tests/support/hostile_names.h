// File names that break builds and debuggers that write names into
// makefiles, shell commands or gdb commands unquoted. Each is a C source
// that a build must see as exactly one file; the ones that would run a
// command create the marker file kInjectionMarker in the current folder.
#pragma once

#include <string>
#include <vector>

namespace mirt_test {

constexpr const char* kInjectionMarker = "INJ";

struct HostileName {
  const char* what;  // legend
  std::string name;
};

// Legend: the character class each name stands for.
inline const std::vector<HostileName>& HostileSourceNames() {
  static const std::vector<HostileName> kNames = {
      {"make function", "b$(shell touch INJ).c"},
      {"shell variable", "v$HOME.c"},
      {"semicolon", "semi;touch INJ;.c"},
      {"backtick", "back`touch INJ`tick.c"},
      {"command substitution", "sub$(touch INJ).c"},
      {"hash", "hash#mark.c"},
      {"percent", "per%cent.c"},
      {"colon", "co:lon.c"},
      {"equals", "a=b.c"},
      {"pipe and ampersand", "p|touch INJ&.c"},
      {"blank", "with blank.c"},
      {"two blanks and a trailing one", "two  blanks .c"},
      {"single quote", "single'quote.c"},
      {"double quote", "double\"quote.c"},
      {"wildcards", "star*[x]?.c"},
      {"tilde first", "~tilde.c"},
      {"dash first", "-dash.c"},
      {"dots", "dot..dot.c"},
      {"non-ASCII letters and a blank", "\xC3\xA4rger \xC3\xBC\xC3\xB6.c"},
      {"non-ASCII letters only", "\xC3\xA9t\xC3\xA9.c"},
      {"200 bytes", std::string(198, 'n') + ".c"},
  };
  return kNames;
}

// Names no makefile can hold, with the character the refusal must name.
struct UnusableName {
  std::string name;
  const char* character;
};

inline const std::vector<UnusableName>& UnusableSourceNames() {
  static const std::vector<UnusableName> kNames = {
      {"line\nfeed.c", "a line feed"},
      {"carriage\rreturn.c", "a carriage return"},
      {"tab\there.c", "a tab"},
  };
  return kNames;
}

}  // namespace mirt_test
