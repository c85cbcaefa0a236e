// Whole installation files: the installation pass against the simulated
// rack, the run flags with their boxes, and driver faults in mid-file.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "a_qjx/board_families.h"
#include "a_qjx/ins_texts.h"
#include "drivers/rizo32/rizo32.h"
#include "platform/sys/msgbox.h"
#include "tests/a_qjx_ins/ins_fixture.h"
#include "tests/support/test_support.h"

namespace {

// The driver calls whose order CallsOf reports; all other simulator calls are left out of the
// comparison.
const std::vector<std::string> kQjCalls = {
    "qj8_start",     "qj8_transfer_and_install", "qj8_write_par_byte",         "qj8_call_proc",
    "qj8_call_func", "qj8_send_macro",           "qj8_set_macro_interruptible"};

// Builds the box text for a failing or warned line: heading, rule text, the line itself, CR LF,
// then the reason.
std::string Rule(const std::string& head, const std::string& line, const std::string& text) {
  return head + ins::kRule + line + "\r\n" + text;
}

class InsRunTest : public InsTest {
 protected:
  // A file that installs a program on the TESSERA at 0x300 and talks to it.
  std::string QjFile(const std::string& lineEnd) {
    // The program file must exist before Q8INST can transfer it.
    std::string prog = Program("PROG.EXE");
    // The blank line must be skipped, and the lowercase q8par must still run as a parameter write.
    return WriteIns(
        "qj.ins",
        {"' program on the TESSERA-4/486", "Q8DEVICE 300 TIMEOUT=20", "Q8INST " + prog + " 100 10 0 0 1180",
         "", "q8par 10 0 AA BB", "Q8PROC 10 2", "Q8FUNC 10 2 01 02", "Q8CMD 05 30"},
        lineEnd);
  }
};

// Lines end as the installation-file editor splits them: CR LF, LF or a
// lone CR (the file starts with a comment, which must not take the rest).
TEST_F(InsRunTest, InstallsAndTalksToAProgramWithAnyLineEnd) {
  for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(lineEnd));
    // The simulator is configured afresh for each line end, so calls from one pass do not count in
    // the next.
    sim().Configure();
    InsInterpreter interpreter(kInsExecute);
    EXPECT_EQ(interpreter.RunFile(QjFile(lineEnd).c_str()), 0);
    // qj8_set_macro_interruptible follows the start before any later line runs, and each parameter
    // byte is its own write.
    EXPECT_EQ(CallsOf(kQjCalls),
              "qj8_start qj8_set_macro_interruptible qj8_transfer_and_install qj8_write_par_byte "
              "qj8_write_par_byte qj8_call_proc qj8_call_func qj8_send_macro");
    EXPECT_EQ(Args("qj8_start"), std::vector<std::string>{"0, ptr, 32"});  // address 0x300, time-out 0x20
    const sim::Task& task = board(0).tasks[0x10];
    EXPECT_EQ(task.program, 0x100);
    EXPECT_EQ(task.params.Get8(0), 0xAA);
    EXPECT_EQ(task.params.Get8(1), 0xBB);
    // Q8PROC is recorded as 2 and Q8FUNC as 0x8002.
    EXPECT_EQ(task.procCalls, (std::vector<uint16_t>{2, 0x8002}));
    EXPECT_TRUE(BoxTexts().empty());
  }
}

TEST_F(InsRunTest, SyntaxPassOfTheSameFileTouchesNoBoard) {
  // Error boxes without kInsExecute only check syntax, so the trace stays empty.
  InsInterpreter interpreter(kInsErrorBoxes);
  EXPECT_EQ(interpreter.RunFile(QjFile("\r\n").c_str()), 0);
  EXPECT_TRUE(sim().Trace().Entries().empty());
}

