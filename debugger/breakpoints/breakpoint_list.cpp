/*
 * Keeps the user's breakpoints in one global list and moves them to and from the project's ".bpl"
 * file. ToText writes each breakpoint as a file-name line followed by a line-number line, and
 * AppendFromText reads such pairs back through AddBreakpoint, which drops any breakpoint already
 * in the list. Saving replaces the file in one step and empties the list only when the write
 * succeeded.
 */
#include "debugger/breakpoints/breakpoint_list.h"

#include <cstring>

#include "debugger/debug_message.h"
#include "debugger/debuginfo/file_bytes.h"
#include "debugger/line_number.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/file.h"
#include "platform/sys/msgbox.h"

CBreakpointList g_breakpointList;

namespace {

// A saved line number; 0 (unknown) for a text that holds none.
int SavedLineNumber(const std::string& text) {
  int line = 0;
  ReadLineNumber(text.c_str(), &line);
  return line;
}

}  // namespace

std::string CBreakpointList::ListFilePath(const char* projectPath) {
  std::string path(projectPath);
  size_t dot = path.rfind('.');
  size_t sep = path.find_last_of("/\\");
  // The extension is cut only when its dot comes after the last separator: "game.prj" gives
  // "game.bpl", but "C:\proj.v1\main" gives "C:\proj.v1\main.bpl".
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) path.erase(dot);
  return path + ".bpl";
}

std::string CBreakpointList::ToText() const {
  std::string text;
  for (POSITION pos = GetHeadPosition(); pos;) {
    const CBreakpoint& bp = GetNext(pos);
    text += bp.file.str();
    text += '\n';
    text += std::to_string(bp.line);
    text += '\n';
  }
  return text;
}

void CBreakpointList::AppendFromText(const std::string& text) {
  size_t at = 0;
  // One line without its end (a CR before the LF is dropped too).
  auto readLine = [&](std::string& line) {
    // A final "\n" ends the text here instead of yielding an extra empty name.
    if (at >= text.size()) return false;
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    return true;
  };
  std::string name, number;
  while (readLine(name)) {
    if (!readLine(number)) number.clear();
    name.resize(std::strlen(name.c_str()));  // a name ends at a NUL byte
    // Blank lines and names cut to nothing by a NUL are skipped rather than added as breakpoints.
    if (name.empty()) continue;
    AddBreakpoint(CBreakpoint(name.c_str(), SavedLineNumber(number)));
  }
}

bool CBreakpointList::SaveBreakpoints(const char* projectPath) {
  std::string path = ListFilePath(projectPath);
  if (IsEmpty()) {
    // An empty list leaves no stale file behind, so a later load cannot bring back removed
    // breakpoints.
    DeleteFile(path.c_str());
    return true;
  }
  std::string error;
  if (!plat::ReplaceFileAtomically(path, ToText(), &error)) {
    DebugMessageBox(("The breakpoints could not be saved: " + error).c_str(), "MIRT",
                    MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The list is cleared only once the new file is in place, so a failed save loses nothing.
  RemoveAll();
  return true;
}

void CBreakpointList::LoadBreakpoints(const char* projectPath) {
  std::string text;
  if (ReadFileBytes(ListFilePath(projectPath).c_str(), text)) AppendFromText(text);
}

POSITION CBreakpointList::FindBreakpoint(const CBreakpoint& bp) const {
  for (POSITION pos = GetHeadPosition(); pos;) {
    // The position is kept before GetNext moves `pos` past the element being compared.
    POSITION here = pos;
    if (GetNext(pos).IsEqual(bp)) return here;
  }
  return nullptr;
}

bool CBreakpointList::AddBreakpoint(const CBreakpoint& bp) {
  // The list is searched from the head each time, so adding n breakpoints costs on the order of n
  // squared comparisons.
  if (FindBreakpoint(bp)) return false;
  AddTail(bp);
  return true;
}
