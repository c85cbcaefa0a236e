// One line of an edit buffer and a position in the text.
#pragma once

#include <cstddef>
#include <cstring>

#include "editor/linelinks.h"
#include "editor/textspace.h"
#include "platform/base/sanitized.h"
#include "platform/base/windef.h"

// Bits a line's flags have: the LINE_* values here, the editor core's
// selection marks (seceditcore.h) and the disassembly view's source-text
// mark (disass_line_window.h) share them.
constexpr int kLineFlagBits = 7;

// Line flags.
enum : UINT {
  LINE_BOOKMARK = 4,
  LINE_EXECUTION = 8,
  LINE_BREAKPOINT = 16,
  LINE_MESSAGE = 32,
};

// The most bytes a line's text holds, line end included (the range of its
// length); an own text's room is at most one more, for its NUL.
constexpr int kMaxLineBytes = (1 << 23) - 1;

// The highest line number a record holds; a buffer never has more lines.
constexpr int kMaxLineNumber = (1 << 27) - 1;

// Millions of these make up a big file: the record is kept to 12 bytes.
// Its text is named by its place in the text space (textspace.h). Its
// neighbours are found through `linkBits`: a record read from a file lies
// among its neighbours in memory (the next record is the one after it); a
// record made on its own keeps both links in a slot in front of it; any
// other record whose neighbour is elsewhere has them kept in the process's
// link table (linelinks.h).
struct EditLine {
  // Bytes with the line end; a NUL follows them. An own text has its room
  // in front of it (TextCapacity).
  TextRef text;
  UINT length : 23;            // bytes in text, line end included
  UINT flags : kLineFlagBits;  // LINE_* and the core's selection marks
  UINT borrowed : 1;           // text is not the line's own: it lies in the
                               // buffer's loaded texts or its shared ones
  UINT shared : 1;             // of those, in the shared ones (SharedTexts)
  int lineNumber : 28;         // 1-based, valid after renumbering
  UINT linkBits : 4;           // kLink* bits

  // Following line; null at the last line.
  EditLine* next() const {
    if (linkBits & kLinkNextBeside) return const_cast<EditLine*>(this) + 1;
    return FarLinks().next;
  }
  // Preceding line; null at the first line.
  EditLine* prev() const {
    if (linkBits & kLinkPrevBeside) return const_cast<EditLine*>(this) - 1;
    return FarLinks().prev;
  }
  void SetNext(EditLine* line) { SetLink(line, line == this + 1, kLinkNextBeside, &EditLinkSlot::next); }
  void SetPrev(EditLine* line) {
    SetLink(line, line != nullptr && line + 1 == this, kLinkPrevBeside, &EditLinkSlot::prev);
  }

  // The next line lies right after this one.
  static constexpr UINT kLinkNextBeside = 1u << 0;
  // The previous line lies right before this one.
  static constexpr UINT kLinkPrevBeside = 1u << 1;
  // The record was made on its own: its links are in front of it.
  static constexpr UINT kLinkOwnSlot = 1u << 2;
  // A link not beside is kept in the link table.
  static constexpr UINT kLinkInTable = 1u << 3;

  bool LinksInTable() const { return (linkBits & kLinkInTable) != 0; }

 private:
  EditLinkSlot* OwnSlot() const {
    return reinterpret_cast<EditLinkSlot*>(reinterpret_cast<char*>(const_cast<EditLine*>(this)) -
                                           sizeof(EditLinkSlot));
  }
  EditLinkSlot FarLinks() const {
    if (linkBits & kLinkOwnSlot) return *OwnSlot();
    if (linkBits & kLinkInTable) return linelinks::Get(this);
    return EditLinkSlot{};
  }
  // `beside`: the line lies right there, which the `besideBit` can say.
  void SetLink(EditLine* line, bool beside, UINT besideBit, EditLine* EditLinkSlot::*link) {
    if (linkBits & kLinkOwnSlot) {
      linkBits &= ~besideBit;
      OwnSlot()->*link = line;
      return;
    }
    if (beside)
      linkBits |= besideBit;
    else
      linkBits &= ~besideBit;
    const bool inTable = (linkBits & kLinkInTable) != 0;
    if (!inTable && (beside || line == nullptr)) return;  // nothing to keep
    EditLinkSlot links = inTable ? linelinks::Get(this) : EditLinkSlot{};
    links.*link = beside ? nullptr : line;
    if (linkBits & kLinkNextBeside) links.next = nullptr;
    if (linkBits & kLinkPrevBeside) links.prev = nullptr;
    if (links.next == nullptr && links.prev == nullptr) {
      if (inTable) linelinks::Drop(this);
      linkBits &= ~kLinkInTable;
      return;
    }
    linelinks::Set(this, links);
    linkBits |= kLinkInTable;
  }
};
static_assert(sizeof(EditLine) == (mirt::kAddressSanitized ? 16 : 12), "a line record is 12 bytes");

// A record made on its own: its link slot, then the record, in one block.
constexpr size_t kOwnRecordBytes = (sizeof(EditLinkSlot) + sizeof(EditLine) + 7) & ~size_t{7};

inline EditLine* OwnRecordIn(void* block) {
  auto* line = reinterpret_cast<EditLine*>(static_cast<char*>(block) + sizeof(EditLinkSlot));
  line->linkBits = EditLine::kLinkOwnSlot;
  return line;
}
inline void* OwnRecordBlock(EditLine* line) { return reinterpret_cast<char*>(line) - sizeof(EditLinkSlot); }
inline bool IsOwnRecord(const EditLine* line) { return (line->linkBits & EditLine::kLinkOwnSlot) != 0; }
// Drops a record's links from the link table, if kept there (a record read
// from a file, before it goes).
inline void ReleaseLinks(EditLine* line) {
  if (!IsOwnRecord(line)) {
    if (line->LinksInTable()) linelinks::Drop(line);
    line->linkBits = 0;
  }
}

// What lies in front of an own text: the bytes allocated for the text.
struct EditTextHeader {
  int capacity;
  int unused;  // keeps the text 8-byte aligned
};

// A line whose text is still the one loaded, or one packed among the
// shared texts of lines rebuilt at once: it is not the line's own, and is
// copied before it is changed (ReserveLine).
inline bool IsBorrowed(const EditLine* line) { return line->borrowed != 0; }

// Bytes allocated for the line's own text; 0 when it has none or borrows it.
inline int TextCapacity(const EditLine* line) {
  if (line->text == nullptr || IsBorrowed(line)) return 0;
  EditTextHeader header;
  std::memcpy(&header, line->text - sizeof header, sizeof header);
  return header.capacity;
}

struct EditPos {
  EditLine* line = nullptr;
  int offset = 0;  // byte index into line->text
};
