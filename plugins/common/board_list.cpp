/*
 * Loads the board-information library, asks it about board slots 0 to 99 through its exported
 * getter, and turns each record it answers into a list entry whose text reads like "Board 3:
 * ZOR-PC [serial]". ParseBoardListText reads such a text back: the number comes from between
 * "Board " and the colon, and the card class comes from the name, 2 for a ZOR family name and 1
 * for any other. UnlistedBoardText gives the text for a board the list does not hold.
 */
#include "plugins/common/board_list.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/sys/library.h"

namespace {

constexpr int kBoardListCount = 100;
constexpr uint32_t kKalvRecordSize = 250;

// Board names by BoardTypeCode.
struct BoardName {
  uint16_t type;
  const char* name;
};
constexpr BoardName kBoardNames[] = {
    {2, "Kora-DESK/2"},   {6, "Kora-LINE"}, {7, "Mini-TESSERA-4/486"},
    {8, "TESSERA-4/486"}, {16, "ZOR-PC"},   {0x600, "ZOR6PCI"},
};
// The ZOR family's names: boards of CardClass 2 (T-Rail).
constexpr const char* kZorBoardNames[] = {"ZOR-PC", "ZOR6PCI"};

// List formats by interface code (index); codes above 6 are not listed.
constexpr const char* kBoardListFormats[] = {
    "Board %d: %s [local]",  "Board %d: %s [serial]",        "Board %d: %s [remote server]",
    "Board %d: %s [local]",  "Board %d: %s [remote server]", "Board %d: %s [serial]",
    "Board %d: %s [TCP/IP]",
};

using KalvGetBoardParameters = int16_t (*)(int, void*);

// Copies the four bytes at a byte offset with memcpy, so the offset need not be aligned; the bytes
// are read in the host's byte order.
uint32_t KalvRecordWord(const uint8_t* record, size_t offset) {
  uint32_t v;
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}

}  // namespace

CString BoardListText(int number, uint16_t type, uint32_t interfaceCode) {
  // Interface codes 7 and up have no format, so they give an empty text, and the General page
  // leaves such entries out of its combo box.
  if (interfaceCode >= std::size(kBoardListFormats)) return CString();
  CString name;
  // For example, type 0x600 gives "ZOR6PCI" and type 16 gives "ZOR-PC"; a type with no match
  // leaves the name empty.
  for (const BoardName& b : kBoardNames)
    if (b.type == type) name = b.name;
  // An unknown type is listed under its own code.
  if (name.IsEmpty()) name.Format("type %u", type);
  CString text;
  text.Format(kBoardListFormats[interfaceCode], number, name);
  return text;
}

CString UnlistedBoardText(uint16_t cardClass, uint16_t cardNumber) {
  constexpr uint16_t kNoBoard = 0, kTRailClass = 2;
  if (cardClass == kNoBoard) return CString();
  CString text;
  text.Format("Board %u (%s): not in the list", unsigned{cardNumber},
              cardClass == kTRailClass ? "TRAIL" : "QJX");
  return text;
}

bool ParseBoardListText(const CString& text, int& number, uint16_t& cardClass) {
  constexpr int kPrefixLength = 6;  // "Board "
  if (text.Left(kPrefixLength) != "Board ") return false;
  int colon = text.Find(':');
  // The colon can only be at 7 or 8, so the board number has one or two digits: it is at 7 in
  // "Board 5:" and at 8 in "Board 42:".
  if (colon != 7 && colon != 8) return false;
  CString digits = text.Mid(kPrefixLength, colon - kPrefixLength);
  for (int i = 0; i < digits.GetLength(); ++i)
    if (digits[i] < '0' || digits[i] > '9') return false;
  number = std::atoi(digits);
  CString name = text.Mid(colon + 2);
  // Any name that is not a ZOR name counts as class 1.
  cardClass = 1;
  for (const char* zor : kZorBoardNames)
    if (name.Left(static_cast<int>(std::strlen(zor)) + 1) == CString(zor) + " ") cardClass = 2;
  return true;
}

KalvInfoState ReadInstalledBoards(std::vector<BoardListEntry>& boards) {
  HMODULE lib = LoadLibrary("kalvinfo.dll");
  // When the library does not load, `boards` is left as it was.
  if (!lib) return KalvInfoState::kMissing;
  auto get = reinterpret_cast<KalvGetBoardParameters>(
      reinterpret_cast<void*>(GetProcAddress(lib, "kalv_get_board_parameters")));
  if (!get) return KalvInfoState::kMissing;
  for (int n = 0; n < kBoardListCount; ++n) {
    uint8_t record[kKalvRecordSize] = {};
    // The buffer's size, 250, goes into its first four bytes before each call.
    std::memcpy(record, &kKalvRecordSize, sizeof kKalvRecordSize);
    // A slot that answers nonzero is skipped, so the board numbers in `boards` can have gaps.
    if (get(n, record) != 0) continue;
    // The board type is the low 16 bits of the word at byte 12, and the interface code is the word
    // at byte 8.
    auto type = static_cast<uint16_t>(KalvRecordWord(record, 12));
    boards.push_back({n, type, BoardListText(n, type, KalvRecordWord(record, 8))});
  }
  return KalvInfoState::kLoaded;
}
