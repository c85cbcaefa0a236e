/*
 * Builds a small Borland debug-information image with arrays, structs, a union, classes with a
 * base part and types that refer to themselves, loads it through the fixture, and checks the text
 * the interpreter gives for values. Text passes the type number by pointer together with the byte
 * count and a basic flag. In these tests basic 1 goes with built-in ids such as kTypeInt, and
 * basic 0 goes with indices that AddType returned into the loaded table. Later tests check that
 * self-referring or very wide types end in "...", that unknown ids raise one alert per load, and
 * that type sizes, lookups, added types and the register listing come out as expected.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "debugger/boards/target_registers.h"
#include "tests/debugger/boxes.h"
#include "tests/debugger/debug_info_helpers.h"

using fixture::BorlandExe;

namespace {

// Types of the value-text tests.
struct Types {
  // The image under construction, which every test passes to fixture::Load.
  BorlandExe x;
  // Each field holds a 1-based index returned by AddType, since the constructor later addresses
  // x.types[index - 1].
  uint32_t arr3, s, one, u, outer, fn, base, derived, zeroArr, loopClass, ptrS, nested;
  Types() {
    x.AddSegment(x.AddModule("m"), 0x10, 0, 0x10);
    // A 6-byte array of element type 5; the Aggregates case reads it as three 2-byte elements, and
    // ElementType gives back 5 with basic 1.
    arr3 = x.AddType(kTypeArray, "", 6, 5);
    // MemberLookup finds a at offset 0 and b (type 6) at offset 2, so b lies behind a in the 6
    // bytes.
    s = x.AddType(kTypeStruct, "S", 6, x.AddMembers({{"a", 5}, {"b", 6}}));
    one = x.AddType(kTypeStruct, "One", 2, x.AddMembers({{"v", 5}}));
    // Both members sit at offset 0, so the Aggregates case prints i and l from the same leading
    // bytes.
    u = x.AddType(kTypeUnion, "U", 4, x.AddMembers({{"i", 5}, {"l", 6}}));
    // S fills the first 6 bytes, so z is read from bytes 6 and 7; in the Aggregates case those
    // bytes are 9, 0, which gives "z = 9".
    outer = x.AddType(kTypeStruct, "Outer", 8, x.AddMembers({{"s", s}, {"z", 5}}));
    fn = x.AddType(kTypeFunction, "", 0, 0);
    // class Base { int x; }; class Derived : Base { int y; };
    uint32_t baseMembers = x.AddMembers({{"x", 5}});
    // This unnamed entry is pushed between the member list of Base and that of y.
    x.members.push_back({0x40, "", 0, 2});  // the base part: 2 bytes
    x.AddMembers({{"y", 5}});
    // Taken as the entry right after x, which is the base-part entry, so the members of Derived
    // are the base part followed by y. That is why MemberLookup places y at offset 2.
    uint32_t derivedMembers = baseMembers + 1;
    x.classes.push_back({0, 0, baseMembers});
    x.classes.push_back({1, 1, derivedMembers});
    x.classes.push_back({2, 1, baseMembers});  // its own parent
    x.parents = {1, 3};
    base = x.AddType(kTypeClass, "Base", 2, 1);
    derived = x.AddType(kTypeClass, "Derived", 4, 2);
    // Loop uses the third class record, the one listed as its own parent; expanding it must stop
    // instead of recursing.
    loopClass = x.AddType(kTypeClass, "Loop", 2, 3);
    uint32_t empty = x.AddType(kTypeStruct, "Empty", 0, 0);
    // An array whose element type has size 0; the expected text is "{}" whatever its 4 bytes hold.
    zeroArr = x.AddType(kTypeArray, "", 4, empty);
    // A far pointer to S; it prints as segment:offset just like a basic far pointer, and
    // PointedType gives S back with basic 0.
    ptrS = x.AddType(kTypeFarPointer, "", 4, s);
    nested = x.AddType(kTypeArray, "", 6, 0);
    // The element can only name the array once AddType has returned its index, so it is patched in
    // afterwards.
    x.types[nested - 1].extra = nested;  // an array of itself
  }
};

// Each int is narrowed to one byte.
std::vector<uint8_t> Bytes(std::initializer_list<int> b) { return std::vector<uint8_t>(b.begin(), b.end()); }

template <typename T>
std::vector<uint8_t> BytesOf(T v) {
  // Copies the object bytes of v in host byte order.
  std::vector<uint8_t> b(sizeof v);
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}

// The type is handed over as the address of a local copy, and the byte count is cut to 16 bits.
// The CString result comes back as a std::string.
std::string Text(CDebugInterpBorland& d, const std::vector<uint8_t>& data, uint16_t type, int basic) {
  CString text;
  d.ValueText(data.data(), &type, uint16_t(data.size()), text, basic);
  return text.str();
}

// Signed ints and longs show the decimal value and the hex of the 32-bit value, so int -1 gives
// 0xffffffff while unsigned int gives 0xffff. Chars show only hex, floating types show six
// decimals, and a far pointer's offset-first bytes 10 00 34 12 give 1234:0010.
TEST(ValueText, BasicValues) {
  Types t;
  auto d = fixture::Load(t.x);
  struct {
    uint16_t id;
    std::vector<uint8_t> data;
    const char* text;
  } cases[] = {
      {kTypeInt, Bytes({0xFF, 0xFF}), "-1 (0xffffffff)"},
      {kTypeUnsignedInt, Bytes({0xFF, 0xFF}), "65535 (0xffff)"},
      {kTypeLong, BytesOf(int32_t(-2)), "-2 (0xfffffffe)"},
      {kTypeUnsignedLong, BytesOf(uint32_t(4000000000u)), "4000000000 (0xee6b2800)"},
      {kTypeSignedChar, Bytes({0x41}), "0x41"},
      {kTypeUnsignedChar, Bytes({0xF0}), "0xf0"},
      {kTypeChar, Bytes({0x7A}), "0x7a"},
      {kTypeFloat, BytesOf(1.5f), "1.500000"},
      {kTypeDouble, BytesOf(2.25), "2.250000"},
      {kTypeLongDouble, BytesOf(-0.5), "-0.500000"},
      {kTypeFarPointer, Bytes({0x10, 0x00, 0x34, 0x12}), "1234:0010"},
      {kTypeFunction, {}, "<method>"},
      {kTypeInt, Bytes({0x01}), "?"},  // fewer bytes than the type needs
  };
  // Streaming the id names the failing case.
  for (auto& c : cases) EXPECT_EQ(Text(*d, c.data, c.id, 1), c.text) << c.id;
}

// Members print as "name = value", joined by ", " inside braces, and array elements print without
// names. A derived class lists the base members first, and a pointer to a struct is not followed.
TEST(ValueText, Aggregates) {
  Types t;
  auto d = fixture::Load(t.x);
  struct {
    uint32_t type;
    std::vector<uint8_t> data;
    const char* text;
  } cases[] = {
      {t.arr3, Bytes({1, 0, 2, 0, 3, 0}), "{1 (0x1), 2 (0x2), 3 (0x3)}"},
      {t.one, Bytes({5, 0}), "{v = 5 (0x5)}"},
      {t.s, Bytes({1, 0, 2, 0, 0, 0}), "{a = 1 (0x1), b = 2 (0x2)}"},
      {t.u, Bytes({1, 0, 0, 0}), "{i = 1 (0x1), l = 1 (0x1)}"},
      {t.outer, Bytes({1, 0, 2, 0, 0, 0, 9, 0}), "{s = {a = 1 (0x1), b = 2 (0x2)}, z = 9 (0x9)}"},
      {t.derived, Bytes({7, 0, 9, 0}), "{x = 7 (0x7), y = 9 (0x9)}"},
      {t.base, Bytes({7, 0}), "{x = 7 (0x7)}"},
      {t.ptrS, Bytes({0x10, 0, 0x34, 0x12}), "1234:0010"},
      {t.zeroArr, Bytes({1, 2, 3, 4}), "{}"},        // element size 0
      {t.s, Bytes({1, 0}), "{a = 1 (0x1), b = ?}"},  // value cut short
  };
  // Table indices are narrowed to 16 bits and passed with basic 0.
  for (auto& c : cases) EXPECT_EQ(Text(*d, c.data, uint16_t(c.type), 0), c.text) << c.type;
}

// Only the opening brace and a "..." marker are checked, so the exact place where the expansion
// stops is left to the interpreter.
TEST(ValueText, LoopingTypesEndWithoutHanging) {
  Types t;
  auto d = fixture::Load(t.x);
  std::vector<uint8_t> data(6, 0);
  std::string loop = Text(*d, data, uint16_t(t.loopClass), 0);
  EXPECT_EQ(loop.substr(0, 1), "{");
  EXPECT_NE(loop.find("..."), std::string::npos);
  std::string nested = Text(*d, data, uint16_t(t.nested), 0);
  EXPECT_NE(nested.find("..."), std::string::npos);
}

// A struct whose members are that struct: damaged information, as a fuzzer
// finds it; each member's value is left out instead of expanded again.
TEST(ValueText, AStructOfItselfIsNotExpandedAgain) {
  // Eight members of type Self, 2 bytes each, then v.
  constexpr int kSelfMembers = 8;
  BorlandExe x;
  x.AddSegment(x.AddModule("m"), 0x10, 0, 0x10);
  uint32_t self = x.AddType(0x1E, "Self", 2, 0);
  std::vector<std::pair<std::string, uint32_t>> members;
  for (int i = 0; i < kSelfMembers; ++i) members.push_back({"m" + std::to_string(i), self});
  members.push_back({"v", 5});
  // The member list names Self, so it can only be attached after Self exists.
  x.types[self - 1].extra = x.AddMembers(members);
  auto d = fixture::Load(x);
  // 2 * 8 + 2 = 18 bytes: 16 bytes for the members and 2 for v at byte 16.
  std::vector<uint8_t> data(2 * kSelfMembers + 2, 0);
  data[2 * kSelfMembers] = 1;  // v, behind the members of 2 bytes each
  std::string text = Text(*d, data, uint16_t(self), 0);
  // An rfind from position 0 that returns 0 is a starts-with test.
  EXPECT_EQ(text.rfind("{m0 = ..., m1 = ..., ", 0), 0u) << text;
  EXPECT_NE(text.find("v = 1 (0x1)}"), std::string::npos) << text;
}

// Aggregates nested wide and deep without a loop: the text ends in "..."
// once the work of one value is spent, instead of growing exponentially.
TEST(ValueText, WideNestingStaysWithinTheWorkOfOneValue) {
  // Fully expanded, the value would hold 5^8 = 390625 leaves; the limit below allows about 1 MiB
  // of text.
  constexpr int kLevels = 8;
  constexpr int kWidth = 5;  // kWidth^kLevels values when expanded in full
  constexpr size_t kTextLimit = size_t(1) << 20;
  BorlandExe x;
  x.AddSegment(x.AddModule("m"), 0x10, 0, 0x10);
  uint32_t inner = 5;
  for (int level = 0; level < kLevels; ++level) {
    std::vector<std::pair<std::string, uint32_t>> members;
    for (int i = 0; i < kWidth; ++i) members.push_back({"f" + std::to_string(i), inner});
    // Each level has five members of the previous level's type, with level 0 built on type 5.
    // Every level declares size 2.
    inner = x.AddType(0x1E, "L" + std::to_string(level), 2, x.AddMembers(members));
  }
  auto d = fixture::Load(x);
  std::string text = Text(*d, std::vector<uint8_t>(64, 0), uint16_t(inner), 0);
  EXPECT_LT(text.size(), kTextLimit);
  EXPECT_NE(text.find("..."), std::string::npos);
  // The text must still begin two levels deep, so the work budget is spent after the first values
  // are expanded rather than before.
  EXPECT_EQ(text.rfind("{f0 = {f0 = ", 0), 0u) << text.substr(0, 80);
}

TEST(ValueText, UnknownTypeIdsShowOneBoxPerLoad) {
  Types t;
  auto d = fixture::Load(t.x);
  // Boxes are cleared after the load, so only alerts raised by ValueText are compared.
  fixture::ClearBoxes();
  // An unknown id gives empty text. Across the two unknown ids only the first one, 0x33, shows a
  // box.
  EXPECT_EQ(Text(*d, Bytes({1, 2}), 0x33, 1), "");
  EXPECT_EQ(Text(*d, Bytes({1, 2}), 0x34, 1), "");
  EXPECT_EQ(fixture::BoxesShown(), "[ALERT: unknown Type ID] 0x33\n");
  // A new load shows a box again, and the next expectation holds only the 0x35 alert.
  auto again = fixture::Load(t.x);
  EXPECT_EQ(Text(*again, Bytes({1, 2}), 0x35, 1), "");
  EXPECT_EQ(fixture::BoxesShown(), "[ALERT: unknown Type ID] 0x35\n");
}

TEST(Types, SizesPointersElementsAndMembers) {
  Types t;
  auto d = fixture::Load(t.x);
  EXPECT_EQ(d->TypeSize(kTypeLongDouble, 1), 8);
  EXPECT_EQ(d->TypeSize(kTypeChar, 1), 1);
  // kTypeStruct as a basic id has size 0; Outer as a table index has size 8.
  EXPECT_EQ(d->TypeSize(kTypeStruct, 1), 0);
  EXPECT_EQ(d->TypeSize(uint16_t(t.outer), 0), 8);

  TypeHandle out = nullptr;
  int basic = -1;
  uint16_t p = uint16_t(t.ptrS);
  // PointedType allocates the handle it returns, and the test deletes each one.
  d->PointedType(&p, &out, &basic);
  EXPECT_EQ(*out, t.s);
  EXPECT_EQ(basic, 0);
  delete out;
  uint16_t a = uint16_t(t.arr3);
  d->ElementType(&a, &out, &basic);
  EXPECT_EQ(*out, 5);
  EXPECT_EQ(basic, 1);
  delete out;

  // MemberLookup returns the member's offset and a new handle, or null when the name is absent. In
  // that case the result is the sum of all member sizes, for example 6 for S.
  struct {
    uint32_t type;
    const char* member;
    uint16_t offset;
    int found;
    uint16_t mtype;
  } cases[] = {
      {t.s, "b", 2, 1, 6},       {t.s, "a", 0, 1, 5},
      {t.s, "B", 6, 0, 0},        // member names are exact; not found sums all
      {t.u, "l", 0, 1, 6},        // union members share offset 0
      {t.derived, "y", 2, 1, 5},  // behind the base part
  };
  for (auto& c : cases) {
    TypeHandle m = nullptr;
    int mb = -1;
    uint16_t ty = uint16_t(c.type);
    EXPECT_EQ(d->MemberLookup(&ty, c.member, &m, &mb), c.offset) << c.member;
    EXPECT_EQ(m != nullptr, bool(c.found)) << c.member;
    if (m) {
      EXPECT_EQ(*m, c.mtype) << c.member;
    }
    delete m;
  }
}

TEST(Types, FindByIdAndByName) {
  Types t;
  auto d = fixture::Load(t.x);
  // The result is the first table type with that id: arr3 comes first but is an array, so S is
  // found. An unknown id gives 0xFFFF.
  EXPECT_EQ(d->FindTypeById(kTypeStruct), t.s);
  EXPECT_EQ(d->FindTypeById(0x77), 0xFFFF);
  // "outer" finds "Outer", so type names match without regard to case, unlike member names. A miss
  // gives 0.
  EXPECT_EQ(d->FindTypeByName("outer"), t.outer);
  EXPECT_EQ(d->FindTypeByName("nothing"), 0);
  // Added types are numbered right after the loaded table.
  uint16_t first = d->NewAddedTypeIndex();
  EXPECT_EQ(first, t.x.types.size() + 1);
  d->AddType({kTypeFarPointer, 0, 4, 0, 5});
  EXPECT_EQ(d->TypeIdOf(first), kTypeFarPointer);
  EXPECT_EQ(d->TypeSize(first, 0), 4);
  // After clearing, the added index reads as id 0 and is handed out again.
  d->ClearAddedTypes();
  EXPECT_EQ(d->TypeIdOf(first), 0);
  EXPECT_EQ(d->NewAddedTypeIndex(), first);
}

// Each register goes on its own line ending in CRLF: 32-bit registers as 8 hex digits, IP and
// segments as 4. The last line lists the flags.
TEST(RegisterText, ListsRegistersAndFlags) {
  Types t;
  auto d = fixture::Load(t.x);
  KernelRegisterRecord r{};
  r.eax = 0x12345678;
  r.ebx = 1;
  r.ecx = 2;
  r.edx = 3;
  r.esp = 0xFFFE;
  r.ebp = 0x100;
  r.esi = 4;
  r.edi = 5;
  // 0x0CD5 sets bits 0, 2, 4, 6, 7, 10 and 11, which are C, P, A, Z, S, D and O.
  r.flags = 0x0CD5;  // O D I S Z A P C = 1 1 0 1 1 1 1 1, bit 9 clear
  r.ip = 0x10;
  r.cs = 0x1010;
  r.ds = 0x2000;
  r.ss = 0x3000;
  r.es = 0x4000;
  r.fs = 0;
  r.gs = 0xFFFF;
  TargetRegisters block;
  // SetRecord derives the code address from CS:IP and the frame from SS:EBP.
  block.SetRecord(r);
  EXPECT_TRUE(block.code.IsEqual(CAddr(0x1010, 0x10)));
  EXPECT_TRUE(block.frame.IsEqual(CAddr(0x3000, 0x100)));
  char* text = nullptr;
  // RegisterText allocates the text, and the caller frees it with delete[].
  d->RegisterText(&block, &text);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text,
               "EAX = 0x12345678\r\nEBX = 0x00000001\r\nECX = 0x00000002\r\nEDX = 0x00000003\r\n"
               "ESI = 0x00000004\r\nEDI = 0x00000005\r\nESP = 0x0000fffe\r\nEBP = 0x00000100\r\n"
               "IP = 0x0010\r\nCS = 0x1010\r\nDS = 0x2000\r\nES = 0x4000\r\nSS = 0x3000\r\n"
               "FS = 0x0000\r\nGS = 0xffff\r\n"
               "Flags = [0x0cd5, O = 1, D = 1, I = 0, S = 1, Z = 1, A = 1, P = 1, C = 1]\r\n");
  delete[] text;
}

}  // namespace
