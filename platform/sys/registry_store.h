// The registry's keys in memory and their files. Used by the Reg*
// functions; every member expects the caller to hold Mutex().
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/windef.h"
#include "platform/sys/file_stamp.h"
#include "platform/sys/reg_file_format.h"

namespace plat {

struct RegHive;

struct RegNode {
  std::string name;
  RegNode* parent = nullptr;
  std::vector<regfile::Value> values;             // in the order first set
  std::vector<std::shared_ptr<RegNode>> subkeys;  // sorted by name, without case
  std::string className;
  FILETIME lastWrite{};
  bool deleted = false;
  bool isVolatile = false;
  RegHive* hive = nullptr;  // set on a root and on the top of a loaded hive

  RegNode* FindSubkey(std::string_view n) const;
  std::shared_ptr<RegNode> SubkeyShared(std::string_view n) const;
  RegNode* AddSubkey(std::string_view n);
  regfile::Value* FindValue(std::string_view n);
  std::string Path() const;  // "HKEY_CURRENT_USER\Software\..."
  size_t Depth() const;      // levels below the root key
};

// The deepest key the registry holds, counted below its root key.
constexpr size_t kMaxKeyDepth = 512;

// A file that holds one subtree: a root key, or a hive loaded with RegLoadKey.
struct RegHive {
  std::string file;
  std::shared_ptr<RegNode> top;
  bool dirty = false;
  bool writable = true;  // false when the file existed but could not be read
  // Why the hive's last write failed, or why its file could not be read at
  // the start; "" when neither.
  std::string failure;
  // The file as this process last read or wrote it: its bytes, its keys
  // (relative to top, the base of a merge), the path its keys start with,
  // and its stamp.
  std::string text;
  std::vector<regfile::Key> base;
  std::string filePrefix;
  FileStamp stamp;
  // The base is not made yet: it is what the tree was when text was read
  // into it, made again from text when a merge needs it.
  bool baseFromText = false;
};

class RegistryStore {
 public:
  static RegistryStore& Instance();
  std::recursive_mutex& Mutex() { return m_mutex; }

  // The node of a predefined key, read from its file on first use; null
  // for handles that are not a root the store keeps.
  RegNode* Root(HKEY predefined);
  static const char* RootName(HKEY predefined);

  // Records a change of the node: its time and its hive's dirty mark; the
  // hive is written at once unless writes are batched or left for later.
  // Returns the Windows error of a failed write (the change stays in memory
  // for a later one).
  LONG Changed(RegNode* node);
  // Writes one hive / every dirty hive; the error of a failed write.
  LONG Flush(RegNode* node);
  LONG FlushAll();
  void BeginBatch() { ++m_batch; }
  LONG EndBatch();
  // Changes the calling thread makes between these wait for the next write
  // of their hive.
  static void BeginLater();
  static void EndLater();
  // Takes in what other processes wrote to the node's hive file since this
  // process read or wrote it, when nothing here waits to be written.
  void Refresh(RegNode* node);

  // Removes a node (and what lies below) from the tree.
  LONG Remove(RegNode* node);
  // Takes the node out of its parent's subkeys and marks it (and all below)
  // deleted; open handles keep the node alive. Records no change.
  void Detach(RegNode* node);

  // Subtree to and from the file format. Paths in the file start with
  // the node's full path.
  std::vector<regfile::Key> Export(const RegNode* top, bool includeVolatile) const;
  // Adds the keys of a parsed file under top, whose file path is filePath
  // (the first component(s) that the keys must start with). Returns the
  // problems found.
  std::vector<std::string> Import(RegNode* top, const std::string& filePath,
                                  const std::vector<regfile::Key>& keys);

  // Hives loaded with RegLoadKey.
  RegHive* MountHive(RegNode* parent, const std::string& name, const std::string& file,
                     const regfile::ParseResult& parsed, std::vector<std::string>& problems);
  void UnmountHive(RegNode* top);

  void Reset();

  // Shows the first failed write of the session to the person, once, and
  // the settings files found damaged or unreadable; call without the store
  // locked.
  void ShowNotice();
  // At the program's end: writes what is pending and returns, for each
  // file that could not take it, a line naming the file and why; "" when
  // everything was written. A write failing after it tells nothing more.
  std::string FlushAtEnd();
  // Adds a line to the notice of damaged settings.
  void NoteDamage(const std::string& text) {
    if (!m_damaged.empty()) m_damaged += "\n";
    m_damaged += text;
  }
  // Holds back (+1) or lets go (-1) ShowNotice (RegistryNoticesLater).
  void HoldNotices(int step) { m_held += step; }

 private:
  RegistryStore() = default;
  ~RegistryStore();
  // Writes the hive under the store lock, merged with the file as it is now.
  LONG Write(RegHive& hive);
  // Merges the file's current keys (bytes) into the tree; the file's keys
  // become the new base.
  void TakeIn(RegHive& hive, const std::string& bytes);
  // The hive's base, made from its text first when it waits to be.
  const std::vector<regfile::Key>& Base(RegHive& hive);
  void Remember(RegHive& hive, std::string bytes);
  // Keeps why the hive's write failed, and the session's first failure for
  // the notice.
  void NoteFailedWrite(RegHive& hive, const std::string& error);
  // The keys whose paths start with prefix's parts, their paths made
  // relative to it; their values are taken.
  std::vector<regfile::Key> Relative(std::vector<regfile::Key>&& keys, const std::string& prefix) const;
  // Relative(Export(top, false), top->Path()), made in one walk.
  std::vector<regfile::Key> ExportRelative(const RegNode* top) const;
  std::vector<regfile::Key> ExportKeys(const RegNode* top, bool includeVolatile, bool relative) const;
  // The hive's file text, regfile::Format(Export(top, false)), and (into
  // base) its keys relative to top, from one walk of the tree.
  std::string FormatHive(const RegHive& hive, std::vector<regfile::Key>& base) const;
  void ReplaceTree(RegNode* top, const std::vector<regfile::Key>& keys);
  void LoadRoot(RegHive& hive, const std::string& rootName);

  std::recursive_mutex m_mutex;
  std::map<std::string, std::unique_ptr<RegHive>> m_roots;
  std::vector<std::unique_ptr<RegHive>> m_loaded;
  int m_batch = 0;
  // The text of the session's first failed write until it is shown.
  std::string m_notice;
  // What LoadRoot found damaged, told once the store is let go.
  std::string m_damaged;
  std::atomic<int> m_held{0};
  bool m_noticeGiven = false;
};

// Reports a problem of the store on standard error, one line.
void ReportRegistryProblem(const std::string& text);

// A box about the settings files (damaged, unreadable, not saved).
void ShowSettingsBox(const std::string& text);

}  // namespace plat
