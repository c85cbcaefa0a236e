#include "project/project_file_list.h"

#include "platform/base/charcase.h"

namespace {

// The name as CompareNoCase sees it: letters made small as the file
// names' code page has them.
std::string IndexKey(const char* name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(mirt::ToLower1252(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

ProjectFileList::ProjectFileList() : m_entries(10) {}

POSITION ProjectFileList::Find(const char* name) const {
  auto it = m_index.find(IndexKey(name));
  return it == m_index.end() ? nullptr : it->second;
}

BOOL ProjectFileList::Add(const char* name) {
  if (!name) return FALSE;
  auto [it, added] = m_index.emplace(IndexKey(name), nullptr);
  if (!added) return FALSE;
  it->second = m_entries.AddTail(CString(name));
  return TRUE;
}

BOOL ProjectFileList::Remove(const char* name) {
  POSITION at = name ? Find(name) : nullptr;
  if (!at) return FALSE;
  if (at == m_cursor) m_entries.GetNext(m_cursor);
  m_index.erase(IndexKey(name));
  m_entries.RemoveAt(at);
  return TRUE;
}

void ProjectFileList::RemoveAll() {
  m_entries.RemoveAll();
  m_index.clear();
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
