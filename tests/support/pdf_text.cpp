/*
 * Runs pdftotext on a PDF and splits its output into pages at form feeds; PdfPageCount and PdfPage
 * both work on the string PdfText returns.
 */
#include "tests/support/pdf_text.h"

#include <algorithm>
#include <cstdio>

namespace mirt_test {
namespace {

constexpr char kPageEnd = '\f';

// The path as one word of the shell.
std::string Quoted(const std::string& path) {
  std::string out = "'";
  // Each single quote closes the quoted word, adds an escaped quote and reopens it: a'b becomes
  // 'a'\''b'.
  for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::optional<std::string> PdfText(const std::string& pdf) {
  std::string command = "pdftotext -q -layout " + Quoted(pdf) + " - 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  // A nonzero exit status throws away whatever was read.
  if (pclose(out) != 0) return std::nullopt;
  return text;
}

int PdfPageCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), kPageEnd));
}

std::string PdfPage(const std::string& text, int page) {
  size_t start = 0;
  // Skips page-1 form feeds, so a page past the last one yields an empty string.
  for (int i = 1; i < page; ++i) {
    start = text.find(kPageEnd, start);
    if (start == std::string::npos) return std::string();
    ++start;
  }
  size_t end = text.find(kPageEnd, start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace mirt_test
