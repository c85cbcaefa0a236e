/*
 * Holds the file helpers the tests share: scratch directories under the private test root (or /tmp
 * when it is not set), whole-file writes and reads, and the folders for test data, the test
 * program and its pictures. It also has waits that poll /proc until another thread of this process
 * blocks in a given system call.
 */
#include "tests/support/test_support.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mirt_test {

// Numbers each directory made in this process, so two with the same hint get different names.
static int g_counter = 0;

std::string MakeTempDir(const std::string& hint) {
  const char* root = std::getenv("MIRT_TEST_ROOT");
  // With hint "cache", the first call makes <root>/cache-1 and the next <root>/cache-2.
  fs::path dir = fs::path(root ? root : "/tmp") / (hint + "-" + std::to_string(++g_counter));
  fs::create_directories(dir);
  return dir.string();
}

std::string WriteFile(const std::string& path, const std::string& bytes) {
  // The parent folders are made first, so a path into a folder that does not exist yet still gets
  // written.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string DataDir() {
  const char* d = std::getenv("MIRT_TEST_DATA");
  return d ? d : "tests/data";
}

std::string ProgramDir() { return fs::read_symlink("/proc/self/exe").parent_path().string(); }

std::string PicturePath(const std::string& name) {
  const fs::path program = fs::read_symlink("/proc/self/exe");
  // For a program at build/tests/foo, pictures go to build/pictures/foo/<name>.png.
  const fs::path dir = program.parent_path().parent_path() / "pictures" / program.filename();
  fs::create_directories(dir);
  return (dir / (name + ".png")).string();
}

namespace {

// Waits until thread `tid` of this process is blocked in one of the system
// calls (x86-64 numbers) the kernel shows for it.
bool WaitUntilThreadBlocksIn(pid_t tid, std::initializer_list<long> calls, int timeoutMs) {
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/syscall";
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    long call = -1;
    // A file that does not begin with one of the listed numbers, such as for a thread that is
    // running, matches none and the loop goes on.
    std::ifstream(path) >> call;
    for (long c : calls)
      if (call == c) return true;
    // Yields rather than sleeps, so the check comes again soon. Being a do-while, it checks at
    // least once even with a timeout of zero.
    std::this_thread::yield();
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

}  // namespace

bool WaitUntilThreadPolls(pid_t tid, int timeoutMs) {
  // poll, select, pselect6 and ppoll.
  return WaitUntilThreadBlocksIn(tid, {7, 23, 270, 271}, timeoutMs);
}

bool WaitUntilThreadSleepsOnAWord(pid_t tid, int timeoutMs) {
  // futex.
  return WaitUntilThreadBlocksIn(tid, {202}, timeoutMs);
}

}  // namespace mirt_test
