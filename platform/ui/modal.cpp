/*
 * Holds one process-wide store, guarded by a single mutex, for modal user interface that tests
 * script. It keeps queues of dialog actions, menu answers and common-dialog answers, their
 * fallback handlers, and a bounded record of how each modal thing ended. Each Take function pops
 * the oldest queued entry first and falls back to the handler. It also tells from Qt and the
 * environment whether a person can see the display.
 */
#include "platform/ui/modal.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <deque>
#include <mutex>

#include "platform/ui/application.h"

namespace {

struct ModalState {
  std::mutex m;
  std::deque<plat::ModalRecord> records;  // the newest kModalRecordLimit
  std::deque<plat::DialogAction> dialogActions;
  plat::DialogAction dialogHandler;
  std::deque<UINT> menuAnswers;
  std::function<UINT(HMENU)> menuHandler;
  std::deque<plat::CommonDialogAnswer> commonAnswers;
  std::function<plat::CommonDialogAnswer(const std::string&, const std::string&)> commonHandler;
};

// Allocated and never freed, so no destructor runs at exit and calls made late in shutdown still
// find it.
ModalState& State() {
  static ModalState* s = new ModalState;
  return *s;
}

}  // namespace

namespace plat {

std::vector<ModalRecord> ModalRecords() {
  std::lock_guard<std::mutex> lock(State().m);
  return {State().records.begin(), State().records.end()};
}

// Installed handlers stay; only records and queued entries are dropped.
void ClearModalRecords() {
  ModalState& s = State();
  std::lock_guard<std::mutex> lock(s.m);
  s.records.clear();
  s.dialogActions.clear();
  s.menuAnswers.clear();
  s.commonAnswers.clear();
}

// With no application object nothing can be shown, so that also counts as headless.
bool IsHeadless() {
  if (!qApp) return true;
  QString p = QGuiApplication::platformName();
  return p == "offscreen" || p == "minimal" || p.isEmpty();
}

void PushDialogAction(DialogAction action) {
  std::lock_guard<std::mutex> lock(State().m);
  State().dialogActions.push_back(std::move(action));
}

void SetDialogHandler(DialogAction handler) {
  std::lock_guard<std::mutex> lock(State().m);
  State().dialogHandler = std::move(handler);
}

void PushMenuAnswer(UINT id) {
  std::lock_guard<std::mutex> lock(State().m);
  State().menuAnswers.push_back(id);
}

void SetMenuHandler(std::function<UINT(HMENU)> handler) {
  std::lock_guard<std::mutex> lock(State().m);
  State().menuHandler = std::move(handler);
}

void PushCommonDialogAnswer(const CommonDialogAnswer& answer) {
  std::lock_guard<std::mutex> lock(State().m);
  State().commonAnswers.push_back(answer);
}

void SetCommonDialogHandler(
    std::function<CommonDialogAnswer(const std::string&, const std::string&)> handler) {
  std::lock_guard<std::mutex> lock(State().m);
  State().commonHandler = std::move(handler);
}

}  // namespace plat

namespace mirt_ui {

bool PersonCanSeeDisplay() {
  auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
  };
  if (!named("QT_QPA_PLATFORM")) return named("DISPLAY") || named("WAYLAND_DISPLAY");
  // "name:options", or a list "a;b" tried in order: the first that loads.
  std::string_view platforms = std::getenv("QT_QPA_PLATFORM");
  // Example: "wayland;xcb" with only DISPLAY set passes over the wayland entry, and xcb then finds
  // DISPLAY and returns true. Any other name returns true at once, and "minimalegl" counts as
  // minimal.
  while (!platforms.empty()) {
    const size_t end = platforms.find(';');
    const std::string_view entry = platforms.substr(0, end);
    platforms = end == std::string_view::npos ? std::string_view() : platforms.substr(end + 1);
    // "xcb:opt" is named "xcb"; empty entries from ";;" are skipped.
    const std::string_view name = entry.substr(0, entry.find(':'));
    if (name.empty()) continue;
    if (name == "offscreen" || name.starts_with("minimal")) return false;
    if (name == "xcb") {
      if (named("DISPLAY")) return true;
    } else if (name.starts_with("wayland")) {
      if (named("WAYLAND_DISPLAY")) return true;
    } else {
      return true;  // a screen of its own (frame buffer, remote viewer)
    }
  }
  return false;
}

bool NoPersonToAsk() {
  // A host's own application too: the layer's real box is installed with it.
  if (qApp || PersonCanSeeDisplay()) EnsureApplication();
  return plat::IsHeadless();
}

void RecordModal(const std::string& kind, const std::string& caption, INT_PTR result) {
  std::lock_guard<std::mutex> lock(State().m);
  State().records.push_back(plat::ModalRecord{kind, caption, result});
  // The oldest record is dropped past the limit, so at most kModalRecordLimit records remain.
  if (State().records.size() > plat::kModalRecordLimit) State().records.pop_front();
}

bool TakeDialogAction(plat::DialogAction* action) {
  ModalState& s = State();
  std::lock_guard<std::mutex> lock(s.m);
  if (!s.dialogActions.empty()) {
    *action = std::move(s.dialogActions.front());
    s.dialogActions.pop_front();
    return true;
  }
  // The handler is copied, not taken, so it answers every later dialog until it is replaced.
  if (s.dialogHandler) {
    *action = s.dialogHandler;
    return true;
  }
  return false;
}

bool TakeMenuAnswer(HMENU menu, UINT* id) {
  std::function<UINT(HMENU)> handler;
  {
    ModalState& s = State();
    std::lock_guard<std::mutex> lock(s.m);
    if (!s.menuAnswers.empty()) {
      *id = s.menuAnswers.front();
      s.menuAnswers.pop_front();
      return true;
    }
    handler = s.menuHandler;
  }
  // The handler is called after the lock is released, so it may push answers or record without
  // deadlocking on the same mutex.
  if (!handler) return false;
  *id = handler(menu);
  return true;
}

bool TakeCommonDialogAnswer(const std::string& kind, const std::string& caption,
                            plat::CommonDialogAnswer* answer) {
  std::function<plat::CommonDialogAnswer(const std::string&, const std::string&)> handler;
  {
    ModalState& s = State();
    std::lock_guard<std::mutex> lock(s.m);
    if (!s.commonAnswers.empty()) {
      *answer = s.commonAnswers.front();
      s.commonAnswers.pop_front();
      return true;
    }
    handler = s.commonHandler;
  }
  if (!handler) return false;
  *answer = handler(kind, caption);
  return true;
}

// Writes one line such as "menu [Open|Save] -> 0" and flushes it so it appears at once.
void ReportHeadless(const std::string& kind, const std::string& caption, const char* outcome) {
  std::fprintf(stderr, "%s [%s] -> %s\n", kind.c_str(), caption.c_str(), outcome);
  std::fflush(stderr);
}

}  // namespace mirt_ui
