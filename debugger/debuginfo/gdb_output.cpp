#include "debugger/debuginfo/gdb_output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "debugger/line_number.h"

namespace {

constexpr char kGdbAnnotationByte = '\x1a';

bool GdbStartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool GdbEndsWith(const std::string& text, const char* suffix) {
  size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Older gdbs end with "Program exited normally." (or "with code NN."),
// newer ones with "[Inferior 1 (process N) exited normally]" (or "exited
// with code NN]"); a program killed by a signal ends as well.
bool GdbIsProgramEnd(const std::string& line) {
  if (line == "Program exited normally." || GdbStartsWith(line, "Program exited with code ") ||
      GdbStartsWith(line, "Program terminated with signal"))
    return true;
  return GdbStartsWith(line, "[Inferior ") &&
         (GdbEndsWith(line, " exited normally]") || line.find(" exited with code ") != std::string::npos);
}

bool GdbAllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

constexpr const char* kPendingQuestion = "Make breakpoint pending on future shared library load?";
constexpr const char* kNoBreakpointSet = "gdb set no breakpoint there.";
constexpr const char* kInSection = " in section ";

// The digits at `at` as a number (0 when none); `at` moves past them.
int GdbReadNumber(const std::string& text, size_t* at) {
  int n = 0;
  while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9' && n < 100000000)
    n = n * 10 + (text[(*at)++] - '0');
  return n;
}

// "Breakpoint 6 at 0x1588: file shapes.cpp, line 7." or, at several
// places, "Breakpoint 6 at 0x1588: shapes.cpp:7. (2 locations)": the
// number and the line.
bool ReadBreakpointLine(const std::string& line, int* number, int* at) {
  constexpr const char* kStart = "Breakpoint ";
  if (!GdbStartsWith(line, kStart)) return false;
  size_t i = std::strlen(kStart);
  *number = GdbReadNumber(line, &i);
  if (*number == 0 || line.compare(i, 4, " at ") != 0) return false;
  *at = 0;
  const size_t named = line.rfind(", line ");
  if (named != std::string::npos) {
    size_t digits = named + std::strlen(", line ");
    *at = GdbReadNumber(line, &digits);
    return true;
  }
  const size_t places = line.find(". (");
  const size_t end = places == std::string::npos ? line.size() - 1 : places;
  const size_t colon = line.rfind(':', end);
  if (colon != std::string::npos && colon > i) {
    size_t digits = colon + 1;
    *at = GdbReadNumber(line, &digits);
  }
  return true;
}

// Where the file name ends: a whole annotation ends with
// "LINE:CHARACTER:beg|middle:ADDRESS", and a file name may hold colons;
// shorter forms end the name at the first colon.
size_t GdbFileNameEnd(const std::string& text) {
  size_t at = text.size();
  std::string fields[4];
  for (int i = 3; i >= 0; --i) {
    size_t colon = at == 0 ? std::string::npos : text.rfind(':', at - 1);
    if (colon == std::string::npos) return text.find(':');
    fields[i] = text.substr(colon + 1, at - colon - 1);
    at = colon;
  }
  if (GdbAllDigits(fields[0]) && GdbAllDigits(fields[1]) && (fields[2] == "beg" || fields[2] == "middle") &&
      GdbStartsWith(fields[3], "0x"))
    return at;
  return text.find(':');
}

}  // namespace

GdbLocation ParseGdbLocation(const char* text) {
  GdbLocation location;
  const std::string whole = text;
  const char* const end = text + std::min(GdbFileNameEnd(whole), whole.size());
  const char* p = text;
  while (p < end) {
    if (p + 2 < end && p[0] == '/' && p[1] == '/' && p[2] != ':' && p[2] != '/') {
      location.file += p[2];
      location.file += ':';
      p += 3;
    } else {
      location.file += *p == '/' ? '\\' : *p;
      ++p;
    }
  }
  if (*p == ':' && !ReadLineNumber(p + 1, &location.line)) location.line = 0;
  return location;
}

GdbOutputParser::GdbOutputParser(GdbOutputWatcher& watcher) : m_watcher(watcher) {
  m_answers.push_back({GdbAnswerKind::kOther, 0});
}

void GdbOutputParser::ExpectAnswer(GdbAnswerKind kind, int tag) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_answers.push_back({kind, tag});
}

GdbOutputParser::Awaited GdbOutputParser::Current() {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_answers.empty() ? Awaited{GdbAnswerKind::kOther, 0} : m_answers.front();
}

bool GdbOutputParser::RunAwaited(std::deque<Awaited>::const_iterator from,
                                 std::deque<Awaited>::const_iterator end) {
  return std::any_of(from, end, [](const Awaited& a) { return a.kind == GdbAnswerKind::kRun; });
}

