#include "platform/sys/profile_entry.h"

#include <string>

#include "platform/sys/inifile.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"

namespace plat {

namespace {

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

}  // namespace

ProfileKinds KindsOfProfile() {
  return Profile::App().GetRegistryKey().IsEmpty() ? ProfileKinds::kTextOnly : ProfileKinds::kTyped;
}

ProfileEntryKind KindOfProfileEntry(LPCSTR section, LPCSTR entry) {
  if (!section || !entry) return ProfileEntryKind::kNone;
  Profile& profile = Profile::App();
  if (KindsOfProfile() == ProfileKinds::kTextOnly)
    return ReadProfileValue(std::string(profile.GetProfileName()), section, entry) ? ProfileEntryKind::kText
                                                                                   : ProfileEntryKind::kNone;
  std::string path =
      "Software\\" + std::string(profile.GetRegistryKey()) + "\\" + std::string(profile.GetAppName());
  if (*section) path += "\\" + std::string(section);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return ProfileEntryKind::kNone;
  DWORD type = REG_NONE, size = 0;
  const LONG rc = RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? KindOfType(type, size) : ProfileEntryKind::kNone;
}

}  // namespace plat
