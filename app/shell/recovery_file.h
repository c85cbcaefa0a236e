// Recovery files: the text of a document or project that nobody could be
// asked about (the program ends by a signal), kept as "<name>.recovered"
// beside its file, or "<name>.recovered-2" and so on when that name is
// taken: an existing file is never replaced. Where the file's own folder
// cannot take it, or the document has no file yet, it goes into the
// settings folder's "Recovered" folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

constexpr const char* kRecoveredFolderName = "Recovered";

// True when anything (a file, folder, link, even a dangling one) has this name.
bool PathTaken(const std::string& path);

// The settings folder's folder for recovery files.
std::string RecoveredFolderIn(const std::string& settingsFolder);

// Told the path of a recovery file before it is written, so that a list
// naming it is on disk before the file is: a file that is there at all is
// whole (the save is atomic), and a name whose file never came is skipped.
using RecoveryAnnounce = std::function<void(const std::string& path)>;

// Writes `bytes` for `original` (a path, or a bare title for a document
// without a file) through the atomic save, beside it or else in
// `fallbackFolder` (made when missing). The path written; "" with the
// reason in `error` when neither place took it.
std::string WriteRecoveryFile(const std::string& original, std::string_view bytes,
                              const std::string& fallbackFolder, std::string* error = nullptr,
                              const RecoveryAnnounce& announce = {});
