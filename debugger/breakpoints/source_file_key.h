// One spelling for every way a source file's path is written: a path
// relative to the project folder (as the project stores it) or absolute,
// with "\" or "/", "." and ".." parts, or through a symbolic link.
#pragma once

#include <string>
#include <string_view>

// The path made absolute against the project folder (the current folder
// without a project), cleaned, and with symbolic links resolved when the
// file exists. Letter case counts, as the file system reads names.
std::string SourceFileKey(std::string_view path);

// True when both paths name the same source file by SourceFileKey.
bool SameSourceFile(std::string_view a, std::string_view b);
