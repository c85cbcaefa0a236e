// Loading and saving projects and templates, and a new project's own values.
#include <cstdlib>
#include <cstring>
#include <string>

#include "project/environment_list.h"
#include "project/keyvalue_file.h"
#include "project/project_data.h"
#include "project/project_keys.h"
#include "project/scoped_handle.h"
#include "project/text_helpers.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/file.h"
#include "platform/sys/file_kind.h"
#include "platform/sys/message_text.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"

namespace {

constexpr const char* kProjectMagic = "MIRT-KPJ0";
constexpr const char* kTemplateMagic = "MIRT-KPT0";

void ShowError(const char* text) { MessageBox(nullptr, text, "error", MB_OK); }

// A refusal's words, then the file as the user finds it and the reason.
void ShowFileError(const char* words, const char* path, const std::string& reason) {
  const std::string text = std::string(words) + ": " + plat::AbsolutePath(path ? path : "") + ": " + reason;
  ShowError(text.c_str());
}

void ShowUnknownEnvironment(const char* name) {
  std::string text = std::string("The environment \"") + name +
                     "\" of this project is not in mirt.cfg. The project keeps this name, but it cannot be "
                     "built or set up until it names an environment of mirt.cfg.";
  ShowError(text.c_str());
}

// Leading decimal digits after an optional sign (as written with "%ld"),
// wrapping in 32 bits; none give 0.
DWORD ReadDecimal(const char* text) {
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  DWORD value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + DWORD(*text - '0');
  return negative ? DWORD(0) - value : value;
}

void ReplaceField(char*& field, HeapText& value) {
  free(field);
  field = value.release();
}

// A kernel folder names files by appending their names.
void EndWithSeparator(char*& dir) {
  size_t n = strlen(dir);
  if (n == 0 || dir[n - 1] == '/' || dir[n - 1] == '\\') return;
  char* longer = static_cast<char*>(realloc(dir, n + 2));
  if (!longer) abort();
  longer[n] = '/';
  longer[n + 1] = '\0';
  dir = longer;
}

// A list value: names separated by blanks; a name with a blank, a tab or a
// quote is in quotes, a quote inside them doubled. Values written before
// names were quoted hold no quotes and read the same way.
bool NeedsQuotes(const std::string& name) { return name.find_first_of(" \t\"") != std::string::npos; }

// The name that starts at `at` (after blanks); `at` moves past it.
std::string NextListName(const std::string& value, size_t& at) {
  std::string name;
  if (value[at] != '"') {
    size_t end = value.find(' ', at);
    if (end == std::string::npos) end = value.size();
    name = value.substr(at, end - at);
    at = end;
    return name;
  }
  for (++at; at < value.size(); ++at) {
    if (value[at] != '"') {
      name += value[at];
    } else if (at + 1 < value.size() && value[at + 1] == '"') {
      name += '"';
      ++at;
    } else {
      ++at;
      break;
    }
  }
  return name;
}

// Every non-empty name goes through the project's add operation.
void AddListValue(ProjectData& p, ProjectFileList& list, const char* value) {
  std::string names(value);
  size_t at = 0;
  while (at < names.size()) {
    if (names[at] == ' ') {
      ++at;
      continue;
    }
    std::string name = NextListName(names, at);
    if (name.empty()) continue;
    p.dirty = TRUE;
    list.Add(name.c_str());
  }
}

std::string ListValue(const ProjectFileList& list) {
  std::string value;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    std::string name = static_cast<const char*>(list.GetNext(pos));
    if (NeedsQuotes(name)) {
      value += '"';
      for (char c : name) value.append(c == '"' ? 2 : 1, c);
      value += '"';
    } else {
      value += name;
    }
    value += ' ';
  }
  return value;
}

// A value or name that holds a line break would end its line early: what
// follows it would read back as a line of its own, a key of its choice.
bool HoldsLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n"); }

// The text with its line breaks shown as "\r" and "\n".
std::string ShownWithBreaks(const char* text) {
  std::string shown;
  for (; *text; ++text) shown += *text == '\r' ? "\\r" : *text == '\n' ? "\\n" : std::string(1, *text);
  return shown;
}

