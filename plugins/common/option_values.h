// The values of one option page's members, indexed like
// OptionPageTable::members: numbers for check boxes and radio groups, texts
// for edit fields and combo boxes.
#pragma once

#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/windef.h"
#include "plugins/common/option_table.h"

struct OptionValues {
  std::vector<int> num;
  std::vector<CString> text;
};

// The start values: check boxes 0, radio groups -1, texts empty.
OptionValues InitialOptionValues(const OptionPageTable& table);

// Sets the members from an option string (the page's parse steps).
void ParseOptionPage(const OptionPageTable& table, const char* options, OptionValues& values);

// The page's switches, each followed by one blank. Range alerts are owned
// by `owner` (null: no owner).
CString BuildOptionPage(const OptionPageTable& table, const OptionValues& values, HWND owner);

// The switches of one build step of a page; kQuiet leaves the range
// alerts unshown (for values the user did not change).
enum class RangeAlerts : uint8_t { kShow, kQuiet };
CString BuildOptionStep(const BuildStep& step, const OptionValues& values, HWND owner, RangeAlerts alerts);

// Whether a blank-separated word of an option string is one of the page's
// switches (read or written by it): where a change of the page goes.
bool IsPageSwitch(const OptionPageTable& table, const CString& word);

// Whether a word of an option string is one that the page reads into
// `member` (for a radio group, also a word of the group's family): a
// changed member replaces these words.
bool IsMemberSwitch(const OptionPageTable& table, int member, const CString& word);
