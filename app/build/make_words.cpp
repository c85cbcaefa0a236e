/*
 * Checks whether a project's file names can go into a makefile at all, and rewrites names and
 * texts so that make and the shell read them literally. The checks return pointers to fixed
 * phrases, or to a per-thread buffer for unnamed control characters, and UnusableNameMessage tells
 * which phrase it got by comparing those pointers. The writers escape by context: MakeNameValue
 * for ":=" values used in rules, ShellWord for shell quoting, and RecipeText and AssignedText for
 * "$" and "#".
 */
#include "app/build/make_words.h"

#include <cstdio>
#include <cstring>

namespace {

// Control characters by name; the rest are shown by their code.
struct CharacterName {
  char c;
  const char* name;
};
constexpr CharacterName kCharacterNames[] = {
    {'\n', "a line feed"},
    {'\r', "a carriage return"},
    {'\t', "a tab"},
};

constexpr const char* kBackslash = "a backslash";
// make reads a word "archive(member)" as a member of a library archive.
constexpr const char* kClosingParenthesis = "a \")\" at its end";

// DEL (0x7F) counts along with 0x00 to 0x1F; bytes of 0x80 and up never do, so UTF-8 names pass.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Characters that make reads in a name: escaped by a backslash in a ":="
// value that stands as a target or prerequisite.
constexpr const char* kMakeEscapedInTarget = " ;:%*?[]";
constexpr const char* kMakeEscapedInPrerequisite = " ;:|*?[]";
// Characters the shell takes as they are.
constexpr const char* kShellPlain = "._-+/,=@%:";

bool IsAsciiAlnum(unsigned char c) {
  // OR-ing 0x20 folds "A"-"Z" onto "a"-"z", so one range test covers both cases.
  return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

}  // namespace

const char* UnusableMakeCharacter(const std::string& name) {
  for (char c : name) {
    if (!IsControl(static_cast<unsigned char>(c))) continue;
    for (const CharacterName& n : kCharacterNames)
      if (n.c == c) return n.name;
    // The thread_local buffer keeps the text alive after return; the next call on the same thread
    // overwrites it, e.g. 0x01 gives "the control character 0x01".
    static thread_local char code[32];
    std::snprintf(code, sizeof code, "the control character 0x%02X", static_cast<unsigned char>(c));
    return code;
  }
  return nullptr;
}

bool EndsAsArchiveMember(const std::string& name) { return !name.empty() && name.back() == ')'; }

const char* UnusableProjectCharacter(const std::string& path) {
  if (const char* c = UnusableMakeCharacter(path)) return c;
  if (EndsAsArchiveMember(path)) return kClosingParenthesis;
  // Only the part after the last "/" is searched; without a "/", rfind gives npos and npos + 1
  // wraps to 0, so the whole name is searched: "a\b/c" passes, "dir/x\y" is refused.
  return path.find('\\', path.rfind('/') + 1) == std::string::npos ? nullptr : kBackslash;
}

std::string UnusableNameMessage(const std::string& path) {
  const char* c = UnusableProjectCharacter(path);
  if (!c) return "";
  std::string shown;
  for (char ch : path) shown += IsControl(static_cast<unsigned char>(ch)) ? '?' : ch;
  // Pointer equality holds because UnusableProjectCharacter returns these very constants; any
  // other pointer is a makefile-character phrase.
  const char* why = c == kBackslash            ? "which this program reads as a folder separator"
                    : c == kClosingParenthesis ? "which make reads as a member of a library archive"
                                               : "which a makefile cannot hold";
  return "The file \"" + shown + "\" cannot be part of a project: its name contains " + c + ", " + why + ".";
}

bool IsPlainMakeName(const std::string& name) {
  if (name.empty()) return false;
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (!IsAsciiAlnum(c) && c < 0x80 && !std::strchr("._-+/,@", ch)) return false;
  }
  return true;
}

std::string MakeNameValue(const std::string& name, MakeNameUse use) {
  const char* escaped = use == MakeNameUse::kTarget ? kMakeEscapedInTarget : kMakeEscapedInPrerequisite;
  // A "~" at the start would be the home folder.
  std::string out = !name.empty() && name[0] == '~' ? "./" : "";
  for (char c : name) {
    if (c == '$')
      out += "$$";
    else if (c == '#' || std::strchr(escaped, c))
      out.append(1, '\\').append(1, c);
    else
      out += c;
  }
  return out;
}

std::string ShellWord(const std::string& name) {
  std::string word = !name.empty() && name[0] == '-' ? "./" + name : name;
  // An empty name is never plain, so it comes out as the quoted empty word ''.
  bool plain = !word.empty();
  for (char ch : word) {
    auto c = static_cast<unsigned char>(ch);
    if (!IsAsciiAlnum(c) && c < 0x80 && !std::strchr(kShellPlain, ch)) plain = false;
  }
  if (plain) return word;
  std::string out = "'";
  for (char c : word) {
    // Inside single quotes only the quote itself is special, so it is closed, escaped and
    // reopened: it's gives 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::string RecipeText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

std::string AssignedText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '$') out += '$';
    // Example: "a#b$" becomes "a\#b$$".
    if (c == '#') out += '\\';
    out += c;
  }
  // A backslash at the line's end would join the next line.
  if (!out.empty() && out.back() == '\\') out += ' ';
  return out;
}
