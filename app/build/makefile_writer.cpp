#include "app/build/makefile_writer.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "project/project_data.h"
#include "app/build/borland_names.h"
#include "app/build/makefile_host.h"
#include "app/build/make_words.h"
#include "app/build/makefile_names.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/environment.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/sys/regular_file.h"

namespace {

const char* TextOrEmpty(const char* s) { return s ? s : ""; }

// Text-mode output: every line end becomes CR LF.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

void Fail(const char* text) { MessageBox(nullptr, text, "MIRT Error", MB_OK); }

// Replaces the file's text; on failure *why names the file where the user
// finds it and the system's reason.
bool WriteFileSaying(const std::string& path, std::string_view bytes, std::string* why) {
  int error = 0;
  if (plat::ReplaceFileAtomically(path, bytes, nullptr, &error)) return true;
  *why = plat::AbsolutePath(path) + ": " + std::strerror(error);
  return false;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string* why) {
  return WriteFileSaying(path, WithCrLf(text), why);
}

// A failure's box: the words of the failure, then the file and the reason.
void FailWriting(const char* text, const std::string& why) { Fail((std::string(text) + "\n" + why).c_str()); }

std::string Entries(const ProjectFileList& list, const char* format) {
  std::string out;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const char* name = list.GetNext(pos);
    out += std::string(format, std::strcspn(format, "%")) + name + (std::strstr(format, "%s") + 2);
  }
  return out;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  return plat::ReadRegularFile(path, plat::kNamedFileLimit, &out).ok;
}

}  // namespace

CMakefileWriter::CMakefileWriter(const ProjectData& project, CMakefileHost& host)
    : m_project(project), m_host(host), m_installDir(plat::ProgramDir()) {}

void CMakefileWriter::WriteMakefile(LPCSTR makefilePath) {
  if (UsesBorlandToolchain(m_project)) {
    if (WriteBorland(makefilePath)) CommonTail(false);
  } else if (WriteGnu()) {
    CommonTail(true);
  }
}

std::string CMakefileWriter::SourceObjects() const {
  std::string out;
  for (POSITION pos = m_project.sources.GetHeadPosition(); pos;)
    out += ObjectNameOf(m_project.sources.GetNext(pos), m_project.objSuffix) + " ";
  return out;
}

namespace {

// Names in rules: plain ones as they are, the others through a variable
// of their own, whose value make reads as one file name.
class RuleNames {
 public:
  std::string Ref(const std::string& name, MakeNameUse use) {
    if (IsPlainMakeName(name)) return name;
    std::string var = "NAME_" + std::to_string(++m_count);
    m_lines += var + " := " + MakeNameValue(name, use) + "\n";
    return "$(" + var + ")";
  }
  const std::string& Lines() const { return m_lines; }

