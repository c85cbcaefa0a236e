// The system's text for the last error a call of the layer left.
#pragma once

#include <string>

// The message of GetLastError(), without its line end and final period.
std::string LastSystemErrorText();
