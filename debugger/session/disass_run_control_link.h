// The disassembly window's run control bound to the current debugger.
#pragma once

#include "disasm/disass_neighbours.h"

class CDisassRunControlLink : public CDisassRunControl {
 public:
  // Binds g_pDisassRunControl for the object's life.
  CDisassRunControlLink();
  ~CDisassRunControlLink() override;
  CDisassRunControlLink(const CDisassRunControlLink&) = delete;
  CDisassRunControlLink& operator=(const CDisassRunControlLink&) = delete;

  BOOL SetIPToAddress(DWORD linear) override;
  BOOL RunToAddress(DWORD linear) override;
  BOOL SetAddressBreakpoint(DWORD linear, BOOL set) override;
};
