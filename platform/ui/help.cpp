#include "platform/ui/help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBrowser>
#include <QUrl>
#include <sstream>

#include "platform/sys/path.h"
#include "platform/sys/regular_file.h"
#include "platform/ui/controls_impl.h"
#include "platform/ui/modal.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd_obj.h"

namespace mirt_ui {
namespace {

// The help viewer: a top-level window whose one child shows the page (an
// HTML page with its links, or the plain text of a control's popup topic).
const char kHelpClass[] = "MirtHelpWindow";
const char kHelpPageClass[] = "MirtHelpPage";
constexpr int kPageId = 1;
constexpr int kViewerWidth = 640, kViewerHeight = 520;
// To the page window: show the file lParam (a std::string*); wParam is
// kShowHtml or kShowText (lParam then the text itself).
constexpr UINT kShowPage = WM_USER + 0x100;
constexpr WPARAM kShowHtml = 0, kShowText = 1;

constexpr auto kViewerCaption = "Help";

QTextBrowser* BrowserOf(HWND h) { return qobject_cast<QTextBrowser*>(WidgetOf(h)); }

// The viewer's caption for the page shown: its title, else its file's
// name, else the viewer's own caption (for a popup's text).
void ShowCaption(HWND page, QTextBrowser* browser) {
  QString caption = browser->documentTitle().simplified();
  if (caption.isEmpty()) caption = browser->source().fileName();
  if (caption.isEmpty()) caption = kViewerCaption;
  SetWindowText(GetParent(page), caption.toUtf8().constData());
}

// The page: Escape in it closes the viewer, and a page it goes to names
// the viewer.
class HelpBrowser : public QTextBrowser {
 public:
  HelpBrowser(HWND page, QWidget* parent) : QTextBrowser(parent), m_page(page) {
    setOpenLinks(true);
    connect(this, &QTextBrowser::sourceChanged, this, [this] { ShowCaption(m_page, this); });
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
      PostMessage(GetParent(m_page), WM_CLOSE, 0, 0);
      return;
    }
    QTextBrowser::keyPressEvent(e);
  }
  // The page's scrolling timer moves as if the left button were held while
  // a selection is drawn past its edge. When the button's release went to
  // another window (a menu or dialog that took the pointer), no button is
  // held: such a move must not drag the selected text, which would hold the
  // program in a drag until the next click.
  void mouseMoveEvent(QMouseEvent* e) override {
    if ((e->buttons() & Qt::LeftButton) && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    QTextBrowser::mouseMoveEvent(e);
  }

 private:
  HWND m_page;
};

QWidget* MakeBrowser(Wnd& wnd, QWidget* parent) { return new HelpBrowser(wnd.handle, parent); }

LRESULT CALLBACK HelpPageProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  QTextBrowser* browser = BrowserOf(h);
  if (browser && m == WM_PAINT) {
    PaintWidgetIntoImage(h, browser);
    return 0;
  }
  if (browser && m == kShowPage) {
    const auto& what = *reinterpret_cast<const std::string*>(l);
    if (w == kShowText) {
      browser->setSource(QUrl());
      browser->setPlainText(QString::fromUtf8(what.c_str()));
    } else {
      browser->setSource(QUrl::fromLocalFile(QString::fromUtf8(what.c_str())));
    }
    ShowCaption(h, browser);
    InvalidateRect(h, nullptr, FALSE);
    return 0;
  }
  if (m == WM_KEYDOWN && w == VK_ESCAPE) {
    PostMessage(GetParent(h), WM_CLOSE, 0, 0);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

LRESULT CALLBACK HelpProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SIZE) {
    if (HWND page = GetDlgItem(h, kPageId)) MoveWindow(page, 0, 0, LOWORD(l), HIWORD(l), TRUE);
    return 0;
  }
  if (m == WM_KEYDOWN && w == VK_ESCAPE) {
    ShowWindow(h, SW_HIDE);
    return 0;
  }
  if (m == WM_CLOSE) {
    ShowWindow(h, SW_HIDE);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

void RegisterHelpClass() {
  WNDCLASS wc{};
  wc.lpfnWndProc = HelpProc;
  wc.lpszClassName = kHelpClass;
  wc.style = CS_GLOBALCLASS;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  RegisterClass(&wc);
  RegisterControlClass(kHelpPageClass, HelpPageProc, 0, IDC_ARROW);
  RegisterWidgetFactory(kHelpPageClass, &MakeBrowser);
}
const bool kHelpRegistered = AddSystemClass(&RegisterHelpClass);

// The folder of a help file: the name as a folder, else without ".chm".
std::string HelpFolder(const std::string& file) {
  std::string path = plat::NormalizeSeparators(file);
  if (!plat::IsAbsolutePath(path)) path = plat::JoinPath(plat::ProgramDir(), path);
  if (plat::DirectoryExists(path)) return path;
  size_t dot = path.rfind('.');
  if (dot != std::string::npos && path.find('/', dot) == std::string::npos) {
    std::string bare = path.substr(0, dot);
    if (plat::DirectoryExists(bare)) return bare;
  }
  return std::string();
}

HWND HelpWindow() {
  static HWND h = nullptr;
  if (!h || !IsWindow(h)) {
    h = CreateWindowEx(0, kHelpClass, kViewerCaption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                       kViewerWidth, kViewerHeight, nullptr, nullptr, nullptr, nullptr);
    RECT client{};
    GetClientRect(h, &client);
    CreateWindowEx(0, kHelpPageClass, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, h,
                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPageId)), nullptr, nullptr);
  }
  return h;
}

// The help id a dialog's table ("control id, help id" pairs ending in a
// zero pair) gives the control; 0 when it has none.
DWORD HelpIdOf(HWND control, const DWORD* table) {
  if (!control || !table) return 0;
  auto id = static_cast<DWORD>(GetDlgCtrlID(control));
  for (const DWORD* p = table; p[0] != 0; p += 2)
    if (p[0] == id) return p[1];
  return 0;
}

// A topic of a text popup file: the lines after ".topic <id>" up to the
// next ".topic" ("" when the file has no such topic).
std::string PopupTopic(const std::string& file, DWORD id) {
  std::string bytes;
  if (!plat::ReadRegularFile(file, plat::kNamedFileLimit, &bytes).ok) return "";
  std::istringstream in(bytes);
  std::string line, text;
  bool inTopic = false;
  const std::string wanted = ".topic " + std::to_string(id);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(".topic", 0) == 0) {
      if (inTopic) break;
      inTopic = line == wanted;
      continue;
    }
    if (inTopic) text += line + "\n";
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Shows a page (or a text) in the viewer and brings it up.
HWND Show(const std::string& page, WPARAM kind, const std::string& what) {
  RegisterSystemClasses();
  HWND h = HelpWindow();
  SendMessage(GetDlgItem(h, kPageId), kShowPage, kind, reinterpret_cast<LPARAM>(&what));
  ShowWindow(h, SW_SHOW);
  SetActiveWindow(h);
  return h;
}

}  // namespace

