// Which names a Borland-style ".mak" file and its "objects" response file
// can carry. Their make, linker and shell quoting cannot be relied on, so
// a name with any character they could read as syntax is refused rather
// than written.
#pragma once

#include <string>

// What a "\" in a name is: a folder separator in an entry of a stored
// project, part of a file's own name in a path the file system gave.
enum class BackslashIn { kStoredEntry, kFileSystemPath };

// Why such a makefile cannot carry the name ("contains a blank", "starts
// with a dash"), or empty when it can.
std::string BorlandNameProblem(const std::string& name, BackslashIn backslash);

// What is refused: a file of the project, a new project's name, or the
// program (EXE) a build makes.
enum class RefusedName { kFile, kProject, kProgram };

// The message that refuses the name for the problem.
std::string BorlandNameMessage(RefusedName what, const std::string& name, const std::string& problem);
