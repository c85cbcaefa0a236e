/*
 * Turns the New Project dialog's values into a plan: the folder, the project file and main source
 * paths, the program number written as "0x%lx", the board template chosen from the environment
 * name, and whether the board is a Mini- one. ProgramNumberProblem and NewProjectNameProblem check
 * the texts first and give the message to show. NormalizeProgramNumber expects a text the first
 * accepted, since it reads anything it cannot parse as 0. Every choice rests on substring tests of
 * the environment name.
 */
#include "app/shell/new_project_values.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

bool NewProjectHas(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

MainSourceTemplate NewProjectBoard(const std::string& environment) {
  // Only C++ environments get a generated main source, so a Pascal environment gives kNone even
  // when a board name matches.
  if (!NewProjectHas(environment, "C++")) return MainSourceTemplate::kNone;
  // The ZOR names are tested before TESSERA, so a name holding both picks kZor.
  for (const char* zor : {"ZOR6PCI", "X-ZOR-400", "X-ZOR-1"})
    if (NewProjectHas(environment, zor)) return MainSourceTemplate::kZor;
  if (NewProjectHas(environment, "TESSERA")) return MainSourceTemplate::kTessera;
  return MainSourceTemplate::kNone;
}

}  // namespace

namespace {

// The largest number the board takes; 0 is rejected separately.
constexpr unsigned long kProgramNumberMax = 0xFFFF;

bool IsHexDigitChar(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The hex digits of a program number text without its markers ("0x", a
// trailing "h", either letter case) and blanks around it; false when
// anything else is left.
bool ProgramNumberDigits(const std::string& text, std::string* digits) {
  std::string t = text;
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
  size_t start = 0;
  while (start < t.size() && std::isspace(static_cast<unsigned char>(t[start]))) ++start;
  t = t.substr(start);
  // Either a leading "0x" or else a trailing "h" is removed, never both: "0x1Fh" keeps its "h" and
  // then fails the digit check.
  if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
    t = t.substr(2);
  else if (!t.empty() && (t.back() == 'h' || t.back() == 'H'))
    t.pop_back();
  // Nothing left once the markers are gone, as for "0x", "h" or blanks alone, is not a number.
  if (t.empty()) return false;
  for (char c : t)
    if (!IsHexDigitChar(c)) return false;
  *digits = t;
  return true;
}

}  // namespace

std::string ProgramNumberProblem(const std::string& text) {
  std::string digits;
  const std::string range = ": the board takes program numbers 1 to FFFF (hex).";
  if (!ProgramNumberDigits(text, &digits))
    return "The program number \"" + text + "\" is not a hex number" + range;
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
  // More than four significant digits are taken as one past the maximum without calling strtoul,
  // so a text of any length is reported out of range: "10000" gives 0x10000.
  const unsigned long value =
      digits.size() > 4 ? kProgramNumberMax + 1 : std::strtoul(digits.c_str(), nullptr, 16);
  if (value == 0 || value > kProgramNumberMax)
    return "The program number \"" + text + "\" is out of range" + range;
  return std::string();
}

std::string NormalizeProgramNumber(const std::string& text) {
  std::string digits;
  const unsigned long value =
      ProgramNumberDigits(text, &digits) ? std::strtoul(digits.c_str(), nullptr, 16) : 0;
  char out[32];
  // Lower-case hex without padding: "1Fh" gives "0x1f" and "0x007E57" gives "0x7e57".
  std::snprintf(out, sizeof out, "0x%lx", value);
  return out;
}

std::string NewProjectNameProblem(const std::string& name) {
  // Only the first separator found is named, so a name holding both reports whichever comes first.
  const size_t at = name.find_first_of("/\\");
  if (at == std::string::npos) return std::string();
  const char* character = name[at] == '/' ? "a slash \"/\"" : "a backslash \"\\\"";
  return "The project name \"" + name + "\" contains " + character +
         ", which separates folders. Choose a name without \"/\" and \"\\\"; the location names the folder.";
}

NewProjectPlan PlanNewProject(const NewProjectValues& values) {
  NewProjectPlan plan;
  std::string location = values.location;
  while (location.size() > 1 && (location.back() == '/' || location.back() == '\\')) location.pop_back();
  plan.folder = location;
  // Location "/p" and name "demo" give "/p/demo.kpj" and, in a C++ environment, "/p/demo.c".
  std::string base = location + "/" + values.name;
  plan.projectFile = base + ".kpj";
  // The same "C++" test as NewProjectBoard, so a ".c" main source goes with the only environments
  // that can get a template.
  plan.mainSource = base + (NewProjectHas(values.environment, "C++") ? ".c" : ".pas");
  plan.programNumber = NormalizeProgramNumber(values.programNumber);
  plan.board = NewProjectBoard(values.environment);
  plan.miniBoard = NewProjectHas(values.environment, "Mini-");
  return plan;
}

// Gives nullptr for kNone and for any value without a template.
const char* MainSourceTemplateFile(MainSourceTemplate board) {
  switch (board) {
    case MainSourceTemplate::kZor:
      return "zortemplate.c";
    case MainSourceTemplate::kTessera:
      return "qj8template.c";
    default:
      return nullptr;
  }
}
