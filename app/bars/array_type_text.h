// What a watched array's type text tells of its length, as gdb's ptype
// writes it: "int [300]", "int [3][300]" (three rows of 300), "struct S
// {int a;int arr[300];}" (a member's declaration inside the body). A text
// that tells nothing gives -1 or "".
#pragma once

#include <string>

// The element count of an array type text (its outermost dimension), -1
// when the text is no array.
long long ArrayLengthOf(const std::string& typeText);
// The type text of an array's elements ("int [300]" of "int [3][300]"),
// "" when the text is no array.
std::string ElementTypeOf(const std::string& typeText);
// The type text of a member of a structure's type text ("int [300]" for
// "arr" of "struct S {int arr[300];}"), "" when the body declares no such
// member.
std::string MemberTypeOf(const std::string& ownerType, const std::string& member);
// The length gdb gives a container's value text ("std::vector of length
// 300, capacity 512"), -1 for another text.
long long ContainerLengthOf(const std::string& valueText);
