// The project templates the installation ships (every ".kpt" beside the
// program) with every key the settings record carries, and the record's
// values in the file's own words, so that a round trip compares them all.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/common/project_settings_data.h"
#include "tests/plugins/settings_record.h"
#include "tests/support/test_support.h"

namespace plugins_test {

// The record's keys. Legend: key = the project file's key; text = the
// record's text field, or null for a number (number names it).
enum class RecordNumber {
  kNone,
  kCardNumber,
  kCardClass,
  kInterface,
  kBaudRate,
  kPcPort,
  kDebuggee,
  kKernel
};
struct RecordKey {
  const char* key;
  char* ProjectSettingsData::*text;
  RecordNumber number;
};
inline constexpr RecordKey kRecordKeys[] = {
    {"INCDIRS", &ProjectSettingsData::incDirs, RecordNumber::kNone},
    {"LIBDIRS", &ProjectSettingsData::libDirs, RecordNumber::kNone},
    {"UNITDIRS", &ProjectSettingsData::unitDirs, RecordNumber::kNone},
    {"TOOLDIR", &ProjectSettingsData::toolDir, RecordNumber::kNone},
    {"KERNELDIR", &ProjectSettingsData::kernelDir, RecordNumber::kNone},
    {"MAKE", &ProjectSettingsData::makeCommand, RecordNumber::kNone},
    {"CC", &ProjectSettingsData::compiler, RecordNumber::kNone},
    {"PASC", &ProjectSettingsData::pascalCompiler, RecordNumber::kNone},
    {"ASM", &ProjectSettingsData::assembler, RecordNumber::kNone},
    {"LINK", &ProjectSettingsData::linker, RecordNumber::kNone},
    {"OBJSUFFIX", &ProjectSettingsData::objSuffix, RecordNumber::kNone},
    {"CFLAGS", &ProjectSettingsData::cFlags, RecordNumber::kNone},
    {"ASMFLAGS", &ProjectSettingsData::asmFlags, RecordNumber::kNone},
    {"LINKFLAGS", &ProjectSettingsData::linkFlags, RecordNumber::kNone},
    {"PASFLAGS", &ProjectSettingsData::pasFlags, RecordNumber::kNone},
    {"CARDNUMBER", nullptr, RecordNumber::kCardNumber},
    {"CARDCLASS", nullptr, RecordNumber::kCardClass},
    {"INTERFACE", nullptr, RecordNumber::kInterface},
    {"BAUDRATE", nullptr, RecordNumber::kBaudRate},
    {"PCPORT", nullptr, RecordNumber::kPcPort},
    {"DEBUGGEENUM", nullptr, RecordNumber::kDebuggee},
    {"KERNELNUM", nullptr, RecordNumber::kKernel},
};

using KeyValues = std::map<std::string, std::string>;

struct ShippedTemplate {
  std::string name;
  KeyValues keys;  // every record key the file holds, as written
  const std::string& operator[](const char* key) const { return keys.at(key); }
};

// The record's values as a project file writes them: CARDCLASS "TRAIL"
// for 2, "QJX" for 1, and the number for any other class (no board).
inline KeyValues RecordValues(const ProjectSettingsData& d) {
  KeyValues out;
  for (const RecordKey& k : kRecordKeys) {
    if (k.text) {
      out[k.key] = d.*k.text ? d.*k.text : "(null)";
      continue;
    }
    switch (k.number) {
      case RecordNumber::kCardNumber:
        out[k.key] = std::to_string(d.cardNumber);
        break;
      case RecordNumber::kCardClass:
        out[k.key] = d.cardClass == 2 ? "TRAIL" : d.cardClass == 1 ? "QJX" : std::to_string(d.cardClass);
        break;
      case RecordNumber::kInterface:
        out[k.key] = std::to_string(d.cardInterface);
        break;
      case RecordNumber::kBaudRate:
        out[k.key] = std::to_string(d.baudRate);
        break;
      case RecordNumber::kPcPort:
        out[k.key] = std::to_string(d.pcPort);
        break;
      case RecordNumber::kDebuggee:
        out[k.key] = std::to_string(d.debuggeeNum);
        break;
      case RecordNumber::kKernel:
        out[k.key] = std::to_string(d.kernelNum);
        break;
      case RecordNumber::kNone:
        break;
    }
  }
  return out;
}

// Fills the record from the file's values, as the IDE loads them.
inline void FillRecord(SettingsRecord& r, const KeyValues& keys) {
  ProjectSettingsData& d = r.data;
  for (const RecordKey& k : kRecordKeys) {
    const auto found = keys.find(k.key);
    ASSERT_NE(found, keys.end()) << k.key;
    const std::string& v = found->second;
    const auto number = std::strtoul(v.c_str(), nullptr, 10);
    switch (k.number) {
      case RecordNumber::kNone:
        SettingsRecord::Set(d.*k.text, v);
        break;
      case RecordNumber::kCardNumber:
        d.cardNumber = static_cast<uint16_t>(number);
        break;
      case RecordNumber::kCardClass:
        d.cardClass = v.find("TRAIL") != std::string::npos ? 2 : 1;
        break;
      case RecordNumber::kInterface:
        d.cardInterface = static_cast<uint16_t>(number);
        break;
      case RecordNumber::kBaudRate:
        d.baudRate = static_cast<uint32_t>(number);
        break;
      case RecordNumber::kPcPort:
        d.pcPort = static_cast<uint16_t>(number);
        break;
      case RecordNumber::kDebuggee:
        d.debuggeeNum = static_cast<uint16_t>(number);
        break;
      case RecordNumber::kKernel:
        d.kernelNum = static_cast<uint16_t>(number);
        break;
    }
  }
}

// Every record key of a key=value text (CR LF or LF lines).
inline KeyValues RecordKeysOf(const std::string& text) {
  KeyValues out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    for (const RecordKey& k : kRecordKeys)
      if (line.compare(0, eq, k.key) == 0 && eq == std::string(k.key).size())
        out[k.key] = line.substr(eq + 1);
  }
  return out;
}

inline std::vector<ShippedTemplate> ShippedTemplates() {
  std::vector<ShippedTemplate> out;
  const std::string dir = mirt_test::ProgramDir();
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".kpt") == 0) out.push_back({name, {}});
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (ShippedTemplate& t : out) {
    t.keys = RecordKeysOf(mirt_test::ReadFile(dir + "/" + t.name));
    EXPECT_EQ(t.keys.size(), std::size(kRecordKeys)) << t.name << " lacks a key of the record";
  }
  return out;
}

}  // namespace plugins_test
