// Private: the printer names a print or page set-up dialog hands back
// (DEVNAMES in global memory).
#pragma once

#include <string>

#include "platform/ui/wintypes.h"

namespace mirt_ui {
HGLOBAL MakeDevNames(const std::string& device, const std::string& output);
// The device ("" without names) and the output (the PDF file).
std::string DevNamesDevice(HGLOBAL devNames);
std::string DevNamesOutput(HGLOBAL devNames);
}  // namespace mirt_ui
