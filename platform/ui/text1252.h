// Private: bytes shown as Windows-1252, to and from Qt strings; and the
// mixed form the layer shows outside the source editor: every valid UTF-8
// sequence as its character, every other byte as Windows-1252.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace mirt_ui {
QString From1252(const char* s, int len = -1);
std::string To1252(const QString& s);
// The byte for one character; -1 when it has none.
int CharTo1252(QChar c);

// The length of the valid UTF-8 sequence (2 to 4 bytes, shortest form, no
// surrogate, at most U+10FFFF) that starts `s`, else 0.
int Utf8SequenceLength(const char* s, int len);
// Bytes shown mixed; `charBytes`, when given, gets each shown character's
// byte count (a character outside the basic plane takes two QChars, the
// second with a count of 0).
QString FromShownBytes(const char* s, int len = -1, std::vector<int>* charBytes = nullptr);
}  // namespace mirt_ui
