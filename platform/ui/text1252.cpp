/*
 * Converts between bytes read as Windows-1252 and Qt strings, and decodes the mixed form, where
 * each valid UTF-8 sequence becomes its character and every other byte a Windows-1252 one. One
 * table for 0x80..0x9F serves both directions; every other byte maps to the code point of the same
 * value. FromShownBytes walks the bytes, asks Utf8SequenceLength whether a sequence starts there,
 * and otherwise falls back to the single-byte table.
 */
#include "platform/ui/text1252.h"

#include <cstring>

namespace mirt_ui {
namespace {
// 0x80..0x9F; 0 where the code page has no character (kept as the C1 code).
const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t ToUnicode(unsigned char b) {
  // A zero entry falls through, so the byte keeps its C1 code: 0x80 gives U+20AC, but 0x81 gives
  // U+0081.
  if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80]) return kHigh[b - 0x80];
  return b;
}
}  // namespace

QString From1252(const char* s, int len) {
  if (!s) return QString();
  // A negative length means the text runs to its NUL.
  if (len < 0) len = static_cast<int>(strlen(s));
  QString out(len, Qt::Uninitialized);
  QChar* d = out.data();
  for (int i = 0; i < len; ++i) d[i] = QChar(ToUnicode(static_cast<unsigned char>(s[i])));
  return out;
}

int CharTo1252(QChar c) {
  char16_t u = c.unicode();
  // Below 0x80 and 0xA0..0xFF the code point is the byte itself; the table search below then
  // finds, say, U+20AC at index 0, giving 0x80.
  if (u < 0x80 || (u >= 0xA0 && u < 0x100)) return u;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u) return 0x80 + i;
  // C1 code points go back to their own byte, matching what From1252 makes of the table's gaps.
  if (u >= 0x80 && u < 0xA0) return u;
  return -1;
}

std::string To1252(const QString& s) {
  std::string out;
  out.reserve(s.size());
  for (QChar c : s) {
    int b = CharTo1252(c);
    // Each QChar is handled alone, so a character outside the basic plane gives two '?'.
    out.push_back(static_cast<char>(b < 0 ? '?' : b));
  }
  return out;
}
}  // namespace mirt_ui

namespace mirt_ui {

int Utf8SequenceLength(const char* s, int len) {
  if (len < 2) return 0;
  const auto* u = reinterpret_cast<const unsigned char*>(s);
  // 0xC0 and 0xC1 could only start overlong two-byte forms, and bytes from 0xF5 up would exceed
  // U+10FFFF.
  int n = u[0] >= 0xC2 && u[0] <= 0xDF   ? 2
          : u[0] >= 0xE0 && u[0] <= 0xEF ? 3
          : u[0] >= 0xF0 && u[0] <= 0xF4 ? 4
                                         : 0;
  if (n == 0 || n > len) return 0;
  for (int i = 1; i < n; ++i)
    if ((u[i] & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and code points beyond U+10FFFF.
  if (u[0] == 0xE0 && u[1] < 0xA0) return 0;
  // For example, ED A0 80 would be U+D800; likewise E0 9F.. falls below U+0800, F0 8F.. below
  // U+10000, and F4 90.. above U+10FFFF.
  if (u[0] == 0xED && u[1] >= 0xA0) return 0;
  if (u[0] == 0xF0 && u[1] < 0x90) return 0;
  if (u[0] == 0xF4 && u[1] >= 0x90) return 0;
  return n;
}

QString FromShownBytes(const char* s, int len, std::vector<int>* charBytes) {
  if (!s) return QString();
  if (len < 0) len = static_cast<int>(strlen(s));
  if (charBytes) charBytes->clear();
  // Plain ASCII, the common case, is its own text.
  int firstHigh = 0;
  while (firstHigh < len && static_cast<unsigned char>(s[firstHigh]) < 0x80) ++firstHigh;
  if (firstHigh == len) {
    if (charBytes) charBytes->assign(static_cast<size_t>(len), 1);
    return QString::fromLatin1(s, len);
  }
  QString out;
  out.reserve(len);
  for (int i = 0; i < len;) {
    // An ASCII byte takes the single-byte path, which maps it to itself.
    int n = static_cast<unsigned char>(s[i]) < 0x80 ? 0 : Utf8SequenceLength(s + i, len - i);
    if (n == 0) {
      out += QChar(ToUnicode(static_cast<unsigned char>(s[i])));
      if (charBytes) charBytes->push_back(1);
      ++i;
      continue;
    }
    QString c = QString::fromUtf8(s + i, n);
    out += c;
    if (charBytes) {
      charBytes->push_back(n);
      // The 0 keeps one count per QChar: F0 9F 98 80 pushes 4, then 0.
      if (c.size() > 1) charBytes->push_back(0);
    }
    i += n;
  }
  return out;
}

}  // namespace mirt_ui