// Why the project cannot be written as lines: the first value or list name
// that holds a line break; empty when none does.
std::string LineBreakProblem(const ProjectData& p, bool project) {
  for (size_t i = 0; i < kProjectKeyCount; ++i) {
    const ProjectKey& k = kProjectKeys[i];
    if (!project && k.projectOnly) continue;
    if (k.kind == ProjectKeyKind::kEnviron && HoldsLineBreak(p.EnvironmentName()))
      return std::string("the value of ") + k.key + " \"" + ShownWithBreaks(p.EnvironmentName()) +
             "\" holds a line break";
    if (k.text && HoldsLineBreak(p.*k.text))
      return std::string("the value of ") + k.key + " \"" + ShownWithBreaks(p.*k.text) +
             "\" holds a line break";
    if (!k.list) continue;
    for (POSITION pos = (p.*k.list).GetHeadPosition(); pos;) {
      const char* name = static_cast<const char*>((p.*k.list).GetNext(pos));
      if (HoldsLineBreak(name))
        return std::string("the name \"") + ShownWithBreaks(name) + "\" in " + k.key + " holds a line break";
    }
  }
  return std::string();
}

// Why the reading stopped before the end of the file: the words, then the
// file and the reason.
void ShowStop(const char* what, const char* path, KeyValueRead result) {
  switch (result) {
    case kKeyValueTooLong:
      ShowFileError((std::string(what) + " has a line that is too long").c_str(), path,
                    "a line is longer than " + std::to_string(kKeyValueMaxLength) + " bytes");
      return;
    case kKeyValueNulByte:
      ShowFileError((std::string(what) + " is not a text file").c_str(), path, "it holds a NUL byte");
      return;
    default:
      ShowFileError((std::string(what) + " could not be read").c_str(), path,
                    plat::SystemErrorText(GetLastError()));
      return;
  }
}

// Why a VERSION line names no file of this kind.
std::string WrongVersionReason(const char* value, bool project) {
  const char* wanted = project ? kProjectMagic : kTemplateMagic;
  if (strcmp(value, project ? kTemplateMagic : kProjectMagic) == 0)
    return project ? "it is a project template, not a project" : "it is a project, not a project template";
  return std::string("its version is not ") + wanted;
}

std::string FolderOf(const char* path) {
  const char* name = FileNameFromPath(path);
  return name == path ? std::string() : std::string(path, size_t(name - path - 1));
}

void TakeValue(ProjectData& p, const ProjectKey& k, HeapText& value) {
  switch (k.kind) {
    case ProjectKeyKind::kEnviron:
      break;  // handled by the project, which knows the environment list
    case ProjectKeyKind::kText:
      ReplaceField(p.*k.text, value);
      break;
    case ProjectKeyKind::kKernelDir:
      ReplaceField(p.*k.text, value);
      EndWithSeparator(p.*k.text);
      break;
    case ProjectKeyKind::kList:
      AddListValue(p, p.*k.list, value.get());
      break;
    case ProjectKeyKind::kWord:
      p.*k.word = WORD(ReadDecimal(value.get()));
      break;
    case ProjectKeyKind::kDword:
      p.*k.dword = ReadDecimal(value.get());
      break;
    case ProjectKeyKind::kCardClass:
      p.cardClass = strstr(value.get(), "TRAIL") ? kCardClassTRail : kCardClassQJ;
      break;
  }
}

void AppendValue(std::string& text, const ProjectData& p, const ProjectKey& k) {
  switch (k.kind) {
    case ProjectKeyKind::kEnviron:
      AppendKeyValueLine(text, k.key, p.EnvironmentName());
      break;
    case ProjectKeyKind::kText:
    case ProjectKeyKind::kKernelDir:
      AppendKeyValueLine(text, k.key, p.*k.text);
      break;
    case ProjectKeyKind::kList:
      AppendKeyValueLine(text, k.key, ListValue(p.*k.list).c_str());
      break;
    case ProjectKeyKind::kWord:
      AppendKeyNumberLine(text, k.key, LONG(p.*k.word));
      break;
    case ProjectKeyKind::kDword:
      AppendKeyNumberLine(text, k.key, LONG(p.*k.dword));
      break;
    case ProjectKeyKind::kCardClass:
      AppendKeyValueLine(text, k.key, p.cardClass == kCardClassTRail ? "TRAIL" : "QJX");
      break;
  }
}

}  // namespace

bool ProjectData::UseEnvironment(const char* name) {
  if (!m_environments) return true;
  if (m_environments->FindEnvironment(name, environment)) {
    m_unknownEnvironment.clear();
    return true;
  }
  // Another environment's tools would build and set this project wrongly,
  // and its name would be saved in place of the project's own.
  environment = CEnviron{};
  m_unknownEnvironment = name ? name : "";
  return false;
}

