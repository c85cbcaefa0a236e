/*
 * Maps result ids to their message texts through a table searched in order, and fills the single
 * %d or %s in a text with snprintf. EditGaveUpText joins two of these filled texts on two lines:
 * what a search did, then the pattern it gave up on.
 */
#include "editor/editresult.h"

#include <cstdio>

namespace {

struct IdText {
  int id;
  const char* text;
};

// The entries are not sorted by id, and the lookup visits each one in turn.
const IdText kTexts[] = {
    {EDIT_READ_ONLY, "The file is read only."},
    {EDIT_CLIPBOARD_EMPTY, "The clipboard is empty."},
    {EDIT_CANT_READ, "Can't read data."},
    {EDIT_LINE_TOO_LONG, "Cannot complete operation.  Maximum line length would be exceeded."},
    {EDIT_NO_MEMORY, "Out of memory."},
    {EDIT_END_OF_FILE, "End of file."},
    {EDIT_NO_SELECTION, "There is no selection."},
    {EDIT_TOP_OF_FILE, "Top of file."},
    {EDIT_NO_TEXT, "There is no text."},
    {EDIT_STREAM_ONLY, "Stream Only."},
    {EDIT_NOT_FOUND, "The string '%s' was not found."},
    {EDIT_FIND_FINISHED, "Finished searching for '%s'."},
    {EDIT_JOIN_LINE, "Join line."},
    {EDIT_DELETE_LINE, "Delete line."},
    {EDIT_NULLS_IN_FILE, "Nulls encounterd in file.  Use another editor to edit this file."},
    {EDIT_PATTERN_TOO_COMPLEX, "The pattern '%s' is too complex for a line searched."},
    {EDIT_MATCHES_REPLACED, "Matches replaced: %d."},
    {EDIT_LINES_MARKED, "Lines marked: %d."},
    {EDIT_TOO_MANY_LINES,
     "Cannot complete operation.  The file would have more than 134,217,727 lines, the most a file may "
     "have."},
    {EDIT_TEXT_SPACE_FULL,
     "Cannot complete operation.  The texts of the open files would take more than 4 GB, the most the editor "
     "holds."},
    {EDIT_FOLDER_READ_ONLY,
     "The folder %s takes no new file, and no copy of the file could be kept while it is written in place: "
     "it was not saved."},
    {EDIT_OLD_FILE_KEPT,
     "The file could not be written, nor its old text put back: the file as it was is kept in %s."},
    {EDIT_LINES_WRAPPED,
     "This file contains lines longer than the %d character maximum.\r\nThe lines will be wrapped."},
};

}  // namespace

const char* EditResultText(int id) {
  for (const IdText& t : kTexts) {
    if (t.id == id) return t.text;
  }
  // An id with no entry, EDIT_OK included, has no text.
  return nullptr;
}

namespace {

// One of the texts with its one conversion (%d or %s) filled in.
template <class T>
std::string EditResultFormat(int id, T value) {
  const char* text = EditResultText(id);
  // An unknown id or a failed format gives an empty string.
  if (text == nullptr) return std::string();
  // The first call only measures. For "Matches replaced: %d." with 12 it gives n = 21; the buffer
  // takes n + 1 bytes for the NUL, and resize then drops that NUL.
  int n = std::snprintf(nullptr, 0, text, value);
  if (n < 0) return std::string();
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), text, value);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

std::string EditGaveUpText(int done, long count, const char* pattern) {
  // The count is narrowed to int to match %d, and a null pattern is formatted as an empty string.
  return EditResultFormat(done, static_cast<int>(count)) + "\r\n" +
         EditResultFormat(EDIT_PATTERN_TOO_COMPLEX, pattern != nullptr ? pattern : "");
}
