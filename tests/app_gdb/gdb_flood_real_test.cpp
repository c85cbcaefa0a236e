// Output that floods in, in the IDE on a real display: a stand-in gdb whose
// program prints without pause (three lines of 50 MB, millions of short
// lines, a loop that never ends), and a stand-in make that does the same.
// While it flows the IDE answers every key at once, Shift+F5 ends the
// session within a second, and the IDE's memory stays within a small
// multiple of what a pane keeps at most. With this machine's gdb: a
// program that prints for longer than the pane keeps leaves the IDE's
// memory bounded, gives it back and ends with the session; a program
// that prints what looks like gdb's output steers nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/bars/text_display.h"
#include "tests/app_project/real_ide.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::Shows;
using real_ide::WindowManager;
using Clock = std::chrono::steady_clock;

constexpr auto kFolder = "Flut über Nacht";
constexpr auto kProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo prog.elf\r\nSOURCEFILES=demo.c\r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nCFLAGS=-g "
    "-O0\r\nOBJSUFFIX=o\r\nCARDCLASS=QJX\r\nCARDNUMBER=0\r\n";
constexpr auto kSource = "int main(void) { return 0; }\n";
constexpr auto kToolFolder = "Werkzeug für Flut";
constexpr auto kMakeCommand = "32794";

// What the flooding program prints (a shell command), and how much of it
// the Build pane holds when the keys are pressed.
struct Flood {
  const char* name;
  const char* printer;
  size_t flowingBytes;
};
// Legend: lines of 50 MB; lines of 80 bytes; a shell loop that prints short
// lines. Each prints until the session ends it, however fast the machine.
constexpr Flood kGdbFloods[] = {
    {"long lines", "while :; do head -c 52428800 /dev/zero | tr '\\0' x; echo; done", 8u << 20},
    {"short lines", "yes 'a line of eighty bytes from a program that prints without pause ...............'",
     8u << 20},
    {"loop", "while :; do echo \"tick $n\"; n=$((n+1)); done", 256u << 10},
};
// The build's stand-in: make prints lines of 80 bytes until the test makes
// the file "stop" beside it, however fast the machine.
constexpr auto kFloodMake =
    "#!/bin/sh\n"
    "stop=\"$(dirname \"$0\")/stop\"\n"
    "while [ ! -e \"$stop\" ]; do\n"
    "  yes 'gcc -c a_source_file_with_a_long_name.c -o a_source_file_with_a_long_name.o ...' | head -n "
    "10000\n"
    "done\n";
constexpr size_t kBuildFlowingBytes = 8u << 20;

// gdb's stand-in: a prompt after each command; "r" runs `printer` on the
// program's terminal ("set inferior-tty") as a running program prints (gdb
// reads nothing meanwhile), then the program ends.
std::string FloodGdb(const char* printer) {
  return std::string(
             "#!/bin/sh\n"
             "printf '(gdb) '\n"
             "while IFS= read -r command; do\n"
             "  case \"$command\" in\n"
             "    'set inferior-tty '*) tty=\"${command#set inferior-tty }\" ;;\n"
             "    r|c) n=0; { ") +
         printer +
         "; } > \"$tty\"\n"
         "         echo '[Inferior 1 (process 1) exited normally]' ;;\n"
         "    q) exit 0 ;;\n"
         "  esac\n"
         "  printf '(gdb) '\n"
         "done\n";
}

