/*
 * Locates Borland debug information behind an MZ executable's load image and reads its header,
 * then lays table views over the following bytes. Each count's width depends on the version's 16-
 * or 32-bit layout, and the extension block differs between the two. Tables are taken in file
 * order, then the unused data is skipped and the name pool is taken. A ByteCursor carries the
 * position, and the first read or skip past the end fails it; the checks of Ok and Has turn that
 * into Damaged.
 */
#include "debugger/debuginfo/borland_tables.h"

#include "debugger/debuginfo/byte_cursor.h"

namespace {

const uint16_t kSignature = 0x52FB;

struct Header {
  bool wide = false;  // 32-bit layout
  uint32_t poolSize = 0, nameCount = 0, typeCount = 0, memberCount = 0;
  uint32_t symbolCount = 0, globalCount = 0, moduleCount = 0, scopeCount = 0;
  uint32_t lineCount = 0, sourceCount = 0, segmentCount = 0, correlationCount = 0;
  uint8_t programFlags = 0;
  uint16_t skipSize = 0, extSize = 0;
  uint32_t classCount = 0, parentCount = 0, itemCount = 0;
  uint32_t c6 = 0, c9 = 0;                   // 16-bit extension
  uint32_t ext20 = 0, ext28 = 0, ext38 = 0;  // 32-bit extension
};

// Start of the debug information: the end of the MZ load image.
uint64_t LoadImageEnd(ByteCursor& c) {
  // The word at offset 2 holds the bytes used in the last page, and the word at offset 4 holds the
  // page count.
  c.Seek(2);
  uint16_t lastPage = c.U16();
  uint16_t pages = c.U16();
  if (lastPage == 0) return uint64_t(pages) * 512;
  // 3 pages with 100 bytes in the last give 2 * 512 + 100 = 1124; a last-page count of 0 means the
  // last page is full.
  return (uint64_t(pages) - 1) * 512 + lastPage;
}

void ReadCounts(ByteCursor& c, Header& h) {
  auto count = [&]() -> uint32_t { return h.wide ? c.U32() : c.U16(); };
  // The pool size is 32 bits in both layouts; the counts after it follow the layout width.
  h.poolSize = c.U32();
  h.nameCount = count();
  h.typeCount = count();
  h.memberCount = count();
  h.symbolCount = count();
  h.globalCount = count();
  h.moduleCount = count();
  count();  // locals
  h.scopeCount = count();
  h.lineCount = count();
  h.sourceCount = count();
  h.segmentCount = count();
  h.correlationCount = count();
  c.U32();  // image size
  c.U32();  // debugger hook
  h.programFlags = c.U8();
  c.U16();  // string segment offset
  h.skipSize = c.U16();
  c.U8();  // filler
  h.extSize = c.U16();
}

void ReadExtension16(ByteCursor& c, Header& h) {
  if (!c.Has(h.extSize)) {
    // The block is smaller than the bytes left, so the skip fails the cursor and
    // ReadBorlandDebugInfo reports Damaged.
    c.Skip(h.extSize);  // fails the cursor
    return;
  }
  ByteCursor ext(c.Here(), h.extSize);
  c.Skip(h.extSize);
  // A block shorter than 32 bytes is skipped without being read, leaving the class, parent and
  // item counts at 0 so those tables come out empty.
  if (h.extSize < 32) return;
  uint16_t w[10];
  for (uint16_t& x : w) x = ext.U16();
  h.classCount = w[0];
  h.parentCount = w[1];
  h.itemCount = w[5];
  h.c6 = w[6];
  h.c9 = w[9];
}

void ReadExtension32(ByteCursor& c, Header& h) {
  if (!c.Has(42)) {
    c.Skip(42);
    return;
  }
  ByteCursor ext(c.Here(), 42);
  h.classCount = ext.U32();
  h.parentCount = ext.U32();
  ext.Seek(16);
  h.itemCount = ext.U32();
  h.ext20 = ext.U32();
  ext.Seek(28);
  h.ext28 = ext.U32();
  ext.Seek(38);
  h.ext38 = ext.U16();
  // At least the 42 bytes read are passed over, even when the header gives a smaller extension
  // size.
  c.Skip(h.extSize > 42 ? h.extSize : 42);
}

// A table of `count` records; fails the cursor when the file does not
// hold them all.
template <typename T>
BorlandTable<T> TableAt(ByteCursor& c, uint32_t count, bool wide) {
  // The product is formed in 64 bits so that a huge count cannot wrap round and pass the bounds
  // check.
  const uint64_t bytes = uint64_t(count) * T::Size(wide);
  if (!c.Has(bytes)) {
    c.Skip(bytes);
    // The failed skip leaves the cursor failed for every later table, so ReadTables needs only the
    // one Ok check after them all.
    return {};
  }
  BorlandTable<T> table(c.Here(), count, wide);
  c.Skip(bytes);
  return table;
}

bool ReadTables(ByteCursor& c, const Header& h, BorlandDebugInfo& d) {
  const bool w = h.wide;
  // The calls must follow the file's table order, because each table starts where the one before
  // it ends.
  d.symbols = TableAt<BorlandSymbol>(c, h.symbolCount, w);
  d.modules = TableAt<BorlandModule>(c, h.moduleCount, w);
  d.sourceFiles = TableAt<BorlandSourceFile>(c, h.sourceCount, w);
  d.lines = TableAt<BorlandLine>(c, h.lineCount, w);
  d.scopes = TableAt<BorlandScope>(c, h.scopeCount, w);
  BorlandTable<BorlandSegment> segments = TableAt<BorlandSegment>(c, h.segmentCount, w);
  d.correlations = TableAt<BorlandCorrelation>(c, h.correlationCount, w);
  d.types = TableAt<EntryTypeTable>(c, h.typeCount, w);
  d.members = TableAt<BorlandMember>(c, h.memberCount, w);
  d.classes = TableAt<BorlandClass>(c, h.classCount, w);
  d.parents = TableAt<BorlandParent>(c, h.parentCount, w);
  d.items = TableAt<BorlandItem>(c, h.itemCount, w);
  // Nothing is decoded into the segment vector until every table is known to be present.
  if (!c.Ok()) return false;
  d.segments.reserve(segments.size());
  for (const BorlandSegment s : segments) d.segments.push_back(s);
  return true;
}

void SkipUnusedData(ByteCursor& c, const Header& h, uint16_t version) {
  uint64_t n = 0;
  if (h.wide) {
    n = 2 + uint64_t(h.moduleCount) * 4 + uint64_t(h.ext28) * 8 + uint64_t(h.segmentCount) * 2 +
        uint64_t(h.ext20) * 2 + h.ext38;
  } else {
    if (version >= 0x300) {
      // With version 0x300 or later in the 16-bit layout and c6 of 0, only the module part and c9
      // part count: 3 modules and c9 of 2 give 12 + 12 = 24 bytes, plus skipSize.
      if (h.c6 != 0) n += uint64_t(h.segmentCount) * 2 + uint64_t(h.c6) * 2;
      n += uint64_t(h.moduleCount) * 4;
    }
    n += uint64_t(h.c9) * 6;
  }
  c.Skip(n + h.skipSize);
}

}  // namespace

