// The syntax pass, one line at a time: every command shape and its errors.
#include <string>

#include "a_qjx/ins_texts.h"
#include "tests/a_qjx_ins/ins_fixture.h"

namespace {

// One row of the table: an input line and what the syntax-only run must report for it. The rows
// use result 0 for accepted lines, 1 for refused ones and 2 for the one line that is reported as
// skipped.
struct SyntaxCase {
  const char* line;
  int16_t result;
  // Can be set while result stays 0. The TIMEOUT=1A row has result 0 and kInsSyntaxError, so it
  // fails the run without refusing the line.
  WORD errorCode;
  // A null help is not compared, in the same way as a null text.
  const char* help;
  const char* text;  // null: not looked at
};

// Short name for the generic parameter-error text, which most refused rows expect.
const char* const kErr = ins::kParameterError;

// Rows are grouped by command, and each group's comment gives the command's shape. Some rows pin
// down the edges. A line counts as a comment only when it starts with an apostrophe or semicolon
// after blanks; a semicolon later in the line is just another token. Keywords match in any case.
// Q2, Q6, Q7 and Q8 prefixes are accepted here, but Q5 and unknown words get kNoKeyword with the
// overview help. Numbers are hex and are refused one past their width, for example 10000 for a
// four-digit field.
const SyntaxCase kCases[] = {
    // Empty lines, comments, keywords.
    {"", 0, 0, ins::kCommandOverview, ""},
    {"   ' Q8PROC 1 2", 0, 0, ins::kCommentHelp, ""},
    {"; Q8PROC 1", 0, 0, ins::kCommentHelp, ""},
    {"Q8PROC 1 2 ; not a comment", 1, kInsSyntaxError, ins::kProcHelp, kErr},
    {"q2proc 1 2", 0, 0, ins::kProcHelp, nullptr},
    {"LINKTIME 12:00 whatever", 0, 0, nullptr, nullptr},
    {"INSTALL PROG", 1, kInsSyntaxError, ins::kCommandOverview, ins::kNoKeyword},
    {"Q5DEVICE 1", 1, kInsSyntaxError, ins::kCommandOverview, ins::kNoKeyword},
    // QxDEVICE adr [TIMEOUT=time] [RESET osname]
    {"Q8DEVICE 1", 0, 0, ins::kDeviceHelp, nullptr},
    {"Q8DEVICE", 1, kInsSyntaxError, ins::kDeviceHelp, kErr},
    {"Q8DEVICE 12345", 1, kInsSyntaxError, ins::kDeviceHelp, kErr},
    {"Q8DEVICE 3G0", 1, kInsSyntaxError, ins::kDeviceHelp, kErr},
    {"Q7DEVICE 300 TIMEOUT=20", 0, 0, ins::kDeviceHelp, nullptr},
    {"Q6DEVICE 2 RESET", 0, 0, ins::kDeviceHelp, nullptr},
    {"Q2DEVICE 1 TIMEOUT=20 RESET", 0, 0, ins::kDeviceHelp, nullptr},
    {"Q8DEVICE 1 RESET QJ8-OS.10R", 0, 0, ins::kDeviceHelp, nullptr},
    {"Q8DEVICE 1 TIMEOUT=5 RESET QJ8-OS.10R", 0, 0, ins::kDeviceHelp, nullptr},
    {"Q8DEVICE 1 RESET QJ8-OS.10R MORE", 1, kInsSyntaxError, ins::kDeviceHelp, kErr},
    {"Q8DEVICE 1 BOOT", 1, kInsSyntaxError, ins::kDeviceHelp, kErr},
    {"Q8DEVICE 1 TIMEOUT=5 TIMEOUT=6", 1, kInsSyntaxError, ins::kDeviceHelp, kErr},
    // A time-out that is not decimal fails the run but not the line.
    {"Q8DEVICE 1 TIMEOUT=1A", 0, kInsSyntaxError, ins::kDeviceHelp, nullptr},
    // QxINST filename number task interrupt datasize flags
    {"Q8INST PROG.EXE 100 10 0 0 1180", 0, 0, ins::kInstHelp, nullptr},
    {"Q8INST PROG.EXE FFFF 3FF FF FFFFFF FFFFFFFF", 0, 0, ins::kInstHelp, nullptr},
    {"Q8INST PROG.EXE 100 10 0 0", 1, kInsSyntaxError, ins::kInstHelp, kErr},
    {"Q8INST PROG.EXE 100 10 0 0 1180 7", 1, kInsSyntaxError, ins::kInstHelp, kErr},
    {"Q8INST PROG.EXE 10000 10 0 0 1180", 1, kInsSyntaxError, ins::kInstHelp, kErr},
    {"Q8INST PROG.EXE 100 10 100 0 1180", 1, kInsSyntaxError, ins::kInstHelp, kErr},
    {"Q8INST PROG.EXE 100 10 0 1000000 1180", 1, kInsSyntaxError, ins::kInstHelp, kErr},
    {"Q8INST PROG.EXE 100 10 0 0 100000000", 1, kInsSyntaxError, ins::kInstHelp, kErr},
    // QxPAR task start b1 ... bm
    {"Q8PAR 10 0 1 2 FF", 0, 0, ins::kParHelp, nullptr},
    {"Q8PAR 10 0", 1, kInsSyntaxError, ins::kParHelp, kErr},
    {"Q8PAR 10 0 100", 1, kInsSyntaxError, ins::kParHelp, kErr},
    {"Q8PAR 10 0 1 XY 2", 1, kInsSyntaxError, ins::kParHelp, kErr},
    {"Q8PAR 10000 0 1", 1, kInsSyntaxError, ins::kParHelp, kErr},
    {"Q8PAR 10 FFFF 1", 0, 0, ins::kParHelp, nullptr},
    {"Q8PAR 10 FFFF 1 2", 1, kInsSyntaxError, ins::kParHelp, kErr},  // would wrap to byte 0
    // QxPROC task procnr
    {"Q6PROC 10 2", 0, 0, ins::kProcHelp, nullptr},
    {"Q6PROC 10", 1, kInsSyntaxError, ins::kProcHelp, kErr},
    {"Q6PROC 10 12345", 1, kInsSyntaxError, ins::kProcHelp, kErr},
    // QxFUNC task funcnr [p1] ... [pn]
    {"Q7FUNC 10 2", 0, 0, ins::kFuncHelp, nullptr},
    {"Q7FUNC 10 2 1 22 XYZ", 0, 0, ins::kFuncHelp, nullptr},  // parameters are taken as written
    {"Q7FUNC 10", 1, kInsSyntaxError, ins::kFuncHelp, kErr},
    {"Q7FUNC 10 G", 1, kInsSyntaxError, ins::kFuncHelp, kErr},
    // QxCMD code format [length word] [count word] [data]
    {"Q8CMD 00 20", 0, 0, ins::kCmdHelp, nullptr},
    {"Q8CMD 0 0", 0, 0, ins::kCmdHelp, nullptr},
    {"Q8CMD 00 02 AA BB", 0, 0, ins::kCmdHelp, nullptr},
    {"Q8CMD 00 02 AA", 1, kInsSyntaxError, ins::kCmdHelp, kErr},
    {"Q8CMD 00 02 AA BB CC", 1, kInsSyntaxError, ins::kCmdHelp, kErr},
    {"Q8CMD 00 0B 1 2 3 4 5 6 7 8 9 A B", 0, 0, ins::kCmdHelp, nullptr},
    {"Q8CMD 00 0C", 0, 0, ins::kCmdHelp, nullptr},
    {"Q8CMD 00 0E AA", 1, kInsSyntaxError, ins::kCmdHelp, kErr},
    {"Q8CMD 00 0D 02 00 AA BB", 0, 0, ins::kCmdHelp, nullptr},
    {"Q8CMD 00 0F 00 00", 0, 0, ins::kCmdHelp, nullptr},
    {"Q8CMD 00 0D 02", 1, kInsSyntaxError, ins::kCmdHelp, kErr},
    {"Q8CMD 00 0D 03 00 AA BB", 1, kInsSyntaxError, ins::kCmdHelp, kErr},
    {"Q8CMD 00 D0 05 00", 0, 0, ins::kCmdHelp, nullptr},
    {"Q8CMD 00 F0 05", 1, kInsSyntaxError, ins::kCmdHelp, kErr},
    {"Q8CMD 00 DD 01 00 05 00 AA", 0, 0, ins::kCmdHelp, nullptr},
    {"Q8CMD 00 C0", 1, kInsSyntaxError, ins::kCmdHelp, kErr},
    {"Q8CMD 00 E0", 1, kInsSyntaxError, ins::kCmdHelp, kErr},
    {"Q8CMD 00", 1, kInsSyntaxError, ins::kCmdHelp, kErr},
    {"Q8CMD 100 20", 1, kInsSyntaxError, ins::kCmdHelp, kErr},
    {"Q8CMD 00 2Z", 1, kInsSyntaxError, ins::kCmdHelp, kErr},
    // ZOR commands
    {"ZORRESET BOARD=4", 0, 0, ins::kZorResetHelp, nullptr},
    {"zorreset board=1F", 0, 0, ins::kZorResetHelp, nullptr},
    {"ZORRESET", 1, kInsSyntaxError, ins::kZorResetHelp, kErr},
    {"ZORRESET BOARD=", 1, kInsSyntaxError, ins::kZorResetHelp, kErr},
    {"ZORRESET BOARD=12345", 1, kInsSyntaxError, ins::kZorResetHelp, kErr},
    {"ZORRESET BOARD=4 NOW", 1, kInsSyntaxError, ins::kZorResetHelp, kErr},  // the value runs to the end
    {"ZORCONNECTCPU BOARD=4 SLOT=1 LAYER=0", 0, 0, ins::kZorConnectHelp, nullptr},
    {"ZORCONNECTCPU LAYER=0 SLOT=1 BOARD=4", 0, 0, ins::kZorConnectHelp, nullptr},
    {"ZORCONNECTCPU BOARD=4 SLOT=1", 1, kInsSyntaxError, ins::kZorConnectHelp, kErr},
    {"ZORCONNECTCPU BOARD=4 SLOT=1X LAYER=0", 1, kInsSyntaxError, ins::kZorConnectHelp, kErr},
    {"ZORLOADVANTOR VANTOR=\"ZOR.OS\"", 0, 0, ins::kZorVantorHelp, nullptr},
    {"ZORLOADVANTOR VANTOR=ZOR.OS", 1, kInsSyntaxError, ins::kZorVantorHelp, kErr},
    {"ZORLOADVANTOR \"ZOR.OS\"", 1, kInsSyntaxError, ins::kZorVantorHelp, kErr},
    {"ZORINST FILE=\"P.EXE\" NO=100", 0, 0, ins::kZorInstHelp, nullptr},
    {"ZORINST NO=100 TASK=5 FILE=\"P.EXE\" LEVEL=2 DATASIZE=12345678 AUTOINIT ACTIVATE", 0, 0,
     ins::kZorInstHelp, nullptr},
    {"ZORINST FILE=\"P.EXE NO=100", 1, kInsSyntaxError, ins::kZorInstHelp, kErr},
    {"ZORINST FILE=\"P.EXE\"", 1, kInsSyntaxError, ins::kZorInstHelp, kErr},
    {"ZORINST NO=100", 1, kInsSyntaxError, ins::kZorInstHelp, kErr},
    {"ZORINST FILE=\"P.EXE\" NO=100 DATASIZE=123456789", 1, kInsSyntaxError, ins::kZorInstHelp, kErr},
    {"ZORINST FILE=\"P.EXE\" NO=100 TASKTYPE=ZOR_TI_TASK", 0, 0, ins::kZorInstHelp, nullptr},
    {"ZORINST FILE=\"P.EXE\" NO=100 TASKTYPE=ZOR_II_TASK IRQ=5", 0, 0, ins::kZorInstHelp, nullptr},
    {"ZORINST FILE=\"P.EXE\" NO=100 TASKTYPE=ZOR_II_TASK", 1, kInsSyntaxError, ins::kZorInstHelp, kErr},
    {"ZORINST FILE=\"P.EXE\" NO=100 TASKTYPE=ZOR_NI_TASK IRQ=5", 1, kInsSyntaxError, ins::kZorInstHelp, kErr},
    {"ZORINST FILE=\"P.EXE\" NO=100 IRQ=5", 1, kInsSyntaxError, ins::kZorInstHelp, kErr},
    {"ZORINST FILE=\"P.EXE\" NO=100 TASKTYPE=ZOR_XX_TASK", 1, kInsSyntaxError, ins::kZorInstHelp, kErr},
    {"ZORINST FILE=\"P NO=1.EXE\" TASK=2", 1, kInsSyntaxError, ins::kZorInstHelp,
     kErr},  // NO= only in the name
    {"ZORPROC TASK=1 PROC=2", 0, 0, ins::kZorProcHelp, nullptr},
    {"ZORPROC TASK=1", 1, kInsSyntaxError, ins::kZorProcHelp, kErr},
    {"ZORPROC SUBTASK=1 PROC=2", 1, kInsSyntaxError, ins::kZorProcHelp, kErr},
    {"ZORFUNC TASK=1 FUNC=2 PARA=1 2 3", 0, 0, ins::kZorFuncHelp, nullptr},
    {"ZORFUNC TASK=1 FUNC=2 PARA=", 0, 0, ins::kZorFuncHelp, nullptr},
    {"ZORFUNC TASK=1 FUNC=2 PARA=1 XYZ", 1, kInsSyntaxError, ins::kZorFuncHelp, kErr},
    {"ZORFUNC TASK=1 FUNC=2", 1, kInsSyntaxError, ins::kZorFuncHelp, kErr},
    {"ZORPAR TASK=1 START=10 PARA=AA BB", 0, 0, ins::kZorParHelp, nullptr},
    {"ZORPAR TASK=1 START=FFFF PARA=AA", 0, 0, ins::kZorParHelp, nullptr},
    {"ZORPAR TASK=1 START=10000 PARA=AA", 1, kInsSyntaxError, ins::kZorParHelp, kErr},
    {"ZORPAR TASK=1 START=123456789 PARA=AA", 1, kInsSyntaxError, ins::kZorParHelp, kErr},
    {"ZORPAR TASK=1 PARA=AA", 1, kInsSyntaxError, ins::kZorParHelp, kErr},
    {"ZORLOADMDD SLOT=1 LAYER=0 PROGNO=4FF", 0, 0, ins::kZorMddHelp, nullptr},
    {"ZORLOADMDD SLOT=1 LAYER=0", 1, kInsSyntaxError, ins::kZorMddHelp, kErr},
    {"ZORFLASHFILE FILE=\"/no/such/folder/FLASH.BIN\"", 1, kInsSyntaxError, ins::kZorFlashHelp, kErr},
    {"ZORFLASHFILE", 1, kInsSyntaxError, ins::kZorFlashHelp, kErr},
    {"PELIXCONNECTCHANNELS NAME=A COUNT=1 INDEX=0", 2, 0, ins::kPelixHelp, ins::kPelixSkipped},
    {"PELIXCONNECTCHANNELS NAME=A COUNT=1", 1, kInsSyntaxError, ins::kPelixHelp, kErr},
};

// Every row goes through RunLine with false, the same mode the driver check below uses. Each
// expectation streams the line so a failure names its row.
TEST(InsSyntaxTest, EveryCommandShape) {
  for (const SyntaxCase& c : kCases) {
    LineOutcome o = RunLine(c.line, false);
    EXPECT_EQ(o.result, c.result) << c.line;
    EXPECT_EQ(o.errorCode, c.errorCode) << c.line;
    // Help and text are compared only when the row gives them. The LINKTIME row therefore checks
    // only the result and error code.
    if (c.help) {
      EXPECT_STREQ(o.help, c.help) << c.line;
    }
    if (c.text) {
      EXPECT_STREQ(o.text, c.text) << c.line;
    }
    // No line produces an answer, whether it is accepted or refused.
    EXPECT_TRUE(o.answer.IsEmpty()) << c.line;
  }
}

// Configure resets the simulator first, so its trace holds only what the table causes. An empty
// trace afterwards means no row, accepted or refused, reached the simulated driver.
TEST(InsSyntaxTest, SyntaxPassCallsNoDriver) {
  sim::Simulator::Instance().Configure();
  for (const SyntaxCase& c : kCases) RunLine(c.line, false);
  EXPECT_TRUE(sim::Simulator::Instance().Trace().Entries().empty());
}

// Shows the limit on function parameters after funcnr: 256 are accepted. The 257th is refused with
// kTooManyParameters rather than the generic parameter error.
TEST(InsSyntaxTest, FunctionParametersAreBounded) {
  std::string line = "Q8FUNC 10 2";
  // Builds "Q8FUNC 10 2" followed by 256 copies of " 1".
  for (int i = 0; i < 256; ++i) line += " 1";
  EXPECT_EQ(RunLine(line, false).result, 0);
  LineOutcome o = RunLine(line + " 1", false);
  EXPECT_EQ(o.result, 1);
  EXPECT_EQ(o.errorCode, kInsSyntaxError);
  EXPECT_STREQ(o.text, ins::kTooManyParameters);
}

// A line of more tokens than a split counts is a syntax error of the
// interpreter's own, in every command; a comment may be that long.
TEST(InsSyntaxTest, LinesOfMoreTokensThanASplitCountsAreRefused) {
  // 400000 tokens of " 1" make 800000 characters after the head. Each head's line must be refused
  // with the generic parameter error, even for FUNC, which at 257 parameters reports
  // kTooManyParameters instead.
  constexpr int kTokens = 400000;
  std::string bytes;
  for (int i = 0; i < kTokens; ++i) bytes += " 1";
  // head is a const char*, so head + bytes uses std::string's operator+ and yields a std::string
  // for RunLine.
  for (const char* head : {"Q8PAR 1 0", "Q8FUNC 10 2", "Q8CMD 1 0"}) {
    LineOutcome o = RunLine(head + bytes, false);
    EXPECT_EQ(o.result, 1) << head;
    EXPECT_EQ(o.errorCode, kInsSyntaxError) << head;
    EXPECT_STREQ(o.text, ins::kParameterError) << head;
  }
  // The same tokens behind an apostrophe form a comment line, which is accepted with result 0.
  EXPECT_EQ(RunLine("'" + bytes, false).result, 0);
}

// IsOfChars is true when the text has at most limit characters and every one is in the allowed
// set. "" passes. "1aF0" (4 characters, limit 4) passes, but "1aF00" (5) fails. "1G" and " 1" fail
// because G and space are not in the set.
TEST(InsSyntaxTest, IsOfCharsCountsAndChecksCharacters) {
  struct Case {
    const char* text;
    int limit;
    bool expected;
  };
  const Case cases[] = {{"", 4, true},       {"1aF", 4, true}, {"1aF0", 4, true},
                        {"1aF00", 4, false}, {"1G", 4, false}, {" 1", 4, false}};
  for (const Case& c : cases)
    EXPECT_EQ(InsInterpreter::IsOfChars(c.text, c.limit, "0123456789ABCDEFabcdef"), c.expected) << c.text;
}

}  // namespace
