// Drops of text on the view, moves within the view, and printing with a
// header and a footer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QImage>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/afx/afx_test_support.h"
#include "editor/view/oepagesetupdlg.h"
#include "platform/sys/profile.h"
#include "platform/ui/afxole.h"
#include "platform/ui/drag_scroll.h"
#include "platform/ui/commdlg.h"
#include "platform/ui/modal.h"
#include "tests/support/pdf_text.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"
#include "view_fixture.h"

namespace view_test {
namespace {

std::shared_ptr<const OleFormats> TextData(const char* s) {
  auto f = std::make_shared<OleFormats>();
  f->items.push_back({CF_TEXT, std::vector<unsigned char>(s, s + std::strlen(s) + 1)});
  return f;
}

class DropTest : public ViewTest {
 protected:
  void Select(int line, int from, int to) {
    view->m_pCaretLine = buf->GetLine(line);
    view->m_nCaretLine = line;
    view->m_nCaretColumn = from;
    view->StartSelection(SEL_STREAM);
    view->m_nCaretColumn = to;
    view->UpdateSelection(TRUE);
  }
  // Drags the selection to a cell and drops it there.
  DROPEFFECT DragTo(int row, int column, DWORD keys = 0) {
    plat::PushDropPlan({view->m_hWnd, Cell(row, column), keys});
    return view->BeginDrag();
  }
};

TEST_F(DropTest, TheDropTargetsScrollRequestsMoveTheViewByALine) {
  std::string text;
  for (int i = 0; i < 3 * view->GetLinesPerPage() + 3; ++i) text += "line\n";
  Load(text);
  // Legend: the scroll-bar codes (horizontal, vertical), whether the view
  // can scroll so, and the top line and first column after the step.
  constexpr UINT kNone = 0xFF;
  const struct {
    UINT horz, vert;
    bool possible;
    int top, left;
  } kSteps[] = {
      {kNone, SB_LINEUP, false, 1, 0},                                      // at the top
      {kNone, SB_LINEDOWN, true, 2, 0},                                     //
      {SB_LINEDOWN, kNone, true, 2, 1},                                     // a column right
      {SB_LINEUP, SB_LINEUP, true, 1, 0}, {SB_LINEUP, kNone, false, 1, 0},  // at the left edge
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(testing::Message() << step.horz << " " << step.vert);
    const WPARAM code = MAKEWORD(step.horz, step.vert);
    const int topBefore = view->m_nTopLine;
    const int leftBefore = view->m_nLeftColumn;
    EXPECT_EQ(view->SendMessage(DragScrollMessage(), code, FALSE) != 0, step.possible);
    EXPECT_EQ(view->m_nTopLine, topBefore);  // asking scrolls nothing
    EXPECT_EQ(view->m_nLeftColumn, leftBefore);
    EXPECT_EQ(view->SendMessage(DragScrollMessage(), code, TRUE) != 0, step.possible);
    EXPECT_EQ(view->m_nTopLine, step.top);
    EXPECT_EQ(view->m_nLeftColumn, step.left);
  }
}

TEST_F(DropTest, DroppedTextGoesInAtTheCell) {
  Load("abc\n");
  EXPECT_EQ(mirt_ui::DropOn(view->m_hWnd, TextData("XY"), Cell(0, 1), 0, DROPEFFECT_COPY | DROPEFFECT_MOVE),
            DROPEFFECT_MOVE);
  EXPECT_EQ(Text(), "aXYbc\n");
  mirt_ui::DropOn(view->m_hWnd, TextData("1\n2"), Cell(0, 0), MK_CONTROL, DROPEFFECT_COPY);
  EXPECT_EQ(Text(), "1\n2aXYbc\n");
}

TEST_F(DropTest, MovingOnTheSameLineLandsWhereThePointerWas) {
  Load("one two three\n");
  Select(1, 0, 4);  // "one "
  EXPECT_EQ(DragTo(0, 8), DROPEFFECT_MOVE);
  EXPECT_EQ(Text(), "two one three\n");
  // Tabs before the drop point do not shift it (bytes, not columns).
  Load("a\tbc\tde\n");
  Select(1, 0, 1);  // "a"
  DragTo(0, 9);     // before the "e"
  EXPECT_EQ(Text(), "\tbc\tdae\n");
}

TEST_F(DropTest, CopyKeepsTheSourceAndDropsIntoItselfAreRefused) {
  Load("abc def\n");
  Select(1, 0, 3);
  EXPECT_EQ(DragTo(0, 7, MK_CONTROL), DROPEFFECT_COPY);
  EXPECT_EQ(Text(), "abc defabc\n");
  Select(1, 0, 3);
  DragTo(0, 1);  // onto the selection
  EXPECT_EQ(Text(), "abc defabc\n");
}

class PrintTest : public ViewTest {
 protected:
  // Prints one page into a bitmap at the screen's resolution.
  QImage PrintPage(int page, CPrintInfo& info) {
    constexpr int kWidth = 600, kHeight = 300;
    return afx_test::PrintViewPage(view, info, page, kWidth, kHeight);
  }
  static bool RowHasInk(const QImage& image, int y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) return true;
    }
    return false;
  }
};

