// The neighbours of line records that are not kept beside them: a record
// read from a file lies among its neighbours (its next is the record after
// it), a record made on its own keeps its links in front of it, and only a
// read record whose neighbour is elsewhere has its links here, in one
// table for the process keyed by the record's address.
#pragma once

struct EditLine;

struct EditLinkSlot {
  EditLine* next;
  EditLine* prev;
};

namespace linelinks {

// The record's links kept here; both null when it has none.
EditLinkSlot Get(const EditLine* line);
// Keeps the record's links. Running out of memory ends the program, as any
// allocation the editor can not refuse does.
void Set(const EditLine* line, const EditLinkSlot& links);
// Forgets the record's links, if kept.
void Drop(const EditLine* line);
// Records with links kept (for tests).
long InUse();

}  // namespace linelinks