constexpr int kKeyAnswers = 12;
// A key is answered within this, over the slowest answer to the same key
// while nothing flows (the display server and the driver); an answer counts
// without the time the machine's other work kept its parties (this test,
// the display server, the IDE's GUI thread) waiting to run.
constexpr auto kKeyAnswerLimit = std::chrono::milliseconds(100);
// Shift+F5 ends the session within this, counted the same way (the key, the
// end and the state all pass through this thread, the display server and
// the GUI thread): an end that waits for gdb to quit (CGDBProcess::
// kQuitWaitMs) or for the flood to stop sleeps for seconds, and sleeping is
// no wait for a core.
constexpr auto kEndLimit = std::chrono::milliseconds(1000);
// The sanitizers make every copy of the flood many times slower and keep
// freed memory aside: their build checks what happens, the optimised build
// also how fast and in how much memory.
constexpr bool kMeasured = !mirt_test::kAddressSanitizer;
constexpr int kDebugWaitMs = 60000;
// Peak memory: what the IDE used before the flood, the most a pane keeps
// held twice (its own copy and the edit's) and its rows, and room for the
// batches in flight; whatever the flood's length.
constexpr double kCopiesOfPane = 3.0;
constexpr long kSlackKb = 64 * 1024;
constexpr long kPaneBoundKb = static_cast<long>(CTextDisplay::kKeptBytes / 1024);

long ProcStatusKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

size_t PaneBytes(const ProgramState& s) {
  const std::string v = s.Value("build-pane-bytes");
  return v.empty() ? 0 : std::stoull(v);
}

long long Ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

// How long a thread has waited, ready to run, for a core (the kernel's
// schedstat: time on a core, time waiting, in nanoseconds); 0 when the
// kernel does not tell.
Clock::duration RunQueueWait(const std::string& schedstat) {
  std::ifstream in(schedstat);
  unsigned long long onCore = 0, waiting = 0;
  if (!(in >> onCore >> waiting)) return {};
  return std::chrono::nanoseconds(waiting);
}

// The run-queue waits of the parties a key's answer passes through: this
// thread, the display server and the IDE's GUI thread, one after another.
class AnswerChain {
 public:
  explicit AnswerChain(RealDisplay& display)
      : m_files{"/proc/thread-self/schedstat", TaskStat(display.ServerPid()),
                TaskStat(display.ProgramPid())} {}
  Clock::duration Waited() const {
    Clock::duration all{};
    for (const std::string& f : m_files) all += RunQueueWait(f);
    return all;
  }

 private:
  static std::string TaskStat(pid_t pid) {
    return "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat";
  }
  std::vector<std::string> m_files;
};

// Keys, each pressed and answered (handled, drawn, and nothing left to
// do) before the next; the slowest answer, without the time its parties
// waited for a core. `s` gets the last state.
Clock::duration SlowestKeyAnswer(RealDisplay& display, ProgramState& s) {
  const AnswerChain chain(display);
  Clock::duration slowest{};
  for (int i = 0; i < kKeyAnswers; ++i) {
    const auto t0 = Clock::now();
    const Clock::duration waited0 = chain.Waited();
    display.Key(i % 2 ? "Up" : "Down");
    if (!display.TrySync(kDebugWaitMs, s)) {
      ADD_FAILURE() << "no answer to a key";
      return slowest;
    }
    slowest = std::max(slowest, Clock::now() - t0 - (chain.Waited() - waited0));
  }
  return slowest;
}

struct Folder {
  std::string path, project;
};

Folder MakeProjectFolder(const std::string& tempName) {
  Folder f;
  f.path = mirt_test::MakeTempDir(tempName) + "/" + kFolder;
  std::filesystem::create_directories(f.path);
  mirt_test::WriteFile(f.path + "/demo.c", kSource);
  f.project = mirt_test::WriteFile(f.path + "/demo.kpj", kProject);
  // Any ELF file makes a host program for the session; the stand-in never runs it.
  std::filesystem::copy_file("/bin/true", f.path + "/demo prog.elf");
  return f;
}

