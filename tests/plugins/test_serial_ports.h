// Serial ports for a test: a pseudo-terminal stands in for a port that can
// be opened, and a COM name is mapped to a device in the Ports key. At the
// end the terminals close, the key goes and the ports are read again.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/sys/registry.h"

namespace plugins_test {

class TestSerialPorts {
 public:
  TestSerialPorts() = default;
  ~TestSerialPorts() {
    for (int m : m_masters) close(m);
    RegDeleteKey(HKEY_LOCAL_MACHINE, kPortsKey);
    plat::RefreshSerialCommKey();
  }
  TestSerialPorts(const TestSerialPorts&) = delete;
  TestSerialPorts& operator=(const TestSerialPorts&) = delete;

  // A new pseudo-terminal: the device path of its other end.
  std::string OpenPty() {
    const int m = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(m);
    unlockpt(m);
    m_masters.push_back(m);
    return ptsname(m);
  }
  // The port `port` ("COM2") stands for `device`.
  static void MapPort(const char* port, const std::string& device) {
    HKEY k;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, kPortsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    RegSetValueEx(k, port, 0, REG_SZ, reinterpret_cast<const BYTE*>(device.c_str()),
                  static_cast<DWORD>(device.size() + 1));
    RegCloseKey(k);
  }

 private:
  static constexpr const char* kPortsKey = "SOFTWARE\\mirt2\\Ports";
  std::vector<int> m_masters;
};

}  // namespace plugins_test
