#include "editor/pagelayout.h"

#include <algorithm>
#include <string>

namespace {

// The pattern's text between two codes with its time codes expanded; as
// it is when they make nothing.
std::string ExpandTimeCodes(const std::string& text, const std::tm& when) {
  if (text.empty()) return text;
  std::string out(text.size() * 4 + 256, '\0');
  size_t n = std::strftime(out.data(), out.size(), text.c_str(), &when);
  if (n == 0) return text;
  out.resize(n);
  return out;
}

}  // namespace

int PrintRowsOf(int contentLength, int charsPerRow) {
  if (charsPerRow < 1 || contentLength <= charsPerRow) return 1;
  return (contentLength + charsPerRow - 1) / charsPerRow;
}

std::vector<PageStart> ComputePageStarts(const std::vector<PrintLine>& lines, int charsPerRow,
                                         int rowsPerPage) {
  std::vector<PageStart> starts;
  if (lines.empty()) return starts;
  starts.push_back({lines.front().number, 0});
  if (charsPerRow < 1 || rowsPerPage < 1) return starts;
  int used = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const PrintLine& line = lines[i];
    int rows = PrintRowsOf(line.contentLength, charsPerRow);
    if (used > 0 && used + rows > rowsPerPage && line.mayStartPage) {
      // The line starts the next page.
      starts.push_back({line.number, 0});
      used = 0;
    }
    // A line taller than a page goes on at the top of the next ones.
    int placed = 0;  // rows of the line on the pages before
    while (line.mayStartPage && used + (rows - placed) > rowsPerPage) {
      placed += rowsPerPage - used;
      starts.push_back({line.number, placed});
      used = 0;
    }
    used += rows - placed;
    if (used >= rowsPerPage && i + 1 < lines.size() && lines[i + 1].mayStartPage) {
      starts.push_back({lines[i + 1].number, 0});
      used = 0;
    }
  }
  return starts;
}

CString FormatPageText(const CString& pattern, const char* fileName, int page, std::time_t when) {
  const std::string text(static_cast<LPCSTR>(pattern), pattern.GetLength());
  if (text.empty()) return CString();
  std::tm local{};
  localtime_r(&when, &local);
  // The first "&p" and the first "&f" split the pattern; only the pieces
  // between them are the user's time codes.
  struct Code {
    size_t at;
    std::string by;
  };
  std::vector<Code> codes;
  if (size_t at = text.find("&p"); at != std::string::npos) codes.push_back({at, std::to_string(page)});
  if (size_t at = text.find("&f"); at != std::string::npos) codes.push_back({at, fileName ? fileName : ""});
  std::sort(codes.begin(), codes.end(), [](const Code& a, const Code& b) { return a.at < b.at; });
  std::string out;
  size_t from = 0;
  for (const Code& code : codes) {
    out += ExpandTimeCodes(text.substr(from, code.at - from), local);
    out += code.by;
    from = code.at + 2;
  }
  out += ExpandTimeCodes(text.substr(from), local);
  return CString(out.c_str());
}