bool GdbOutputParser::AwaitingRun() {
  std::lock_guard<std::mutex> hold(m_lock);
  return RunAwaited(m_answers.cbegin(), m_answers.cend());
}

bool GdbOutputParser::AwaitingAnswer() {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_answers.empty()) return false;
  auto from = m_answers.cbegin();
  if (m_runStopped && from->kind == GdbAnswerKind::kRun) ++from;
  return !RunAwaited(from, m_answers.cend());
}

void GdbOutputParser::EndAnswer() {
  AnswerEnded(Current());
  m_valueGiven = false;
  m_multiLineType = false;
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_answers.empty()) m_answers.pop_front();
  m_runStopped = false;
  if (!m_answers.empty() && m_answers.front().kind == GdbAnswerKind::kType) m_type.clear();
}

void GdbOutputParser::AnswerEnded(const Awaited& answer) {
  const GdbAnswerKind kind = answer.kind;
  switch (kind) {
    case GdbAnswerKind::kValue:
      // gdb's complaint about the expression is its value: the watch says
      // why, and the Debug pane is spared it at every stop.
      if (!m_valueGiven)
        m_watcher.OnWatchValue("", m_valueError.empty() ? kNotDefined : ("<" + m_valueError + ">").c_str());
      m_valueError.clear();
      break;
    case GdbAnswerKind::kRun:
      m_watcher.OnRunEnded();
      break;
    case GdbAnswerKind::kBreak:
      if (m_break.number == 0 && m_break.refusal.empty()) m_break.refusal = kNoBreakpointSet;
      m_watcher.OnBreakpointAnswer(m_break);
      m_break = GdbBreakpointAnswer();
      break;
    case GdbAnswerKind::kStopSymbol:
      if (!m_sourceStopSeen && !m_place.frame.empty()) m_watcher.OnStopWithoutSource(m_place);
      m_place = GdbPlaceWithoutSource();
      break;
    case GdbAnswerKind::kAssign:
      if (!m_assignError.empty()) m_watcher.OnAssignRefused(answer.tag, m_assignError.c_str());
      m_assignError.clear();
      break;
    case GdbAnswerKind::kOther:
    case GdbAnswerKind::kType:
    case GdbAnswerKind::kQuiet:
    case GdbAnswerKind::kStopFrame:
      break;
  }
  // A run's source stop answers its "frame" and "info symbol"; one shown
  // in another answer ("p f()") says nothing of the next run.
  if (kind != GdbAnswerKind::kRun && kind != GdbAnswerKind::kStopFrame) m_sourceStopSeen = false;
}

void GdbOutputParser::TakePrompts(std::string& text) {
  const size_t n = std::strlen(kPrompt);
  size_t at = 0;
  while (text.compare(at, n, kPrompt) == 0) {
    at += n;
    EndAnswer();
  }
  if (at) text.erase(0, at);
}

void GdbOutputParser::Feed(const char* bytes, size_t length) {
  m_pending.append(bytes, length);
  size_t start = 0;
  for (;;) {
    size_t end = m_pending.find('\n', start);
    if (end == std::string::npos) break;
    HandleLine(m_pending.substr(start, end - start));
    start = end + 1;
  }
  m_pending.erase(0, start);
  // A prompt waits for no line end: the answer before it is complete.
  TakePrompts(m_pending);
  while (m_pending.size() > kMaxLine) {
    HandleLine(m_pending.substr(0, kMaxLine));
    m_pending.erase(0, kMaxLine);
  }
}

void GdbOutputParser::Finish() {
  if (!m_pending.empty()) HandleLine(std::move(m_pending));
  m_pending.clear();
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(m_lock);
      if (m_answers.empty()) break;
    }
    EndAnswer();
  }
}

void GdbOutputParser::HandleLine(std::string line) {
  TakePrompts(line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  switch (CurrentKind()) {
    case GdbAnswerKind::kType:
      if (HandleTypeLine(line)) return;
      break;
    case GdbAnswerKind::kValue:
      if (HandleValueLine(line)) return;
      break;
    case GdbAnswerKind::kBreak:
      if (HandleBreakLine(line)) return;
      break;
    case GdbAnswerKind::kStopFrame:
      if (HandleStopFrameLine(line)) return;
      break;
    case GdbAnswerKind::kStopSymbol:
      if (HandleStopSymbolLine(line)) return;
      break;
    case GdbAnswerKind::kAssign:
      if (HandleAssignLine(line)) return;
      break;
    case GdbAnswerKind::kOther:
    case GdbAnswerKind::kRun:
    case GdbAnswerKind::kQuiet:
      break;
  }
  HandleGeneralLine(line);
}

bool GdbOutputParser::HandleTypeLine(const std::string& line) {
  if (m_multiLineType) {
    if (!line.empty() && line[0] == '}') {
      m_type += line;
      m_multiLineType = false;
      return true;
    }
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
      size_t text = line.find_first_not_of(" \t");
      if (text != std::string::npos) m_type += line.substr(text);
      return true;
    }
  }
  if (GdbStartsWith(line, "type = ")) {
    m_type = line.substr(std::strlen("type = "));
    m_multiLineType = !m_type.empty() && m_type.back() == '{';
    return true;
  }
  // An expression without a type has no value either: its value answer
  // says why, once.
  return !line.empty() && line[0] != kGdbAnnotationByte;
}