TEST_F(InsRunTest, RunFlagsChooseTheBoxes) {
  // Q8PROC with a single parameter is the bad line.
  const std::string bad = "Q8PROC 10";
  struct Case {
    WORD flags;
    std::vector<std::string> lines;
    WORD result;
    std::vector<std::string> boxes;
  };
  // With execute and error boxes a failure is reported at installation, with error boxes alone at
  // syntax check, and with no error boxes it is not shown; the finished box appears only after a
  // successful run.
  const Case cases[] = {
      {kInsErrorBoxes | kInsExecute,
       {"Q8DEVICE 0", bad, "Q8PROC 0 0"},
       kInsSyntaxError,
       {Rule("Error at installation", bad, ins::kParameterError)}},
      {kInsErrorBoxes,
       {"Q8DEVICE 0", bad},
       kInsSyntaxError,
       {Rule("Error at syntax check", bad, ins::kParameterError)}},
      {kInsExecute, {bad}, kInsSyntaxError, {}},
      {kInsExecute | kInsFinishedBox, {"Q8DEVICE 0"}, 0, {ins::kFinished}},
      {kInsErrorBoxes | kInsFinishedBox,
       {bad},
       kInsSyntaxError,
       {Rule("Error at syntax check", bad, ins::kParameterError)}},
      {kInsExecute | kInsWarningBoxes,
       {"PELIXCONNECTCHANNELS NAME=A COUNT=1 INDEX=0", "Q8DEVICE 0"},
       0,
       {Rule("Warning", "PELIXCONNECTCHANNELS NAME=A COUNT=1 INDEX=0", ins::kPelixSkipped)}},
      // Nothing run is no success: no line, comments, LINKTIME, lines
      // skipped with a warning.
      {kInsExecute, {"PELIXCONNECTCHANNELS NAME=A COUNT=1 INDEX=0"}, kInsSyntaxError, {}},
      {kInsErrorBoxes | kInsExecute | kInsFinishedBox,
       {"' only a comment", "", "; another"},
       kInsSyntaxError,
       {ins::kNoCommand}},
      {kInsExecute, {}, kInsSyntaxError, {}},
      {kInsErrorBoxes | kInsExecute | kInsFinishedBox, {"LINKTIME"}, kInsSyntaxError, {ins::kNoCommand}},
      {kInsErrorBoxes,
       {"' made by the linker", "LINKTIME 12:00 13.12.26"},
       kInsSyntaxError,
       {ins::kNoCommand}},
      {kInsErrorBoxes | kInsExecute | kInsWarningBoxes,
       {"LINKTIME", "PELIXCONNECTCHANNELS NAME=A COUNT=1 INDEX=0"},
       kInsSyntaxError,
       {Rule("Warning", "PELIXCONNECTCHANNELS NAME=A COUNT=1 INDEX=0", ins::kPelixSkipped), ins::kNoCommand}},
      {kInsErrorBoxes | kInsExecute | kInsFinishedBox, {"LINKTIME", "Q8DEVICE 0"}, 0, {ins::kFinished}},
  };
  // Each case reconfigures the simulator and clears the boxes so only its own boxes are compared.
  for (const Case& c : cases) {
    sim().Configure();
    plat::ClearMessageBoxRecords();
    InsInterpreter interpreter(c.flags);
    EXPECT_EQ(interpreter.RunFile(WriteIns("flags.ins", c.lines).c_str()), c.result) << c.flags;
    EXPECT_EQ(BoxTexts(), c.boxes) << c.flags;
    for (auto& r : plat::MessageBoxRecords()) {
      EXPECT_EQ(r.caption, ins::kBoxCaption);
      // Every box uses the common caption and is task-modal; only the finished text gets the
      // information icon.
      UINT icon = r.text == ins::kFinished ? MB_ICONINFORMATION : MB_ICONSTOP;
      EXPECT_EQ(r.type, MB_OK | icon | MB_TASKMODAL);
    }
  }
}

TEST_F(InsRunTest, ErrorStopsTheRunAtItsLine) {
  InsInterpreter interpreter(kInsExecute);
  // The unknown second line stops the run, so the Q8PROC after it never reaches the driver.
  EXPECT_EQ(interpreter.RunFile(WriteIns("stop.ins", {"Q8DEVICE 0", "NOT A COMMAND", "Q8PROC 0 0"}).c_str()),
            kInsSyntaxError);
  EXPECT_TRUE(Args("qj8_call_proc").empty());
}

