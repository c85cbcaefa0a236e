// The test driver's hook: a sync message through the X server, answered
// with the program's state once the GUI thread has nothing left to do.
#include "platform/ui/test_hook.h"

#include <strings.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <utility>
#include <cstring>
#include <vector>

#include "platform/ui/caret.h"
#include "platform/ui/file_dialog_columns.h"
#include "platform/ui/frame_extents.h"
#include "platform/ui/input.h"
#include "platform/ui/menu_impl.h"
#include "platform/ui/message.h"
#include "platform/ui/paint.h"
#include "platform/ui/text1252.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd_obj.h"
#include "platform/ui/wnd_widget.h"
#include "platform/ui/x_display.h"

namespace mirt_ui {
namespace {

constexpr char kSyncAtom[] = "_MIRT_TEST_SYNC";
constexpr char kTestClassProperty[] = "mirtTestClass";
constexpr char kTestIdProperty[] = "mirtTestId";

void ServeInToolkitModalLoop();

class SyncFilter : public QAbstractNativeEventFilter {
 public:
  explicit SyncFilter(xcb_atom_t atom) : atom_(atom) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    if ((ev->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    auto* cm = static_cast<xcb_client_message_event_t*>(message);
    if (cm->type != atom_) return false;
    pending.push_back(cm->data.data32[0]);
    if (cm->data.data32[1] == kSyncRepaintWhole) repaintWhole = true;
    if (cm->data.data32[1] == kSyncSteadyCarets) steadyCarets = true;
    arrivedAtPass = passes;
    QTimer::singleShot(0, qApp, ServeInToolkitModalLoop);
    return true;
  }
  std::vector<uint32_t> pending;
  bool repaintWhole = false;  // a waiting sync asks for a whole repaint first
  bool steadyCarets = false;  // a waiting sync asks for carets that do not blink first
  // Passes through the toolkit's events, and the one during which the
  // last sync came: input the server gave before it may still wait in the
  // toolkit's own queue until the pass after.
  uint64_t passes = 0, arrivedAtPass = 0;

 private:
  xcb_atom_t atom_;
};

struct Hook {
  int fd = -1;
  xcb_connection_t* connection = nullptr;
  SyncFilter* filter = nullptr;
  QWindow* target = nullptr;
  std::vector<TestStateReporter> reporters;
};

void WriteAll(int fd, const std::string& s) {
  for (size_t done = 0; done < s.size();) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

Hook* StartHook() {
  const char* env = std::getenv("MIRT_TEST_HOOK");
  xcb_connection_t* c = env ? DisplayConnection() : nullptr;
  if (!c) return nullptr;
  auto* hook = new Hook;
  hook->fd = std::atoi(env);
  hook->connection = c;
  hook->filter = new SyncFilter(InternAtom(c, kSyncAtom, AtomLookup::kCreate));
  qApp->installNativeEventFilter(hook->filter);
  hook->target = new QWindow;
  hook->target->create();
  char hello[64];
  std::snprintf(hello, sizeof hello, "hello %llu %d\n",
                static_cast<unsigned long long>(hook->target->winId()), static_cast<int>(::getpid()));
  xcb_flush(c);
  WriteAll(hook->fd, hello);
  return hook;
}

Hook* TheHook() {
  static Hook* hook = StartHook();
  return hook;
}

std::string Hex(const void* p) {
  char s[24];
  std::snprintf(s, sizeof s, "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
  return s;
}

// A window's text, its first kShownTextMax bytes; an edit of this thread
// keeps what it shows itself, and tells it (what was typed into it). A pane
// holding a long log costs each state no more than that.
constexpr int kShownTextMax = 64 * 1024;

std::string ShownText(HWND h, const Wnd& w) {
  if (!w.cls || ::strcasecmp(w.cls->name.c_str(), "Edit") != 0 || !FindOwn(h))
    return w.text.substr(0, kShownTextMax);
  std::string text(static_cast<size_t>(std::clamp(GetWindowTextLength(h), 0, kShownTextMax)) + 1, '\0');
  text.resize(static_cast<size_t>(std::max(GetWindowText(h, text.data(), static_cast<int>(text.size())), 0)));
  return text;
}

void WindowLine(std::string& out, HWND h) {
  auto w = Find(h);
  if (!w) return;
  RECT r{};
  GetWindowRect(h, &r);
  unsigned long long xid = 0;
  if (!w->parent && w->widget) xid = w->widget->internalWinId();
  char line[256];
  std::snprintf(line, sizeof line, "wnd %s %s %s %lld %ld %ld %ld %ld %d %llu ", Hex(h).c_str(),
                Hex(w->parent).c_str(), Hex(w->owner).c_str(), static_cast<long long>(w->id),
                static_cast<long>(r.left), static_cast<long>(r.top), static_cast<long>(r.right - r.left),
                static_cast<long>(r.bottom - r.top), IsWindowVisible(h) ? 1 : 0, xid);
  out += line;
  out += w->cls ? w->cls->name : "";
  out += '\t';
  std::string text = ShownText(h, *w);
  std::replace_if(
      text.begin(), text.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
  out += text;
  out += '\n';
  for (HWND c : w->children) WindowLine(out, c);
}

void MarkedWidgetLine(std::string& out, QWidget* w, QWidget* parent) {
  const QRect r = parent ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : FrameRectOf(*w);
  const QString text = parent ? w->property("text").toString() : w->windowTitle();
  char line[256];
  std::snprintf(line, sizeof line, "wnd %s %s 0 %d %d %d %d %d 1 %llu ", Hex(w).c_str(), Hex(parent).c_str(),
                w->property(kTestIdProperty).toInt(), r.x(), r.y(), r.width(), r.height(),
                parent ? 0ULL : static_cast<unsigned long long>(w->internalWinId()));
  out += line;
  out += w->property(kTestClassProperty).toByteArray().toStdString();
  out += '\t';
  for (char ch : text.toUtf8().toStdString()) out += ch == '\n' || ch == '\r' ? ' ' : ch;
  out += '\n';
}

void MarkedWidgetLines(std::string& out) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || !top->property(kTestClassProperty).isValid()) continue;
    MarkedWidgetLine(out, top, nullptr);
    for (QWidget* c : top->findChildren<QWidget*>())
      if (c->isVisible() && c->property(kTestClassProperty).isValid()) MarkedWidgetLine(out, c, top);
  }
}

// The modal dialog in front when it is the toolkit's own: not a window of
// the layer, and not a message box the layer shows in the state. A file
// dialog counts even with its marked controls: it reaches the whole disk.
QWidget* ToolkitModalDialog() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || dynamic_cast<WndWidget*>(modal)) return nullptr;
  if (modal->property(kTestClassProperty).isValid() && !qobject_cast<QFileDialog*>(modal)) return nullptr;
  return modal;
}

// A widget by its window's handle, else by its class.
std::string WidgetName(QWidget* w) {
  if (auto* ww = dynamic_cast<WndWidget*>(w)) return Hex(ww->hwnd());
  return w->metaObject()->className();
}

std::string StateText(uint32_t seq) {
  std::string out = "state " + std::to_string(seq) + "\nfocus " + Hex(GetFocus()) + "\nactive " +
                    Hex(GetActiveWindow()) + "\ncapture " + Hex(GetCapture()) + "\n";
  int native = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->internalWinId()) ++native;
  out += "native " + std::to_string(native) + "\n";
  out += MenuStateLine();
  out += MenuPopupItemLines();
  // A dialog of the toolkit's own (file, print, colour, font), by its title.
  // A file or folder dialog also by the folder it shows and its name filters.
  if (QWidget* modal = ToolkitModalDialog()) {
    out += "toolkit-dialog " + modal->windowTitle().toUtf8().toStdString() + "\n";
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      out += "toolkit-dialog-folder " + files->directory().absolutePath().toUtf8().toStdString() + "\n";
      // The filters as its type list shows them.
      if (auto* types = files->findChild<QComboBox*>("fileTypeCombo")) {
        for (int i = 0; i < types->count(); ++i)
          out += "toolkit-dialog-filter " + types->itemText(i).toUtf8().toStdString() + "\n";
      } else {
        for (const QString& f : files->nameFilters())
          out += "toolkit-dialog-filter " + f.toUtf8().toStdString() + "\n";
      }
      // The entries its list shows so far: a thread of the dialog's own reads the folder.
      if (auto* list = files->findChild<QAbstractItemView*>("listView"))
        out += "toolkit-dialog-rows " + std::to_string(list->model()->rowCount(list->rootIndex())) + "\n";
      // Each column of its detailed list: its width and the width its header and entries need.
      int width = 0, needed = 0;
      for (int column = 0; FileDialogColumnWidths(*files, column, &width, &needed); ++column)
        out += "toolkit-dialog-column " + std::to_string(column) + " " + std::to_string(width) + " " +
               std::to_string(needed) + "\n";
    }
  }
  // A popup of the toolkit's own, such as a file name field's completion list.
  if (QWidget* popup = QApplication::activePopupWidget(); popup && !dynamic_cast<WndWidget*>(popup))
    out += std::string("toolkit-popup ") + popup->metaObject()->className() + "\n";
  // Where the toolkit sends the pointer and the keys: its grabbing widget
  // and its focus widget, by their windows (or class) when they are set.
  if (QWidget* grab = QWidget::mouseGrabber()) out += "toolkit-grab " + WidgetName(grab) + "\n";
  if (QWidget* focus = QApplication::focusWidget()) out += "toolkit-focus " + WidgetName(focus) + "\n";
  for (HWND h : TopLevels()) WindowLine(out, h);
  MarkedWidgetLines(out);
  for (auto& r : TheHook()->reporters) r(out);
  out += "end\n";
  return out;
}

