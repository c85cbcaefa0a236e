// What the person is told about the settings beyond a damaged or unwritable
// settings file (registry.h): a setting that could not be used, and, at the
// program's end, the settings that could not be saved.
#pragma once

#include <string>

namespace plat {

// Tells the person, as a damaged settings file is told (a box once the
// store is let go, or once RegistryNoticesLater ends), that a setting could
// not be used: `text` names it and what stands for it.
void NoteDamagedSetting(const std::string& text);

// The program's end: writes every changed settings file and, when one could
// not take what the session set (it could not be read at the start, or the
// write fails), tells the person in a box which file and why. Later failed
// writes of the end tell nothing more.
void FlushRegistryAtEnd();

}  // namespace plat