// A flash file only warned about installs nothing: the run fails.
TEST_F(InsRunTest, FlashFileIsAWarningUnlessAccepted) {
  std::string flash = mirt_test::WriteFile(dir + "/Flash.bin", "image");
  std::string file = WriteIns("flash.ins", {"ZORFLASHFILE FILE=\"" + flash + "\""});
  // Without kInsFlashFileOk the flash line is skipped with a warning, and with nothing else run
  // the file fails with the no-command box.
  InsInterpreter warned(21);
  EXPECT_EQ(warned.RunFile(file.c_str()), kInsSyntaxError);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            Rule("Warning", "ZORFLASHFILE FILE=\"" + flash + "\"", ins::kFlashFileSkipped),
                            ins::kNoCommand}));
  plat::ClearMessageBoxRecords();
  InsInterpreter accepted(21 | kInsFlashFileOk);
  EXPECT_EQ(accepted.RunFile(file.c_str()), 0);
  EXPECT_TRUE(BoxTexts().empty());
}

// The box names the file and the reason after the general text.
TEST_F(InsRunTest, MissingFileIsToldApart) {
  const std::string fifo = dir + "/boxed pipe.ins";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path, reason;
  };
  // A missing file gives the system text for ENOENT, while a folder and a named pipe both give "is
  // not a regular file".
  const Case kUnreadable[] = {
      {dir + "/none.ins", std::strerror(ENOENT)},
      {dir + "/", "is not a regular file"},
      {fifo, "is not a regular file"},
  };
  for (const Case& c : kUnreadable) {
    SCOPED_TRACE(c.path);
    plat::ClearMessageBoxRecords();
    InsInterpreter boxed(21);
    EXPECT_EQ(boxed.RunFile(c.path.c_str()), kInsFileNotOpened);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{std::string(ins::kFileNotOpened) + "\r\n" + c.path + ": " + c.reason});
  }
  plat::ClearMessageBoxRecords();
  // Without error boxes the same failures, and a null path, return kInsFileNotOpened silently.
  InsInterpreter quiet(kInsExecute);
  EXPECT_EQ(quiet.RunFile((dir + "/none.ins").c_str()), kInsFileNotOpened);
  EXPECT_EQ(quiet.RunFile(nullptr), kInsFileNotOpened);
  // A named pipe or a folder is not read (a pipe would hold the run).
  const std::string pipe = dir + "/pipe.ins";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(quiet.RunFile(pipe.c_str()), kInsFileNotOpened);
  EXPECT_EQ(quiet.RunFile(dir.c_str()), kInsFileNotOpened);
  EXPECT_TRUE(BoxTexts().empty());
}

// A driver fault in the middle of a file stops it there with the driver's
// code (code in the high byte, class in the low byte) and its text.
TEST_F(InsRunTest, DriverFaultInMidFileStopsTheRun) {
  std::string prog = Program("PROG.EXE");
  const std::vector<std::string> lines = {"Q8DEVICE 0",     "Q8INST " + prog + " 100 10 0 0 1180",
                                          "Q8PAR 10 0 1 2", "Q8PROC 10 2",
                                          "Q8FUNC 10 2 1",  "Q8CMD 05 30",
                                          "Q8PROC 10 3"};
  struct Case {
    const char* call;
    size_t failingLine;
  };
  // failingLine indexes lines: each faulted call fails at the first line that makes it.
  const Case cases[] = {{"qj8_transfer_and_install", 1},
                        {"qj8_write_par_byte", 2},
                        {"qj8_call_proc", 3},
                        {"qj8_call_func", 4},
                        {"qj8_send_macro", 5}};
  for (const Case& c : cases) {
    sim().Configure();
    plat::ClearMessageBoxRecords();
    sim().Faults().Add({c.call, 2, 0x26, 1});
    InsInterpreter interpreter(21);
    // Class 2 and code 0x26 make 0x2602.
    EXPECT_EQ(interpreter.RunFile(WriteIns("fault.ins", lines).c_str()), 0x2602) << c.call;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Rule("Error at installation", lines[c.failingLine],
                                                        "Parameter #1 is wrong\r\nError Class: 2 hex\r\n"
                                                        "Error Code: 26 hex")})
        << c.call;
    // Nothing after the failing line ran, and the error was reported once.
    EXPECT_EQ(Args("qj8_call_proc").size(), c.failingLine >= 3 ? 1u : 0u) << c.call;
    // The driver's class and code are zero and no request is pending after the report, so nothing
    // is shown a second time.
    uint8_t cls = 0xFF, code = 0xFF;
    qj8_get_error_class_and_code(&cls, &code);
    EXPECT_EQ(cls, 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(g_driverErrorRequest, 0u);
  }
}