std::string ResolveHelpPage(const char* file, const char* topic) {
  if (!file || !*file) return std::string();
  std::string f = file, t = topic ? topic : "";
  size_t window = f.find('>');
  if (window != std::string::npos) f.resize(window);
  size_t sep = f.find("::");
  if (sep != std::string::npos) {
    if (t.empty()) t = f.substr(sep + 2);
    f.resize(sep);
  }
  std::string folder = HelpFolder(f);
  if (folder.empty()) return std::string();
  t = plat::NormalizeSeparators(t);
  while (!t.empty() && t[0] == '/') t.erase(0, 1);
  if (t.find("..") != std::string::npos) return std::string();  // stays inside the help folder
  if (t.empty()) {
    for (const char* d : {"index.htm", "index.html", "default.htm", "default.html"})
      if (plat::FileExists(plat::JoinPath(folder, d))) return plat::JoinPath(folder, d);
    return std::string();
  }
  std::string page = plat::JoinPath(folder, t);
  return plat::FileExists(page) ? page : std::string();
}

}  // namespace mirt_ui

using namespace mirt_ui;

HWND HtmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
  if (command == HH_CLOSE_ALL) {
    if (HWND viewer = FindWindow(kHelpClass, nullptr)) ShowWindow(viewer, SW_HIDE);
    return nullptr;
  }
  const char* topic = command == HH_DISPLAY_TOPIC && data ? reinterpret_cast<const char*>(data) : nullptr;
  std::string page = ResolveHelpPage(file, topic);
  // A control's popup: the topic of its help id in the text file.
  std::string popup;
  if (!page.empty() && command == HH_TP_HELP_WM_HELP) {
    popup = PopupTopic(page, HelpIdOf(caller, reinterpret_cast<const DWORD*>(data)));
    if (popup.empty()) page.clear();
  }
  // Without the widgets' application there is no viewer to show it in.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) page.clear();
  RecordModal("help", page.empty() ? std::string(file ? file : "") : page, page.empty() ? 0 : 1);
  if (page.empty()) return nullptr;
  return popup.empty() ? Show(page, kShowHtml, page) : Show(page, kShowText, popup);
}

std::string mirt_ui::ShownHelpText(HWND viewer) {
  QTextBrowser* browser = BrowserOf(GetDlgItem(viewer, kPageId));
  return browser ? browser->toPlainText().toStdString() : std::string();
}

BOOL WinHelp(HWND owner, LPCSTR file, UINT command, ULONG_PTR) {
  if (command == HELP_QUIT) return TRUE;
  return HtmlHelp(owner, file, HH_DISPLAY_TOPIC, 0) != nullptr;
}
