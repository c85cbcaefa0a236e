// Menu and dialog templates parsed from their binary resource forms.
#include <cstring>

#include "platform/ui/res_file.h"
#include "platform/ui/resources.h"

namespace mirt_ui {
namespace {

// A bounded reader over little-endian data.
class Reader {
 public:
  // Keeps the first byte's address so that Align4 pads relative to the start of the resource data
  // rather than to absolute memory addresses.
  Reader(const unsigned char* p, size_t n) : p_(p), end_(p + n), start_(p) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return p_ >= end_; }
  WORD Word() {
    // A short read sets the failed state and jumps to the end, so every later read also fails and
    // yields 0; callers can therefore check ok() once after a group of reads.
    if (end_ - p_ < 2) return Fail(), 0;
    WORD v = static_cast<WORD>(p_[0] | (p_[1] << 8));
    p_ += 2;
    return v;
  }
  DWORD Dword() {
    // The low word comes first: the bytes 01 00 02 00 give 0x00020001.
    WORD lo = Word(), hi = Word();
    return lo | (static_cast<DWORD>(hi) << 16);
  }
  BYTE Byte() {
    if (end_ - p_ < 1) return Fail(), 0;
    return *p_++;
  }
  std::string String() {
    const unsigned char* s = p_;
    size_t n = 0;
    // Counts UTF-16 units up to a zero unit. If the data ends before a terminator, the read fails
    // and yields an empty string.
    while (end_ - p_ >= 2 && (p_[0] | p_[1])) {
      p_ += 2;
      ++n;
    }
    if (end_ - p_ < 2) return Fail(), std::string();
    p_ += 2;
    // n is the number of UTF-16 code units, starting at s and excluding the terminator.
    return Utf16To1252(s, n);
  }
  // A string or 0xFFFF and an ordinal.
  void NameOrOrdinal(std::string* s, int* ord) {
    // Looks ahead without consuming anything. The ordinal form leaves *s untouched and the string
    // form leaves *ord untouched, so callers preset the ordinal to -1 to tell which form was read.
    if (end_ - p_ >= 2 && p_[0] == 0xFF && p_[1] == 0xFF) {
      p_ += 2;
      *ord = Word();
      return;
    }
    *s = String();
  }
  void Align4() {
    size_t off = static_cast<size_t>(p_ - start_);
    // Example: at offset 6, pad = (4 - 2) % 4 = 2; at offset 8, pad = 0.
    size_t pad = (4 - off % 4) % 4;
    // Running short here does not set the failed state; the reader simply stops at the end, so an
    // atEnd loop ends.
    if (static_cast<size_t>(end_ - p_) < pad)
      p_ = end_;
    else
      p_ += pad;
  }
  void Skip(size_t n) {
    if (static_cast<size_t>(end_ - p_) < n) return Fail();
    p_ += n;
  }
  const unsigned char* pos() const { return p_; }

 private:
  void Fail() {
    ok_ = false;
    p_ = end_;
  }
  const unsigned char* p_;
  const unsigned char* end_;
  const unsigned char* start_;
  bool ok_ = true;
};

// Returns true only when an item flagged MF_END closes this level; running out of data returns
// false. The depth limit of 16 bounds the recursion through nested popups.
bool ReadMenuItems(Reader& r, std::vector<MenuTemplateItem>* out, int depth) {
  if (depth > 16) return false;
  while (r.ok() && !r.atEnd()) {
    MenuTemplateItem item;
    WORD flags = r.Word();
    // In this form, popup items carry no id word.
    if (!(flags & MF_POPUP)) item.id = r.Word();
    item.text = r.String();
    if (!r.ok()) return false;
    // MF_END only marks where a level stops, so it is dropped from the stored flags.
    item.flags = flags & ~MF_END;
    // An item with no text, no popup flag and id 0 is stored as a separator.
    if (item.text.empty() && !(flags & MF_POPUP) && item.id == 0) item.flags |= MF_SEPARATOR;
    // A popup's children follow it directly, so the recursion consumes them before the next
    // sibling is read.
    if (flags & MF_POPUP && !ReadMenuItems(r, &item.items, depth + 1)) return false;
    out->push_back(std::move(item));
    if (flags & MF_END) return true;
  }
  return false;
}

// Each extended item has type, state and id dwords, then a flags word (bit 0 = popup, 0x80 = last
// at this level), then the text padded to 4 bytes.
bool ReadMenuExItems(Reader& r, std::vector<MenuTemplateItem>* out, int depth) {
  if (depth > 16) return false;
  while (r.ok() && !r.atEnd()) {
    MenuTemplateItem item;
    DWORD type = r.Dword();
    DWORD state = r.Dword();
    DWORD id = r.Dword();
    WORD res = r.Word();
    item.text = r.String();
    r.Align4();
    item.id = id;
    // Only these type and state bits are carried over; the others are dropped.
    item.flags = (type & (MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK | MF_OWNERDRAW | MF_BITMAP)) |
                 (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
    if (res & 1) {
      item.flags |= MF_POPUP;
      // The help id precedes the submenu's items and is read and discarded.
      r.Dword();  // help id
      if (!ReadMenuExItems(r, &item.items, depth + 1)) return false;
    }
    if (!r.ok()) return false;
    out->push_back(std::move(item));
    if (res & 0x80) return true;
  }
  return false;
}

// Ordinals 0x80 to 0x85 name predefined classes. Any other ordinal becomes "#" plus its decimal
// value: 0x86 gives "#134".
std::string ClassFromAtom(int atom) {
  switch (atom) {
    case 0x80:
      return "BUTTON";
    case 0x81:
      return "EDIT";
    case 0x82:
      return "STATIC";
    case 0x83:
      return "LISTBOX";
    case 0x84:
      return "SCROLLBAR";
    case 0x85:
      return "COMBOBOX";
  }
  std::string name = "#";
  name += std::to_string(atom);
  return name;
}

}  // namespace
}  // namespace mirt_ui

