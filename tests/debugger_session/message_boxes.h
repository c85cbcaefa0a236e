// What the session told the user through message boxes.
#pragma once

#include <string_view>

#include "platform/sys/msgbox.h"

namespace session_test {

// Whether a recorded box's text starts with `prefix`.
inline bool SomeBoxStartsWith(std::string_view prefix) {
  for (const auto& box : plat::MessageBoxRecords())
    if (std::string_view(box.text).substr(0, prefix.size()) == prefix) return true;
  return false;
}

}  // namespace session_test
