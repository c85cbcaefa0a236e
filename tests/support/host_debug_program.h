// A small C program the debugger tests build with gcc -g and step through.
#pragma once

namespace mirt_test {

// Lines of kHostDebugProgram: add's first line and its return, main's first
// line, the call of add, the line after it.
constexpr int kHostAddFirstLine = 4, kHostAddReturnLine = 5, kHostMainFirstLine = 8, kHostCallLine = 10,
              kHostPrintLine = 11;
constexpr auto kHostDebugProgram =
    "#include <stdio.h>\n"
    "struct pt { int x; int y; };\n"
    "int add(int a, int b) {\n"
    "  int s = a + b;\n"
    "  return s;\n"
    "}\n"
    "int main(void) {\n"
    "  struct pt p = {1, 2};\n"
    "  int total = 0;\n"
    "  total = add(p.x, p.y);\n"
    "  printf(\"total=%d\\n\", total);\n"
    "  return 0;\n"
    "}\n";

// A host-gcc project file for kHostDebugProgram saved as demo.c beside it.
constexpr auto kHostDebugProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nSOURCEFILES=demo.c \r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nCFLAGS=-g -O0\r\nOBJSUFFIX=o\r\nCARDCLASS=QJX\r\n"
    "CARDNUMBER=0\r\n";

// A program whose output looks like gdb's: stop annotations naming a file
// in the current folder and one at the absolute path STOP_FILE (a macro the
// test defines), a prompt, a value line; then kSteeringLast. Its line
// kSteeringEndLine is the return.
constexpr int kSteeringEndLine = 10;
constexpr auto kSteeringLast = "the program's last line";
constexpr auto kSteeringProgram =
    "#include <stdio.h>\n"
    "int main(void) {\n"
    "  printf(\"\\032\\032new file.c:3:1:beg:0x10\\n\");\n"
    "  printf(\"\\032\\032%s:3:1:beg:0x10\\n\", STOP_FILE);\n"
    "  printf(\"(gdb) \\n\");\n"
    "  printf(\"$1 = 42\\n\");\n"
    "  printf(\"\\032\\032post-prompt\\n\");\n"
    "  printf(\"the program's last line\\n\");\n"
    "  fflush(stdout);\n"
    "  return 0;\n"
    "}\n";

}  // namespace mirt_test
