// Help calls find their page in the help folder beside the program and
// fail for missing files and topics.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <string>

#include "../ui/ui_test_support.h"
#include "platform/sys/file.h"
#include "platform/ui/help.h"
#include "platform/ui/modal.h"
#include "platform/ui/wnd_obj.h"
#include "tests/support/test_support.h"

namespace {

TEST(Help, TopicsOfAHelpFolder) {
  ui_test::EnsureApp();
  std::string dir = mirt_test::MakeTempDir("help");
  // The help "file" is a folder whose name ends in .chm, and the pages are plain .htm files inside
  // it.
  std::string folder = dir + "/ytn32.chm";
  CreateDirectory(folder.c_str(), nullptr);
  // The memory title carries non-ASCII characters, which the viewer's caption must reproduce
  // exactly.
  constexpr auto kStartTitle = "Getting started", kMemoryTitle = "The memory window Ã¤";
  mirt_test::WriteFile(folder + "/index.htm", std::string("<html><head><title>") + kStartTitle +
                                                  "</title></head><p>start</p></html>");
  mirt_test::WriteFile(folder + "/ytn32_help_memory.htm", std::string("<html><head><title>") + kMemoryTitle +
                                                              "</title></head><p>memory</p></html>");
  std::string chm = folder;  // the name as written by callers
  struct Case {
    std::string file;
    const char* topic;
    std::string page;     // "" : fails
    std::string caption;  // the viewer's: the page's title
  };
  // The cases cover a named topic, no topic (index.htm), the "file::/page" form, a missing page, a
  // path leaving the folder, and a missing help folder. The last three fail with no window and an
  // empty resolved page.
  const Case cases[] = {
      {chm, "ytn32_help_memory.htm", folder + "/ytn32_help_memory.htm", kMemoryTitle},
      {chm, nullptr, folder + "/index.htm", kStartTitle},
      {chm + "::/ytn32_help_memory.htm", nullptr, folder + "/ytn32_help_memory.htm", kMemoryTitle},
      {chm, "missing.htm", "", ""},
      {chm, "../secret.htm", "", ""},
      {dir + "/nothere.chm", nullptr, "", ""},
  };
  for (const Case& c : cases) {
    plat::ClearModalRecords();
    HWND h = HtmlHelp(nullptr, c.file.c_str(), HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>(c.topic));
    EXPECT_EQ(h != nullptr, !c.page.empty()) << c.file << " " << (c.topic ? c.topic : "");
    // ResolveHelpPage returns an empty string exactly where HtmlHelp opened no window.
    EXPECT_EQ(mirt_ui::ResolveHelpPage(c.file.c_str(), c.topic), c.page);
    if (h) {
      char text[512];
      GetWindowText(h, text, sizeof text);
      EXPECT_EQ(std::string(text), c.caption);
    }
    // Each call, failing ones included, leaves exactly one "help" record.
    ASSERT_EQ(plat::ModalRecords().size(), 1u);
    EXPECT_EQ(plat::ModalRecords()[0].kind, "help");
  }
  EXPECT_TRUE(WinHelp(nullptr, chm.c_str(), HELP_CONTENTS, 0));
}

// Escape in the page closes the viewer, as its close box does.
TEST(Help, EscapeClosesTheViewer) {
  ui_test::EnsureApp();
  // The space in the folder name has to survive the path handling.
  const std::string folder = mirt_test::MakeTempDir("help escape") + "/escape.chm";
  CreateDirectory(folder.c_str(), nullptr);
  mirt_test::WriteFile(folder + "/index.htm", "<html><head><title>Escape</title></head><p>page</p></html>");
  // A topic of 0 opens index.htm.
  HWND viewer = HtmlHelp(nullptr, folder.c_str(), HH_DISPLAY_TOPIC, 0);
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(IsWindowVisible(viewer));
  ui_test::Picture(viewer).save(QString::fromStdString(mirt_test::PicturePath("help_viewer_titled")));
  // The viewer's first child is the page, and the keys are sent to it.
  HWND page = GetWindow(viewer, GW_CHILD);
  ASSERT_NE(page, nullptr);
  ui_test::Key(page, true, Qt::Key_Escape, Qt::NoModifier, "\x1b");
  ui_test::Key(page, false, Qt::Key_Escape, Qt::NoModifier, "\x1b");
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_FALSE(IsWindowVisible(viewer));
}

TEST(Help, APopupShowsTheTopicOfTheControlsHelpId) {
  ui_test::EnsureApp();
  std::string dir = mirt_test::MakeTempDir("help popup");
  // Each ".topic N" line starts an entry, and the lines up to the next ".topic" are its text. The
  // CRLF inside an entry is shown as "\n".
  mirt_test::WriteFile(
      dir + "/tool.chm/popups.txt",
      ".topic 501\r\nThe first field.\r\n.topic 502\r\nThe second field,\r\non two lines.\r\n");
  constexpr int kFirst = 11, kSecond = 12, kWithoutTopic = 13, kNotInTable = 14;
  // The table holds (control id, topic) pairs ended by a 0,0 pair. Control 13 maps to topic 599,
  // which popups.txt lacks, and control 14 has no pair, so neither opens a viewer.
  const DWORD helpIds[] = {kFirst, 501, kSecond, 502, kWithoutTopic, 599, 0, 0};
  HWND top = ui_test::MakeTop(200, 100);
  struct Case {
    int control;
    const char* shown;  // nullptr: no page
  };
  const Case cases[] = {
      {kFirst, "The first field."},
      {kSecond, "The second field,\non two lines."},
      {kWithoutTopic, nullptr},
      {kNotInTable, nullptr},
  };
  const std::string file = dir + "/tool.chm::/popups.txt";
  for (const Case& c : cases) {
    // The control id is passed through the HMENU argument, as it is for child windows.
    HWND control = CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, top,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.control)), nullptr, nullptr);
    HWND viewer = HtmlHelp(control, file.c_str(), HH_TP_HELP_WM_HELP, reinterpret_cast<DWORD_PTR>(helpIds));
    EXPECT_EQ(viewer != nullptr, c.shown != nullptr) << c.control;
    if (viewer) {
      EXPECT_EQ(mirt_ui::ShownHelpText(viewer), c.shown);
    }
    DestroyWindow(control);
  }
  DestroyWindow(top);
}

