// Saved bar layouts read back from an archive: any bytes load without
// harm (a short or damaged layout ends in an archive exception).
#include <cstdint>
#include <string>

#include "platform/afx/dockstate.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDockState state;
  mirt_fuzz::LoadArchive(data, size, [&](CArchive& ar) {
    state.Serialize(ar);
    CString text;
    ar >> text;  // a string after the layout, with its length prefix
  });
  return 0;
}
