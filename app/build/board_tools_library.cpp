/*
 * Loads the board tools library once, under a mutex, and hands out its exports by name. The memory
 * filter can be set before or after the load: setting it and loading the library both write it
 * into the library's exported filter pointer.
 */
#include "app/build/board_tools_library.h"

#include <mutex>

#include "platform/sys/msgbox.h"
#include "platform/sys/library.h"

namespace board_tools {
namespace {

constexpr const char* kBoardToolsLibrary = "a_qjx.dll";
constexpr const char* kSupportLibrary = "ytn1.dll";
// a_qjx's pointer to the filter its memory reads go through.
constexpr const char* kMemoryFilterSlot = "g_pBoardMemoryFilter";

std::mutex g_mutex;
HMODULE g_library = nullptr;
BoardMemoryFilter* g_filter = nullptr;

// Callers hold g_mutex. Does nothing until the library is loaded, or if the library exports no
// such slot.
void BindFilter() {
  if (!g_library) return;
  if (auto* slot = reinterpret_cast<BoardMemoryFilter**>(GetProcAddress(g_library, kMemoryFilterSlot)))
    *slot = g_filter;
}

}  // namespace

HMODULE Library() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_library) {
      g_library = LoadLibrary(kBoardToolsLibrary);
      BindFilter();
    }
    if (g_library) return g_library;
  }
  // Shown after the lock is released, so that other threads are not blocked while the box waits.
  // Each failed call tries the load again and shows the box again.
  AfxMessageBox("Error!\r\n\r\nUnable to load A_QJX.DLL.", MB_OK | MB_ICONSTOP);
  return nullptr;
}

FARPROC Proc(LPCSTR name) {
  HMODULE library = Library();
  return library ? GetProcAddress(library, name) : nullptr;
}

FARPROC SupportProc(LPCSTR name) {
  // Loaded with a_qjx, which links it; kept for the process as well.
  static HMODULE library = LoadLibrary(kSupportLibrary);
  return library ? GetProcAddress(library, name) : nullptr;
}

void SetMemoryFilter(BoardMemoryFilter* filter) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_filter = filter;
  BindFilter();
}

}  // namespace board_tools
