// Every switch of the host environment's settings pages: it reaches the
// tool through the makefile and the program still links and runs, or the
// page does not offer it to a host project.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/build/makefile_names.h"
#include "app/build/makefile_writer.h"
#include "plugins/common/option_page.h"
#include "plugins/common/option_values.h"
#include "plugins/gnuopt/gnu_pages.h"
#include "tests/app_build/build_fixture.h"
#include "tests/support/test_support.h"

namespace {

// One switch of a page: the page, and the values that make the step write it.
struct PageSwitch {
  // The option page whose build table holds the step.
  const PageEntry* page;
  const BuildStep* step;
  OptionValues values;
  // True when the value chosen for the step is listed among the table's board-only controls, so a
  // host project's page withholds it.
  bool boardOnly;
};

// A member counts as board-only only for the exact value listed. Another index of the same member
// stays offered.
bool IsBoardOnly(const OptionPageTable& table, int member, int value) {
  for (const BoardOnlyControl& c : table.boardOnly)
    if (c.member == member && c.value == value) return true;
  return false;
}

// The values that choose the step's switch; false for a step that writes
// nothing a user can choose.
bool ValuesChoosing(const OptionPageTable& table, const BuildStep& step, OptionValues& values,
                    bool* boardOnly) {
  // Starting from the table's initial values means only the step's own members differ.
  values = InitialOptionValues(table);
  *boardOnly = false;
  switch (step.op) {
    case BuildOp::kWhenChecked:
      values.num[static_cast<size_t>(step.member)] = 1;
      *boardOnly = IsBoardOnly(table, step.member, 1);
      return true;
    // Both members are set to 1. No board-only lookup is made for this kind of step, so boardOnly
    // stays false.
    case BuildOp::kWhenBothChecked:
      values.num[static_cast<size_t>(step.member)] = 1;
      values.num[static_cast<size_t>(step.member2)] = 1;
      return true;
    // The member takes the step's value. The switch is board-only if that member and value pair is
    // listed.
    case BuildOp::kWhenIndex:
      values.num[static_cast<size_t>(step.member)] = step.value;
      *boardOnly = IsBoardOnly(table, step.member, step.value);
      return true;
    case BuildOp::kPieces:
      // A text of two lines joined by CR LF, so the step has more than one piece to write.
      values.text[static_cast<size_t>(step.member)] = "ANSWER=42\r\nOTHER";
      return true;
    // Any other kind of step writes nothing a user can choose and is left out of the list.
    default:
      return false;
  }
}

// Only option pages that feed one of the flag strings are searched. For each of their steps, a
// switch is added when ValuesChoosing can pick values for it.
std::vector<PageSwitch> HostPageSwitches() {
  std::vector<PageSwitch> all;
  for (const PageEntry& page : GnuOptPlugin().pages) {
    if (page.kind != PageKind::kOption || page.reads == OptionString::kNone) continue;
    for (const BuildStep& step : page.table->build) {
      PageSwitch s{&page, &step, {}, false};
      if (ValuesChoosing(*page.table, step, s.values, &s.boardOnly)) all.push_back(s);
    }
  }
  return all;
}

// Only trailing blanks are dropped. Leading ones stay, and a text of blanks alone becomes empty.
std::string Trimmed(const std::string& text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

class HostSwitchesTest : public BuildTest {};

TEST_F(HostSwitchesTest, EverySwitchReachesTheToolAndTheProgramLinksOrIsNotOffered) {
  const PluginTables& tables = GnuOptPlugin();
  // gcc builds on this machine and the cross compiler does not, so every case below is built with
  // the host's tools.
  ASSERT_TRUE(BuildsOnThisMachine(tables, "gcc"));
  ASSERT_FALSE(BuildsOnThisMachine(tables, "xscale-elf-gcc"));
  std::vector<PageSwitch> switches = HostPageSwitches();
  // More than 30 switches must be found, so a table that came back empty or cut short fails here.
  ASSERT_GT(switches.size(), 30u);
  int n = 0, offered = 0;
  for (const PageSwitch& s : switches) {
    const std::string text =
        Trimmed(static_cast<const char*>(BuildOptionStep(*s.step, s.values, nullptr, RangeAlerts::kQuiet)));
    SCOPED_TRACE(std::string(s.page->title) + ": " + text);
    ASSERT_FALSE(text.empty());
    if (s.boardOnly) {
      // Not offered: a host project's page neither shows it chosen nor
      // writes it back.
      COptionPage page(*s.page);
      // The switch is parsed with a trailing blank, as flag strings are stored. Once the
      // board-only controls are withheld, the rebuilt string must not contain it.
      page.ParseOptions((text + " ").c_str());
      page.WithholdBoardOnlyControls();
      EXPECT_EQ(std::string(page.BuildOptions()).find(text + " "), std::string::npos);
      continue;
    }
    ++offered;
    // Each offered switch gets its own folder, case1, case2 and so on, and a reset project, so no
    // switch is built together with another.
    const std::string folder = InProject("case" + std::to_string(++n));
    std::filesystem::create_directories(folder);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    ResetProject(project);
    project.SetProjectDir(folder.c_str());
    project.SetCompiler("gcc");
    project.SetLinker("gcc");
    project.SetAssembler("as");
    project.SetToolDir("/usr/bin");
    project.SetObjSuffix("o");
    project.SetExeFile("demo.elf");
    project.SetCFlags("-g -O0 ");
    project.SetAsmFlags("");
    project.SetLinkFlags(tables.linkFlags.start);
    std::string expected = text;
    // The switch goes into the flag string its page reads. For a linker switch, the expected text
    // is the form JoinLinkerOptions gives it, with one leading blank dropped, since the search
    // below adds its own blank.
    switch (s.page->reads) {
      case OptionString::kCompiler:
        project.SetCFlags(("-g -O0 " + text + " ").c_str());
        break;
      case OptionString::kAssembler:
        project.SetAsmFlags((text + " ").c_str());
        break;
      default:
        project.SetLinkFlags((tables.linkFlags.start + text + " ").c_str());
        expected = Trimmed(JoinLinkerOptions((text + " ").c_str()));
        if (expected.rfind(" ", 0) == 0) expected.erase(0, 1);
        break;
    }
    // The program has C, C++ and assembler parts, so the compiler, g++ and the assembler all run.
    // It must print "42 9" whatever switch was added.
    mirt_test::WriteFile(folder + "/main.c",
                         "#include <stdio.h>\nint twice(int);\nint nine(void);\n"
                         "int main(void) { printf(\"%d %d\\n\", twice(21), nine()); return 0; }\n");
    mirt_test::WriteFile(folder + "/util.cpp", "extern \"C\" int twice(int x) { return 2 * x; }\n");
    mirt_test::WriteFile(folder + "/nine.s",
                         ".text\n.globl nine\nnine:\n  movl $9, %eax\n  ret\n"
                         ".section .note.GNU-stack,\"\",@progbits\n");
    for (const char* source : {"main.c", "util.cpp", "nine.s"}) project.AddSourceFile(source);
    CRecordingHost host;
    CMakefileWriter writer(project, host);
    writer.WriteMakefile(MakefilePathOf(project).c_str());
    CCollectingProcess make("make", folder.c_str());
    make.ResumeReader();
    ASSERT_TRUE(make.WaitDone());
    const std::string out = make.Output();
    EXPECT_EQ(make.ChildExitCode(), 0u) << out;
    // A blank before the expected text makes it match as its own word in the commands make echoes.
    EXPECT_NE(out.find(" " + expected), std::string::npos) << "the switch reaches the tool: " << out;
    CCollectingProcess run(("\"" + folder + "/demo.elf\"").c_str());
    run.ResumeReader();
    ASSERT_TRUE(run.WaitDone());
    EXPECT_EQ(run.Output(), "42 9\n") << out;
  }
  // More than 25 switches must have been offered and actually built.
  EXPECT_GT(offered, 25);
}

// The settings pages and the makefile take the same projects as built on
// this machine: a project without a compiler among them.
TEST_F(HostSwitchesTest, ThePagesAndTheMakefileAgreeWhichProjectsBuildOnThisMachine) {
  const PluginTables& tables = GnuOptPlugin();
  // The list covers an empty name, the host compilers, a full path with a version, a cross
  // compiler and a Borland compiler. Each must get the same answer from the pages' check and the
  // makefile's.
  for (const char* compiler : {"", "gcc", "clang", "/usr/bin/gcc-12", "xscale-elf-gcc", "bcc32"}) {
    SCOPED_TRACE(std::string("\"") + compiler + "\"");
    ResetProject(project);
    project.SetCompiler(compiler);
    EXPECT_EQ(BuildsOnThisMachine(tables, compiler), UsesHostToolchain(project));
  }
  // A freshly reset project and a null compiler name both count as the host's toolchain.
  ResetProject(project);
  EXPECT_TRUE(UsesHostToolchain(project));
  EXPECT_TRUE(BuildsOnThisMachine(tables, nullptr));
}

}  // namespace
