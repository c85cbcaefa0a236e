// How a device context shows the bytes of a text. Outside the source
// editor text comes from the file system and the host's tools: each valid
// UTF-8 sequence shows as its character, every other byte as Windows-1252.
// The source editor keeps one byte a column and shows every byte as
// Windows-1252. The setting is saved and restored with the context's state
// (SaveDC/RestoreDC).
#pragma once

#include "platform/base/windef.h"

namespace plat {

enum class TextBytes {
  kUtf8Mixed,    // valid UTF-8 as its characters, other bytes as Windows-1252 (the default)
  kWindows1252,  // every byte one Windows-1252 character
};

// Returns the setting before; an unknown context keeps the default.
TextBytes SetTextBytes(HDC dc, TextBytes how);
TextBytes GetTextBytes(HDC dc);

}  // namespace plat
