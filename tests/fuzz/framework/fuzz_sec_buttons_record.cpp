// A tool bar's saved button list read from a profile or tree blob and from
// an archive: any bytes decode within the record limits, and a damaged
// archive ends in an archive exception.
#include <cstdint>
#include <cstdlib>

#include "framework/sec_custom_tool_bar_info_ex.h"
#include "tests/fuzz/fuzz_input.h"

namespace {
void FuzzButtonsCheck(const SECBtnInfoArray& buttons) {
  if (buttons.size() > static_cast<size_t>(kSECMaxSavedButtons)) std::abort();
  for (const SECBtnInfo& b : buttons)
    if (b.data.size() > kSECMaxButtonData) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SECBtnInfoArray buttons;
  if (SECDecodeButtons(data, size, buttons) && SECEncodeButtons(buttons).size() != size) std::abort();
  FuzzButtonsCheck(buttons);
  SECCustomToolBarInfoEx info;
  mirt_fuzz::LoadArchive(data, size, [&](CArchive& ar) { info.Serialize(ar, nullptr); });
  FuzzButtonsCheck(info.m_btnInfo);
  return 0;
}
