#include "platform/sys/profile.h"

#include <cstring>
#include <memory>
#include <string>

#include "platform/sys/inifile.h"
#include "platform/sys/path.h"
#include "platform/sys/registry.h"

namespace plat {

namespace {

// Binary data in a profile file: two letters per byte, 'A' + low nibble
// then 'A' + high nibble.
std::string EncodeBinary(const BYTE* data, UINT bytes) {
  // Example: byte 0x3C gives 'A'+12 = 'M' then 'A'+3 = 'D', so the text is "MD" and its length is
  // twice the byte count.
  std::string s;
  for (UINT i = 0; i < bytes; ++i) {
    s += static_cast<char>('A' + (data[i] & 15));
    s += static_cast<char>('A' + (data[i] >> 4));
  }
  return s;
}

bool DecodeBinary(const std::string& s, std::string& out) {
  // Odd lengths and letters outside 'A'..'P' fail. "MD" decodes back to 3*16+12 = 0x3C. An empty
  // string succeeds with an empty out. On failure out may hold the bytes decoded so far.
  if (s.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < s.size(); i += 2) {
    int lo = s[i] - 'A', hi = s[i + 1] - 'A';
    if (lo < 0 || lo > 15 || hi < 0 || hi > 15) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// Closes the key when it leaves scope and skips a null key, so early returns in the callers leave
// no key open.
struct KeyCloser {
  HKEY key;
  ~KeyCloser() {
    if (key) RegCloseKey(key);
  }
};

// A value of the section key: its type and bytes; false when missing.
bool QueryValue(HKEY key, LPCSTR entry, DWORD& type, std::string& data) {
  DWORD size = 0;
  // The first query passes no buffer and only learns the size. The second fills a buffer of that
  // size.
  if (RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  data.assign(size, '\0');
  if (RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
      ERROR_SUCCESS)
    return false;
  // Trims to the size the second query reports, which can be smaller than the first.
  data.resize(size);
  return true;
}

UINT IntOfKey(HKEY key, LPCSTR entry, int defaultValue) {
  // Gives the default for a null key, a missing value, a type other than REG_DWORD or a size other
  // than 4. A default of -1 comes back as 4294967295.
  DWORD type;
  std::string data;
  if (!key || !QueryValue(key, entry, type, data) || type != REG_DWORD || data.size() != 4)
    return static_cast<UINT>(defaultValue);
  DWORD value;
  std::memcpy(&value, data.data(), 4);
  return value;
}

CString StringOfKey(HKEY key, LPCSTR entry, LPCSTR defaultValue) {
  // Cuts at the first NUL, which drops the terminator that WriteProfileString stores with the
  // text.
  DWORD type;
  std::string data;
  if (!key || !QueryValue(key, entry, type, data) || (type != REG_SZ && type != REG_EXPAND_SZ))
    return defaultValue ? defaultValue : "";
  size_t end = data.find('\0');
  if (end != std::string::npos) data.resize(end);
  return CString(data.c_str(), static_cast<int>(data.size()));
}

}  // namespace

Profile& Profile::App() {
  // Created once, on the first call. The private constructor leaves this as the only instance.
  static Profile profile;
  return profile;
}

void Profile::SetRegistryKey(LPCSTR company) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_registryKey = company ? company : "";
}

CString Profile::GetRegistryKey() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_registryKey;
}

void Profile::SetAppName(LPCSTR appName) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_appName = appName ? appName : "";
}

CString Profile::GetAppName() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_appName.IsEmpty()) return m_appName;
  // With no name set, it is derived from the program path on every call.
  return CString(FileTitlePart(ProgramPath()).c_str());
}

void Profile::SetProfileName(LPCSTR fileName) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_profileName = fileName ? fileName : "";
}

CString Profile::GetProfileName() const {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_profileName.IsEmpty()) return m_profileName;
  }
  return GetAppName() + ".ini";
}

bool Profile::UsesRegistry() const { return !GetRegistryKey().IsEmpty(); }

