// Saved framework bar layouts read back from an archive: any bytes load
// without harm and within the record limits (a short or damaged layout
// ends in an archive exception).
#include <cstdint>
#include <cstdlib>

#include "framework/sec_dock_state.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SECDockState state;
  mirt_fuzz::LoadArchive(data, size, [&](CArchive& ar) { state.Serialize(ar); });
  if (state.RecordCount() > kSECMaxSavedBars) std::abort();
  for (int i = 0; i < state.RecordCount(); ++i) {
    const SECControlBarInfo* r = state.Record(i);
    if (r->m_arrBarID.GetSize() > kSECMaxSavedBars || r->m_szMRUFloat.cx < 0 || r->m_dblPctWidth < 0)
      std::abort();
  }
  state.CleanBarIDLists();
  return 0;
}