 private:
  int m_count = 0;
  std::string m_lines;
};

// The linker's search switch for each library folder (LIBDIRS, separated
// by ";"), each one shell word after a blank.
std::string LibraryFolderWords(const char* libDirs) {
  std::string all = TextOrEmpty(libDirs), out;
  for (size_t start = 0; start <= all.size();) {
    size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    if (end > start) out += " -L" + ShellWord(MakefileName(all.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

// Recipe words for a list of names, each followed by a blank.
std::string RecipeWords(const std::vector<std::string>& names, const char* prefix = "") {
  std::string out;
  for (const std::string& name : names) out += prefix + RecipeText(ShellWord(name)) + " ";
  return out;
}

// Every rule of the makefile is its own: make's built-in rules would hand
// a name to the shell unquoted (a missing source "a$(b" without an
// extension reached /bin/sh through "%: %.o").
constexpr const char* kNoBuiltInRules = "MAKEFLAGS += --no-builtin-rules\n.SUFFIXES:\n";

std::vector<std::string> NamesOf(const ProjectFileList& list) {
  std::vector<std::string> names;
  for (POSITION pos = list.GetHeadPosition(); pos;)
    names.push_back(MakefileName(static_cast<const char*>(list.GetNext(pos))));
  return names;
}

std::string ExtensionOf(const std::string& source) {
  size_t dot = source.rfind('.');
  return dot == std::string::npos || source.find('/', dot) != std::string::npos ? "" : source.substr(dot);
}

bool IsCxxSource(const std::string& source) {
  std::string ext = ExtensionOf(source);
  for (const char* cxx : {".cpp", ".cc", ".cxx", ".C", ".c++"})
    if (ext == cxx) return true;
  return false;
}

// True when the source goes to the assembler, which writes no dependency
// file.
bool IsAssemblerSource(const std::string& source) {
  std::string ext = ExtensionOf(source);
  return ext == ".s" || strcasecmp(ext.c_str(), ".asm") == 0;
}

// The sources the GNU makefile compiles: a Pascal source is the Pascal
// compiler's, never gcc's.
std::vector<std::string> CompiledSourcesOf(const ProjectData& project) {
  std::vector<std::string> sources;
  for (const std::string& source : NamesOf(project.sources))
    if (!IsPascalSourceName(source)) sources.push_back(source);
  return sources;
}

// The tool and flags by the source's extension, as make's built-in rules
// choose them; the names quoted for the shell. The compilers also write
// the object's dependency file: every header it read is a prerequisite on
// the next run. ".asm" goes to the assembler as ".s" does.
std::string CompileRecipe(const std::string& source, const std::string& object) {
  std::string in = RecipeText(ShellWord(source)), out = RecipeText(ShellWord(object));
  std::string deps = " -MMD -MP -MF " + RecipeText(ShellWord(DependencyNameOf(object)));
  std::string ext = ExtensionOf(source);
  if (IsAssemblerSource(source)) return "$(AS) $(ASFLAGS) -o " + out + " " + in;
  if (ext == ".S") return "$(CC) $(ASFLAGS) -c -o " + out + " " + in + deps;
  if (IsCxxSource(source)) return "$(CXX) $(CXXFLAGS) -c -o " + out + " " + in + deps;
  return "$(CC) $(CFLAGS) -c -o " + out + " " + in + deps;
}

bool HasCxxSource(const std::vector<std::string>& sources) {
  for (const std::string& source : sources)
    if (IsCxxSource(source)) return true;
  return false;
}

// The board environments link with CC (their LINK is the bare linker,
// which takes no gcc options); the host links with LINK.
const char* LinkingTool(const ProjectData& project) {
  return UsesHostToolchain(project) ? "$(LINK)" : "$(CC)";
}

// The host's LINK: the linker named, or the C compiler; a program with C++
// sources whose LINK is the C compiler links by its C++ twin, which brings
// the C++ library.
std::string HostLinker(const ProjectData& project, const std::vector<std::string>& sources) {
  std::string linker = TextOrEmpty(project.linker), cc = TextOrEmpty(project.compiler);
  if (linker.empty()) linker = cc;
  if (linker == cc && HasCxxSource(sources)) return CxxCompilerOf(project);
  return linker;
}

// The library words of the link, which stand after the objects: "-lNAME"
// for a bare name ("m", "lua5.3"), "-l:FILE" for a library's file found in
// the library folders, the path itself for one named with its folder; then
// the archives the project lists among its objects.
std::string LibraryWords(const ProjectData& project) {
  std::string out;
  for (const std::string& lib : NamesOf(project.libs)) {
    const char* prefix = lib.find('/') != std::string::npos ? "" : IsLibraryFileName(lib) ? "-l:" : "-l";
    out += prefix + RecipeText(ShellWord(lib)) + " ";
  }
  for (const std::string& object : NamesOf(project.objs))
    if (IsArchiveName(object)) out += RecipeText(ShellWord(object)) + " ";
  return out;
}

std::vector<std::string> PrebuiltObjectsOf(const ProjectData& project) {
  std::vector<std::string> objects;
  for (const std::string& object : NamesOf(project.objs))
    if (!IsArchiveName(object)) objects.push_back(object);
  return objects;
}

std::string FolderOf(const std::string& name) {
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? "" : name.substr(0, slash);
}

// Writes the file only when its text differs, so that its time tells when
// the text last changed.
bool WriteWhenChanged(const std::string& path, const std::string& text, std::string* why) {
  std::string old;
  if (ReadWholeFile(path, old) && old == text) return true;
  return WriteFileSaying(path, text, why);
}

}  // namespace

CMakefileWriter::GnuLines CMakefileWriter::GnuVariableLines() const {
  const ProjectData& p = m_project;
  auto tool = [&p](const std::string& name) {
    return AssignedText(ShellWord(GnuToolPath(p.toolDir, name))) + "\n";
  };
  GnuLines l;
  l.cc = "CC = " + tool(TextOrEmpty(p.compiler));
  l.cxx = "CXX = " + tool(CxxCompilerOf(p));
  l.link =
      "LINK = " + tool(UsesHostToolchain(p) ? HostLinker(p, CompiledSourcesOf(p)) : TextOrEmpty(p.linker));
  l.as = "AS = " + tool(TextOrEmpty(p.assembler));
  l.cFlags = "CFLAGS = " + AssignedText(TextOrEmpty(p.cFlags)) + "\n";
  l.cxxFlags = "CXXFLAGS = " + AssignedText(CxxFlagsOf(p)) + "\n";
  l.exe = "EXE = " + AssignedText(ShellWord(MakefileName(TextOrEmpty(p.exeFile)))) + "\n";
  l.asFlags = "ASFLAGS = " + AssignedText(TextOrEmpty(p.asmFlags)) + "\n";
  l.lFlags =
      "LFLAGS = " + AssignedText(JoinLinkerOptions(p.linkFlags) + LibraryFolderWords(p.libDirs)) + "\n";
  l.libs = "LIBS = " + AssignedText(LibraryWords(p)) + "\n";
  l.objs = "OBJS = " + AssignedText(RecipeWords(PrebuiltObjectsOf(p))) + "\n";
  return l;
}

std::string CMakefileWriter::CompileFlagsText() const {
  GnuLines l = GnuVariableLines();
  return l.cc + l.cxx + l.as + l.cFlags + l.cxxFlags + l.asFlags;
}

std::string CMakefileWriter::LinkFlagsText() const {
  GnuLines l = GnuVariableLines();
  return l.cc + l.link + l.exe + l.lFlags + l.libs + l.objs;
}

std::string CMakefileWriter::GnuMakefileText() const {
  const ProjectData& p = m_project;
  GnuLines l = GnuVariableLines();
  std::string exe = MakefileName(TextOrEmpty(p.exeFile));
  RuleNames names;
  std::vector<std::string> sources = CompiledSourcesOf(p);
  std::vector<std::string> objects = GnuObjectNames(sources, p.objSuffix), made = objects;
  std::string objectRefs, dependencyRefs;
  for (size_t i = 0; i < objects.size(); ++i) {
    objectRefs += names.Ref(objects[i], MakeNameUse::kPrerequisite) + " ";
    if (!IsAssemblerSource(sources[i])) {
      made.push_back(DependencyNameOf(objects[i]));
      dependencyRefs += " " + names.Ref(made.back(), MakeNameUse::kPrerequisite);
    }
  }
  for (const std::string& object : PrebuiltObjectsOf(p))
    objectRefs += names.Ref(object, MakeNameUse::kPrerequisite) + " ";
  std::string rules;
  rules += names.Ref(exe, MakeNameUse::kTarget) + ": " + objectRefs + kLinkFlagsFile + "\n";
  rules += "\t" + std::string(LinkingTool(p)) + " $(LFLAGS) $(OBJS) " + RecipeWords(objects) +
           "$(LIBS) -o $(EXE)\n";
  rules += "\n\n";
  for (size_t i = 0; i < sources.size(); ++i) {
    rules += names.Ref(objects[i], MakeNameUse::kTarget) + ": " +
             names.Ref(sources[i], MakeNameUse::kPrerequisite) + " " + kCompileFlagsFile + "\n";
    std::string folder = FolderOf(objects[i]);
    if (folder == kOutsideObjectFolder || folder.rfind(std::string(kOutsideObjectFolder) + "/", 0) == 0)
      rules += "\tmkdir -p " + RecipeText(ShellWord(folder)) + "\n";
    rules += "\t" + CompileRecipe(sources[i], objects[i]) + "\n\n";
  }
  if (!dependencyRefs.empty()) rules += "-include" + dependencyRefs + "\n\n";
  // Clean removes what the rules make, nothing the user put there.
  rules += "\nclean:\n";
  if (!made.empty()) rules += "\trm -f " + RecipeWords(made) + "\n";
  rules += "\trm -f " + RecipeText(ShellWord(exe)) + "\n\n";
  rules += "rebuild: clean " + names.Ref(exe, MakeNameUse::kPrerequisite) + "\n\n";
  std::string m =
      l.cc + l.cxx + l.link + l.as + l.cFlags + l.cxxFlags + l.exe + l.asFlags + l.lFlags + l.libs + l.objs;
  return kNoBuiltInRules + m + names.Lines() + "\n\n" + rules;
}

std::string CMakefileWriter::ObjectsFileText() const {
  return Entries(m_project.objs, "%s ") + SourceObjects() + "\n";
}

std::string CMakefileWriter::BorlandMakefileHead() const {
  const ProjectData& p = m_project;
  std::string m;
  auto line = [&m](const char* key, const char* value) {
    m += std::string(key) + " = " + TextOrEmpty(value) + "\n";
  };
  line("CC", p.compiler);
  line("LINK", p.linker);
  line("ASM", p.assembler);
  line("PASC", p.pascalCompiler);
  line("CFLAGS", p.cFlags);
  line("LINKFLAGS", p.linkFlags);
  line("ASMFLAGS", p.asmFlags);
  line("PASFLAGS", p.pasFlags);
  line("OBJSUFFIX", p.objSuffix);
  line("EXE", p.exeFile);
  line("INCDIRS", p.incDirs);
  line("LIBDIRS", p.libDirs);
  m += "LIBS = " + Entries(p.libs, "%s ") + "\n";
  m += "OBJS = " + Entries(p.objs, "%s ") + SourceObjects() + "\n";
  m += "\n\n";
  return m;
}

bool CMakefileWriter::WriteGnu() {
  std::string why;
  if (!WriteTextFile("Makefile", GnuMakefileText(), &why) ||
      !WriteWhenChanged(kCompileFlagsFile, CompileFlagsText(), &why) ||
      !WriteWhenChanged(kLinkFlagsFile, LinkFlagsText(), &why)) {
    FailWriting("cannot create make file - maybe directory is read-only?", why);
    return false;
  }
  return true;
}

std::string CMakefileWriter::BorlandNameRefusal() const {
  const ProjectData& p = m_project;
  std::string problem = BorlandNameProblem(TextOrEmpty(p.exeFile), BackslashIn::kStoredEntry);
  if (!problem.empty()) return BorlandNameMessage(RefusedName::kProgram, TextOrEmpty(p.exeFile), problem);
  for (const ProjectFileList* list : {&p.libs, &p.objs, &p.sources})
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      const char* name = list->GetNext(pos);
      problem = BorlandNameProblem(name, BackslashIn::kStoredEntry);
      if (!problem.empty()) return BorlandNameMessage(RefusedName::kFile, name, problem);
    }
  return "";
}

bool CMakefileWriter::WriteBorland(LPCSTR makefilePath) {
  const char* base = m_project.environment.baseMakefile;
  if (!base || !*base) {
    Fail("No base makefile specified");
    return false;
  }
  // A name these files cannot carry leaves both unwritten.
  std::string refusal = BorlandNameRefusal();
  if (!refusal.empty()) {
    Fail(refusal.c_str());
    return false;
  }
  std::string why;
  if (!WriteTextFile("objects", ObjectsFileText(), &why)) {
    FailWriting("Cannot create file (objects) - maybe directory is read-only?", why);
    return false;
  }
  m_host.SaveModifiedDocuments();
  std::string head = BorlandMakefileHead();
  std::string path = TextOrEmpty(makefilePath);
  std::string baseText;
  bool haveBase = ReadWholeFile(m_installDir + "/" + base, baseText);
  if (!WriteTextFile(path, haveBase ? head + baseText : head, &why)) {
    FailWriting("cannot create make file (.mak) - maybe directory is read-only?", why);
    return false;
  }
  if (!haveBase) {
    std::string text = "Cannot open base make file (" + m_installDir + "/" + base + ")";
    Fail(text.c_str());
    return false;
  }
  return true;
}

void CMakefileWriter::CommonTail(bool saveDocuments) {
  if (saveDocuments) m_host.SaveModifiedDocuments();
  m_host.ClearBuildPane();
  PutToolDirOnPath(m_project.toolDir);
}

void PutToolDirOnPath(const char* toolDir) {
  std::string dir = plat::NormalizeSeparators(TextOrEmpty(toolDir));
  DWORD size = GetEnvironmentVariable("PATH", nullptr, 0);
  std::string path(size, '\0');
  if (size) path.resize(GetEnvironmentVariable("PATH", path.data(), size));
  // An entry of its own, not a part of another ("/opt/bc" is not in "/opt/bc5/bin").
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, dir) == 0) return;
    start = end + 1;
  }
  SetEnvironmentVariable("PATH", (dir + ":" + path).c_str());
}
