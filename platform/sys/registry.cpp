// The Reg* functions over the store.
#include "platform/sys/registry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "platform/sys/equal_no_case.h"
#include "platform/sys/path.h"
#include "platform/sys/registry_store.h"
#include "platform/sys/settings_notices.h"
#include "platform/sys/regular_file.h"

using plat::RegistryStore;
using plat::RegNode;

namespace {

// One open handle. It shares ownership of its node, so a node taken out of the tree stays in
// memory and Resolve can find it marked deleted.
struct OpenKey {
  std::shared_ptr<RegNode> node;
  REGSAM access;
};

// Allocated once and never freed, so the map is never destroyed at exit.
std::unordered_map<uintptr_t, OpenKey>& Handles() {
  static auto* handles = new std::unordered_map<uintptr_t, OpenKey>;
  return *handles;
}
// Handle ids start at 0x2000 and step by 4, so no id is handed out twice while the process runs;
// every caller of NewHandle holds the store lock.
uintptr_t g_nextHandle = 0x2000;

RegistryStore& Store() { return RegistryStore::Instance(); }

// Locks the store for one call. The outermost lock of a thread, once
// released, shows the person what the store had to tell them, so that no
// message box waits while the store is locked.
thread_local int t_lockDepth = 0;

class Locked {
 public:
  // The mutex is recursive, so a Reg function that holds the lock can call another one, as
  // RegSetValue does. The depth counts those nested locks per thread.
  Locked() : m_lock(Store().Mutex()) { ++t_lockDepth; }
  ~Locked() {
    m_lock.unlock();
    // The mutex is released before ShowNotice, and only the outermost lock's release calls it.
    if (--t_lockDepth == 0) Store().ShowNotice();
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  std::unique_lock<std::recursive_mutex> m_lock;
};

// The node of a handle with the access asked for; an error code otherwise.
LONG Resolve(HKEY h, REGSAM need, RegNode*& node) {
  node = nullptr;
  // Predefined roots have no entry in the handle map and skip the access check.
  if (RegistryStore::RootName(h)) {
    node = Store().Root(h);
    Store().Refresh(node);
    return ERROR_SUCCESS;
  }
  auto it = Handles().find(reinterpret_cast<uintptr_t>(h));
  if (it == Handles().end()) return ERROR_INVALID_HANDLE;
  // The node is refreshed before its deleted flag and the handle's rights are checked.
  Store().Refresh(it->second.node.get());
  if (it->second.node->deleted) return ERROR_KEY_DELETED;
  // Every right asked for must be among those the handle was opened with; a need of 0 passes any
  // live handle.
  if ((it->second.access & need) != need) return ERROR_ACCESS_DENIED;
  node = it->second.node.get();
  return ERROR_SUCCESS;
}

HKEY NewHandle(RegNode* node, REGSAM access) {
  std::shared_ptr<RegNode> shared;
  // The shared pointer comes from the parent's list, or from the hive's top for a node without a
  // parent, so the handle shares ownership with the tree.
  if (node->parent)
    shared = node->parent->SubkeyShared(node->name);
  else
    shared = node->hive->top;
  uintptr_t id = g_nextHandle;
  g_nextHandle += 4;
  Handles().emplace(id, OpenKey{shared, access});
  return reinterpret_cast<HKEY>(id);
}

// Names holding CR or LF are refused.
bool BadName(std::string_view name) { return name.find_first_of("\r\n") != std::string_view::npos; }

// Walks a "\"-separated path below node; null when a part is missing.
RegNode* Walk(RegNode* node, std::string_view path) {
  size_t pos = 0;
  while (node && pos < path.size()) {
    size_t next = path.find('\\', pos);
    if (next == std::string_view::npos) next = path.size();
    // Empty parts from doubled or trailing separators are skipped: "a\\\\b\\" walks a, then b.
    if (next > pos) node = node->FindSubkey(path.substr(pos, next - pos));
    pos = next + 1;
  }
  return node;
}

DWORD Size(const std::string& s) { return static_cast<DWORD>(s.size()); }

// Copies a name into a caller's buffer of *count characters (NUL included);
// ERROR_MORE_DATA when it does not fit.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD count) {
  // Without a count, the call succeeds only without a buffer.
  if (!count) return buffer ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  // The count must leave room for the NUL: a 5-character name needs *count of at least 6. On
  // success *count becomes 5, the length without the NUL.
  if (!buffer || *count <= name.size()) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *count = Size(name);
  return ERROR_SUCCESS;
}

// The NULs a string value stored without its end lacks: one ending a
// REG_SZ or REG_EXPAND_SZ, those ending the last string and the list of a
// REG_MULTI_SZ; none for other types or no bytes at all.
size_t MissingNuls(DWORD type, const std::string& data) {
  if (data.empty()) return 0;
  const size_t n = data.size();
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      return data[n - 1] != '\0' ? 1 : 0;
    case REG_MULTI_SZ:
      // With no NUL at the end, two are missing: one for the last string, one for the list. "a\0"
      // lacks only the list's final NUL, so one is missing.
      if (data[n - 1] != '\0') return 2;
      return n >= 2 && data[n - 2] == '\0' ? 0 : 1;
    default:
      return 0;
  }
}

