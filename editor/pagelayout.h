// Printed pages of a text: where each page starts, and the header and
// footer texts with their codes.
#pragma once

#include <ctime>
#include <vector>

#include "platform/base/cstring.h"

// A line to lay out: its number and the bytes of its content.
struct PrintLine {
  int number = 0;
  int contentLength = 0;
  // False where no page may begin: the page before runs on over it.
  bool mayStartPage = true;
};

// Where a page begins: a line, and the row of it (0 unless the line runs
// over from the page before).
struct PageStart {
  int line = 0;
  int row = 0;
  bool operator==(const PageStart&) const = default;
};

// The rows a line of contentLength characters takes (at least one).
int PrintRowsOf(int contentLength, int charsPerRow);

// Where every page begins. A line longer than a row wraps over several
// rows; a line that does not fit on the rest of a page starts the next
// one, and a line taller than a page goes on over as many pages as it
// needs, each of them beginning with its next row. Rows per page or
// characters per row below 1 give one page. A page only begins at (or
// inside) a line that may start one.
std::vector<PageStart> ComputePageStarts(const std::vector<PrintLine>& lines, int charsPerRow,
                                         int rowsPerPage);

// "&p" becomes the page number, "&f" the file name (the first of each);
// the C library's time codes of the pattern expand with the given time.
// The file name is text: a % in it stays as it is.
CString FormatPageText(const CString& pattern, const char* fileName, int page, std::time_t when);
