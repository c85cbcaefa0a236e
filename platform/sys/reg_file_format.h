// The text format of the registry store: the Windows registry-export
// format ("REGEDIT4"). Keys in brackets, then their values:
//   "Name"="text"        string (REG_SZ)
//   @="text"             the key's default value
//   "N"=dword:0000000a   32-bit number
//   "B"=hex:01,02        binary; hex(2): expandable string, hex(7): string
//                        list, hex(N): any other type, raw bytes
// Long hex lists continue on the next line after a trailing "\".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::regfile {

struct Value {
  std::string name;  // "" for the default value
  uint32_t type = 0;
  std::string data;  // raw bytes, as RegQueryValueEx gives them
};

struct Key {
  std::string path;  // full path with "\" separators, e.g. "HKEY_CURRENT_USER\Software"
  std::vector<Value> values;
};

struct ParseResult {
  std::vector<Key> keys;
  std::vector<std::string> errors;  // "line N: why", one per rejected line
};

// Reads a whole file. Bad lines are reported and skipped; the rest is kept.
ParseResult Parse(std::string_view text);

// The same without the list: each key is handed over once its values are
// read, in the file's order: its path (a view of `text`) and its values
// (the reader may take them). The reasons for bad lines go to `errors`.
using KeyReader = std::function<void(std::string_view path, std::vector<Value>& values)>;
void ParseKeys(std::string_view text, const KeyReader& key, std::vector<std::string>& errors);

// Writes keys in the given order, with CR LF line ends.
std::string Format(const std::vector<Key>& keys);

// What Format writes before the keys, and for each key: Format(keys) is
// the header followed by AppendKey of each key.
constexpr std::string_view kFormatHeader = "REGEDIT4\r\n";
void AppendKey(std::string& out, std::string_view path, const std::vector<Value>& values);

}  // namespace plat::regfile