void WriteScript(const std::string& path, const std::string& text) {
  mirt_test::WriteFile(path, text);
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

void ExpectMemoryBounded(pid_t pid, long before, size_t kept) {
  const long peak = ProcStatusKb(pid, "VmHWM");
  std::cout << "memory: " << before << " kB before, peak " << peak << " kB, pane " << kept / 1024 << " kB"
            << std::endl;
  EXPECT_LE(kept, CTextDisplay::kKeptBytes);
  if (kMeasured) {
    EXPECT_LE(peak, before + static_cast<long>(kCopiesOfPane * static_cast<double>(kPaneBoundKb)) + kSlackKb);
  }
}

void ExpectKeysAnswered(Clock::duration flooding, Clock::duration idle) {
  std::cout << "slowest key answer, without the waits for a core: " << Ms(flooding) << " ms while flooding, "
            << Ms(idle) << " ms with nothing flowing" << std::endl;
  if (kMeasured) {
    EXPECT_LE(flooding, kKeyAnswerLimit + idle);
  }
}

TEST(GdbFloodReal, KeysAnsweredSessionEndedAndMemoryBoundedWhileOutputFloods) {
  for (const Flood& flood : kGdbFloods) {
    SCOPED_TRACE(flood.name);
    std::cout << "flood: " << flood.name << std::endl;
    const Folder folder = MakeProjectFolder("gdbflood");
    const std::string gdb = folder.path + "/fake gdb.sh";
    WriteScript(gdb, FloodGdb(flood.printer));
    const mirt_test::ScopedEnv standIn("MIRT_GDB", "\"" + gdb + "\"");

    RealIde ide(WindowManager::kNone);
    ASSERT_TRUE(ide.Start({folder.project}));
    RealDisplay& display = ide.Display();
    const pid_t pid = display.ProgramPid();
    const long before = ProcStatusKb(pid, "VmRSS");
    ProgramState s;
    Clock::duration idle = SlowestKeyAnswer(display, s);

    display.Key("F5");  // Go: gdb starts and runs the program
    s = display.WaitFor([&](const ProgramState& p) { return PaneBytes(p) >= flood.flowingBytes; },
                        "the flood in the pane", kDebugWaitMs);
    ASSERT_GE(PaneBytes(s), flood.flowingBytes);
    const Clock::duration flooding = SlowestKeyAnswer(display, s);
    EXPECT_TRUE(real_ide::HasValue(s, "debug-session", "1")) << "the flood ended before the keys";

    const AnswerChain chain(display);
    const auto endAsked = Clock::now();
    const Clock::duration waited0 = chain.Waited();
    display.Key("shift+F5");
    s = display.WaitFor(Shows("debug-session", "0"), "the end of the session", kDebugWaitMs);
    const auto wall = Clock::now() - endAsked;
    const auto ended = wall - (chain.Waited() - waited0);
    std::cout << "Shift+F5 ended the session in " << Ms(ended) << " ms without the waits for a core ("
              << Ms(wall) << " ms in all)" << std::endl;
    if (kMeasured) {
      EXPECT_LE(ended, kEndLimit);
    }
    // Nothing more flows in: the pane holds what it held at the end.
    const size_t kept = PaneBytes(s);
    ASSERT_TRUE(display.TrySync(kDebugWaitMs, s));
    EXPECT_EQ(PaneBytes(s), kept);

    idle = std::max(idle, SlowestKeyAnswer(display, s));
    ExpectKeysAnswered(flooding, idle);
    ExpectMemoryBounded(pid, before, kept);
    display.SavePicture(std::string("gdb_flood_ended_") + flood.name);
    ide.End();
  }
}

TEST(GdbFloodReal, KeysAnsweredAndMemoryBoundedWhileBuildOutputFloods) {
  const Folder folder = MakeProjectFolder("buildflood");
  const std::string tools = folder.path + "/" + kToolFolder;
  std::filesystem::create_directories(tools);
  WriteScript(tools + "/make", kFloodMake);
  std::string project = kProject;
  project.replace(project.find("TOOLDIR=/usr/bin"), std::strlen("TOOLDIR=/usr/bin"), "TOOLDIR=" + tools);
  mirt_test::WriteFile(folder.project, project);

  RealIde ide(WindowManager::kNone);
  ASSERT_TRUE(ide.Start({folder.project}));
  RealDisplay& display = ide.Display();
  const pid_t pid = display.ProgramPid();
  const long before = ProcStatusKb(pid, "VmRSS");
  ProgramState s;
  Clock::duration idle = SlowestKeyAnswer(display, s);
  const std::string endedBefore = s.Value("builds-ended");

  real_ide::ScreenRect make;
  ASSERT_TRUE(real_ide::Reported(s, "toolbar-button", kMakeCommand, make));
  display.Click(make.CenterX(), make.CenterY());
  s = display.WaitFor([](const ProgramState& p) { return PaneBytes(p) >= kBuildFlowingBytes; },
                      "the flood in the pane", kDebugWaitMs);
  ASSERT_GE(PaneBytes(s), kBuildFlowingBytes);
  const Clock::duration flooding = SlowestKeyAnswer(display, s);
  EXPECT_EQ(s.Value("builds-ended"), endedBefore) << "the build ended before the keys";
  mirt_test::WriteFile(tools + "/stop", "");  // make ends its flood

  s = display.WaitFor([&](const ProgramState& p) { return p.Value("builds-ended") != endedBefore; },
                      "the build's end", kDebugWaitMs);
  idle = std::max(idle, SlowestKeyAnswer(display, s));
  ExpectKeysAnswered(flooding, idle);
  ExpectMemoryBounded(pid, before, PaneBytes(s));
  display.SavePicture("build_flood_ended");
  ide.End();
}

// A program of 64-byte lines that never stops; it first writes its process
// id to PID_FILE (a macro the test defines).
constexpr auto kEndlessPrinter =
    "#include <stdio.h>\n"
    "#include <unistd.h>\n"
    "int main(void) {\n"
    "  FILE* f = fopen(PID_FILE, \"w\");\n"
    "  fprintf(f, \"%d\\n\", (int)getpid());\n"
    "  fclose(f);\n"
    "  for (unsigned long n = 0;; ++n)\n"
    "    printf(\"line %020lu .....................................\\n\", n);\n"
    "}\n";
// The program floods for this many times what a pane keeps.
constexpr size_t kBoundsFlooded = 3;
constexpr size_t kPrintedLineBytes = 64;

// The lines a pane reports dropped in its first line; 0 when it dropped none.
size_t DroppedLines(const ProgramState& s) {
  const std::string first = s.Value("build-pane-first-line");
  return first.rfind("(", 0) == 0 && first.find("earlier lines dropped") != std::string::npos
             ? std::stoull(first.substr(1))
             : 0;
}

bool ProcessRuns(const std::string& pidText) {
  const std::string stat =
      mirt_test::ReadFile("/proc/" + std::to_string(std::atoi(pidText.c_str())) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// A host project in a folder with blanks and non-ASCII letters whose
// program, built here with gcc -g from `source` and `defines`, runs under
// this machine's gdb.
Folder MakeRealGdbProject(const std::string& tempName, const char* source, const std::string& defines) {
  Folder f;
  f.path = mirt_test::MakeTempDir(tempName) + "/" + kFolder;
  std::filesystem::create_directories(f.path);
  const std::string file = mirt_test::WriteFile(f.path + "/demo.c", source);
  f.project = mirt_test::WriteFile(f.path + "/demo.kpj", kProject);
  const std::string compile = "gcc -g -O0 " + defines + " -o '" + f.path + "/demo prog.elf' '" + file + "'";
  EXPECT_EQ(std::system(compile.c_str()), 0) << compile;
  return f;
}

// A program under this machine's gdb prints 64-byte lines for three times
// what a pane keeps: the Build pane keeps at most its bound and says how
// many lines went, the IDE's peak memory stays within the same bound as for
// any flood, Shift+F5 ends the session and the program, and the memory
// comes back down to about what the panes keep.
TEST(GdbFloodReal, AProgramPrintingForLongerThanThePaneKeepsMemoryBoundedAndEndsWithTheSession) {
  const std::string pidFile = mirt_test::MakeTempDir("floodpid") + "/pid";
  const mirt_test::ScopedEnv realGdb("MIRT_GDB", nullptr);
  const Folder folder = MakeRealGdbProject("realflood", kEndlessPrinter, "'-DPID_FILE=\"" + pidFile + "\"'");
  ASSERT_FALSE(HasFailure());
  RealIde ide(WindowManager::kNone);
  ASSERT_TRUE(ide.Start({folder.project}));
  RealDisplay& display = ide.Display();
  const pid_t pid = display.ProgramPid();
  const long before = ProcStatusKb(pid, "VmRSS");
  display.Key("F5");
  const size_t floodedLines = kBoundsFlooded * CTextDisplay::kKeptBytes / kPrintedLineBytes;
  ProgramState s = display.WaitFor([&](const ProgramState& p) { return DroppedLines(p) >= floodedLines; },
                                   "the flood past the pane's bound", 4 * kDebugWaitMs);
  ASSERT_GE(DroppedLines(s), floodedLines) << s.Value("build-pane-first-line");
  EXPECT_LE(PaneBytes(s), CTextDisplay::kKeptBytes);
  EXPECT_NE(s.Value("build-pane-line").find(" ....."), std::string::npos) << "the program's lines, shown";
  display.SavePicture("gdb_real_flood_past_the_bound");
  const std::string programPid = mirt_test::ReadFile(pidFile);
  ASSERT_TRUE(ProcessRuns(programPid)) << programPid;

  display.Key("shift+F5");
  s = display.WaitFor(Shows("debug-session", "0"), "the end of the session", kDebugWaitMs);
  const long peak = ProcStatusKb(pid, "VmHWM");
  ASSERT_TRUE(display.TrySync(kDebugWaitMs, s));
  const long after = ProcStatusKb(pid, "VmRSS");
  std::cout << "memory: " << before << " kB before, peak " << peak << " kB, " << after
            << " kB after the session; pane " << PaneBytes(s) / 1024 << " kB" << std::endl;
  if (kMeasured) {
    EXPECT_LE(peak, before + static_cast<long>(kCopiesOfPane * static_cast<double>(kPaneBoundKb)) + kSlackKb);
    // What stays: the pane's text twice and its rows.
    EXPECT_LE(after, before + 3 * kPaneBoundKb);
  }
  EXPECT_FALSE(ProcessRuns(programPid)) << "the program ended with the session";
  ide.End();
}

// A program under this machine's gdb prints stop annotations (a file in the
// current folder and one at an absolute path), a prompt and a value line:
// the IDE opens no file and makes none, and the lines show in the Build
// pane as the program's output.
TEST(GdbFloodReal, AProgramPrintingGdbsAnnotationsMakesNoFileAndShowsItsLines) {
  const std::string elsewhere = mirt_test::MakeTempDir("steered");
  const std::string stopFile = elsewhere + "/made by the program.c";
  const mirt_test::ScopedEnv realGdb("MIRT_GDB", nullptr);
  const Folder folder =
      MakeRealGdbProject("steering", mirt_test::kSteeringProgram, "'-DSTOP_FILE=\"" + stopFile + "\"'");
  ASSERT_FALSE(HasFailure());
  RealIde ide(WindowManager::kNone);
  ASSERT_TRUE(ide.Start({folder.project}));
  RealDisplay& display = ide.Display();
  display.Key("F5");  // Go: gdb starts and runs the program to its end
  ProgramState s = display.WaitFor(
      [](const ProgramState& p) {
        return real_ide::BuildPaneLineWith(p, mirt_test::kSteeringLast) != "" &&
               real_ide::HasValue(p, "debug-session", "0");
      },
      "the program's last line and the session's end", kDebugWaitMs);
  display.SavePicture("gdb_real_program_prints_annotations");
  EXPECT_NE(real_ide::BuildPaneLineWith(s, "new file.c:3:1:beg:0x10"), "") << real_ide::BuildPaneLines(s);
  EXPECT_NE(real_ide::BuildPaneLineWith(s, stopFile + ":3:1:beg:0x10"), "") << real_ide::BuildPaneLines(s);
  EXPECT_NE(real_ide::BuildPaneLineWith(s, "$1 = 42"), "");
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/new file.c"));
  EXPECT_FALSE(std::filesystem::exists(stopFile));
  // No document of that name: the Build pane's own text names it, so a
  // window's text says nothing here; the documents' report does.
  for (const auto& [key, document] : s.values)
    if (key == "document") {
      EXPECT_EQ(document.find("new file.c"), std::string::npos) << document;
    }
  ide.End();
}

}  // namespace
