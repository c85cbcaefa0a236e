// Running installation files and recognising their lines.
#include "a_qjx/ins_interpreter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "a_qjx/board_family.h"
#include "a_qjx/ins_text_file.h"
#include "a_qjx/ins_texts.h"
#include "drivers/dovi32/dovi32.h"
#include "drivers/rizo32/rizo32.h"
#include "platform/base/afxexcept.h"
#include "platform/sys/cfile.h"
#include "ytn1/prompt.h"

// Set to 1 by the driver's error callback and cleared when RunFile starts and before each executed
// line, so a set value belongs to the run under way.
std::atomic<DWORD> g_driverErrorRequest{0};

void OnDriverErrorRequest() { g_driverErrorRequest = 1; }

namespace {

// While a line runs, the QJ driver reports failed calls to the
// interpreter; the handler that was registered before comes back after.
class DriverErrorHook {
 public:
  explicit DriverErrorHook(bool on) : on_(on) {
    // Installs OnDriverErrorRequest only for executed lines; a syntax check leaves the driver's
    // handler alone.
    if (on_) previous_ = qj8_set_error_handling(OnDriverErrorRequest);
  }
  // Restores the earlier handler however the handler call ends; copying is deleted so the restore
  // happens only once.
  ~DriverErrorHook() {
    if (on_) qj8_set_error_handling(previous_);
  }
  DriverErrorHook(const DriverErrorHook&) = delete;
  DriverErrorHook& operator=(const DriverErrorHook&) = delete;

 private:
  bool on_;
  QJ_CALLBACK previous_ = nullptr;
};

void Box(const CString& text, UINT icon) {
  ytn1::ShowMessage(text, ins::kBoxCaption, MB_OK | icon | MB_TASKMODAL);
}

// The lines of an installation file, split as its editor splits them (CR
// LF, LF or a lone CR); false when it cannot be read, with the reason.
bool ReadLines(LPCTSTR path, std::vector<CString>* lines, std::string* why) {
  // Null and empty paths fail before any read, with their own reason.
  if (!path || !*path) {
    *why = "no file is named";
    return false;
  }
  CString text;
  if (!ReadInsText(path, &text, why)) return false;
  const char* p = text;
  // Splits at LF, keeping any CR, which Split trims later: "A\r\nB\n" gives "A\r" and "B", and an
  // empty file gives no lines.
  for (const char* end = p + text.GetLength(); p < end;) {
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    if (!lineEnd) lineEnd = end;
    lines->push_back(CString(p, int(lineEnd - p)));
    p = lineEnd + 1;
  }
  return true;
}

}  // namespace

// The keywords in the order they are tried: a line starting with one of
// them is that command.
struct InsKeyword {
  const char* word;
  InsInterpreter::Handler handler;

  // Matches by prefix, in table order, against the upper-cased text, so "q2par 1" finds Q2PAR; the
  // Q8, Q7, Q6 and Q2 forms of a keyword share one handler.
  static const InsKeyword* Find(const CString& text) {
    using I = InsInterpreter;
    static const InsKeyword kKeywords[] = {
        {"Q8DEVICE", &I::Device},
        {"Q7DEVICE", &I::Device},
        {"Q6DEVICE", &I::Device},
        {"Q2DEVICE", &I::Device},
        {"Q8INST", &I::Inst},
        {"Q7INST", &I::Inst},
        {"Q6INST", &I::Inst},
        {"Q2INST", &I::Inst},
        {"Q8PAR", &I::Par},
        {"Q7PAR", &I::Par},
        {"Q6PAR", &I::Par},
        {"Q2PAR", &I::Par},
        {"Q8PROC", &I::Proc},
        {"Q7PROC", &I::Proc},
        {"Q6PROC", &I::Proc},
        {"Q2PROC", &I::Proc},
        {"Q8FUNC", &I::Func},
        {"Q7FUNC", &I::Func},
        {"Q6FUNC", &I::Func},
        {"Q2FUNC", &I::Func},
        {"Q8CMD", &I::Cmd},
        {"Q7CMD", &I::Cmd},
        {"Q6CMD", &I::Cmd},
        {"Q2CMD", &I::Cmd},
        {"LINKTIME", &I::LinkTime},
        {"ZORRESET", &I::ZorReset},
        {"ZORCONNECTCPU", &I::ZorConnectCpu},
        {"ZORLOADVANTOR", &I::ZorLoadVantor},
        {"ZORINST", &I::ZorInst},
        {"ZORPROC", &I::ZorProc},
        {"ZORFUNC", &I::ZorFunc},
        {"ZORPAR", &I::ZorPar},
        {"ZORLOADMDD", &I::ZorLoadMdd},
        {"ZORFLASHFILE", &I::ZorFlashFile},
        {"PELIXCONNECTCHANNELS", &I::PelixConnectChannels},
    };
    for (const InsKeyword& k : kKeywords)
      if (std::strncmp(text, k.word, std::strlen(k.word)) == 0) return &k;
    return nullptr;
  }
};

