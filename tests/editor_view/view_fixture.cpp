/*
 * Builds the editor's document and view inside an offscreen top-level window for each test, and
 * drives them only through window messages, as a user would. SetUp creates the window, document
 * and view, ties the view to the document and loads an empty text, so every test starts with a
 * usable view. Load writes the text to a file in the test's temporary folder, loads it, and starts
 * the view again with fixed font and tab settings. Pixel and Picture pump messages first, so they
 * read what has already been painted.
 */
#include "view_fixture.h"

#include <QImage>
#include <cstring>

#include "platform/ui/clipboard.h"
#include "platform/ui/globalmem.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace view_test {

namespace {
// The view's client size. The top window is made 40 pixels larger each way so that the view fits
// inside it.
constexpr int kWidth = 480;
constexpr int kHeight = 300;
}  // namespace

void ViewTest::SetUp() {
  ui_test::EnsureApp();
  AfxOleInit();
  dir = mirt_test::MakeTempDir("view");
  top = ui_test::MakeTop(kWidth + 40, kHeight + 40);
  doc = new CMirt2Doc;
  view = new CMirt2View;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                           CRect(0, 0, kWidth, kHeight), CWnd::FromHandle(top), AFX_IDW_PANE_FIRST));
  doc->AddView(view);
  buf = &doc->m_editBuffer;
  // Without this load, a test that never calls Load would have a view with no text behind it.
  Load("");
}

void ViewTest::TearDown() {
  ::DestroyWindow(top);  // the view deletes itself, and the document goes with its last view
}

// Each call writes the same file name unless told otherwise, so table-driven tests reload into one
// file. The font and tab settings are set after the load and before OnInitialUpdate, so pictures
// and cell positions rest on fixed values.
void ViewTest::Load(const std::string& text, const char* name) {
  std::string path = mirt_test::WriteFile(dir + "/" + name, text);
  ASSERT_TRUE(doc->LoadSourceFile(path.c_str()));
  buf->m_strFontName = "Courier New";
  buf->m_nFontSize = 10;
  buf->m_nTabSize = 4;
  view->OnInitialUpdate();
  view->SetFocus();
  Pump();
}

// Every '\r' is dropped, so CRLF text compares equal to LF text. Each line keeps its own line end.
std::string ViewTest::Text() {
  std::string out;
  for (EditLine* l = buf->m_pLines; l != nullptr; l = l->next()) {
    for (int i = 0; i < l->length; ++i) {
      if (l->text[i] != '\r') out.push_back(l->text[i]);
    }
  }
  return out;
}

std::string ViewTest::LineText(int n) {
  EditLine* l = buf->GetLine(n);
  // ContentLength leaves the line end out. n must name an existing line, because the result of
  // GetLine is dereferenced.
  return std::string(l->text, buf->ContentLength(l));
}

CPoint ViewTest::Cell(int row, int column) const {
  // x lies one pixel inside the column's left edge, past the margin; y is the row's middle. For
  // example, with margin 20, char width 8 and line height 16, row 2 column 3 gives (45, 40).
  return CPoint(view->m_nMarginWidth + column * view->m_nCharWidth + 1,
                row * view->m_nLineHeight + view->m_nLineHeight / 2);
}

void ViewTest::Press(CPoint p, UINT keys) {
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(p.x, p.y));
}
void ViewTest::Release(CPoint p, UINT keys) { view->SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(p.x, p.y)); }
void ViewTest::Move(CPoint p, UINT keys) { view->SendMessage(WM_MOUSEMOVE, keys, MAKELPARAM(p.x, p.y)); }

void ViewTest::Click(CPoint p, UINT keys) {
  Press(p, keys);
  Release(p, keys);
}

void ViewTest::Type(const std::string& text) {
  // Enter arrives as '\r' from the keyboard. The unsigned char cast stops bytes above 127 from
  // sign-extending.
  for (char c : text) view->SendMessage(WM_CHAR, static_cast<unsigned char>(c == '\n' ? '\r' : c), 1);
}

void ViewTest::Command(UINT id) { view->SendMessage(WM_COMMAND, id, 0); }

void ViewTest::Key(UINT vk) {
  view->SendMessage(WM_KEYDOWN, vk, 1);
  // 0xC0000001 sets the previous-state and transition bits of WM_KEYUP, with a repeat count of 1.
  view->SendMessage(WM_KEYUP, vk, 0xC0000001);
}

// Several rounds are needed because handling one message can post others. UpdateWindow then paints
// whatever is still invalid.
void ViewTest::Pump() {
  for (int i = 0; i < 3; ++i) ::PumpWaitingMessages();
  ::UpdateWindow(view->m_hWnd);
}

void ViewTest::Picture(const char* name) {
  Pump();
  QImage image = ui_test::Picture(view->m_hWnd);
  image.save(QString::fromStdString(mirt_test::PicturePath(std::string("editor_view_") + name)));
}

void ViewTest::SetClipboard(const std::string& text) {
  ASSERT_TRUE(::OpenClipboard(view->m_hWnd));
  ::EmptyClipboard();
  // The extra byte holds the terminating NUL that CF_TEXT needs. After SetClipboardData the
  // clipboard owns the handle, so it is not freed here.
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(::GlobalLock(h), text.c_str(), text.size() + 1);
  ::GlobalUnlock(h);
  ::SetClipboardData(CF_TEXT, h);
  ::CloseClipboard();
}

COLORREF ViewTest::Pixel(int x, int y) {
  Pump();
  return ui_test::Pixel(view->m_hWnd, x, y);
}

}  // namespace view_test
