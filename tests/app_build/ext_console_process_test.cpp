/*
 * Tests the console child-process class through the collecting reader. The cases cover the error
 * box for a program that cannot start, and standard error arriving merged into the output pipe.
 * They cover writing a line to the child's input, a child that closes its output early, and what
 * destruction leaves behind. They also cover ending a process group, and the box that names a
 * failed API call.
 */
#include <dirent.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "debugger/session/api_error.h"
#include "platform/base/winerror.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "tests/app_build/build_fixture.h"

namespace {

// The count includes ".", ".." and the descriptor opendir itself holds; only the difference before
// and after a case matters.
int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// The box appears while the constructor runs and names only the first word of the command line.
// The reader still runs once afterwards: its single read fails with a broken pipe, and with no
// child running it stops.
TEST_F(BuildTest, MissingProgramShowsItsFirstWordAndIsNotRunning) {
  CCollectingProcess p("no-such-tool-mirt -f demo.mak");
  auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "MIRT error");
  EXPECT_EQ(boxes[0].text, "Could not execute program no-such-tool-mirt.\nPlease check your path settings.");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_FALSE(p.IsRunning());
  EXPECT_EQ(p.ResumeReader(), 1u);
  ASSERT_TRUE(p.WaitDone());
  EXPECT_EQ(p.LastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
  EXPECT_EQ(p.Reads(), 1);
}

TEST_F(BuildTest, ErrorOutputArrivesOnTheOutputPipe) {
  CCollectingProcess p("sh -c \"echo one; echo two 1>&2; echo three\"");
  p.ResumeReader();
  ASSERT_TRUE(p.WaitDone());
  EXPECT_EQ(p.Output(), "one\ntwo\nthree\n");
  EXPECT_EQ(p.ChildExitCode(), 0u);
  EXPECT_FALSE(p.IsRunning());
}

// od shows the four bytes the child received, "abc" and a trailing NUL: 61 62 63 00.
TEST_F(BuildTest, WriteLineSendsTheTextAndItsNul) {
  CCollectingProcess p("sh -c \"head -c 4 | od -An -tx1\"");
  p.ResumeReader();
  p.WriteLine("abc");
  ASSERT_TRUE(p.WaitDone());
  EXPECT_EQ(p.Output(), " 61 62 63 00\n");
}

// The child closes standard output and standard error and then sleeps 0.5 s. At most three reads
// during that time show the reader waits between failed reads instead of retrying at once.
TEST_F(BuildTest, ReaderWaitsInsteadOfSpinningWhenTheChildClosesItsOutput) {
  CCollectingProcess p("sh -c \"exec >&- 2>&-; sleep 0.5\"");
  p.ResumeReader();
  ASSERT_TRUE(p.WaitDone());
  EXPECT_LE(p.Reads(), 3);
  EXPECT_EQ(p.ChildExitCode(), 0u);
}

// The child is still sleeping when p goes out of scope. The destructor stops the reader but must
// leave the child alive and close every descriptor it opened.
TEST_F(BuildTest, DeletingEndsTheReaderLeavesTheChildAndLeaksNothing) {
  int before = OpenDescriptors();
  pid_t child = 0;
  {
    CCollectingProcess p("sh -c \"echo started; exec sleep 30\"");
    child = static_cast<pid_t>(p.ChildId());
    p.ResumeReader();
    for (int i = 0; i < 500 && p.Output().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(p.Output(), "started\n");
    EXPECT_TRUE(p.IsRunning());
  }
  ASSERT_GT(child, 0);
  EXPECT_EQ(kill(child, 0), 0);  // the child goes on
  EXPECT_EQ(OpenDescriptors(), before);
  // The negative id sends SIGKILL to the child's process group, so the sleeping child does not
  // outlive the test.
  kill(-child, SIGKILL);
}

// An ended build asks its tools to end first, so that gcc removes its
// temporary files; a tool that does not end is killed after the grace.
TEST_F(BuildTest, EndingAGroupAsksFirstAndKillsAfterTheGrace) {
  const std::string marker = InProject("cleaned");
  CCollectingProcess polite(
      ("sh -c \"trap 'echo x > " + marker + "; exit 3' TERM; echo started; while :; do sleep 0.1; done\"")
          .c_str());
  CCollectingProcess stubborn("sh -c \"trap '' TERM; echo started; while :; do sleep 0.1; done\"");
  for (CCollectingProcess* p : {&polite, &stubborn}) {
    p->ResumeReader();
    for (int i = 0; i < 1000 && p->Output().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(p->Output(), "started\n");
  }
  const auto start = std::chrono::steady_clock::now();
  // The polite child gets 5 s of grace, writes the marker on SIGTERM and exits with 3. The
  // stubborn one ignores SIGTERM and is killed after 300 ms. So both must be done well under the 4
  // s limit.
  polite.End(5000);
  stubborn.End(300);
  EXPECT_TRUE(polite.WaitDone());
  EXPECT_TRUE(stubborn.WaitDone());
  EXPECT_TRUE(plat::FileExists(marker)) << "the tool was asked and cleaned up";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4))
      << "the stubborn one was killed";
}

TEST_F(BuildTest, DeletingAReaderThatNeverRanIsQuick) {
  int before = OpenDescriptors();
  { CCollectingProcess p("sh -c true"); }
  EXPECT_EQ(OpenDescriptors(), before);
}

// The box text uses the code 109 that was set, followed by the system's message, which ends in CR
// LF before the closing period.
TEST_F(BuildTest, ApiErrorBoxNamesTheCallAndTheSystemMessage) {
  SetLastError(ERROR_BROKEN_PIPE);
  DisplayApiError("ReadFile");
  auto boxes = plat::MessageBoxRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(
      boxes[0].text,
      "ERROR: API    = ReadFile.\nerror code    = 109.\nmessage       = The pipe has been ended.\r\n.\n");
}

}  // namespace
