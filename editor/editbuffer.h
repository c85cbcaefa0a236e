// The text of one source file: a doubly linked list of lines, each holding
// its own bytes with its line end, plus the file's line-end convention, the
// editor options, the language settings for syntax colouring and the undo
// history. Operations return 0 or an EditResult id; file operations may
// return a Windows error code instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/blockstates.h"
#include "editor/editline.h"
#include "editor/editplatform.h"
#include "editor/editresult.h"
#include "editor/linesnapshot.h"
#include "editor/lineswap.h"
#include "editor/linewatcher.h"
#include "editor/loadedlines.h"
#include "editor/sharedtexts.h"
#include "editor/textmodel.h"
#include "editor/undorecord.h"
#include "platform/base/cstring.h"
#include "platform/base/windef.h"

class CDocument;

struct DelimiterPair {
  CString start;
  CString end;
};

class EditBuffer : public TextModel {
 public:
  EditBuffer();
  ~EditBuffer() override;

  // ---- state (editbuffer.cpp) ----
  // Also marks the document's title with " *" while the flag is set, and
  // takes the mark away when it is cleared.
  void SetModified(BOOL modified) override;

  // ---- syntax spans (editbuffer_syntax.cpp) ----
  virtual int FindCommentStart(const char* text, int len, int* kind);
  virtual int FindCommentEnd(const char* text, int len, int kind);
  virtual BOOL NextKeywordSpan(const char** pos, int* start, int* end);
  // ---- syntax spans ----
  // Walks back over the lines above every time; GetBlockKind keeps the
  // states it found per line (ForgetBlockStatesAfter).
  virtual BOOL IsInsideBlock(EditLine* line, const char* start, const char* end, const char* otherStart);
  virtual BOOL GetBlockKind(EditLine* line, int* kind);
  // ---- language settings ----
  virtual void LoadLanguageSettings();

  void SetDocument(CDocument* doc) { m_pDocument = doc; }
  // Who is told of lines leaving the list (the document, for its views).
  void SetLineWatcher(LineWatcher* watcher) { m_pLineWatcher = watcher; }
  // Set by the document layer: puts " *" at the end of a document's title,
  // or takes it away.
  static void (*s_pfnMarkTitle)(CDocument* doc, BOOL marked);

  void Init();
  void ClearBuffer();
  void ReadSettings();
  void SetSection(const CString& section) { m_strSection = section; }
  void ClearSection() { m_strSection.Empty(); }