// Copies value data as RegQueryValueEx does: the bytes as stored, their
// size as stored. A string stored without its end gets the NULs it lacks
// after its bytes as far as the buffer has room, not counted in the size,
// as Windows. room is the caller's buffer size, read before anything was
// written; too small a buffer is left untouched.
LONG CopyData(DWORD type, const std::string& data, LPBYTE buffer, DWORD room, LPDWORD size) {
  if (!size) return buffer ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  *size = Size(data);
  if (!buffer) return ERROR_SUCCESS;
  // *size already holds the needed size, so the caller learns it on ERROR_MORE_DATA.
  if (room < data.size()) return ERROR_MORE_DATA;
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  // Only as many NULs as fit: REG_SZ "abc" gets none in a 3-byte buffer and one in a 4-byte
  // buffer, while *size stays 3.
  const size_t nuls = std::min<size_t>(MissingNuls(type, data), room - data.size());
  if (nuls > 0) std::memset(buffer + data.size(), 0, nuls);
  return ERROR_SUCCESS;
}

// A subkey name may not start with "\\": Windows refuses it as a bad path.
bool StartsAtTheRoot(std::string_view path) { return !path.empty() && path[0] == '\\'; }

// The levels a key path names: its non-empty parts.
size_t KeyPathDepth(std::string_view path) {
  size_t depth = 0;
  bool inPart = false;
  for (char c : path) {
    // A part is counted on each step from a separator, or the start, into a name character, so
    // "a\\\\b\\" is 2.
    if (c != '\\' && !inPart) ++depth;
    inPart = c != '\\';
  }
  return depth;
}

}  // namespace

