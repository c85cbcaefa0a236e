#include "platform/sys/registry_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/sys/atomic_file.h"
#include "platform/sys/equal_no_case.h"
#include "platform/sys/errno_map.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/sys/registry.h"
#include "platform/sys/registry_merge.h"
#include "platform/sys/regular_file.h"
#include "platform/sys/store_lock.h"

namespace plat {

namespace {

bool LessNoCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = std::tolower(static_cast<unsigned char>(a[i]));
    int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

FILETIME Now() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  return ft;
}

void MarkDeleted(RegNode* node) {
  node->deleted = true;
  for (auto& k : node->subkeys) MarkDeleted(k.get());
}

bool ReadFileBytes(const std::string& path, std::string& out, bool& exists) {
  struct stat st;
  exists = stat(path.c_str(), &st) == 0;
  if (!exists) return true;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return false;
  }
  // Read without waiting and to a limit: what was looked at may have been
  // replaced by a pipe or a device since.
  const RegularFileRead read = ReadRegularFile(path, kNamedFileLimit, &out);
  errno = read.error;
  return read.ok;
}

// Splits "A\B\C" into its parts; empty parts are dropped.
std::vector<std::string> SplitKeyPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '\\') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

constexpr const char* kSettingsNotSaved =
    "The settings could not be saved; the settings file is left as it was and saving is tried again "
    "with the next change.";

std::shared_ptr<RegNode> MakeSubkey(RegNode* parent, std::string_view name) {
  auto node = std::make_shared<RegNode>();
  node->name = std::string(name);
  node->parent = parent;
  node->lastWrite = Now();
  node->isVolatile = parent->isVolatile;
  return node;
}

// Calls each(part) for the parts of a key path in order, empty parts
// dropped, while it returns true; false when it stopped the walk.
template <class Each>
bool ForEachPart(std::string_view path, Each each) {
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find('\\', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(at, end - at);
    at = end + 1;
    if (!part.empty() && !each(part)) return false;
  }
  return true;
}

// Calls rest(part) for the parts of a key path after its first head.size()
// parts, empty parts dropped; false when the path does not start with
// those parts (in any letter case).
template <class Rest>
bool ForEachPartAfterHead(std::string_view path, const std::vector<std::string>& head, Rest rest) {
  size_t index = 0;
  const bool matched = ForEachPart(path, [&](std::string_view part) {
    if (index < head.size()) return EqualNoCase(part, head[index++]);
    rest(part);
    return true;
  });
  return matched && index == head.size();
}

// The part of a key path after its first head.size() parts, empty parts
// dropped; false when the path does not start with those parts.
bool RelativeKeyPath(std::string_view path, const std::vector<std::string>& head, std::string& out) {
  out.clear();
  return ForEachPartAfterHead(path, head, [&](std::string_view part) {
    if (!out.empty()) out += '\\';
    out.append(part);
  });
}

// Calls each(part) for the parts of a key path after its first `skip`
// ones, empty parts dropped (as SplitKeyPath gives what RelativeKeyPath
// leaves).
template <class Each>
void ForEachPartAfter(std::string_view path, size_t skip, Each each) {
  size_t index = 0;
  ForEachPart(path, [&](std::string_view part) {
    if (index < skip)
      ++index;
    else
      each(part);
    return true;
  });
}

// The number of parts of a key path after its first head.size() parts
// (empty parts dropped); -1 when it does not start with them.
long RelativePartCount(std::string_view path, const std::vector<std::string>& head) {
  long count = 0;
  return ForEachPartAfterHead(path, head, [&](std::string_view) { ++count; }) ? count : -1;
}

// Finds and adds subkeys and values by name while a file's keys are taken
// in, each in constant time; the subkeys it added are put in order at the
// end, once.
class TreeBuilder {
 public:
  ~TreeBuilder() {
    for (RegNode* node : m_unsorted) SortSubkeys(node);
  }

  RegNode* Subkey(RegNode* node, std::string_view name) {
    Index& index = IndexOf(node);
    const uint32_t hash = HashNoCase(name);
    if (RegNode* found = Find(node, index, name, hash)) return found;
    if (!index.unsorted) {
      index.unsorted = true;
      m_unsorted.push_back(node);
    }
    node->subkeys.push_back(MakeSubkey(node, name));
    Add(index, hash, node->subkeys.size() - 1);
    return node->subkeys.back().get();
  }

