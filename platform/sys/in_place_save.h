// Saving a file in place, for a file that may be written in a folder that
// takes no new file (the atomic save needs one beside it): the old bytes
// go to a copy in the safety folder first, synced, the file is rewritten
// and synced, and only then the copy is removed. A write that fails puts
// the old bytes back; when that fails too the copy stays for the person.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Where the copies are kept (made when missing); empty: no save in place.
void SetSafetyCopyFolder(std::string folder);
std::string SafetyCopyFolder();

// Whether a save of `path` that could not create its file beside it
// (`openErrno`, the atomic writer's error) may be made in place: the
// folder refused a new file (EACCES, EPERM) and the file itself is a
// regular file this process may write.
bool FolderRefusesOnlyNewFiles(const std::string& path, int openErrno);

enum class InPlaceResult {
  kSaved,
  kNoCopy,       // no copy could be kept (no safety folder, or it refused): the file is untouched
  kWriteFailed,  // the write failed; the old bytes are back (or in the kept copy, `keptCopy`)
};

// Writes `bytes` over the file at `path` as described above. On failure
// `errnoOut` gets the errno and `keptCopy` the copy's path when it stays.
InPlaceResult ReplaceFileInPlace(const std::string& path, std::string_view bytes, int* errnoOut = nullptr,
                                 std::string* keptCopy = nullptr);

}  // namespace plat
