// How far into a bar a real click goes to land on a given part of it.
#pragma once

namespace mirt_test {

constexpr int kGripperReach = 8;    // a point this far into a docked bar lies on its gripper strip
constexpr int kStatusBarReach = 6;  // a point this far above the main window's bottom lies on its status bar

}  // namespace mirt_test