  // Sets the values in turn. A node without values takes a list of a few
  // values of names unlike each other whole, as setting them one by one
  // would leave it.
  void SetValues(RegNode* node, std::vector<regfile::Value>&& values) {
    constexpr size_t kWhole = 16;
    bool whole = node->values.empty() && values.size() <= kWhole;
    for (size_t i = 0; whole && i < values.size(); ++i)
      for (size_t j = 0; whole && j < i; ++j) whole = !EqualNoCase(values[i].name, values[j].name);
    if (whole) {
      node->values = std::move(values);
      return;
    }
    for (auto& v : values) SetValue(node, std::move(v));
  }
  void SetValues(RegNode* node, const std::vector<regfile::Value>& values) {
    for (const auto& v : values) SetValue(node, v);
  }

  // Sets the value; an rvalue's text is taken, not copied.
  template <class V>
  void SetValue(RegNode* node, V&& v) {
    // A key of a few values is searched; an index pays only for more.
    constexpr size_t kSearched = 16;
    if (node->values.size() < kSearched && !m_values.count(node)) {
      if (regfile::Value* old = node->FindValue(v.name))
        *old = std::forward<V>(v);
      else
        node->values.push_back(std::forward<V>(v));
      return;
    }
    auto [it, fresh] = m_values.try_emplace(node);
    if (fresh)
      for (size_t i = 0; i < node->values.size(); ++i)
        it->second.emplace(FoldedCase(node->values[i].name), i);
    auto [at, added] = it->second.emplace(FoldedCase(v.name), node->values.size());
    if (added)
      node->values.push_back(std::forward<V>(v));
    else
      node->values[at->second] = std::forward<V>(v);
  }

 private:
  // A node's subkeys by name without case: an open table of slots, each
  // the name's 32-bit hash (which also gives the slot's place) and 1 + the
  // subkey's place in the node's list (0: empty), so that a name not there
  // is mostly told from the table alone and the table grows without the names.
  struct Index {
    std::vector<uint64_t> slots;
    size_t used = 0;
    bool unsorted = false;
  };

  static uint32_t HashNoCase(std::string_view name) {
    uint64_t h = 14695981039346656037ull;
    for (char c : name) {
      const unsigned char b = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      h = (h ^ b) * 1099511628211ull;
    }
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

  static RegNode* Find(RegNode* node, const Index& index, std::string_view name, uint32_t hash) {
    const size_t mask = index.slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const uint64_t slot = index.slots[i];
      if (!slot) return nullptr;
      if ((slot >> 32) == hash) {
        RegNode* k = node->subkeys[(slot & 0xFFFFFFFFu) - 1].get();
        if (EqualNoCase(k->name, name)) return k;
      }
    }
  }

  static void Place(std::vector<uint64_t>& slots, uint64_t slot) {
    const size_t mask = slots.size() - 1;
    size_t i = (slot >> 32) & mask;
    while (slots[i]) i = (i + 1) & mask;
    slots[i] = slot;
  }

