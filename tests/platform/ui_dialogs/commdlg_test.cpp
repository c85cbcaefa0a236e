// Common dialogs answered by the test: file names with filters, default
// extensions and the prompts that send the user back, colours, fonts,
// folders, and the modeless find and replace dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../ui/ui_test_support.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/afxcommdlg.h"
#include "platform/ui/modal.h"
#include "res/dialogs_res.h"
#include "tests/support/test_support.h"

namespace {

// Builds an accepted answer; the test that follows expects number to come back as the file
// dialog's filter index, and for the font dialog 12 comes back as a size of 120 and a height of
// -16.
plat::CommonDialogAnswer Ok(std::vector<std::string> values, int number = 0) {
  plat::CommonDialogAnswer a;
  a.ok = true;
  a.values = std::move(values);
  a.number = number;
  return a;
}

class CommonDialogTest : public ::testing::Test {
 protected:
  // Clears the modal and message-box records so each test counts only the dialogs it opened
  // itself, and gives each test its own temporary folder.
  void SetUp() override {
    ui_test::EnsureApp();
    plat::ClearModalRecords();
    plat::ClearMessageBoxRecords();
    dir_ = mirt_test::MakeTempDir("commdlg");
  }
  std::string dir_;
};

TEST_F(CommonDialogTest, OpenManyFilesWithAFilter) {
  mirt_test::WriteFile(dir_ + "/a.txt", "a");
  mirt_test::WriteFile(dir_ + "/b.txt", "b");
  // The dialog writes the chosen names into this caller buffer, and nMaxFile gives its size in
  // bytes.
  char buffer[1024] = {0};
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                  "Text files (*.txt)|*.txt|All files (*.*)|*.*||");
  dlg.m_ofn.lpstrFile = buffer;
  dlg.m_ofn.nMaxFile = sizeof buffer;
  // The answer is queued before DoModal consumes it. Its two values are the selection, and number
  // 2 is expected back as nFilterIndex, the second filter.
  plat::PushCommonDialogAnswer(Ok({dir_ + "/a.txt", dir_ + "/b.txt"}, 2));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  std::vector<std::string> got;
  // GetNextPathName advances pos and leaves it null after the last name, which ends the loop.
  for (POSITION pos = dlg.GetStartPosition(); pos;) got.push_back((LPCSTR)dlg.GetNextPathName(pos));
  EXPECT_EQ(got, (std::vector<std::string>{dir_ + "/a.txt", dir_ + "/b.txt"}));
  EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
  ASSERT_EQ(plat::ModalRecords().size(), 1u);
  EXPECT_EQ(plat::ModalRecords()[0].kind, "open");
  EXPECT_EQ(plat::ModalRecords()[0].caption, "Open");
}

// Answers are taken in the order they were pushed. "old" becomes old.txt, which exists, so the
// overwrite prompt appears. IDNO sends the dialog back for the next answer, "new", which becomes
// new.txt. Since new.txt does not exist, only one box is recorded.
TEST_F(CommonDialogTest, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing) {
  mirt_test::WriteFile(dir_ + "/old.txt", "keep");
  CFileDialog dlg(FALSE, "txt", "*.*", OFN_OVERWRITEPROMPT, "Text (*.txt)|*.txt||");
  plat::PushCommonDialogAnswer(Ok({dir_ + "/old"}));
  plat::PushMessageBoxAnswer(IDNO);  // do not replace: the dialog asks again
  plat::PushCommonDialogAnswer(Ok({dir_ + "/new"}));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.GetPathName(), (dir_ + "/new.txt").c_str());
  EXPECT_STREQ(dlg.GetFileName(), "new.txt");
  EXPECT_STREQ(dlg.GetFileExt(), "txt");
  EXPECT_STREQ(dlg.GetFileTitle(), "new");
  auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, dir_ + "/old.txt already exists.\nDo you want to replace it?");
  EXPECT_EQ(boxes[0].caption, "Save As");
}