BorlandReadResult ReadBorlandDebugInfo(const uint8_t* data, size_t size, BorlandDebugInfo& out) {
  // The result is reset first, so a failed read leaves no tables from an earlier file.
  out = BorlandDebugInfo();
  ByteCursor c(data, size);
  // 28 bytes cover the MZ header fields read by LoadImageEnd.
  if (!c.Has(28)) return BorlandReadResult::NoDebugInfo;
  if (!c.Seek(LoadImageEnd(c)) || c.U16() != kSignature) return BorlandReadResult::NoDebugInfo;
  Header h;
  out.version = c.U16();
  // Versions from 1024 up use the 32-bit layout.
  h.wide = out.version >= 1024;
  ReadCounts(c, h);
  if (h.wide)
    ReadExtension32(c, h);
  else
    ReadExtension16(c, h);
  if (!c.Ok() || !ReadTables(c, h, out)) return BorlandReadResult::Damaged;
  SkipUnusedData(c, h, out.version);
  // The pool must be wholly present, since SetPool may read its last byte.
  if (!c.Has(h.poolSize)) return BorlandReadResult::Damaged;
  out.SetPool(reinterpret_cast<const char*>(c.Here()), h.poolSize);
  out.programFlags = h.programFlags;
  out.globalCount = h.globalCount;
  out.nameCount = h.nameCount;
  return BorlandReadResult::Ok;
}

void BorlandDebugInfo::SetPool(const char* pool, size_t size) {
  m_poolSize = size;
  // Clearing the copy makes Pool() return the in-place pointer when an earlier call had made a
  // copy.
  m_ownPool.clear();
  if (size != 0 && pool[size - 1] == '\0') {
    m_pool = pool;
    // The pool's own final NUL serves as EndOfPool().
    m_end = uint32_t(size - 1);
    return;
  }
  m_pool = "";
  m_end = 0;
  if (size != 0) {
    m_ownPool.assign(pool, size);
    // A pool "ab\0cd" of 5 bytes becomes "ab\0cd\0" with EndOfPool() 5, so the last name is
    // terminated too.
    m_ownPool.push_back('\0');
    m_end = uint32_t(size);
  }
}