  // Makes the table hold `count` names at most half full.
  static void Reserve(Index& index, size_t count) {
    size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size <= index.slots.size()) return;
    std::vector<uint64_t> slots(size);
    for (uint64_t slot : index.slots)
      if (slot) Place(slots, slot);
    index.slots.swap(slots);
  }

  static void Add(Index& index, uint32_t hash, size_t place) {
    if (2 * (index.used + 1) > index.slots.size()) Reserve(index, 2 * (index.used + 1));
    Place(index.slots, (uint64_t{hash} << 32) | (place + 1));
    ++index.used;
  }

  Index& IndexOf(RegNode* node) {
    if (node == m_lastNode) return *m_lastIndex;
    auto [it, fresh] = m_subkeys.try_emplace(node);
    m_lastNode = node;
    m_lastIndex = &it->second;
    if (fresh) {
      Index& index = it->second;
      Reserve(index, node->subkeys.size());
      // The first of names alike stands for them, as a lookup finds it.
      for (size_t i = 0; i < node->subkeys.size(); ++i) {
        const std::string& name = node->subkeys[i]->name;
        const uint32_t hash = HashNoCase(name);
        if (!Find(node, index, name, hash)) Add(index, hash, i);
      }
    }
    return it->second;
  }

  // Puts the node's subkeys in order by LessNoCase, as a stable sort with
  // it does: by their names' bytes made small with std::tolower (what
  // LessNoCase compares), each name made small once.
  static void SortSubkeys(RegNode* node) {
    auto& subkeys = node->subkeys;
    unsigned char lower[256];
    for (int c = 0; c < 256; ++c) lower[c] = static_cast<unsigned char>(std::tolower(c));
    std::vector<std::string> keys(subkeys.size());
    for (size_t i = 0; i < subkeys.size(); ++i) {
      const std::string& name = subkeys[i]->name;
      keys[i].resize(name.size());
      for (size_t j = 0; j < name.size(); ++j)
        keys[i][j] = static_cast<char>(lower[static_cast<unsigned char>(name[j])]);
    }
    std::vector<uint32_t> order(subkeys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
    // std::string compares its bytes as unsigned char, then by length: LessNoCase's order.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    std::vector<std::shared_ptr<RegNode>> sorted;
    sorted.reserve(subkeys.size());
    for (uint32_t i : order) sorted.push_back(std::move(subkeys[i]));
    subkeys.swap(sorted);
  }

  std::unordered_map<RegNode*, Index> m_subkeys;
  std::unordered_map<RegNode*, std::unordered_map<std::string, size_t>> m_values;
  std::vector<RegNode*> m_unsorted;
  RegNode* m_lastNode = nullptr;
  Index* m_lastIndex = nullptr;
};

// Appends a node's name to a relative key path as RelativeKeyPath gives
// the path: its parts between backslashes, empty ones dropped.
void AppendRelativeName(std::string& path, std::string_view name) {
  if (!name.empty() && name.find('\\') == std::string_view::npos) {
    if (!path.empty()) path += '\\';
    path.append(name);
    return;
  }
  size_t at = 0;
  while (at <= name.size()) {
    size_t end = name.find('\\', at);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    if (!path.empty()) path += '\\';
    path.append(part);
  }
}

RegHive* HiveOf(RegNode* node) {
  while (node && !node->hive) node = node->parent;
  return node ? node->hive : nullptr;
}

// Adds keys under top, one by one (see RegistryStore::Import); the
// subkeys added are put in order when it ends.
class KeyImporter {
 public:
  KeyImporter(RegNode* top, const std::string& filePath)
      : m_top(top), m_filePath(filePath), m_prefix(SplitKeyPath(filePath)), m_topDepth(top->Depth()) {}

  // The key's values are taken, not copied, when they are not const.
  template <class Values>
  void Key(std::string_view path, Values& values) {
    const long parts = RelativePartCount(path, m_prefix);
    if (parts < 0) {
      problems.push_back("key [" + std::string(path) + "] is not under " + m_filePath);
      return;
    }
    if (m_topDepth + size_t(parts) > kMaxKeyDepth) {
      problems.push_back("a key " + std::to_string(m_topDepth + size_t(parts)) +
                         " levels deep is deeper than " + std::to_string(kMaxKeyDepth) +
                         " levels and is left out");
      return;
    }
    RegNode* node = m_top;
    ForEachPartAfter(path, m_prefix.size(), [&](std::string_view part) { node = m_tree.Subkey(node, part); });
    if constexpr (std::is_const_v<Values>)
      m_tree.SetValues(node, values);
    else
      m_tree.SetValues(node, std::move(values));
  }

  std::vector<std::string> problems;

 private:
  RegNode* m_top;
  const std::string& m_filePath;
  std::vector<std::string> m_prefix;
  size_t m_topDepth;
  TreeBuilder m_tree;
};

// Reads a file's text and adds its keys under top as Import(top, filePath,
// Parse(text).keys) does, without the list of keys between; the file's
// bad lines go to `errors`, what Import finds is returned.
std::vector<std::string> ImportText(RegNode* top, const std::string& filePath, std::string_view text,
                                    std::vector<std::string>& errors) {
  KeyImporter importer(top, filePath);
  regfile::ParseKeys(
      text, [&](std::string_view path, std::vector<regfile::Value>& values) { importer.Key(path, values); },
      errors);
  return std::move(importer.problems);
}

}  // namespace

