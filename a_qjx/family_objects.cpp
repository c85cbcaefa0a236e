// The family objects, one per family, made when first chosen and kept for
// the life of the library (each holds large tables: a start that chooses
// none touches none), and the choice of one by board type code.
#include "a_qjx/board_families.h"
#include "a_qjx/board_type_codes.h"

namespace {
template <class Family>
CBoardFamily* TheFamily() {
  static Family family;
  return &family;
}
}  // namespace

CBoardFamily* g_currentFamily = nullptr;

CBoardFamily* FamilyForType(DWORD type) {
  switch (WORD(type)) {
    case kTypeKoraDesk2:
      return TheFamily<CBoardFamilyQJ2>();
    case kTypeKoraLine:
      return TheFamily<CBoardFamilyQJ6>();
    case kTypeMiniTessera:
    case kTypeTessera:
      return TheFamily<CBoardFamilyQJ78>();
    case kTypeZorPc:
    case kTypeZor6Pci:
      return TheFamily<CBoardFamilyZOR>();
    default:
      return nullptr;
  }
}
