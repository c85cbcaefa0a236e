/*
 * Reads and writes the registry export text format. Parsing runs LineReader over the text, which
 * yields logical lines with the number of their first physical line and joins a value line's
 * backslash continuations. ParseKeys trims each line, checks the header once, and groups value
 * lines, decoded by ReadValueLine and ReadData, under the last good key line. It hands each key to
 * the caller when the next key line or the end arrives, and Parse collects those keys. Writing
 * emits the header, then each key; hex lists are wrapped near 76 columns with trailing
 * backslashes, which the reader's joining undoes.
 */
#include "platform/sys/reg_file_format.h"

#include <cstdio>

namespace plat::regfile {

namespace {

// The registry type codes REG_SZ, REG_BINARY and REG_DWORD, written as numbers here.
constexpr uint32_t kSz = 1, kBinary = 3, kDword = 4;

// The file's lines: split at CR LF, LF or CR, a value line's hex list
// continued with a trailing "\" joined to the lines after it. A line is a
// view of the text, or of the reader's own buffer for a joined one (valid
// until the next line is read).
class LineReader {
 public:
  explicit LineReader(std::string_view text) : m_text(text) {}

  // The next line and the number of its first line in the file; false at the end.
  bool Next(std::string_view& line, int& number) {
    std::string_view first;
    if (!NextRaw(first)) return false;
    // The number is that of the first physical line, so an error names the line where a joined
    // value began.
    number = m_number;
    // Only a line starting with a quote or @ is joined. A key line or comment ending in a
    // backslash stays as it is, and so does a backslash on the file's last line.
    const bool isValue = !first.empty() && (first[0] == '"' || first[0] == '@');
    if (!isValue || first.back() != '\\' || AtEnd()) {
      line = first;
      return true;
    }
    m_joined.assign(first);
    // Each pass drops one trailing backslash and appends the next raw line without its leading
    // blanks. A blank continuation adds nothing, and joining stops at the end of the text even if
    // it still ends in a backslash.
    while (!m_joined.empty() && m_joined.back() == '\\' && !AtEnd()) {
      m_joined.pop_back();
      std::string_view next;
      NextRaw(next);
      const size_t lead = next.find_first_not_of(" \t");
      if (lead != std::string_view::npos) m_joined.append(next.substr(lead));
    }
    line = m_joined;
    return true;
  }

 private:
  bool AtEnd() const { return m_at >= m_text.size(); }
  // One line as the file has it (a last line without an end only when it holds something).
  bool NextRaw(std::string_view& line) {
    // A text that ends in a line end yields no empty line after it, because AtEnd is then true.
    if (AtEnd()) return false;
    ++m_number;
    size_t end = m_at;
    while (end < m_text.size() && m_text[end] != '\r' && m_text[end] != '\n') ++end;
    line = m_text.substr(m_at, end - m_at);
    m_at = end;
    if (m_at < m_text.size()) {
      // CR LF counts as one line end, and a lone CR or LF also ends a line, so "a\r\n\nb" gives
      // "a", "" and "b".
      if (m_text[m_at] == '\r' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '\n') ++m_at;
      ++m_at;
    }
    return true;
  }

