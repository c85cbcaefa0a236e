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
  // The file's breakpoints of the list take the lines given: each that
  // went is dropped, each that came is added, so that the rest keep their
  // places in the list where they can.
  SourceLineMoves FollowLines(const char* path, const std::vector<int>& lines) override;
};
