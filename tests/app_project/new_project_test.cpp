// New Project's derived values and the main source made from the board
// templates, for CR LF and LF templates and every task type.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/shell/main_source_generator.h"
#include "app/shell/new_project_values.h"
#include "platform/sys/msgbox.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_support.h"

namespace {

// One row of New Project input and what the plan must derive from it; the project name is always
// "demo", so only the typed location and the chosen environment vary between rows.
struct PlanCase {
  const char* location;
  const char* environment;
  const char* projectFile;
  const char* mainSource;
  MainSourceTemplate board;
  bool mini;
};

// The first three rows differ only in a trailing "/" or "\\" on the location, and each expects the
// folder "/w/p" with nothing trailing. Only "TESSERA Pascal" gives a ".pas" main source, only
// "Mini-TESSERA" sets the mini flag, and the host and Pascal environments get no board template.
constexpr PlanCase kPlanCases[] = {
    {"/w/p", "X-ZOR-400 C++ (GNU xscale-elf)", "/w/p/demo.kpj", "/w/p/demo.c", MainSourceTemplate::kZor,
     false},
    {"/w/p/", "X-ZOR-400 C++ (GNU xscale-elf)", "/w/p/demo.kpj", "/w/p/demo.c", MainSourceTemplate::kZor,
     false},
    {"/w/p\\", "ZOR6PCI C++", "/w/p/demo.kpj", "/w/p/demo.c", MainSourceTemplate::kZor, false},
    {"/w/p", "X-ZOR-1 C++", "/w/p/demo.kpj", "/w/p/demo.c", MainSourceTemplate::kZor, false},
    {"/w/p", "TESSERA-4/486 C++ (Borland)", "/w/p/demo.kpj", "/w/p/demo.c", MainSourceTemplate::kTessera,
     false},
    {"/w/p", "Mini-TESSERA C++", "/w/p/demo.kpj", "/w/p/demo.c", MainSourceTemplate::kTessera, true},
    {"/w/p", "Linux host C++ (gcc)", "/w/p/demo.kpj", "/w/p/demo.c", MainSourceTemplate::kNone, false},
    {"/w/p", "TESSERA Pascal", "/w/p/demo.kpj", "/w/p/demo.pas", MainSourceTemplate::kNone, false},
};

// Every row must also yield the folder "/w/p", which is why all rows use that location in one of
// its three spellings.
TEST(NewProjectPlanTest, DerivesFilesAndBoardFromLocationAndEnvironment) {
  for (const PlanCase& c : kPlanCases) {
    NewProjectValues values;
    values.name = "demo";
    values.location = c.location;
    values.environment = c.environment;
    NewProjectPlan plan = PlanNewProject(values);
    // The trace is set after planning, so it labels only the expectations below with the row's
    // location and environment.
    SCOPED_TRACE(std::string(c.location) + " " + c.environment);
    EXPECT_EQ(plan.projectFile, c.projectFile);
    EXPECT_EQ(plan.mainSource, c.mainSource);
    EXPECT_EQ(plan.folder, "/w/p");
    EXPECT_EQ(plan.board, c.board);
    EXPECT_EQ(plan.miniBoard, c.mini);
  }
}

// Three spellings are accepted: an "h" suffix, a "0x" prefix, or bare hex digits. Each is
// normalised to lowercase with a "0x" prefix, so "1Fh" becomes "0x1f" and "FFFF" becomes "0xffff".
TEST(NewProjectPlanTest, ProgramNumberIsReadInHex) {
  const std::pair<const char*, const char*> kNumbers[] = {
      {"1Fh", "0x1f"}, {"0x1f", "0x1f"},     {"1f", "0x1f"},
      {"12h", "0x12"}, {"0x7e57", "0x7e57"}, {"FFFF", "0xffff"},
  };
  for (auto [text, expected] : kNumbers) {
    // An empty problem text means the number is accepted.
    EXPECT_EQ(ProgramNumberProblem(text), "") << text;
    EXPECT_EQ(NormalizeProgramNumber(text), expected) << text;
  }
}

// A number the board cannot take is refused with the range, never written
// as another number ("zz" as 0x0, "123456789" as 0x123456789).
TEST(NewProjectPlanTest, ProgramNumbersTheBoardCannotTakeAreRefusedWithTheRange) {
  // Every refusal ends with this range text.
  constexpr auto kRange = ": the board takes program numbers 1 to FFFF (hex).";
  // Legend: text, why it is refused.
  const std::pair<const char*, const char*> kRefused[] = {
      {"zz", "is not a hex number"},  {"", "is not a hex number"},     {"0x", "is not a hex number"},
      {"1 2", "is not a hex number"}, {"12hh", "is not a hex number"}, {"123456789", "is out of range"},
      {"10000", "is out of range"},   {"0", "is out of range"},        {"0x0000", "is out of range"},
  };
  // Each message has the form: the quoted text, then its reason, then the range. "10000" is hex
  // 10000 = 65536, which is above FFFF, and "0x0000" is below 1, so both are out of range rather
  // than malformed.
  for (auto [text, why] : kRefused)
    EXPECT_EQ(ProgramNumberProblem(text), std::string("The program number \"") + text + "\" " + why + kRange);
}

// A minimal ZOR template holding only the lines the filler rewrites, with LF ends and no line end
// after the final "}".
constexpr auto kZorTemplate =
    "/* task */\n"
    "#define PROGRAMM_NUMBER 0x1\n"
    "\trcPDT.rcHead.usFlags = ZOR_TASK + ZORPDT_PARAMETER_IN_PROG;\n"
    "\trcPDT.rcHead.usInterrupt = 0;\n"
    "}";

// A minimal TESSERA template; its include line and register call are the lines the mini board
// changes.
constexpr auto kTesseraTemplate =
    "#include <qj8.h>\n"
    "#define PROGRAMM_NUMBER 0x1\n"
    "\tpdt.pdt_head.usFlags = _TASK;\n"
    "\tpdt.pdt_head.usInt = 0;\n"
    "\tqj8_register_task(&pdt);\n";

// Puts a '\r' before every '\n', so "a\nb" becomes "a\r\nb". The input must be LF-only, because an
// existing "\r\n" would become "\r\r\n".
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// One fill run: the board, a task type from 0 to 3, the mini flag, and the exact expected text.
struct FillCase {
  MainSourceTemplate board;
  int taskType;
  bool mini;
  const char* expected;  // with LF line ends
};

// Task type 0 only replaces the program number. Types 1 to 3 insert an INTERRUPT_NUMBER line right
// after it and switch the flags and interrupt lines: timer C for type 1, timer A for types 2 and
// 3. The single mini row expects qj7 in place of qj8 in both the include and the register call.
const FillCase kFillCases[] = {
    {MainSourceTemplate::kZor, 0, false,
     "/* task */\n#define PROGRAMM_NUMBER 0x12\n"
     "\trcPDT.rcHead.usFlags = ZOR_TASK + ZORPDT_PARAMETER_IN_PROG;\n\trcPDT.rcHead.usInterrupt = 0;\n}"},
    {MainSourceTemplate::kZor, 1, false,
     "/* task */\n#define PROGRAMM_NUMBER 0x12\n#define INTERRUPT_NUMBER ZOR1_IRQ_TIMERC\t//change to your "
     "needs\n"
     "\trcPDT.rcHead.usFlags = ZOR_TI_TASK + ZORPDT_PARAMETER_IN_PROG;\n"
     "\trcPDT.rcHead.usInterrupt = INTERRUPT_NUMBER;\n}"},
    {MainSourceTemplate::kZor, 2, false,
     "/* task */\n#define PROGRAMM_NUMBER 0x12\n#define INTERRUPT_NUMBER ZOR1_IRQ_TIMERA\t//change to your "
     "needs\n"
     "\trcPDT.rcHead.usFlags = ZOR_II_TASK + ZORPDT_PARAMETER_IN_PROG;\n"
     "\trcPDT.rcHead.usInterrupt = INTERRUPT_NUMBER;\n}"},
    {MainSourceTemplate::kZor, 3, false,
     "/* task */\n#define PROGRAMM_NUMBER 0x12\n#define INTERRUPT_NUMBER ZOR1_IRQ_TIMERA\t//change to your "
     "needs\n"
     "\trcPDT.rcHead.usFlags = ZOR_DI_TASK + ZORPDT_PARAMETER_IN_PROG;\n"
     "\trcPDT.rcHead.usInterrupt = INTERRUPT_NUMBER;\n}"},
    {MainSourceTemplate::kTessera, 0, false,
     "#include <qj8.h>\n#define PROGRAMM_NUMBER 0x12\n\tpdt.pdt_head.usFlags = _TASK;\n"
     "\tpdt.pdt_head.usInt = 0;\n\tqj8_register_task(&pdt);\n"},
    {MainSourceTemplate::kTessera, 1, false,
     "#include <qj8.h>\n#define PROGRAMM_NUMBER 0x12\n#define INTERRUPT_NUMBER IRQ_TIMER_C\t//change to your "
     "needs\n"
     "\tpdt.pdt_head.usFlags = _TI_TASK + _PDT_INFO_ENABLE + _LOCAL_DATA + _LOCAL_PARAMETER + "
     "_FIXED_DATASIZE;\n"
     "\tpdt.pdt_head.usInt = INTERRUPT_NUMBER;\n\tqj8_register_task(&pdt);\n"},
    {MainSourceTemplate::kTessera, 2, true,
     "#include <qj7.h>\n#define PROGRAMM_NUMBER 0x12\n#define INTERRUPT_NUMBER IRQ_TIMER_A\t//change to your "
     "needs\n"
     "\tpdt.pdt_head.usFlags = _II_TASK + _PDT_INFO_ENABLE + _LOCAL_DATA + _LOCAL_PARAMETER + "
     "_FIXED_DATASIZE;\n"
     "\tpdt.pdt_head.usInt = INTERRUPT_NUMBER;\n\tqj7_register_task(&pdt);\n"},
    {MainSourceTemplate::kTessera, 3, false,
     "#include <qj8.h>\n#define PROGRAMM_NUMBER 0x12\n#define INTERRUPT_NUMBER IRQ_TIMER_A\t//change to your "
     "needs\n"
     "\tpdt.pdt_head.usFlags = _DI_TASK + _PDT_INFO_ENABLE +_LOCAL_PARAMETER;\n"
     "\tpdt.pdt_head.usInt = INTERRUPT_NUMBER;\n\tqj8_register_task(&pdt);\n"},
};

// Both line-end styles of a template come back in the generated source.
TEST(MainSourceTest, FillsEveryTaskTypeAndKeepsTheTemplatesLineEnds) {
  // This number is already in normalised form, so the filler is checked without
  // NormalizeProgramNumber.
  constexpr auto kNumber = "0x12";
  for (const FillCase& c : kFillCases) {
    std::string source = c.board == MainSourceTemplate::kZor ? kZorTemplate : kTesseraTemplate;
    SCOPED_TRACE(std::to_string(c.taskType) + (c.board == MainSourceTemplate::kZor ? " ZOR" : " TESSERA"));
    // The same case runs once as LF and once as CR LF. The CR LF expectation is derived from the
    // LF one, so both cases share one table row.
    EXPECT_EQ(FillTemplateText(source, c.board, c.taskType, kNumber, c.mini), c.expected);
    EXPECT_EQ(FillTemplateText(WithCrLf(source), c.board, c.taskType, kNumber, c.mini), WithCrLf(c.expected));
  }
}

// A template of one line with no line end: the inserted line is joined with "\n", and nothing is
// appended after it.
TEST(MainSourceTest, LastLineWithoutEndGetsNoEndAdded) {
  constexpr auto kLast = "#define PROGRAMM_NUMBER 0x1";
  EXPECT_EQ(FillTemplateText(kLast, MainSourceTemplate::kZor, 1, "0x5", false),
            "#define PROGRAMM_NUMBER 0x5\n#define INTERRUPT_NUMBER ZOR1_IRQ_TIMERC\t//change to your needs");
}

// Gives each test a fresh temporary folder and an empty record of message boxes, so box counts
// cover only that test.
class MainSourceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ClearMessageBoxRecords();
    dir = mirt_test::MakeTempDir("mainsrc");
  }
  std::string dir;
};

