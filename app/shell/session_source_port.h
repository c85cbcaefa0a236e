// What the source views ask of the running session, answered by the
// current debugger. The frame sets it as g_pSourceDebugPort while a
// session lives.
#pragma once

#include "editor/view/sourcedebugport.h"

class CSessionSourcePort : public SourceDebugPort {
 public:
  void SetLineBreakpoint(const char* path, int line, BOOL set) override;
  void MoveLineBreakpoint(const char* path, int from, int to) override;
  void SetIPToLine(const char* path, int line) override;
  BOOL IsRunning() override;
};
