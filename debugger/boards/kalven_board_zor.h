// The ZOR boards (T-Rail) over the driver dovi32.
#pragma once

#include "debugger/boards/kalven_board.h"

class CKalvenBoardZOR : public CKalvenBoard {
 public:
  // Forgets any earlier connection (g_zorHandle = 0); does not open the
  // board.
  CKalvenBoardZOR(WORD boardNumber, ProjectData* project);

  KALVEN_BOARD_DRIVER_CALLS
  LPCSTR GetKernelFileName() override { return "KERNLZOR.EXE"; }

  // Given to the driver's zor_set_service: forwards the message of our
  // connection.
  static void ServiceCallback(uint32_t handle, uint16_t message);

  WORD boardNumber;
  ProjectData* project;
  CList<CMinedAddr, const CMinedAddr&> minedList;

 private:
  // The kernel's interface code from the board's connection; 0 when unknown.
  WORD KernelInterfaceCode(WORD* code);
};