void ShowSettingsBox(const std::string& text) { AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION); }

void ReportRegistryProblem(const std::string& text) {
  std::fprintf(stderr, "mirt2: registry: %s\n", text.c_str());
}

RegNode* RegNode::FindSubkey(std::string_view n) const {
  auto p = SubkeyShared(n);
  return p.get();
}

std::shared_ptr<RegNode> RegNode::SubkeyShared(std::string_view n) const {
  auto it = std::lower_bound(
      subkeys.begin(), subkeys.end(), n,
      [](const std::shared_ptr<RegNode>& k, std::string_view v) { return LessNoCase(k->name, v); });
  if (it != subkeys.end() && EqualNoCase((*it)->name, n)) return *it;
  return nullptr;
}

RegNode* RegNode::AddSubkey(std::string_view n) {
  auto it = std::lower_bound(
      subkeys.begin(), subkeys.end(), n,
      [](const std::shared_ptr<RegNode>& k, std::string_view v) { return LessNoCase(k->name, v); });
  return subkeys.insert(it, MakeSubkey(this, n))->get();
}

regfile::Value* RegNode::FindValue(std::string_view n) {
  for (auto& v : values)
    if (EqualNoCase(v.name, n)) return &v;
  return nullptr;
}

size_t RegNode::Depth() const {
  size_t depth = 0;
  for (const RegNode* n = parent; n; n = n->parent) ++depth;
  return depth;
}

std::string RegNode::Path() const {
  std::vector<const RegNode*> chain;
  for (const RegNode* n = this; n; n = n->parent) chain.push_back(n);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty() || it != chain.rbegin()) path += '\\';
    path += (*it)->name;
  }
  return path;
}

namespace {
// How many RegistryWritesLater the thread holds.
thread_local int t_later = 0;
}  // namespace

RegistryStore& RegistryStore::Instance() {
  static RegistryStore store;
  return store;
}

RegistryStore::~RegistryStore() { FlushAll(); }