void ProjectData::ForgetEnvironment() {
  environment = CEnviron{};
  m_unknownEnvironment.clear();
}

const char* ProjectData::EnvironmentName() const {
  return m_unknownEnvironment.empty() ? environment.name : m_unknownEnvironment.c_str();
}

int ProjectData::Load(int mode) {
  const bool project = mode != kProjectTemplate;
  if (project) SetProjectDir(filePath ? FolderOf(filePath).c_str() : "");
  // A named pipe, device or folder is no project: said so, never read.
  const plat::FileKind fileKind = filePath ? plat::KindOfFile(filePath) : plat::FileKind::kMissing;
  if (fileKind == plat::FileKind::kOther || fileKind == plat::FileKind::kDirectory) {
    const std::string text = std::string(project ? "Project File" : "Project Template") +
                             " could not be opened: " + filePath + " is not a regular file";
    ShowError(text.c_str());
    return 0;
  }
  HANDLE file = filePath ? CreateFile(filePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr)
                         : INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const char* words = project ? "Project File could not be opened" : "Project Template could not be opened";
    if (filePath)
      ShowFileError(words, filePath, plat::SystemErrorText(error));
    else
      ShowError((std::string(words) + ": it has no file name").c_str());
    return 0;
  }
  ScopedHandle closer(file);
  const char* what = project ? "Project File" : "Project Template";
  const char* wrongVersion = project ? "kpj file has wrong version" : "kpt file has wrong version";
  HeapText key;
  HeapText value;
  KeyValueRead r = ReadKeyValueLine(file, key, value);
  // The VERSION line is checked wherever it stands; a file without one is
  // taken as it is.
  for (; r == kKeyValueLine; r = ReadKeyValueLine(file, key, value)) {
    if (strcmp(key.get(), "VERSION") == 0) {
      if (strcmp(value.get(), project ? kProjectMagic : kTemplateMagic) == 0) continue;
      ShowFileError(wrongVersion, filePath, WrongVersionReason(value.get(), project));
      return 0;
    }
    const ProjectKey* k = FindProjectKey(key.get());
    if (!k) continue;
    if (k->kind == ProjectKeyKind::kEnviron) {
      if (!UseEnvironment(value.get()) && project) ShowUnknownEnvironment(value.get());
    } else {
      TakeValue(*this, *k, value);
    }
  }
  if (r != kKeyValueEnd) {
    ShowStop(what, filePath, r);
    return 0;
  }
  kind = KindOfSources();
  for (size_t i = 0; i < kProjectKeyCount; ++i) {
    const ProjectKey& k = kProjectKeys[i];
    if (k.text && !(this->*k.text)) ReplaceText(this->*k.text, "");
  }
  return 1;
}

std::string ProjectData::FileText(int mode) const {
  const bool project = mode == kProjectFile;
  std::string text;
  AppendKeyValueLine(text, "VERSION", project ? kProjectMagic : kTemplateMagic);
  for (size_t i = 0; i < kProjectKeyCount; ++i) {
    const ProjectKey& k = kProjectKeys[i];
    if (project || !k.projectOnly) AppendValue(text, *this, k);
  }
  return text;
}

BOOL ProjectData::Save(int mode) {
  const bool project = mode == kProjectFile;
  std::string text = FileText(mode);
  // A value with a line break is refused: nothing is written.
  std::string why = !filePath || !*filePath ? "it has no file name" : LineBreakProblem(*this, project);
  if (why.empty() && !KeyValueTextReadable(text)) why = "a value is too long to be read back";
  if (why.empty() && plat::ReplaceFileAtomically(filePath, text, &why)) return TRUE;
  const std::string message =
      std::string(project ? "Project File could not be saved" : "Project Template could not be saved") +
      ": " + why;
  ShowError(message.c_str());
  return FALSE;
}

void ProjectData::InitNewProject(const char* baseName, const char* dir, const char* environmentName) {
  UseEnvironment(environmentName);
  std::string base(baseName ? baseName : "");
  const bool gnu = environment.settings && strcmp(environment.settings, "gnuopt.dll") == 0;
  ReplaceText(exeFile, (base + (gnu ? ".elf" : ".exe")).c_str());
  ReplaceText(insFile, (base + ".ins").c_str());
  ReplaceText(projectDir, dir);
  dirty = TRUE;
}
