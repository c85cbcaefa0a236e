// The board tools' memory reads bound to the session's planted
// breakpoints: what they show is the program's own code.
#pragma once

#include "a_qjx/board_memory_filter.h"

class CPlantedBytesLink : public BoardMemoryFilter {
 public:
  // Binds g_pBoardMemoryFilter for the object's life.
  CPlantedBytesLink();
  ~CPlantedBytesLink() override;
  CPlantedBytesLink(const CPlantedBytesLink&) = delete;
  CPlantedBytesLink& operator=(const CPlantedBytesLink&) = delete;

  void Restore(DWORD address, DWORD length, BYTE* bytes) override;
};
