// Both plug-ins' pages read the option strings and write them back: with
// no edit every string comes back as it was stored (the shipped templates
// and hand-written strings); one edit changes only what it edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/msgbox.h"
#include "plugins/gnuopt/gnu_pages.h"
#include "plugins/tbcopt/tbc_pages.h"
#include "tests/plugins/round_trip.h"
#include "tests/plugins/shipped_templates.h"

namespace {

using plugins_test::Flags;
using plugins_test::FlagsField;
using plugins_test::SettingsRecord;

// Pairs the label that SCOPED_TRACE shows with the tables a dialog is built from. The tables are
// held by reference, so they must outlive every NamedPlugin that refers to them.
struct NamedPlugin {
  const char* name;
  const PluginTables& tables;
};

// A new vector is built on each call. The tests loop over it in this order, gnuopt first and
// tbcopt second.
std::vector<NamedPlugin> BothPlugins() { return {{"gnuopt", GnuOptPlugin()}, {"tbcopt", TbcOptPlugin()}}; }

// Passes the template's key map to the shared FillRecord, which fills every record key from it and
// fails the test if the template lacks one.
void FillRecord(SettingsRecord& r, const plugins_test::ShippedTemplate& t) {
  plugins_test::FillRecord(r, t.keys);
}

// Every key of the record comes back as the template holds it.
TEST(SettingsEdit, ShippedTemplatesComeBackAsStoredThroughBothPlugins) {
  // Holds every ".kpt" file beside the program, sorted by name, each with the record keys its text
  // holds.
  const auto templates = plugins_test::ShippedTemplates();
  // The message names the folder that was searched, so an empty result points at the installation
  // rather than at the plug-ins.
  ASSERT_GE(templates.size(), 3u) << mirt_test::ProgramDir();
  for (const auto& t : templates) {
    for (const NamedPlugin& p : BothPlugins()) {
      SCOPED_TRACE(t.name + " through " + p.name);
      SettingsRecord r;
      FillRecord(r, t);
      // No page value is touched between reading and writing, so any difference in the record
      // comes from the plug-in itself.
      plugins_test::RoundTrip(p.tables, r);
      // RecordValues renders the numeric fields too, with card class 2 as "TRAIL" and 1 as "QJX".
      // The comparison therefore covers every key of the record, not only the flag strings.
      EXPECT_EQ(plugins_test::RecordValues(r.data), t.keys);
    }
  }
}

// Adding an include folder adds its switch to the strings that carry
// include switches, before the stored switches, and changes nothing else.
TEST(SettingsEdit, AddingAnIncludeFolderAddsOnlyItsSwitch) {
  // The folder name holds a blank, so the expected switch has to carry it in quotes as 'my inc'.
  constexpr auto kFolder = "my inc";
  for (const auto& t : plugins_test::ShippedTemplates()) {
    for (const NamedPlugin& p : BothPlugins()) {
      SCOPED_TRACE(t.name + " through " + p.name);
      SettingsRecord r;
      FillRecord(r, t);
      // The dialog is driven by hand instead of through RoundTrip, so the include list can be
      // changed between LoadSettings and WriteSettings.
      CSettingsTreeDialog dialog(p.tables, BoardPages::kShown, nullptr);
      dialog.LoadSettings(r.data);
      const CString before = dialog.Directories().m_includes;
      // Joins with a semicolon only when the list already holds folders. For example, "old"
      // becomes "old;my inc", while an empty list becomes "my inc" with no leading separator.
      dialog.Directories().m_includes = before.IsEmpty() ? CString(kFolder) : before + ";" + kFolder;
      dialog.WriteSettings(&r.data);
      // The expected addition is the plug-in's include prefix, the quoted folder and one trailing
      // blank. With a prefix of "-I" it reads "-I'my inc' ".
      const std::string added = std::string(p.tables.includePrefix) + "'my inc' ";
      // Only a string whose recipe marks include switches as kYes gains the addition, and it goes
      // in front of the stored text. Any other string must come back exactly as the template
      // stored it.
      auto expected = [&](const FlagsRecipe& recipe, const std::string& stored) {
        return recipe.includes == IncludeSwitches::kYes ? added + stored : stored;
      };
      // t["CFLAGS"] goes through keys.at, so a template without that key throws instead of
      // comparing against an empty string.
      EXPECT_EQ(r.data.cFlags, expected(p.tables.cFlags, t["CFLAGS"]));
      EXPECT_EQ(r.data.asmFlags, expected(p.tables.asmFlags, t["ASMFLAGS"]));
      EXPECT_EQ(r.data.linkFlags, expected(p.tables.linkFlags, t["LINKFLAGS"]));
    }
  }
}

// Hand-written strings: switches of every page, switches no page knows,
// families without a button, doubled blanks, trailing blanks.
constexpr const char* kStoredStrings[] = {
    "",
    " ",
    "-g -O0 -Wall",
    "-O2 -g -Wall -mcpu=xscale",
    "-ml -3 -v -w",
    "/mx /zi",
    "/v /m /s ",
    "-static ",
    "-std=c11 -Og -ggdb -fPIC",
    "-O -Ob -Oc -Ol -Z -Q",
    "-Iold  -I'my inc' -DMSG='hi there' -O3",
    "--cref -Map Mapfile -lm",
    "/P=0 /A=1 /x /s",
    "-w-pro -wamb -j10 -g50 -H\"x.h\" -Hu",
    "/jSMART /m3 /ml /mv32 /kh16384 /w2",
    "-S -E -x- -RT -Vmm -Vmd -1- -4 -a -pr",
};

TEST(SettingsEdit, HandWrittenStringsComeBackAsStoredThroughBothPlugins) {
  // Every message box is answered with OK at once, so an alert raised while parsing an odd string
  // cannot hold up the loop.
  plat::SetMessageBoxHandler([](const plat::MessageBoxRecord&) { return IDOK; });
  for (const NamedPlugin& p : BothPlugins()) {
    for (const char* stored : kStoredStrings) {
      SCOPED_TRACE(std::string(p.name) + ": \"" + stored + "\"");
      SettingsRecord r;
      // The record names the compiler that belongs to these tables, so it looks like one this
      // plug-in would be handed.
      SettingsRecord::Set(r.data.compiler, plugins_test::BoardCompilerOf(p.tables));
      // The same text goes into all three flag strings, so the compiler, assembler and linker
      // pages each parse every hand-written string.
      for (char* f : {r.data.cFlags, r.data.asmFlags, r.data.linkFlags}) SettingsRecord::Set(f, stored);
      // This list matches the "-Iold" and "-I'my inc'" switches in one of the stored strings.
      SettingsRecord::Set(r.data.incDirs, "old;my inc");
      plugins_test::RoundTrip(p.tables, r);
      // STREQ compares every byte, so a doubled or trailing blank that gets dropped or added fails
      // here.
      EXPECT_STREQ(r.data.cFlags, stored);
      EXPECT_STREQ(r.data.asmFlags, stored);
      EXPECT_STREQ(r.data.linkFlags, stored);
    }
  }
  // Removes the auto-OK handler so that later tests do not inherit it.
  plat::SetMessageBoxHandler(nullptr);
}

// One edit on one page: the string as stored with only that change.
// Legend: plugin 'g' gnuopt, 't' tbcopt; page = template id; member and
// its new number (value) or text (text, when not null).
struct EditCase {
  const char* what;
  char plugin;
  // Selects which of the three flag strings holds `stored` and is compared with `expected`.
  Flags flags;
  const char* stored;
  // The template id that is passed to OptionPage; it is the same id on both plug-ins.
  int page;
  // Index into the page's Values().num or Values().text, depending on whether `text` is null.
  int member;
  int value;
  // When this is non-null it is written into text[member] and `value` is ignored.
  const char* text;
  const char* expected;
};

// For example, "no map file replaces /m and /s" sets member 0 of tbcopt page 136 to 0 on "/v /m /s
// ". The map switches give way to /x, and /v is kept where it stood, which gives "/v /x ".
constexpr EditCase kEdits[] = {
    {"optimisation level 2 replaces -O0", 'g', Flags::kCompiler, "-g -O0 -Wall", 159, 0, 2, nullptr,
     "-g -O2 -Wall"},
    {"no optimisation takes -O2 away", 'g', Flags::kCompiler, "-O2 -g -Wall -mcpu=xscale", 159, 0, 0, nullptr,
     "-g -Wall -mcpu=xscale"},
    {"a standard chosen: the unlisted one goes", 'g', Flags::kCompiler, "-std=c11 -fPIC", 141, 0, 1, nullptr,
     "-std=gnu99 -fPIC"},
    {"a standard chosen where none was", 'g', Flags::kCompiler, "-g -O0 -Wall", 141, 0, 1, nullptr,
     "-g -O0 -Wall -std=gnu99"},
    {"no warnings replaces -Wall", 'g', Flags::kCompiler, "-O2 -g -Wall -mcpu=xscale", 170, 0, 0, nullptr,
     "-O2 -g -w -mcpu=xscale"},
    {"a definition", 'g', Flags::kCompiler, "-g -O0 -Wall", 148, 0, 0, "MSG=hi there",
     "-g -O0 -Wall -D'MSG=hi there'"},
    {"a listing", 'g', Flags::kAssembler, "-g", 165, 0, 1, nullptr, "-g -al"},
    {"a map file on an empty linker string", 'g', Flags::kLinker, "", 136, 0, 1, nullptr, "-Map Mapfile "},
    {"no map file takes its options with it", 'g', Flags::kLinker, "--cref -Map Mapfile -lm", 136, 0, 0,
     nullptr, "-lm"},
    {"line numbers in the map keep /m and /s", 't', Flags::kLinker, "/v /m /s ", 136, 2, 1, nullptr,
     "/v /m /l /s "},
    {"no map file replaces /m and /s", 't', Flags::kLinker, "/v /m /s ", 136, 0, 0, nullptr, "/v /x "},
    {"packing: the bare switch", 't', Flags::kLinker, "/v /m /s ", 135, 4, 1, nullptr, "/v /P /m /s "},
    {"80486 replaces -3", 't', Flags::kCompiler, "-ml -3 -v -w", 144, 0, 4, nullptr, "-ml -4 -v -w"},
    {"unsigned char: no -r- from the same page", 't', Flags::kCompiler, "-ml -3 -v -w", 139, 0, 1, nullptr,
     "-ml -3 -v -w -K"},
    {"speed optimisation", 't', Flags::kCompiler, "-ml -3 -v -w", 159, 0, 2, nullptr,
     "-ml -3 -v -w -O -Ob -Og -Oi -Ol -Om -Op -Ov -Z"},
    {"size after speed", 't', Flags::kCompiler, "-O -Ob -Og -Oi -Ol -Om -Op -Ov -Z -Q", 159, 0, 1, nullptr,
     "-O -Ob -Oc -Ol -Z -Q"},
    {"a disabled warning keeps -w", 't', Flags::kCompiler, "-ml -3 -v -w", 170, 3, 0, "pro",
     "-ml -3 -v -w -w-pro"},
    {"passes: /mx is the symbols page's", 't', Flags::kAssembler, "/mx /zi", 167, 0, 0, "3", "/mx /zi /m3"},
    {"no debug information replaces /zi", 't', Flags::kAssembler, "/mx /zi", 164, 2, 2, nullptr, "/mx /zn"},
};

TEST(SettingsEdit, OneEditChangesOnlyWhatItEdits) {
  for (const EditCase& c : kEdits) {
    SCOPED_TRACE(c.what);
    // Any plugin letter other than 'g' selects tbcopt.
    const PluginTables& tables = c.plugin == 'g' ? GnuOptPlugin() : TbcOptPlugin();
    SettingsRecord r;
    // Only the tested string is set. The other two stay empty because a new record's buffers are
    // zero-initialized.
    SettingsRecord::Set(FlagsField(r.data, c.flags), c.stored);
    CSettingsTreeDialog dialog(tables, BoardPages::kShown, nullptr);
    dialog.LoadSettings(r.data);
    COptionPage* page = dialog.OptionPage(c.page);
    // ASSERT returns from the whole test, so a missing page skips every case that follows it.
    ASSERT_NE(page, nullptr);
    const auto m = static_cast<size_t>(c.member);
    // Text wins over the number, which matches the legend of EditCase.
    if (c.text)
      page->Values().text[m] = c.text;
    else
      page->Values().num[m] = c.value;
    dialog.WriteSettings(&r.data);
    EXPECT_STREQ(FlagsField(r.data, c.flags), c.expected);
    // The other strings were empty and stay so.
    for (Flags other : {Flags::kCompiler, Flags::kAssembler, Flags::kLinker})
      if (other != c.flags) {
        // Shows that an edit on one page writes into no flag string other than its own.
        EXPECT_STREQ(FlagsField(r.data, other), "");
      }
  }
}

// A value out of range is told when the user typed it, not when the string
// held it.
TEST(SettingsEdit, RangeAlertsOnlyForChangedValues) {
  // Collects the text of every box that is raised, so the test can count the alerts and read them.
  std::vector<std::string> boxes;
  plat::SetMessageBoxHandler([&](const plat::MessageBoxRecord& b) {
    boxes.push_back(b.text);
    return IDOK;
  });
  // "/A=1" is below the alignment minimum of 2 that the tbc alert cases state, yet it was stored
  // rather than typed.
  constexpr auto kStored = "/P=4096 /A=1";
  SettingsRecord r;
  SettingsRecord::Set(r.data.linkFlags, kStored);
  plugins_test::RoundTrip(TbcOptPlugin(), r);
  EXPECT_STREQ(r.data.linkFlags, kStored);
  // A value that is out of range but was read from the string raises no box and is written back
  // unchanged.
  EXPECT_TRUE(boxes.empty());
  CSettingsTreeDialog dialog(TbcOptPlugin(), BoardPages::kShown, nullptr);
  dialog.LoadSettings(r.data);
  // Member 5 of page 135 is the pack size text. 70000 is above 65535, so the page rejects it.
  dialog.OptionPage(135)->Values().text[5] = "70000";
  dialog.WriteSettings(&r.data);
  // The rejected size leaves the bare /P switch, and the untouched "/A=1" is kept as it was.
  EXPECT_STREQ(r.data.linkFlags, "/P /A=1");
  // Only the typed value raises a box; the stored alignment still raises none.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "ignoring incorrect value for pack size (must be between 1 and 65535)");
  plat::SetMessageBoxHandler(nullptr);
}

}  // namespace
