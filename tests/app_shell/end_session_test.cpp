// The end of the session through the frame: the session manager's query
// asks the usual save question; an end nobody was asked about keeps the
// unsaved text in a recovery file, one after the questions keeps nothing
// the user declined.
#include <filesystem>
#include <string>

#include "editor/view/cmirt2doc.h"
#include "editor/view/cmirt2view.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/ui.h"
#include "shell_fixture.h"
#include "tests/support/test_support.h"

namespace shell_test {
namespace {

// The umlaut and the space carry a name that needs encoding through the saved file, the recovery
// file and the profile entries.
constexpr auto kName = "änderung 1.c";
constexpr auto kText = "int a;\n";
constexpr char kTyped = 'x';
// Appended to the full path, e.g. "…/änderung 1.c" gives "…/änderung 1.c.recovered".
constexpr auto kRecoveredSuffix = ".recovered";

class EndSessionTest : public ShellTest {
 protected:
  // The file opened from the command line, one letter typed into it.
  std::string OpenModified() {
    const std::string path = MakeFile(kName, kText);
    Start({path});
    // The checks guard against a failed open: nothing is typed, and the test's
    // ASSERT_TRUE(Modified()) fails instead of crashing.
    CMirt2Doc* doc = CMirt2Doc::OpenDocuments().empty() ? nullptr : CMirt2Doc::OpenDocuments()[0];
    POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
    CView* view = pos ? doc->GetNextView(pos) : nullptr;
    // The caret starts at the top of the file, so the letter lands first and the buffer becomes
    // "x" followed by kText, as the saved-file checks expect.
    if (view) view->SendMessage(WM_CHAR, kTyped);
    Pump();
    return path;
  }
  bool Modified() {
    return !CMirt2Doc::OpenDocuments().empty() && CMirt2Doc::OpenDocuments()[0]->GetEditBuffer().IsModified();
  }
};

// The message box answer to push, the result WM_QUERYENDSESSION must return, and whether the file
// on disk changes.
struct QueryCase {
  const char* name;
  int answer;
  LRESULT agreed;
  bool saved;
};
constexpr QueryCase kQueryCases[] = {
    {"CancelRefusesTheEnd", IDCANCEL, FALSE, false},
    {"YesSavesAndAgrees", IDYES, TRUE, true},
    {"NoAgreesWithoutSaving", IDNO, TRUE, false},
};

class EndSessionQueryTest : public EndSessionTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(EndSessionQueryTest, AsksTheSaveQuestion) {
  const QueryCase& c = GetParam();
  const std::string path = OpenModified();
  ASSERT_TRUE(Modified());
  plat::ClearMessageBoxRecords();
  plat::PushMessageBoxAnswer(c.answer);
  // Cancel refuses the end (FALSE). Yes saves and agrees. No agrees and leaves the disk alone. No
  // answer writes a recovery file.
  EXPECT_EQ(frame->SendMessage(WM_QUERYENDSESSION, 0, 0), c.agreed);
  EXPECT_EQ(plat::MessageBoxRecords().size(), 1u);
  EXPECT_EQ(mirt_test::ReadFile(path), c.saved ? std::string(1, kTyped) + kText : kText);
  EXPECT_FALSE(std::filesystem::exists(path + kRecoveredSuffix));
  // A No stays queued for any save question asked after the checks.
  plat::PushMessageBoxAnswer(IDNO);
}

INSTANTIATE_TEST_SUITE_P(Answers, EndSessionQueryTest, ::testing::ValuesIn(kQueryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndSessionTest, AnEndNobodyWasAskedAboutKeepsTheTextBesideTheFile) {
  const std::string path = OpenModified();
  ASSERT_TRUE(Modified());
  plat::ClearMessageBoxRecords();
  // ENDSESSION_CRITICAL with no query before it: no box may be shown, so the edit goes to the
  // recovery file, both paths go to the profile and every document is closed.
  frame->SendMessage(WM_ENDSESSION, TRUE, ENDSESSION_CRITICAL);
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
  EXPECT_EQ(mirt_test::ReadFile(path), kText);
  EXPECT_EQ(mirt_test::ReadFile(path + kRecoveredSuffix), std::string(1, kTyped) + kText);
  EXPECT_EQ(std::string(app().GetProfileString("Recovered Files", "1")), path + kRecoveredSuffix);
  EXPECT_EQ(std::string(app().GetProfileString("Open Files", "1")), path);
  EXPECT_EQ(CMirt2Doc::OpenDocuments().size(), 0u);
}

TEST_F(EndSessionTest, AnEndAfterTheQuestionsKeepsNothingTheUserDeclined) {
  const std::string path = OpenModified();
  plat::PushMessageBoxAnswer(IDNO);
  // The user already said No to saving, so the end that follows writes neither the file nor a
  // recovery copy.
  ASSERT_EQ(frame->SendMessage(WM_QUERYENDSESSION, 0, 0), TRUE);
  frame->SendMessage(WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(mirt_test::ReadFile(path), kText);
  EXPECT_FALSE(std::filesystem::exists(path + kRecoveredSuffix));
  EXPECT_EQ(std::string(app().GetProfileString("Recovered Files", "1")), "");
}

}  // namespace
}  // namespace shell_test