  std::string_view m_text;
  size_t m_at = 0;
  int m_number = 0;
  std::string m_joined;
};

// A quoted text starting at s[pos] == '"'; pos ends after the closing quote.
bool ReadQuoted(std::string_view s, size_t& pos, std::string& out) {
  out.clear();
  ++pos;
  while (pos < s.size()) {
    char c = s[pos++];
    if (c == '"') return true;
    // A backslash takes the next character literally except n and r. A backslash as the last
    // character leaves the loop without a closing quote, giving false.
    if (c == '\\' && pos < s.size()) {
      char e = s[pos++];
      out += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    } else {
      out += c;
    }
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadHexList(std::string_view s, std::string& out) {
  out.clear();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  skipBlanks();
  // An empty or blank list is zero bytes.
  if (i == s.size()) return true;
  for (;;) {
    skipBlanks();
    // Each byte is one or two hex digits: "1,ab" gives 0x01 and 0xab. A third digit in a row is
    // not a comma, so "abc" fails.
    int hi = i < s.size() ? HexDigit(s[i]) : -1;
    if (hi < 0) return false;
    int value = hi;
    ++i;
    if (i < s.size() && HexDigit(s[i]) >= 0) value = value * 16 + HexDigit(s[i++]);
    out += static_cast<char>(value);
    skipBlanks();
    if (i == s.size()) return true;
    if (s[i] != ',') return false;
    ++i;
    skipBlanks();
    if (i == s.size()) return true;  // a trailing comma is tolerated
  }
}

bool ReadData(std::string_view s, Value& v) {
  if (!s.empty() && s[0] == '"') {
    size_t pos = 0;
    if (!ReadQuoted(s, pos, v.data)) return false;
    if (s.find_first_not_of(" \t", pos) != std::string_view::npos) return false;
    v.type = kSz;
    // The stored REG_SZ carries its terminating NUL, as the registry keeps it.
    v.data += '\0';
    return true;
  }
  if (s.substr(0, 6) == "dword:") {
    std::string_view digits = s.substr(6);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    // At most 8 digits, so the value fits 32 bits. Blanks at the end are trimmed but not those
    // right after the colon, so "dword: 1" fails.
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t n = 0;
    for (char c : digits) {
      if (HexDigit(c) < 0) return false;
      n = n * 16 + static_cast<uint32_t>(HexDigit(c));
    }
    v.type = kDword;
    // Little-endian bytes, as RegQueryValueEx gives a DWORD: 0000000a becomes 0a 00 00 00.
    v.data.assign({static_cast<char>(n & 0xff), static_cast<char>((n >> 8) & 0xff),
                   static_cast<char>((n >> 16) & 0xff), static_cast<char>(n >> 24)});
    return true;
  }
  if (s.substr(0, 4) == "hex:") {
    v.type = kBinary;
    return ReadHexList(s.substr(4), v.data);
  }
  if (s.substr(0, 4) == "hex(") {
    size_t close = s.find(')');
    // The type needs 1 to 8 hex digits between the parentheses (close at most 12) followed by
    // "):"; "hex(7):00" gives type 7 with one zero byte.
    if (close == std::string_view::npos || close == 4 || close > 12 || s.substr(close, 2) != "):")
      return false;
    uint32_t type = 0;
    for (char c : s.substr(4, close - 4)) {
      if (HexDigit(c) < 0) return false;
      type = type * 16 + static_cast<uint32_t>(HexDigit(c));
    }
    v.type = type;
    return ReadHexList(s.substr(close + 2), v.data);
  }
  return false;
}

// One value line; returns an error text or "" on success.
std::string ReadValueLine(std::string_view s, Value& v) {
  size_t pos = 0;
  // The caller passes a trimmed line starting with a quote or '@', so s is never empty here.
  if (s[0] == '@') {
    v.name.clear();
    pos = 1;
  } else if (!ReadQuoted(s, pos, v.name)) {
    return "unterminated value name";
  }
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  if (pos >= s.size() || s[pos] != '=') return "missing \"=\" after the value name";
  ++pos;
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  if (!ReadData(s.substr(pos), v)) return "unreadable value data";
  return "";
}

std::string_view Trimmed(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

}  // namespace

void ParseKeys(std::string_view text, const KeyReader& key, std::vector<std::string>& errors) {
  // A UTF-8 byte order mark at the start is dropped.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool sawHeader = false;
  bool inKey = false;  // a key's values are being read
  std::string_view path;
  std::vector<Value> values;
  auto endKey = [&] {
    if (inKey) key(path, values);
    inKey = false;
    values.clear();
  };
  bool skippingKey = false;
  LineReader lines(text);
  std::string_view line;
  int number = 0;
  while (lines.Next(line, number)) {
    const std::string_view s = Trimmed(line);
    auto error = [&](const std::string& why) {
      errors.push_back("line " + std::to_string(number) + ": " + why);
    };
    if (s.empty() || s[0] == ';' || s[0] == '#') continue;
    // Only the first meaningful line is checked. Without a known header that line is reported and
    // then read as an ordinary line.
    if (!sawHeader) {
      sawHeader = true;
      if (s == "REGEDIT4" || s == "Windows Registry Editor Version 5.00") continue;
      error("missing \"REGEDIT4\" header");
    }
    if (s[0] == '[') {
      // The previous key is handed over first, even when this key line turns out bad.
      endKey();
      size_t close = s.rfind(']');
      std::string_view keyPath =
          close == std::string_view::npos ? std::string_view() : s.substr(1, close - 1);
      // A key line must end at its last "]", name a non-empty path, and not start with "-" or "\".
      // After a bad one, the following value lines are dropped without errors of their own.
      if (close != s.size() - 1 || keyPath.empty() || keyPath[0] == '-' || keyPath[0] == '\\') {
        error("bad key line");
        skippingKey = true;
        continue;
      }
      // A key line is never joined to the next: the path is a view of the text.
      path = keyPath;
      inKey = true;
      skippingKey = false;
      continue;
    }
    if (s[0] == '"' || s[0] == '@') {
      // A value line before any key line is an error.
      if (!inKey) {
        if (!skippingKey) error("value outside of any key");
        continue;
      }
      Value v;
      std::string why = ReadValueLine(s, v);
      if (!why.empty()) {
        error(why);
        continue;
      }
      values.push_back(std::move(v));
      continue;
    }
    error("unrecognised line");
  }
  // The last key is handed over at the end of the text.
  endKey();
}

ParseResult Parse(std::string_view text) {
  ParseResult r;
  ParseKeys(
      text,
      [&](std::string_view path, std::vector<Value>& values) {
        // The values are moved out of the parser's vector, which endKey then clears.
        r.keys.push_back({std::string(path), std::move(values)});
      },
      r.errors);
  return r;
}

namespace {

void AppendQuoted(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  out += '"';
}

// Data that reads back the same from a quoted string: text, one final NUL.
bool IsPlainText(const std::string& data) {
  // Exactly one NUL, at the end, and no CR or LF before it.
  if (data.empty() || data.back() != '\0') return false;
  for (size_t i = 0; i + 1 < data.size(); ++i) {
    char c = data[i];
    if (c == '\0' || c == '\r' || c == '\n') return false;
  }
  return true;
}

void AppendHex(std::string& out, size_t prefixLength, const std::string& data) {
  static const char digits[] = "0123456789abcdef";
  size_t column = prefixLength;
  for (size_t i = 0; i < data.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(data[i]);
    out += digits[b >> 4];
    out += digits[b & 15];
    column += 2;
    if (i + 1 < data.size()) {
      out += ',';
      ++column;
      // Each byte takes 3 columns with its comma. Once a comma passes column 75, the line breaks
      // with a backslash and CR LF, and the next line starts with two blanks, counted as column 2.
      if (column > 75) {
        out += "\\\r\n  ";
        column = 2;
      }
    }
  }
}

// Appends the value's line, without its end.
void AppendValue(std::string& out, const Value& v) {
  const size_t lineStart = out.size();
  if (v.name.empty())
    out += '@';
  else
    AppendQuoted(out, v.name);
  out += '=';
  // A text with only its final NUL is written quoted without it; any other REG_SZ falls through to
  // hex(1).
  if (v.type == kSz && IsPlainText(v.data)) {
    AppendQuoted(out, std::string_view(v.data).substr(0, v.data.size() - 1));
    return;
  }
  if (v.type == kDword && v.data.size() == 4) {
    uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = n * 256 + static_cast<unsigned char>(v.data[i]);
    static const char digits[] = "0123456789abcdef";
    // Six prefix characters plus eight digits fill all 14 bytes; no NUL is appended because append
    // takes exactly 14.
    char buf[14] = {'d', 'w', 'o', 'r', 'd', ':'};  // "dword:%08x"
    for (int i = 0; i < 8; ++i) buf[6 + i] = digits[(n >> (28 - 4 * i)) & 15];
    out.append(buf, sizeof buf);
    return;
  }
  if (v.type == kBinary) {
    out += "hex:";
  } else {
    char buf[24];
    std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
    out += buf;
  }
  // The prefix length counts the name, '=' and the type prefix, so the first wrap falls at the
  // right column.
  AppendHex(out, out.size() - lineStart, v.data);
}

}  // namespace

void AppendKey(std::string& out, std::string_view path, const std::vector<Value>& values) {
  // Each key line is preceded by an empty line.
  out += "\r\n[";
  out += path;
  out += "]\r\n";
  for (const Value& v : values) {
    AppendValue(out, v);
    out += "\r\n";
  }
}

std::string Format(const std::vector<Key>& keys) {
  std::string out(kFormatHeader);
  for (const Key& k : keys) AppendKey(out, k.path, k.values);
  return out;
}

}  // namespace plat::regfile
