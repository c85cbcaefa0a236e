// What gdb's output means to the IDE. gdb runs with annotations on; its
// output arrives in reads of any size and is cut into lines here, each
// line classified and handed to a watcher. Every command's answer ends at
// gdb's prompt, so the answers of "ptype" and "p" are paired with the
// command that asked, whatever they hold.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

// gdb's answer to "b FILE:LINE": the breakpoint's number and the line
// gdb chose, or why it set none.
struct GdbBreakpointAnswer {
  int number = 0;       // 0: no breakpoint set
  int line = 0;         // where gdb put it (0 when its answer names none)
  std::string refusal;  // gdb's words when it set none
};

// Where the program stopped when gdb shows no source there: the frame
// line of "frame" ("__strlen_evex () at ../strlen-evex.S:68") and the
// function and library of "info symbol $pc".
struct GdbPlaceWithoutSource {
  std::string frame;
  std::string function;
  std::string library;  // "" for the program itself
};

// The receiver of what the parser found; called on the reading thread.
class GdbOutputWatcher {
 public:
  virtual ~GdbOutputWatcher() = default;
  // A frame line of "bt", without its "#n", ended by CR LF.
  virtual void OnCallStackText(const char* text) = 0;
  // The program ended (normally, with an exit code or by a signal).
  virtual void OnProgramExited(const char* line) = 0;
  // The program stopped at a source line (an annotation).
  virtual void OnStopLocation(const char* file, int line) = 0;
  // The value of a watch: its type text ("" when unknown) and value text.
  virtual void OnWatchValue(const char* typeText, const char* valueText) = 0;
  // Any other line, for the Build pane.
  virtual void OnOutputText(const char* line) = 0;
  // gdb took commands again after a command that ran the program.
  virtual void OnRunEnded() {}
  // The answer to a breakpoint command (kBreak), in the order written.
  virtual void OnBreakpointAnswer(const GdbBreakpointAnswer&) {}
  // The program stopped where gdb shows no source (after a run, the
  // answers of kStopFrame and kStopSymbol).
  virtual void OnStopWithoutSource(const GdbPlaceWithoutSource&) {}
  // gdb refused an assignment (kAssign): the number it was written with
  // (ExpectAnswer) and gdb's words.
  virtual void OnAssignRefused(int /*assignment*/, const char*) {}
};

// What a command's answer is read as.
enum class GdbAnswerKind {
  kOther,       // lines go through the general classification
  kType,        // "ptype": "type = ..." (possibly over several lines)
  kValue,       // "p": exactly one watch value, "<not defined>" for any error
  kRun,         // "r", "c", "s", "n": as kOther; its end means the program stopped
  kQuiet,       // "kill": as kOther, but its other lines (gdb's own question,
                // answered by gdb itself) are not output
  kBreak,       // "b FILE:LINE": as kOther, and its end gives a breakpoint answer
  kStopFrame,   // "frame" after a run: read only when the run showed no
                // source; an annotation in it is a stop as any
  kStopSymbol,  // "info symbol $pc" after it: the function and library of
                // a stop without source
  kAssign,      // "set var": its lines are gdb's refusal, but for a stop
                // in a function it called, shown as any
};

// The source position of an annotation line ("\032\032file:line:...").
struct GdbLocation {
  std::string file;  // "//c/x/y.c" becomes "c:\x\y.c"; '/' becomes '\'
  int line = 0;
};
// `text` starts after the two 0x1A bytes.
GdbLocation ParseGdbLocation(const char* text);

class GdbOutputParser {
 public:
  static constexpr const char* kPrompt = "(gdb) ";
  static constexpr const char* kNotDefined = "<not defined>";
  // A line longer than this is handed on in pieces.
  static constexpr size_t kMaxLine = 65536;

  // The answer before gdb's first prompt (its greeting) is read as kOther.
  explicit GdbOutputParser(GdbOutputWatcher& watcher);

  // Called for each command written to gdb, in the order written (any
  // thread). `tag` names the command in the reports of its answer (an
  // assignment's refusal).
  void ExpectAnswer(GdbAnswerKind kind, int tag = 0);
  // Takes the bytes of one read; text after the last line end is kept for
  // the next read.
  void Feed(const char* bytes, size_t length);
  // The output ended: a kept last line is handled, open answers end.
  void Finish();

  // True while a command that runs the program waits for its answer's end
  // (gdb reads no command meanwhile). Any thread.
  bool AwaitingRun();
  // True while a command waits for its answer and none of those waiting
  // runs the program: gdb owes an answer it gives at once. A run whose
  // program has stopped (its stop was read) owes the rest at once too.
  // Any thread.
  bool AwaitingAnswer();

  // The type text of the last "ptype" answer.
  const std::string& TypeText() const { return m_type; }

 private:
  void TakePrompts(std::string& text);
  // A command written and not yet answered.
  struct Awaited {
    GdbAnswerKind kind;
    int tag;
  };
  void EndAnswer();
  Awaited Current();
  GdbAnswerKind CurrentKind() { return Current().kind; }
  void HandleLine(std::string line);
  bool HandleTypeLine(const std::string& line);
  bool HandleValueLine(const std::string& line);
  bool HandleBreakLine(const std::string& line);
  bool HandleStopFrameLine(const std::string& line);
  bool HandleStopSymbolLine(const std::string& line);
  bool HandleAssignLine(const std::string& line);
  void HandleGeneralLine(const std::string& line);
  // The end of an answer, before it leaves the queue.
  void AnswerEnded(const Awaited& answer);
  // Whether a command waiting from `from` on runs the program.
  static bool RunAwaited(std::deque<Awaited>::const_iterator from, std::deque<Awaited>::const_iterator end);

  GdbOutputWatcher& m_watcher;
  std::string m_pending;  // text after the last line end
  std::string m_type;
  bool m_multiLineType = false;
  bool m_valueGiven = false;  // the current value answer has its value
  std::string m_valueError;   // the first other line of a value answer
  GdbBreakpointAnswer m_break;
  std::string m_assignError;
  // Since the last run: a source stop was read (the place answers after it
  // are not needed), and what they said so far.
  bool m_sourceStopSeen = false;
  GdbPlaceWithoutSource m_place;
  std::mutex m_lock;  // guards m_answers and m_runStopped
  std::deque<Awaited> m_answers;
  bool m_runStopped = false;  // the run answered first has read its stop
};
