// The regular expressions' reference for tests: the engine's pattern
// written in PCRE2's syntax with the engine's meaning (Translation), random
// patterns of the syntax and texts (Generator), and PCRE2's match (Pcre2).
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "editor/literalscan.h"

namespace pcre2_reference {

constexpr int kMostTextBytes = 16;
// Bytes of the texts; the patterns' literals and sets use them too (É and
// é differ only in case; '-' and ']' stand in sets).
constexpr char kTextBytes[] = "aabbcAB_.(-]*\xC9\xE9";
// The bytes that make the syntax, for patterns of any bytes.
constexpr char kSyntaxBytes[] = "ab^$.[]()|?+*\\-";
// Bytes the engine's group marks in a substitution are kept apart by.
constexpr char kGroupGap = '\x01';

// The engine's pattern in PCRE2's syntax, read as the engine reads it (one
// pass, as Compile does): every literal byte as \x{..}, every set as its
// members, every repeated atom in a group of its own; nothing when the
// engine refuses the pattern.
class Translation {
 public:
  explicit Translation(std::string_view pattern) : m_p(pattern) {}

  std::optional<std::string> Run() {
    std::string out;
    bool width = false;
    if (!Alternatives(false, &out, &width) || m_at != m_p.size()) return std::nullopt;
    return out;
  }

 private:
  static bool IsRepeat(char c) { return c == '*' || c == '+' || c == '?'; }
  static bool IsMeta(char c) { return std::string_view("^$.[()|?+*\\").find(c) != std::string_view::npos; }
  static std::string Byte(unsigned char c) {
    static const char kHex[] = "0123456789abcdef";
    return std::string("\\x{") + kHex[c >> 4] + kHex[c & 15] + "}";
  }
  char Peek() const { return m_at < m_p.size() ? m_p[m_at] : '\0'; }

  // Branches joined by |; `width`: every branch takes a byte.
  bool Alternatives(bool group, std::string* out, bool* width) {
    if (group) {
      if (++m_groups > 9) return false;
      *out += '(';
    }
    *width = true;
    for (;;) {
      bool w = false;
      if (!Branch(out, &w)) return false;
      *width = *width && w;
      if (Peek() != '|') break;
      ++m_at;
      *out += '|';
    }
    if (group) {
      if (Peek() != ')') return false;
      ++m_at;
      *out += ')';
    }
    return true;
  }

  bool Branch(std::string* out, bool* width) {
    *width = false;
    while (m_at < m_p.size() && Peek() != '|' && Peek() != ')') {
      bool w = false;
      if (!Piece(out, &w)) return false;
      *width = *width || w;
    }
    return true;
  }

  bool Piece(std::string* out, bool* width) {
    std::string atom;
    if (!Atom(&atom, width)) return false;
    char op = Peek();
    if (!IsRepeat(op)) {
      *out += atom;
      return true;
    }
    // A repeat of what can take nothing is refused; so is a repeat of a repeat.
    if (!*width && op != '?') return false;
    ++m_at;
    if (IsRepeat(Peek())) return false;
    *out += "(?:" + atom + ")" + op;
    *width = op == '+';
    return true;
  }

  bool Atom(std::string* out, bool* width) {
    *width = true;
    char c = Peek();
    ++m_at;
    switch (c) {
      case '^':
      case '$':
        *width = false;
        *out += c;
        return true;
      case '.':
        *out += '.';
        return true;
      case '[':
        return Set(out);
      case '(':
        return Alternatives(true, out, width);
      case '\0':
      case '|':
      case ')':
      case '?':
      case '+':
      case '*':
        return false;
      case '\\':
        if (m_at >= m_p.size()) return false;
        *out += Byte(static_cast<unsigned char>(m_p[m_at++]));
        return true;
      default:
        // A run of ordinary bytes; one followed by a repeat is that repeat's.
        --m_at;
        size_t run = 0;
        while (m_at + run < m_p.size() && !IsMeta(m_p[m_at + run])) ++run;
        if (run > 1 && IsRepeat(m_at + run < m_p.size() ? m_p[m_at + run] : '\0')) --run;
        for (size_t i = 0; i < run; ++i) *out += Byte(static_cast<unsigned char>(m_p[m_at + i]));
        m_at += run;
        return true;
    }
  }

  // [set] or [^set]: ] or - first stand for themselves, a-z is a range
  // from the byte before the -, a - last stands for itself.
  bool Set(std::string* out) {
    bool in[256] = {};
    bool negated = Peek() == '^';
    if (negated) ++m_at;
    if (Peek() == ']' || Peek() == '-') in[static_cast<unsigned char>(m_p[m_at++])] = true;
    while (m_at < m_p.size() && Peek() != ']') {
      if (Peek() != '-') {
        in[static_cast<unsigned char>(m_p[m_at++])] = true;
        continue;
      }
      ++m_at;
      if (m_at >= m_p.size() || Peek() == ']') {
        in[static_cast<unsigned char>('-')] = true;
        continue;
      }
      int from = static_cast<unsigned char>(m_p[m_at - 2]);
      int to = static_cast<unsigned char>(m_p[m_at]);
      if (from > to) return false;
      for (int b = from; b <= to; ++b) in[b] = true;
      ++m_at;
    }
    if (Peek() != ']') return false;
    ++m_at;
    *out += negated ? "[^" : "[";
    for (int b = 1; b < 256; ++b) {
      if (in[b]) *out += Byte(static_cast<unsigned char>(b));
    }
    *out += ']';
    return true;
  }

