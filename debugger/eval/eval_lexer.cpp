/*
 * Turns a watch-expression text into C tokens one at a time and keeps a five-slot ring of recent
 * tokens so the parser can back up. NextToken either replays from the ring, after PushBack has
 * stepped its cursor back, or calls Scan. Scan skips spaces, picks a token from the first
 * character and passes numbers and escapes to helpers, and each scanned token is recorded in the
 * ring. Literal values and identifier or string text are left in the public m_intValue,
 * m_floatValue and m_text, and only Scan changes them, so replaying a token leaves them as the
 * last scan set them. SetInput must come first, and the text must outlive the scanning.
 */
#include "debugger/eval/eval_lexer.h"

#include <cstdlib>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOctal(char c) { return c >= '0' && c <= '7'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void CEvalLexer::SetInput(const char* text) {
  m_pos = text ? text : "";
  m_pending = 0;
  m_token = TOK_END;
}

void CEvalLexer::PushBack() {
  // With four tokens already pending, a further push-back does nothing.
  if (m_pending >= kHistory - 1) return;
  // Steps the cursor back one slot around the ring, e.g. from 0 to 4.
  m_cursor = (m_cursor + kHistory - 1) % kHistory;
  ++m_pending;
}

int CEvalLexer::NextToken() {
  // A replay reads the slot at the cursor and moves past it without recording it again, so the
  // ring keeps its order.
  if (m_pending > 0) {
    --m_pending;
    m_token = m_history[m_cursor];
    m_cursor = (m_cursor + 1) % kHistory;
    return m_token;
  }
  m_token = Scan();
  Record(m_token);
  return m_token;
}

void CEvalLexer::Record(int token) {
  m_history[m_cursor] = token;
  m_cursor = (m_cursor + 1) % kHistory;
}

int CEvalLexer::Scan() {
  while (Peek() == ' ') ++m_pos;
  char c = Take();
  auto follows = [this](char want) {
    if (Peek() != want) return false;
    ++m_pos;
    return true;
  };
  switch (c) {
    case '\0':
      return TOK_END;
    case '!':
      return follows('=') ? TOK_NE : TOK_NOT;
    case '<':
      // A doubled character is tested first, so "<<" is a shift and "<=" is only reached when the
      // second character is '='.
      return follows('<') ? TOK_SHL : follows('=') ? TOK_LE : TOK_LT;
    case '>':
      return follows('>') ? TOK_SHR : follows('=') ? TOK_GE : TOK_GT;
    case '+':
      return follows('+') ? TOK_INC : TOK_PLUS;
    case '-':
      if (follows('-')) return TOK_DEC;
      if (follows('>')) return follows('*') ? TOK_ARROW_STAR : TOK_ARROW;
      return TOK_MINUS;
    case '&':
      return follows('&') ? TOK_AND : TOK_AMP;
    case '|':
      return follows('|') ? TOK_OR : TOK_BAR;
    case '=':
      // Only "==" is a token. A single '=' yields TOK_END, which ends the expression at that
      // point.
      return Take() == '=' ? TOK_EQ : TOK_END;
    case '%':
      return TOK_PERCENT;
    case '(':
      return TOK_LPAREN;
    case ')':
      return TOK_RPAREN;
    case '*':
      return TOK_STAR;
    case '/':
      return TOK_SLASH;
    case '[':
      return TOK_LBRACKET;
    case ']':
      return TOK_RBRACKET;
    case '^':
      return TOK_CARET;
    case '~':
      return TOK_TILDE;
    case '.':
      if (follows('*')) return TOK_DOT_STAR;
      // For ".5", the position steps back onto the dot so ScanFloat reads ".5" after the prefix
      // "0", giving 0.5.
      if (IsDigit(Peek())) {
        --m_pos;
        return ScanFloat("0");
      }
      return TOK_DOT;
    case '\'':
      // A character literal becomes an integer token, e.g. 'A' gives 65. The character after it is
      // taken as the closing quote without being checked.
      m_intValue = Escape();
      Take();  // the closing quote
      return TOK_INT;
    case '"': {
      int n = 0;
      // Escapes are decoded as the string is read. Past 259 characters they are still consumed but
      // no longer stored, and the loop stops at the end of the text if there is no closing quote.
      while (Peek() != '"' && Peek() != '\0') {
        int ch = Escape();
        if (n < kTextSize - 1) m_text[n++] = char(ch);
      }
      m_text[n] = '\0';
      Take();
      return TOK_STRING;
    }
    default:
      break;
  }
  if (IsDigit(c)) return ScanNumber(c);
  if (IsLetter(c)) {
    int n = 0;
    m_text[n++] = c;
    // Identifiers longer than 259 characters are read to their end but cut in m_text.
    while (IsLetter(Peek()) || IsDigit(Peek())) {
      char ch = Take();
      if (n < kTextSize - 1) m_text[n++] = ch;
    }
    m_text[n] = '\0';
    return TOK_IDENT;
  }
  return TOK_OTHER;
}