using namespace mirt_ui;

// The header holds a version word and an offset word; the offset is the number of bytes skipped
// before the items begin. Version 0 is the standard form and 1 the extended form; any other
// version returns false. If Skip runs past the end, the failed state makes the item reader return
// false.
bool ParseMenuTemplate(const void* data, size_t size, std::vector<MenuTemplateItem>* out) {
  if (!data || !out) return false;
  Reader r(static_cast<const unsigned char*>(data), size);
  WORD version = r.Word();
  WORD offset = r.Word();
  if (!r.ok()) return false;
  if (version == 0) {
    r.Skip(offset);
    return ReadMenuItems(r, out, 0);
  }
  if (version == 1) {
    r.Skip(offset);
    return ReadMenuExItems(r, out, 0);
  }
  return false;
}

bool LoadMenuTemplate(HINSTANCE inst, LPCSTR name, std::vector<MenuTemplateItem>* out) {
  const ResEntry* e = FindEntry(inst, name, RT_MENU);
  return e && ParseMenuTemplate(e->data, e->size, out);
}

// The output is reset first, so fields that are not read keep their defaults.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* t) {
  if (!data || !t) return false;
  Reader r(static_cast<const unsigned char*>(data), size);
  *t = DialogTemplate();
  WORD count;
  // The raw bytes are checked before anything is consumed: the extended form begins with the word
  // 1 followed by 0xFFFF.
  if (size >= 4 && r.pos()[0] == 1 && r.pos()[1] == 0 && r.pos()[2] == 0xFF && r.pos()[3] == 0xFF) {
    t->extended = true;
    // Skips the version and signature words that were just matched.
    r.Word();
    r.Word();
    r.Dword();  // help id
    t->exStyle = r.Dword();
    t->style = r.Dword();
  } else {
    // In the standard form the style comes before the extended style, the reverse of the extended
    // form's order.
    t->style = r.Dword();
    t->exStyle = r.Dword();
  }
  count = r.Word();
  // Coordinates are reinterpreted as signed 16-bit values, so 0xFFFF reads as -1.
  t->x = static_cast<short>(r.Word());
  t->y = static_cast<short>(r.Word());
  t->cx = static_cast<short>(r.Word());
  t->cy = static_cast<short>(r.Word());
  r.NameOrOrdinal(&t->menu, &t->menuOrdinal);
  // Stays -1 unless the class is given as an ordinal.
  int clsOrd = -1;
  r.NameOrOrdinal(&t->className, &clsOrd);
  if (clsOrd >= 0) t->className = ClassFromAtom(clsOrd);
  t->caption = r.String();
  // Font fields are present only when DS_SETFONT is set; weight, italic and charset exist only in
  // the extended form.
  if (t->style & 0x40L /* DS_SETFONT */) {
    t->pointSize = r.Word();
    if (t->extended) {
      t->weight = r.Word();
      t->italic = r.Byte();
      r.Byte();  // charset
    }
    t->faceName = r.String();
  }
  // Header errors and item counts above 4096 are rejected before any item is read.
  if (!r.ok() || count > 4096) return false;
  for (WORD i = 0; i < count; ++i) {
    // Every item starts on a 4-byte boundary counted from the start of the template.
    r.Align4();
    DialogItemTemplate it;
    if (t->extended) {
      r.Dword();  // help id
      it.exStyle = r.Dword();
      it.style = r.Dword();
    } else {
      it.style = r.Dword();
      it.exStyle = r.Dword();
    }
    it.x = static_cast<short>(r.Word());
    it.y = static_cast<short>(r.Word());
    it.cx = static_cast<short>(r.Word());
    it.cy = static_cast<short>(r.Word());
    // The id is a dword in the extended form and a word in the standard form.
    it.id = t->extended ? r.Dword() : r.Word();
    int ord = -1;
    r.NameOrOrdinal(&it.className, &ord);
    if (ord >= 0) it.className = ClassFromAtom(ord);
    r.NameOrOrdinal(&it.text, &it.textOrdinal);
    // A length word, followed by that many bytes of creation data; the bytes are copied only when
    // all of them are present.
    WORD extra = r.Word();
    if (extra) {
      const unsigned char* p = r.pos();
      r.Skip(extra);
      if (r.ok()) it.creationData.assign(p, p + extra);
    }
    if (!r.ok()) return false;
    t->items.push_back(std::move(it));
  }
  return true;
}

DialogItemTemplate MakeDialogItem(const char* cls, const char* text, DWORD id, DWORD style, short x, short y,
                                  short cx, short cy) {
  DialogItemTemplate it;
  it.className = cls;
  it.text = text;
  it.id = id;
  // The item is always made a visible child, whatever style the caller passes.
  it.style = style | WS_CHILD | WS_VISIBLE;
  it.x = x, it.y = y, it.cx = cx, it.cy = cy;
  return it;
}

bool LoadDialogTemplate(HINSTANCE inst, LPCSTR name, DialogTemplate* out) {
  const ResEntry* e = FindEntry(inst, name, RT_DIALOG);
  return e && ParseDialogTemplate(e->data, e->size, out);
}
