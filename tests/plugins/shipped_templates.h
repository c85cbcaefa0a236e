// The project templates the installation ships (every ".kpt" beside the
// program) with the values the settings dialog edits.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace plugins_test {

struct ShippedTemplate {
  std::string name;
  std::string incDirs, cFlags, asmFlags, linkFlags;
};

inline std::vector<ShippedTemplate> ShippedTemplates() {
  std::vector<ShippedTemplate> out;
  const std::string dir = mirt_test::ProgramDir();
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".kpt") == 0) out.push_back({name});
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (ShippedTemplate& t : out) {
    std::istringstream lines(mirt_test::ReadFile(dir + "/" + t.name));
    const std::pair<const char*, std::string*> keys[] = {{"INCDIRS=", &t.incDirs},
                                                         {"CFLAGS=", &t.cFlags},
                                                         {"ASMFLAGS=", &t.asmFlags},
                                                         {"LINKFLAGS=", &t.linkFlags}};
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      for (const auto& [key, value] : keys)
        if (line.rfind(key, 0) == 0) *value = line.substr(std::string(key).size());
    }
  }
  return out;
}

}  // namespace plugins_test
