/*
 * Maps register names onto the fields of a KernelRegisterRecord through member-pointer tables, so
 * one lookup serves both writing a register (ApplyRegisterByName) and reporting its width
 * (RegisterBitsByName). A name containing a dot is treated as a flag and never reaches the tables.
 * Otherwise the 32-bit names are tried before the 16-bit ones. Names are matched case-sensitively
 * with strcmp.
 */
#include "debugger/eval/register_by_name.h"

#include <cmath>
#include <cstring>

namespace {

// Flag letters and their bits; any other letter after the dot is bit 12.
struct RegisterByNameFlag {
  char letter;
  uint16_t bit;
};
constexpr RegisterByNameFlag kRegisterByNameFlags[] = {{'C', 0}, {'P', 2}, {'A', 4},  {'Z', 6}, {'S', 7},
                                                       {'T', 8}, {'I', 9}, {'D', 10}, {'O', 11}};
constexpr uint16_t kRegisterByNameOtherFlagBit = 12;

uint32_t RegisterByNameInteger(double value) {
  // Truncates toward zero and passes through int64 so that negative values wrap into 32 bits, e.g.
  // 3.9 gives 3 and -1.0 gives 0xFFFFFFFF.
  return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(value)));
}

// Returns a pointer into rec so the caller writes the field in place, or null when no name
// matches.
uint32_t* RegisterByNameLong(KernelRegisterRecord& rec, const char* name) {
  struct Entry {
    const char* name;
    uint32_t KernelRegisterRecord::*field;
  };
  static const Entry kLongs[] = {{"EAX", &KernelRegisterRecord::eax}, {"EBX", &KernelRegisterRecord::ebx},
                                 {"ECX", &KernelRegisterRecord::ecx}, {"EDX", &KernelRegisterRecord::edx},
                                 {"ESI", &KernelRegisterRecord::esi}, {"EDI", &KernelRegisterRecord::edi},
                                 {"ESP", &KernelRegisterRecord::esp}, {"EBP", &KernelRegisterRecord::ebp}};
  for (const Entry& e : kLongs)
    if (std::strcmp(e.name, name) == 0) return &(rec.*e.field);
  return nullptr;
}

uint16_t* RegisterByNameWord(KernelRegisterRecord& rec, const char* name) {
  struct Entry {
    const char* name;
    uint16_t KernelRegisterRecord::*field;
  };
  static const Entry kWords[] = {{"IP", &KernelRegisterRecord::ip}, {"CS", &KernelRegisterRecord::cs},
                                 {"DS", &KernelRegisterRecord::ds}, {"ES", &KernelRegisterRecord::es},
                                 {"SS", &KernelRegisterRecord::ss}, {"FS", &KernelRegisterRecord::fs},
                                 {"GS", &KernelRegisterRecord::gs}, {"Flags", &KernelRegisterRecord::flags}};
  for (const Entry& e : kWords)
    if (std::strcmp(e.name, name) == 0) return &(rec.*e.field);
  return nullptr;
}

}  // namespace

int ApplyRegisterByName(KernelRegisterRecord& rec, const char* name, double value) {
  if (const char* dot = std::strchr(name, '.')) {
    // Only the letter right after the dot is checked. The text before the dot is ignored, so
    // "Flags.Z" and "X.Z" both pick bit 6, and a lowercase letter falls to bit 12.
    uint16_t bit = kRegisterByNameOtherFlagBit;
    for (const RegisterByNameFlag& f : kRegisterByNameFlags)
      if (f.letter == dot[1]) bit = f.bit;
    const uint16_t mask = uint16_t(1u << bit);
    // Any value other than 0.0 sets the bit, e.g. 1.0 or -0.5. Both 0.0 and -0.0 clear it.
    rec.flags = value == 0.0 ? uint16_t(rec.flags & ~mask) : uint16_t(rec.flags | mask);
    return 1;
  }
  if (uint32_t* r = RegisterByNameLong(rec, name)) {
    *r = RegisterByNameInteger(value);
    return 1;
  }
  if (uint16_t* r = RegisterByNameWord(rec, name)) {
    *r = uint16_t(RegisterByNameInteger(value));
    return 1;
  }
  return 0;
}

int RegisterBitsByName(const char* name) {
  if (std::strchr(name, '.')) return 0;
  // A zeroed throwaway record, used only to reuse the lookup. Nothing in it is read.
  KernelRegisterRecord probe{};
  if (RegisterByNameLong(probe, name)) return 32;
  if (RegisterByNameWord(probe, name)) return 16;
  return 0;
}
