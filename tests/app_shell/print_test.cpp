// Printing in the program: the source window's preview in its frame with
// its tool bar, and Print through the dialog into the PDF file proposed
// beside the source.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor/view/cmirt2view.h"
#include "platform/afx/preview.h"
#include "platform/ui/commdlg.h"
#include "platform/ui/modal.h"
#include "shell_fixture.h"
#include "tests/support/pdf_text.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace shell_test {
namespace {

// The non-ASCII letter and the space in the name make the source's path pass through the preview,
// the print dialog and the PDF file name.
constexpr auto kName = "zähler eins.c";
constexpr auto kSource = "int zaehler = 0;\nvoid tick(void) { ++zaehler; }\n";

TEST_F(ShellTest, PreviewAndPrintOfASourceWindow) {
  const std::string path = MakeFile(kName, kSource);
  Start();
  auto* view = dynamic_cast<CMirt2View*>(frame->OpenFileAtLine(path.c_str(), 1));
  ASSERT_NE(view, nullptr);
  CFrameWnd* child = view->GetParentFrame();
  ASSERT_NE(child, nullptr);

  // Preview puts a CPreviewView in the source window's child frame; closing it must give the
  // source view back as the active view.
  frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
  Pump();
  auto* preview = dynamic_cast<CPreviewView*>(child->GetActiveView());
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(ui_test::ItemText(preview->m_hWnd, AFX_ID_PREVIEW_NUMPAGE), "Page 1 of 1");
  // A single zoom-in step from the preview's first zoom reaches real size.
  ui_test::PressButton(preview->m_hWnd, AFX_ID_PREVIEW_ZOOMIN);
  EXPECT_EQ(preview->GetZoom(), CPreviewView::Zoom::kRealSize);
  preview->UpdateWindow();
  Picture(preview->m_hWnd, "print_preview_source");
  ui_test::PressButton(preview->m_hWnd, AFX_ID_PREVIEW_CLOSE);
  Pump();
  EXPECT_EQ(child->GetActiveView(), view);

  std::string proposed;
  // The action runs when the print dialog opens: edt4 holds the proposed file name, read before OK
  // accepts it.
  plat::PushDialogAction([&](HWND h) {
    proposed = ui_test::ItemText(h, edt4);
    ui_test::PressButton(h, IDOK);
  });
  frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
  // The proposal is the source's full path with ".pdf" appended, keeping ".c" rather than
  // replacing it.
  EXPECT_EQ(proposed, path + ".pdf");
  std::optional<std::string> text = mirt_test::PdfText(path + ".pdf");
  // An empty optional means no text could be taken from the PDF, and the test stops there.
  ASSERT_TRUE(text) << "pdftotext (scripts/setup.sh installs it)";
  EXPECT_EQ(mirt_test::PdfPageCount(*text), 1);
  EXPECT_NE(text->find("void tick(void) { ++zaehler; }"), std::string::npos) << *text;
  Close();
}

}  // namespace
}  // namespace shell_test
