/*
 * Tests ParseValueText, which turns gdb's printed value text into a ParsedValue tree of text and
 * named members. ValueShape flattens a tree back into one string, so each case states the expected
 * split as a single literal. Cases cover structs, arrays with "[i]" or "[i..j]" names, C++
 * container prints, arrays cut by the print limit through moreFrom, malformed texts that stay
 * whole, and a bound on nesting depth.
 */
#include <gtest/gtest.h>

#include <string>

#include "debugger/debuginfo/value_text_parse.h"

namespace {

// The value as one text: "text" or "text{name=...,name=...}".
std::string ValueShape(const ParsedValue& v) {
  std::string s = v.text;
  // A leaf is only its text; a value with members puts its text before the braces, e.g.
  // "std::vector of length 3, capacity 3{[0]=1,...}".
  if (v.members.empty()) return s;
  s += "{";
  for (size_t i = 0; i < v.members.size(); ++i)
    s += (i ? "," : "") + v.members[i].name + "=" + ValueShape(v.members[i].value);
  return s + "}";
}

TEST(ValueText, FormsBecomeValuesAndMembers) {
  struct Case {
    const char* text;
    const char* shape;
  };
  // Notable cases: "{}" gives the text "<empty>"; "[5: a = 1, b = 0]" gives "<undef>" with two
  // members; in "{1, 0 <repeats 28 times>, 5}" the run covers indices 1 through 28, so the 5 is
  // [29].
  const Case cases[] = {
      {"{a = 1, b = {c = 2, d = 3}}", "{a=1,b={c=2,d=3}}"},
      {"{1, 2, 3}", "{[0]=1,[1]=2,[2]=3}"},
      {"{}", "<empty>"},
      {"{1}", "{[0]=1}"},
      {"5 \"abc\"", "5 \"abc\""},
      {"\"a \\\"q\\\" b\"", "\"a \\\"q\\\" b\""},
      {"(char *) 0x1f", "(char *) 0x1f"},
      {"0x401136 (main+4)", "0x401136 (main+4)"},
      {"65 'A'", "65 'A'"},
      {"0x555555556004 \"r=%d\\n\"", "0x555555556004 \"r=%d\\n\""},
      {"1234:0010", "1234:0010"},
      {"-1.500000", "-1.500000"},
      {"<not defined>", "<not defined>"},
      {"RED", "RED"},
      {"true", "true"},
      {"blue", "blue"},
      {"beef", "beef"},
      {"[5: a = 1, b = 0]", "<undef>{a=1,b=0}"},
      {"{{x = 1}, {x = 2}}", "{[0]={x=1},[1]={x=2}}"},
      {"{s = \"a, b\", n = 2}", "{s=\"a, b\",n=2}"},
      // A run of equal elements counts them all: the next has its own index.
      {"{0 <repeats 16 times>}", "{[0..15]=0 <repeats 16 times>}"},
      {"{1, 0 <repeats 28 times>, 5}", "{[0]=1,[1..28]=0 <repeats 28 times>,[29]=5}"},
      {"{'a' <repeats 9 times>, \"bc\"...}", "{[0..8]='a' <repeats 9 times>,[9]=\"bc\"...}"},
      // What gdb prints of C++ values.
      {"std::vector of length 3, capacity 3 = {1, 2, 3}",
       "std::vector of length 3, capacity 3{[0]=1,[1]=2,[2]=3}"},
      {"std::vector of length 0, capacity 0", "std::vector of length 0, capacity 0"},
      {"{id = 1, items = std::vector of length 3, capacity 3 = {1, 2, 3}, name = \"hello\"}",
       "{id=1,items=std::vector of length 3, capacity 3{[0]=1,[1]=2,[2]=3},name=\"hello\"}"},
      {"std::vector of length 2, capacity 2 = {std::vector of length 1, capacity 1 = {5}, std::vector of "
       "length 0, capacity 0}",
       "std::vector of length 2, capacity 2{[0]=std::vector of length 1, capacity 1{[0]=5},[1]=std::vector "
       "of "
       "length 0, capacity 0}"},
      {"std::map with 2 elements = {[1] = 2, [3] = 4}", "std::map with 2 elements{[1]=2,[3]=4}"},
      {"std::unique_ptr<int> = {get() = 0x555555570f10}", "std::unique_ptr<int>{get()=0x555555570f10}"},
      {"{<Base> = {b = 1}, d = 2, static k = 5, buf = 'a' <repeats 12 times>, \"bc\\000\", e = std::vector "
       "of "
       "length 0, capacity 0}",
       "{<Base>={b=1},d=2,static k=5,buf='a' <repeats 12 times>, \"bc\\000\",e=std::vector of length 0, "
       "capacity 0}"},
      {"{\"x\", \"y, z\"}", "{[0]=\"x\",[1]=\"y, z\"}"},
      {"{<No data fields>}", "{<No data fields>}"},
      {"{int (int)} 0x555555555289 <sq(int)>", "{int (int)} 0x555555555289 <sq(int)>"},
      {"(int &) @0x7fffffffe3b0: 1", "(int &) @0x7fffffffe3b0: 1"},
      {"'\\000' <repeats 19 times>", "'\\000' <repeats 19 times>"},
      {"'a' <repeats 12 times>, \"bc\"", "'a' <repeats 12 times>, \"bc\""},
      {"<error: Cannot access memory at address 0x0>", "<error: Cannot access memory at address 0x0>"},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueShape(ParseValueText(c.text)), c.shape) << c.text;
}

// gdb's print limit cuts a long array: the elements it printed keep their
// indices and the value says where the rest begins.
TEST(ValueText, ACutArraySaysWhereItsRestBegins) {
  std::string text = "{";
  // Builds "{0, 1, ..., 199...}"; the "..." after the last element marks the cut, so moreFrom is
  // one past the last index, 200.
  for (int i = 0; i < 200; ++i) text += std::to_string(i) + (i + 1 < 200 ? ", " : "...}");
  ParsedValue v = ParseValueText(text.c_str());
  ASSERT_EQ(v.members.size(), 200u);
  EXPECT_EQ(v.members.back().name, "[199]");
  EXPECT_EQ(v.members.back().value.text, "199");
  EXPECT_EQ(v.moreFrom, 200);
  // An element range names its elements from its first index on.
  v = ParseValueText("{200, 0 <repeats 20 times>, 221...}", 200);
  ASSERT_EQ(v.members.size(), 3u);
  EXPECT_EQ(v.members[1].name, "[201..220]");
  EXPECT_EQ(v.members[2].name, "[221]");
  EXPECT_EQ(v.moreFrom, 222);
  EXPECT_EQ(ParseValueText("{1, 2}").moreFrom, -1);
  // A "..." after a string element marks a cut string, which leaves moreFrom at -1.
  EXPECT_EQ(ParseValueText("{\"ab\"...}").moreFrom, -1) << "a cut string is no cut array";
}

// Texts the reader cannot take apart show whole, as they came.
TEST(ValueText, UnreadableTextsShowAsTheyCame) {
  // Unbalanced braces, a missing separator or an open quote leave the text whole with no members.
  for (const char* text : {"%x", "{a = 1; b = 2", "{1 2, 3", "}{", "[1: a = 1; b = 0", "\"open"}) {
    const ParsedValue v = ParseValueText(text);
    EXPECT_EQ(v.text, text);
    EXPECT_TRUE(v.members.empty()) << text;
  }
  // Brackets that close inside still give members, whatever their text.
  EXPECT_EQ(ValueShape(ParseValueText("{a = 1; b = 2}")), "{a=1; b = 2}");
}

TEST(ValueText, DeepNestingShowsAsText) {
  constexpr int kDepth = 10000;
  const std::string text = std::string(kDepth, '{') + "1" + std::string(kDepth, '}');
  ParsedValue v = ParseValueText(text.c_str());
  int depth = 0;
  // Walks down the first-member chain; levels past kValueTextMaxDepth stay as text, so the count
  // stays at kValueTextMaxDepth + 1 or below even with 10000 levels.
  for (const ParsedValue* p = &v; !p->members.empty(); p = &p->members.front().value) ++depth;
  EXPECT_LE(depth, kValueTextMaxDepth + 1);
}

}  // namespace
