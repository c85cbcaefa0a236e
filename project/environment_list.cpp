/*
 * Owns the entries ConfigReader appends, frees their texts at destruction and finds one by exact,
 * case-sensitive name.
 */
#include "project/environment_list.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "project/config_reader.h"

CEnvironmentList::CEnvironmentList() : m_list(10) {}

CEnvironmentList::~CEnvironmentList() {
  for (POSITION pos = m_list.GetHeadPosition(); pos;) {
    CEnviron& env = m_list.GetNext(pos);
    free(env.baseMakefile);
    free(env.settings);
    free(env.defaultProject);
    free(env.name);
  }
}

void CEnvironmentList::ReadConfigFile(const char* path) { ConfigReader(m_list).Read(path); }

BOOL CEnvironmentList::FindEnvironment(const char* name, CEnviron& out) const {
  if (!name) return FALSE;
  for (POSITION pos = m_list.GetHeadPosition(); pos;) {
    const CEnviron& env = m_list.GetNext(pos);
    if (env.name && strcmp(env.name, name) == 0) {
      // Copies only the pointers, so out's texts stay owned by the list and must not be freed.
      out = env;
      return TRUE;
    }
  }
  return FALSE;
}