TEST_F(InsRunTest, NothingRunsOnABoardThatDidNotStart) {
  board(0).osRunning = false;
  InsInterpreter interpreter(21);
  // The stopped board fails at the DEVICE line with class 1, code 1 (0x0101), and the Q8PROC after
  // it never runs.
  EXPECT_EQ(interpreter.RunFile(WriteIns("down.ins", {"Q8DEVICE 0", "Q8PROC 0 0"}).c_str()), 0x0101);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Rule("Error at installation", "Q8DEVICE 0",
                                                      "MINI operating system is not active\r\n"
                                                      "Error Class: 1 hex\r\nError Code: 1 hex")});
  EXPECT_TRUE(Args("qj8_call_proc").empty());
}

TEST_F(InsRunTest, MalformedParameterByteWritesNothing) {
  std::string prog = Program("PROG.EXE");
  InsInterpreter interpreter(kInsExecute);
  // 345 does not fit a byte, so the whole line is refused before any byte is written, even the
  // valid 1 and 2.
  EXPECT_EQ(interpreter.RunFile(WriteIns("par.ins", {"Q8DEVICE 0", "Q8INST " + prog + " 100 10 0 0 1180",
                                                     "Q8PAR 10 0 1 2 345"})
                                    .c_str()),
            kInsSyntaxError);
  EXPECT_TRUE(Args("qj8_write_par_byte").empty());
}

// Codes that a driver gives never read as "no file", "syntax error" or
// "wrong board number".
TEST_F(InsRunTest, DriverCodesStayApartFromTheRunsOwnCodes) {
  struct Case {
    uint8_t cls, code;
    WORD result;
  };
  // Class 7 with code 2 would plainly be 0x0207, but 0x8207 is expected with the top bit of the
  // high byte set, as in 0x9207 and 0x8201; class 2 with code 0x26 keeps the plain 0x2602.
  const Case cases[] = {{7, 2, 0x8207}, {7, 0x12, 0x9207}, {1, 2, 0x8201}, {2, 0x26, 0x2602}};
  for (const Case& c : cases) {
    sim().Configure();
    sim().Faults().Add({"qj8_call_proc", c.cls, c.code, 1});
    InsInterpreter interpreter(kInsExecute);
    EXPECT_EQ(interpreter.RunFile(WriteIns("codes.ins", {"Q8DEVICE 0", "Q8PROC 0 0"}).c_str()), c.result);
  }
}

// An empty handler whose address is compared after the run.
void CustomHandler() {}

TEST_F(InsRunTest, PreviousDriverHandlerComesBack) {
  // The handler set before the run, even with RESET on the DEVICE line, is the one in place
  // afterwards: setting null hands it back.
  qj8_set_error_handling(CustomHandler);
  std::string file = WriteIns("handler.ins", {"Q8DEVICE 0 RESET", "Q8PROC 0 0"});
  InsInterpreter interpreter(kInsExecute);
  EXPECT_EQ(interpreter.RunFile(file.c_str()), 0);
  EXPECT_EQ(qj8_set_error_handling(nullptr), &CustomHandler);
}

// Without a DEVICE line the interpreter still hears of a failing call.
TEST_F(InsRunTest, FailureIsSeenWithoutADeviceLine) {
  // The card is selected directly, since no DEVICE line does it.
  qj8_select_card(0);
  sim().Faults().Add({"qj8_call_proc", 2, 0x27, 1});
  InsInterpreter interpreter(kInsExecute);
  EXPECT_EQ(interpreter.RunFile(WriteIns("nodevice.ins", {"Q8PROC 0 0"}).c_str()), 0x2702);
}

// A failure the interpreter reported is not shown again by a tool's check.
TEST_F(InsRunTest, ToolCheckAfterAFailedRunShowsNothing) {
  InsInterpreter interpreter(kInsExecute);
  // NOFILE.EXE does not exist; class 1 and code 0x11 give 0x1101.
  EXPECT_EQ(
      interpreter.RunFile(WriteIns("inst.ins", {"Q8DEVICE 0", "Q8INST NOFILE.EXE 100 10 0 0 0"}).c_str()),
      0x1101);
  CBoardFamily* family = FamilyForType(8);
  // typeCode is set so the check runs as type 8.
  family->typeCode = 8;
  EXPECT_EQ(family->CheckDriverError(), 0);
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
