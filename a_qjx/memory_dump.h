// The memory tool's dump file: the bytes of a range as hex text, a given
// number per line, read from the board in blocks.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/base/windef.h"

class CBoardFamily;

enum class DumpAddresses { Omit, Write };

struct MemoryDumpRequest {
  DWORD start = 0;
  DWORD stop = 0;
  int lineSize = 1;
  DumpAddresses addresses = DumpAddresses::Omit;
};

enum class DumpResult { Written, FileError, ReadError, Cancelled };

// Told after each block read: the bytes done of the total. False cancels
// the dump; the file is left as it was.
using DumpProgress = std::function<bool(uint64_t done, uint64_t total)>;

// Writes the dump, replacing the file in one step (a failed write leaves the
// old file whole): each line starts with
// CR LF and, with addresses, "%.8X: " of its first address; each byte is
// "%.2X "; then the trailer. A driver error while reading ends the dump
// without trailer (the error has been shown).
DumpResult WriteMemoryDump(CBoardFamily& family, LPCSTR path, const MemoryDumpRequest& request,
                           const DumpProgress& progress = {});