// Repaints every shown top-level window whole, with its children and
// frames, and shows each widget again from its window's image. Carets are
// steady from then on, so that two pictures taken apart compare.
void RepaintEveryWindow() {
  SetCaretBlinkTime(INFINITE);
  const std::vector<HWND> tops = TopLevels();
  for (HWND h : tops)
    if (IsWindowVisible(h))
      RedrawWindow(h, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->repaint();
}

// Answers the waiting syncs. Repaints the toolkit still holds (a window's
// image changed by the last WM_PAINT shows on its widget's next update) are
// done first, then everything drawn reaches the server: a picture taken at
// the answer shows what the program painted.
void AnswerPending(Hook& hook) {
  if (std::exchange(hook.filter->steadyCarets, false)) SetCaretBlinkTime(INFINITE);
  if (std::exchange(hook.filter->repaintWhole, false)) RepaintEveryWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  free(xcb_get_input_focus_reply(hook.connection, xcb_get_input_focus(hook.connection), nullptr));
  for (uint32_t seq : hook.filter->pending) WriteAll(hook.fd, StateText(seq));
  hook.filter->pending.clear();
}

// A dialog of the toolkit's own (file, print, colour, font), and a popup
// of the toolkit's such as a file dialog's context menu, run loops where
// the layer's queue is not read: the hook answers from those loops.
void ServeInToolkitModalLoop() {
  Hook* hook = TheHook();
  if (!hook || hook->filter->pending.empty()) return;
  if (!ToolkitModalDialog() && !QApplication::activePopupWidget()) return;
  AnswerPending(*hook);
}

}  // namespace

void ShowInTestState(QWidget* widget, const char* className, int id) {
  widget->setProperty(kTestClassProperty, QByteArray(className));
  widget->setProperty(kTestIdProperty, id);
}

void AddTestStateReporter(TestStateReporter reporter) {
  if (Hook* hook = TheHook()) hook->reporters.push_back(std::move(reporter));
}

bool TestSyncWaiting() {
  Hook* hook = TheHook();
  return hook && !hook->filter->pending.empty();
}

void NoteToolkitEventsProcessed() {
  if (Hook* hook = TheHook()) ++hook->filter->passes;
}

bool TestSyncRipe() {
  Hook* hook = TheHook();
  return hook && !hook->filter->pending.empty() && hook->filter->passes >= hook->filter->arrivedAtPass + 2;
}

void AnswerTestSync() {
  Hook* hook = TheHook();
  if (hook) AnswerPending(*hook);
}

bool ServeTestHook() {
  if (!TestSyncWaiting()) return false;
  // Input that came before the sync may still wait in Qt's own queue.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  NoteToolkitEventsProcessed();
  MSG m;
  if (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) return true;
  if (TestSyncWaiting()) AnswerTestSync();
  return true;
}

}  // namespace mirt_ui
