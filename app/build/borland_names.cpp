/*
 * Checks whether a Borland-style makefile could misread a name, and builds the message that
 * refuses it. BorlandNameProblem first asks make_words for characters make cannot hold at all. It
 * then walks the name component by component, and the first hit wins. A separator starts a new
 * component, a leading dash or tilde is refused only at a component's start, and the syntax table
 * applies everywhere. BorlandNameMessage turns that problem into a sentence about a file, a
 * project or a program.
 */
#include "app/build/borland_names.h"

#include "app/build/make_words.h"

namespace {

// Legend: a character a Borland-style makefile, response file or the
// commands made from them could read as syntax, and its name in messages.
struct SyntaxCharacter {
  char c;
  const char* name;
};
constexpr SyntaxCharacter kSyntaxCharacters[] = {
    {' ', "a blank"},
    {'$', "a dollar sign"},
    {'#', "a hash sign"},
    {'%', "a percent sign"},
    {';', "a semicolon"},
    {':', "a colon"},
    {',', "a comma"},
    {'+', "a plus sign"},
    {'=', "an equals sign"},
    {'\'', "a single quote"},
    {'"', "a double quote"},
    {'`', "a backtick"},
    {'&', "an ampersand"},
    {'|', "a vertical bar"},
    {'<', "a less-than sign"},
    {'>', "a greater-than sign"},
    {'(', "an opening parenthesis"},
    {')', "a closing parenthesis"},
    {'[', "an opening bracket"},
    {']', "a closing bracket"},
    {'{', "an opening brace"},
    {'}', "a closing brace"},
    {'*', "an asterisk"},
    {'?', "a question mark"},
    {'!', "an exclamation mark"},
    {'^', "a caret"},
    {'@', "an at sign"},
};

// Legend: a character that starts an option, a response file or a home
// folder when a name component begins with it.
constexpr SyntaxCharacter kLeadingCharacters[] = {
    {'-', "a dash"},
    {'~', "a tilde"},
};

const char* SyntaxCharacterName(char c) {
  for (const SyntaxCharacter& s : kSyntaxCharacters)
    if (s.c == c) return s.name;
  return nullptr;
}

const char* LeadingCharacterName(char c) {
  for (const SyntaxCharacter& s : kLeadingCharacters)
    if (s.c == c) return s.name;
  return nullptr;
}

// A slash always separates. A backslash separates only in a stored entry; in a file-system path it
// reaches the backslash check below and is refused.
bool IsSeparator(char c, BackslashIn backslash) {
  return c == '/' || (c == '\\' && backslash == BackslashIn::kStoredEntry);
}

}  // namespace

std::string BorlandNameProblem(const std::string& name, BackslashIn backslash) {
  if (const char* control = UnusableMakeCharacter(name)) return std::string("contains ") + control;
  bool componentStart = true;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (IsSeparator(c, backslash)) {
      componentStart = true;
      continue;
    }
    // Example: for "src/-a.c" the dash at i = 4 follows a separator and gives "has a dash at the
    // start of a folder or file name". For "-a.c" the dash is at i = 0 and gives "starts with a
    // dash".
    if (componentStart)
      if (const char* leading = LeadingCharacterName(c))
        return i == 0 ? std::string("starts with ") + leading
                      : std::string("has ") + leading + " at the start of a folder or file name";
    componentStart = false;
    if (c == '\\') return "contains a backslash";
    if (const char* syntax = SyntaxCharacterName(c)) return std::string("contains ") + syntax;
  }
  return "";
}

std::string BorlandNameMessage(RefusedName what, const std::string& name, const std::string& problem) {
  // Legend: what is refused -> the message's subject and what cannot be.
  struct Subject {
    RefusedName what;
    const char* noun;
    const char* refused;
  };
  constexpr Subject kSubjects[] = {
      {RefusedName::kFile, "The file", "part of this project"},
      {RefusedName::kProject, "The project", "created"},
      {RefusedName::kProgram, "The program", "built"},
  };
  // Falls back to the first entry, a file, when what matches no entry.
  const Subject* subject = &kSubjects[0];
  for (const Subject& s : kSubjects)
    if (s.what == what) subject = &s;
  std::string shown;
  // Control characters and DEL show as "?", so a name refused for one of them still reads cleanly
  // in the message.
  for (char c : name) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return std::string(subject->noun) + " \"" + shown + "\" cannot be " + subject->refused + ": its name " +
         problem + ", which a Borland-style makefile cannot hold.";
}
