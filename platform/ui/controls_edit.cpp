// The edit control: single and multi-line text with selection, caret,
// scrolling, limit, read-only and password modes, one level of undo, the
// clipboard, and EN_* notifications to the parent.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/base/charcase.h"
#include "platform/base/chunked_text.h"
#include "platform/base/winstring.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls_impl.h"
#include "platform/ui/text1252.h"
#include "platform/ui/dialog.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/typed_text.h"

namespace mirt_ui {
namespace {

using mirt::ChunkedText;

// Per-window state of one edit control. Anchor and caret are byte offsets into text, and the
// selection lies between them in either order, with caret being the end that moves. The undo
// fields hold a full copy of the text and selection from before the last undoable change.
struct EditState {
  // In blocks: a pane that takes a long log grows without copying it.
  ChunkedText text;
  int anchor = 0, caret = 0;
  // Maximum byte count that ReplaceSel lets the text reach. EM_LIMITTEXT with 0 raises it to
  // 0x7FFFFFFE, which counts as no limit.
  int limit = 30000;
  bool modified = false;
  // Holds the text before the last undoable change; Undo swaps it with text, so it then holds the
  // text that was just left.
  ChunkedText undoText;
  int undoAnchor = 0, undoCaret = 0;
  bool canUndo = false;
  // When nonzero, every byte is drawn as this character and Copy refuses to run.
  char password = 0;
  // Horizontal scroll in pixels, subtracted from the left edge of lines that follow the scroll
  // (see LineX).
  int scrollX = 0;
  // The first visible line; only a multi-line edit ever moves it away from 0.
  int firstLine = 0;
  std::vector<int> tabs;  // pixels
  int marginLeft = 1, marginRight = 1;
  // True from a left-button press until the button is released or capture is lost; while it is
  // set, mouse moves extend the selection.
  bool tracking = false;
  // The first bytes of a typed UTF-8 character whose last byte is still to come.
  std::string typing;
  // Line starts of `text` while startsValid; appends at the end extend
  // them, every other change drops them.
  mutable std::vector<int> starts{0};
  // Cleared by any change that ReplaceSel cannot patch in place; LineStarts rebuilds the vector on
  // its next call.
  mutable bool startsValid = true;
};

bool Multi(HWND h) { return StyleOf(h) & ES_MULTILINE; }
int SelMin(const EditState& s) { return std::min(s.anchor, s.caret); }
int SelMax(const EditState& s) { return std::max(s.anchor, s.caret); }

// Line starts of the text; a line ends before "\r\n" or "\n". `t`
// begins at `offset` of the whole text.
template <class Text>
void AppendLineStarts(std::vector<int>& v, const Text& t, size_t offset) {
  // Each '\n' starts a new line at the following byte. A '\r' stays part of the previous line, and
  // LineEnd trims it.
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == '\n') v.push_back(static_cast<int>(offset + i) + 1);
}

// Rescans the whole text only when the cache was dropped. starts[0] is always 0 and the vector
// stays sorted.
const std::vector<int>& LineStarts(const EditState& s) {
  if (!s.startsValid) {
    s.starts.assign(1, 0);
    AppendLineStarts(s.starts, s.text, 0);
    s.startsValid = true;
  }
  return s.starts;
}

// After the text's first `removed` bytes became `ins` (a pane dropping its
// oldest lines): the starts after the removed part move, those inside it
// go, and those of `ins` come first; nothing else is read again.
void ReplaceFrontLineStarts(std::vector<int>& starts, int removed, const std::string& ins) {
  // Example: starts {0,5,12,20}, removed 10, ins "ab\n". kept points at 12, and shift -7 turns 12
  // and 20 into 5 and 13. front is {0,3}, so the result is {0,3,5,13}. A start equal to removed is
  // dropped, because the byte before it now comes from ins.
  const auto kept = std::upper_bound(starts.begin(), starts.end(), removed);
  const int shift = static_cast<int>(ins.size()) - removed;
  for (auto it = kept; it != starts.end(); ++it) *it += shift;
  std::vector<int> front{0};
  AppendLineStarts(front, ins, 0);
  starts.erase(starts.begin(), kept);
  starts.insert(starts.begin(), front.begin(), front.end());
}

int LineEnd(const ChunkedText& t, const std::vector<int>& starts, int line) {
  if (line + 1 >= static_cast<int>(starts.size())) return static_cast<int>(t.size());
  int end = starts[line + 1] - 1;  // the '\n'
  if (end > starts[line] && t[end - 1] == '\r') --end;
  return end;
}

// Returns the index of the last start not after pos, so a pos equal to a line start belongs to
// that line.
int LineOf(const std::vector<int>& starts, int pos) {
  auto it = std::upper_bound(starts.begin(), starts.end(), pos);
  return static_cast<int>(it - starts.begin()) - 1;
}

// A device context with the control's font, for measuring.
class MeasureDC {
 public:
  // Selects the control's font into the window DC and puts the old object back before releasing
  // it, so measurements match what PaintEdit draws.
  explicit MeasureDC(HWND h) : h_(h), dc_(GetDC(h)) { old_ = SelectObject(dc_, ControlFont(h)); }
  ~MeasureDC() {
    SelectObject(dc_, old_);
    ReleaseDC(h_, dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HWND h_;
  HDC dc_;
  HGDIOBJ old_;
};

// In password mode each byte becomes the mask character, so a multi-byte UTF-8 character shows as
// several masks.
std::string Shown(const EditState& s, const std::string& part) {
  return s.password ? std::string(part.size(), s.password) : part;
}

// Pixel width of the first n bytes of str as they are shown. Tabs are expanded at the pixel tab
// stops, and the width is the low word of GetTabbedTextExtent's result.
int Extent(HDC dc, const EditState& s, const std::string& str, int n) {
  if (n <= 0) return 0;
  std::string shown = Shown(s, str.substr(0, static_cast<size_t>(n)));
  if (shown.find('\t') != std::string::npos) {
    DWORD e = GetTabbedTextExtent(dc, shown.c_str(), n, static_cast<int>(s.tabs.size()),
                                  s.tabs.empty() ? nullptr : s.tabs.data());
    return LOWORD(e);
  }
  SIZE sz{};
  GetTextExtentPoint32(dc, shown.c_str(), n, &sz);
  return sz.cx;
}

// The client rectangle minus the margins; a multi-line edit also leaves one pixel clear at the
// top.
RECT FormatRect(HWND h, const EditState& s) {
  RECT r;
  GetClientRect(h, &r);
  r.left += s.marginLeft;
  r.right -= s.marginRight;
  r.top += Multi(h) ? 1 : 0;
  return r;
}

// Line height is the font's tmHeight, measured again on each call.
int LineHeight(HWND h) { return FontLineHeight(ControlFont(h)); }

// Bytes taken beyond the estimate of what fits, for narrow characters.
constexpr int kLinePrefixSlack = 16;

// Left edge of the text of the line [start, end) in client coordinates
// (alignment of one line); only a centred or right-aligned line is measured.
int LineX(HWND h, HDC dc, const EditState& s, int start, int end) {
  RECT fr = FormatRect(h, s);
  DWORD align = StyleOf(h) & (ES_CENTER | ES_RIGHT);
  // Left-aligned lines, and centred or right-aligned lines wider than the area, follow scrollX;
  // narrower centred or right-aligned lines ignore it.
  if (align != ES_CENTER && align != ES_RIGHT) return fr.left - s.scrollX;
  const std::string line = s.text.Substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  int width = Extent(dc, s, line, static_cast<int>(line.size()));
  int avail = fr.right - fr.left;
  if (align == ES_CENTER && width < avail) return fr.left + (avail - width) / 2;
  if (align == ES_RIGHT && width < avail) return fr.right - width;
  return fr.left - s.scrollX;
}

int LineTop(HWND h, const EditState& s, int line) {
  RECT fr = FormatRect(h, s);
  if (!Multi(h)) {
    int lh = LineHeight(h);
    RECT c;
    GetClientRect(h, &c);
    // A single-line edit puts its one line at a top of 0 or 1 pixel, depending on whether a line
    // fits in the client height.
    int top = (c.bottom - lh) / 2;
    return std::max<int>(0, std::min<int>(top, 1));
  }
  // Lines above firstLine get negative tops.
  return fr.top + (line - s.firstLine) * LineHeight(h);
}

// One character on or back from `pos`: a valid UTF-8 sequence is one
// character, as it shows; any other byte is one.
template <class Text>
int SequenceLengthAt(const Text& t, int pos) {
  char bytes[4];
  // Copies up to four bytes, or fewer near the end of the text, for Utf8SequenceLength to judge.
  const int n = std::min(4, static_cast<int>(t.size()) - pos);
  for (int i = 0; i < n; ++i) bytes[i] = t[static_cast<size_t>(pos + i)];
  return Utf8SequenceLength(bytes, n);
}

template <class Text>
int CharRight(const Text& t, int pos) {
  // At or past the end it still steps one byte, so loops that step through a string stop once they
  // pass its size.
  if (pos >= static_cast<int>(t.size())) return pos + 1;
  return pos + std::max(SequenceLengthAt(t, pos), 1);
}

template <class Text>
int CharLeft(const Text& t, int pos) {
  // Looks back 2 to 4 bytes for a UTF-8 sequence that ends exactly at pos, and otherwise steps
  // back one byte. Example: with a two-byte character at bytes 1 and 2, pos 3 gives 1.
  for (int back = 2; back <= 4 && pos - back >= 0; ++back)
    if (pos <= static_cast<int>(t.size()) && SequenceLengthAt(t, pos - back) == back) return pos - back;
  return pos - 1;
}

// The bytes of the line [start, end) that reach `width` pixels from its
// start, ending with a whole character (the whole line when it is
// narrower): a line far wider than the window is copied, measured and
// drawn only as far as it shows.
std::string LinePrefix(HDC dc, const EditState& s, int start, int end, int width) {
  const int n = end - start;
  if (width <= 0) return std::string();
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // Twice the bytes that fit at the average width, doubled while they fall short.
  int take = 2 * (width / std::max<int>(1, tm.tmAveCharWidth) + 1) + kLinePrefixSlack;
  // Example: a width of 100 at an average of 7 starts at 2*(100/7+1)+16 = 46 bytes, then tries 92,
  // 184 and so on until the prefix is at least width wide or the whole line is taken.
  for (;;) {
    if (take >= n) return s.text.Substr(static_cast<size_t>(start), static_cast<size_t>(n));
    // The cut moves forward past continuation bytes, so the prefix never splits a UTF-8 character.
    while (take < n && (static_cast<unsigned char>(s.text[static_cast<size_t>(start + take)]) & 0xC0) == 0x80)
      ++take;
    std::string prefix = s.text.Substr(static_cast<size_t>(start), static_cast<size_t>(take));
    // The returned prefix can reach well past width; callers clip what they draw or search only
    // within it.
    if (take >= n || Extent(dc, s, prefix, take) >= width) return prefix;
    take *= 2;
  }
}

// x is the line's left edge plus the width of the bytes from the line start up to pos, and y is
// the line's top. A pos past the line end, such as one on the CR or LF, is held at the end of the
// visible text.
POINT PosFromChar(HWND h, const EditState& s, int pos) {
  MeasureDC m(h);
  const std::vector<int>& starts = LineStarts(s);
  int line = Multi(h) ? LineOf(starts, pos) : 0;
  int start = Multi(h) ? starts[line] : 0;
  int end = Multi(h) ? LineEnd(s.text, starts, line) : static_cast<int>(s.text.size());
  const int upTo = std::min(pos, end) - start;
  const std::string before = s.text.Substr(static_cast<size_t>(start), static_cast<size_t>(upTo));
  int x = LineX(h, m.dc(), s, start, end) + Extent(m.dc(), s, before, upTo);
  return POINT{x, LineTop(h, s, line)};
}

int CharFromPos(HWND h, const EditState& s, int x, int y) {
  MeasureDC m(h);
  const std::vector<int>& starts = LineStarts(s);
  int line = 0;
  if (Multi(h)) {
    RECT fr = FormatRect(h, s);
    int lh = std::max(1, LineHeight(h));
    int dy = y - fr.top;
    // Floor division for points above the format rectangle: dy -1 with lh 16 gives (-1-15)/16 =
    // -1, one line up rather than 0.
    line = s.firstLine + (dy < 0 ? (dy - lh + 1) / lh : dy / lh);
    line = std::clamp(line, 0, static_cast<int>(starts.size()) - 1);
  }
  int start = Multi(h) ? starts[line] : 0;
  int end = Multi(h) ? LineEnd(s.text, starts, line) : static_cast<int>(s.text.size());
  int x0 = LineX(h, m.dc(), s, start, end);
  // The last character boundary whose middle with the one before lies left
  // of x. The widths grow with the boundary, so a binary search measures a
  // few prefixes instead of each one (a long row would cost its square).
  // Boundaries past the first one right of x never qualify: only the part
  // of the line up to x is taken.
  const std::string lineText = LinePrefix(m.dc(), s, start, end, x - x0 + 1);
  const int taken = static_cast<int>(lineText.size());
  // When x lies left of the line's start the prefix is empty, so bounds stays {0} and the result
  // is the line start.
  std::vector<int> bounds{0};
  // One boundary after each character, up to and including taken; the values rise from 0.
  for (int i = CharRight(lineText, 0); i <= taken; i = CharRight(lineText, i)) bounds.push_back(i);
  auto width = [&](size_t k) { return Extent(m.dc(), s, lineText, bounds[k]); };
  size_t lo = 0, hi = bounds.size() - 1;
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    // Example: widths 0, 8 and 16 at bounds 0, 1 and 2, with x-x0 = 11. mid 1 has midpoint 4 and
    // 11 >= 4, so lo becomes 1. mid 2 has midpoint 12 and 11 < 12, so hi becomes 1. The result is
    // bound 1.
    if (x - x0 < (width(mid - 1) + width(mid)) / 2)
      hi = mid - 1;
    else
      lo = mid;
  }
  return start + bounds[lo];
}

void UpdateCaret(HWND h, EditState& s) {
  // Only the focused edit has a caret (created in WM_SETFOCUS), so unfocused edits skip
  // positioning.
  if (GetFocus() != h) return;
  POINT p = PosFromChar(h, s, s.caret);
  SetCaretPos(p.x, p.y);
}

void UpdateScrollBars(HWND h, EditState& s) {
  // Without multi-line style or WS_VSCROLL there is no bar to set. Otherwise there is one position
  // per line, the page is the number of whole lines that fit, and the position is firstLine.
  if (!Multi(h) || !(StyleOf(h) & WS_VSCROLL)) return;
  int lines = static_cast<int>(LineStarts(s).size());
  RECT fr = FormatRect(h, s);
  int page = std::max(1, static_cast<int>((fr.bottom - fr.top) / std::max(1, LineHeight(h))));
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, lines - 1, static_cast<UINT>(page), s.firstLine,
                0};
  SetScrollInfo(h, SB_VERT, &si, TRUE);
}

// Invalidates the band of lines first..last (to the bottom for last -1)
// where it is on the screen; a single-line edit whole.
void InvalidateLines(HWND h, const EditState& s, int first, int last, bool erase) {
  if (!Multi(h)) {
    InvalidateRect(h, nullptr, erase);
    return;
  }
  RECT band;
  GetClientRect(h, &band);
  // Lines from the first one shown on take the margin above them along.
  if (first > s.firstLine) band.top = std::max<LONG>(band.top, LineTop(h, s, first));
  // The top of line last+1 is the bottom of line last.
  if (last >= 0) band.bottom = std::min<LONG>(band.bottom, LineTop(h, s, last + 1));
  // A band that lies wholly off the screen ends up empty or inverted, and nothing is invalidated.
  if (band.top < band.bottom) InvalidateRect(h, &band, erase);
}

// Scrolls so that the caret is inside the formatting rectangle.
void ScrollCaretIntoView(HWND h, EditState& s) {
  RECT fr = FormatRect(h, s);
  int width = fr.right - fr.left;
  MeasureDC m(h);
  const std::vector<int>& starts = LineStarts(s);
  int line = Multi(h) ? LineOf(starts, s.caret) : 0;
  int start = Multi(h) ? starts[line] : 0;
  std::string lineText = s.text.Substr(static_cast<size_t>(start), static_cast<size_t>(s.caret - start));
  // The caret x is measured from the line start and ignores any alignment offset.
  int x = Extent(m.dc(), s, lineText, s.caret - start);
  int oldX = s.scrollX, oldFirst = s.firstLine;
  // When the caret is past the right edge, scroll so it sits a quarter width in from the right.
  // Example: width 200 and x 450 give scrollX = 450-200+50 = 300, which shows the caret at 150.
  if (x - s.scrollX > width - 1) s.scrollX = x - width + std::max(1, width / 4);
  // When the caret is left of the view, keep a quarter width of text to its left, never scrolling
  // below 0.
  if (x < s.scrollX) s.scrollX = std::max(0, x - width / 4);
  // A text of one line that fits whole (the edit grew) shows from its start.
  if (s.scrollX > 0 && starts.size() == 1) {
    const int n = static_cast<int>(s.text.size());
    if (Extent(m.dc(), s, s.text.Substr(0, static_cast<size_t>(n)), n) <= width - 1) s.scrollX = 0;
  }
  if (Multi(h)) {
    int page = std::max(1, static_cast<int>((fr.bottom - fr.top) / std::max(1, LineHeight(h))));
    if (line < s.firstLine) s.firstLine = line;
    // A caret below the page becomes the last whole visible line.
    if (line >= s.firstLine + page) s.firstLine = line - page + 1;
  }
  if (oldX != s.scrollX || oldFirst != s.firstLine) {
    // Lines scrolled by less than the page move with their pixels; only
    // the lines uncovered are painted.
    RECT area;
    GetClientRect(h, &area);
    area.top = fr.top;
    const int lh = LineHeight(h);
    const int lines = s.firstLine - oldFirst;
    // Pixels are reused only when the move is purely vertical and smaller than the area; any
    // horizontal change repaints everything. The scroll area starts at fr.top, so the top margin
    // is not moved.
    if (Multi(h) && oldX == s.scrollX && lh > 0 && std::abs(lines) * lh < area.bottom - area.top)
      ScrollWindowEx(h, 0, -lines * lh, &area, &area, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    else
      InvalidateRect(h, nullptr, TRUE);
    UpdateScrollBars(h, s);
  }
}

// After the selection moved from [oldMin, oldMax): the lines of the old
// and the new selection are painted again (a caret alone paints none).
void SelectionChanged(HWND h, EditState& s, int oldMin, int oldMax) {
  // Scrolling comes first, so the line bands below are worked out against the scrolled view.
  ScrollCaretIntoView(h, s);
  const int n = static_cast<int>(s.text.size());
  const std::vector<int>& starts = LineStarts(s);
  // Positions are clamped into the text before LineOf.
  auto lineOf = [&](int pos) { return LineOf(starts, std::clamp(pos, 0, n)); };
  if (!Multi(h)) {
    InvalidateRect(h, nullptr, FALSE);
  } else {
    if (oldMin != oldMax) InvalidateLines(h, s, lineOf(oldMin), lineOf(oldMax), false);
    if (SelMin(s) != SelMax(s)) InvalidateLines(h, s, lineOf(SelMin(s)), lineOf(SelMax(s)), false);
  }
  UpdateCaret(h, s);
}

void SetSel(HWND h, EditState& s, int start, int end) {
  const int oldMin = SelMin(s), oldMax = SelMax(s);
  int n = static_cast<int>(s.text.size());
  // A start of -1 drops the selection: the caret stays put when nothing was selected, and
  // otherwise both ends move to the selection start.
  if (start == -1) {
    s.anchor = s.caret = SelMax(s) == SelMin(s) ? s.caret : SelMin(s);
  } else {
    // Out-of-range ends, including negatives other than -1, mean the end of the text. anchor takes
    // start and caret takes end, so end may come before start.
    if (start < 0 || start > n) start = n;
    if (end < 0 || end > n) end = n;
    s.anchor = start;
    s.caret = end;
  }
  SelectionChanged(h, s, oldMin, oldMax);
}

// After a change of the text from line `firstChanged` on.
void TextChanged(HWND h, EditState& s, bool notify, int firstChanged = 0) {
  UpdateScrollBars(h, s);
  ScrollCaretIntoView(h, s);
  InvalidateLines(h, s, firstChanged, -1, true);
  UpdateCaret(h, s);
  if (!notify) return;
  // The parent may destroy the window while it handles EN_UPDATE, so EN_CHANGE is sent only if the
  // window still exists.
  NotifyParent(h, EN_UPDATE);
  if (IsWindow(h)) NotifyParent(h, EN_CHANGE);
}

// Replaces the selection; returns false when the limit allowed nothing.
bool ReplaceSel(HWND h, EditState& s, std::string ins, bool undoable, bool notify) {
  int a = SelMin(s), b = SelMax(s);
  if (!Multi(h)) {
    // A single-line edit keeps only what comes before the first line break.
    size_t cut = ins.find_first_of("\r\n");
    if (cut != std::string::npos) ins.resize(cut);
  }
  // room is the limit minus the text kept outside the selection. Example: limit 10, an 8-byte text
  // and 3 bytes selected give room 5, so a 7-byte insert keeps 5 bytes and EN_MAXTEXT follows.
  int room = s.limit - (static_cast<int>(s.text.size()) - (b - a));
  bool truncated = false;
  if (static_cast<int>(ins.size()) > std::max(0, room)) {
    ins.resize(static_cast<size_t>(std::max(0, room)));
    truncated = true;
  }
  // When there is nothing to insert and nothing selected, no undo copy is taken and nothing
  // changes; hitting the limit is still reported.
  if (ins.empty() && a == b) {
    if (truncated) NotifyParent(h, EN_MAXTEXT);
    return false;
  }
  if (undoable) {
    // A full copy of the text, so one Undo restores it whole; the next undoable change overwrites
    // it.
    s.undoText = s.text;
    s.undoAnchor = s.anchor;
    s.undoCaret = s.caret;
    s.canUndo = true;
  }
  // Worked out before Replace, because Replace changes the text's size.
  const bool append = a == b && a == static_cast<int>(s.text.size());
  // Lines before the one the change starts in stay as they are.
  const int firstChanged = Multi(h) ? LineOf(LineStarts(s), a) : 0;
  s.text.Replace(static_cast<size_t>(a), static_cast<size_t>(b - a), ins);
  // The line cache is patched for an append at the end and for a change that starts at byte 0; any
  // other change drops it and forces a full rescan on the next LineStarts call.
  if (append && s.startsValid)
    AppendLineStarts(s.starts, ins, static_cast<size_t>(a));
  else if (a == 0 && s.startsValid)
    ReplaceFrontLineStarts(s.starts, b, ins);
  else
    s.startsValid = false;
  // The caret ends up after the inserted bytes, with nothing selected.
  s.anchor = s.caret = a + static_cast<int>(ins.size());
  s.modified = true;
  TextChanged(h, s, notify, firstChanged);
  // Sent after EN_CHANGE, and only if the window survived the notifications.
  if (truncated && IsWindow(h)) NotifyParent(h, EN_MAXTEXT);
  return true;
}

bool ReadOnly(HWND h) { return StyleOf(h) & ES_READONLY; }

// The clipboard's form of this field's text.
ClipText FieldText(HWND h) {
  return plat::GetTypedText(h) == plat::TypedText::kUtf8 ? ClipText::kUtf8 : ClipText::kWindows1252;
}

void Copy(HWND h, EditState& s) {
  // A masked field never puts its text on the clipboard.
  if (s.password || SelMin(s) == SelMax(s)) return;
  SetClipboardText(h,
                   s.text.Substr(static_cast<size_t>(SelMin(s)), static_cast<size_t>(SelMax(s) - SelMin(s))),
                   FieldText(h));
}

void Paste(HWND h, EditState& s) {
  if (ReadOnly(h)) return;
  std::string t;
  if (!ClipboardText(&t, FieldText(h))) return;
  // Pasted text goes through ReplaceSel, so a single-line edit cuts it at the first line break,
  // the limit applies, and the paste can be undone.
  ReplaceSel(h, s, t, true, true);
}

void Clear(HWND h, EditState& s) {
  if (ReadOnly(h) || SelMin(s) == SelMax(s)) return;
  ReplaceSel(h, s, std::string(), true, true);
}

void Undo(HWND h, EditState& s) {
  if (!s.canUndo) return;
  // Swapping rather than copying makes a second Undo redo the change, since the undo slot now
  // holds the text just left. canUndo stays true.
  s.text.Swap(s.undoText);
  s.startsValid = false;
  std::swap(s.anchor, s.undoAnchor);
  std::swap(s.caret, s.undoCaret);
  s.modified = true;
  TextChanged(h, s, true);
}

bool IsWordChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // Bytes above space that are not in the punctuation list count as word bytes, so every byte of
  // 128 or more belongs to a word.
  return u > ' ' && !strchr("\t\r\n.,;:!?()[]{}<>\"'=+-*/\\|&^%$#@~`", c);
}

// Skips the separators to the left, then the word before them, landing at the start of the
// previous word.
int WordLeft(const ChunkedText& t, int pos) {
  while (pos > 0 && !IsWordChar(t[pos - 1])) --pos;
  while (pos > 0 && IsWordChar(t[pos - 1])) --pos;
  return pos;
}

// Skips the rest of the current word, then the separators after it, landing at the start of the
// next word.
int WordRight(const ChunkedText& t, int pos) {
  int n = static_cast<int>(t.size());
  while (pos < n && IsWordChar(t[pos])) ++pos;
  while (pos < n && !IsWordChar(t[pos])) ++pos;
  return pos;
}

// A caret move; with Shift the anchor stays.
void MoveCaret(HWND h, EditState& s, int pos, bool extend) {
  pos = std::clamp(pos, 0, static_cast<int>(s.text.size()));
  // Never between CR and LF.
  if (pos > 0 && pos < static_cast<int>(s.text.size()) && s.text[pos - 1] == '\r' && s.text[pos] == '\n')
    pos += pos > s.caret ? 1 : -1;
  const int oldMin = SelMin(s), oldMax = SelMax(s);
  s.caret = pos;
  // Without extend the selection collapses to pos.
  if (!extend) s.anchor = pos;
  SelectionChanged(h, s, oldMin, oldMax);
}

// Keeps the caret's pixel x: it finds the character under that x at the vertical middle of the
// target line.
int LineMove(HWND h, EditState& s, int lines) {
  const std::vector<int>& starts = LineStarts(s);
  int line = LineOf(starts, s.caret);
  int target = std::clamp(line + lines, 0, static_cast<int>(starts.size()) - 1);
  if (target == line) return lines < 0 ? (line == 0 ? 0 : s.caret) : s.caret;
  POINT p = PosFromChar(h, s, s.caret);
  int lh = LineHeight(h);
  return CharFromPos(h, s, p.x, LineTop(h, s, target) + lh / 2);
}

int PageLines(HWND h, EditState& s) {
  RECT fr = FormatRect(h, s);
  return std::max(1, static_cast<int>((fr.bottom - fr.top) / std::max(1, LineHeight(h))));
}

// The edit of a combo box leaves list keys to the combo box; of the system
// keys only Alt+Up/Down are the list's (Alt+F4 closes the window).
bool ComboKey(HWND h, UINT msg, WPARAM vk, LPARAM lp) {
  HWND parent = GetParent(h);
  char cls[16] = {0};
  // Applies only when the parent's class is COMBOBOX; the 16-byte buffer is enough for that name.
  if (!parent || !GetClassName(parent, cls, sizeof cls) || lstrcmpi(cls, "COMBOBOX") != 0) return false;
  const bool listKey =
      msg == WM_SYSKEYDOWN
          ? vk == VK_UP || vk == VK_DOWN
          : vk == VK_UP || vk == VK_DOWN || vk == VK_F4 || vk == VK_PRIOR || vk == VK_NEXT ||
                ((vk == VK_RETURN || vk == VK_ESCAPE) && SendMessage(parent, CB_GETDROPPEDSTATE, 0, 0));
  // The combo box gets the same message, and the edit does nothing more with the key.
  if (listKey) SendMessage(parent, msg, vk, lp);
  return listKey;
}

void KeyDown(HWND h, EditState& s, WPARAM vk) {
  bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  bool ctrl = GetKeyState(VK_CONTROL) & 0x8000;
  const std::vector<int>& starts = LineStarts(s);
  int line = LineOf(starts, s.caret);
  switch (vk) {
    case VK_LEFT:
      // Left or Right without Shift or Ctrl on a selection collapses it to that side instead of
      // moving the caret.
      if (!shift && SelMin(s) != SelMax(s) && !ctrl) return MoveCaret(h, s, SelMin(s), false);
      return MoveCaret(h, s, ctrl ? WordLeft(s.text, s.caret) : CharLeft(s.text, s.caret), shift);
    case VK_RIGHT:
      if (!shift && SelMin(s) != SelMax(s) && !ctrl) return MoveCaret(h, s, SelMax(s), false);
      return MoveCaret(h, s, ctrl ? WordRight(s.text, s.caret) : CharRight(s.text, s.caret), shift);
    case VK_HOME:
      return MoveCaret(h, s, (ctrl || !Multi(h)) ? 0 : starts[line], shift);
    case VK_END:
      return MoveCaret(
          h, s, (ctrl || !Multi(h)) ? static_cast<int>(s.text.size()) : LineEnd(s.text, starts, line), shift);
    case VK_UP:
      if (Multi(h)) return MoveCaret(h, s, LineMove(h, s, -1), shift);
      // In a single-line edit, Up and Down move the caret one byte, like Left and Right.
      return MoveCaret(h, s, s.caret - 1, shift);
    case VK_DOWN:
      if (Multi(h)) return MoveCaret(h, s, LineMove(h, s, 1), shift);
      return MoveCaret(h, s, s.caret + 1, shift);
    case VK_PRIOR:
      if (Multi(h)) return MoveCaret(h, s, LineMove(h, s, -PageLines(h, s)), shift);
      return;
    case VK_NEXT:
      if (Multi(h)) return MoveCaret(h, s, LineMove(h, s, PageLines(h, s)), shift);
      return;
    case VK_DELETE:
      if (ReadOnly(h)) return;
      if (shift) {
        // Shift+Delete cuts.
        Copy(h, s);
        return Clear(h, s);
      }
      if (SelMin(s) == SelMax(s)) {
        int end = CharRight(s.text, s.caret);
        // Delete at a CR LF pair removes both bytes.
        if (s.caret + 1 < static_cast<int>(s.text.size()) && s.text[s.caret] == '\r' &&
            s.text[s.caret + 1] == '\n')
          end = s.caret + 2;
        if (s.caret >= static_cast<int>(s.text.size())) return;
        // Selecting from the caret to end lets ReplaceSel delete that span.
        s.anchor = end;
      }
      ReplaceSel(h, s, std::string(), true, true);
      return;
    case VK_INSERT:
      // Ctrl+Insert copies and Shift+Insert pastes; both checks apply, so pressing both modifiers
      // does both.
      if (ctrl) Copy(h, s);
      if (shift) Paste(h, s);
      return;
  }
}

// The byte count of the UTF-8 sequence a lead byte begins; 0 for any other byte.
size_t Utf8LeadLength(unsigned char c) {
  return c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
}

void TypeText(HWND h, EditState& s, const std::string& text);

void Char(HWND h, EditState& s, unsigned char c) {
  // A UTF-8 field takes a typed character of several bytes whole, once its
  // last byte has come (typed_text.h); a byte that begins or continues none
  // is typed as it is.
  if (c >= 0x80 && plat::GetTypedText(h) == plat::TypedText::kUtf8) {
    // A continuation byte joins the pending sequence, and nothing is typed until the sequence has
    // as many bytes as its lead byte calls for.
    if (!s.typing.empty() && (c & 0xC0) == 0x80) {
      s.typing += static_cast<char>(c);
      if (s.typing.size() < Utf8LeadLength(static_cast<unsigned char>(s.typing[0]))) return;
      std::string whole;
      whole.swap(s.typing);
      const DWORD style = StyleOf(h);
      // The case styles work on the whole character through QString, so non-ASCII letters change
      // case too.
      const QString c = QString::fromUtf8(whole.data(), static_cast<int>(whole.size()));
      if (style & ES_UPPERCASE) whole = c.toUpper().toUtf8().toStdString();
      if (style & ES_LOWERCASE) whole = c.toLower().toUtf8().toStdString();
      return TypeText(h, s, whole);
    }
    // Any other high byte ends a pending sequence, and its bytes are dropped.
    s.typing.clear();
    // A lead byte starts a new pending sequence; other high bytes fall through and are typed as
    // single bytes.
    if (Utf8LeadLength(c)) {
      s.typing = std::string(1, static_cast<char>(c));
      return;
    }
  } else {
    // In a single-byte field, or for a byte below 0x80, any half-typed sequence is dropped.
    s.typing.clear();
  }
  DWORD style = StyleOf(h);
  switch (c) {
    // These control codes run clipboard commands, undo, backspace, Enter and Tab; other control
    // codes and 127 are dropped further down.
    case 3:
      return Copy(h, s);
    case 22:
      return Paste(h, s);
    case 24:
      if (ReadOnly(h)) return;
      Copy(h, s);
      return Clear(h, s);
    case 26:
      return ReadOnly(h) ? void() : Undo(h, s);
    case 8:
      if (ReadOnly(h)) return;
      if (SelMin(s) == SelMax(s)) {
        if (s.caret == 0) return;
        // Backspace removes the character before the caret, and removes the CR along with the LF
        // of a CR LF pair.
        int from = CharLeft(s.text, s.caret);
        if (from > 0 && s.text[from] == '\n' && s.text[from - 1] == '\r') --from;
        s.anchor = from;
      }
      ReplaceSel(h, s, std::string(), true, true);
      return;
    case '\r':
      if (!Multi(h) || ReadOnly(h)) return;
      // Enter inserts CR LF, and only in a writable multi-line edit.
      ReplaceSel(h, s, "\r\n", true, true);
      return;
    case '\t':
      if (!Multi(h) || ReadOnly(h)) return;
      ReplaceSel(h, s, "\t", true, true);
      return;
  }
  if (c < 32 || c == 127) return;
  // Case styles on a single byte use the Windows-1252 mapping.
  if (style & ES_UPPERCASE) c = mirt::ToUpper1252(c);
  if (style & ES_LOWERCASE) c = mirt::ToLower1252(c);
  TypeText(h, s, std::string(1, static_cast<char>(c)));
}

// One typed character (one byte, or a whole UTF-8 sequence) at the caret.
void TypeText(HWND h, EditState& s, const std::string& text) {
  if (ReadOnly(h)) return;
  // ES_NUMBER accepts only a single ASCII digit per call; any other text beeps.
  if ((StyleOf(h) & ES_NUMBER) && !(text.size() == 1 && text[0] >= '0' && text[0] <= '9')) {
    MessageBeep(0);
    return;
  }
  // Beeps when the limit left no room for the character.
  if (!ReplaceSel(h, s, text, true, true)) MessageBeep(0);
}

// Draws a line's text from (x, top). Without tabs, ExtTextOut with a rectangle
// it neither clips to nor fills: the text is drawn without measuring it.
void DrawLineText(HDC dc, const EditState& s, int x, int top, const std::string& shown, int tabOrigin) {
  if (shown.find('\t') == std::string::npos) {
    const RECT unclipped{x, top, x, top};
    ExtTextOut(dc, x, top, 0, &unclipped, shown.c_str(), static_cast<UINT>(shown.size()), nullptr);
    return;
  }
  // Tab stops are measured from tabOrigin, the line's left edge, which matches how Extent measures
  // them.
  TabbedTextOut(dc, x, top, shown.c_str(), static_cast<int>(shown.size()), static_cast<int>(s.tabs.size()),
                s.tabs.empty() ? nullptr : s.tabs.data(), tabOrigin);
}

void PaintEdit(HWND h, EditState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
  bool enabled = IsWindowEnabled(h);
  // A read-only or disabled edit asks for static colours and any other edit for edit colours; the
  // brush returned fills the whole client area, since WM_ERASEBKGND does no erasing.
  HBRUSH bg = ControlColors(h, dc, (ReadOnly(h) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  RECT c;
  GetClientRect(h, &c);
  FillRect(dc, &c, bg);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  COLORREF textColor = GetTextColor(dc);
  SetBkMode(dc, TRANSPARENT);
  RECT fr = FormatRect(h, s);
  // Text is clipped to the format rectangle across its width, so the margins stay clear.
  IntersectClipRect(dc, fr.left, c.top, fr.right, c.bottom);
  const std::vector<int>& starts = LineStarts(s);
  int lh = LineHeight(h);
  // The selection shows only while the edit has focus, unless ES_NOHIDESEL is set.
  bool showSel = GetFocus() == h || (StyleOf(h) & ES_NOHIDESEL);
  int a = SelMin(s), b = SelMax(s);
  int lines = Multi(h) ? static_cast<int>(starts.size()) : 1;
  for (int line = Multi(h) ? s.firstLine : 0; line < lines; ++line) {
    int top = LineTop(h, s, line);
    // Stops at the first line below the client area or the paint area, and skips lines above the
    // paint area.
    if (top > c.bottom || top >= ps.rcPaint.bottom) break;
    if (top + lh <= ps.rcPaint.top) continue;
    int start = Multi(h) ? starts[line] : 0;
    int end = Multi(h) ? LineEnd(s.text, starts, line) : static_cast<int>(s.text.size());
    int x0 = LineX(h, dc, s, start, end);
    // What lies right of the window is neither measured nor drawn.
    std::string text = LinePrefix(dc, s, start, end, fr.right - x0);
    const int taken = static_cast<int>(text.size());
    std::string shown = Shown(s, text);
    DrawLineText(dc, s, x0, top, shown, x0);
    // The part of the selection that falls on this line, clipped to [start, end).
    int sa = std::max(a, start), sb = std::min(b, end);
    if (showSel && a != b && sa < sb) {
      // Selection ends past the measured prefix are measured at the prefix's end, which already
      // lies right of the window.
      int xa = x0 + Extent(dc, s, text, std::min(sa - start, taken));
      int xb = x0 + Extent(dc, s, text, std::min(sb - start, taken));
      RECT sel{xa, top, xb, top + lh};
      FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      // The line is drawn again in highlight colours, clipped to the selection rectangle.
      // RestoreDC then removes that clip but keeps the format-rectangle clip set earlier.
      SaveDC(dc);
      IntersectClipRect(dc, xa, top, xb, top + lh);
      DrawLineText(dc, s, x0, top, shown, x0);
      RestoreDC(dc, -1);
      SetTextColor(dc, textColor);
    }
  }
  SelectObject(dc, oldFont);
  EndPaint(h, &ps);
}

void SetTabStops(HWND h, EditState& s, int count, const INT* stops) {
  // Stops arrive in dialog units of a quarter of the font's average width. With a base of 7, a
  // stop of 32 becomes 32*7/4 = 56 pixels. A count of 0 leaves no stops.
  SIZE base = FontBaseUnits(ControlFont(h));
  s.tabs.clear();
  if (count == 0) return;
  if (count == 1) {
    s.tabs.push_back(stops[0] * base.cx / 4);
    return;
  }
  for (int i = 0; i < count; ++i) s.tabs.push_back(stops[i] * base.cx / 4);
}

LRESULT GetLine(EditState& s, int line, char* buf) {
  const std::vector<int>& starts = LineStarts(s);
  if (line < 0 || line >= static_cast<int>(starts.size()) || !buf) return 0;
  WORD max;
  // EM_GETLINE: the buffer's first WORD holds its size in bytes. The line is copied without its CR
  // LF and without a terminator, capped at that size.
  memcpy(&max, buf, sizeof max);
  int start = starts[line], end = LineEnd(s.text, starts, line);
  int n = std::min<int>(max, end - start);
  return static_cast<LRESULT>(s.text.CopyOut(static_cast<size_t>(start), static_cast<size_t>(n), buf));
}

LRESULT EditCommand(HWND h, EditState& s, UINT msg, WPARAM wp, LPARAM lp) {
  // Read once up front; the cases that change the text (replace and undo) return without reading
  // it again.
  const std::vector<int>& starts = LineStarts(s);
  switch (msg) {
    case EM_GETSEL:
      if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(SelMin(s));
      if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(SelMax(s));
      // The packed result caps both ends at 0xFFFF, while the pointers get the full values.
      return MAKELONG(std::min(SelMin(s), 0xFFFF), std::min(SelMax(s), 0xFFFF));
    case EM_SETSEL:
      SetSel(h, s, static_cast<int>(wp), static_cast<int>(lp));
      return 0;
    case EM_REPLACESEL:
      ReplaceSel(h, s, lp ? reinterpret_cast<LPCSTR>(lp) : "", wp != 0, true);
      return 0;
    case EM_LIMITTEXT:
      // 0 means no limit; the largest value kept is 0x7FFFFFFE.
      s.limit = wp ? static_cast<int>(std::min<WPARAM>(wp, 0x7FFFFFFE)) : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT:
      return s.limit;
    case EM_GETMODIFY:
      return s.modified;
    case EM_SETMODIFY:
      s.modified = wp != 0;
      return 0;
    case EM_CANUNDO:
      return s.canUndo;
    case EM_UNDO:
    case WM_UNDO:
      Undo(h, s);
      // Undo leaves canUndo true, so this reports TRUE whenever an undo was possible.
      return s.canUndo;
    case EM_EMPTYUNDOBUFFER:
      s.canUndo = false;
      return 0;
    case EM_SETREADONLY: {
      LONG st = GetWindowLong(h, GWL_STYLE);
      SetWindowLong(h, GWL_STYLE, wp ? (st | ES_READONLY) : (st & ~ES_READONLY));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      s.password = static_cast<char>(wp);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case EM_GETPASSWORDCHAR:
      return static_cast<unsigned char>(s.password);
    case EM_GETLINECOUNT:
      return Multi(h) ? static_cast<LRESULT>(starts.size()) : 1;
    case EM_LINEINDEX: {
      int line = static_cast<int>(wp) == -1 ? LineOf(starts, s.caret) : static_cast<int>(wp);
      if (!Multi(h)) return line == 0 ? 0 : -1;
      return line >= 0 && line < static_cast<int>(starts.size()) ? starts[line] : -1;
    }
    case EM_LINEFROMCHAR: {
      if (!Multi(h)) return 0;
      int pos = static_cast<int>(wp) == -1 ? s.caret : static_cast<int>(wp);
      return LineOf(starts, std::clamp(pos, 0, static_cast<int>(s.text.size())));
    }
    case EM_LINELENGTH: {
      if (!Multi(h)) return static_cast<LRESULT>(s.text.size());
      int pos = static_cast<int>(wp) == -1 ? s.caret : static_cast<int>(wp);
      int line = LineOf(starts, std::clamp(pos, 0, static_cast<int>(s.text.size())));
      return LineEnd(s.text, starts, line) - starts[line];
    }
    case EM_GETLINE:
      return GetLine(s, Multi(h) ? static_cast<int>(wp) : 0, reinterpret_cast<char*>(lp));
    case EM_GETFIRSTVISIBLELINE:
      return Multi(h) ? s.firstLine : 0;
    case EM_LINESCROLL:
      if (!Multi(h)) return FALSE;
      s.firstLine = std::clamp(s.firstLine + static_cast<int>(lp), 0, static_cast<int>(starts.size()) - 1);
      InvalidateRect(h, nullptr, TRUE);
      UpdateScrollBars(h, s);
      UpdateCaret(h, s);
      return TRUE;
    case EM_SCROLLCARET:
      ScrollCaretIntoView(h, s);
      UpdateCaret(h, s);
      return TRUE;
    case EM_SETTABSTOPS:
      SetTabStops(h, s, static_cast<int>(wp), reinterpret_cast<const INT*>(lp));
      return TRUE;
    case EM_SETMARGINS:
      if (wp & EC_LEFTMARGIN) s.marginLeft = LOWORD(lp);
      if (wp & EC_RIGHTMARGIN) s.marginRight = HIWORD(lp);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case EM_GETMARGINS:
      return MAKELONG(s.marginLeft, s.marginRight);
    case EM_POSFROMCHAR: {
      // Positions beyond the text give -1; a position equal to its size gives the point after the
      // last character.
      if (static_cast<int>(wp) > static_cast<int>(s.text.size())) return -1;
      POINT p = PosFromChar(h, s, static_cast<int>(wp));
      return MAKELONG(p.x, p.y);
    }
    case EM_CHARFROMPOS: {
      int pos = CharFromPos(h, s, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      // The low word holds the character and the high word its line.
      return MAKELONG(pos, Multi(h) ? LineOf(starts, pos) : 0);
    }
    case EM_GETRECT:
      if (lp) *reinterpret_cast<RECT*>(lp) = FormatRect(h, s);
      return 0;
    case EM_SCROLL: {
      if (!Multi(h)) return 0;
      int d = wp == SB_LINEUP     ? -1
              : wp == SB_LINEDOWN ? 1
              : wp == SB_PAGEUP   ? -PageLines(h, s)
              : wp == SB_PAGEDOWN ? PageLines(h, s)
                                  : 0;
      // Scrolls through EM_LINESCROLL, which clamps the move; the result reports the requested
      // line count.
      EditCommand(h, s, EM_LINESCROLL, 0, d);
      return MAKELONG(d, TRUE);
    }
    case EM_FMTLINES:
      return wp;
  }
  return 0;
}

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT fontResult;
  // Font messages are handled before the state lookup; a new font moves the caret to its newly
  // measured place.
  if (HandleFontMessage(h, msg, wp, lp, &fontResult)) {
    if (msg == WM_SETFONT)
      if (auto* s = ControlState<EditState>(h)) UpdateCaret(h, *s);
    return fontResult;
  }
  EditState* s;
  LRESULT outside;
  // When ControlStateMessage returns true, its answer is returned as it is; otherwise s points to
  // this window's state for the code below.
  if (ControlStateMessage(h, msg, wp, lp, &s, &outside)) return outside;
  // Every message from EM_GETSEL through EM_CHARFROMPOS goes to EditCommand.
  if (msg >= EM_GETSEL && msg <= EM_CHARFROMPOS) return EditCommand(h, *s, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE: {
      EditState* st = s;
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
      // ES_PASSWORD masks the text with '*' from creation on.
      if (cs->style & ES_PASSWORD) st->password = '*';
      // A name given as a resource ID is not text, and gives an empty edit.
      std::string name = cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "";
      if (!(cs->style & ES_MULTILINE)) {
        size_t cut = name.find_first_of("\r\n");
        if (cut != std::string::npos) name.resize(cut);
      }
      st->text.Assign(name);
      st->startsValid = false;
      // The other text messages read the edit's own copy in st->text.
      return DefWindowProc(h, msg, wp, lp);
    }
    case WM_SETTEXT: {
      std::string t = lp ? reinterpret_cast<LPCSTR>(lp) : "";
      if (!Multi(h)) {
        size_t cut = t.find_first_of("\r\n");
        if (cut != std::string::npos) t.resize(cut);
      }
      // A set limit cuts the new text, but with no limit the text is kept whole.
      if (static_cast<int>(t.size()) > s->limit && s->limit < 0x7FFFFFFE)
        t.resize(static_cast<size_t>(s->limit));
      s->text.Assign(t);
      s->startsValid = false;
      s->anchor = s->caret = 0;
      s->scrollX = 0;
      s->firstLine = 0;
      s->modified = false;
      s->canUndo = false;
      // Text set this way is neither modified nor undoable. TextChanged sends no notifications
      // here, so only a single-line edit then sends EN_UPDATE and EN_CHANGE.
      TextChanged(h, *s, false);
      if (!Multi(h)) {
        NotifyParent(h, EN_UPDATE);
        if (IsWindow(h)) NotifyParent(h, EN_CHANGE);
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<char*>(lp);
      int n = static_cast<int>(wp);
      if (!buf || n <= 0) return 0;
      // Copies at most wp-1 bytes, always adds a terminator, and returns the count without it.
      int len = std::min<int>(n - 1, static_cast<int>(s->text.size()));
      s->text.CopyOut(0, static_cast<size_t>(len), buf);
      buf[len] = 0;
      return len;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s->text.size());
    case WM_ERASEBKGND:
      // PaintEdit fills the background itself.
      return 1;
    case WM_PAINT:
      PaintEdit(h, *s);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      auto* m = reinterpret_cast<MSG*>(lp);
      // Enter in a multi-line ES_WANTRETURN edit is kept away from the dialog's default button.
      if (Multi(h) && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN && (StyleOf(h) & ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS:
      // The caret is one pixel wide and one line tall, and exists only while the edit has focus.
      CreateCaret(h, nullptr, 1, LineHeight(h));
      UpdateCaret(h, *s);
      ShowCaret(h);
      InvalidateRect(h, nullptr, FALSE);
      NotifyParent(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      DestroyCaret();
      InvalidateRect(h, nullptr, FALSE);
      NotifyParent(h, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      if (ComboKey(h, msg, wp, lp)) return 0;
      KeyDown(h, *s, wp);
      return 0;
    case WM_SYSKEYDOWN:
      if (ComboKey(h, msg, wp, lp)) return 0;
      break;
    case WM_CHAR:
      // The repeat count in lp's low word types the character that many times, at least once. The
      // state is fetched again on each pass, because a notification may destroy the window.
      for (int i = 0; i < std::max(1, static_cast<int>(LOWORD(lp))) && IsWindow(h); ++i)
        if (auto* cur = ControlState<EditState>(h)) Char(h, *cur, static_cast<unsigned char>(wp));
      return 0;
    case WM_LBUTTONDOWN:
      // SetFocus can lead to the window being destroyed, so the window is checked before it is
      // used.
      if (GetFocus() != h) SetFocus(h);
      if (!IsWindow(h)) return 0;
      MoveCaret(h, *s, CharFromPos(h, *s, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)), (wp & MK_SHIFT) != 0);
      s->tracking = true;
      // Capture keeps a drag that leaves the window extending the selection.
      SetCapture(h);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) MoveCaret(h, *s, CharFromPos(h, *s, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)), true);
      return 0;
    case WM_LBUTTONUP:
      if (s->tracking) {
        s->tracking = false;
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      s->tracking = false;
      return 0;
    case WM_LBUTTONDBLCLK: {
      int pos = CharFromPos(h, *s, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      // A double-click selects the run of word bytes around the point; between separators it
      // selects nothing.
      int a = pos, b = pos;
      while (a > 0 && IsWordChar(s->text[a - 1])) --a;
      while (b < static_cast<int>(s->text.size()) && IsWordChar(s->text[b])) ++b;
      SetSel(h, *s, a, b);
      return 0;
    }
    case WM_VSCROLL: {
      int code = LOWORD(wp);
      // A thumb position becomes an EM_LINESCROLL relative to the current first line.
      if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
        EditCommand(h, *s, EM_LINESCROLL, 0, static_cast<short>(HIWORD(wp)) - s->firstLine);
      else
        EditCommand(h, *s, EM_SCROLL, static_cast<WPARAM>(code), 0);
      return 0;
    }
    case WM_COPY:
      Copy(h, *s);
      return 0;
    case WM_CUT:
      if (!ReadOnly(h)) {
        Copy(h, *s);
        Clear(h, *s);
      }
      return 0;
    case WM_PASTE:
      Paste(h, *s);
      return 0;
    case WM_CLEAR:
      Clear(h, *s);
      return 0;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SIZE:
      // A resize can push the caret out of view, and it changes the page size of the scroll bar.
      ScrollCaretIntoView(h, *s);
      UpdateScrollBars(h, *s);
      return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// CS_DBLCLKS lets the edit receive WM_LBUTTONDBLCLK, and CS_PARENTDC makes it draw with its
// parent's clipping rectangle.
void RegisterEdit() { RegisterControlClass("EDIT", EditProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM); }
// Initialising this flag hands RegisterEdit to AddSystemClass during static initialisation.
const bool kEditRegistered = AddSystemClass(&RegisterEdit);

}  // namespace
}  // namespace mirt_ui
