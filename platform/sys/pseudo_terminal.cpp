// Pseudo-terminals over the system's master and slave devices.
#include "platform/sys/pseudo_terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>

#include "platform/sys/errno_map.h"
#include "platform/sys/pipe_end.h"

namespace plat {
namespace {

// The master side, read as a pipe; it also holds the slave side open, so
// that the master never reads an error between two programs.
class TerminalEnd : public PipeEnd {
 public:
  TerminalEnd(int master, int slave) : PipeEnd(master, true), m_slave(slave) {}
  ~TerminalEnd() override { HangUp(); }
  void HangUp() {
    const int slave = m_slave.exchange(-1);
    if (slave >= 0) ::close(slave);
  }

 private:
  std::atomic<int> m_slave;
};

void CloseBoth(int master, int slave) {
  if (master >= 0) ::close(master);
  if (slave >= 0) ::close(slave);
}

}  // namespace

BOOL CreatePseudoTerminal(PHANDLE output, std::string* name) {
  if (!output || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char path[128] = {};
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
      ::ptsname_r(master, path, sizeof path) != 0) {
    const int err = errno;
    CloseBoth(master, -1);
    SetLastErrorFromErrno(err);
    return FALSE;
  }
  const int slave = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios mode{};
  if (slave < 0 || ::tcgetattr(slave, &mode) != 0) {
    const int err = errno;
    CloseBoth(master, slave);
    SetLastErrorFromErrno(err);
    return FALSE;
  }
  // The bytes as the program writes them.
  ::cfmakeraw(&mode);
  ::tcsetattr(slave, TCSANOW, &mode);
  *output = AddHandle(std::make_shared<TerminalEnd>(master, slave));
  *name = path;
  return TRUE;
}

BOOL HangUpTerminal(HANDLE output) {
  auto end = FindHandle<TerminalEnd>(output);
  if (!end) return FALSE;
  end->HangUp();
  return TRUE;
}

BOOL EndTerminalPrograms(HANDLE output) {
  auto end = FindHandle<TerminalEnd>(output);
  if (!end) return FALSE;
  const int fd = end->Descriptor();
  pid_t groups[2] = {::tcgetpgrp(fd), -1};
  pid_t session = 0;
  if (::ioctl(fd, TIOCGSID, &session) == 0 && session > 0) groups[1] = ::getpgid(session);
  BOOL ended = FALSE;
  // A group of this process's own is never one of the terminal's.
  for (pid_t group : groups)
    if (group > 1 && group != ::getpgrp() && ::kill(-group, SIGKILL) == 0) ended = TRUE;
  return ended;
}

}  // namespace plat
