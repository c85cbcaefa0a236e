// How names and texts of a project are written into a GNU makefile and the
// shell commands of its recipes, so that make and the shell see each name
// as exactly one word and run nothing that a name holds.
#pragma once

#include <string>

// The name of the first character that no makefile can hold ("a line
// feed", "a tab", ...), or null when make can take the name.
const char* UnusableMakeCharacter(const std::string& name);

// True when the name ends in ")": make reads "name(member)" as a member of
// a library archive, so such a file could never be built or linked.
bool EndsAsArchiveMember(const std::string& name);

// The name of the first character that a project cannot carry in the path
// of one of its files: one that no makefile can hold, a ")" at its end, or
// a backslash in the file's own name (paths take it for a folder
// separator). Null when the project can take the path.
const char* UnusableProjectCharacter(const std::string& path);

// The message that refuses a file whose path a project cannot carry.
std::string UnusableNameMessage(const std::string& path);

// True when the name can stand as it is in a rule (target or
// prerequisite): letters, digits, non-ASCII bytes and "._-+/,=@".
bool IsPlainMakeName(const std::string& name);

// Where a name stands in a rule: make reads "%" in targets and "|" in
// prerequisites, and a backslash before either elsewhere stays in the name.
enum class MakeNameUse { kTarget, kPrerequisite };

// The name as the value of a ":=" assignment whose expansion, used as a
// target or a prerequisite, is the one file of that name.
std::string MakeNameValue(const std::string& name, MakeNameUse use);

// One shell word for the name: as it is when it needs no quoting, else in
// single quotes; a name that starts with "-" gets "./" in front, so that
// no tool takes it for an option.
std::string ShellWord(const std::string& name);

// Text in a recipe line: make expands nothing of it ("$" as "$$").
std::string RecipeText(const std::string& text);

// Text as the value of a "=" assignment: make expands nothing of it and
// the line keeps its "#".
std::string AssignedText(const std::string& text);
