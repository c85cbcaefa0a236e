// Printing to a PDF file: pages, the printer's capabilities, map modes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../ui/ui_test_support.h"
#include "platform/ui/cdc.h"
#include "platform/ui/print.h"
#include "tests/support/pdf_text.h"
#include "tests/support/test_support.h"

namespace {

// Counts page objects. Each "/Type /Page" is found, but those that continue as "/Type /Pages", the
// page tree, are skipped by comparing 12 characters.
int CountPages(const std::string& pdf) {
  int n = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    n += pdf.compare(at, 12, "/Type /Pages") != 0;
  return n;
}

TEST(Printing, TwoPagesWriteAPdfWithTwoPages) {
  ui_test::EnsureApp();
  std::string path = mirt_test::MakeTempDir("print") + "/out.pdf";
  mirt_ui::PrinterSetup setup;
  setup.output = path;
  CDC dc;
  ASSERT_TRUE(dc.Attach(mirt_ui::CreatePrinterDC(setup)));
  // The printer DC reports 300 pixels per inch.
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
  EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  // The printable width is the physical width less 150 pixels.
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 2480 - 150);
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 2480);
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 75);
  ASSERT_GT(dc.StartDoc("Listing"), 0);
  for (int page = 1; page <= 2; ++page) {
    ASSERT_GT(dc.StartPage(), 0);
    // Set on each page after StartPage.
    dc.SetMapMode(MM_LOENGLISH);
    // MM_LOENGLISH counts hundredths of an inch with y pointing up, so (100, −100) is one inch
    // right and one inch down. At 300 dpi that is 300 device pixels on each axis.
    POINT p{100, -100};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 300);  // one inch
    EXPECT_EQ(p.y, 300);
    std::string text = "Page " + std::to_string(page);
    // Draws at the same logical point mapped above.
    dc.TextOut(100, -100, text.c_str(), static_cast<int>(text.size()));
    dc.Rectangle(100, -200, 400, -300);
    ASSERT_GT(dc.EndPage(), 0);
  }
  ASSERT_GT(dc.EndDoc(), 0);
  dc.DeleteDC();
  std::string pdf = mirt_test::ReadFile(path);
  ASSERT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  EXPECT_EQ(CountPages(pdf), 2);
  // The text stays text, each on its page.
  std::optional<std::string> text = mirt_test::PdfText(path);
  ASSERT_TRUE(text) << "pdftotext (scripts/setup.sh installs it)";
  EXPECT_EQ(mirt_test::PdfPageCount(*text), 2);
  EXPECT_NE(mirt_test::PdfPage(*text, 1).find("Page 1"), std::string::npos) << *text;
  EXPECT_NE(mirt_test::PdfPage(*text, 2).find("Page 2"), std::string::npos) << *text;
}

TEST(Printing, ADocumentThatCannotBeWrittenFailsAtTheStart) {
  ui_test::EnsureApp();
  std::string folder = mirt_test::MakeTempDir("print");
  DOCINFO di{sizeof di, "x", nullptr, nullptr, 0};
  // A path in a missing folder, a folder instead of a file, and an empty name: none of these can
  // be written.
  for (const std::string& output : {folder + "/missing/out.pdf", folder, std::string()}) {
    mirt_ui::PrinterSetup setup;
    setup.output = output;
    HDC dc = mirt_ui::CreatePrinterDC(setup);
    // The failure shows at StartDoc, and without a document StartPage fails too.
    EXPECT_EQ(StartDoc(dc, &di), SP_ERROR) << output;
    EXPECT_EQ(StartPage(dc), SP_ERROR) << output;
    DeleteDC(dc);
  }
}

TEST(Printing, AbortedDocumentLeavesNoFileAndPagesNeedADocument) {
  ui_test::EnsureApp();
  std::string path = mirt_test::MakeTempDir("print") + "/aborted.pdf";
  HDC dc = mirt_ui::CreatePrinterDC(mirt_ui::PrinterSetup{path});
  // No document has been started yet.
  EXPECT_EQ(StartPage(dc), SP_ERROR);
  DOCINFO di{sizeof di, "x", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  EndPage(dc);
  EXPECT_GT(AbortDoc(dc), 0);
  // The file reads back empty after the abort.
  EXPECT_EQ(mirt_test::ReadFile(path), "");
  // An aborted document cannot be ended.
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  DeleteDC(dc);
  HDC screen = CreateCompatibleDC(nullptr);
  // A memory DC is not a printer, so it has no document to start.
  EXPECT_EQ(StartDoc(screen, &di), SP_ERROR);  // not a printer
  DeleteDC(screen);
}

}  // namespace
