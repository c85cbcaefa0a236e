// Where a stop location may make its file: a missing file of a stop is
// made empty so that the stop shows in an editor, but only inside the
// project's folder (and the folders below it). A stop elsewhere never
// makes a file.
#pragma once

#include <string>

// True when `path` (absolute, or relative to the current folder) lies in
// `projectDir` or below it; false without a project folder.
bool StopFileMayBeMade(const char* projectDir, const std::string& path);

// The Debug pane's line for a stop in a file that does not exist and may
// not be made.
std::string MissingStopFileText(const std::string& path, int line);