TEST(Help, TheViewerShowsThePageAndHidesWhenClosed) {
  ui_test::EnsureApp();
  std::string dir = mirt_test::MakeTempDir("help viewer");
  mirt_test::WriteFile(dir + "/tool.chm/index.htm",
                       "<html><body><h1>Tool</h1><p>What it does.</p></body></html>");
  HWND viewer = HtmlHelp(nullptr, (dir + "/tool.chm").c_str(), HH_DISPLAY_TOPIC, 0);
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(IsWindowVisible(viewer));
  // The heading and the paragraph come out as separate lines joined by "\n".
  EXPECT_EQ(mirt_ui::ShownHelpText(viewer), "Tool\nWhat it does.");
  // WM_CLOSE only hides the viewer. The next call returns the same handle and shows it again.
  SendMessage(viewer, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(viewer));
  EXPECT_EQ(HtmlHelp(nullptr, (dir + "/tool.chm").c_str(), HH_DISPLAY_TOPIC, 0), viewer);  // one viewer
  EXPECT_TRUE(IsWindowVisible(viewer));
  // HH_CLOSE_ALL needs no file, and it hides the viewer.
  HtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
  EXPECT_FALSE(IsWindowVisible(viewer));
}

// A selection drawn past the page's edge whose button release went to
// another window (a dialog that opened meanwhile took it): the page's
// scrolling timer then moves as if the button were still held. With no
// button held, the page neither scrolls nor changes the selection (nor
// drags the text, which held the program until the next click).
TEST(Help, ThePagesScrollingStopsWithoutAHeldButton) {
  constexpr int kTimerWaitMs = 400;  // the page's scrolling timer ticks every 100 ms
  ui_test::EnsureApp();
  const std::string folder = mirt_test::MakeTempDir("help drag") + "/drag.chm";
  CreateDirectory(folder.c_str(), nullptr);
  std::string body;
  for (int i = 0; i < 200; ++i) body += "<p>A line of help text, number " + std::to_string(i) + ".</p>";
  mirt_test::WriteFile(folder + "/index.htm",
                       "<html><head><title>Drag</title></head><body>" + body + "</body></html>");
  HWND viewer = HtmlHelp(nullptr, folder.c_str(), HH_DISPLAY_TOPIC, 0);
  ASSERT_NE(viewer, nullptr);
  // WidgetOf maps the page's handle to its QTextBrowser, so Qt events can be sent straight to it.
  auto* browser = qobject_cast<QTextBrowser*>(mirt_ui::WidgetOf(GetWindow(viewer, GW_CHILD)));
  ASSERT_NE(browser, nullptr);
  QWidget* port = browser->viewport();
  // The press reaches the page; its release never does (the toolkit holds no button).
  ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
  const QPointF start(20, 10), below(20, port->height() + 40);
  QMouseEvent press(QEvent::MouseButtonPress, start, port->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(port, &press);
  // The move's `buttons` argument claims the left button is held, although the toolkit's state
  // says otherwise. The point is 40 pixels below the viewport, where a drag would start scrolling.
  QMouseEvent move(QEvent::MouseMove, below, port->mapToGlobal(below), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(port, &move);
  // The cursor is placed further below, so a scrolling timer that kept running would keep moving
  // the page.
  QCursor::setPos(port->mapToGlobal(QPoint(20, port->height() + 200)));
  const int scrolled = browser->verticalScrollBar()->value();
  const int selected = browser->textCursor().position();
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < kTimerWaitMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(browser->verticalScrollBar()->value(), scrolled);
  EXPECT_EQ(browser->textCursor().position(), selected);
  ShowWindow(viewer, SW_HIDE);
}

}  // namespace