  // ---- the line list (editbuffer_lines.cpp) ----
  // The nth line (1-based; the last for n past it or below 1). Walks from
  // the first line or from the line last found, whichever is nearer, so
  // that a run of look-ups near one another (undo steps) costs the
  // distances between them.
  EditLine* GetLine(int n);
  int GetLineNumber(EditLine* line) { return line->lineNumber; }
  int Renumber(EditLine* any);
  EditLine* GetHead(EditLine* any, int* index = nullptr);
  EditLine* GetTail(EditLine* line);
  void LinkAfter(EditLine* chainHead, EditLine* line);
  // A line of the list leaving it while others stay names its heir, which
  // the line watcher's keepers of it move to.
  void FreeLine(EditLine* line, EditLine* heir = nullptr);
  void FreeLines(EditLine* any);
  // kGrowth leaves room to type into; kTight only the NUL after the bytes;
  // kShared packs a text set whole among the buffer's shared texts (lines
  // changed all at once), or where it cannot, is kTight.
  enum class LineRoom { kGrowth, kTight, kShared };
  EditLine* CreateLine(int n, LineRoom room = LineRoom::kGrowth);
  // Makes the line's text its own and able to hold n bytes and a NUL; every
  // change of a line's bytes goes through it (or MakeWritable). A new text
  // gets the room asked for (kTight: no more than that).
  BOOL ReserveLine(EditLine* line, int n, LineRoom room = LineRoom::kGrowth);
  BOOL MakeWritable(EditLine* line) { return ReserveLine(line, line->length); }
  // Why a line's text of `wanted` bytes could not be had: the line limit
  // (EDIT_LINE_TOO_LONG), the text space of all open files
  // (EDIT_TEXT_SPACE_FULL), or the memory (EDIT_NO_MEMORY).
  static int RoomRefused(long wanted);
  // A zero-filled own text of `capacity` bytes (its room in front of it);
  // null when memory runs out or the room is more than a line may have.
  char* AllocText(int capacity);
  // Frees the line's own text; a borrowed one stays, no longer borrowed.
  void FreeText(EditLine* line);
  BOOL IsBefore(EditPos a, EditPos b);
  // The blocks the lines were loaded into while the lines are exactly those
  // loaded, unchanged (a search may then scan the texts as blocks); else null.
  const LoadedLines* LinesAsLoaded() const { return m_linesAsLoaded ? &m_loaded : nullptr; }
  // Some line may carry a view's selection marks: said as a view marks a
  // line, unsaid by a view that has cleared every line's.
  bool SelectionMarksMaybe() const { return m_selectionMarks; }
  void SetSelectionMarksMaybe(bool maybe) { m_selectionMarks = maybe; }
  // Blocks of shared texts held (for tests).
  size_t SharedTextBlocks() const { return m_shared.BlockCount(); }
  // Bytes of the line without its line end.
  int ContentLength(const EditLine* line) const {
    if (line == nullptr || line->text == nullptr) return 0;
    const char* text = line->text;
    int n = line->length;
    int le = m_nLineEndLength;
    if (n >= le && text[n - le] == m_szLineEnd[0] && (le == 1 || text[n - 1] == m_szLineEnd[1]))
      return n - le;
    return n;
  }
  bool HasLineEnd(const EditLine* line) const { return ContentLength(line) != line->length; }
  // The line holds nothing but the line end.
  bool IsBareLineEnd(const EditLine* line) const;
  // Bytes [from, to) of the line's content hold more than blanks and tabs.
  bool HasTextBetween(const EditLine* line, int from, int to) const;
  // Counts every change of the lines' links (lines made, freed, split,
  // joined, loaded): who keeps line numbers compares it to see that they
  // may have moved.
  unsigned LineListChanges() const { return m_nLineListChanges; }

  // ---- splitting and line ends (editbuffer_split.cpp) ----
  // The lines of the text; null when they cannot be had, with why in
  // m_nSplitRefused (EDIT_TOO_MANY_LINES or what RoomRefused says).
  EditLine* SplitText(const char* text);
  int m_nSplitRefused = 0;
  static int DetectLineEnd(const char* text, int len);
  // Shared by every text model (the disassembly's copies too).
  static int ConvertLineEnds(char** text, int len, int type);

  // ---- display columns (editbuffer_columns.cpp) ----
  int TextWidth(const char* text, int n);
  int ColumnToOffset(EditLine* line, int column);
  int OffsetToColumn(EditLine* line, int offset);
  char* ExpandTabs(const char* text, int n, int lineEndLength, int* outLength);

  // ---- files (editbuffer_file.cpp) ----
  int LoadFile(const char* path);
  int SaveFile(const char* path);
  // The text written to `path` (SaveFile's write): 0, or why not.
  int WriteWhole(const char* path);
  // Where the last save kept the old file when its write in place failed
  // and the old bytes could not be put back (EDIT_OLD_FILE_KEPT); else "".
  const std::string& KeptCopy() const { return m_strKeptCopy; }
  // The bytes SaveFile writes.
  std::string TextBytes();
  // Hands the text to `emit` in blocks of whole lines, each but the last
  // at least 64 KiB; false as soon as `emit` returns false.
  bool EmitText(const std::function<bool(std::string_view)>& emit);
  int InsertFile(EditPos& at, const char* path, BOOL record);

  // ---- words and comments (editbuffer_syntax.cpp) ----
  const char* NextWord(const char* text, int* len);
  int FindString(const char* pattern, const char* text, int len);
  int FindLastString(const char* pattern, const char* text, int len);
  BOOL IsInQuotes(const char* lineStart, const char* pos);
  int AddDelimiterPair(const CString& start, const CString& end);
  void FreeKeywordData();

