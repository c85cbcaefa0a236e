// A pseudo-terminal whose output this process reads: the terminal of a
// program that another program starts (a debugger's program), so that
// what the program writes never mixes with what its starter writes.
#pragma once

#include <string>

#include "platform/base/windef.h"

namespace plat {

// Opens a new terminal. *output reads what programs write to it as
// ReadFile and PeekNamedPipe read a pipe's read end, byte for byte (no line
// end translation, no echo); closing it wakes a waiting read. *name is the
// path a program opens as its terminal. The terminal stays open while the
// handle lives, also between programs. FALSE with the last error set when
// the system has no terminal to give.
BOOL CreatePseudoTerminal(PHANDLE output, std::string* name);

// Lets go of the terminal: reads give what the programs wrote and then
// fail, once no program holds the terminal open. FALSE for a handle of
// another kind.
BOOL HangUpTerminal(HANDLE output);

// Kills (SIGKILL) every process group the terminal controls: the group in
// its foreground and the group of its session's leader. TRUE when there
// was one; FALSE when no program has the terminal as its own, or for a
// handle of another kind.
BOOL EndTerminalPrograms(HANDLE output);

}  // namespace plat
