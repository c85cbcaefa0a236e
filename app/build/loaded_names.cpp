#include "app/build/loaded_names.h"

#include <vector>

#include "app/build/make_words.h"
#include "project/project_data.h"

std::string RefuseUnusableLoadedNames(ProjectData& project) {
  std::string message;
  for (ProjectFileList* list : {&project.sources, &project.headers, &project.libs, &project.objs}) {
    std::vector<std::string> refused;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      const std::string name = static_cast<const char*>(list->GetNext(pos));
      // A backslash in a stored name is a folder separator: only what make
      // cannot hold or reads as an archive member is refused.
      if (UnusableMakeCharacter(name) || EndsAsArchiveMember(name)) refused.push_back(name);
    }
    for (const std::string& name : refused) {
      list->Remove(name.c_str());
      message += UnusableNameMessage(name) + "\n";
    }
  }
  if (message.empty()) return message;
  return message + "Such a file is left out of the project; the rest of the project is loaded.";
}
