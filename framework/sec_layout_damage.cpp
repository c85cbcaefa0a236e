/*
 * Gathers each unreadable layout record in a function-local list, then turns the list into one
 * message (the damage text followed by one line per record), emptying it.
 */
#include "framework/sec_layout_damage.h"

#include <string>
#include <vector>

namespace {

constexpr char kLayoutDamaged[] =
    "The saved layout of the windows and bars was damaged: the parts that could not be read are reset "
    "to their defaults:";

// "<section> <key>" of each record noted, in the order read (GUI thread).
std::vector<std::string>& Noted() {
  static std::vector<std::string> noted;
  return noted;
}

}  // namespace

void SECNoteLayoutDamage(LPCSTR section, LPCSTR key) {
  // A null section or key counts as empty; ("Bars", "Pos") is noted as Bars "Pos".
  Noted().push_back(std::string(section ? section : "") + " \"" + (key ? key : "") + "\"");
}

CString SECTakeLayoutDamage() {
  std::vector<std::string> noted;
  noted.swap(Noted());
  if (noted.empty()) return CString();
  std::string text = kLayoutDamaged;
  for (const std::string& line : noted) text += "\n" + line;
  return CString(text.c_str());
}