// After the not-found box the dialog asks again, and with no answer left in the queue DoModal
// returns IDCANCEL.
TEST_F(CommonDialogTest, OpenRefusesAMissingFileAndBuffersThatAreTooSmall) {
  CFileDialog missing(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST);
  plat::PushCommonDialogAnswer(Ok({dir_ + "/nothing.bin"}));
  EXPECT_EQ(missing.DoModal(), IDCANCEL);  // asked again, and no one answers
  ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
  EXPECT_EQ(plat::MessageBoxRecords()[0].text,
            "nothing.bin\nFile not found.\nPlease verify the correct file name was given.");

  mirt_test::WriteFile(dir_ + "/long-file-name.txt", "x");
  // The 8-byte buffer cannot hold the long path, so GetOpenFileName fails and reports
  // FNERR_BUFFERTOOSMALL.
  char small[8] = "";
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = small;
  ofn.nMaxFile = sizeof small;
  plat::PushCommonDialogAnswer(Ok({dir_ + "/long-file-name.txt"}));
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
}

// The four bytes have no terminating NUL, so nMaxFile is the only bound on reading the initial
// name; the cancelled answer makes the call return false.
TEST_F(CommonDialogTest, AnInitialNameWithoutItsNulIsReadOnlyToTheBufferEnd) {
  constexpr char kUnterminated[] = {'a', 'b', 'c', 'd'};
  char name[sizeof kUnterminated];
  memcpy(name, kUnterminated, sizeof name);
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = name;
  ofn.nMaxFile = sizeof name;
  plat::PushCommonDialogAnswer(plat::CommonDialogAnswer{});  // cancelled
  EXPECT_FALSE(GetOpenFileName(&ofn));
}

TEST_F(CommonDialogTest, ColourFontAndFolder) {
  // The answer's colour replaces the RGB(9, 9, 9) the dialog starts with.
  plat::CommonDialogAnswer color;
  color.ok = true;
  color.color = RGB(1, 2, 3);
  plat::PushCommonDialogAnswer(color);
  CColorDialog c(RGB(9, 9, 9));
  ASSERT_EQ(c.DoModal(), IDOK);
  EXPECT_EQ(c.GetColor(), RGB(1, 2, 3));

  plat::PushCommonDialogAnswer(Ok({"Courier New"}, 12));
  CFontDialog f;
  ASSERT_EQ(f.DoModal(), IDOK);
  EXPECT_STREQ(f.GetFaceName(), "Courier New");
  EXPECT_EQ(f.GetSize(), 120);
  LOGFONT lf;
  f.GetCurrentFont(&lf);
  EXPECT_EQ(lf.lfHeight, -16);

  // Only one folder answer is queued, so the second SHBrowseForFolder finds none and returns null.
  // The first result is released with CoTaskMemFree.
  plat::PushCommonDialogAnswer(Ok({dir_}));
  char name[MAX_PATH] = {0};
  BROWSEINFO bi{};
  bi.pszDisplayName = name;
  bi.lpszTitle = "Choose the project folder";
  LPITEMIDLIST pidl = SHBrowseForFolder(&bi);
  ASSERT_NE(pidl, nullptr);
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDList(pidl, path));
  EXPECT_EQ(std::string(path), dir_);
  CoTaskMemFree(pidl);
  EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);  // unanswered: cancelled
}

// Keeps each notice's flags and strings as copies, because in the replace test the dialog, and the
// FINDREPLACE its pointers point into, is deleted before the checks run.
struct Notice {
  DWORD flags;
  std::string find, replace;
};
// Shared by FindOwner and the tests. Each test clears the notices and sets the message number
// before it creates an owner.
std::vector<Notice> g_notices;
UINT g_findMsg = 0;

