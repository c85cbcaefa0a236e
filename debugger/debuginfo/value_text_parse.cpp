#include "debugger/debuginfo/value_text_parse.h"

#include <string_view>

namespace {

constexpr std::string_view kNamedSeparator = " = ";
constexpr std::string_view kCutMark = "...";
constexpr std::string_view kRepeatsStart = " <repeats ", kRepeatsEnd = " times>";
constexpr std::string_view kNoDataFields = "<No data fields>";
// gdb's vector printer writes "std::vector of length 3, capacity 3": the
// comma is the value's own.
constexpr std::string_view kCapacityWord = "capacity ";
constexpr std::string_view kStaticWord = "static ";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool IsOpen(char c) { return c == '{' || c == '(' || c == '['; }
bool IsClose(char c) { return c == '}' || c == ')' || c == ']'; }
bool IsQuote(char c) { return c == '"' || c == '\''; }

// The index after the quoted text at `at`; a backslash takes the next
// character along. The end of `s` when the quote is not closed.
size_t AfterQuoted(std::string_view s, size_t at) {
  const char quote = s[at];
  size_t i = at + 1;
  while (i < s.size() && s[i] != quote) i += s[i] == '\\' && i + 1 < s.size() ? 2 : 1;
  return i < s.size() ? i + 1 : s.size();
}

// Walks `s` outside quotes, calling `at(i, depth)` for each character
// (depth: brackets open before it); stops when `at` returns true and gives
// that index, else s.size().
template <class At>
size_t Scan(std::string_view s, At at) {
  int depth = 0;
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (IsQuote(c)) {
      i = AfterQuoted(s, i);
      continue;
    }
    if (IsClose(c) && depth > 0) --depth;
    if (at(i, depth)) return i;
    if (IsOpen(c)) ++depth;
    ++i;
  }
  return s.size();
}

// The first " = " outside brackets and quotes; npos when none.
size_t NamedSeparatorAt(std::string_view s) {
  const size_t at =
      Scan(s, [&](size_t i, int depth) { return depth == 0 && s.substr(i, 3) == kNamedSeparator; });
  return at < s.size() ? at : std::string_view::npos;
}

// The '{' whose '}' ends `s`; npos when `s` does not end with a brace that
// closes one of its own.
size_t OpenOfLastBrace(std::string_view s) {
  if (s.empty() || s.back() != '}') return std::string_view::npos;
  std::vector<size_t> open;
  size_t found = std::string_view::npos;
  bool balanced = true;
  Scan(s, [&](size_t i, int) {
    if (IsOpen(s[i])) {
      open.push_back(i);
    } else if (IsClose(s[i])) {
      if (open.empty()) {
        balanced = false;
        return true;
      }
      if (i + 1 == s.size()) found = s[open.back()] == '{' ? open.back() : std::string_view::npos;
      open.pop_back();
    }
    return false;
  });
  return balanced && open.empty() ? found : std::string_view::npos;
}

// A member's name before " = ": no blank outside brackets, but for a base
// class ("<Base>") and a static member ("static k").
bool IsMemberName(std::string_view name) {
  if (name.empty()) return false;
  if (name.front() == '<') return true;
  if (name.substr(0, kStaticWord.size()) == kStaticWord) name.remove_prefix(kStaticWord.size());
  return Scan(name, [&](size_t i, int depth) { return depth == 0 && name[i] == ' '; }) == name.size();
}

bool IsNamedItem(std::string_view item) {
  const size_t at = NamedSeparatorAt(item);
  return at != std::string_view::npos && IsMemberName(Trim(item.substr(0, at)));
}

// A piece after a comma that belongs to the value before it: the rest of
// a vector's "of length 3, capacity 3", or (among members) anything that
// names no member, such as the next run of a character array.
bool ContinuesValue(std::string_view piece, bool members) {
  if (piece.substr(0, kCapacityWord.size()) == kCapacityWord) return true;
  return members && !IsNamedItem(piece);
}

// The items between an aggregate's braces, split at its commas.
std::vector<std::string_view> SplitItems(std::string_view inner) {
  std::vector<std::string_view> pieces;
  size_t from = 0;
  for (;;) {
    const std::string_view rest = inner.substr(from);
    const size_t comma = Scan(rest, [&](size_t i, int depth) { return depth == 0 && rest[i] == ','; });
    pieces.push_back(rest.substr(0, comma));
    if (comma >= rest.size()) break;
    from += comma + 1;
  }
  std::vector<std::string_view> items;
  const bool members = IsNamedItem(pieces.front());
  for (std::string_view piece : pieces) {
    if (!items.empty() && ContinuesValue(Trim(piece), members)) {
      // The piece and its comma join the item before, as written.
      const char* begin = items.back().data();
      items.back() = std::string_view(begin, size_t(piece.data() + piece.size() - begin));
    } else {
      items.push_back(piece);
    }
  }
  for (std::string_view& item : items) item = Trim(item);
  return items;
}

