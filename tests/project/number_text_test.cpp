// The one rule by which the debugger's number fields take or refuse text.
#include <gtest/gtest.h>

#include <string>

#include "project/number_text.h"

namespace {

// Short names for the three kinds keep each row of the table below on one line; kNot and kTooLarge
// are the two ways a text is refused.
constexpr NumberTextKind kNumber = NumberTextKind::kNumber, kNot = NumberTextKind::kNotANumber,
                         kTooLarge = NumberTextKind::kTooLarge;

// One row: the text given to ReadNumberText, the kind it must read as, and the value, which is
// compared only when the kind is kNumber.
struct NumberCase {
  const char* text;
  NumberTextKind kind;
  uint64_t value;
};

class ReadNumberTextTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTextTest, ReadsTheWholeTextOrNothing) {
  const NumberTextValue read = ReadNumberText(GetParam().text);
  // The text is streamed between quotes so a failing row such as " 12 " shows its blanks. Refused
  // rows carry 0 as a value that is never checked.
  EXPECT_EQ(read.kind, GetParam().kind) << '"' << GetParam().text << '"';
  if (GetParam().kind == kNumber) {
    EXPECT_EQ(read.value, GetParam().value) << '"' << GetParam().text << '"';
  }
}

// Legend: text, what it reads as, its value when a number.
INSTANTIATE_TEST_SUITE_P(Texts, ReadNumberTextTest,
                         testing::Values(NumberCase{"10", kNumber, 10}, NumberCase{"10h", kNumber, 16},
                                         NumberCase{"0x1F", kNumber, 31}, NumberCase{"$1F", kNumber, 31},
                                         NumberCase{"1Fh", kNumber, 31}, NumberCase{"ah", kNumber, 10},
                                         NumberCase{"0X1F", kNumber, 31}, NumberCase{"1FH", kNumber, 31},
                                         NumberCase{" 12 ", kNumber, 12}, NumberCase{"0", kNumber, 0},
                                         // the form a port read shows, both parts agreeing
                                         NumberCase{"63 (003fh)", kNumber, 63},
                                         NumberCase{"30 (001eh)", kNumber, 30},
                                         NumberCase{"64 (003fh)", kNot, 0},
                                         // 64 bits whole, not cut to 32
                                         NumberCase{"0x100000005", kNumber, 0x100000005ull},
                                         NumberCase{"9007199254740993", kNumber, 9007199254740993ull},
                                         NumberCase{"18446744073709551615", kNumber, UINT64_MAX},
                                         NumberCase{"18446744073709551616", kTooLarge, 0},
                                         NumberCase{"0x10000000000000000", kTooLarge, 0},
                                         // a letter without a hex marker is no digit
                                         NumberCase{"1F", kNot, 0}, NumberCase{"3a", kNot, 0},
                                         NumberCase{"3f8", kNot, 0}, NumberCase{"12z4", kNot, 0},
                                         NumberCase{"0x10 and more", kNot, 0}, NumberCase{"0x1G", kNot, 0},
                                         NumberCase{"", kNot, 0}, NumberCase{"0x", kNot, 0},
                                         NumberCase{"$", kNot, 0}, NumberCase{"h", kNot, 0},
                                         NumberCase{"-5", kNot, 0}, NumberCase{"1 2", kNot, 0}));

// A null pointer is refused as no number, the same as the empty text, rather than read as zero.
TEST(ReadNumberText, NullTextIsNoNumber) { EXPECT_EQ(ReadNumberText(nullptr).kind, kNot); }

// "0x" plus 70000 zeros plus "2A" is 70004 characters, more than 65535, so a length or index kept
// in 16 bits would wrap. The leading zeros add nothing, so the value is 0x2A, which is 42.
TEST(ReadNumberText, ReadsTextsLongerThanASixteenBitIndex) {
  const std::string text = "0x" + std::string(70000, '0') + "2A";
  EXPECT_EQ(ReadNumberText(text.c_str()).value, 42u);
}

// An empty message means the field takes the text. Otherwise the message quotes the text and says
// either that it is no number or that it is too large, giving the range 0 to max in decimal and
// hex. "99999999999999999999" overflows 64 bits yet gets the same too-large message as "300" above
// 0xFF, and "3fh" reads as 63, within 255.
TEST(NumberFieldProblem, SaysWhyAFieldRefusesAText) {
  // Legend: text, the field's largest value, what the field takes, the message.
  const struct {
    const char* text;
    uint64_t max;
    // Words for what the field holds, placed in the too-large message just before "takes".
    const char* takes;
    const char* message;
  } kCases[] = {
      {"1F", 0xFF, "a byte", "\"1F\" is not a number."},
      {"300", 0xFF, "a byte", "\"300\" is too large: a byte takes 0 to 255 (0xFF)."},
      {"0x10000", 0xFFFF, "a port address",
       "\"0x10000\" is too large: a port address takes 0 to 65535 (0xFFFF)."},
      {"99999999999999999999", 0xFF, "a byte",
       "\"99999999999999999999\" is too large: a byte takes 0 to 255 (0xFF)."},
      {"255", 0xFF, "a byte", ""},
      {"3fh", 0xFF, "a byte", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(NumberFieldProblem(c.text, c.max, c.takes), c.message) << c.text;
}

}  // namespace
