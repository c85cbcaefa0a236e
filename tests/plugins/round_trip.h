// Moves a record through a plug-in's pages without showing the dialog, as
// ProjectSettings does around it.
#pragma once

#include <string>

#include "plugins/common/settings_tree_dialog.h"
#include "tests/plugins/settings_record.h"

namespace plugins_test {

enum class Flags { kCompiler, kAssembler, kLinker };

struct RoundTripCase {
  const char* what;
  Flags flags;
  const char* input;
  const char* expected;
  const char* includes = "";
};

// The compiler of a board project of the plug-in: its pages offer every
// switch, where a host project's (one without a compiler among them)
// withhold the board-only ones.
inline const char* BoardCompilerOf(const PluginTables& table) {
  return table.hostProjects == HostProjects::kByCompiler ? "xscale-elf-gcc" : "bcc";
}

inline char* FlagsField(ProjectSettingsData& d, Flags f) {
  return f == Flags::kCompiler ? d.cFlags : f == Flags::kAssembler ? d.asmFlags : d.linkFlags;
}

// Loads the record into a fresh dialog's pages and writes them back.
inline void RoundTrip(const PluginTables& table, SettingsRecord& r, BoardPages boards = BoardPages::kShown) {
  CSettingsTreeDialog dialog(table, boards, nullptr);
  dialog.LoadSettings(r.data);
  dialog.WriteSettings(&r.data);
}

inline const FlagsRecipe& RecipeOf(const PluginTables& table, Flags f) {
  return f == Flags::kCompiler ? table.cFlags : f == Flags::kAssembler ? table.asmFlags : table.linkFlags;
}

// The pages of a board project read `input`: what they write for what they
// show is `expected`; with no edit the record gets `input` back as it was,
// and so `expected`.
inline void ExpectRoundTrips(const PluginTables& table, const RoundTripCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const RoundTripCase& c = cases[i];
    SCOPED_TRACE(c.what);
    for (const char* input : {c.input, c.expected}) {
      SettingsRecord r;
      SettingsRecord::Set(r.data.compiler, BoardCompilerOf(table));
      SettingsRecord::Set(FlagsField(r.data, c.flags), input);
      SettingsRecord::Set(r.data.incDirs, c.includes);
      CSettingsTreeDialog dialog(table, BoardPages::kShown, nullptr);
      dialog.LoadSettings(r.data);
      if (input == c.input) {
        EXPECT_EQ(dialog.ComposeFlags(RecipeOf(table, c.flags)).str(), c.expected);
      }
      dialog.WriteSettings(&r.data);
      EXPECT_STREQ(FlagsField(r.data, c.flags), input);
    }
  }
}

// A board project's dialog whose three option strings are all `options`.
inline void LoadAllFlags(CSettingsTreeDialog& dialog, const PluginTables& table, const char* options) {
  SettingsRecord r;
  SettingsRecord::Set(r.data.compiler, BoardCompilerOf(table));
  for (char* f : {r.data.cFlags, r.data.asmFlags, r.data.linkFlags}) SettingsRecord::Set(f, options);
  dialog.LoadSettings(r.data);
}

// What a page shows after reading `options`: a number (check box, radio
// group) or a text.
struct PageValueCase {
  const char* what;
  const char* options;
  int templateId;
  int member;
  int expected;
};
struct PageTextCase {
  const char* what;
  const char* options;
  int templateId;
  int member;
  const char* expected;
};

template <class Case, class Check>
void ForEachLoadedPage(const PluginTables& table, const Case* cases, size_t count, Check check) {
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(cases[i].what);
    CSettingsTreeDialog dialog(table, BoardPages::kShown, nullptr);
    LoadAllFlags(dialog, table, cases[i].options);
    COptionPage* page = dialog.OptionPage(cases[i].templateId);
    ASSERT_NE(page, nullptr);
    check(cases[i], page->Values());
  }
}

inline void ExpectPageValues(const PluginTables& table, const PageValueCase* cases, size_t count) {
  ForEachLoadedPage(table, cases, count, [](const PageValueCase& c, const OptionValues& v) {
    EXPECT_EQ(v.num[static_cast<size_t>(c.member)], c.expected);
  });
}

inline void ExpectPageTexts(const PluginTables& table, const PageTextCase* cases, size_t count) {
  ForEachLoadedPage(table, cases, count, [](const PageTextCase& c, const OptionValues& v) {
    EXPECT_EQ(v.text[static_cast<size_t>(c.member)].str(), c.expected);
  });
}

}  // namespace plugins_test
