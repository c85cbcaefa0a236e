// CTextDisplay: a read-only multi-line edit that keeps its last lines and
// takes appended lines. The Build pane's double click, and Enter, open the
// file and line a compiler message names.
#pragma once

#include <string>

#include "platform/base/chunked_text.h"
#include "platform/ui/afxctrl.h"

class CMainFrame;

// What a double click does.
enum class TextDisplayKind : WORD {
  kPlain = 0,  // nothing
  kBuild = 1,  // parses compiler messages
  kDebug = 2,  // the edit's word selection
};

class CTextDisplay : public CEdit {
  DECLARE_DYNAMIC(CTextDisplay)
 public:
  explicit CTextDisplay(TextDisplayKind kind = TextDisplayKind::kPlain) : m_kind(kind) {}

  // The most text a pane keeps, far above what a build writes: output that
  // runs for hours costs no more. Past it the oldest lines go, a quarter of
  // the bound at a time, and the first line says how many went.
  static constexpr size_t kKeptBytes = size_t{16} << 20;
  // A longer line goes on in the next row, as a long line wraps.
  static constexpr size_t kRowBytes = 1024;
  // The first line of a pane that dropped `lines` lines.
  static std::string DroppedNote(size_t lines);

  // Line feeds become CR LF; the text and a final CR LF are appended. The
  // text takes the place of an open line (ShowOpenLine): that line's end
  // has come.
  void AppendText(const char* text);
  // Shows `text` as the last line while the rest of that line is still to
  // come: the next AppendText or ShowOpenLine puts its text in its place.
  void ShowOpenLine(const char* text);
  // The open line stays as it is shown, a line of its own.
  void CloseOpenLine() { m_openBytes = 0; }
  // The bytes of the open line at the end of the text, its CR LF included;
  // 0 when there is none.
  size_t GetOpenBytes() const { return m_openBytes; }
  void Clear();
  const mirt::ChunkedText& GetStoredText() const { return m_text; }
  // The lines dropped since the last Clear.
  size_t GetDroppedLines() const { return m_droppedLines; }
  TextDisplayKind GetKind() const { return m_kind; }
  void SetOwner(CMainFrame* owner) { m_pOwner = owner; }
  // Scrolls so that the last line comes into view.
  void ScrollToEnd();
  // The stored line that holds the caret (without its line end).
  std::string CaretLineText() const;

  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnLButtonDblClk(UINT nFlags, CPoint point);

 protected:
  enum class LineState { kEnded, kOpen };
  // Appends `text` in place of the open line; `state` says whether its last
  // line is open.
  void PutText(const char* text, LineState state);
  void OpenMessageAt(int selectionStart);
  // Drops the oldest lines once the text passes kKeptBytes.
  void KeepWithinBound();

  TextDisplayKind m_kind;
  CMainFrame* m_pOwner = nullptr;
  mirt::ChunkedText m_text;  // in blocks: a long log grows without being copied
  size_t m_droppedLines = 0;
  size_t m_openBytes = 0;

  DECLARE_MESSAGE_MAP()
};