// The installation's own ZOR template, as New Project uses it.
TEST_F(MainSourceFileTest, InstalledZorTemplateGivesTheInterruptTask) {
  std::string out = dir + "/demo.c";
  // Uses the template shipped in the program's folder; "12h" is normalised to "0x12" first, and
  // task type 1 selects the timer C interrupt task.
  ASSERT_EQ(GenerateMainSource(mirt_test::ProgramDir() + "/zortemplate.c", out, MainSourceTemplate::kZor, 1,
                               NormalizeProgramNumber("12h"), false),
            MainSourceResult::kWritten);
  std::string text = mirt_test::ReadFile(out);
  EXPECT_NE(text.find("#define PROGRAMM_NUMBER 0x12\n#define INTERRUPT_NUMBER ZOR1_IRQ_TIMERC"),
            std::string::npos);
  EXPECT_NE(text.find("ZOR_TI_TASK"), std::string::npos);
  // The template's original number line must be gone, not kept beside the new one.
  EXPECT_EQ(text.find("#define PROGRAMM_NUMBER 0x1\n"), std::string::npos);
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
}

// Covers two failures, a template that does not exist and an output folder that does not exist;
// each must return its own result and show one box.
TEST_F(MainSourceFileTest, MissingTemplateAndUncreatableSourceAreShown) {
  std::string missing = dir + "/none.c";
  EXPECT_EQ(GenerateMainSource(missing, dir + "/a.c", MainSourceTemplate::kZor, 0, "0x1", false),
            MainSourceResult::kNoTemplate);
  std::string tmpl = mirt_test::WriteFile(dir + "/t.c", kZorTemplate);
  std::string unwritable = dir + "/no/such/folder/a.c";
  EXPECT_EQ(GenerateMainSource(tmpl, unwritable, MainSourceTemplate::kZor, 0, "0x1", false),
            MainSourceResult::kNotCreated);
  auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 2u);
  // Each names the file and the system's reason.
  const std::string read = "Could not read template file:\n" + missing + "\n";
  // Only the start of the first box is fixed; the system's reason text that follows is checked
  // only for being more than a few characters long.
  EXPECT_EQ(boxes[0].text.substr(0, read.size()), read);
  EXPECT_GT(boxes[0].text.size(), read.size() + 4) << boxes[0].text;
  // MB_ICONMASK keeps only the icon bits of the box type, which must be the stop icon.
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, UINT(MB_ICONSTOP));
  // The folder chain is missing, so the reason is exactly strerror(ENOENT).
  EXPECT_EQ(boxes[1].text, "Could not create file:\n" + unwritable + "\n" + std::strerror(ENOENT));
}

