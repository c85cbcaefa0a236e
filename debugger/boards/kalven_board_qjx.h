// The QJ boards (Kora-DESK/2, Kora-LINE, TESSERA) over the driver rizo32.
#pragma once

#include "debugger/boards/kalven_board.h"

class CKalvenBoardQJx : public CKalvenBoard {
 public:
  // Reads the board's type code when the driver library is there; does not
  // open the board.
  CKalvenBoardQJx(WORD boardNumber, ProjectData* project);

  KALVEN_BOARD_DRIVER_CALLS
  LPCSTR GetKernelFileName() override { return "KERNLQJX.EXE"; }

  // The driver's callback for the start and reset calls.
  static void ServiceCallback();

  WORD boardNumber;
  WORD typeCode = 0;
  ProjectData* project;
  CList<CMinedAddr, const CMinedAddr&> minedList;

 private:
  WORD LoadKernelThroughDriver(WORD kernelTask, const std::string& kernelDir);
  WORD LoadRemoteKernel(DWORD baudRate, BYTE cardInterface, const std::string& kernelDir);
  bool AskForVantorFile(std::string* osFile);
};
