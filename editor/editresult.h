// Results of the edit buffer's operations: 0 or a string-table id. File
// operations may return a Windows error code instead.
#pragma once

#include <string>

enum EditResult {
  EDIT_OK = 0,
  EDIT_READ_ONLY = 22575,            // "The file is read only."
  EDIT_CLIPBOARD_EMPTY = 22576,      // "The clipboard is empty."
  EDIT_CANT_READ = 22577,            // "Can't read data."
  EDIT_LINE_TOO_LONG = 22578,        // "... Maximum line length would be exceeded."
  EDIT_NO_MEMORY = 22579,            // "Out of memory."
  EDIT_END_OF_FILE = 22580,          // "End of file."
  EDIT_NO_SELECTION = 22581,         // "There is no selection."
  EDIT_TOP_OF_FILE = 22583,          // "Top of file."
  EDIT_NO_TEXT = 22584,              // "There is no text."
  EDIT_STREAM_ONLY = 22585,          // "Stream Only."
  EDIT_NOT_FOUND = 22586,            // "The string '%s' was not found."
  EDIT_FIND_FINISHED = 22588,        // "Finished searching for '%s'."
  EDIT_JOIN_LINE = 22589,            // "Join line."
  EDIT_DELETE_LINE = 22590,          // "Delete line."
  EDIT_NULLS_IN_FILE = 22609,        // "Nulls encounterd in file. ..."
  EDIT_LINES_WRAPPED = 22610,        // "This file contains lines longer than ..."
  EDIT_PATTERN_TOO_COMPLEX = 22611,  // "The pattern '%s' is too complex for a line searched."
  EDIT_MATCHES_REPLACED = 22612,     // "Matches replaced: %d."
  EDIT_LINES_MARKED = 22613,         // "Lines marked: %d."
  EDIT_TOO_MANY_LINES = 22614,       // "... the most lines a file may have."
  EDIT_TEXT_SPACE_FULL = 22615,      // "... the most text the editor holds."
  EDIT_FOLDER_READ_ONLY = 22616,     // the folder takes no new file and no copy could be kept
  EDIT_OLD_FILE_KEPT = 22617,        // the write failed, the old bytes are in the copy named by %s
};

// The message text of an id (the string table's text), or null.
const char* EditResultText(int id);

// The message of a search that gave up on a line after it did some work:
// what it did (`done`, EDIT_MATCHES_REPLACED or EDIT_LINES_MARKED, with
// its count) on the first line, EDIT_PATTERN_TOO_COMPLEX for the pattern
// on the second.
std::string EditGaveUpText(int done, long count, const char* pattern);

// Limits of the text.
constexpr int kMaxLineColumns = 16384;  // widest line in display columns
constexpr int kReadChunk = 32767;       // bytes asked for by one file read