int CEvalLexer::ScanNumber(char first) {
  if (first == '0') {
    // Hex digits accumulate in 32 bits, so "0xFFFFFFFF" gives -1 in m_intValue. "0x" with no
    // digits gives 0.
    if (Peek() == 'x' || Peek() == 'X') {
      ++m_pos;
      uint32_t v = 0;
      while (HexDigit(Peek()) >= 0) v = v * 16 + uint32_t(HexDigit(Take()));
      m_intValue = int32_t(v);
      return TOK_INT;
    }
    // "0.5" or "0e3" continues as a float, with the position still at the '.' or 'e'.
    if (Peek() == '.' || Peek() == 'e' || Peek() == 'E') return ScanFloat("0");
    uint32_t v = 0;
    while (IsOctal(Peek())) v = v * 8 + uint32_t(Take() - '0');
    m_intValue = int32_t(v);
    return TOK_INT;
  }
  std::string digits(1, first);
  while (IsDigit(Peek())) {
    char ch = Take();
    // Digits beyond 255 are consumed but not kept.
    if (digits.size() < size_t(kNumberDigits)) digits += ch;
  }
  if (Peek() == '.' || Peek() == 'e' || Peek() == 'E') return ScanFloat(digits.c_str());
  // Decimal value, wrapping in 32 bits as a long does.
  uint32_t v = 0;
  // For example, "3000000000" wraps to -1294967296.
  for (char ch : digits) v = v * 10 + uint32_t(ch - '0');
  m_intValue = int32_t(v);
  return TOK_INT;
}

int CEvalLexer::ScanFloat(const char* prefix) {
  std::string text(prefix);
  bool exponent = false;
  for (;;) {
    char ch = Peek();
    // A sign is accepted only straight after an exponent letter, so "1e-3" is one token while
    // "1.5-2" stops at the '-'. text is never empty here, because callers pass "0" or at least one
    // digit.
    bool sign = (ch == '+' || ch == '-') && exponent && (text.back() == 'e' || text.back() == 'E');
    if (!(IsDigit(ch) || ch == '.' || ch == 'e' || ch == 'E' || sign)) break;
    if (ch == 'e' || ch == 'E') exponent = true;
    ++m_pos;
    if (text.size() < size_t(kNumberDigits)) text += ch;
  }
  // atof converts the longest valid prefix of the collected text.
  m_floatValue = std::atof(text.c_str());
  return TOK_FLOAT;
}

int CEvalLexer::Escape() {
  char c = Take();
  // The byte is returned as unsigned, so characters above 127 give 128 to 255 rather than negative
  // values.
  if (c != '\\') return static_cast<unsigned char>(c);
  char e = Peek();
  switch (e) {
    case '"':
    case '\'':
    case '?':
    case '\\':
      ++m_pos;
      return e;
    case 'a':
      ++m_pos;
      return 7;
    case 'b':
      ++m_pos;
      return 8;
    case 'f':
      ++m_pos;
      return 12;
    case 'n':
      ++m_pos;
      return 10;
    case 'r':
      ++m_pos;
      return 13;
    case 't':
      ++m_pos;
      return 9;
    case 'v':
      ++m_pos;
      return 11;
    case 'x': {
      ++m_pos;
      int v = 0;
      while (HexDigit(Peek()) >= 0) v = (v * 16 + HexDigit(Take())) & 0xFF;
      return v;
    }
    default:
      break;
  }
  // Octal digits accumulate, e.g. "\101" gives 65, with the value masked to 8 bits.
  if (IsDigit(e)) {
    int v = 0;
    while (IsOctal(Peek())) v = (v * 8 + (Take() - '0')) & 0xFF;
    return v;
  }
  return 0;  // the character after the backslash stays
}
