/*
 * Gives the edit buffer the system services it needs: reading the application profile, splitting a
 * private-profile section into key and value pairs, the program's folder, message boxes, file
 * stamps, reading whole files, checking that a path exists and classifying characters. The
 * functions share no state, and EditProfileIntInRange is the only one that writes to the profile,
 * when it replaces a damaged entry.
 */
#include "editor/editplatform.h"

#include "platform/base/charcase.h"
#include "platform/sys/file.h"
#include "platform/sys/inifile.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/sys/profile.h"
#include "platform/sys/profile_entry.h"
#include "platform/sys/settings_notices.h"
#include "platform/sys/regular_file.h"

#include <cstring>
#include <string>

CString EditProfileString(const CString& section, const char* key, const char* def) {
  return plat::Profile::App().GetProfileString(section, key, def);
}

int EditProfileInt(const CString& section, const char* key, int def) {
  return static_cast<int>(plat::Profile::App().GetProfileInt(section, key, def));
}

int EditProfileIntInRange(const CString& section, const char* key, int def, int low, int high) {
  plat::Profile& profile = plat::Profile::App();
  const plat::ProfileEntryKind kind = plat::KindOfProfileEntry(section, key);
  // A missing entry is not damaged: `def` is returned without a notice or a write.
  if (kind == plat::ProfileEntryKind::kNone) return def;
  const int value = static_cast<int>(profile.GetProfileInt(section, key, def));
  // In the registry a number is a number; in a profile file every entry is text.
  const bool number =
      kind == plat::ProfileEntryKind::kNumber ||
      (plat::KindsOfProfile() == plat::ProfileKinds::kTextOnly && kind == plat::ProfileEntryKind::kText);
  // The range includes both `low` and `high`.
  if (number && value >= low && value <= high) return value;
  // Example: key "Tabs" holding 99 with range 1 to 16 and def 4 gives "The setting "Tabs" holds
  // 99, which is not from 1 to 16: 4 is used instead."
  std::string text = "The setting \"" + std::string(key) + "\" ";
  if (number)
    text += "holds " + std::to_string(value) + ", which is not from " + std::to_string(low) + " to " +
            std::to_string(high);
  else
    text += "is not a number";
  text += ": " + std::to_string(def) + " is used instead.";
  plat::NoteDamagedSetting(text);
  // The damaged entry is overwritten with `def`.
  profile.WriteProfileInt(section, key, def);
  return def;
}

std::vector<std::pair<std::string, std::string>> EditIniSection(const char* path, const char* section) {
  std::vector<std::pair<std::string, std::string>> entries;
  // The section comes as "key=value" strings, each ended by a NUL.
  std::vector<char> buffer(1 << 16);
  DWORD n;
  // GetPrivateProfileSection returns the size minus 2 when the section does not fit, so the buffer
  // grows fourfold (64 KiB, 256 KiB, 1 MiB, 4 MiB, 16 MiB) and stops growing at 16 MiB.
  while ((n = GetPrivateProfileSection(section, buffer.data(), (DWORD)buffer.size(), path)) ==
             buffer.size() - 2 &&
         buffer.size() < (1u << 24)) {
    buffer.resize(buffer.size() * 4);
  }
  // Stops at the returned length or at an empty string, which ends the list; a string with no '='
  // becomes a key with an empty value.
  for (const char* p = buffer.data(); p < buffer.data() + n && *p != '\0'; p += std::strlen(p) + 1) {
    const char* eq = std::strchr(p, '=');
    // The split is at the first '=', so the value may itself contain '='.
    if (eq == nullptr)
      entries.emplace_back(p, std::string());
    else
      entries.emplace_back(std::string(p, eq - p), std::string(eq + 1));
  }
  return entries;
}

std::string EditProgramDir() {
  std::string dir = plat::ProgramDir();
  // With no folder known, the current folder is used.
  if (dir.empty()) return "./";
  return dir.back() == '/' ? dir : dir + "/";
}

void EditMessage(const char* text) { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }

bool EditAsk(const char* text) {
  return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool EditFileStampOf(const char* path, EditFileStamp* stamp) {
  // An access mask of 0 asks only for the file's times and size, and the share flags let other
  // writers keep the file open.
  HANDLE file = CreateFile(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileTime(file, nullptr, nullptr, &stamp->lastWrite);
  // The size is stored even when reading the time failed; the result reports only the time.
  stamp->sizeLow = GetFileSize(file, &stamp->sizeHigh);
  CloseHandle(file);
  return ok;
}

bool EditReadFile(const char* path, std::string* bytes) {
  return plat::ReadRegularFile(path, plat::kNamedFileLimit, bytes).ok;
}

bool EditFileExists(const char* path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

bool EditIsAlphaNumeric(char c) {
  // The cast keeps bytes above 127 from turning negative before they are compared.
  unsigned char b = static_cast<unsigned char>(c);
  return (b >= '0' && b <= '9') || mirt::IsAlpha1252(b);
}
