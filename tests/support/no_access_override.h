// While alive, the calling thread is held to file and folder permissions
// even when it runs as root: its effective CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH are dropped (capabilities are per thread) and come
// back at its end. For tests of unreadable files and read-only folders.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mirt_test {

class NoAccessOverride {
 public:
  NoAccessOverride() {
    m_ok = Get(m_old);
    if (!m_ok) return;
    __user_cap_data_struct held[2] = {m_old[0], m_old[1]};
    held[0].effective &= ~(CapBit(CAP_DAC_OVERRIDE) | CapBit(CAP_DAC_READ_SEARCH));
    m_ok = Set(held);
  }
  ~NoAccessOverride() {
    if (m_ok) Set(m_old);
  }
  NoAccessOverride(const NoAccessOverride&) = delete;
  NoAccessOverride& operator=(const NoAccessOverride&) = delete;

 private:
  static __u32 CapBit(int cap) { return 1u << cap; }
  static bool Get(__user_cap_data_struct* data) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
  }
  static bool Set(__user_cap_data_struct* data) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
  }

  __user_cap_data_struct m_old[2] = {};
  bool m_ok = false;
};

}  // namespace mirt_test