LRESULT CALLBACK FindOwner(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Checking that g_findMsg is not zero stops WM_NULL, which is message 0, from being taken as a
  // notice before the message is registered.
  if (m == g_findMsg && g_findMsg) {
    auto* fr = reinterpret_cast<FINDREPLACE*>(l);
    // A find-only dialog may pass a null replace string, which is stored as empty.
    g_notices.push_back({fr->Flags, fr->lpstrFindWhat, fr->lpstrReplaceWith ? fr->lpstrReplaceWith : ""});
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

// The destructor raises a static flag, so the test can see that closing the modeless dialog
// deletes the object.
class TrackedFind : public CFindReplaceDialog {
 public:
  static bool deleted;
  ~TrackedFind() override { deleted = true; }
};
bool TrackedFind::deleted = false;

TEST_F(CommonDialogTest, ReplaceDialogReportsToItsOwner) {
  g_findMsg = RegisterWindowMessage("commdlg_FindReplace");
  g_notices.clear();
  HWND owner = ui_test::MakeTop(300, 200, WS_POPUP | WS_VISIBLE, FindOwner);
  auto* dlg = new TrackedFind;
  // The flag is static and outlives earlier tests, so it is reset before Create.
  TrackedFind::deleted = false;
  // FALSE asks for the replace form rather than find only. "abc" and "xyz" fill the two fields.
  ASSERT_TRUE(dlg->Create(FALSE, "abc", "xyz", FR_DOWN, CWnd::FromHandle(owner)));
  HWND h = dlg->m_hWnd;
  char buf[64];
  GetDlgItemText(h, edt1, buf, sizeof buf);
  EXPECT_STREQ(buf, "abc");
  SetDlgItemText(h, edt1, "needle");
  // Clicking chx2 turns on match case. IDOK then sends a find-next notice, psh2 sends replace-all,
  // and WM_CLOSE sends FR_DIALOGTERM: three notices in that order.
  SendDlgItemMessage(h, chx2, BM_CLICK, 0, 0);
  SendMessage(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(h, IDOK));
  SendMessage(h, WM_COMMAND, MAKEWPARAM(psh2, BN_CLICKED), (LPARAM)GetDlgItem(h, psh2));
  SendMessage(h, WM_CLOSE, 0, 0);
  ASSERT_EQ(g_notices.size(), 3u);
  EXPECT_EQ(g_notices[0].flags & (FR_FINDNEXT | FR_MATCHCASE | FR_DOWN),
            DWORD(FR_FINDNEXT | FR_MATCHCASE | FR_DOWN));
  EXPECT_EQ(g_notices[0].find, "needle");
  EXPECT_EQ(g_notices[1].flags & FR_REPLACEALL, DWORD(FR_REPLACEALL));
  EXPECT_EQ(g_notices[1].replace, "xyz");
  EXPECT_TRUE(g_notices[2].flags & FR_DIALOGTERM);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_TRUE(TrackedFind::deleted);
  DestroyWindow(owner);
}

// A find dialog with its own template, data exchange and an extra button.
class OwnFind : public CFindReplaceDialog {
 public:
  // Starts at 1, so the data exchange checks chx2 when the dialog opens.
  int matchCase = 1;
  bool markAll = false;
  bool initialised = false;
  // Points the dialog at the IDD_FINDIT template; the test expects that template's "Find it"
  // caption.
  OwnFind() {
    m_fr.Flags |= FR_ENABLETEMPLATE;
    m_fr.lpTemplateName = MAKEINTRESOURCE(IDD_FINDIT);
    m_fr.hInstance = nullptr;
  }
  BOOL OnInitDialog() override {
    initialised = true;
    return CFindReplaceDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, chx2, matchCase); }
  // Sends itself IDOK, so the owner gets an ordinary find notice; by then the check box has been
  // read back into matchCase.
  void OnMarkAll() {
    markAll = true;
    SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, IDOK));
  }
  DECLARE_MESSAGE_MAP()
};
// Routes IDC_MARKALL to OnMarkAll; the test sends that command with a zero lParam, so no control
// handle is needed.
BEGIN_MESSAGE_MAP(OwnFind, CFindReplaceDialog)
ON_COMMAND(IDC_MARKALL, OnMarkAll)
END_MESSAGE_MAP()

TEST_F(CommonDialogTest, FindDialogWithItsOwnTemplate) {
  g_findMsg = RegisterWindowMessage(FINDMSGSTRING);
  g_notices.clear();
  HWND owner = ui_test::MakeTop(300, 200, WS_POPUP | WS_VISIBLE, FindOwner);
  auto* dlg = new OwnFind;
  ASSERT_TRUE(dlg->Create(TRUE, "word", nullptr, FR_DOWN, CWnd::FromHandle(owner)));
  EXPECT_TRUE(dlg->initialised);
  char caption[32];
  GetWindowText(dlg->m_hWnd, caption, sizeof caption);
  EXPECT_STREQ(caption, "Find it");
  EXPECT_EQ(IsDlgButtonChecked(dlg->m_hWnd, chx2), 1u);  // from the data exchange
  SendDlgItemMessage(dlg->m_hWnd, chx2, BM_CLICK, 0, 0);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MARKALL, BN_CLICKED), 0);
  EXPECT_TRUE(dlg->markAll);
  EXPECT_EQ(dlg->matchCase, 0);  // read back before the owner is told
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].find, "word");
  // chx2 was clicked off before mark-all, so the flag is clear.
  EXPECT_FALSE(g_notices[0].flags & FR_MATCHCASE);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  DestroyWindow(owner);
}

}  // namespace
