// The board tools' memory reads bound to the session's planted
// breakpoints (by whoever loads the board tools library): what they show
// is the program's own code. A write of theirs is posted to the session's
// frame (WM_TARGET_MEMORY_WRITTEN), whose watches then read again.
#pragma once

#include "a_qjx/board_memory_filter.h"

class CPlantedBytesLink : public BoardMemoryFilter {
 public:
  CPlantedBytesLink() = default;
  CPlantedBytesLink(const CPlantedBytesLink&) = delete;
  CPlantedBytesLink& operator=(const CPlantedBytesLink&) = delete;

  void Restore(DWORD address, DWORD length, BYTE* bytes) override;
  void Written(DWORD address, DWORD length) override;
};