WORD InsInterpreter::RunFile(LPCTSTR path) {
  errorCode = 0;
  g_driverErrorRequest = 0;
  std::vector<CString> lines;
  std::string why;
  if (!ReadLines(path, &lines, &why)) {
    // The file's name and the reason follow the general text.
    const std::string named = std::string(path && *path ? path : "(none)") + ": " + why;
    if (flags & kInsErrorBoxes) Box(CString(ins::kFileNotOpened) + "\r\n" + named.c_str(), MB_ICONSTOP);
    // errorCode stays 0 here; only the return value carries this failure.
    return kInsFileNotOpened;
  }
  const bool execute = (flags & kInsExecute) != 0;
  ranCommand_ = false;
  CString help, answer, result;
  for (const CString& line : lines) {
    int16_t r = ParseLine(line, execute, help, answer, result);
    // Warnings are shown only when asked for and never stop the run.
    if (r == kLineWarning) {
      if (flags & kInsWarningBoxes)
        Box(CString("Warning") + ins::kRule + line + "\r\n" + result, MB_ICONSTOP);
    } else if (r != kLineAccepted) {
      // A failed line always leaves a failure code.
      if (errorCode == 0) errorCode = kInsSyntaxError;
      CString head = execute ? "Error at installation" : "Error at syntax check";
      if (flags & kInsErrorBoxes) Box(head + ins::kRule + line + "\r\n" + result, MB_ICONSTOP);
      // The run stops at the first failed line.
      return errorCode;
    }
  }
  // A file that runs no command installs nothing: that is no success.
  if (!ranCommand_) {
    errorCode = kInsSyntaxError;
    if (flags & kInsErrorBoxes) Box(ins::kNoCommand, MB_ICONSTOP);
    return errorCode;
  }
  // The finished box appears only when no line failed and a command ran.
  if (flags & kInsFinishedBox) Box(ins::kFinished, MB_ICONINFORMATION);
  return errorCode;
}

int16_t InsInterpreter::ParseLine(LPCTSTR line, BOOL execute, CString& help, CString& answer,
                                  CString& result) {
  return Parse(line, execute != FALSE, false, help, answer, result);
}

// Unlike ParseLine, sends every line to Cmd, with no keyword lookup and no special case for
// comments or empty lines.
int16_t InsInterpreter::ParseCmd(LPCTSTR line, BOOL execute, CString& help, CString& answer,
                                 CString& result) {
  return Parse(line, execute != FALSE, true, help, answer, result);
}

// The reply is copied out even for failed lines, so result carries the error text.
int16_t InsInterpreter::Parse(LPCTSTR line, bool execute, bool cmdOnly, CString& help, CString& answer,
                              CString& result) {
  Reply reply;
  int16_t r = Dispatch(line, execute, reply, cmdOnly);
  help = reply.help;
  answer = reply.answer;
  result = reply.result;
  return r;
}

int16_t InsInterpreter::Dispatch(LPCTSTR text, bool execute, Reply& reply, bool cmdOnly) {
  Line line;
  Split(text, &line);
  Handler handler = &InsInterpreter::Cmd;
  if (!cmdOnly) {
    if (line.text.IsEmpty()) {
      reply.help = ins::kCommandOverview;
      return kLineAccepted;
    }
    // Comment lines are accepted without running anything and leave ranCommand_ unchanged.
    if (line.text[0] == '\'' || line.text[0] == ';') {
      reply.help = ins::kCommentHelp;
      return kLineAccepted;
    }
    const InsKeyword* keyword = InsKeyword::Find(line.text);
    if (!keyword) {
      reply.result = ins::kNoKeyword;
      reply.help = ins::kCommandOverview;
      return SyntaxError();
    }
    handler = keyword->handler;
  }
  // Preset so a handler that fails without its own text reports a parameter error.
  reply.result = ins::kParameterError;
  if (line.tooManyTokens) return SyntaxError();
  if (execute) g_driverErrorRequest = 0;
  DriverErrorHook hook(execute);
  const int16_t r = (this->*handler)(line, execute, reply);
  // LINKTIME does nothing; a line skipped with a warning runs nothing.
  if (r == kLineAccepted && handler != &InsInterpreter::LinkTime) ranCommand_ = true;
  return r;
}

void InsInterpreter::Split(LPCTSTR text, Line* line) {
  line->original = text ? text : "";
  line->original.TrimLeft();
  line->original.TrimRight();
  line->text = line->original;
  // text is upper-cased for keyword matching while original keeps the file's case; a split over
  // the limit in either one sets tooManyTokens.
  line->text.MakeUpper();
  line->tooManyTokens = SplitString(line->text, " \t", &line->tokens) == kSplitTooManyParts ||
                        SplitString(line->original, " \t", &line->originalTokens) == kSplitTooManyParts;
}

// Every syntax failure records kInsSyntaxError in errorCode as well as returning kLineError.
int16_t InsInterpreter::SyntaxError() {
  errorCode = kInsSyntaxError;
  return kLineError;
}

// Sets the top bit on 0 and on the three interpreter codes; every other code passes through
// unchanged.
WORD InsInterpreter::DriverCode(WORD code) {
  switch (code) {
    case 0:
    case kInsFileNotOpened:
    case kInsSyntaxError:
    case kInsWrongBoard:
      return WORD(code | 0x8000);
    default:
      return code;
  }
}

WORD InsInterpreter::ExitCpu() {
  // Without a connection nothing is called; the connection is cleared whatever zor_exit_cpu
  // returns, so a second call returns 0.
  if (cpuConnection == 0) return 0;
  WORD r = zor_exit_cpu(&cpuConnection);
  cpuConnection = 0;
  return r;
}

// Empty text passes, and text over limit fails; the '\0' test is needed because strchr finds
// allowed's terminator. "1F" against "0123456789ABCDEF" passes and "1G" fails.
bool InsInterpreter::IsOfChars(const CString& text, int limit, LPCTSTR allowed) {
  if (text.GetLength() > limit) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (!std::strchr(allowed, text[i]) || text[i] == '\0') return false;
  return true;
}

// Accepts without doing anything; Dispatch does not count it as a command that ran.
int16_t InsInterpreter::LinkTime(const Line&, bool, Reply&) { return kLineAccepted; }
