/*
 * Answers what kind of value an application profile entry holds. When the profile uses the
 * registry, the answer comes from the stored value type; otherwise it comes from the profile
 * file's text. KindOfProfileEntry opens the section key and queries only the type and size.
 * KindOfProfileNumber builds on it: for a text-only profile it reads the text and counts it a
 * number when, trimmed, it begins with a digit after an optional sign.
 */
#include "platform/sys/profile_entry.h"

#include <string>

#include "platform/sys/inifile.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"

namespace plat {

namespace {

// A REG_DWORD counts as a number only with exactly 4 bytes; any other size, like any type not
// listed, is kOther.
ProfileEntryKind KindOfType(DWORD type, DWORD size) {
  switch (type) {
    case REG_DWORD:
      return size == 4 ? ProfileEntryKind::kNumber : ProfileEntryKind::kOther;
    case REG_SZ:
    case REG_EXPAND_SZ:
      return ProfileEntryKind::kText;
    case REG_BINARY:
      return ProfileEntryKind::kBytes;
    default:
      return ProfileEntryKind::kOther;
  }
}

// Whether a text without blanks around it begins with a number.
bool BeginsWithNumber(const CString& text) {
  // For an empty text *c is the terminating NUL, so the digit test fails; "-12" skips the sign and
  // sees '1', while "+" alone sees the NUL and gives false.
  const char* c = text;
  if (*c == '+' || *c == '-') ++c;
  return *c >= '0' && *c <= '9';
}

}  // namespace

ProfileKinds KindsOfProfile() {
  return Profile::App().UsesRegistry() ? ProfileKinds::kTyped : ProfileKinds::kTextOnly;
}

// A null section or entry gives kNone before the profile is touched.
ProfileEntryKind KindOfProfileEntry(LPCSTR section, LPCSTR entry) {
  if (!section || !entry) return ProfileEntryKind::kNone;
  Profile& profile = Profile::App();
  if (KindsOfProfile() == ProfileKinds::kTextOnly)
    return ReadProfileValue(std::string(profile.GetProfileName()), section, entry) ? ProfileEntryKind::kText
                                                                                   : ProfileEntryKind::kNone;
  // The key is closed right after the query, whatever the query returns.
  HKEY key = profile.OpenSectionKey(section);
  if (!key) return ProfileEntryKind::kNone;
  DWORD type = REG_NONE, size = 0;
  // With a null data buffer only the type and the byte count are asked for.
  const LONG rc = RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? KindOfType(type, size) : ProfileEntryKind::kNone;
}

ProfileNumberKind KindOfProfileNumber(LPCSTR section, LPCSTR entry) {
  switch (KindOfProfileEntry(section, entry)) {
    case ProfileEntryKind::kNone:
      return ProfileNumberKind::kNone;
    case ProfileEntryKind::kNumber:
      return ProfileNumberKind::kNumber;
    case ProfileEntryKind::kText: {
      // In the registry a text is never a number, even one that reads as one.
      if (KindsOfProfile() == ProfileKinds::kTyped) return ProfileNumberKind::kNotANumber;
      // A profile file holds text only: a number is a text that reads as
      // one; an empty one reads as the default.
      CString text = Profile::App().GetProfileString(section, entry, "");
      // Trimming both ends makes a blanks-only text empty, so it reads as kNone; " 7 " becomes "7"
      // and gives kNumber.
      text.TrimLeft();
      text.TrimRight();
      if (text.IsEmpty()) return ProfileNumberKind::kNone;
      return BeginsWithNumber(text) ? ProfileNumberKind::kNumber : ProfileNumberKind::kNotANumber;
    }
    case ProfileEntryKind::kBytes:
    case ProfileEntryKind::kOther:
      return ProfileNumberKind::kNotANumber;
  }
  // Reached only for a kind outside the listed enumerators.
  return ProfileNumberKind::kNotANumber;
}

}  // namespace plat
