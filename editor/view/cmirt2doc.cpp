/*
 * Keeps one source file's EditBuffer as a document and ties its breakpoint marks to the program's
 * breakpoint list and to a debug session. Opening loads the file, picks the language section by
 * extension and adds the document to a process-wide open list; closing and destruction take it
 * out. Marks are flags on the lines. FollowBreakpointMarks reports their line numbers each time
 * the buffer's line-list change count moves. Before a save, a close or a discard of edits, the
 * list gets the lines the marks have in the file on disk, mapped through saved_line_map.
 */
#include "editor/view/cmirt2doc.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <numeric>
#include <string>
#include <string_view>

#include "editor/view/saved_line_map.h"
#include "editor/view/cmirt2view.h"
#include "editor/view/source_file_error.h"
#include "editor/view/sourcedebugport.h"
#include "platform/sys/errno_map.h"
#include "platform/sys/file_kind.h"
#include "platform/sys/path.h"

IMPLEMENT_DYNCREATE(CMirt2Doc, CDocument)

namespace {
// Created on first use and shared by every document; entries are added on new or open and removed
// on close or destruction.
std::vector<CMirt2Doc*>& OpenList() {
  static std::vector<CMirt2Doc*> list;
  return list;
}

// Language sections by the end of the path, compared without case.
struct LanguageByExtension {
  const char* ending;
  const char* section;
};
// Searched in order and the first ending that matches wins; each ending starts with a dot, so
// "x.ins" does not match ".s".
constexpr LanguageByExtension kLanguages[] = {
    {".c", "Editor\\C Files"},     {".h", "Editor\\C Files"},     {".cpp", "Editor\\C Files"},
    {".ins", "Editor\\INS Files"}, {".pas", "Editor\\PAS Files"}, {".asm", "Editor\\ASM Files"},
    {".s", "Editor\\S Files"},
};
constexpr const char* kNewDocumentSection = "Editor\\Default Files";

// Appends the whole file to bytes in 64 KiB reads; false when the file cannot be opened or a read
// error ends the loop, and bytes may then hold only part of it.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char block[1 << 16];
  for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, n);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

// The title ends with the mark exactly while the text is modified.
void MarkTitle(CDocument* doc, BOOL marked) {
  if (doc == nullptr) return;
  const CString name = doc->GetNameInTitle();
  doc->SetTitle(marked ? name + kModifiedTitleMark : name);
}
}  // namespace

CMirt2Doc::CMirt2Doc() {
  m_editBuffer.SetLineWatcher(this);
  m_editBuffer.SetDocument(this);
  // The hook is a static of EditBuffer, so every document's constructor sets the same function for
  // all buffers.
  EditBuffer::s_pfnMarkTitle = MarkTitle;
}

CMirt2Doc::~CMirt2Doc() { RemoveFromOpenList(); }

// Only views that are LineWatchers are told; the dynamic_cast skips the others.
void CMirt2Doc::LineLeaving(const EditLine* line, EditLine* heir) {
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    if (auto* keeper = dynamic_cast<LineWatcher*>(GetNextView(pos))) keeper->LineLeaving(line, heir);
  }
}

const std::vector<CMirt2Doc*>& CMirt2Doc::OpenDocuments() { return OpenList(); }

bool CMirt2Doc::IsOpen(const CMirt2Doc* doc) {
  const auto& list = OpenList();
  return std::find(list.begin(), list.end(), doc) != list.end();
}

bool CMirt2Doc::ForEachStillOpen(const std::function<bool(CMirt2Doc&)>& fn) {
  // A copy, so fn may open or close documents; IsOpen then skips any document closed since the
  // copy was taken.
  const std::vector<CMirt2Doc*> docs = OpenList();
  for (CMirt2Doc* doc : docs)
    if (IsOpen(doc) && !fn(*doc)) return false;
  return true;
}

