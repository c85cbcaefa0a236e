// The text of a PDF file as pdftotext (poppler-utils, installed by
// scripts/setup.sh) finds it: the proof that printed text is text.
#pragma once

#include <optional>
#include <string>

namespace mirt_test {
// The text of every page, each ended by a form feed; nullopt when
// pdftotext is not installed or cannot read the file.
std::optional<std::string> PdfText(const std::string& pdf);
// The number of pages of such a text.
int PdfPageCount(const std::string& text);
// The text of one page (1-based) of such a text.
std::string PdfPage(const std::string& text, int page);
}  // namespace mirt_test
