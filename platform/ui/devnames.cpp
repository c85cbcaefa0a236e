/*
 * Packs a fixed driver name and the given device and output texts, each with its null, after a
 * DEVNAMES header in one movable global block. It also reads either text back through the offset
 * stored in that header. MakeDevNames and the two readers depend only on that shared layout.
 */
#include "platform/ui/devnames.h"

#include <cstring>

#include "platform/ui/commdlg.h"
#include "platform/ui/globalmem.h"

namespace mirt_ui {
namespace {

constexpr char kDriver[] = "mirt2";

// Appends a text after the header and returns its offset.
WORD Put(char* base, WORD* at, const std::string& text) {
  WORD offset = *at;
  // A text "ab" put at offset 8 fills bytes 8 to 10, its null included, and the cursor moves to
  // 11. The next text then starts right after that null.
  memcpy(base + offset, text.c_str(), text.size() + 1);
  *at = static_cast<WORD>(offset + text.size() + 1);
  return offset;
}

std::string Part(HGLOBAL devNames, WORD DEVNAMES::*offset) {
  // A null handle or a block of zero bytes gives an empty string, and the block is never locked.
  if (!devNames || !GlobalSize(devNames)) return std::string();
  auto* dn = static_cast<DEVNAMES*>(GlobalLock(devNames));
  std::string out = reinterpret_cast<char*>(dn) + dn->*offset;
  GlobalUnlock(devNames);
  return out;
}

}  // namespace

HGLOBAL MakeDevNames(const std::string& device, const std::string& output) {
  std::string driver = kDriver;
  // The three extra bytes hold the terminating null that Put copies after each of the three texts.
  size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + output.size() + 3;
  HGLOBAL h = GlobalAlloc(GHND, size);
  auto* dn = static_cast<DEVNAMES*>(GlobalLock(h));
  char* base = reinterpret_cast<char*>(dn);
  WORD at = sizeof(DEVNAMES);
  dn->wDriverOffset = Put(base, &at, driver);
  dn->wDeviceOffset = Put(base, &at, device);
  dn->wOutputOffset = Put(base, &at, output);
  dn->wDefault = 1;
  GlobalUnlock(h);
  return h;
}

std::string DevNamesDevice(HGLOBAL devNames) { return Part(devNames, &DEVNAMES::wDeviceOffset); }
std::string DevNamesOutput(HGLOBAL devNames) { return Part(devNames, &DEVNAMES::wOutputOffset); }

}  // namespace mirt_ui
