// The document of a source file: one EditBuffer, its language chosen by
// the file's extension, listed among the open documents while it lives.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "editor/editbuffer.h"
#include "editor/linewatcher.h"
#include "editor/view/sourcedebugport.h"
#include "platform/afx/afx.h"

class CMirt2Doc : public CDocument, public LineWatcher {
  DECLARE_DYNCREATE(CMirt2Doc)
 public:
  CMirt2Doc();
  ~CMirt2Doc() override;

  // A line leaving the text: each view that keeps it is told.
  void LineLeaving(const EditLine* line, EditLine* heir) override;

  void Serialize(CArchive& ar) override;
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCSTR path) override;
  BOOL OnSaveDocument(LPCSTR path) override;
  void OnCloseDocument() override;
  BOOL SaveModified() override;

  // Loads a file without a window (also for the disassembly's hidden
  // documents); false when the file cannot be read.
  BOOL LoadSourceFile(LPCSTR path);
  // Why the last LoadSourceFile failed: an editor code or a Windows error (0: it did not).
  int GetLoadError() const { return m_nLoadError; }
  // The text of line n with its line end (the last line past the end).
  const char* GetLineText(int n);
  EditBuffer& GetEditBuffer() { return m_editBuffer; }

  // The breakpoint marks ride on the lines as they are inserted and
  // deleted; once lines changed since the last call, the program's list
  // (g_pSourceBreakpoints) is told where the marks of this file now stand.
  void FollowBreakpointMarks();
  // A view set or cleared a breakpoint mark on one of the lines.
  void NoteBreakpointMark();
  // A view cleared the mark of line n (counted in the text as it is now).
  void NoteBreakpointCleared(int n);
  // The marks were taken away from every line (the project was closed).
  void ForgetBreakpointMarks() { m_savedMarks.clear(); }
  // The debugger put the breakpoint of line `from` on line `to` (0: set
  // none): the mark moves there or goes; the views show it.
  void MoveBreakpointMark(int from, int to);
  // For edits that stay unsaved: the list (and a session) takes the lines
  // the marks have in the file as saved on disk (saved_line_map.h). An
  // unmodified document does nothing.
  void ListBreakpointsAsSaved();

  // The language section for a path ("" when the extension has none).
  static CString SectionForPath(const CString& path);
  // The language settings of the path's section, when it names a language
  // other than the text's; the views repainted.
  void TakeLanguageOf(LPCSTR path);
  // The source documents open in the program, oldest first. A loop over
  // them whose body can show a box or a dialog uses ForEachStillOpen: the
  // list changes while such a window runs.
  static const std::vector<CMirt2Doc*>& OpenDocuments();
  static bool IsOpen(const CMirt2Doc* doc);
  // Calls fn for each document open now that is still open when its turn
  // comes; stops when fn returns false, and then returns false.
  static bool ForEachStillOpen(const std::function<bool(CMirt2Doc&)>& fn);

  EditBuffer m_editBuffer;

 private:
  void AddToOpenList();
  void RemoveFromOpenList();

  // The lines as loaded are the ones the list's numbers count.
  void TakeLinesAsCounted();
  // The list's breakpoints of this file take `lines`; a session is told
  // the lines that went and came.
  SourceLineMoves ReportBreakpointLines(const std::vector<int>& lines);
  // The lines that carry a breakpoint mark, ascending.
  std::vector<int> MarkedLines();
  // Their lines in the file on disk, ascending; a mark on a line the edits
  // inserted has none there. A mark on a line the edits deleted keeps its
  // line: the file on disk still has it.
  std::vector<int> SavedBreakpointLines();
  // The text of each line as it is now, without its line end.
  std::vector<std::string_view> CurrentLines();

  int m_nLoadError = 0;
  unsigned m_nLineChangesSeen = 0;  // EditBuffer::LineListChanges when last followed
  bool m_bBreakpointMarks = false;  // a line may carry a breakpoint mark
  // The marked lines when the text was last the file on disk (loaded,
  // saved, or marked while unmodified), less those cleared since.
  std::vector<int> m_savedMarks;
};
