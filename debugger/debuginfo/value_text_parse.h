// Reading a value text of a watch (from the debug information or from
// gdb) into what the watch windows show: the text of the Value column and,
// for structures, arrays and bit fields, named members with their own
// values. A value is cut from the text by its brackets and quotes (a ','
// or a closing bracket outside them ends it):
//
//   {a = 1, b = {c = 2}}      a structure: members "a", "b"; Value ""
//   {1, 2, 3}                 an array: members "[0]".."[2]"; Value ""
//   {0 <repeats 16 times>, 5} a run counts its elements: "[0..15]", "[16]"
//   {0, 1, 2...}              cut by gdb: "[0]".."[2]", and moreFrom 3
//   std::vector of length 3, capacity 3 = {1, 2, 3}
//                             a text before " = {": the Value, and the
//                             braces' members
//   {[1] = 2, <Base> = {..}}  any text before a " = " names a member
//   {}                        "<empty>"
//   [5: a = 1, b = 0]         a bit field: members; Value "<undef>"
//   anything else             the Value as written: a number, a string,
//                             a cast, a marker, a name, a function
//                             ({int (int)} 0x1136 <sq(int)>), text the
//                             reader does not know
//
// Nothing is refused: a text the reader cannot take apart shows whole.
#pragma once

#include <string>
#include <vector>

struct ParsedMember;

struct ParsedValue {
  std::string text = "<undef>";  // the Value column
  std::vector<ParsedMember> members;
  // An array gdb cut at its print limit: the index of its first element
  // not shown (-1: nothing left out).
  long long moreFrom = -1;
};

struct ParsedMember {
  std::string name;
  ParsedValue value;
};

// Nesting deeper than this shows as text.
constexpr int kValueTextMaxDepth = 64;

// `firstIndex`: the index of an array's first element (an element range
// "a[200]@100" starts at 200).
ParsedValue ParseValueText(const char* text, long long firstIndex = 0);
