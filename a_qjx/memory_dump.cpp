/*
 * Writes a board memory range as hex text. The range is read in blocks of 16 KiB, and each byte is
 * appended as "%.2X ". A new CR LF line, with an optional address, begins every lineSize bytes.
 * The file is committed only when the dump ends or a driver read fails.
 */
#include "a_qjx/memory_dump.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "a_qjx/board_family.h"
#include "platform/sys/atomic_file.h"

namespace {

// 0x4000 is 16384 bytes per driver read.
constexpr DWORD kDumpBlockBytes = 0x4000;

void AppendDumpByte(std::string* text, const MemoryDumpRequest& request, uint64_t index, BYTE value) {
  char piece[24];
  // The index counts from the range start, so lines break at fixed offsets. With start 1000 and
  // lineSize 16, the lines begin "00001000: " and "00001010: ". The first line also starts with CR
  // LF, so the file opens with an empty line.
  if (index % uint64_t(request.lineSize) == 0) {
    *text += "\r\n";
    if (request.addresses == DumpAddresses::Write) {
      std::snprintf(piece, sizeof piece, "%.8X: ", unsigned(request.start + DWORD(index)));
      *text += piece;
    }
  }
  std::snprintf(piece, sizeof piece, "%.2X ", unsigned(value));
  *text += piece;
}

DumpResult WriteMemoryDumpFile(CBoardFamily& family, plat::AtomicFileWriter& file,
                               const MemoryDumpRequest& request, const DumpProgress& progress) {
  // Uses 64 bits so that the full range 0 to FFFFFFFF counts 0x100000000 bytes instead of wrapping
  // to 0.
  const uint64_t total = uint64_t(request.stop) - request.start + 1;
  std::vector<BYTE> block(kDumpBlockBytes);
  std::string text;
  for (uint64_t done = 0; done < total;) {
    // Only the last block is short: a total of 0x5000 is read as 0x4000 and then 0x1000.
    const DWORD count = DWORD(std::min<uint64_t>(kDumpBlockBytes, total - done));
    const DWORD first = request.start + DWORD(done);
    family.ReadMemory(first, first + count - 1, block.data());
    if (family.CheckDriverError() == 1) return DumpResult::ReadError;
    text.clear();
    for (DWORD i = 0; i < count; ++i) AppendDumpByte(&text, request, done + i, block[i]);
    if (!file.Write(text)) return DumpResult::FileError;
    done += count;
    // Progress is not called after the last block, so a cancel never drops a finished dump.
    if (progress && done < total && !progress(done, total)) return DumpResult::Cancelled;
  }
  char trailer[96];
  std::snprintf(trailer, sizeof trailer, "\r\n***************************\r\nMemory dump: %lX hex to %lX hex",
                (unsigned long)request.start, (unsigned long)request.stop);
  return file.Write(std::string_view(trailer)) ? DumpResult::Written : DumpResult::FileError;
}

}  // namespace

DumpResult WriteMemoryDump(CBoardFamily& family, LPCSTR path, const MemoryDumpRequest& request,
                           const DumpProgress& progress) {
  if (!path || !*path) return DumpResult::FileError;
  plat::AtomicFileWriter file(path);
  if (!file.Open()) return DumpResult::FileError;
  DumpResult result = WriteMemoryDumpFile(family, file, request, progress);
  // What was read before a driver error is kept; a cancel or a failed write
  // leaves the file as it was.
  const bool keep = result == DumpResult::Written || result == DumpResult::ReadError;
  // ReadError keeps the bytes already written, with no trailer. Commit can still fail and turn the
  // result into FileError.
  if (keep && !file.Commit()) result = DumpResult::FileError;
  return result;
}