void CMirt2Doc::AddToOpenList() {
  auto& list = OpenList();
  // No duplicates: a document added twice stays listed once, and one erase in RemoveFromOpenList
  // takes it out.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void CMirt2Doc::RemoveFromOpenList() {
  auto& list = OpenList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Example: "Src\Main.CPP" lowers to "src\main.cpp", which ends in ".cpp" and gives "Editor\C
// Files"; "notes.txt" gives an empty section.
CString CMirt2Doc::SectionForPath(const CString& path) {
  CString lower = path;
  lower.MakeLower();
  for (const auto& language : kLanguages) {
    CString ending(language.ending);
    if (lower.GetLength() >= ending.GetLength() && lower.Right(ending.GetLength()) == ending) {
      return CString(language.section);
    }
  }
  return CString();
}

// Empty: the text is read by LoadSourceFile and written by the buffer's SaveFile, never through
// the archive.
void CMirt2Doc::Serialize(CArchive&) {}

BOOL CMirt2Doc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  m_editBuffer.SetSection(kNewDocumentSection);
  m_editBuffer.LoadLanguageSettings();
  TakeLinesAsCounted();
  AddToOpenList();
  return TRUE;
}

BOOL CMirt2Doc::OnOpenDocument(LPCSTR path) {
  BOOL loaded = LoadSourceFile(path);
  // Listed even when loading fails, so a failed document stays in the list until it is closed.
  AddToOpenList();
  if (!loaded) ReportSourceFileError(path, m_nLoadError);
  return loaded;
}

BOOL CMirt2Doc::LoadSourceFile(LPCSTR pathIn) {
  CString path(pathIn);
  // "c:file" means the file in the drive's root.
  if (path.GetLength() >= 2 && path[1] == ':' &&
      (path.GetLength() == 2 || (path[2] != '\\' && path[2] != '/'))) {
    // Example: "d:main.c" becomes "d:\main.c", and "c:" alone becomes "c:\".
    path = path.Left(2) + "\\" + path.Mid(2);
  }
  std::string native = plat::NormalizeSeparators(static_cast<LPCSTR>(path));
  m_nLoadError = 0;
  // Only a regular file is read: a named pipe or a device would hold the
  // load for ever.
  const plat::FileKind kind = plat::KindOfFile(native);
  if (kind == plat::FileKind::kDirectory || kind == plat::FileKind::kOther) {
    m_nLoadError = ERROR_ACCESS_DENIED;
    return FALSE;
  }
  // Opened only to learn why the file cannot be read: errno is mapped to a Windows error code for
  // the report.
  std::FILE* probe = std::fopen(native.c_str(), "r");
  if (probe == nullptr) {
    m_nLoadError = static_cast<int>(plat::Win32ErrorFromErrno(errno));
    return FALSE;
  }
  std::fclose(probe);
  CString title(plat::FileNamePart(native).c_str());
  SetTitle(title);
  // The path keeps the drive fix but not the native separators, and this is the name the
  // breakpoint list and the debug port are given.
  m_strPathName = path;
  m_editBuffer.SetSection(SectionForPath(path));
  m_editBuffer.LoadLanguageSettings();
  // Views drop their remembered top and caret lines before the buffer loads the new text.
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
    if (auto* view = dynamic_cast<CMirt2View*>(GetNextView(pos))) view->ForgetLines();
  // 0 on success; otherwise the editor or Windows code that GetLoadError returns.
  m_nLoadError = m_editBuffer.LoadFile(path);
  TakeLinesAsCounted();
  return m_nLoadError == 0;
}

// With no marks and the seen count equal to the buffer's, FollowBreakpointMarks reports nothing
// until the lines change and a mark is noted.
void CMirt2Doc::TakeLinesAsCounted() {
  m_nLineChangesSeen = m_editBuffer.LineListChanges();
  m_bBreakpointMarks = false;
  m_savedMarks.clear();
}

void CMirt2Doc::FollowBreakpointMarks() {
  const unsigned changes = m_editBuffer.LineListChanges();
  // The count is taken before the other checks, so line changes made while no mark exists are used
  // up and never reported later.
  if (changes == m_nLineChangesSeen) return;
  m_nLineChangesSeen = changes;
  if (!m_bBreakpointMarks || g_pSourceBreakpoints == nullptr || m_strPathName.IsEmpty()) return;
  const std::vector<int> lines = MarkedLines();
  // Once every mark is gone, later line changes skip the scan until a mark is noted again.
  m_bBreakpointMarks = !lines.empty();
  ReportBreakpointLines(lines);
}