  std::string_view m_p;
  size_t m_at = 0;
  int m_groups = 0;
};

class Generator {
 public:
  explicit Generator(unsigned seed) : m_random(seed) {}

  int Below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
  char TextByte() { return kTextBytes[Below(sizeof kTextBytes - 1)]; }

  std::string Text() {
    std::string t;
    for (int n = Below(kMostTextBytes + 1); n > 0; --n) t += TextByte();
    return t;
  }

  // Mostly a pattern of the syntax's parts, now and then one of any of its
  // bytes (mostly refused).
  std::string Pattern() {
    if (Below(8) == 0) {
      std::string p;
      for (int n = 1 + Below(8); n > 0; --n) p += kSyntaxBytes[Below(sizeof kSyntaxBytes - 1)];
      return p;
    }
    m_groups = 0;
    return Alternatives(2);
  }

 private:
  std::string Alternatives(int depth) {
    std::string p = Branch(depth);
    for (int n = depth > 0 && Below(3) == 0 ? 1 + Below(2) : 0; n > 0; --n) p += "|" + Branch(depth);
    return p;
  }

  std::string Branch(int depth) {
    std::string p;
    for (int n = Below(6) == 0 ? 0 : 1 + Below(3); n > 0; --n) p += Piece(depth);
    return p;
  }

  std::string Piece(int depth) {
    std::string p = Atom(depth);
    switch (Below(24)) {
      case 0:
      case 1:
      case 2:
        return p + "*";
      case 3:
      case 4:
      case 5:
        return p + "+";
      case 6:
      case 7:
      case 8:
        return p + "?";
      case 9:
        return p + "+?";  // refused
      default:
        return p;
    }
  }

  std::string Literal() {
    char c = TextByte();
    if (std::string_view("^$.[()|?+*\\").find(c) != std::string_view::npos) return std::string("\\") + c;
    return std::string(1, c);
  }

  std::string Atom(int depth) {
    switch (Below(depth > 0 && m_groups < 10 ? 12 : 10)) {
      case 0: {
        std::string set = Below(3) == 0 ? "[^" : "[";
        if (Below(4) == 0) set += Below(2) ? "]" : "-";
        for (int k = 1 + Below(3); k > 0; --k) {
          char c = TextByte();
          set += c == ']' ? 'a' : c;
          if (Below(4) == 0) set += "-" + std::string(1, "abcz\xE9"[Below(5)]);
        }
        if (Below(6) == 0) set += "-";
        return set + "]";
      }
      case 1:
        return ".";
      case 2:
        return Below(2) ? "^" : "$";
      case 3:
        return Literal() + Literal() + Literal();  // a run of several
      case 10:
      case 11:
        ++m_groups;
        return "(" + Alternatives(depth - 1) + ")";
      default:
        return Literal();
    }
  }

  std::mt19937 m_random;
  int m_groups = 0;
};

struct Pcre2 {
  pcre2_code* code = nullptr;
  pcre2_match_data* data = nullptr;
  pcre2_match_context* context = nullptr;
  ~Pcre2() {
    pcre2_match_context_free(context);
    pcre2_match_data_free(data);
    pcre2_code_free(code);
  }
  bool Compile(const std::string& pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                         PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
    if (code == nullptr) return false;
    data = pcre2_match_data_create_from_pattern(code, nullptr);
    context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, 100000000);
    return true;
  }
  // The offset of the leftmost match from `start` on, its end and its
  // groups as the engine's substitution writes them (their bytes taken
  // from `bytes`, the text itself or one as long); -1 for none, -2 when
  // PCRE2 gave up. `options`: PCRE2_ANCHORED for a match at `start` only.
  long Match(const std::string& text, size_t start, std::string* groups, const std::string* bytes = nullptr,
             uint32_t options = 0) {
    int n = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, options, data,
                        context);
    if (n == PCRE2_ERROR_NOMATCH) return -1;
    if (n < 0) return -2;
    if (bytes == nullptr) bytes = &text;
    PCRE2_SIZE* v = pcre2_get_ovector_pointer(data);
    const uint32_t pairs = pcre2_get_ovector_count(data);
    groups->clear();
    for (uint32_t g = 0; g < 10; ++g) {
      if (g > 0) *groups += kGroupGap;
      if (g < pairs && static_cast<int>(g) < n && v[2 * g] != PCRE2_UNSET)
        *groups += bytes->substr(v[2 * g], v[2 * g + 1] - v[2 * g]);
    }
    end = static_cast<long>(v[1]);
    return static_cast<long>(v[0]);
  }
  long end = -1;  // of the last match
};

inline std::string Lowered(std::string s) {
  const unsigned char* lower = LowerCaseTable();
  for (char& c : s) c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
  return s;
}

// The substitution that writes every group, kept apart.
inline const std::string& AllGroups() {
  static const std::string all = [] {
    std::string s = "&";
    for (int g = 1; g < 10; ++g) s += std::string(1, kGroupGap) + "\\" + std::to_string(g);
    return s;
  }();
  return all;
}

}  // namespace pcre2_reference
