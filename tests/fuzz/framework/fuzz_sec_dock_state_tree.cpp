// Saved framework bar layouts read back from a setting tree stored in a
// profile file: any bytes load without harm and within the record limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/sec_dock_state.h"
#include "framework/sec_persistent_tree_node.h"
#include "framework/sec_ptn_strategy_profile.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = mirt_fuzz::WriteProfileFile("dock-fuzz-", "layout.ini", data, size);
  SECPersistentTreeNode root;
  root.CreateNode("Layout", nullptr);
  SECPTNStrategyProfile strategy(file.c_str());
  root.LoadTree(&strategy);
  SECDockState state;
  state.LoadStateFromTree(&root);
  if (state.RecordCount() > kSECMaxSavedBars) std::abort();
  for (int i = 0; i < state.RecordCount(); ++i)
    if (state.Record(i)->m_arrBarID.GetSize() > kSECMaxSavedBars) std::abort();
  return 0;
}
