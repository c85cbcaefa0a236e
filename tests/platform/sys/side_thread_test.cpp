#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/sys/side_thread.h"
#include "tests/support/test_support.h"

namespace {

struct SideThreadJob {
  std::atomic<bool> release{false};
  std::atomic<int> runs{0};
  std::thread::id ranOn;
  pid_t ranOnTid = 0;
  pid_t waiter = 0;  // when set, the job ends once this thread sleeps
};

void SideThreadTestRun(void* arg) {
  auto* job = static_cast<SideThreadJob*>(arg);
  job->ranOn = std::this_thread::get_id();
  job->ranOnTid = gettid();
  while (!job->release.load()) std::this_thread::yield();
  if (job->waiter) {
    EXPECT_TRUE(mirt_test::WaitUntilThreadSleepsOnAWord(job->waiter));
  }
  ++job->runs;
}

}  // namespace

// A job runs on the other thread; while it is taken no second caller gets
// the thread, and after Wait the next one does.
TEST(SideThread, OneCallerAtATimeAndWaitReturnsOnceTheJobIsDone) {
  plat::SideThread side(plat::SideThread::Linger::kYes);
  SideThreadJob first;
  ASSERT_TRUE(side.TryStart(SideThreadTestRun, &first));
  SideThreadJob second;
  second.release = true;
  EXPECT_FALSE(side.TryStart(SideThreadTestRun, &second));
  first.release = true;
  side.Wait();
  EXPECT_EQ(first.runs.load(), 1);
  EXPECT_NE(first.ranOn, std::this_thread::get_id());
  EXPECT_FALSE(side.Busy());
  ASSERT_TRUE(side.TryStart(SideThreadTestRun, &second));
  side.Wait();
  EXPECT_EQ(second.runs.load(), 1);
  EXPECT_EQ(second.ranOn, first.ranOn);  // the same kept thread
}

// Jobs given once the thread sleeps still run, and a waiter that does not
// linger sleeps until the job is done.
TEST(SideThread, AParkedThreadWakesForTheNextJob) {
  constexpr int kJobs = 3;
  plat::SideThread side;
  pid_t sideTid = 0;
  for (int i = 0; i < kJobs; ++i) {
    if (sideTid) {
      ASSERT_TRUE(mirt_test::WaitUntilThreadSleepsOnAWord(sideTid));
    }  // parked
    SideThreadJob job;
    job.release = true;
    job.waiter = gettid();
    ASSERT_TRUE(side.TryStart(SideThreadTestRun, &job));
    side.Wait();
    EXPECT_EQ(job.runs.load(), 1);
    sideTid = job.ranOnTid;
  }
}

// A job taken back before the thread begins it never runs and leaves the
// thread free at once; one the thread has begun cannot be taken back and
// runs to its end. Either may happen on a given try: each is checked.
TEST(SideThread, AJobWithdrawnBeforeItBeginsNeverRuns) {
  constexpr int kTries = 200;
  plat::SideThread side;
  for (int i = 0; i < kTries; ++i) {
    SideThreadJob job;
    job.release = true;
    ASSERT_TRUE(side.TryStart(SideThreadTestRun, &job));
    const bool withdrawn = side.Withdraw();
    if (!withdrawn) side.Wait();
    EXPECT_FALSE(side.Busy());
    // The thread is free: a next job runs to its end, after which the
    // withdrawn one would have run too, were it still given.
    SideThreadJob next;
    next.release = true;
    ASSERT_TRUE(side.TryStart(SideThreadTestRun, &next));
    side.Wait();
    EXPECT_EQ(next.runs.load(), 1);
    EXPECT_EQ(job.runs.load(), withdrawn ? 0 : 1) << "try " << i;
  }
}

// The side thread is asked only while a processor of the caller's is free
// for it: not on one processor, not while the machine runs as many tasks
// as the caller may use (the caller counted among them).
TEST(SideThread, RunsBesideOnlyWithAProcessorFreeForIt) {
  const struct {
    int allowed;
    int running;
    bool beside;
  } kCases[] = {
      {1, 1, false}, {2, 1, true},  {2, 2, false}, {4, 1, true},
      {4, 3, true},  {4, 4, false}, {4, 9, false}, {8, 7, true},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(plat::SideThread::RunsBeside(c.allowed, c.running), c.beside) << c.allowed << " " << c.running;
}