  // ---- undo (editbuffer_undo.cpp) ----
  BOOL AddUndoRecord(const UndoRecord& rec, const char* text);
  // Records text inserted or removed between two offsets of one line.
  BOOL AddLineTextUndo(UndoType type, const EditLine* line, int from, int to, const char* text);
  // Each undoes or redoes one step whole, or, when a record of it cannot be
  // replayed, leaves the text and the position as they were and returns 0
  // with the failure in LastUndoError.
  BOOL Undo();
  BOOL Redo();
  // Why the last Undo or Redo did nothing (0: there was nothing to do).
  int LastUndoError() const { return m_nUndoError; }
  int BeginUndoGroup(BOOL begin = TRUE);
  int EndUndoGroup() { return BeginUndoGroup(FALSE); }
  UINT GetUndoGroup() { return m_nUndoGroup; }
  void ResetUndo();
  void FreeUndo();
  // Takes back what the open group has done so far and forgets it, for a
  // command refused part way: the text is as before the command. False
  // when the group's records were lost (memory) or one could not be
  // replayed (the history is then emptied): its edits stay.
  bool TakeBackOpenGroup();
  bool CanUndo() const { return m_pUndoRing != nullptr && m_nUndoPos > 0; }
  bool CanRedo() const { return m_nUndoPos < m_nUndoCount || HasSwapStepsToRedo(); }
  // Where the last undo or redo step leaves the caret: the start of what it
  // changed (after the character a redone typed character).
  struct UndoPlace {
    int line = 1;  // 1-based
    int offset = 0;
  };
  UndoPlace LastUndoPlace() const { return m_undoPlace; }
  // The text as last loaded or saved is the one at this undo position and
  // step of a Replace All record on top (-1 when no undo or redo can reach
  // it any more).
  void MarkSaved() {
    m_nSavedUndoPos = m_nUndoPos;
    m_nSavedSwapStep = SwapStepsApplied(m_nUndoPos);
  }
  bool IsAtSavedState() const {
    return m_nSavedUndoPos == m_nUndoPos && m_nSavedSwapStep == SwapStepsApplied(m_nUndoPos);
  }

  // ---- editing primitives (editbuffer_edit.cpp, editbuffer_range.cpp) ----
  int InsertChar(EditPos at, char ch, BOOL insert, BOOL record);
  int DeleteChar(EditPos at, BOOL record);
  int DeleteChars(EditPos at, int count, BOOL record);
  int InsertString(EditPos& at, const char* text, BOOL insert, BOOL record);
  int InsertText(EditPos& at, const char* text, int length, BOOL record, int* outLength);
  int InsertColumnBlock(EditPos& at, const char* text, int length, BOOL record);
  int DeleteRange(EditPos& start, EditPos& end, BOOL record);
  int DeleteColumnBlock(EditPos& corner1, EditPos& corner2, BOOL record);
  int SplitLine(EditPos& at, BOOL record);
  int JoinLines(EditPos& at, BOOL record);
  int PadToOffset(EditPos& at, BOOL record);
  // Heap texts (free()) with CR LF line ends; null on failure.
  char* GetRangeText(EditPos start, EditPos end);
  char* GetColumnText(EditPos corner1, EditPos corner2);
  // The cells [leftColumn, rightColumn) of the lines from top to bottom, a
  // text as GetColumnText gives.
  char* GetColumnCells(EditLine* top, EditLine* bottom, int leftColumn, int rightColumn);
  // Deletes the cells [leftColumn, rightColumn) of the lines from top to
  // bottom: the bytes within them go, and a tab only partly within them
  // leaves blanks for its cells outside. Undo gives the lines back whole.
  int DeleteColumnCells(EditLine* top, EditLine* bottom, int leftColumn, int rightColumn, BOOL record);
  // Appends a line's row of a column block: its text (no line end) with
  // tabs expanded, from the left column for width columns, blank-padded.
  BOOL AppendColumnRow(std::string* out, const char* text, int length, int leftColumn, int width);

  // ---- block comment states (editbuffer_syntax.cpp) ----
  // Every change of the lines calls this with the first line it changes (or
  // the line before those it inserts): the states of the lines after it
  // are worked out again when asked for. 0 forgets them all.
  void ForgetBlockStatesAfter(int lineNumber);

