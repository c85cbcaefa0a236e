/*
 * Carries out the fixtures the build tests share. The collecting reader pulls the child's output
 * into a string under a mutex while the test thread polls it. The reader can also kill the child
 * or end the child's whole group. BuildTest moves each test into a fresh temporary project folder,
 * remembers the old folder and PATH, and puts both back in TearDown. ResetProject is what later
 * tests call to start over in another folder within one test.
 */
#include "tests/app_build/build_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/sys/environment.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/process.h"
#include "tests/support/test_support.h"

// Every pass counts as a read, and a successful one appends its bytes. On a failed read the error
// is kept, and the loop only goes on while that error is a broken pipe and the child is still
// running. So a child that closed its output but lives on is waited for, not given up on.
DWORD CCollectingProcess::Run(LPVOID) {
  char buf[1024];
  for (;;) {
    DWORD n = 0;
    BOOL ok = ReadOutput(buf, sizeof buf, &n);
    // The same lock guards the output, the counters and m_done, so Output and WaitDone on the test
    // thread see consistent values.
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_reads;
    if (ok) {
      m_output.append(buf, n);
      continue;
    }
    m_lastError = GetLastError();
    if (m_lastError != ERROR_BROKEN_PIPE || ExitCode() != STILL_ACTIVE) break;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  m_done = true;
  return 0;
}

std::string CCollectingProcess::Output() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_output;
}

// Polls every 10 ms up to 1000 times, about 10 s, and returns false if the reader never set
// m_done.
bool CCollectingProcess::WaitDone() {
  for (int i = 0; i < 1000; ++i) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_done) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

DWORD CCollectingProcess::ChildId() { return m_hProcess ? GetProcessId(m_hProcess) : 0; }

void CCollectingProcess::Kill() {
  if (m_hProcess) TerminateProcess(m_hProcess, 1);
}

void CCollectingProcess::End(DWORD graceMs) {
  if (m_hProcess) plat::EndProcessGroup(m_hProcess, 1, graceMs);
}

void BuildTest::SetUp() {
  dir = mirt_test::MakeTempDir("project");
  char cwd[4096];
  // If getcwd fails, "." is kept, so TearDown's chdir still has a folder to go back to.
  oldCwd = getcwd(cwd, sizeof cwd) ? cwd : ".";
  ASSERT_EQ(chdir(dir.c_str()), 0);
  char path[16384];
  DWORD n = GetEnvironmentVariable("PATH", path, sizeof path);
  // A length that does not fit the buffer leaves oldPath empty.
  oldPath = n < sizeof path ? std::string(path, n) : "";
  plat::ClearMessageBoxRecords();
  ResetProject(project);
  project.SetProjectDir(dir.c_str());
}

void BuildTest::TearDown() {
  // Tests point PATH at their fake tools, so it is put back here before the next test.
  SetEnvironmentVariable("PATH", oldPath.c_str());
  (void)!chdir(oldCwd.c_str());
}

std::string BuildTest::Script(const std::string& path, const std::string& body) {
  mirt_test::WriteFile(path, "#!/bin/sh\n" + body);
  // Mode 0755 lets make and the shell run the script as a program.
  chmod(path.c_str(), 0755);
  return path;
}

void BuildTest::ResetProject(ProjectData& p) {
  // The environment is replaced with a default one, so a base makefile set earlier, as the Borland
  // test does, is not carried over.
  p.Clear();
  p.environment = CEnviron{};
}
