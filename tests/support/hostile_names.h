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
  // Why a Borland-style makefile cannot carry the name, as its refusal
  // says it; null when it can.
  const char* borlandProblem = nullptr;
};

// Legend: the character class each name stands for.
inline const std::vector<HostileName>& HostileSourceNames() {
  static const std::vector<HostileName> kNames = {
      {"make function", "b$(shell touch INJ).c", "contains a dollar sign"},
      {"shell variable", "v$HOME.c", "contains a dollar sign"},
      {"semicolon", "semi;touch INJ;.c", "contains a semicolon"},
      {"backtick", "back`touch INJ`tick.c", "contains a backtick"},
      {"command substitution", "sub$(touch INJ).c", "contains a dollar sign"},
      {"hash", "hash#mark.c", "contains a hash sign"},
      {"percent", "per%cent.c", "contains a percent sign"},
      {"colon", "co:lon.c", "contains a colon"},
      {"equals", "a=b.c", "contains an equals sign"},
      {"pipe and ampersand", "p|touch INJ&.c", "contains a vertical bar"},
      {"blank", "with blank.c", "contains a blank"},
      {"two blanks and a trailing one", "two  blanks .c", "contains a blank"},
      {"single quote", "single'quote.c", "contains a single quote"},
      {"double quote", "double\"quote.c", "contains a double quote"},
      {"wildcards", "star*[x]?.c", "contains an asterisk"},
      {"tilde first", "~tilde.c", "starts with a tilde"},
      {"dash first", "-dash.c", "starts with a dash"},
      {"dots", "dot..dot.c"},
      {"non-ASCII letters and a blank", "\xC3\xA4rger \xC3\xBC\xC3\xB6.c", "contains a blank"},
      {"non-ASCII letters only", "\xC3\xA9t\xC3\xA9.c"},
      {"200 bytes", std::string(198, 'n') + ".c"},
  };
  return kNames;
}

// Names a person chooses all at once in a file dialog: one per character
// class that lists of names or shells treat apart.
constexpr const char* kManyAtOnceNames[] = {
    "-j.c",
    "b$(shell touch INJ).c",
    "c;touch INJ2;.c",
    "d`touch INJ3`.c",
    "e#x.c",
    "f%x.c",
    "gr\xC3\xB6\xC3\x9F"
    "e.c",  // "größe.c"
    "h\"quote\" x.c",
    "i|touch INJ4.c",
    "k:z.c",
    "l&&touch INJ5.c",
};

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