  // ---- whole-line changes (editbuffer_swap.cpp) ----
  // Sets a line's bytes before its line end; the line end stays. A line
  // that needs a new text gets it with `room`.
  BOOL SetLineContent(EditLine* line, const char* bytes, int n, LineRoom room = LineRoom::kGrowth);
  // Room for a line's whole text of n bytes (its line end among them)
  // among the shared texts, to be filled and then given to the line by
  // SetLineShared; null when it cannot be packed there. The caller forgets
  // the block states after the first line it sets so.
  char* TakeSharedText(int n) { return n < 0 ? nullptr : m_shared.Take(static_cast<size_t>(n)); }
  void SetLineShared(EditLine* line, char* text, int n);
  // Records lines changed by SetLineContent as one undo step, from a block
  // of their old contents (LineSwapText) that the history now owns.
  BOOL AddLineSwapUndo(char* block, int firstLine);
  // For when the history cannot give the text back: it is emptied, and no
  // undo position holds the saved text any more.
  void ForgetUndo();
  // For an edit made that the history cannot keep: ForgetUndo, and the
  // rest of the command being recorded (its open group) is neither
  // recorded nor taken back.
  void ForgetOpenGroup();

  // ---- whole-line undo records (editbuffer_snapshot.cpp) ----
  // The bytes, line ends included, of up to `count` lines from `first`.
  std::vector<std::string> BytesOfLines(EditLine* first, int count);
  // Puts `lines` (whole bytes) in place of the `count` lines from line
  // number `first`: 0, EDIT_READ_ONLY or EDIT_NO_MEMORY.
  int PutLines(int first, int count, const std::vector<std::string>& lines);
  // Records lines changed whole as one record at (firstLine, offset); a
  // change the history cannot keep empties it (ForgetUndo).
  BOOL AddLinesUndo(const LineSnapshot& snapshot, int firstLine, int offset);

  // ---- fields ----
  std::vector<DelimiterPair> m_delimiterPairs;  // block delimiters, kinds 3 and up
  BOOL m_bPadWithSpaces = FALSE;
  EditLine* m_pLines = nullptr;  // the first line
  // The history: kUndoRecords records, more while its newest step alone
  // holds more (m_nUndoCapacity slots).
  UndoRecord* m_pUndoRing = nullptr;
  int m_nUndoCapacity = 0;
  int m_nUndoPos = 0;
  UINT m_nUndoGroup = 0;
  int m_nUndoCount = 0;
  int m_nSavedUndoPos = 0;
  int m_nSavedSwapStep = 0;  // replacements applied of the record below it
  HANDLE m_hLockFile = nullptr;
  // The file as last loaded or saved, to see at save time whether another
  // program changed it meanwhile.
  std::string m_strFileSeen;
  EditFileStamp m_fileSeen;
  std::string m_strKeptCopy;  // KeptCopy()
  BOOL m_bInBlock = FALSE;    // set by FindCommentEnd

  CDocument* m_pDocument = nullptr;
  BOOL m_bTitleMarked = FALSE;

