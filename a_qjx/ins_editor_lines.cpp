/*
 * Turns interpreter answers into the editor's texts. Both line functions trim the line and call
 * ParseLine, and VerdictOfLine never executes. CheckInsLine skips comments and empty lines and
 * runs only for InsExecute::Run. The other functions build end lines and the saved name.
 */
#include "a_qjx/ins_editor_lines.h"

#include <algorithm>

#include "a_qjx/ins_interpreter.h"
#include "a_qjx/ins_texts.h"

namespace {

constexpr const char* kInsErrorBanner = "\r\n*************** Error ***************\r\n";

bool IsInsCommentOrEmpty(const CString& line) { return line.IsEmpty() || line[0] == '\'' || line[0] == ';'; }

}  // namespace

InsLineVerdict VerdictOfLine(InsInterpreter& interpreter, CString line) {
  line.TrimLeft();
  line.TrimRight();
  CString help, answer, result;
  const int16_t r = interpreter.ParseLine(line, FALSE, help, answer, result);
  return {r == kLineAccepted ? CString("OK") : result, help};
}

InsLineOutcome CheckInsLine(InsInterpreter& interpreter, int index, CString line, InsExecute execute,
                            CString* report) {
  report->Empty();
  line.TrimLeft();
  line.TrimRight();
  if (IsInsCommentOrEmpty(line)) return InsLineOutcome::Good;
  CString help, answer, result;
  const int16_t r = interpreter.ParseLine(line, execute == InsExecute::Run, help, answer, result);
  if (r == kLineAccepted) {
    report->Format("\r\n(%.3d) ", index);
    *report += line;
    if (!answer.IsEmpty()) *report += " -> " + answer;
    return InsLineOutcome::Good;
  }
  report->Format("\r\nLine %d: ", index);
  *report += line + kInsErrorBanner + result;
  // A warning is reported with the error banner but counts as Good, so it neither raises the error
  // count nor stops Execute all.
  return r == kLineWarning ? InsLineOutcome::Good : InsLineOutcome::Error;
}

CString SyntaxCheckEnd(unsigned long errors) {
  if (errors == 0) return "\r\n----------OK----------";
  CString text;
  text.Format("\r\n----------%lu Error(s)----------", errors);
  return text;
}

CString ExecuteAllEnd(InsLineOutcome outcome, InsRan ran) {
  constexpr const char* kErrorEnd = "\r\n----------Error----------";
  if (outcome == InsLineOutcome::Error) return kErrorEnd;
  if (ran == InsRan::kNothing) return CString("\r\n") + ins::kNoCommand + kErrorEnd;
  return "\r\n----------OK----------";
}

CString InsFileName(const CString& chosen) {
  const int slash = std::max(chosen.ReverseFind('/'), chosen.ReverseFind('\\'));
  // ReverseFind gives -1 when absent: for "b.txt" dot 1 is past 0, giving "b.ins"; for "dir\\.cfg"
  // slash 3 and dot 4 give "dir\\.cfg.ins".
  const int dot = chosen.ReverseFind('.');
  // A dot that starts the file name is not an extension.
  if (dot > slash + 1) return chosen.Left(dot) + ".ins";
  return chosen + ".ins";
}