LONG RegOpenKeyEx(HKEY hKey, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  Locked lock;
  RegNode* node;
  // Opening needs no right on the parent handle.
  if (LONG rc = Resolve(hKey, 0, node)) return rc;
  *result = nullptr;
  std::string_view path = subKey ? subKey : "";
  if (StartsAtTheRoot(path)) return ERROR_BAD_PATHNAME;
  // Only HKEY_CLASSES_ROOT with an empty path returns itself. Other handles and roots get a new
  // handle to the same node.
  if (path.empty() && hKey == HKEY_CLASSES_ROOT) {
    *result = hKey;  // the predefined key itself, as Windows gives it
    return ERROR_SUCCESS;
  }
  RegNode* target = Walk(node, path);
  if (!target) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(target, access);
  return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY hKey, LPCSTR subKey, PHKEY result) {
  // An empty subkey gives back hKey itself after checking that it resolves; no new handle is made.
  if (result && (!subKey || !*subKey)) {
    Locked lock;
    RegNode* node;
    if (LONG rc = Resolve(hKey, 0, node)) return rc;
    *result = hKey;
    return ERROR_SUCCESS;
  }
  return RegOpenKeyEx(hKey, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG RegCreateKeyEx(HKEY hKey, LPCSTR subKey, DWORD, LPSTR className, DWORD options, REGSAM access,
                    LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::string_view path = subKey ? subKey : "";
  Locked lock;
  RegNode* node;
  // The handle first (a closed one is ERROR_INVALID_HANDLE whatever the
  // path); Windows does not check the parent's rights here.
  if (LONG rc = Resolve(hKey, 0, node)) return rc;
  if (StartsAtTheRoot(path)) return ERROR_BAD_PATHNAME;
  if (BadName(path)) return ERROR_INVALID_PARAMETER;
  // The depth reached after every missing part is created must stay within kMaxKeyDepth; it is
  // checked before any key is made.
  if (node->Depth() + KeyPathDepth(path) > plat::kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  bool created = false;
  Store().BeginBatch();  // one write for all the new keys
  // The batch is ended exactly once: explicitly, to get its result, or by the destructor on an
  // early return such as ERROR_CHILD_MUST_BE_VOLATILE.
  struct EndBatch {
    LONG rc = ERROR_SUCCESS;
    bool ended = false;
    LONG End() {
      if (!ended) rc = Store().EndBatch();
      ended = true;
      return rc;
    }
    ~EndBatch() { End(); }
  } endBatch;
  size_t pos = 0;
  while (pos < path.size()) {
    size_t next = path.find('\\', pos);
    if (next == std::string_view::npos) next = path.size();
    std::string_view part = path.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    if (RegNode* child = node->FindSubkey(part)) {
      node = child;
      continue;
    }
    bool wantVolatile = options & REG_OPTION_VOLATILE;
    // A non-volatile key cannot go under a volatile one; keys already created earlier on this path
    // stay.
    if (node->isVolatile && !wantVolatile) return ERROR_CHILD_MUST_BE_VOLATILE;
    RegNode* child = node->AddSubkey(part);
    child->isVolatile = wantVolatile;
    // Only newly created keys get the class name; existing keys keep theirs.
    if (className) child->className = className;
    Store().Changed(child);
    node = child;
    created = true;
  }
  if (LONG rc = endBatch.End()) return rc;  // the new keys stay in memory
  *result = NewHandle(node, access);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY hKey, LPCSTR subKey, PHKEY result) {
  // With an empty subkey, the call opens instead of creating and gives back hKey.
  if (result && (!subKey || !*subKey)) return RegOpenKey(hKey, subKey, result);
  return RegCreateKeyEx(hKey, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, result,
                        nullptr);
}

LONG RegCloseKey(HKEY hKey) {
  Locked lock;
  // Closing a predefined root always succeeds and removes nothing.
  if (RegistryStore::RootName(hKey)) return ERROR_SUCCESS;
  auto it = Handles().find(reinterpret_cast<uintptr_t>(hKey));
  if (it == Handles().end()) return ERROR_INVALID_HANDLE;
  Handles().erase(it);
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY hKey, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  // A data buffer without a size is refused before locking.
  if (data && !size) return ERROR_INVALID_PARAMETER;
  Locked lock;
  RegNode* node;
  if (LONG rc = Resolve(hKey, KEY_QUERY_VALUE, node)) return rc;
  plat::regfile::Value* v = node->FindValue(name ? name : "");
  if (!v) {
    // A missing value sets *size to 0.
    if (size) *size = 0;
    return ERROR_FILE_NOT_FOUND;
  }
  DWORD room = size ? *size : 0;  // type and size may be one variable: size wins
  const DWORD stored = v->type;
  if (type) *type = stored;
  return CopyData(stored, v->data, data, room, size);
}

LONG RegSetValueEx(HKEY hKey, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  // Null data with a non-zero size is ERROR_NOACCESS; null data with size 0 stores an empty value.
  if (!data && size) return ERROR_NOACCESS;
  std::string_view valueName = name ? name : "";
  // Names longer than 16383 characters are refused.
  if (valueName.size() > 16383) return ERROR_INVALID_PARAMETER;
  Locked lock;
  RegNode* node;
  if (LONG rc = Resolve(hKey, KEY_SET_VALUE, node)) return rc;
  // Exactly the bytes given: a string set without its terminator is kept
  // and read back without one.
  std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
  // An existing value keeps its place in the enumeration order and gets the new type and data; a
  // new value goes at the end.
  if (plat::regfile::Value* v = node->FindValue(valueName)) {
    v->type = type;
    v->data = bytes;
  } else {
    node->values.push_back({std::string(valueName), type, bytes});
  }
  // The result of Changed is returned, so a failed write reaches the caller.
  return Store().Changed(node);
}

LONG RegQueryValue(HKEY hKey, LPCSTR subKey, LPSTR data, PLONG size) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  Locked lock;
  RegNode* node;
  if (LONG rc = Resolve(hKey, KEY_QUERY_VALUE, node)) return rc;
  if (subKey && StartsAtTheRoot(subKey)) return ERROR_BAD_PATHNAME;
  RegNode* target = Walk(node, subKey ? subKey : "");
  if (!target) return ERROR_FILE_NOT_FOUND;
  plat::regfile::Value* v = target->FindValue("");
  // A missing default value reads as a single NUL. Data without a final NUL gets one that is
  // counted in the size, unlike in RegQueryValueEx: stored "ab" gives 3 bytes.
  std::string text = v ? v->data : std::string(1, '\0');
  if (text.empty() || text.back() != '\0') text += '\0';
  if (!size) return ERROR_SUCCESS;
  // The buffer size is read before *size is overwritten with the size needed.
  DWORD room = static_cast<DWORD>(*size);
  *size = static_cast<LONG>(text.size());
  if (!data) return ERROR_SUCCESS;
  if (room < text.size()) return ERROR_MORE_DATA;
  std::memcpy(data, text.data(), text.size());
  return ERROR_SUCCESS;
}

LONG RegSetValue(HKEY hKey, LPCSTR subKey, DWORD type, LPCSTR data, DWORD) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  Locked lock;
  HKEY target = hKey;
  if (subKey && *subKey) {
    // Missing keys on the way are created; KEY_SET_VALUE is the only right the set below needs.
    if (LONG rc = RegCreateKeyEx(hKey, subKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &target, nullptr))
      return rc;
  }
  LONG rc = RegSetValueEx(target, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                          static_cast<DWORD>(std::strlen(data) + 1));
  // Only a handle opened here is closed.
  if (target != hKey) RegCloseKey(target);
  return rc;
}

LONG RegDeleteKey(HKEY hKey, LPCSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  Locked lock;
  RegNode* node;
  if (LONG rc = Resolve(hKey, 0, node)) return rc;
  if (StartsAtTheRoot(subKey)) return ERROR_BAD_PATHNAME;
  RegNode* target = Walk(node, subKey);
  if (!target) return ERROR_FILE_NOT_FOUND;
  // Refuses a node without a parent, one with its hive set (the kind RegUnLoadKey takes), and one
  // that still has subkeys.
  if (!target->parent || target->hive || !target->subkeys.empty()) return ERROR_ACCESS_DENIED;
  return Store().Remove(target);
}

LONG RegDeleteValue(HKEY hKey, LPCSTR name) {
  Locked lock;
  RegNode* node;
  if (LONG rc = Resolve(hKey, KEY_SET_VALUE, node)) return rc;
  std::string_view valueName = name ? name : "";
  for (auto it = node->values.begin(); it != node->values.end(); ++it)
    if (plat::EqualNoCase(it->name, valueName)) {
      node->values.erase(it);
      return Store().Changed(node);
    }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegEnumKeyEx(HKEY hKey, DWORD index, LPSTR name, LPDWORD nameCount, LPDWORD, LPSTR className,
                  LPDWORD classCount, PFILETIME lastWrite) {
  if (!name || !nameCount) return ERROR_INVALID_PARAMETER;
  Locked lock;
  RegNode* node;
  if (LONG rc = Resolve(hKey, KEY_ENUMERATE_SUB_KEYS, node)) return rc;
  // Indexes follow the subkey vector's order; one past the end is ERROR_NO_MORE_ITEMS.
  if (index >= node->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const RegNode& key = *node->subkeys[index];
  if (LONG rc = CopyName(key.name, name, nameCount)) return rc;
  // The class is copied only when both its buffer and count are given. A class that does not fit
  // returns ERROR_MORE_DATA after the name was already written.
  if (className && classCount)
    if (LONG rc = CopyName(key.className, className, classCount)) return rc;
  if (lastWrite) *lastWrite = key.lastWrite;
  return ERROR_SUCCESS;
}

LONG RegEnumKey(HKEY hKey, DWORD index, LPSTR name, DWORD count) {
  // The count is a local copy, so the caller never sees the name's length.
  return RegEnumKeyEx(hKey, index, name, &count, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValue(HKEY hKey, DWORD index, LPSTR name, LPDWORD nameCount, LPDWORD, LPDWORD type, LPBYTE data,
                  LPDWORD size) {
  if (!name || !nameCount || (data && !size)) return ERROR_INVALID_PARAMETER;
  Locked lock;
  RegNode* node;
  if (LONG rc = Resolve(hKey, KEY_QUERY_VALUE, node)) return rc;
  if (index >= node->values.size()) return ERROR_NO_MORE_ITEMS;
  const plat::regfile::Value& v = node->values[index];
  DWORD room = size ? *size : 0;
  if (type) *type = v.type;
  // Too small a buffer for the name or the data: the sizes needed and the
  // type are given; the name and its length are left alone.
  if (*nameCount <= v.name.size() || (data && room < v.data.size())) {
    if (size) *size = Size(v.data);
    return ERROR_MORE_DATA;
  }
  // Cannot fail here, since the name was found to fit above.
  CopyName(v.name, name, nameCount);
  return CopyData(v.type, v.data, data, room, size);
}

LONG RegQueryInfoKey(HKEY hKey, LPSTR className, LPDWORD classCount, LPDWORD, LPDWORD subKeys,
                     LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                     LPDWORD maxValueLen, LPDWORD securityDescriptor, PFILETIME lastWrite) {
  if (className && !classCount) return ERROR_INVALID_PARAMETER;
  Locked lock;
  RegNode* node;
  if (LONG rc = Resolve(hKey, KEY_QUERY_VALUE, node)) return rc;
  // Name lengths are in characters without the NUL; data lengths are in bytes.
  DWORD longestKey = 0, longestClass = 0, longestName = 0, longestData = 0;
  for (const auto& k : node->subkeys) {
    longestKey = std::max(longestKey, Size(k->name));
    longestClass = std::max(longestClass, Size(k->className));
  }
  for (const auto& v : node->values) {
    longestName = std::max(longestName, Size(v.name));
    longestData = std::max(longestData, Size(v.data));
  }
  if (subKeys) *subKeys = static_cast<DWORD>(node->subkeys.size());
  if (maxSubKeyLen) *maxSubKeyLen = longestKey;
  if (maxClassLen) *maxClassLen = longestClass;
  if (values) *values = static_cast<DWORD>(node->values.size());
  if (maxValueNameLen) *maxValueNameLen = longestName;
  if (maxValueLen) *maxValueLen = longestData;
  // The security descriptor size is always reported as 0.
  if (securityDescriptor) *securityDescriptor = 0;
  if (lastWrite) *lastWrite = node->lastWrite;
  if (!classCount) return ERROR_SUCCESS;
  // Too small a class buffer: ERROR_MORE_DATA with the class's length.
  if (className && CopyName(node->className, className, classCount) == ERROR_SUCCESS) return ERROR_SUCCESS;
  *classCount = Size(node->className);
  return className ? ERROR_MORE_DATA : ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY hKey) {
  Locked lock;
  RegNode* node;
  if (LONG rc = Resolve(hKey, 0, node)) return rc;
  return Store().Flush(node);
}

namespace {

LONG ReadHiveFile(LPCSTR file, plat::regfile::ParseResult& parsed) {
  if (!file || !*file) return ERROR_INVALID_PARAMETER;
  std::string path = plat::NormalizeSeparators(file);
  // Checked apart, so a missing file is ERROR_FILE_NOT_FOUND and any other read failure is
  // ERROR_ACCESS_DENIED.
  if (!plat::FileExists(path)) return ERROR_FILE_NOT_FOUND;
  std::string bytes;
  if (!plat::ReadRegularFile(path, plat::kNamedFileLimit, &bytes).ok) return ERROR_ACCESS_DENIED;
  parsed = plat::regfile::Parse(bytes);
  // Parse errors are reported, but the lines that parsed are still used.
  for (const auto& e : parsed.errors) plat::ReportRegistryProblem(path + ": " + e);
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegSaveKey(HKEY hKey, LPCSTR file, LPSECURITY_ATTRIBUTES) {
  if (!file || !*file) return ERROR_INVALID_PARAMETER;
  Locked lock;
  RegNode* node;
  if (LONG rc = Resolve(hKey, 0, node)) return rc;
  std::string path = plat::NormalizeSeparators(file);
  // An existing file or directory is never overwritten.
  if (plat::FileExists(path) || plat::DirectoryExists(path)) return ERROR_ALREADY_EXISTS;
  auto keys = Store().Export(node, false);
  // The key itself comes first in the file, with no values, when Export does not begin with it.
  if (keys.empty() || keys.front().path != node->Path()) keys.insert(keys.begin(), {node->Path(), {}});
  int err = 0;
  // ENOENT maps to ERROR_PATH_NOT_FOUND; every other failure maps to ERROR_ACCESS_DENIED.
  if (!plat::ReplaceFileAtomically(path, plat::regfile::Format(keys), nullptr, &err))
    return err == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

LONG RegLoadKey(HKEY hKey, LPCSTR subKey, LPCSTR file) {
  // Hives mount only under HKEY_LOCAL_MACHINE or HKEY_USERS.
  if (hKey != HKEY_LOCAL_MACHINE && hKey != HKEY_USERS) return ERROR_INVALID_PARAMETER;
  // The mount name must be a single level, with no separator.
  if (!subKey || !*subKey || std::strchr(subKey, '\\') || BadName(subKey)) return ERROR_INVALID_PARAMETER;
  plat::regfile::ParseResult parsed;
  // The file is read and parsed before the store is locked.
  if (LONG rc = ReadHiveFile(file, parsed)) return rc;
  Locked lock;
  RegNode* root = Store().Root(hKey);
  if (root->FindSubkey(subKey)) return ERROR_ALREADY_EXISTS;
  std::vector<std::string> problems;
  Store().MountHive(root, subKey, plat::AbsolutePath(file), parsed, problems);
  // Entries before index parsed.errors.size() are skipped, since ReadHiveFile reported that many.
  for (size_t i = parsed.errors.size(); i < problems.size(); ++i)
    plat::ReportRegistryProblem(std::string(file) + ": " + problems[i]);
  return ERROR_SUCCESS;
}

LONG RegUnLoadKey(HKEY hKey, LPCSTR subKey) {
  if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
  Locked lock;
  RegNode* node;
  if (LONG rc = Resolve(hKey, 0, node)) return rc;
  if (StartsAtTheRoot(subKey)) return ERROR_BAD_PATHNAME;
  RegNode* target = Walk(node, subKey);
  if (!target) return ERROR_FILE_NOT_FOUND;
  // Only a node with its hive set and a parent can be unloaded.
  if (!target->hive || !target->parent) return ERROR_INVALID_PARAMETER;
  Store().UnmountHive(target);
  return ERROR_SUCCESS;
}

LONG RegRestoreKey(HKEY hKey, LPCSTR file, DWORD) {
  plat::regfile::ParseResult parsed;
  if (LONG rc = ReadHiveFile(file, parsed)) return rc;
  Locked lock;
  RegNode* node;
  if (LONG rc = Resolve(hKey, 0, node)) return rc;
  while (!node->subkeys.empty()) Store().Remove(node->subkeys.back().get());
  node->values.clear();
  // Import is given the file's first key path, or the node's own path when the file has no keys.
  std::string filePath = parsed.keys.empty() ? node->Path() : parsed.keys.front().path;
  for (const auto& p : Store().Import(node, filePath, parsed.keys))
    plat::ReportRegistryProblem(std::string(file) + ": " + p);
  return Store().Changed(node);
}

LONG RegReplaceKey(HKEY, LPCSTR, LPCSTR, LPCSTR) { return ERROR_CALL_NOT_IMPLEMENTED; }

LONG RegNotifyChangeKeyValue(HKEY, BOOL, DWORD, HANDLE, BOOL) { return ERROR_CALL_NOT_IMPLEMENTED; }

LONG RegConnectRegistry(LPCSTR machine, HKEY hKey, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  // Any non-empty machine name fails; the local machine gives back the root itself.
  if (machine && *machine) return ERROR_BAD_NETPATH;
  if (!RegistryStore::RootName(hKey)) return ERROR_INVALID_HANDLE;
  *result = hKey;
  return ERROR_SUCCESS;
}

LONG RegGetKeySecurity(HKEY, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR, LPDWORD) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}

LONG RegSetKeySecurity(HKEY, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}

namespace plat {

RegistryWriteBatch::RegistryWriteBatch() {
  // The batch is begun and ended under the lock, spanning this object's lifetime.
  Locked lock;
  Store().BeginBatch();
}

RegistryWriteBatch::~RegistryWriteBatch() {
  Locked lock;
  Store().EndBatch();
}

RegistryWritesLater::RegistryWritesLater() { RegistryStore::BeginLater(); }

RegistryWritesLater::~RegistryWritesLater() { RegistryStore::EndLater(); }

// Every constructor adds one hold on notices, and every destructor takes it away.
RegistryNoticesLater::RegistryNoticesLater() { Store().HoldNotices(1); }

RegistryNoticesLater::~RegistryNoticesLater() { Store().HoldNotices(-1); }

bool FlushRegistry() {
  Locked lock;
  return Store().FlushAll() == ERROR_SUCCESS;
}

void FlushRegistryAtEnd() {
  std::string unsaved;
  {
    Locked lock;
    unsaved = Store().FlushAtEnd();
  }
  if (unsaved.empty()) return;
  const std::string text =
      "The settings of this session could not be saved, and are lost when the program ends:\n" + unsaved;
  ShowSettingsBox(text);
}

void NoteDamagedSetting(const std::string& text) {
  Locked lock;
  Store().NoteDamage(text);
}

void ReloadRegistry() {
  Locked lock;
  Store().Reset();
  // Handles that callers still hold stop resolving and give ERROR_INVALID_HANDLE.
  Handles().clear();
}

}  // namespace plat
