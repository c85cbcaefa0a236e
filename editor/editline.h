// One line of an edit buffer and a position in the text.
#pragma once

#include <cstddef>
#include <cstring>

#include "editor/linelinks.h"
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

// Millions of these make up a big file: the record is kept to 20 bytes.
// Its neighbours are found through `links`: a record read from a file lies
// among its neighbours in memory (the next record is the one after it); a
// record made on its own keeps both links in a slot in front of it; any
// other record whose neighbour is elsewhere keeps them in the process's
// link table (linelinks.h).
struct EditLine {
  // Bytes with the line end; a NUL follows them. An own text has its room
  // in front of it (TextCapacity). 4-byte aligned: records lie 20 bytes apart.
  char* text __attribute__((packed, aligned(4)));
  int lineNumber;              // 1-based, valid after renumbering
  UINT length : 23;            // bytes in text, line end included
  UINT flags : kLineFlagBits;  // LINE_* and the core's selection marks
  UINT borrowed : 1;           // text is not the line's own: it lies in the
                               // buffer's loaded texts or its shared ones
  UINT shared : 1;             // of those, in the shared ones (SharedTexts)
  UINT links;                  // kLink* bits and a link table index

  // Following line; null at the last line.
  EditLine* next() const {
    if (links & kLinkNextBeside) return const_cast<EditLine*>(this) + 1;
    return Slot()->next;
  }
  // Preceding line; null at the first line.
  EditLine* prev() const {
    if (links & kLinkPrevBeside) return const_cast<EditLine*>(this) - 1;
    return Slot()->prev;
  }
  void SetNext(EditLine* line) { SetLink(line, line == this + 1, kLinkNextBeside, &EditLinkSlot::next); }
  void SetPrev(EditLine* line) {
    SetLink(line, line != nullptr && line + 1 == this, kLinkPrevBeside, &EditLinkSlot::prev);
  }

  // The next line lies right after this one.
  static constexpr UINT kLinkNextBeside = 1u << 31;
  // The previous line lies right before this one.
  static constexpr UINT kLinkPrevBeside = 1u << 30;
  // The record was made on its own: its links are in front of it.
  static constexpr UINT kLinkOwnSlot = 1u << 29;
  static constexpr UINT kLinkIndexMask = (1u << linelinks::kIndexBits) - 1;

  UINT LinkIndex() const { return links & kLinkIndexMask; }

 private:
  EditLinkSlot* Slot() const {
    if (links & kLinkOwnSlot)
      return reinterpret_cast<EditLinkSlot*>(reinterpret_cast<char*>(const_cast<EditLine*>(this)) -
                                             sizeof(EditLinkSlot));
    return linelinks::Slot(LinkIndex());
  }
  // `beside`: the line lies right there, which the `besideBit` can say.
  void SetLink(EditLine* line, bool beside, UINT besideBit, EditLine* EditLinkSlot::*link) {
    if (beside && !(links & kLinkOwnSlot)) {
      links |= besideBit;
      return;
    }
    links &= ~besideBit;
    // A null link needs no slot.
    if (line != nullptr || (links & kLinkOwnSlot) || LinkIndex() != 0) WritableSlot()->*link = line;
  }
  EditLinkSlot* WritableSlot() {
    if (!(links & kLinkOwnSlot) && LinkIndex() == 0) links |= linelinks::Take();
    return Slot();
  }
};
static_assert(sizeof(EditLine) == 20, "a line record is 20 bytes");

// A record made on its own: its link slot, then the record, in one block.
constexpr size_t kOwnRecordBytes = (sizeof(EditLinkSlot) + sizeof(EditLine) + 7) & ~size_t{7};

inline EditLine* OwnRecordIn(void* block) {
  auto* line = reinterpret_cast<EditLine*>(static_cast<char*>(block) + sizeof(EditLinkSlot));
  line->links = EditLine::kLinkOwnSlot;
  return line;
}
inline void* OwnRecordBlock(EditLine* line) { return reinterpret_cast<char*>(line) - sizeof(EditLinkSlot); }
inline bool IsOwnRecord(const EditLine* line) { return (line->links & EditLine::kLinkOwnSlot) != 0; }
// Hands back a record's link table slot, if it has one (a record read from
// a file, before it goes).
inline void ReleaseLinks(EditLine* line) {
  if (!IsOwnRecord(line)) {
    linelinks::Give(line->LinkIndex());
    line->links = 0;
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
