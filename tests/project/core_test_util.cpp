/*
 * Keeps test doubles for the platform layer: it reads and clears the message boxes that were
 * logged, and while an ExitTrap lives a process exit becomes a thrown ProcessExit. It also makes
 * files in temporary folders and builds CR LF text.
 */
#include "tests/project/core_test_util.h"

#include "platform/sys/msgbox.h"
#include "tests/support/test_support.h"

namespace core_test {

Boxes ShownBoxes() {
  Boxes boxes;
  for (const plat::MessageBoxRecord& r : plat::MessageBoxRecords()) boxes.emplace_back(r.caption, r.text);
  return boxes;
}

void ClearBoxes() { plat::ClearMessageBoxRecords(); }

ExitTrap::ExitTrap() {
  plat::SetExitProcessHandler([](int code) { throw plat::ProcessExit(code); });
}

ExitTrap::~ExitTrap() { plat::SetExitProcessHandler({}); }

std::string NewFile(const std::string& name, const std::string& bytes) {
  // Each call makes its own temporary folder, so two files with the same name never collide.
  return mirt_test::WriteFile(mirt_test::MakeTempDir("f") + "/" + name, bytes);
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace core_test
