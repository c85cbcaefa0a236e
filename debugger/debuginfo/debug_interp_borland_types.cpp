// Types: records, sizes, pointed-to and element types, members.
#include <cstring>

#include "debugger/debuginfo/debug_interp_borland.h"

// Basic ids are recognised by the free function IsBasicTypeId, with no look-up in this object's
// tables.
bool CDebugInterpBorland::IsBasicId(uint32_t id) { return IsBasicTypeId(id); }

// Indices are 1-based and 0 means none: indices up to types.size() name loaded records, and higher
// ones continue into m_additionalTypes. For example, with 10 loaded types, index 12 gives added 2
// and reads m_additionalTypes[1].
std::optional<EntryTypeTable> CDebugInterpBorland::TypeRecord(uint32_t index) const {
  if (index == 0) return std::nullopt;
  if (index <= m_info.types.size()) return m_info.types[index - 1];
  uint64_t added = uint64_t(index) - m_info.types.size();
  if (added <= m_additionalTypes.size()) return m_additionalTypes[added - 1];
  return std::nullopt;
}

// Index 0 and indices past the member table give nullopt, and that is what ends the member walk in
// MemberLookup.
std::optional<BorlandMember> CDebugInterpBorland::Member(uint32_t index) const {
  if (index == 0 || index > m_info.members.size()) return std::nullopt;
  return m_info.members[index - 1];
}

uint8_t CDebugInterpBorland::TypeIdOf(uint32_t index) const {
  std::optional<EntryTypeTable> t = TypeRecord(index);
  return t ? t->typeId : 0;
}

uint32_t CDebugInterpBorland::TypeExtraOf(uint32_t index) const {
  std::optional<EntryTypeTable> t = TypeRecord(index);
  return t ? t->extra : 0;
}

// Returns the 1-based index of the first loaded record with this id, or 0xFFFF when none has it.
// Added types are not searched, and the search is capped so the index fits in 16 bits.
uint16_t CDebugInterpBorland::FindTypeById(uint8_t id) const {
  for (size_t i = 0; i < m_info.types.size() && i < 0xFFFF; ++i) {
    if (m_info.types[i].typeId == id) return uint16_t(i + 1);
  }
  return 0xFFFF;
}

uint16_t CDebugInterpBorland::FindTypeByName(const char* name) const {
  for (size_t i = 0; i < m_info.types.size() && i < 0xFFFF; ++i) {
    const EntryTypeTable t = m_info.types[i];
    if (t.name != 0 && NamesEqual(Name(t.name), name)) return uint16_t(i + 1);
    if (IsBasicIntegerId(t.typeId)) ++i;  // the record after a basic integer type is not a named type
  }
  return 0;
}

// The count grows before the index is formed, so the first added index is types.size()+1, the slot
// TypeRecord maps to m_additionalTypes[0].
uint16_t CDebugInterpBorland::NewAddedTypeIndex() {
  ++m_addedTypeCount;
  return uint16_t(m_info.types.size() + m_addedTypeCount);
}

// Both are reset together so that the next NewAddedTypeIndex again starts right after the loaded
// types.
void CDebugInterpBorland::ClearAddedTypes() {
  m_addedTypeCount = 0;
  m_additionalTypes.clear();
}

// Allocates a new uint16_t that the caller must delete. For a basic id it holds that record's type
// id with flag 1; otherwise it holds the index, cut to 16 bits, with flag 0.
void CDebugInterpBorland::TypeByIndexRule(uint32_t index, TypeHandle* out, int* basicOut) const {
  if (IsBasicId(index)) {
    *out = new uint16_t(TypeIdOf(index));
    *basicOut = 1;
  } else {
    *out = new uint16_t(uint16_t(index));
    *basicOut = 0;
  }
}

// A missing record gives size 0.
uint16_t CDebugInterpBorland::TypeSize(uint16_t number, int basic) {
  if (basic) return BasicTypeSize(number);
  std::optional<EntryTypeTable> t = TypeRecord(number);
  return t ? t->size : 0;
}

void CDebugInterpBorland::PointedType(const uint16_t* type, TypeHandle* out, int* basicOut) {
  if (!type || !out || !basicOut) return;
  // The record's extra field is the index of the pointed-to type. A basic pointee comes back as
  // its type id, and any other as that index.
  uint32_t r = TypeExtraOf(*type);
  uint8_t id = TypeIdOf(r);
  if (IsBasicId(id)) {
    *out = new uint16_t(id);
    *basicOut = 1;
  } else {
    *out = new uint16_t(uint16_t(r));
    *basicOut = 0;
  }
}

void CDebugInterpBorland::ElementType(const uint16_t* type, TypeHandle* out, int* basicOut) {
  if (!type || !out || !basicOut) return;
  // Indices past the loaded types read as 0, so added types are not followed to their elements.
  uint32_t r = *type <= m_info.types.size() ? TypeExtraOf(*type) : 0;
  uint8_t id = r <= m_info.types.size() ? TypeIdOf(r) : 0;
  if (IsBasicId(id)) {
    *out = new uint16_t(id);
    *basicOut = 1;
  } else {
    *out = new uint16_t(uint16_t(r));
    *basicOut = 0;
  }
}

uint16_t CDebugInterpBorland::MemberLookup(const uint16_t* type, const char* member, TypeHandle* out,
                                           int* basicOut) {
  // Gives the named member's byte offset and, if both out-pointers are set, hands over its type
  // handle. When no member matches, the summed size of all walked members is returned.
  if (!type) return 0;
  std::optional<EntryTypeTable> t = TypeRecord(*type);
  if (!t) return 0;
  uint32_t first = t->extra;
  if (t->typeId == kTypeClass) {
    // A class record names its class; the class names its members.
    if (t->extra == 0 || t->extra > m_info.classes.size()) return 0;
    first = m_info.classes[t->extra - 1].firstMember;
  }
  const bool sameOffset = t->typeId == kTypeUnion;
  uint16_t offset = 0;
  for (uint64_t i = first; std::optional<BorlandMember> m = Member(uint32_t(i)); ++i) {
    // Bit 0x80 marks the last member of a list. A last record with info 0xC0, or with no name or
    // type, ends the walk before it is compared.
    bool last = (m->info & 0x80) != 0;
    if (last && (m->info == 0xC0 || m->name == 0 || m->type == 0)) break;
    if (m->info == 0x40) {
      // Skip record of a class member list: its name field is a byte count.
      offset = uint16_t(offset + m->name);
      continue;
    }
    TypeHandle mt = nullptr;
    int mb = 0;
    // The handle is needed both to return the member's type and to size it. It is deleted unless
    // it is given to the caller.
    TypeByIndexRule(m->type, &mt, &mb);
    if (std::strcmp(Name(m->name), member) == 0) {
      if (out && basicOut) {
        *out = mt;
        *basicOut = mb;
      } else {
        delete mt;
      }
      return offset;
    }
    // Offsets accumulate in list order: member sizes 2 and 4 give offsets 0 and 2, and a third
    // member lands at 6. In a union every member stays at offset 0.
    if (!sameOffset) offset = uint16_t(offset + TypeSize(*mt, mb));
    delete mt;
    if (last) break;
  }
  return offset;
}
