// The source views' breakpoints bound to the program's breakpoint list.
#pragma once

#include "editor/view/sourcedebugport.h"

class CSourceBreakpointLink : public SourceBreakpoints {
 public:
  // Binds g_pSourceBreakpoints for the object's life.
  CSourceBreakpointLink();
  ~CSourceBreakpointLink() override;
  CSourceBreakpointLink(const CSourceBreakpointLink&) = delete;
  CSourceBreakpointLink& operator=(const CSourceBreakpointLink&) = delete;

  void SetLineBreakpoint(const char* path, int line, BOOL set) override;
};
