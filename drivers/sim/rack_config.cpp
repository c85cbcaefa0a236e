/*
 * Parses the board rack text line by line into owned Board objects. Each line is split into a
 * verb, an index and key=value tokens. Board lines create boards, and module lines attach
 * EEPROM-filled ZorModules to boards declared on earlier lines. Parsing goes on past bad lines,
 * keeping only the first one, and every board is powered on at the end. RackFromEnvironment picks
 * the text from the named file or the built-in default, and RackNotice turns the outcome into a
 * message for the person.
 */
#include "drivers/sim/rack_config.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/sys/regular_file.h"

namespace sim {

namespace {

bool ParseNumber(const std::string& s, int base, unsigned long* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  *out = std::strtoul(s.c_str(), &end, base);
  // Succeeds only when every character was consumed, so "12x" fails, while "0x1F" with base 0
  // reads 31.
  return *end == 0;
}

struct Line {
  std::string verb;
  std::string index;
  std::map<std::string, std::string> keys;
};

Line SplitLine(const std::string& text) {
  std::istringstream in(text);
  Line l;
  in >> l.verb >> l.index;
  std::string tok;
  while (in >> tok) {
    auto eq = tok.find('=');
    if (eq == std::string::npos)
      l.keys[tok] = "";
    else
      l.keys[tok.substr(0, eq)] = tok.substr(eq + 1);
  }
  return l;
}

bool Key(const Line& l, const char* name, int base, unsigned long* out) {
  auto it = l.keys.find(name);
  return it != l.keys.end() && ParseNumber(it->second, base, out);
}

bool ParseBoard(const Line& l, std::unique_ptr<Board>* out) {
  unsigned long n, v;
  // Board numbers run from 0 to 99 and type is required. Base 0 lets type be written in decimal,
  // as hex with 0x, or as octal with a leading 0.
  if (!ParseNumber(l.index, 10, &n) || n > 99 || !Key(l, "type", 0, &v)) return false;
  auto b = std::make_unique<Board>();
  b->number = uint16_t(n);
  b->type = uint16_t(v);
  if (Key(l, "interface", 10, &v)) b->interfaceCode = uint16_t(v);
  // The address is read as hex even without a prefix, so address=300 gives 0x300.
  if (Key(l, "address", 16, &v)) b->ioAddress = uint16_t(v);
  if (Key(l, "irq", 10, &v)) b->irq = uint16_t(v);
  if (l.keys.count("down")) b->reacting = false;
  if (l.keys.count("nomodules")) b->defaultModules = false;
  *out = std::move(b);
  return true;
}

bool ParseModule(const Line& l, std::vector<std::unique_ptr<Board>>& boards) {
  unsigned long n, slot, layer, type, v;
  if (!ParseNumber(l.index, 10, &n) || !Key(l, "slot", 10, &slot) || !Key(l, "layer", 10, &layer) ||
      !Key(l, "type", 16, &type) || slot > 15 || layer > 15)
    return false;
  Board* b = nullptr;
  for (auto& x : boards)
    if (x->number == n) b = x.get();
  // The board must appear on an earlier line, and boards for which IsQj holds take no modules.
  if (!b || b->IsQj()) return false;
  ZorModule m;
  m.type = uint16_t(type);
  // Version word: the letter A in the low byte and 1 in the high byte.
  m.version = uint16_t('A' | 1 << 8);
  m.eeprom.assign(256, 0);
  // Each byte of the EEPROM's lower half is its index XORed with the type's low byte; the rest
  // starts zeroed.
  for (size_t i = 0; i < 0x80; ++i) m.eeprom[i] = uint8_t(i ^ type);
  uint8_t* a = &m.eeprom[kZorArea27Offset];
  // The area at kZorArea27Offset holds 12 in byte 0 and the design in byte 1 (0xFF when absent).
  // Bytes 2-3 hold the serial, low byte first, defaulting to 1, so serial=300 gives 2C 01. Bytes
  // 4-14 hold the padded state text, byte 15 a letter, and bytes 16-19 a fixed packed date, low
  // byte first.
  a[0] = 12;
  a[1] = Key(l, "design", 10, &v) ? uint8_t(v) : 0xFF;
  unsigned long serialNo = Key(l, "serial", 10, &v) ? v : 1;
  a[2] = uint8_t(serialNo);
  a[3] = uint8_t(serialNo >> 8);
  const char state[] = "SAMPLE     ";
  for (int i = 0; i < 11; ++i) a[4 + i] = uint8_t(state[i]);
  a[15] = 'A';
  uint32_t date = 2024u << 16 | 1u << 8 | 2u;
  for (int i = 0; i < 4; ++i) a[16 + i] = uint8_t(date >> (8 * i));
  if (Key(l, "variant", 10, &v)) m.variant = uint8_t(v);
  m.areaReadable = !l.keys.count("noarea");
  // A second module line for the same slot and layer replaces the first one.
  b->modules[{uint16_t(slot), uint16_t(layer)}] = m;
  return true;
}

}  // namespace

std::string DefaultRackText() {
  return "board 0 type=8 interface=0 address=300 irq=10\n"
         "board 1 type=2 interface=0 address=310 irq=11\n"
         "board 2 type=6 interface=0 address=320 irq=12\n"
         "board 3 type=7 interface=0 address=330 irq=5\n"
         "board 4 type=16 interface=0 address=340 irq=7\n";
}

RackParseResult ParseRack(const std::string& text) {
  RackParseResult r;
  std::istringstream in(text);
  std::string raw;
  // Module lines replace the default module grid of their board.
  std::map<uint16_t, bool> hasModules;
  while (std::getline(in, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    auto first = raw.find_first_not_of(" \t");
    // Blank lines, and lines whose first non-blank character is #, are skipped and not counted as
    // errors.
    if (first == std::string::npos || raw[first] == '#') continue;
    Line l = SplitLine(raw);
    bool ok = false;
    if (l.verb == "board") {
      std::unique_ptr<Board> b;
      ok = ParseBoard(l, &b);
      if (ok) {
        // A repeated board number makes the line bad, and the earlier board stays.
        for (auto& x : r.boards) ok = ok && x->number != b->number;
        if (ok) r.boards.push_back(std::move(b));
      }
    } else if (l.verb == "module") {
      ok = ParseModule(l, r.boards);
    }
    // Unknown verbs count as bad too. Only the first bad line is kept, as read minus a trailing
    // CR.
    if (!ok && r.error.empty()) r.error = raw;
  }
  // Powering on comes after all lines, so each board starts with every module line applied.
  for (auto& b : r.boards) b->PowerOn();
  return r;
}

RackSource RackFromEnvironment() {
  RackSource source;
  const char* path = std::getenv("MIRT_BOARDS");
  // An unset or empty variable selects the default rack with no path, so RackNotice stays silent.
  if (!path || !*path) {
    source.text = DefaultRackText();
    return source;
  }
  source.path = path;
  constexpr size_t kRackFileLimit = size_t(1) << 20;
  const plat::RegularFileRead read = plat::ReadRegularFile(path, kRackFileLimit, &source.text);
  // An unreadable file falls back to the default text but keeps the path and the reason for the
  // notice. A file that was read is parsed as it is, even if every line is bad.
  if (!read.ok) {
    source.problem = read.why;
    source.text = DefaultRackText();
  }
  return source;
}

std::string RackNotice(const RackSource& source, const std::string& badLine, size_t boards) {
  // Nothing is said for the default rack, even if its text held a bad line.
  if (source.path.empty()) return "";
  const std::string file = "The board rack file " + source.path;
  if (!source.problem.empty())
    return file + " could not be read: " + source.problem + ".\nThe default rack is used.";
  if (badLine.empty()) return "";
  std::string text = file + " has a line that is not understood:\n" + badLine;
  // boards is the count parsed, so a file holding only bad lines also gets this sentence.
  if (boards == 0) text += "\nIt names no board that can be used.";
  return text;
}

}  // namespace sim
