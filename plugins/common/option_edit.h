// What the user changed on the pages, applied to an option string as it is
// stored. A string goes back as it was when no page that reads it changed;
// a changed build step of a page replaces the words it wrote before and
// the words its members read, at the place of the first of them (else
// after the last word the page wrote before, else at the end). Every other word stays
// where it was: unknown switches, switches the pages write for values the
// user left alone, and the switches of a page's defaults that the string
// does not hold.
#pragma once

#include <string>
#include <vector>

#include "plugins/common/option_values.h"

// One page that reads the string: its values as read from it and as they
// are now, and the window that owns its range alerts.
struct OptionPageEdit {
  const OptionPageTable* table;
  const OptionValues* read;
  const OptionValues* now;
  HWND owner;
};

// The include folders (";"-separated) as read and as they are now, and the
// switch written before each folder. Only the folders that were taken away
// or added change the string.
struct IncludeEdit {
  std::string prefix;
  std::string read;
  std::string now;
};

std::string EditOptionString(const std::string& stored, const std::vector<OptionPageEdit>& pages,
                             const IncludeEdit* includes);