const char* RegistryStore::RootName(HKEY predefined) {
  if (predefined == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (predefined == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (predefined == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (predefined == HKEY_USERS) return "HKEY_USERS";
  if (predefined == HKEY_CURRENT_CONFIG) return "HKEY_CURRENT_CONFIG";
  return nullptr;
}

RegNode* RegistryStore::Root(HKEY predefined) {
  const char* name = RootName(predefined);
  if (!name) return nullptr;
  auto it = m_roots.find(name);
  if (it != m_roots.end()) return it->second->top.get();
  auto hive = std::make_unique<RegHive>();
  hive->file = JoinPath(SettingsDir(), std::string(name) + ".reg");
  hive->top = std::make_shared<RegNode>();
  hive->top->name = name;
  hive->top->hive = hive.get();
  hive->top->lastWrite = Now();
  RegHive& h = *hive;
  m_roots.emplace(name, std::move(hive));
  LoadRoot(h, name);
  if (predefined == HKEY_LOCAL_MACHINE) RefreshSerialCommKey();
  return h.top.get();
}

void RegistryStore::LoadRoot(RegHive& hive, const std::string& rootName) {
  std::string bytes;
  bool exists = false;
  errno = 0;
  if (!ReadFileBytes(hive.file, bytes, exists)) {
    const int err = errno ? errno : EACCES;
    hive.writable = false;
    hive.failure = "it could not be read: " + std::string(std::strerror(err));
    ReportRegistryProblem("cannot read " + hive.file +
                          "; its keys are not available and the file is left as it is");
    // Told on the display too, once the store is let go.
    NoteDamage("The settings file " + hive.file + " cannot be read (" + std::strerror(err) +
               "): the settings are at their defaults, and the settings of this session cannot be saved "
               "to it. The file is left as it is.");
    return;
  }
  hive.filePrefix = rootName;
  Remember(hive, std::move(bytes));
  if (!exists) return;
  const std::string& text = hive.text;
  std::vector<std::string> problems;
  auto more = ImportText(hive.top.get(), rootName, text, problems);
  problems.insert(problems.end(), more.begin(), more.end());
  // The base waits until a merge needs it (most sessions never merge).
  hive.base.clear();
  hive.baseFromText = true;
  if (problems.empty()) return;
  // Keep the damaged file beside the store before it is ever rewritten.
  std::string backup = hive.file + ".bad";
  bool saved = ReplaceFileAtomically(backup, text);
  ReportRegistryProblem(hive.file + " is damaged; the readable keys are used" +
                        (saved ? ", the original is kept as " + backup : std::string()));
  for (const auto& p : problems) ReportRegistryProblem(hive.file + ": " + p);
  // Told on the display too, once the store is let go.
  NoteDamage("The settings file " + hive.file +
             " was damaged: the settings that could not be read are reset to their defaults. " +
             (saved ? "The old file is kept as " + backup + "." : "The old file could not be kept."));
}

std::vector<std::string> RegistryStore::Import(RegNode* top, const std::string& filePath,
                                               const std::vector<regfile::Key>& keys) {
  KeyImporter importer(top, filePath);
  for (const regfile::Key& key : keys) importer.Key(key.path, key.values);
  return std::move(importer.problems);
}

std::vector<regfile::Key> RegistryStore::Export(const RegNode* top, bool includeVolatile) const {
  return ExportKeys(top, includeVolatile, false);
}

std::vector<regfile::Key> RegistryStore::ExportKeys(const RegNode* top, bool includeVolatile,
                                                    bool relative) const {
  std::vector<regfile::Key> keys;
  struct Walker {
    std::vector<regfile::Key>& keys;
    bool includeVolatile;
    bool relative;
    std::string path;  // of the node visited; each level appends its name and takes it off again
    void Visit(const RegNode* n, bool isTop) {
      if (!isTop && (n->hive || (n->isVolatile && !includeVolatile))) return;
      if (!isTop || !n->values.empty() || n->parent) keys.push_back({path, n->values});
      for (const auto& k : n->subkeys) {
        const size_t length = path.size();
        if (relative) {
          AppendRelativeName(path, k->name);
        } else {
          path += '\\';
          path += k->name;
        }
        Visit(k.get(), false);
        path.resize(length);
      }
    }
  } walker{keys, includeVolatile, relative, relative ? std::string() : top->Path()};
  walker.Visit(top, true);
  return keys;
}

LONG RegistryStore::Changed(RegNode* node) {
  node->lastWrite = Now();
  RegNode* n = node;
  while (n && !n->hive) n = n->parent;
  if (!n) return ERROR_SUCCESS;
  if (node->isVolatile && n != node) return ERROR_SUCCESS;  // volatile keys never reach the file
  n->hive->dirty = true;
  return m_batch == 0 && t_later == 0 ? Write(*n->hive) : ERROR_SUCCESS;
}

void RegistryStore::BeginLater() { ++t_later; }

void RegistryStore::EndLater() { --t_later; }

void RegistryStore::Remember(RegHive& hive, std::string bytes) {
  hive.text = std::move(bytes);
  hive.stamp = StampOf(hive.file);
}

std::vector<regfile::Key> RegistryStore::Relative(std::vector<regfile::Key>&& keys,
                                                  const std::string& prefix) const {
  std::vector<std::string> head = SplitKeyPath(prefix);
  std::vector<regfile::Key> out;
  out.reserve(keys.size());
  std::string rel;
  for (regfile::Key& key : keys)
    if (RelativeKeyPath(key.path, head, rel)) out.push_back({rel, std::move(key.values)});
  return out;
}

std::vector<regfile::Key> RegistryStore::ExportRelative(const RegNode* top) const {
  return ExportKeys(top, false, true);
}

std::string RegistryStore::FormatHive(const RegHive& hive, std::vector<regfile::Key>& base) const {
  // In one walk, what Format(Export(top, false)) writes and
  // Relative(Export(top, false), top->Path()) keeps.
  std::string text;
  text.reserve(hive.text.size() + 4096);  // the file as last read or written, give or take a change
  text += regfile::kFormatHeader;
  struct Walker {
    std::string& text;
    std::vector<regfile::Key>& base;
    std::string path;      // of the node visited, as Export writes it
    std::string relative;  // the same as Relative gives it
    void Visit(const RegNode* n, bool isTop) {
      if (!isTop && (n->hive || n->isVolatile)) return;
      if (!isTop || !n->values.empty() || n->parent) {
        regfile::AppendKey(text, path, n->values);
        base.push_back({relative, n->values});
      }
      for (const auto& k : n->subkeys) {
        const size_t length = path.size(), relativeLength = relative.size();
        path += '\\';
        path += k->name;
        AppendRelativeName(relative, k->name);
        Visit(k.get(), false);
        path.resize(length);
        relative.resize(relativeLength);
      }
    }
  } walker{text, base, hive.top->Path(), std::string()};
  walker.Visit(hive.top.get(), true);
  return text;
}

// Makes the hive's keys (volatile keys and mounted hives aside) those given.
void RegistryStore::ReplaceTree(RegNode* top, const std::vector<regfile::Key>& keys) {
  std::unordered_set<const RegNode*> wanted;  // the keys' nodes and their parents
  for (const auto& k : keys) {
    RegNode* node = top;
    for (const std::string& part : SplitKeyPath(k.path)) {
      node = node->FindSubkey(part);
      if (!node) break;
      wanted.insert(node);
    }
  }
  std::vector<RegNode*> pending{top};
  while (!pending.empty()) {
    RegNode* node = pending.back();
    pending.pop_back();
    std::vector<RegNode*> children;
    for (auto& k : node->subkeys) children.push_back(k.get());
    for (RegNode* child : children) {
      if (child->hive || child->isVolatile) continue;
      if (wanted.count(child))
        pending.push_back(child);
      else
        Detach(child);
    }
  }
  TreeBuilder tree;
  for (const regfile::Key& key : keys) {
    RegNode* node = top;
    for (const std::string& part : SplitKeyPath(key.path)) node = tree.Subkey(node, part);
    node->values = key.values;
  }
}

void RegistryStore::TakeIn(RegHive& hive, const std::string& bytes) {
  regfile::ParseResult parsed = regfile::Parse(bytes);
  std::vector<regfile::Key> disk = Relative(std::move(parsed.keys), hive.filePrefix);
  std::vector<regfile::Key> current = ExportRelative(hive.top.get());
  ReplaceTree(hive.top.get(), MergeRegistryKeys(Base(hive), current, disk));
  hive.base = std::move(disk);
  hive.baseFromText = false;
  Remember(hive, bytes);
}

const std::vector<regfile::Key>& RegistryStore::Base(RegHive& hive) {
  if (!hive.baseFromText) return hive.base;
  // LoadRoot's reading again, into a tree of its own: a root key's top
  // as it was then (no parent, nothing below), the text and the prefix
  // unchanged since (a write or a merge gives the base of its own).
  RegNode top;
  top.name = hive.top->name;
  std::vector<std::string> errors;
  ImportText(&top, hive.filePrefix, hive.text, errors);
  hive.base = ExportRelative(&top);
  hive.baseFromText = false;
  return hive.base;
}

void RegistryStore::Refresh(RegNode* node) {
  RegHive* hive = HiveOf(node);
  if (!hive || hive->dirty || !hive->writable || StampOf(hive->file) == hive->stamp) return;
  std::string bytes;
  bool exists = false;
  // A file that is gone or can not be read says nothing about the keys.
  if (ReadFileBytes(hive->file, bytes, exists) && exists) TakeIn(*hive, bytes);
}

LONG RegistryStore::Write(RegHive& hive) {
  if (!hive.dirty) return ERROR_SUCCESS;
  if (!hive.writable) return ERROR_ACCESS_DENIED;
  StoreFileLock lock(hive.file);
  std::string onDisk;
  bool exists = false;
  errno = 0;
  if (!ReadFileBytes(hive.file, onDisk, exists)) {
    int err = errno ? errno : EACCES;
    const std::string error = "cannot read " + hive.file + " before writing it: " + std::strerror(err);
    ReportRegistryProblem(error);
    NoteFailedWrite(hive, error);
    return static_cast<LONG>(Win32ErrorFromErrno(err));
  }
  if (exists && onDisk != hive.text) TakeIn(hive, onDisk);  // another process wrote it
  std::vector<regfile::Key> base;
  std::string text = FormatHive(hive, base);
  std::string error;
  int err = 0;
  if (!ReplaceFileAtomically(hive.file, text, &error, &err)) {
    ReportRegistryProblem(error);
    NoteFailedWrite(hive, error);
    return static_cast<LONG>(Win32ErrorFromErrno(err));
  }
  hive.dirty = false;
  hive.failure.clear();
  hive.filePrefix = hive.top->Path();
  hive.base = std::move(base);
  hive.baseFromText = false;
  Remember(hive, std::move(text));
  return ERROR_SUCCESS;
}

void RegistryStore::NoteFailedWrite(RegHive& hive, const std::string& error) {
  hive.failure = error;
  if (m_noticeGiven) return;
  m_noticeGiven = true;
  m_notice = error;
}

std::string RegistryStore::FlushAtEnd() {
  FlushAll();
  std::string unsaved;
  auto tell = [&unsaved](const RegHive& hive) {
    if (!hive.dirty) return;
    if (!unsaved.empty()) unsaved += "\n";
    unsaved +=
        hive.file + ": " + (hive.failure.empty() ? std::string("it could not be written") : hive.failure);
  };
  for (auto& [name, hive] : m_roots) tell(*hive);
  for (auto& hive : m_loaded) tell(*hive);
  // What the end tells replaces the session's first notice; later writes
  // of the end say nothing more.
  m_noticeGiven = true;
  m_notice.clear();
  return unsaved;
}

LONG RegistryStore::Flush(RegNode* node) {
  RegHive* hive = HiveOf(node);
  return hive ? Write(*hive) : ERROR_SUCCESS;
}

LONG RegistryStore::FlushAll() {
  LONG first = ERROR_SUCCESS;
  for (auto& [name, hive] : m_roots)
    if (LONG rc = Write(*hive); rc && !first) first = rc;
  for (auto& hive : m_loaded)
    if (LONG rc = Write(*hive); rc && !first) first = rc;
  return first;
}

LONG RegistryStore::EndBatch() {
  // A batch ended by a thread that leaves its changes for later (the keys a
  // value's write made) writes nothing either.
  if (m_batch > 0 && --m_batch == 0 && t_later == 0) return FlushAll();
  return ERROR_SUCCESS;
}

void RegistryStore::Detach(RegNode* node) {
  auto& list = node->parent->subkeys;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == node) {
      std::shared_ptr<RegNode> keep = *it;
      list.erase(it);
      MarkDeleted(keep.get());
      return;
    }
}

LONG RegistryStore::Remove(RegNode* node) {
  RegNode* parent = node->parent;
  if (!parent) return ERROR_SUCCESS;
  Detach(node);
  return Changed(parent);
}

RegHive* RegistryStore::MountHive(RegNode* parent, const std::string& name, const std::string& file,
                                  const regfile::ParseResult& parsed, std::vector<std::string>& problems) {
  auto hive = std::make_unique<RegHive>();
  hive->file = file;
  RegNode* top = parent->AddSubkey(name);
  top->hive = hive.get();
  hive->top = parent->SubkeyShared(name);
  std::string filePath = parsed.keys.empty() ? top->Path() : parsed.keys.front().path;
  problems = parsed.errors;
  auto more = Import(top, filePath, parsed.keys);
  problems.insert(problems.end(), more.begin(), more.end());
  hive->filePrefix = filePath;
  hive->base = ExportRelative(top);
  hive->text = regfile::Format(Export(top, false));
  hive->stamp = StampOf(file);
  m_loaded.push_back(std::move(hive));
  return m_loaded.back().get();
}

void RegistryStore::UnmountHive(RegNode* top) {
  Write(*top->hive);
  for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it)
    if (it->get() == top->hive) {
      top->hive = nullptr;
      std::unique_ptr<RegHive> gone = std::move(*it);
      m_loaded.erase(it);
      Detach(top);
      return;
    }
}

void RegistryStore::ShowNotice() {
  if (m_held > 0) return;
  std::string text, damaged;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    text.swap(m_notice);
    damaged.swap(m_damaged);
  }
  if (!damaged.empty()) ShowSettingsBox(damaged);
  if (!text.empty()) ShowSettingsBox(std::string(kSettingsNotSaved) + "\n" + text);
}

void RegistryStore::Reset() {
  FlushAll();
  for (auto& [name, hive] : m_roots) MarkDeleted(hive->top.get());
  for (auto& hive : m_loaded) MarkDeleted(hive->top.get());
  m_roots.clear();
  m_loaded.clear();
  m_notice.clear();
  m_damaged.clear();
  m_noticeGiven = false;
}

}  // namespace plat
