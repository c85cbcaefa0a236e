// What New Project derives from the values of its dialog: the project file,
// the main source, the program number and the board template to fill in.
#pragma once

#include <string>

// The New Project dialog's values.
struct NewProjectValues {
  std::string name;
  std::string location;     // the project folder
  std::string environment;  // an environment name of "mirt.cfg"
  std::string programNumber = "0x7e57";
  int taskType = 0;  // 0 "NI-Task", 1 "TI-Task", 2 "II-Task", 3 as 2 with the DI flags
};

// The board template a new project's main source is made from.
enum class MainSourceTemplate {
  kNone,     // the main source is not generated
  kZor,      // "zortemplate.c"
  kTessera,  // "qj8template.c"
};

struct NewProjectPlan {
  std::string folder;         // the location without a trailing separator
  std::string projectFile;    // location, name, ".kpj"
  std::string mainSource;     // location, name, ".c" for C++ environments, else ".pas"
  std::string programNumber;  // "0x%x"
  MainSourceTemplate board = MainSourceTemplate::kNone;
  bool miniBoard = false;  // "Mini-": "qj8" becomes "qj7"
};

NewProjectPlan PlanNewProject(const NewProjectValues& values);

// Why a project name cannot be taken: one holding "/" or "\" would name
// folders of its own beside the location (the character is named); ""
// when the name can be taken.
std::string NewProjectNameProblem(const std::string& name);

// Why the board cannot take a program number text, or "" when it can: a
// hex number ("1f", "0x1f", "1Fh") from 1 to FFFF. The message gives the
// range.
std::string ProgramNumberProblem(const std::string& text);

// A program number the board takes (ProgramNumberProblem says ""), read in
// hexadecimal and written as "0x%x": "1Fh", "0x1f" and "1f" all give "0x1f".
std::string NormalizeProgramNumber(const std::string& text);

// The template file's name in the installation folder.
const char* MainSourceTemplateFile(MainSourceTemplate board);
