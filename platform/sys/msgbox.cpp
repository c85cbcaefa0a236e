/*
 * Answers message boxes without a real window: each box takes the oldest scripted answer, else the
 * handler's answer, else its default button with a line on standard error. All state sits in one
 * heap object behind one mutex, but the handler and the beforeUnhandled hook run with the mutex
 * released, so they may install handlers or push answers themselves. Every box is recorded,
 * keeping the newest 1000; boxes answered unseen are also kept, up to 32, for a later handler that
 * asks to see them.
 */
#include "platform/sys/msgbox.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/afx/afxres.h"
#include "platform/base/cstring.h"
#include "platform/sys/profile.h"

namespace plat {

namespace {

struct MessageBoxState {
  std::mutex mutex;
  std::deque<int> answers;
  std::deque<MessageBoxRecord> records;  // the newest kMessageBoxRecordLimit
  std::function<int(const MessageBoxRecord&)> handler;
  // kNobody makes Show skip both the handler and the beforeUnhandled hook.
  Asking asking = Asking::kPerson;
  void (*beforeUnhandled)() = nullptr;
  std::vector<MessageBoxRecord> unseen;  // answered by default while no handler was there
};

// Boxes answered without being seen, kept for the first handler; a program
// that shows boxes in a loop without any keeps only the first ones.
constexpr size_t kUnseenLimit = 32;

MessageBoxState& State() {
  // Never deleted, so a box shown during static destruction still finds a live state and mutex.
  static MessageBoxState* state = new MessageBoxState;
  return *state;
}

const char* AnswerName(int id) {
  static const char* names[] = {"",      "IDOK", "IDCANCEL", "IDABORT", "IDRETRY",    "IDIGNORE",
                                "IDYES", "IDNO", "IDCLOSE",  "IDHELP",  "IDTRYAGAIN", "IDCONTINUE"};
  // Ids 1 to 11 index names[] directly; 0 and anything above 11 print "?".
  return id >= 1 && id <= 11 ? names[id] : "?";
}

// One line: line breaks of the text become " | ".
std::string OneLine(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      // A CR LF pair counts as one break: "a\r\nb" gives "a | b", not two separators.
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += " | ";
    } else {
      out += s[i];
    }
  }
  return out;
}

// The handler for a box without a scripted answer; the one made by
// beforeUnhandled when there was none.
std::function<int(const MessageBoxRecord&)> HandlerOrMade(MessageBoxState& s) {
  void (*before)() = nullptr;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // An installed handler, or asking set to kNobody, decides at once without calling the hook.
    if (s.handler || s.asking != Asking::kPerson) return s.asking == Asking::kPerson ? s.handler : nullptr;
    before = s.beforeUnhandled;
  }
  if (!before) return nullptr;
  // Called outside the lock because the hook is expected to install a handler through
  // SetMessageBoxHandler, which takes the same mutex; the state is read again afterwards.
  before();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.asking == Asking::kPerson ? s.handler : nullptr;
}

int Show(const std::string& caption, const std::string& text, UINT type) {
  MessageBoxRecord record{caption, text, type, 0};
  std::function<int(const MessageBoxRecord&)> handler;
  bool scripted = false;
  {
    MessageBoxState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Taken under the lock so two threads never consume the same scripted answer.
    if (!s.answers.empty()) {
      record.answer = s.answers.front();
      s.answers.pop_front();
      scripted = true;
    }
  }
  if (!scripted) handler = HandlerOrMade(State());
  if (!scripted) {
    if (handler) {
      record.answer = handler(record);
    } else {
      record.answer = MessageBoxDefaultAnswer(type);
      std::fprintf(stderr, "message box [%s]: %s -> %s\n", OneLine(caption).c_str(), OneLine(text).c_str(),
                   AnswerName(record.answer));
      std::fflush(stderr);
    }
  }
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Only boxes that fell to their default button count as unseen; once 32 are kept, later ones are
  // not added.
  if (!scripted && !handler && s.unseen.size() < kUnseenLimit) s.unseen.push_back(record);
  s.records.push_back(record);
  // One push followed by at most one pop holds the deque at kMessageBoxRecordLimit.
  if (s.records.size() > kMessageBoxRecordLimit) s.records.pop_front();
  return record.answer;
}

}  // namespace

std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
      return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
      return {IDOK};
  }
}

int MessageBoxDefaultAnswer(UINT type) {
  std::vector<int> buttons = MessageBoxButtons(type);
  if (type & MB_HELP) buttons.push_back(IDHELP);
  // The MB_DEFMASK bits give the index: MB_YESNOCANCEL | MB_DEFBUTTON2 (0x103) gives index 1,
  // IDNO; help comes last, so DEFBUTTON2 on MB_OK | MB_HELP picks IDHELP, and an index past the
  // buttons falls back to the first.
  size_t index = (type & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons[0];
}

void PushMessageBoxAnswer(int id) {
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.answers.push_back(id);
}

std::vector<MessageBoxRecord> MessageBoxRecords() {
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return std::vector<MessageBoxRecord>(s.records.begin(), s.records.end());
}

void ClearMessageBoxRecords() {
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.records.clear();
  s.answers.clear();
  s.unseen.clear();
}

void SetMessageBoxHandler(std::function<int(const MessageBoxRecord&)> handler, EarlierBoxes earlier) {
  std::vector<MessageBoxRecord> unseen;
  {
    MessageBoxState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.handler = handler;
    // Swapped out only for a non-empty handler, so removing the handler keeps the unseen boxes for
    // the next one; with kDrop they are discarded here, with kShow shown after the lock is
    // released.
    if (handler) unseen.swap(s.unseen);
  }
  if (earlier == EarlierBoxes::kShow)
    for (const MessageBoxRecord& record : unseen) handler(record);
}

void SetBeforeUnhandledBox(void (*before)()) {
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.beforeUnhandled = before;
}

void SetMessageBoxAsking(Asking asking) {
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.asking = asking;
}

}  // namespace plat

int MessageBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  return plat::Show(caption ? caption : "Error", text ? text : "", type);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  // An icon is added only when none was given; types such as MB_RETRYCANCEL stay without one.
  if ((type & MB_ICONMASK) == 0) {
    switch (type & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
        type |= MB_ICONEXCLAMATION;
        break;
      case MB_YESNO:
      case MB_YESNOCANCEL:
        type |= MB_ICONQUESTION;
        break;
      default:
        break;
    }
  }
  // The program's title from its resources, else the application name.
  CString caption;
  // When AFX_IDS_APP_TITLE can not be loaded, the profile's application name is the caption.
  if (!caption.LoadString(AFX_IDS_APP_TITLE)) caption = plat::Profile::App().GetAppName();
  return plat::Show(static_cast<LPCSTR>(caption), text ? text : "", type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  CString text;
  text.LoadString(promptId);
  // A help id of (UINT)-1 passes the prompt id on as the help id.
  return AfxMessageBox(static_cast<LPCSTR>(text), type, helpId == (UINT)-1 ? promptId : helpId);
}