 private:
  friend class LineSplitter;
  // editbuffer_lines.cpp
  void RenumberFrom(EditLine* line);
  // The line GetLine found last, with its number and the first line then.
  // Every change of the links or freeing of a line forgets it; the first
  // line is compared, since it may be set from outside.
  struct LineHint {
    EditLine* head = nullptr;
    EditLine* line = nullptr;
    int number = 0;
  };
  void ForgetLineHint() {
    m_lineHint = LineHint{};
    ++m_nLineListChanges;
  }
  LineHint m_lineHint;
  unsigned m_nLineListChanges = 0;
  LineWatcher* m_pLineWatcher = nullptr;
  EditLine* Head() { return GetHead(m_pLines); }
  // editbuffer_split.cpp; with `store` the text is put there (a loaded line)
  EditLine* MakeLine(const char* bytes, int n, bool withEnd, LoadedLines* store = nullptr);
  // editbuffer_file.cpp
  int ReadChunks(HANDLE file, EditLine** lines);
  void DropLines();
  void Unlock();
  int HoldLock(const char* path);
  void RememberFile(const char* path);
  bool ChangedByAnotherProgram(const char* path) const;
  // editbuffer_undo.cpp
  struct LineCache {
    UINT number = 0;
    EditLine* line = nullptr;
  };
  // 0 or why the record could not be replayed.
  int Replay(UndoRecord& rec, bool redo, LineCache& cache);
  int ReplayDeletedFile(UndoRecord& rec);
  // Records upper - 1 and upper of the ring undo and redo in one step.
  bool StepJoins(int upper) const;
  // Replays records [from, to) of the ring the other way round (undone
  // ones redone in order, redone ones undone from the last), after a step
  // failed part way; false when one of them fails too.
  bool TakeBackStep(int from, int to, bool redo);
  int m_nUndoError = 0;
  UndoRecord* NextUndoSlot();
  // Drops the oldest whole steps, at least kUndoDrop records where there
  // are as many before the newest step, which always stays.
  void DropOldestUndoSteps();
  // Where the oldest records of a run of typed characters can go, at or
  // above from (0: nowhere).
  int TypedRunCut(int from) const;
  // Room for one more record: the ring grown, false when memory runs out.
  bool GrowUndoRing();
  // A new record that holds block (taken over: freed when there is no
  // room); null then.
  UndoRecord* PushBlockRecord(char* block);
  UINT m_nLostGroup = 0;  // the open group's stamp once its records were lost (memory)
  // editbuffer_swap.cpp
  bool SwapOneSpan(UndoRecord& slot, LineSwapStep step);
  // Replacements applied of the record below `position` when it is a
  // Replace All record, else 0.
  int SwapStepsApplied(int position) const;
  bool HasSwapStepsToRedo() const;
  // Drops the undone replacements of a Replace All record on top.
  void DropSwapStepsToRedo();
  UndoPlace m_undoPlace;
  // editbuffer_syntax.cpp: block comments
  struct BlockDelims {
    const char* start = "";
    const char* end = "";
    int startLength = 0;
    std::vector<const char*> lineComments;  // starts that hide a block start after them
  };
  BlockDelims BlockDelimsFor(const char* start, const char* end, const char* otherStart);
  int BlockStartIn(const char* text, int len, const BlockDelims& d);
  bool BlockEndIn(const char* text, int len, const BlockDelims& d);
  bool BlockStateAfter(EditLine* line, bool inside, const BlockDelims& d);
  bool BlockInsideCached(int index, EditLine* line, const char* start, const char* end,
                         const char* otherStart);
  std::string BlockSettingsKey() const;
  void KeepBlockStatesFor(const std::string& key);
  std::vector<BlockStateRun> m_blockRuns;  // per block kind: 1, 2, the pairs
  std::string m_blockKey;                  // the settings they were found with
  EditPos PosOf(UINT line, UINT offset);
  // editbuffer_edit.cpp
  int LineWidth(const EditLine* line);
  void SetLineEnd(EditLine* line);
  bool RemoveLineEnd(EditLine* line);
  // Records, when `record`, that the last line (without a line end) is
  // given one by the edit recorded next.
  void RecordLineEndAdded(const EditLine* line, BOOL record);
  // editbuffer_range.cpp
  char* ToCrLf(char* text, int len);
  // The line's content with the cells [left, right) taken out; false when
  // nothing of it lies there.
  bool ContentWithoutCells(const EditLine* line, int left, int right, std::string* out);
  // editbuffer_snapshot.cpp
  bool SetLineBytes(EditLine* line, const std::string& bytes);
  // editbuffer_syntax.cpp
  bool IsLineComment(const char* start) const;

  LoadedLines m_loaded;  // the lines as read from files, and their texts
  SharedTexts m_shared;  // texts of lines set whole (SetLineContent kShared)
  // The lines are exactly those loaded, in order and unchanged (nothing was
  // made or freed since), so freeing them frees nothing.
  bool m_linesAsLoaded = false;
  bool m_selectionMarks = false;  // SelectionMarksMaybe
  std::vector<char> m_scratch;    // upper-cased copies for case-insensitive search
  std::vector<char> m_word;       // the word being looked up
};
