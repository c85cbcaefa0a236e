// A real-mode program with Borland debug information that runs on the
// simulated board's processor, installed on board 0 as a task.
//
// prog.c, code at the load segment (far calls, BP frames):
//   line 1  start:  push cs / call main / exit        0x00
//   line 10 main:   push bp / mov bp, sp              0x20
//   line 11         counter = 5                       0x28
//   line 12         helper()                          0x30
//   line 13         counter = counter + 1             0x38
//   line 14         return                            0x40
//   line 20 helper: push bp / mov bp, sp              0x60
//   line 21         counter = 7                       0x68
//   line 22         return                            0x70
//   int counter                                       0xF0
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace session_test {

constexpr char kProgramSource[] = "prog.c";
constexpr char kProgramName[] = "PROG.EXE";
constexpr uint16_t kProgramTask = 11;
// The debug kernel's task where the kernel runs on the board itself.
constexpr uint16_t kKernelTask = 10;
constexpr uint16_t kMainOffset = 0x20, kHelperOffset = 0x60, kCounterOffset = 0xF0;
// Where main returns to in the start code.
constexpr uint16_t kMainReturnOffset = 0x04;

// The module's language code. Every function of a module in language 4
// starts with an end point: a stop there only notes the caller and the
// program runs on without a report.
constexpr uint8_t kLanguagePlain = 0, kLanguageWithEndPoints = 4;

// Whether the program's main routine is named "main" (the start runs to
// it) or has a name the debugger does not look for.
enum class MainRoutine { kNamedMain, kUnnamed };

// How the program ends: main returns and the start code ends it by INT 21h
// function 4Ch, or main ends it itself on line 13 (as exit() in main does)
// with the code put there.
struct ProgramEnding {
  const char* name;             // a test name's suffix
  std::vector<uint8_t> line13;  // the code put on line 13; none: main returns
};
extern const std::vector<ProgramEnding> kProgramEndings;
inline void PrintTo(const ProgramEnding& ending, std::ostream* out) { *out << ending.name; }
// Puts the ending's code on line 13 of the program loaded at codeSegment
// on board 0.
void PutEnding(const ProgramEnding& ending, uint16_t codeSegment);

// Writes the program file in a fresh folder; its path.
std::string WriteBoardProgram(uint8_t language = kLanguagePlain, MainRoutine main = MainRoutine::kNamedMain);
// A fresh simulated machine whose boards run in real time, reached through
// the "rizo32.dll" driver library, with no message box recorded.
void ResetRealTimeBoards();
// Starts board 0 through the driver.
void StartBoard();
// Installs the program file on board 0 as task kProgramTask.
void InstallOnBoard(const std::string& path);

}  // namespace session_test
