// SIGTERM, SIGHUP and SIGINT end the program as the end of a Windows
// session does: each top-level window gets WM_ENDSESSION (TRUE,
// ENDSESSION_CRITICAL) once, however many signals came, message boxes
// take their default answer, and the exit status is 128 + the signal.
// Each case runs in a child process of its own (a death test).
#include "platform/ui/end_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/sys/msgbox.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"

namespace {

constexpr auto kClassName = "EndSessionTest";
constexpr auto kBoxText = "Keep the changes?";
constexpr int kSecondEndStatus = 99, kPersonAskedStatus = 98;
constexpr int kSignalStatusBase = 128;

LRESULT CALLBACK EndSessionRecorder(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  static int ends = 0;
  if (msg == WM_ENDSESSION) {
    if (++ends > 1) _exit(kSecondEndStatus);
    std::fprintf(stderr, "end session %d %lx\n", static_cast<int>(wp), static_cast<unsigned long>(lp));
    const int answer = MessageBox(h, kBoxText, "Saving", MB_YESNO);
    std::fprintf(stderr, "answered %d\n", answer);
    std::fflush(stderr);
  }
  return DefWindowProc(h, msg, wp, lp);
}

// A top-level window, the watch, the signal twice, then the message loop.
void RunUntilEnded(int signal) {
  mirt_ui::EnsureApplication();
  // Stands for the dialog a display shows: nobody is there to answer it.
  plat::SetMessageBoxHandler([](const plat::MessageBoxRecord&) -> int { _exit(kPersonAskedStatus); });
  WNDCLASS wc{};
  wc.lpfnWndProc = EndSessionRecorder;
  wc.lpszClassName = kClassName;
  RegisterClass(&wc);
  CreateWindowEx(0, kClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  mirt_ui::WatchEndSession();
  raise(signal);
  raise(signal);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
  std::exit(0);
}

class EndSessionSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(EndSessionSignalTest, EndsTheSessionOnceAndExitsWithTheSignalsStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunUntilEnded(GetParam()), ::testing::ExitedWithCode(kSignalStatusBase + GetParam()),
              "end session 1 40000000\n(.*\n)*answered 6\n");
}

// A signal that comes once the end has begun. While the end keeps the
// person's work it waits for the work to be kept: then the program ends at
// once, with the first signal's status, and the slow steps after are cut
// short (an end that never says its work is kept goes on to its end). One
// that comes during the slow steps ends the program at once, by the signal.
enum class SecondSignal { kWhileKeeping, kWhileKeepingNoWord, kAfterKept };

struct SecondSignalCase {
  SecondSignal when;
  int signal;
};

SecondSignalCase g_secondSignal{};

LRESULT CALLBACK SignalledAgainWhileEnding(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENDSESSION) {
    if (g_secondSignal.when != SecondSignal::kAfterKept) raise(g_secondSignal.signal);
    std::fprintf(stderr, "the work is kept\n");
    if (g_secondSignal.when != SecondSignal::kWhileKeepingNoWord) mirt_ui::EndSessionWorkKept();
    if (g_secondSignal.when == SecondSignal::kAfterKept) raise(g_secondSignal.signal);
    std::fprintf(stderr, "the slow steps ran\n");
    std::fflush(stderr);
  }
  return DefWindowProc(h, msg, wp, lp);
}

void RunUntilSignalledAgain(SecondSignalCase c) {
  g_secondSignal = c;
  mirt_ui::EnsureApplication();
  WNDCLASS wc{};
  wc.lpfnWndProc = SignalledAgainWhileEnding;
  wc.lpszClassName = "EndSessionAgainTest";
  RegisterClass(&wc);
  CreateWindowEx(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  mirt_ui::WatchEndSession();
  raise(c.signal);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
  std::exit(0);
}

TEST_P(EndSessionSignalTest, ASignalWhileTheWorkIsKeptWaitsForItThenCutsTheSlowStepsShort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int signal = GetParam();
  EXPECT_EXIT(RunUntilSignalledAgain({SecondSignal::kWhileKeeping, signal}),
              ::testing::ExitedWithCode(kSignalStatusBase + signal), "the work is kept\n$");
  EXPECT_EXIT(RunUntilSignalledAgain({SecondSignal::kWhileKeepingNoWord, signal}),
              ::testing::ExitedWithCode(kSignalStatusBase + signal),
              "the work is kept\nthe slow steps ran\n");
}

TEST_P(EndSessionSignalTest, ASignalAfterTheWorkIsKeptEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunUntilSignalledAgain({SecondSignal::kAfterKept, GetParam()}),
              ::testing::KilledBySignal(GetParam()), "the work is kept\n$");
}

// The session manager's query: every top-level window is asked; one that
// refuses refuses the end.
LRESULT CALLBACK QueryAnswerer(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_QUERYENDSESSION) return GetWindowLongPtr(h, GWLP_USERDATA);
  return DefWindowProc(h, msg, wp, lp);
}

TEST(EndSessionQueryTest, OneWindowThatRefusesRefusesTheEnd) {
  mirt_ui::EnsureApplication();
  WNDCLASS wc{};
  wc.lpfnWndProc = QueryAnswerer;
  wc.lpszClassName = "EndSessionQueryTest";
  RegisterClass(&wc);
  HWND agrees =
      CreateWindowEx(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND refuses =
      CreateWindowEx(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtr(agrees, GWLP_USERDATA, TRUE);
  SetWindowLongPtr(refuses, GWLP_USERDATA, FALSE);
  EXPECT_FALSE(mirt_ui::QueryEndSession());
  SetWindowLongPtr(refuses, GWLP_USERDATA, TRUE);
  EXPECT_TRUE(mirt_ui::QueryEndSession());
  DestroyWindow(agrees);
  DestroyWindow(refuses);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSessionSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

}  // namespace