// A main source that runs out of space is not created half: the file
// there before stays whole, and the box says why.
TEST_F(MainSourceFileTest, ASourceOnAFullDiskKeepsTheFileThatWasThere) {
  // The 100000 appended line ends make the output far larger than the 4096-byte limit set below.
  std::string tmpl =
      mirt_test::WriteFile(dir + "/t.c", std::string(kZorTemplate) + std::string(100000, '\n'));
  // The file that must survive the failed write unchanged.
  const std::string out = mirt_test::WriteFile(dir + "/a.c", "int mine;\n");
  {
    // The size limit lasts only for this block, so reading the file back afterwards is not
    // limited.
    mirt_test::FileSizeLimit full(4096);
    EXPECT_EQ(GenerateMainSource(tmpl, out, MainSourceTemplate::kZor, 0, "0x1", false),
              MainSourceResult::kNotCreated);
  }
  EXPECT_EQ(mirt_test::ReadFile(out), "int mine;\n");
  auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 1u);
  // Exceeding the file size limit gives EFBIG, and that reason is named in the box.
  EXPECT_EQ(boxes[0].text, "Could not create file:\n" + out + "\n" + std::strerror(EFBIG));
}

// A name holding a folder separator is refused with the character named.
TEST(NewProjectName, ASeparatorInTheNameIsRefusedWithTheCharacter) {
  // Each name paired with the phrase the refusal must name for its separator character.
  const struct {
    const char* name;
    const char* character;
  } kRefused[] = {
      {"\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82\xD1\x8B/my app", "a slash \"/\""},
      {"a\\b", "a backslash \"\\\""},
      {"/", "a slash \"/\""},
  };
  // Only the message's prefix is fixed; rfind(prefix, 0) returns 0 only when the message starts
  // with that prefix.
  for (const auto& c : kRefused) {
    const std::string problem = NewProjectNameProblem(c.name);
    EXPECT_EQ(problem.rfind(std::string("The project name \"") + c.name + "\" contains " + c.character, 0),
              0u)
        << problem;
  }
  // Blanks, dots, non-ASCII bytes and "$(" are no separators, so these names raise no problem.
  for (const char* name : {"my app", "d\xC3\xA9mo", "x.y", "a$(b)"})
    EXPECT_EQ(NewProjectNameProblem(name), "") << name;
}

}  // namespace
