/*
 * Decides whether a source may join a project and returns the reason it may not, or an empty
 * string. SourceRefusal runs three checks and stops at the first refusal: an ARM ".s" source under
 * the Borland-style toolchain, then the source's language against the environment and the
 * project's sources, then an object-name clash with a source already in the project. Every refusal
 * comes from Refused, which quotes the source name in front of the reason.
 */
#include "app/build/source_admission.h"

#include <strings.h>

#include <string>

#include "app/build/makefile_names.h"
#include "project/project_data.h"

namespace {

// Null project texts are read as empty strings, so a project without an object suffix still gets
// compared.
const char* SourceText(const char* s) { return s ? s : ""; }

// The suffix test ignores case, so "BOOT.S" matches ".s". A name shorter than the suffix is
// rejected before the comparison, so the pointer arithmetic never goes before the start of the
// name.
bool HasSuffix(const std::string& name, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  return name.size() >= n && strcasecmp(name.c_str() + name.size() - n, suffix) == 0;
}

std::string Refused(const std::string& source, const std::string& why) {
  return "\"" + source + "\" cannot be added to the project: " + why;
}

// The Pascal compiler check comes before the empty-project check, so a Pascal source is refused
// outside the Borland-style toolchain even as the first source.
std::string KindRefusal(const ProjectData& project, const std::string& source) {
  const bool pascal = IsPascalSourceName(source);
  if (pascal && !UsesBorlandToolchain(project))
    return Refused(source, "this environment has no Pascal compiler.");
  // With no sources yet, the project's kind is not consulted at all.
  if (project.sources.GetCount() == 0) return "";
  if (pascal && project.kind != kProjectKindPascal)
    return Refused(source,
                   "the project builds C, C++ and assembler sources with make, and a Pascal source is built "
                   "only in a project of Pascal sources.");
  if (!pascal && project.kind == kProjectKindPascal)
    return Refused(source,
                   "the project builds Pascal sources, and a source of another language needs a "
                   "project of its own.");
  return "";
}

// A source whose MakefileName equals the candidate's is skipped, so adding the same file again is
// not refused as a clash with itself.
std::string ObjectRefusal(const ProjectData& project, const std::string& source) {
  const char* suffix = SourceText(project.objSuffix);
  std::string object = MakefileName(ObjectNameOf(source.c_str(), suffix));
  for (POSITION pos = project.sources.GetHeadPosition(); pos;) {
    std::string other = static_cast<const char*>(project.sources.GetNext(pos));
    if (MakefileName(other) != MakefileName(source) &&
        MakefileName(ObjectNameOf(other.c_str(), suffix)) == object)
      return Refused(source, "its object \"" + object + "\" is the object of \"" + other +
                                 "\" already. Rename one of the two.");
  }
  return "";
}

}  // namespace

// The object check runs only when the kind check passed, so at most one reason is returned.
std::string SourceRefusal(const ProjectData& project, const std::string& source) {
  if (UsesBorlandToolchain(project) && HasSuffix(source, ".s"))
    return Refused(source, "this environment has no assembler for ARM sources.");
  std::string why = KindRefusal(project, source);
  return why.empty() ? ObjectRefusal(project, source) : why;
}
