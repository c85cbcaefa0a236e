// The GNU plug-in's option pages: option strings through the pages and
// back, the page values they show, and the record it writes.
#include <gtest/gtest.h>

#include <string>

#include "plugins/gnuopt/gnu_pages.h"
#include "tests/plugins/round_trip.h"

namespace {

using plugins_test::Flags;
using plugins_test::PageValueCase;
using plugins_test::RoundTripCase;
using plugins_test::SettingsRecord;

// Each case gives a label, the option string it reads, the input, and what a board project's pages
// compose from it, plus optional include folders for incDirs. Pages add their defaults when the
// input chooses nothing, for example -std=gnu89 and -Wall. Switches no page owns (-fPIC, -lm,
// -Wextra, -ggdb) drop out of the composition but not from the record. Where two switches of one
// family conflict, one choice wins, for example -O2 -Os gives -Os and -w beats -pedantic. Include
// switches always come from the folder list; any -I in the input is discarded. A folder with a
// blank, $ or a backslash is single-quoted, and an embedded quote becomes '\''.
constexpr RoundTripCase kGnuCases[] = {
    {"empty compiler string", Flags::kCompiler, "", "-std=gnu89 -Wall "},
    {"-S and -E: only -E", Flags::kCompiler, "-S -E", "-E -std=gnu89 -Wall "},
    {"-O2 and -Os: size", Flags::kCompiler, "-O2 -Os", "-std=gnu89 -Wall -Os "},
    {"-O0 is no optimisation", Flags::kCompiler, "-g -O0 -Wall", "-std=gnu89 -g -Wall "},
    {"-O alone is level 1", Flags::kCompiler, "-O", "-std=gnu89 -Wall -O1 "},
    {"-g3: macro expansion", Flags::kCompiler, "-g3", "-std=gnu89 -g3 -Wall "},
    {"-g alone: standard", Flags::kCompiler, "-g", "-std=gnu89 -g -Wall "},
    {"-ggdb is not read", Flags::kCompiler, "-ggdb", "-std=gnu89 -Wall "},
    {"definitions and the last standard", Flags::kCompiler, "-DA -DB=1 -std=gnu99 -ansi",
     "-DA -DB=1 -ansi -Wall "},
    {"-w wins over -pedantic", Flags::kCompiler, "-pedantic -w", "-std=gnu89 -w "},
    {"check boxes", Flags::kCompiler, "-fvtable-gc -frepo -fno-rtti -ffreestanding -fno-builtin",
     "-fno-builtin -ffreestanding -std=gnu89 -Wall -frepo -fno-rtti -fvtable-gc "},
    {"template choice, last wins", Flags::kCompiler, "-frepo -falt-external-templates",
     "-std=gnu89 -Wall -falt-external-templates "},
    {"include switches come from the folders", Flags::kCompiler, "-Iold -O1",
     "-Iinc -I'..\\common' -std=gnu89 -Wall -O1 ", "inc;..\\common"},
    {"a folder with a blank is one quoted word", Flags::kCompiler, "",
     "-I'C:\\Program Files\\inc' -std=gnu89 -Wall ", "C:\\Program Files\\inc"},
    {"a quoted folder read back", Flags::kCompiler, "-I'my inc' -O1", "-I'my inc' -std=gnu89 -Wall -O1 ",
     "my inc"},
    {"a folder written before quoting", Flags::kCompiler, "-Imy inc -O1", "-I'my inc' -std=gnu89 -Wall -O1 ",
     "my inc"},
    {"a folder with a quote and $", Flags::kCompiler, "", "-I'it'\\''s $(HOME)' -std=gnu89 -Wall ",
     "it's $(HOME)"},
    {"a quoted definition with blanks", Flags::kCompiler, "-D'MSG=\"hi -O2 there\"' -O1",
     "-D'MSG=\"hi -O2 there\"' -std=gnu89 -Wall -O1 "},
    {"an unlisted standard: the page's left out", Flags::kCompiler, "-std=c11 -O3", "-Wall -O3 "},
    {"a listed standard after an unlisted one", Flags::kCompiler, "-std=c11 -std=gnu99", "-std=gnu99 -Wall "},
    {"an unlisted level: the page's left out", Flags::kCompiler, "-O2 -Ofast", "-std=gnu89 -Wall "},

    {"unknown switches are no page's", Flags::kCompiler, "-Wextra -O3 -fPIC", "-std=gnu89 -Wall -O3 "},
    {"empty assembler string", Flags::kAssembler, "", "--warn "},
    {"-al and -ah: extended", Flags::kAssembler, "-al -ah", "-ah --warn "},
    {"assembler check boxes", Flags::kAssembler, "-K --no-warn -ac -ad -f -L -R",
     "-R -L -f -ad -ac -K --no-warn "},
    {"fatal warnings", Flags::kAssembler, "--fatal-warnings", "--fatal-warnings "},
    {"assembler includes", Flags::kAssembler, "-Iold", "-Iinc --warn ", "inc"},
    {"empty linker string", Flags::kLinker, "", "-static "},
    {"--cref without -Map is dropped", Flags::kLinker, "--cref", "-static "},
    {"map file with its options", Flags::kLinker,
     "-static --warn-once -nostdlib -i --no-demangle --cref -Map Mapfile",
     "-static -i -nostdlib -Map Mapfile --no-demangle --cref --warn-once "},
    {"all linker check boxes", Flags::kLinker, "-S --sort-common --warn-common --fatal-warnings",
     "-static --sort-common -S --fatal-warnings --warn-common "},
    {"libraries are no page's", Flags::kLinker, "-static -lm", "-static "},
};

// Every case runs twice, once from its input and once from its expected string. Each run checks
// that loading and writing back without an edit leaves the stored string byte for byte as it was.
TEST(GnuOptions, StringsComeBackAsThePagesWriteThem) {
  plugins_test::ExpectRoundTrips(GnuOptPlugin(), kGnuCases, std::size(kGnuCases));
}

// Values the pages show for option strings.
constexpr PageValueCase kGnuPageValues[] = {
    {"output: executable", "", 140, 0, 0},
    {"source: GNU 89", "", 141, 0, 0},
    {"debugger: none", "", 142, 0, 0},
    {"warnings: all", "", 170, 0, 2},
    {"templates: default", "", 155, 0, 0},
    {"optimisation: none", "", 159, 0, 0},
    {"-S and -E: stop after preprocessor", "-S -E", 140, 0, 2},
    {"-O2 and -Os: size", "-O2 -Os", 159, 0, 4},
    {"-O0: none", "-O0", 159, 0, 0},
    {"-O: level 1", "-O", 159, 0, 1},
    {"-g3: with macro expansion", "-g3", 142, 0, 2},
    {"-g: standard", "-g", 142, 0, 1},
    {"-ggdb: none", "-ggdb", 142, 0, 0},
    {"assembler: enable warnings", "", 168, 0, 1},
    {"listing: none", "", 165, 0, 0},
    {"listing: -al and -ah extended", "-al -ah", 165, 0, 2},
    {"map file: not without -Map", "--cref", 136, 1, 0},
    {"-std=c11: no standard chosen", "-std=c11", 141, 0, -1},
    {"-Og: no level chosen", "-O1 -Og", 159, 0, -1},
};

// A member value is a check box state or the index of the chosen radio button. -1 means no button
// is chosen, which happens when the string holds only a standard or level that the page does not
// list.
TEST(GnuOptions, PagesShowTheStoredSwitches) {
  plugins_test::ExpectPageValues(GnuOptPlugin(), kGnuPageValues, std::size(kGnuPageValues));
}

// The level chosen on the optimisation page replaces the levels the string
// held, at the place of the first, so it is the one gcc follows.
TEST(GnuOptions, ChosenOptimisationIsTheLastLevelWritten) {
  // Page 159 is the optimisation page; radio index 3 is level 3.
  constexpr int kOptimisationPage = 159, kLevel3 = 3;
  // Two levels, -O0 and a bare -O, plus -fPIC, which no page owns. This shows where the new level
  // lands and that the unknown switch survives.
  constexpr auto kHostFlags = "-g -O0 -Wall -O -fPIC";
  SettingsRecord r;
  SettingsRecord::Set(r.data.cFlags, kHostFlags);
  CSettingsTreeDialog dialog(GnuOptPlugin(), BoardPages::kShown, nullptr);
  dialog.LoadSettings(r.data);
  // num[0] is the page's radio index. Setting it directly stands in for a click, before
  // WriteSettings composes the string.
  dialog.OptionPage(kOptimisationPage)->Values().num[0] = kLevel3;
  dialog.WriteSettings(&r.data);
  const std::string written = r.data.cFlags;
  // The level takes the place of -O0, the first level. The later bare -O is removed, and the other
  // words keep their order and spacing, with no trailing blank added.
  EXPECT_EQ(written, "-g -O3 -Wall -fPIC");
  // The last " -O" in the string must be the -O3 itself, so no other level follows it.
  EXPECT_EQ(written.rfind(" -O"), written.find(" -O3 ")) << written;
}

// A button chosen for a family whose unlisted switch was kept replaces it:
// the string never holds two standards.
TEST(GnuOptions, ChoosingAStandardDropsTheUnlistedOne) {
  // Page 141 is the source-standard page; radio index 1 is gnu99.
  constexpr int kSourcePage = 141, kGnu99 = 1;
  // -std=c11 is not a standard the page lists. Loading keeps it in the string and leaves no button
  // chosen.
  constexpr auto kStored = "-std=c11 -fPIC";
  SettingsRecord r;
  SettingsRecord::Set(r.data.cFlags, kStored);
  CSettingsTreeDialog dialog(GnuOptPlugin(), BoardPages::kShown, nullptr);
  dialog.LoadSettings(r.data);
  dialog.OptionPage(kSourcePage)->Values().num[0] = kGnu99;
  dialog.WriteSettings(&r.data);
  // -std=gnu99 replaces -std=c11 in place, and -fPIC is untouched.
  EXPECT_STREQ(r.data.cFlags, "-std=gnu99 -fPIC");
}

// Definitions with blanks, quotes and "$" are one word each and come back
// to the page as typed.
TEST(GnuOptions, DefinitionsWithBlanksQuotesAndDollarsAreOneWordEach) {
  // Semicolons separate the definitions. The first holds a blank and double quotes, the second a
  // $, and the third neither.
  constexpr auto kTyped = "MSG=\"hi there\";COST=$5;PLAIN";
  CSettingsTreeDialog dialog(GnuOptPlugin(), BoardPages::kShown, nullptr);
  // Page 148 reads and writes the definitions in text[0].
  COptionPage* page = dialog.OptionPage(148);
  page->Values().text[0] = kTyped;
  const CString built = page->BuildOptions();
  // A definition containing a blank, a quote or $ is wrapped in single quotes so that it stays one
  // word; PLAIN needs none.
  EXPECT_EQ(built.str(), "-D'MSG=\"hi there\"' -D'COST=$5' -DPLAIN ");
  page->ParseOptions(built);
  // Reading the switches back joins the definitions with commas, whatever separators were typed.
  EXPECT_EQ(page->Values().text[0].str(), "MSG=\"hi there\",COST=$5,PLAIN");
}

// Commas and semicolons both split the typed text, so "A;B,C" yields three -D switches.
TEST(GnuOptions, DefinitionsSplitAtCommasAndSemicolons) {
  constexpr auto kTyped = "A;B,C";
  CSettingsTreeDialog dialog(GnuOptPlugin(), BoardPages::kShown, nullptr);
  COptionPage* page = dialog.OptionPage(148);
  page->Values().text[0] = kTyped;
  const CString built = page->BuildOptions();
  EXPECT_EQ(built.str(), "-DA -DB -DC ");
  // A second BuildOptions call gives the same text, so building does not alter the page's values.
  EXPECT_EQ(page->BuildOptions().str(), built.str());
  page->ParseOptions(built);
  EXPECT_EQ(page->Values().text[0].str(), "A,B,C");
}

// No page edits the Pascal fields: they come back as they went in.
TEST(GnuOptions, RecordKeepsThePascalFieldsItHasNoPageFor) {
  // FillTexts puts "kept" into the record's texts, and only a load and write runs between it and
  // the checks.
  SettingsRecord r;
  r.FillTexts("kept");
  RoundTrip(GnuOptPlugin(), r);
  EXPECT_STREQ(r.data.unitDirs, "kept");
  EXPECT_STREQ(r.data.pascalCompiler, "kept");
  EXPECT_STREQ(r.data.pasFlags, "kept");
  EXPECT_STREQ(r.data.compiler, "kept");
  EXPECT_STREQ(r.data.incDirs, "kept");
}

// A project that builds with this machine's tools, one without a compiler
// among them, is not offered "do not assemble" (-S): its page shows it off
// and the string goes back without it. A board project keeps it.
TEST(GnuOptions, OnlyABoardProjectKeepsABoardOnlySwitch) {
  // Page 140 is the output page, where -S appears as num[0].
  constexpr int kOutputPage = 140;
  struct Case {
    const char* compiler;
    bool board;
  };
  // Empty, plain gcc, a full gcc path and clang are host compilers. Only the cross compiler name
  // makes a board project here.
  const Case cases[] = {
      {"", false}, {"gcc", false}, {"/usr/bin/gcc-12", false}, {"clang", false}, {"xscale-elf-gcc", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.compiler + "\"");
    SettingsRecord r;
    SettingsRecord::Set(r.data.compiler, c.compiler);
    SettingsRecord::Set(r.data.cFlags, "-g -S");
    CSettingsTreeDialog dialog(GnuOptPlugin(), BoardPages::kShown, nullptr);
    dialog.LoadSettings(r.data);
    // The output page shows -S as chosen only for the board project; host projects load it as off.
    EXPECT_EQ(dialog.OptionPage(kOutputPage)->Values().num[0] != 0, c.board);
    dialog.WriteSettings(&r.data);
    // For host projects the written string has lost -S, while the board project's string still
    // holds it.
    EXPECT_EQ(std::string(r.data.cFlags).find("-S") != std::string::npos, c.board) << r.data.cFlags;
  }
}

// The settings dialog test also expects 22 tree items when gnuopt alone is loaded.
TEST(GnuOptions, PageTreeHasTwentyTwoPages) {
  constexpr size_t kGnuPages = 22;
  EXPECT_EQ(GnuOptPlugin().pages.size(), kGnuPages);
}

}  // namespace
