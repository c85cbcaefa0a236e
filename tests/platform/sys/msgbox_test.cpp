// Message boxes: scripted answers, handler, default buttons, records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/msgbox.h"
#include "platform/sys/profile.h"

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ClearMessageBoxRecords(); }
  void TearDown() override {
    plat::SetMessageBoxHandler(nullptr);
    plat::ClearMessageBoxRecords();
  }
};

TEST_F(MessageBoxTest, DefaultButtonAnswersWithoutAScript) {
  struct Case {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON4, IDRETRY},  // no fourth button: the first
      {MB_OK | MB_HELP | MB_DEFBUTTON2, IDHELP},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.answer, MessageBox(nullptr, "line1\nline2", "Cap", c.type)) << c.type;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("[Cap]: line1 | line2")) << err;
    EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n'));
  }
}

// Boxes raised before anything can show them (a damaged configuration read
// before the first window) are handed once to the first handler that shows
// earlier boxes; a scripted one was answered and is not.
TEST_F(MessageBoxTest, BoxesBeforeTheHandlerAreShownWhenItComes) {
  constexpr auto kFatal = "cfg file has wrong version";
  testing::internal::CaptureStderr();
  plat::PushMessageBoxAnswer(IDOK);
  MessageBox(nullptr, "scripted", "MIRT", MB_OK);
  EXPECT_EQ(IDOK, MessageBox(nullptr, kFatal, "MIRT: fatal error", MB_OK));
  testing::internal::GetCapturedStderr();
  std::vector<std::string> shown;
  auto handler = [&](const plat::MessageBoxRecord& r) {
    shown.push_back(r.caption + ": " + r.text);
    return IDOK;
  };
  plat::SetMessageBoxHandler(handler, plat::EarlierBoxes::kShow);
  EXPECT_EQ(shown, std::vector<std::string>{std::string("MIRT: fatal error: ") + kFatal});
  plat::SetMessageBoxHandler(handler, plat::EarlierBoxes::kShow);
  EXPECT_EQ(shown.size(), 1u);  // once
  // A handler that does not ask for them leaves them unseen: tests that
  // answer boxes themselves get none of the past.
  plat::SetMessageBoxHandler(nullptr);
  testing::internal::CaptureStderr();
  MessageBox(nullptr, "later", "C", MB_OK);
  testing::internal::GetCapturedStderr();
  plat::SetMessageBoxHandler(handler);
  EXPECT_EQ(shown.size(), 1u);
}

// A box that finds no handler asks the hook first (the window layer makes its
// application there on a display, which installs its real box): the handler
// installed then answers it, shown; a hook that installs none leaves the
// default button's answer, once.
TEST_F(MessageBoxTest, ABoxWithoutAHandlerLetsTheHookInstallOne) {
  static int hookCalls = 0;
  static bool installs = false;
  hookCalls = 0;
  plat::SetBeforeUnhandledBox([] {
    ++hookCalls;
    if (installs) plat::SetMessageBoxHandler([](const plat::MessageBoxRecord&) { return IDNO; });
  });
  installs = false;
  testing::internal::CaptureStderr();
  EXPECT_EQ(IDYES, MessageBox(nullptr, "unseen", "Cap", MB_YESNO));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, hookCalls);
  installs = true;
  EXPECT_EQ(IDNO, MessageBox(nullptr, "shown", "Cap", MB_YESNO));
  EXPECT_EQ(2, hookCalls);
  EXPECT_EQ(IDNO, MessageBox(nullptr, "shown again", "Cap", MB_YESNO));
  EXPECT_EQ(2, hookCalls) << "a handler there is not asked for again";
  plat::PushMessageBoxAnswer(IDYES);
  EXPECT_EQ(IDYES, MessageBox(nullptr, "scripted", "Cap", MB_YESNO));
  plat::SetBeforeUnhandledBox(nullptr);
}

TEST_F(MessageBoxTest, ScriptedAnswersComeFirstThenTheHandler) {
  plat::PushMessageBoxAnswer(IDNO);
  plat::PushMessageBoxAnswer(IDCANCEL);
  int handled = 0;
  plat::SetMessageBoxHandler([&](const plat::MessageBoxRecord& r) {
    ++handled;
    EXPECT_EQ("third", r.text);
    return IDRETRY;
  });
  EXPECT_EQ(IDNO, MessageBox(nullptr, "first", nullptr, MB_YESNO));
  EXPECT_EQ(IDCANCEL, MessageBox(nullptr, "second", "C", MB_OKCANCEL | MB_ICONSTOP));
  EXPECT_EQ(IDRETRY, MessageBox(nullptr, "third", "C", MB_RETRYCANCEL));
  EXPECT_EQ(1, handled);
  auto records = plat::MessageBoxRecords();
  ASSERT_EQ(3u, records.size());
  EXPECT_EQ("Error", records[0].caption);
  EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONSTOP), records[1].type);
  EXPECT_EQ(IDRETRY, records[2].answer);

  plat::PushMessageBoxAnswer(IDYES);
  plat::ClearMessageBoxRecords();  // also drops the pending answer
  EXPECT_TRUE(plat::MessageBoxRecords().empty());
  EXPECT_EQ(IDRETRY, MessageBox(nullptr, "third", "C", MB_YESNO));
}

TEST_F(MessageBoxTest, OnlyTheNewestRecordsAreKept) {
  constexpr size_t kShown = plat::kMessageBoxRecordLimit + 10;
  testing::internal::CaptureStderr();
  for (size_t i = 0; i < kShown; ++i) MessageBox(nullptr, std::to_string(i).c_str(), "Loop", MB_OK);
  testing::internal::GetCapturedStderr();
  auto records = plat::MessageBoxRecords();
  ASSERT_EQ(records.size(), plat::kMessageBoxRecordLimit);
  EXPECT_EQ(records.front().text, std::to_string(kShown - plat::kMessageBoxRecordLimit));
  EXPECT_EQ(records.back().text, std::to_string(kShown - 1));
}

TEST_F(MessageBoxTest, AfxMessageBoxUsesTheApplicationNameAndAddsAnIcon) {
  plat::Profile::App().SetAppName("Mirt Test");
  struct Case {
    UINT type, recorded;
  } cases[] = {
      {MB_OK, MB_OK | MB_ICONEXCLAMATION},
      {MB_YESNO, MB_YESNO | MB_ICONQUESTION},
      {MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONINFORMATION},
      {MB_RETRYCANCEL, MB_RETRYCANCEL},
  };
  for (const Case& c : cases) {
    plat::PushMessageBoxAnswer(IDOK);
    AfxMessageBox("text", c.type);
    auto r = plat::MessageBoxRecords().back();
    EXPECT_EQ("Mirt Test", r.caption);
    EXPECT_EQ(c.recorded, r.type);
  }
}

}  // namespace
