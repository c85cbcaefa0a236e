// The kind of value an entry of the application profile holds. A read of
// another kind than the entry holds gives its default (profile.h): a reader
// that must tell a damaged entry from a missing one asks this.
#pragma once

#include "platform/base/windef.h"

namespace plat {

// None, a number, a text, bytes or another kind. Without a registry key
// (a profile file) every entry is text.
enum class ProfileEntryKind { kNone, kNumber, kText, kBytes, kOther };

ProfileEntryKind KindOfProfileEntry(LPCSTR section, LPCSTR entry);

// Whether the profile keeps its values by kind (in the registry); a
// profile file keeps text only.
enum class ProfileKinds { kTyped, kTextOnly };
ProfileKinds KindsOfProfile();

// An entry read as a number: none (its default stands), a number (in a
// profile file, a text that begins with one), or anything else, which a
// reader counts as damage.
enum class ProfileNumberKind { kNone, kNumber, kNotANumber };
ProfileNumberKind KindOfProfileNumber(LPCSTR section, LPCSTR entry);

}  // namespace plat
