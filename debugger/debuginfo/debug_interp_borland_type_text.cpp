// The names of types for the watches: "int", "struct point", "array #7".
#include <string>

#include "debugger/debuginfo/borland_type_ids.h"
#include "debugger/debuginfo/debug_interp_borland.h"

namespace {

// Legend: a type id and the words that name it; ids without an entry are
// named "type".
struct BorlandTypeWord {
  uint8_t id;
  const char* word;
};
constexpr BorlandTypeWord kBorlandTypeWords[] = {
    {kTypeSignedChar, "signed char"},
    {kTypeInt, "int"},
    {kTypeLong, "long"},
    {kTypeUnsignedChar, "unsigned char"},
    {kTypeUnsignedInt, "unsigned int"},
    {kTypeUnsignedLong, "unsigned long"},
    {kTypeChar, "char"},
    {kTypeFloat, "float"},
    {kTypeDouble, "double"},
    {kTypeLongDouble, "long double"},
    {kTypeFarPointer, "far pointer"},
    {kTypeArray, "array"},
    {kTypeStruct, "struct"},
    {kTypeUnion, "union"},
    {kTypeFunction, "function"},
    {kTypeMethod, "method"},
    {kTypeClass, "class"},
};

const char* BorlandTypeWordOf(uint32_t id) {
  for (const BorlandTypeWord& w : kBorlandTypeWords)
    if (w.id == id) return w.word;
  return "type";
}

}  // namespace

void CDebugInterpBorland::TypeText(const uint16_t* type, int basic, CString& text) {
  text = "";
  if (!type) return;
  if (basic) {
    text = BorlandTypeWordOf(*type);
    return;
  }
  std::string out = BorlandTypeWordOf(TypeIdOf(*type));
  if (IsBasicTypeId(TypeIdOf(*type))) {
    text = out.c_str();
    return;
  }
  // A named type by its name; one without a name by its record's number,
  // so that two different nameless types never read alike.
  std::optional<EntryTypeTable> record = TypeRecord(*type);
  const char* name = record && record->name ? Name(record->name) : nullptr;
  out += name && *name ? " " + std::string(name) : " #" + std::to_string(*type);
  text = out.c_str();
}
