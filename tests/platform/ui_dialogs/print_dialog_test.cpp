// The print dialog: the PDF file it proposes and the one chosen, the
// ranges, the copies, and the entries it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ui/ui_test_support.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/afxcommdlg.h"
#include "platform/ui/modal.h"
#include "platform/ui/print.h"
#include "tests/support/pdf_text.h"
#include "tests/support/test_support.h"

namespace {

// The document's last page; pages outside 1..5 are refused.
constexpr WORD kMaxPage = 5;

class PrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::EnsureApp();
    plat::ClearModalRecords();
    plat::ClearMessageBoxRecords();
    // The folder name holds a non-ASCII letter, so every path below carries one.
    dir_ = mirt_test::MakeTempDir("print dialog ü");
    dialog_.m_pd.nMinPage = 1;
    dialog_.m_pd.nMaxPage = kMaxPage;
    // Clearing PD_NOPAGENUMS enables the page-range fields.
    dialog_.m_pd.Flags &= ~PD_NOPAGENUMS;
  }
  // What follows OK: nothing, or Cancel (for entries the dialog refuses,
  // so that it stays open).
  enum class ThenCancel { kNo, kYes };
  // Runs the dialog with the fields set as given, then OK.
  INT_PTR Run(const std::function<void(HWND)>& fill, ThenCancel thenCancel = ThenCancel::kNo) {
    // The action is queued before DoModal and runs once the dialog is shown. The captured
    // references stay valid because DoModal returns before Run does.
    plat::PushDialogAction([&](HWND h) {
      fill(h);
      // If OK is refused, the dialog stays open and Cancel then closes it, so DoModal returns
      // IDCANCEL.
      ui_test::PressButton(h, IDOK);
      if (thenCancel == ThenCancel::kYes) ui_test::PressButton(h, IDCANCEL);
    });
    return dialog_.DoModal();
  }
  std::string dir_;
  // FALSE asks for the print dialog rather than print setup. PD_NOSELECTION disables the selection
  // choice until a test clears it.
  CPrintDialog dialog_{FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION};
};

TEST_F(PrintDialogTest, ProposesTheFileItIsGivenAndPrintsThere) {
  const std::string proposed = dir_ + "/main.c.pdf";
  dialog_.SetOutputFile(proposed.c_str());
  std::string shown;
  // edt4 is the file-name field, and it shows the proposed path.
  ASSERT_EQ(Run([&](HWND h) { shown = ui_test::ItemText(h, edt4); }), IDOK);
  EXPECT_EQ(shown, proposed);
  EXPECT_TRUE(dialog_.PrintAll());
  EXPECT_STREQ(dialog_.GetDeviceName(), mirt_ui::PrinterName());
  // The chosen file becomes the port name.
  EXPECT_EQ(std::string(dialog_.GetPortName()), proposed);
  HDC dc = dialog_.GetPrinterDC();
  ASSERT_NE(dc, nullptr);
  DOCINFO di{sizeof di, "main.c", nullptr, nullptr, 0};
  // The DC from the dialog writes the PDF; a file starting with "%PDF-" at the proposed path shows
  // it was written there.
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  EndPage(dc);
  EndDoc(dc);
  EXPECT_EQ(mirt_test::ReadFile(proposed).compare(0, 5, "%PDF-"), 0);
}

TEST_F(PrintDialogTest, PagesCopiesAndAnotherFile) {
  constexpr WORD kFrom = 2, kTo = 4, kCopies = 3;
  const std::string chosen = dir_ + "/listing.pdf";
  ASSERT_EQ(Run([&](HWND h) {
              // rad3 picks a page range. edt1 and edt2 hold the first and last pages, and edt3 the
              // copies.
              CheckRadioButton(h, rad1, rad3, rad3);
              SetDlgItemInt(h, edt1, kFrom, FALSE);
              SetDlgItemInt(h, edt2, kTo, FALSE);
              SetDlgItemInt(h, edt3, kCopies, FALSE);
              SetDlgItemText(h, edt4, chosen.c_str());
            }),
            IDOK);
  EXPECT_TRUE(dialog_.PrintRange());
  EXPECT_EQ(dialog_.GetFromPage(), kFrom);
  EXPECT_EQ(dialog_.GetToPage(), kTo);
  EXPECT_EQ(dialog_.GetCopies(), kCopies);
  EXPECT_EQ(std::string(dialog_.GetPortName()), chosen);
}