TEST_F(PrintTest, HeaderRuleTextAndFooterStandInTheirPlaces) {
  plat::Profile::App().WriteProfileString("PageSetup", nullptr, nullptr);
  std::string text;
  for (int i = 1; i <= 150; ++i) text += "line " + std::to_string(i) + "\n";
  Load(text);
  CPrintInfo info;
  QImage page = PrintPage(1, info);
  page.save(QString::fromStdString(mirt_test::PicturePath("editor_view_printed_page")));
  int lh = view->m_nPrintLineHeight;
  ASSERT_GT(lh, 0);
  EXPECT_GT(info.GetMaxPage(), 1u);
  EXPECT_TRUE(RowHasInk(page, lh + lh / 4)) << "the rule under the header";
  bool textBelow = false;
  for (int y = lh + lh / 2; y < 2 * lh + lh / 2; ++y) textBelow = textBelow || RowHasInk(page, y);
  EXPECT_TRUE(textBelow) << "the first line under the rule";
  CString footer;
  view->m_pageSetup.FormatFooter(footer, 0, "x", 2);
  EXPECT_EQ(std::string(footer), "Page: 2");
}

TEST_F(PrintTest, PageSetupIsWrittenOnlyWhenConfirmed) {
  auto& profile = plat::Profile::App();
  profile.WriteProfileString("PageSetup", "Header", "mine");
  Load("x\n");
  view->m_pageSetup.m_strHeader = "changed in this view only";
  // Another view closing must not write its copy back.
  EXPECT_EQ(std::string(profile.GetProfileString("PageSetup", "Header", "")), "mine");
  plat::PushDialogAction([](HWND dialog) {
    ::SetDlgItemText(dialog, 104, "confirmed");
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(ID_EDIT_PAGE_SETUP);
  EXPECT_EQ(std::string(profile.GetProfileString("PageSetup", "Header", "")), "confirmed");
}

// Printing through the print dialog: the file it proposes, the range the
// user chooses, and what the PDF then holds, read back as text.
class PrintJobTest : public PrintTest {
 protected:
  static constexpr int kLines = 150;
  static constexpr char kName[] = "print me ü.c";
  void SetUp() override {
    PrintTest::SetUp();
    plat::Profile::App().WriteProfileString("PageSetup", nullptr, nullptr);
    std::string text;
    for (int i = 1; i <= kLines; ++i) text += Row(i) + "\n";
    Load(text, kName);
  }
  // The text of line n: "row007".
  static std::string Row(int n) {
    char row[16];
    std::snprintf(row, sizeof row, "row%03d", n);
    return row;
  }
  // Prints with the dialog's range set by `choose`, to `pdf`; the PDF's text.
  std::string PrintTo(const std::string& pdf, const std::function<void(HWND)>& choose) {
    plat::PushDialogAction([&](HWND h) {
      proposed = ui_test::ItemText(h, edt4);
      selectionChecked = IsDlgButtonChecked(h, rad2) == BST_CHECKED;
      choose(h);
      SetDlgItemText(h, edt4, pdf.c_str());
      ui_test::PressButton(h, IDOK);
    });
    Command(ID_FILE_PRINT);
    std::optional<std::string> text = mirt_test::PdfText(pdf);
    EXPECT_TRUE(text) << "pdftotext (scripts/setup.sh installs it) on " << pdf;
    return text.value_or("");
  }
  std::string proposed;
  bool selectionChecked = false;
};

TEST_F(PrintJobTest, TheDialogProposesTheDocumentsNameBesideIt) {
  Type("x");  // modified: the title carries its mark
  ASSERT_NE(std::string(doc->GetTitle()).find(" *"), std::string::npos);
  PrintTo(dir + "/all.pdf", [](HWND) {});
  EXPECT_EQ(proposed, dir + "/" + kName + ".pdf");
  EXPECT_FALSE(selectionChecked);
}

TEST_F(PrintJobTest, AllPagesOrTheChosenOnes) {
  std::string all = PrintTo(dir + "/all pages.pdf", [](HWND h) { CheckRadioButton(h, rad1, rad3, rad1); });
  const int pages = static_cast<int>(view->m_pageStarts.size());
  ASSERT_GT(pages, 2);
  EXPECT_EQ(mirt_test::PdfPageCount(all), pages);
  EXPECT_NE(mirt_test::PdfPage(all, 1).find(Row(1)), std::string::npos);
  EXPECT_NE(mirt_test::PdfPage(all, 1).find("Page: 1"), std::string::npos) << "the footer";
  EXPECT_NE(mirt_test::PdfPage(all, pages).find(Row(kLines)), std::string::npos);

  constexpr int kPage = 2;
  std::string second = PrintTo(dir + "/page two.pdf", [](HWND h) {
    CheckRadioButton(h, rad1, rad3, rad3);
    SetDlgItemInt(h, edt1, kPage, FALSE);
    SetDlgItemInt(h, edt2, kPage, FALSE);
  });
  EXPECT_EQ(mirt_test::PdfPageCount(second), 1);
  const int first = view->m_pageStarts[kPage - 1].line;
  const int next = view->m_pageStarts[kPage].line;
  EXPECT_NE(second.find(Row(first)), std::string::npos) << second;
  EXPECT_NE(second.find(Row(next - 1)), std::string::npos) << second;
  EXPECT_EQ(second.find(Row(first - 1)), std::string::npos) << second;
  EXPECT_EQ(second.find(Row(next)), std::string::npos) << second;
  EXPECT_NE(second.find("Page: 2"), std::string::npos) << second;
}

TEST_F(PrintJobTest, TheSelectionIsProposedAndPrintsItsLines) {
  constexpr int kFirst = 40, kLast = 45;
  view->m_pCaretLine = buf->GetLine(kFirst);
  view->m_nCaretLine = kFirst;
  view->m_nCaretColumn = 0;
  view->StartSelection(SEL_STREAM);
  view->m_pCaretLine = buf->GetLine(kLast);
  view->m_nCaretLine = kLast;
  view->m_nCaretColumn = 2;
  view->UpdateSelection(TRUE);
  std::string text = PrintTo(dir + "/selection.pdf", [](HWND) {});
  EXPECT_TRUE(selectionChecked);
  EXPECT_EQ(mirt_test::PdfPageCount(text), 1);
  for (int n = kFirst; n <= kLast; ++n) EXPECT_NE(text.find(Row(n)), std::string::npos) << n;
  EXPECT_EQ(text.find(Row(kFirst - 1)), std::string::npos);
  EXPECT_EQ(text.find(Row(kLast + 1)), std::string::npos);
}

TEST_F(PrintJobTest, CancelledPrintsNothingAndAFailedFileSaysSo) {
  plat::PushDialogAction([](HWND h) { ui_test::PressButton(h, IDCANCEL); });
  Command(ID_FILE_PRINT);
  EXPECT_TRUE(ui_test::TakeMessageBoxTexts().empty());
  // A folder that goes away between the dialog and the job.
  const std::string gone = mirt_test::MakeTempDir("gone");
  const std::string pdf = gone + "/out.pdf";
  plat::PushDialogAction([&](HWND h) {
    SetDlgItemText(h, edt4, pdf.c_str());
    ui_test::PressButton(h, IDOK);
    RemoveDirectory(gone.c_str());
  });
  Command(ID_FILE_PRINT);
  EXPECT_EQ(ui_test::TakeMessageBoxTexts(),
            std::vector<std::string>{"The document could not be printed to " + pdf + "."});
}

// Every character of a line longer than a page is printed: its rows go on
// over the pages after, and the next line follows them.
TEST_F(PrintJobTest, ALineLongerThanAPageIsPrintedWhole) {
  constexpr int kLength = 16000;
  constexpr auto kAfter = "after";
  // Numbered marks without blanks: no character is lost unseen.
  std::string line;
  for (int i = 0; static_cast<int>(line.size()) < kLength; ++i) {
    char mark[16];
    std::snprintf(mark, sizeof mark, "<%05d>", i);
    line += mark;
  }
  line.resize(kLength);
  auto& profile = plat::Profile::App();
  profile.WriteProfileString("PageSetup", "Header", "");
  profile.WriteProfileString("PageSetup", "Footer", "");
  Load("before\n" + line + "\n" + kAfter + "\n", kName);
  std::string text = PrintTo(dir + "/long line.pdf", [](HWND) {});
  ASSERT_GT(view->m_pageStarts.size(), 2u) << "the line takes pages of its own";
  EXPECT_EQ(mirt_test::PdfPageCount(text), static_cast<int>(view->m_pageStarts.size()));
  std::string printed;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) printed += c;
  EXPECT_EQ(printed, "before" + line + kAfter);
}

// A % in the file's path is printed as it is; the time codes of the
// user's own header and footer still expand.
TEST_F(PrintJobTest, APercentInThePathIsPrintedAsItIs) {
  constexpr auto kOddName = "f%x 100%d.c";
  auto& profile = plat::Profile::App();
  profile.WriteProfileString("PageSetup", "Header", "&f made %Y");
  profile.WriteProfileString("PageSetup", "Footer", "Page: &p of &f");
  Load("text\n", kOddName);
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/" + kOddName).c_str(), &st), 0);
  std::tm local{};
  localtime_r(&st.st_mtime, &local);
  const std::string year = std::to_string(local.tm_year + 1900);
  std::string text = PrintTo(dir + "/odd.pdf", [](HWND) {});
  EXPECT_NE(text.find(dir + "/" + kOddName + " made " + year), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("Page: 1 of ") + dir + "/" + kOddName), std::string::npos) << text;
}

}  // namespace
}  // namespace view_test