void CMirt2Doc::MoveBreakpointMark(int from, int to) {
  if (EditLine* line = m_editBuffer.GetLine(from)) line->flags &= ~LINE_BREAKPOINT;
  EditLine* target = to > 0 ? m_editBuffer.GetLine(to) : nullptr;
  if (target != nullptr) target->flags |= LINE_BREAKPOINT;
  // A move to 0, or to a line past the end, clears the mark, and the saved marks drop that line
  // too.
  NoteBreakpointMark();
  if (target == nullptr) NoteBreakpointCleared(from);
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
    if (CView* view = GetNextView(pos)) view->Invalidate(FALSE);
}

std::vector<int> CMirt2Doc::MarkedLines() {
  std::vector<int> lines;
  int n = 0;
  // Numbers are counted from 1 while walking the list; lineNumber is not read.
  for (EditLine* line = m_editBuffer.GetLine(1); line != nullptr; line = line->next()) {
    ++n;
    if (line->flags & LINE_BREAKPOINT) lines.push_back(n);
  }
  return lines;
}

std::vector<std::string_view> CMirt2Doc::CurrentLines() {
  std::vector<std::string_view> current;
  for (EditLine* line = m_editBuffer.GetLine(1); line != nullptr; line = line->next()) {
    const char* text = line->text;
    // The views point into the line texts and stay valid only while the lines are unchanged.
    current.emplace_back(text != nullptr ? text : "", static_cast<size_t>(m_editBuffer.ContentLength(line)));
  }
  return current;
}

void CMirt2Doc::NoteBreakpointMark() {
  m_bBreakpointMarks = true;
  // While the text is unmodified its line numbers are the file's, so the marks are taken as the
  // saved ones.
  if (!m_editBuffer.IsModified()) m_savedMarks = MarkedLines();
}

void CMirt2Doc::NoteBreakpointCleared(int n) {
  // An unmodified text needs nothing here, because NoteBreakpointMark has already taken the marks.
  // Otherwise line n is mapped to its line in the file and that saved mark is removed, so
  // SavedBreakpointLines does not bring it back as a mark on a deleted line.
  if (!m_editBuffer.IsModified() || m_savedMarks.empty()) return;
  std::string bytes;
  if (!ReadWholeFile(plat::NormalizeSeparators(static_cast<LPCSTR>(m_strPathName)), bytes)) return;
  const std::vector<int> onDisk = MapLinesToSaved(SplitSavedLines(bytes), CurrentLines(), {n});
  // A line the edits inserted has no line in the file (0 or less) and so no saved mark to remove.
  if (onDisk.empty() || onDisk.front() <= 0) return;
  m_savedMarks.erase(std::remove(m_savedMarks.begin(), m_savedMarks.end(), onDisk.front()),
                     m_savedMarks.end());
}

std::vector<int> CMirt2Doc::SavedBreakpointLines() {
  const std::vector<int> marked = MarkedLines();
  // With no mark of either kind, the empty list is returned without reading the file.
  if (marked.empty() && m_savedMarks.empty()) return marked;
  std::string bytes;
  // A file that cannot be read tells nothing of its lines: the marks keep theirs.
  if (!ReadWholeFile(plat::NormalizeSeparators(static_cast<LPCSTR>(m_strPathName)), bytes)) return marked;
  const std::vector<std::string_view> saved = SplitSavedLines(bytes);
  const std::vector<std::string_view> current = CurrentLines();
  // Every line's line in the file, mapped once.
  std::vector<int> all(current.size());
  std::iota(all.begin(), all.end(), 1);
  const std::vector<int> savedLineOf = MapLinesToSaved(saved, current, all);
  std::vector<int> onDisk;
  for (int line : marked)
    if (line > 0 && static_cast<size_t>(line) <= savedLineOf.size() && savedLineOf[line - 1] > 0)
      onDisk.push_back(savedLineOf[line - 1]);
  // A mark whose line the edits deleted: no line of the text now is that
  // line of the file, which still has it.
  if (!m_savedMarks.empty()) {
    // Indexed by file line from 1, hence one slot more than the file has lines; a file line that
    // no current line maps to was deleted by the edits.
    std::vector<bool> kept(saved.size() + 1, false);
    for (int line : savedLineOf)
      if (line > 0 && static_cast<size_t>(line) < kept.size()) kept[static_cast<size_t>(line)] = true;
    for (int line : m_savedMarks)
      if (line > 0 && static_cast<size_t>(line) < kept.size() && !kept[static_cast<size_t>(line)])
        onDisk.push_back(line);
  }
  // The list takes the lines ascending, with no line twice.
  std::sort(onDisk.begin(), onDisk.end());
  onDisk.erase(std::unique(onDisk.begin(), onDisk.end()), onDisk.end());
  return onDisk;
}

