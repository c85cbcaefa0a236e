/*
 * Reads and writes key=value lines. ReadKeyValueLine takes bytes from a ByteSource, which reads
 * 4096-byte blocks and on destruction moves the file pointer back over the unused ones, so each
 * call leaves the file just behind its line; a LineCollector splits at the first "=" and copies
 * both parts to the heap. The writers share AppendKeyValueLine, and KeyValueTextReadable applies
 * the reader's length limit to a text before it is written.
 */
#include "project/keyvalue_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/file.h"

namespace {

char* HeapCopy(const char* bytes, size_t length) {
  char* s = static_cast<char*>(malloc(length + 1));
  // Allocation failure ends the process, so the delivered texts are never null.
  if (!s) abort();
  memcpy(s, bytes, length);
  s[length] = '\0';
  return s;
}

std::string DecimalText(LONG number) {
  char digits[16];
  snprintf(digits, sizeof digits, "%ld", long(number));
  return digits;
}

// Reads ahead in blocks; what was read beyond the line is given back by
// moving the file pointer, so that the reader never takes more of the file
// than its line.
class ByteSource {
 public:
  enum class Result { kByte, kEnd, kFailed };

  explicit ByteSource(HANDLE file) : m_file(file) {}
  ~ByteSource() {
    // E.g. a line ending at byte 10 of a 4096-byte block leaves m_pos at 11 and moves the pointer
    // back 4085 bytes.
    if (m_pos < m_length) SetFilePointer(m_file, -LONG(m_length - m_pos), nullptr, FILE_CURRENT);
  }

  Result Next(char& c) {
    if (m_pos == m_length) {
      DWORD got = 0;
      if (!ReadFile(m_file, m_block, sizeof m_block, &got, nullptr)) return Result::kFailed;
      if (got == 0) return Result::kEnd;
      m_pos = 0;
      m_length = got;
    }
    c = m_block[m_pos++];
    return Result::kByte;
  }

 private:
  HANDLE m_file;
  char m_block[4096];
  DWORD m_pos = 0;
  DWORD m_length = 0;
};

// Collects one line; the key stays empty until an "=" was seen.
class LineCollector {
 public:
  KeyValueRead Add(char c) {
    if (c == '\0') return kKeyValueNulByte;
    // Only the first "=" splits: the text so far becomes the key and collection restarts, so
    // "A=B=C" gives key "A" and value "B=C".
    if (c == '=' && !m_keyTaken) {
      m_key.swap(m_text);
      m_keyTaken = true;
      return kKeyValueLine;
    }
    m_text.push_back(c);
    // The limit applies to key and value separately, since the swap restarts the count.
    return m_text.size() <= kKeyValueMaxLength ? kKeyValueLine : kKeyValueTooLong;
  }

  void Deliver(char** key, char** value) const {
    *key = HeapCopy(m_key.data(), m_key.size());
    *value = HeapCopy(m_text.data(), m_text.size());
  }

 private:
  std::string m_text;
  std::string m_key;
  bool m_keyTaken = false;
};

}  // namespace

KeyValueRead ReadKeyValueLine(HANDLE file, char** key, char** value) {
  ByteSource bytes(file);
  LineCollector line;
  bool started = false;
  char c;
  for (;;) {
    ByteSource::Result r = bytes.Next(c);
    if (r == ByteSource::Result::kFailed) return kKeyValueReadFailed;
    if (r == ByteSource::Result::kEnd) break;
    if (c == '\n') {
      // A line feed before any byte of a line is the one behind the CR that ended the previous
      // call, or an empty LF line; both are skipped.
      if (!started) continue;
      break;
    }
    // A CR ends the line even with nothing before it, so an empty CR line reads as an empty key
    // and value.
    if (c == '\r') {
      started = true;
      break;
    }
    started = true;
    if (KeyValueRead added = line.Add(c); added != kKeyValueLine) return added;
  }
  if (!started) return kKeyValueEnd;
  line.Deliver(key, value);
  return kKeyValueLine;
}

KeyValueRead ReadKeyValueLine(HANDLE file, HeapText& key, HeapText& value) {
  char* k = nullptr;
  char* v = nullptr;
  KeyValueRead r = ReadKeyValueLine(file, &k, &v);
  if (r != kKeyValueLine) return r;
  key.reset(k);
  value.reset(v);
  return r;
}

bool KeyValueTextReadable(const std::string& text) {
  size_t run = 0;
  bool keyTaken = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      run = 0;
      keyTaken = false;
    } else if (c == '=' && !keyTaken) {
      run = 0;
      keyTaken = true;
    } else if (++run > kKeyValueMaxLength) {
      return false;
    }
  }
  return true;
}

void AppendKeyValueLine(std::string& text, const char* key, const char* value) {
  if (!key || !value) return;
  text.append(key).append("=").append(value).append("\r\n");
}

void AppendKeyNumberLine(std::string& text, const char* key, LONG number) {
  AppendKeyValueLine(text, key, DecimalText(number).c_str());
}

BOOL WriteKeyValueLine(HANDLE file, const char* key, const char* value) {
  std::string text;
  AppendKeyValueLine(text, key, value);
  if (text.empty()) return TRUE;
  DWORD written = 0;
  return WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
}

BOOL WriteKeyNumberLine(HANDLE file, const char* key, LONG number) {
  return WriteKeyValueLine(file, key, DecimalText(number).c_str());
}