HKEY Profile::GetAppRegistryKey() {
  CString company = GetRegistryKey();
  if (company.IsEmpty()) return nullptr;
  // Example: company "X" and application "Tool" give "Software\X\Tool". The key is created when
  // missing, and the caller closes it.
  std::string path = "Software\\" + std::string(company) + "\\" + std::string(GetAppName());
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

HKEY Profile::GetSectionKey(LPCSTR section) {
  HKEY app = GetAppRegistryKey();
  if (!app) return nullptr;
  // The application key is only needed to reach the section, so it is closed on return. A null
  // section opens the application key itself through "".
  KeyCloser closer{app};
  HKEY key = nullptr;
  if (RegCreateKeyEx(app, section ? section : "", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                     nullptr, &key, nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

HKEY Profile::OpenSectionKey(LPCSTR section) {
  // No check for an empty company here. Callers in this file reach it only when UsesRegistry() is
  // true.
  CString company = GetRegistryKey();
  std::string path = "Software\\" + std::string(company) + "\\" + std::string(GetAppName());
  if (section && *section) path += "\\" + std::string(section);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

UINT Profile::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
  // A section key that is missing leaves key.key null, and IntOfKey then returns the default.
  if (!section || !entry) return static_cast<UINT>(defaultValue);
  if (!UsesRegistry()) return GetPrivateProfileInt(section, entry, defaultValue, GetProfileName());
  KeyCloser key{OpenSectionKey(section)};
  return IntOfKey(key.key, entry, defaultValue);
}

CString Profile::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
  CString fallback = defaultValue ? defaultValue : "";
  if (!section || !entry) return fallback;
  if (!UsesRegistry()) {
    auto value = ReadProfileValue(std::string(GetProfileName()), section, entry);
    return value ? CString(value->c_str(), static_cast<int>(value->size())) : fallback;
  }
  KeyCloser key{OpenSectionKey(section)};
  return StringOfKey(key.key, entry, defaultValue);
}

Profile::SectionReader::SectionReader(Profile& profile, LPCSTR section)
    : m_profile(profile), m_section(section ? section : ""), m_registry(profile.UsesRegistry()) {
  if (m_registry && section) m_key = profile.OpenSectionKey(section);
}

Profile::SectionReader::~SectionReader() {
  if (m_key) RegCloseKey(m_key);
}

UINT Profile::SectionReader::GetProfileInt(LPCSTR entry, int defaultValue) {
  // A null entry falls to Profile, which returns the default for it.
  if (!m_registry || !entry) return m_profile.GetProfileInt(m_section, entry, defaultValue);
  return IntOfKey(m_key, entry, defaultValue);
}

CString Profile::SectionReader::GetProfileString(LPCSTR entry, LPCSTR defaultValue) {
  if (!m_registry || !entry) return m_profile.GetProfileString(m_section, entry, defaultValue);
  return StringOfKey(m_key, entry, defaultValue);
}

BOOL Profile::GetProfileBinary(LPCSTR section, LPCSTR entry, BYTE** out, UINT* bytes) {
  // Both outputs are cleared first, so every failure leaves *out null and *bytes 0.
  if (out) *out = nullptr;
  if (bytes) *bytes = 0;
  if (!section || !entry || !out || !bytes) return FALSE;
  std::string data;
  if (!UsesRegistry()) {
    auto text = ReadProfileValue(std::string(GetProfileName()), section, entry);
    if (!text || text->empty() || !DecodeBinary(*text, data)) return FALSE;
  } else {
    KeyCloser key{OpenSectionKey(section)};
    DWORD type;
    if (!key.key || !QueryValue(key.key, entry, type, data) || type != REG_BINARY) return FALSE;
  }
  *out = new BYTE[data.size() ? data.size() : 1];
  if (!data.empty()) std::memcpy(*out, data.data(), data.size());
  *bytes = static_cast<UINT>(data.size());
  return TRUE;
}

BOOL Profile::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
  if (!section || !entry) return FALSE;
  // The file keeps decimal text. The registry keeps the 4 raw bytes, so -1 is stored as
  // 0xFFFFFFFF.
  if (!UsesRegistry())
    return WritePrivateProfileString(section, entry, std::to_string(value).c_str(), GetProfileName());
  KeyCloser key{GetSectionKey(section)};
  DWORD v = static_cast<DWORD>(value);
  return key.key &&
         RegSetValueEx(key.key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4) == ERROR_SUCCESS;
}

BOOL Profile::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  if (!section) return FALSE;
  if (!UsesRegistry()) return WritePrivateProfileString(section, entry, value, GetProfileName());
  if (!entry) {
    // With a null entry, the section's subkey is deleted from the application key.
    KeyCloser app{GetAppRegistryKey()};
    return app.key && RegDeleteKey(app.key, section) == ERROR_SUCCESS;
  }
  KeyCloser key{GetSectionKey(section)};
  if (!key.key) return FALSE;
  if (!value) return RegDeleteValue(key.key, entry) == ERROR_SUCCESS;
  return RegSetValueEx(key.key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS;
}

BOOL Profile::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) {
  // Null data is allowed only with zero bytes. In the file the data takes two letters per byte.
  if (!section || !entry || (!data && bytes)) return FALSE;
  if (!UsesRegistry())
    return WritePrivateProfileString(section, entry, EncodeBinary(data, bytes).c_str(), GetProfileName());
  KeyCloser key{GetSectionKey(section)};
  return key.key && RegSetValueEx(key.key, entry, 0, REG_BINARY, data, bytes) == ERROR_SUCCESS;
}

}  // namespace plat
