// One file list of a project (sources, headers, libraries, object files):
// names in insertion order, no two naming the same file as the file system
// compares names (byte for byte; "\\" as "/"), with one cursor for the
// list's walk.
#pragma once

#include <string_view>
#include <unordered_set>

#include "platform/base/afxcoll.h"
#include "platform/base/cstring.h"
#include "platform/base/windef.h"

class ProjectFileList {
 public:
  ProjectFileList();
  ProjectFileList(const ProjectFileList&) = delete;
  ProjectFileList& operator=(const ProjectFileList&) = delete;

  // Appends a copy of the name unless an entry naming the same file is
  // there; TRUE when it was appended.
  BOOL Add(const char* name);
  // Removes the entry naming the same file; TRUE if found.
  BOOL Remove(const char* name);
  void RemoveAll();
  INT_PTR GetCount() const { return m_entries.GetCount(); }

  // The list's own walk: Begin sets the cursor to the first entry, Get gives
  // the entry at the cursor (null at the end), Next moves on.
  POSITION Begin();
  BOOL AtEnd() const { return m_cursor == nullptr; }
  const char* Get() const;
  void Next();

  // Independent walks (copies, writers) that leave the cursor alone.
  POSITION GetHeadPosition() const { return m_entries.GetHeadPosition(); }
  const CString& GetNext(POSITION& pos) const { return m_entries.GetNext(pos); }

 private:
  POSITION Find(const char* name) const;

  // An entry of the index: the name as the list holds it, and its place.
  struct Entry {
    const CString* name;
    POSITION position;
    operator std::string_view() const { return {static_cast<const char*>(*name), size_t(name->GetLength())}; }
  };
  // Names compared as the file system compares them; looked up by any text.
  struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const;
  };
  struct PathEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };

  CStringList m_entries;
  std::unordered_set<Entry, PathHash, PathEqual> m_index;
  POSITION m_cursor = nullptr;
};