bool GdbOutputParser::HandleValueLine(const std::string& line) {
  if (m_valueGiven) return false;
  if (!line.empty() && line[0] == '$') {
    size_t first = line.find(' ');
    size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    std::string value = second == std::string::npos ? std::string() : line.substr(second + 1);
    m_watcher.OnWatchValue(m_type.c_str(), value.c_str());
    m_valueGiven = true;
    return true;
  }
  if (GdbStartsWith(line, "No symbol")) {
    m_watcher.OnWatchValue("", kNotDefined);
    m_valueGiven = true;
    return true;
  }
  if (!line.empty() && line[0] == kGdbAnnotationByte) {
    // A stop in a function the watch called: what gdb says after it is why.
    m_valueError.clear();
    return false;
  }
  if (line.empty() || line[0] == '#') return false;
  if (m_valueError.empty()) m_valueError = line;
  return true;
}

bool GdbOutputParser::HandleBreakLine(const std::string& line) {
  // gdb asks itself and answers no: nothing the user must read.
  if (GdbStartsWith(line, kPendingQuestion)) return true;
  int number = 0, at = 0;
  if (ReadBreakpointLine(line, &number, &at)) {
    m_break.number = number;
    m_break.line = at;
    m_break.refusal.clear();
  } else if (m_break.number == 0 && m_break.refusal.empty() && !GdbStartsWith(line, "Note: ") &&
             !line.empty() && line[0] != kGdbAnnotationByte) {
    m_break.refusal = line;
  }
  return false;
}

bool GdbOutputParser::HandleStopFrameLine(const std::string& line) {
  if (m_sourceStopSeen) return true;
  // A source found after all (a "finish" that did not run): a stop as any.
  if (line.size() >= 2 && line[0] == kGdbAnnotationByte) return false;
  if (!GdbStartsWith(line, "#0 ")) return true;
  const size_t text = line.find_first_not_of(' ', 2);
  if (text != std::string::npos) m_place.frame = line.substr(text);
  return true;
}

bool GdbOutputParser::HandleAssignLine(const std::string& line) {
  // "set var x = f()" may stop in f: the stop is shown as any, and what
  // gdb says after it is why nothing was assigned.
  if (!line.empty() && line[0] == kGdbAnnotationByte) {
    m_assignError.clear();
    return false;
  }
  if (m_assignError.empty()) m_assignError = line;
  return true;
}

bool GdbOutputParser::HandleStopSymbolLine(const std::string& line) {
  if (m_sourceStopSeen || m_place.frame.empty() || !m_place.function.empty()) return true;
  const size_t section = line.find(kInSection);
  if (section == std::string::npos) return true;
  m_place.function = line.substr(0, section);
  const size_t offset = m_place.function.rfind(" + ");
  if (offset != std::string::npos) m_place.function.erase(offset);
  const size_t of = line.find(" of ", section + std::strlen(kInSection));
  if (of != std::string::npos) m_place.library = line.substr(of + 4);
  return true;
}

void GdbOutputParser::HandleGeneralLine(const std::string& line) {
  if (!line.empty() && line[0] == '#') {
    size_t blank = line.find(' ');
    std::string text = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    text += "\r\n";
    m_watcher.OnCallStackText(text.c_str());
  } else if (GdbIsProgramEnd(line)) {
    m_watcher.OnProgramExited(line.c_str());
  } else if (line.size() >= 2 && line[0] == kGdbAnnotationByte && line[1] == kGdbAnnotationByte) {
    // Only source annotations ("file:line:...") are stops.
    if (line.find(':') == std::string::npos) return;
    GdbLocation location = ParseGdbLocation(line.c_str() + 2);
    m_sourceStopSeen = true;
    {
      std::lock_guard<std::mutex> hold(m_lock);
      m_runStopped = !m_answers.empty() && m_answers.front().kind == GdbAnswerKind::kRun;
    }
    m_watcher.OnStopLocation(location.file.c_str(), location.line);
  } else if (CurrentKind() != GdbAnswerKind::kQuiet) {
    m_watcher.OnOutputText(line.c_str());
  }
}
