/*
 * Converts between installation-file text and its bytes on disk. Reading collapses each CR LF or
 * lone CR to LF and ends the last line with LF. Writing turns each bare LF back into CR LF and
 * replaces the file through the atomic writer.
 */
#include "a_qjx/ins_text_file.h"

#include <string>

#include "platform/sys/atomic_file.h"
#include "platform/sys/regular_file.h"

CString InsTextOfBytes(const char* bytes, size_t size) {
  std::string text;
  text.reserve(size + 1);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\r') {
      text += '\n';
      // A CR followed by LF yields one LF, not two: "a\r\nb" becomes "a\nb\n".
      if (i + 1 < size && bytes[i + 1] == '\n') ++i;
    } else {
      text += bytes[i];
    }
  }
  // An empty file stays empty; any other text gets a final LF, so each line ends the same way.
  if (!text.empty() && text.back() != '\n') text += '\n';
  return CString(text.data(), int(text.size()));
}

bool ReadInsText(LPCSTR path, CString* text, std::string* why) {
  std::string bytes;
  const plat::RegularFileRead read =
      path ? plat::ReadRegularFile(path, plat::kNamedFileLimit, &bytes) : plat::RegularFileRead{};
  if (!read.ok) {
    if (why) *why = path ? read.why : "no file is named";
    return false;
  }
  *text = InsTextOfBytes(bytes.data(), bytes.size());
  return true;
}

bool WriteInsText(LPCSTR path, const CString& text) {
  if (!path || !*path) return false;
  std::string bytes;
  const char* p = text;
  const int length = text.GetLength();
  // The extra sixteenth leaves room for the CRs that are added.
  bytes.reserve(size_t(length) + size_t(length) / 16);
  for (int i = 0; i < length; ++i) {
    // An LF that already follows a CR is left as it is, so "a\nb\r\n" is written as "a\r\nb\r\n",
    // not with a doubled CR.
    if (p[i] == '\n' && (i == 0 || p[i - 1] != '\r')) bytes += '\r';
    bytes += p[i];
  }
  return plat::ReplaceFileAtomically(path, bytes);
}