// The count N of an element "X <repeats N times>", 1 for any other.
long long ElementCount(std::string_view item) {
  if (item.size() < kRepeatsEnd.size() || item.substr(item.size() - kRepeatsEnd.size()) != kRepeatsEnd)
    return 1;
  const size_t start = item.rfind(kRepeatsStart);
  if (start == std::string_view::npos) return 1;
  long long n = 0;
  for (size_t i = start + kRepeatsStart.size(); i < item.size() - kRepeatsEnd.size(); ++i) {
    if (item[i] < '0' || item[i] > '9' || n > (1LL << 40)) return 1;
    n = n * 10 + (item[i] - '0');
  }
  return n > 0 ? n : 1;
}

std::string ElementName(long long first, long long count) {
  std::string name = "[" + std::to_string(first);
  if (count > 1) name += ".." + std::to_string(first + count - 1);
  return name + "]";
}

class ValueTextReader {
 public:
  explicit ValueTextReader(long long firstIndex) : m_firstIndex(firstIndex) {}

  void Value(ParsedValue& v, std::string_view text, int depth) {
    text = Trim(text);
    v.text.assign(text);
    if (depth > kValueTextMaxDepth || text.empty()) return;
    if (text.front() == '[' && BitField(v, text, depth)) return;
    const size_t open = OpenOfLastBrace(text);
    if (open == std::string_view::npos) return;
    if (open > 0) {
      // "PREFIX = {...}": the prefix is the value's text.
      const std::string_view prefix = Trim(text.substr(0, open));
      if (prefix.size() < 2 || prefix.substr(prefix.size() - 2) != " =") return;
      v.text.assign(Trim(prefix.substr(0, prefix.size() - 2)));
    } else {
      v.text.clear();
    }
    const std::string_view inner = Trim(text.substr(open + 1, text.size() - open - 2));
    if (inner.empty()) {
      if (open == 0) v.text = "<empty>";
      return;
    }
    if (inner == kNoDataFields) {
      v.text.assign(text);
      return;
    }
    Items(v, inner, depth, depth == 0 ? m_firstIndex : 0);
  }

 private:
  // "[5: a = 1, b = 0]"; false (nothing read) for another text.
  bool BitField(ParsedValue& v, std::string_view text, int depth) {
    if (text.back() != ']') return false;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2) return false;
    for (size_t i = 1; i < colon; ++i)
      if (text[i] < '0' || text[i] > '9') return false;
    const std::string_view inner = Trim(text.substr(colon + 1, text.size() - colon - 2));
    if (inner.empty() || !IsNamedItem(inner)) return false;
    v.text = "<undef>";
    Items(v, inner, depth, 0);
    return true;
  }

  void Items(ParsedValue& v, std::string_view inner, int depth, long long firstIndex) {
    const std::vector<std::string_view> items = SplitItems(inner);
    long long index = firstIndex;
    for (size_t i = 0; i < items.size(); ++i) {
      std::string_view item = items[i];
      ParsedMember member;
      const size_t named = NamedSeparatorAt(item);
      if (named != std::string_view::npos && IsMemberName(Trim(item.substr(0, named)))) {
        member.name.assign(Trim(item.substr(0, named)));
        Value(member.value, item.substr(named + kNamedSeparator.size()), depth + 1);
      } else {
        // gdb's print limit cuts an array after an element: "199...".
        const bool last = i + 1 == items.size();
        const bool cut = last && item.size() > kCutMark.size() && !IsQuote(item[item.size() - 4]) &&
                         item.substr(item.size() - kCutMark.size()) == kCutMark;
        if (cut) item.remove_suffix(kCutMark.size());
        const long long count = ElementCount(item);
        member.name = ElementName(index, count);
        Value(member.value, item, depth + 1);
        index += count;
        if (cut) v.moreFrom = index;
      }
      v.members.push_back(std::move(member));
    }
  }

  long long m_firstIndex;
};

}  // namespace

ParsedValue ParseValueText(const char* text, long long firstIndex) {
  ParsedValue value;
  ValueTextReader(firstIndex).Value(value, text ? text : "", 0);
  return value;
}