void CMirt2Doc::ListBreakpointsAsSaved() {
  if (!m_editBuffer.IsModified() || g_pSourceBreakpoints == nullptr || m_strPathName.IsEmpty()) return;
  // Brings the change count and m_bBreakpointMarks up to date first, so the report by current
  // lines comes before the one by saved lines.
  FollowBreakpointMarks();
  if (m_bBreakpointMarks || !m_savedMarks.empty()) ReportBreakpointLines(SavedBreakpointLines());
}

SourceLineMoves CMirt2Doc::ReportBreakpointLines(const std::vector<int>& lines) {
  // The list answers with the lines it moved, cleared and set; the session gets the same changes
  // in that order: moves, then clears, then sets.
  const SourceLineMoves moves = g_pSourceBreakpoints->FollowLines(m_strPathName, lines);
  // A session has the same breakpoints as the list.
  if (g_pSourceDebugPort != nullptr) {
    for (const auto& [from, to] : moves.moved)
      g_pSourceDebugPort->MoveLineBreakpoint(m_strPathName, from, to);
    for (int line : moves.cleared) g_pSourceDebugPort->SetLineBreakpoint(m_strPathName, line, FALSE);
    for (int line : moves.set) g_pSourceDebugPort->SetLineBreakpoint(m_strPathName, line, TRUE);
  }
  return moves;
}

const char* CMirt2Doc::GetLineText(int n) {
  EditLine* line = m_editBuffer.GetLine(n);
  // Empty for a line past the end or a line without text, so callers never get null.
  return line != nullptr && line->text != nullptr ? line->text : "";
}

BOOL CMirt2Doc::OnSaveDocument(LPCSTR path) {
  // The list takes the marks' current lines before the file is rewritten.
  FollowBreakpointMarks();
  const int result = m_editBuffer.SaveFile(path);
  if (result != 0) {
    // On failure the report is given the path of the copy the buffer kept.
    ReportSourceFileError(path, result, m_editBuffer.KeptCopy().c_str());
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  // The file now holds the text, so the marks' current lines are the saved ones.
  m_savedMarks = MarkedLines();
  TakeLanguageOf(path);
  return TRUE;
}

void CMirt2Doc::TakeLanguageOf(LPCSTR path) {
  // Saved under a new name, the text is shown at once as when the file is
  // opened: in that name's language ("main.c" for a new text), or plain
  // for a name of none ("notes.txt" from "main.c").
  const CString section = SectionForPath(path);
  // For the same section, the settings and the highlighting stay as they are.
  if (section == m_editBuffer.m_strSection) return;
  m_editBuffer.SetSection(section);
  m_editBuffer.LoadLanguageSettings();
  // Block states are dropped from the start, so the whole text is highlighted again in the new
  // language.
  m_editBuffer.ForgetBlockStatesAfter(0);
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
    if (auto* view = dynamic_cast<CMirt2View*>(GetNextView(pos))) view->TakeNewSettings();
}

void CMirt2Doc::OnCloseDocument() {
  FollowBreakpointMarks();
  // Taken out of the list before the base class closes the document, so the list never holds a
  // closed one.
  RemoveFromOpenList();
  CDocument::OnCloseDocument();
}

BOOL CMirt2Doc::SaveModified() {
  FollowBreakpointMarks();
  // The document's flag follows the buffer, and the base class's save prompt reads that flag.
  SetModifiedFlag(m_editBuffer.IsModified());
  // FALSE means the user cancelled, and the list is left as it is.
  if (!CDocument::SaveModified()) return FALSE;
  // Edits left unsaved take their moves of the breakpoints with them.
  ListBreakpointsAsSaved();
  return TRUE;
}
