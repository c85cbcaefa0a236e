/*
 * Reads gdb ptype text by hand. FirstDimension finds the first "[" outside braces, DimensionAt
 * reads the decimal count inside it, and DeclarationsOf splits a structure body at its top-level
 * semicolons. ArrayLengthOf and ElementTypeOf combine the first two. MemberTypeOf uses the third
 * to find a member's declaration and drop its name, and ContainerLengthOf reads the number after "
 * of length ".
 */
#include "app/bars/array_type_text.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace {

bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Where the first "[" outside braces stands, npos when none.
size_t FirstDimension(const std::string& type) {
  int depth = 0;
  for (size_t i = 0; i < type.size(); ++i) {
    if (type[i] == '{') ++depth;
    if (type[i] == '}') --depth;
    // Brackets inside a body are skipped, so "struct S {int a[3];} [2]" gives the "[" before 2.
    if (type[i] == '[' && depth == 0) return i;
  }
  return std::string::npos;
}

// "[N]" at `open`: N, and where the group ends; -1 for another text.
long long DimensionAt(const std::string& type, size_t open, size_t* end) {
  const size_t close = type.find(']', open);
  // Empty brackets "[]", a missing "]" or any non-digit inside give -1.
  if (close == std::string::npos || close == open + 1) return -1;
  for (size_t i = open + 1; i < close; ++i)
    if (!std::isdigit(static_cast<unsigned char>(type[i]))) return -1;
  *end = close + 1;
  return std::strtoll(type.c_str() + open + 1, nullptr, 10);
}

// The declarations of a structure's body, split at its own ";".
std::vector<std::string> DeclarationsOf(const std::string& ownerType) {
  std::vector<std::string> out;
  const size_t body = ownerType.find('{');
  if (body == std::string::npos) return out;
  int depth = 0;
  size_t start = body + 1;
  for (size_t i = body + 1; i < ownerType.size(); ++i) {
    const char c = ownerType[i];
    if (c == '{') ++depth;
    // The brace that closes the body itself ends the scan; inner braces only change depth.
    if (c == '}' && depth-- == 0) break;
    if (c == ';' && depth == 0) {
      out.push_back(ownerType.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

}  // namespace

long long ArrayLengthOf(const std::string& typeText) {
  const size_t open = FirstDimension(typeText);
  size_t end = 0;
  return open == std::string::npos ? -1 : DimensionAt(typeText, open, &end);
}

std::string ElementTypeOf(const std::string& typeText) {
  const size_t open = FirstDimension(typeText);
  size_t end = 0;
  if (open == std::string::npos || DimensionAt(typeText, open, &end) < 0) return "";
  // Cutting out the first group keeps the rest: "int [3][300]" gives "int " + "[300]".
  return typeText.substr(0, open) + typeText.substr(end);
}

std::string MemberTypeOf(const std::string& ownerType, const std::string& member) {
  if (member.empty()) return "";
  for (const std::string& declaration : DeclarationsOf(ownerType)) {
    // The declarator follows a nested body, if any: "struct {int x;} inner".
    const size_t from = declaration.rfind('}');
    for (size_t at = declaration.find(member, from == std::string::npos ? 0 : from); at != std::string::npos;
         at = declaration.find(member, at + 1)) {
      const size_t after = at + member.size();
      const bool wordStart = at == 0 || !IsNamePart(declaration[at - 1]);
      // The name must end the declaration or run straight into "[", so "arr" does not match inside
      // "arr2". For example, "int arr[300]" leaves "int [300]".
      const bool wordEnd = after == declaration.size() || declaration[after] == '[';
      if (wordStart && wordEnd) return declaration.substr(0, at) + declaration.substr(after);
    }
  }
  return "";
}

long long ContainerLengthOf(const std::string& valueText) {
  static const std::string kLength = " of length ";
  const size_t at = valueText.find(kLength);
  // A " of length " that comes after a "{" is ignored, so only a phrase before any brace counts.
  if (at == std::string::npos || valueText.find('{') < at) return -1;
  const char* digits = valueText.c_str() + at + kLength.size();
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return -1;
  return std::strtoll(digits, nullptr, 10);
}
