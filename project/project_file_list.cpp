/*
 * Keeps a file list as a CStringList in insertion order, plus a hash set that indexes each entry
 * by name so Add and Remove find a name without walking the list. Index entries point at the
 * strings the list holds, so every change must update both together.
 */
#include "project/project_file_list.h"

#include "platform/sys/path.h"

// FNV-1a over the bytes as SameFilePath sees them: "\\" counts as "/".
size_t ProjectFileList::PathHash::operator()(std::string_view name) const {
  // Folding "\\" to "/" before hashing gives "a\\b" and "a/b" one hash, which PathEqual needs,
  // since SameFilePath calls them equal.
  size_t hash = 14695981039346656037ull;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c == '\\' ? '/' : c)) * 1099511628211ull;
  return hash;
}

bool ProjectFileList::PathEqual::operator()(std::string_view a, std::string_view b) const {
  return plat::SameFilePath(a, b);
}

ProjectFileList::ProjectFileList() : m_entries(10) {}

POSITION ProjectFileList::Find(const char* name) const {
  auto it = m_index.find(std::string_view(name));
  return it == m_index.end() ? nullptr : it->position;
}

BOOL ProjectFileList::Add(const char* name) {
  if (!name || m_index.find(std::string_view(name)) != m_index.end()) return FALSE;
  POSITION at = m_entries.AddTail(CString(name));
  m_index.insert(Entry{&m_entries.GetAt(at), at});
  return TRUE;
}

BOOL ProjectFileList::Remove(const char* name) {
  auto it = name ? m_index.find(std::string_view(name)) : m_index.end();
  if (it == m_index.end()) return FALSE;
  POSITION at = it->position;
  // Stepping the cursor first keeps a walk in progress going: otherwise it would sit on the freed
  // position.
  if (at == m_cursor) m_entries.GetNext(m_cursor);
  m_index.erase(it);
  m_entries.RemoveAt(at);
  return TRUE;
}

void ProjectFileList::RemoveAll() {
  m_index.clear();
  m_entries.RemoveAll();
  m_cursor = nullptr;
}

POSITION ProjectFileList::Begin() {
  m_cursor = m_entries.GetHeadPosition();
  return m_cursor;
}

const char* ProjectFileList::Get() const {
  return m_cursor ? static_cast<const char*>(m_entries.GetAt(m_cursor)) : nullptr;
}

void ProjectFileList::Next() {
  if (m_cursor) m_entries.GetNext(m_cursor);
}
