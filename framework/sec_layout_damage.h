// The records of a saved layout that could not be read: each reader names
// the record it left at its default, and the program tells the person once
// its window is up, as it does for a damaged settings file.
#pragma once

#include "platform/base/cstring.h"

// Notes that the record `key` of the section `section` could not be read.
void SECNoteLayoutDamage(LPCSTR section, LPCSTR key);

// The message for the records noted since the last call ("" when none),
// which are then forgotten.
CString SECTakeLayoutDamage();