TEST_F(PrintDialogTest, SelectionIsOfferedOnlyWhenThereIsOne) {
  dialog_.SetOutputFile((dir_ + "/selection.pdf").c_str());
  bool offered = true;
  // rad2 is the selection button, disabled while PD_NOSELECTION is set.
  ASSERT_EQ(Run([&](HWND h) { offered = IsWindowEnabled(GetDlgItem(h, rad2)); }), IDOK);
  EXPECT_FALSE(offered);
  // Dropping PD_NOSELECTION and setting PD_SELECTION makes the dialog propose the selection,
  // checked.
  dialog_.m_pd.Flags = (dialog_.m_pd.Flags & ~PD_NOSELECTION) | PD_SELECTION;
  bool proposed = false;
  ASSERT_EQ(Run([&](HWND h) { proposed = IsDlgButtonChecked(h, rad2) == BST_CHECKED; }), IDOK);
  EXPECT_TRUE(proposed);
  EXPECT_TRUE(dialog_.PrintSelection());
}

TEST_F(PrintDialogTest, BrowseChoosesTheFileWithTheSaveDialog) {
  const std::string browsed = dir_ + "/browsed.pdf";
  plat::CommonDialogAnswer answer;
  answer.ok = true;
  answer.values = {browsed};
  // Answers the save dialog that psh2 opens, with the path below.
  plat::PushCommonDialogAnswer(answer);
  ASSERT_EQ(Run([&](HWND h) { ui_test::PressButton(h, psh2); }), IDOK);
  EXPECT_EQ(std::string(dialog_.GetPortName()), browsed);
}

TEST_F(PrintDialogTest, RefusedEntriesSayWhyAndKeepTheDialogOpen) {
  struct Case {
    const char* what;
    int field;
    std::string text;
    bool pages;
    std::string message;
  };
  // A path under a folder that was never created.
  const std::string missingFolder = dir_ + "/no such folder/out.pdf";
  const Case cases[] = {
      {"no copies", edt3, "0", false, "The number of copies must be between 1 and 999."},
      {"a page beyond the last", edt2, "9", true,
       "The pages must be between 1 and 5, the first not after the last."},
      {"no file name", edt4, "", false, "Enter the name of the PDF file."},
      {"a missing folder", edt4, missingFolder, false,
       "The folder " + dir_ + "/no such folder does not exist."},
  };
  for (const Case& c : cases) {
    plat::ClearMessageBoxRecords();
    // Reset each round, so only the case's own field is wrong.
    dialog_.SetOutputFile((dir_ + "/fine.pdf").c_str());
    INT_PTR result = Run(
        [&](HWND h) {
          // Chooses the page range, so the page fields are the ones checked; 9 as the last page
          // exceeds kMaxPage, 5.
          if (c.pages) CheckRadioButton(h, rad1, rad3, rad3);
          SetDlgItemText(h, c.field, c.text.c_str());
        },
        ThenCancel::kYes);
    EXPECT_EQ(result, IDCANCEL) << c.what;
    // Expects exactly one message box, with the case's text.
    EXPECT_EQ(ui_test::TakeMessageBoxTexts(), std::vector<std::string>{c.message}) << c.what;
  }
}

TEST_F(PrintDialogTest, UnansweredItCancels) {
  // No action was pushed, so the headless run cancels and no printer DC is made.
  EXPECT_EQ(dialog_.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog_.GetPrinterDC(), nullptr);
}

}  // namespace
