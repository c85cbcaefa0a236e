// A real message box (QMessageBox) answers message boxes when a person can
// see them; runs without a display keep the scripted or default answers.
// While it is open the layer's messages keep flowing (timers, paints, the
// test hook), and the test hook shows it as a dialog with its text and
// buttons.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <mutex>
#include <vector>

#include "platform/sys/msgbox.h"
#include "platform/ui/msgbox_dialog.h"
#include "platform/ui/message.h"
#include "platform/ui/modal.h"
#include "platform/ui/person_dialog_impl.h"
#include "platform/ui/sysmetrics.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/test_hook.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/text1252.h"

namespace mirt_ui {
namespace {

const char* ButtonText(int id) {
  switch (id) {
    case IDOK:
      return "OK";
    case IDCANCEL:
      return "Cancel";
    case IDABORT:
      return "&Abort";
    case IDRETRY:
      return "&Retry";
    case IDIGNORE:
      return "&Ignore";
    case IDYES:
      return "&Yes";
    case IDNO:
      return "&No";
    case IDHELP:
      return "Help";
    case IDTRYAGAIN:
      return "&Try Again";
    case IDCONTINUE:
      return "&Continue";
  }
  return "?";
}

QMessageBox::Icon IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// Classes and ids the message box's parts show under in the test state.
constexpr char kMsgBoxClass[] = "#32770";
constexpr char kMsgBoxStaticClass[] = "Static";
constexpr char kMsgBoxButtonClass[] = "Button";
constexpr int kMsgBoxTextId = 0xFFFF;

// The width a frame needs to show `caption` whole: its text in a bold
// title font, beside the caption's icon and its buttons, with the title's
// paddings and within the frame's borders.
int CaptionWidth(const QWidget& box, const QString& caption) {
  constexpr int kCaptionParts = 5;  // icon, minimise, maximise, close and the gaps between them
  constexpr int kTitlePadding = 32;
  QFont title = box.font();
  title.setBold(true);
  return QFontMetrics(title).horizontalAdvance(caption) + kCaptionParts * GetSystemMetrics(SM_CXSIZE) +
         2 * GetSystemMetrics(SM_CXFRAME) + kTitlePadding;
}

// A message box at least as wide as its caption needs: the toolkit's box
// fixes its size to its text and buttons whenever it lays itself out.
class CaptionWideMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);
    Widen();
  }
  bool event(QEvent* e) override {
    const bool done = QMessageBox::event(e);
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::FontChange) Widen();
    return done;
  }

 private:
  void Widen() {
    const int need = CaptionWidth(*this, windowTitle());
    if (width() < need) setFixedSize(need, height());
  }
};

int Show(const plat::MessageBoxRecord& r) {
  CaptionWideMessageBox box(IconOf(r.type), FromShownBytes(r.caption.c_str()),
                            FromShownBytes(r.text.c_str()));
  std::vector<int> ids = plat::MessageBoxButtons(r.type);
  if (r.type & MB_HELP) ids.push_back(IDHELP);
  int def = plat::MessageBoxDefaultAnswer(r.type);
  std::vector<QAbstractButton*> buttons;
  for (int id : ids) {
    QMessageBox::ButtonRole role = id == IDCANCEL ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    // The "&" marks the letter that answers by that button, with or without Alt.
    QAbstractButton* b = box.addButton(QString::fromLatin1(ButtonText(id)), role);
    ShowInTestState(b, kMsgBoxButtonClass, id);
    buttons.push_back(b);
    if (id == def) box.setDefaultButton(static_cast<QPushButton*>(b));
  }
  bool hasCancel = false;
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == IDCANCEL) {
      box.setEscapeButton(buttons[i]);
      hasCancel = true;
    }
  if (!hasCancel && ids.size() == 1) box.setEscapeButton(buttons[0]);
  ShowInTestState(&box, kMsgBoxClass, 0);
  if (auto* label = box.findChild<QLabel*>("qt_msgbox_label"))
    ShowInTestState(label, kMsgBoxStaticClass, kMsgBoxTextId);
  RunPersonDialog(box);
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return ids[i];
  return hasCancel ? IDCANCEL : def;
}

LRESULT ShowSent(void* record) { return Show(*static_cast<const plat::MessageBoxRecord*>(record)); }

// A box of another thread (a debugger's worker, a kernel link) goes to the
// toolkit's thread as a sent message: that thread's waits for the asking
// thread serve it, and an end of the session there answers it with the
// default button, where a call queued for the toolkit's event loop would
// wait for a loop that a waiting thread never runs.
int Answer(const plat::MessageBoxRecord& r) {
  const int def = plat::MessageBoxDefaultAnswer(r.type);
  if (!qApp) return def;
  if (QThread::currentThread() == qApp->thread()) return Show(r);
  LRESULT sent = 0;
  if (SendCallToGuiThread(&ShowSent, const_cast<plat::MessageBoxRecord*>(&r), &sent))
    return sent != 0 ? static_cast<int>(sent) : def;
  int answer = def;
  QMetaObject::invokeMethod(
      qApp, [&] { answer = Show(r); }, Qt::BlockingQueuedConnection);
  return answer;
}

const bool kInstalled = AddSystemClass(&InstallMessageBoxDialog);

// A box before the first window: on a display a person sees, asking makes
// the application, which installs the real box.
void BeforeUnhandledBox() { (void)NoPersonToAsk(); }
const bool kBeforeBoxes = (plat::SetBeforeUnhandledBox(&BeforeUnhandledBox), true);

}  // namespace

// Installed as soon as the application object tells whether a display is
// there (and again as the layer starts making windows); boxes raised before
// are shown then.
void InstallMessageBoxDialog() {
  static std::once_flag once;
  if (plat::IsHeadless()) return;
  std::call_once(once, [] { plat::SetMessageBoxHandler(&Answer, plat::EarlierBoxes::kShow); });
}

}  // namespace mirt_ui
