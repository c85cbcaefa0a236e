/*
 * Builds a gtest fixture around a docking-enabled frame window, puts custom tool bars on it and
 * drives them with posted mouse messages that Pump() then delivers. The frame's WindowProc always
 * keeps bar notifications in barNotes. While record is set it also logs commands, status-message
 * requests and notify codes into log, which ExpectLog compares entry by entry. SetUp must run
 * before MakeBar, Click, Drag or Picture, since they all use frame, and TearDown destroys the
 * window.
 */
#include "tool_bar_fixture.h"

#include <QDir>
#include <QImage>

#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace tb_test {

namespace {
class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("ToolBarTest") {}
};
// The application object is made on the first call and never deleted, so every test shares it.
TestApp& App() {
  static TestApp* app = new TestApp;
  return *app;
}
}  // namespace

BEGIN_MESSAGE_MAP(ToolFrame, CFrameWnd)
ON_COMMAND(kIdNew, OnNew)
ON_COMMAND(kIdOpen, OnOpen)
ON_COMMAND(kIdSave, OnSave)
ON_COMMAND(kIdOther, OnOther)
ON_UPDATE_COMMAND_UI(kIdOpen, OnUpdateOpen)
ON_UPDATE_COMMAND_UI(kIdSave, OnUpdateSave)
END_MESSAGE_MAP()

LRESULT ToolFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Bar notifications are kept whether or not record is set, as pairs of wParam and lParam.
  if (message == SECGetBarNotifyMessage())
    barNotes.push_back({static_cast<UINT>(wParam), static_cast<WPARAM>(lParam)});
  if (record) {
    if (message == WM_COMMAND || message == WM_SETMESSAGESTRING) log.push_back({message, wParam});
    // For WM_NOTIFY the logged second value is the NMHDR's code rather than wParam, so expected
    // entries for notifications hold codes.
    if (message == WM_NOTIFY) log.push_back({message, reinterpret_cast<NMHDR*>(lParam)->code});
  }
  // Every message still reaches the base class, so recording never changes how it is handled.
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

void ToolBarTest::SetUp() {
  ui_test::EnsureApp();
  App();
  frame = new ToolFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Tool bars", WS_OVERLAPPEDWINDOW, CRect(100, 100, 740, 580)));
  App().m_pMainWnd = frame;
  SECEnableDocking(frame, CBRS_ALIGN_ANY);
  frame->ShowWindow(SW_SHOW);
  Pump();
}

void ToolBarTest::TearDown() {
  // The guard covers a test that has already destroyed the frame itself.
  if (frame && ::IsWindow(frame->m_hWnd)) {
    frame->DestroyWindow();
    Pump();
  }
  // Clearing this keeps the shared application from pointing at a destroyed frame in the next
  // test.
  App().m_pMainWnd = nullptr;
}

void ToolBarTest::Layout() {
  // Pending messages land before the layout is computed, and the messages the layout causes are
  // handled before callers read positions.
  Pump();
  frame->RecalcLayout();
  Pump();
}

SECCustomToolBar* ToolBarTest::MakeBar(UINT id, DWORD exStyle, UINT dockBar) {
  auto* bar = new SECCustomToolBar;
  // The bar deletes itself when its window goes, so the fixture keeps no owner for it.
  bar->m_bAutoDelete = TRUE;
  EXPECT_TRUE(bar->CreateEx(
      exStyle, frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS, id, "Standard"));
  EXPECT_TRUE(bar->LoadToolBar(kToolBarRes));
  bar->EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(bar, dockBar);
  Layout();
  return bar;
}

CPoint ToolBarTest::Centre(SECCustomToolBar* bar, int index) {
  return bar->GetBtn(index)->GetRect().CenterPoint();
}

void ToolBarTest::Click(CWnd* bar, CPoint at, UINT keys) {
  // Posting queues both messages in order; Pump delivers them. The point is in the bar's client
  // coordinates.
  bar->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(at.x, at.y));
  bar->PostMessage(WM_LBUTTONUP, keys, MAKELPARAM(at.x, at.y));
  Pump();
}

// from is in the bar's client coordinates but to is in screen coordinates and is converted here;
// only one move message is sent between press and release.
void ToolBarTest::Drag(SECCustomToolBar* bar, CPoint from, CPoint to, UINT keys) {
  CPoint at = to;
  bar->ScreenToClient(&at);
  bar->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(from.x, from.y));
  bar->PostMessage(WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(at.x, at.y));
  bar->PostMessage(WM_LBUTTONUP, keys, MAKELPARAM(at.x, at.y));
  Pump();
}

void ToolBarTest::Picture(CWnd* wnd, const std::string& name) {
  wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ui_test::Picture(wnd->m_hWnd)
      .save(QString::fromStdString(mirt_test::PicturePath(std::string("toolbar_") + name)));
}

void ToolBarTest::ExpectLog(const std::vector<Sent>& expected) {
  // Asserting on the size first stops the test before either vector is indexed past its end.
  ASSERT_EQ(frame->log.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frame->log[i].message, expected[i].message);
    EXPECT_EQ(frame->log[i].wParam, expected[i].wParam);
  }
}

// Separators come out as 0. For example, New, Open, a separator and Save give {New's id, Open's
// id, 0, Save's id}.
std::vector<UINT> Ids(const SECCustomToolBar* bar) {
  std::vector<UINT> ids;
  for (int i = 0; i < bar->GetBtnCount(); ++i)
    ids.push_back((bar->GetBtn(i)->m_nStyle & TBBS_SEPARATOR) ? 0 : bar->GetBtn(i)->m_nID);
  return ids;
}

}  // namespace tb_test
