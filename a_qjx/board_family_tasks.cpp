// The program table and the task, program, descriptor and area
// descriptions of the task tool.
#include <cstring>
#include <vector>

#include "a_qjx/board_family.h"
#include "drivers/rizo32/rizo32.h"
#include "ytn1/ytn1.h"

namespace {

// v starts at 0, so a call that writes nothing gives 0.
DWORD Info(WORD task, WORD offset) {
  uint32_t v = 0;
  qj8_get_task_info(task, offset, &v);
  return v;
}

// Byte k counted from the least significant: Byte(0x11223344, 1) is 0x33.
BYTE Byte(DWORD v, int k) { return BYTE(v >> (8 * k)); }

// Only the low three bits count: 1, 2 and 3 are named, while 0 and 4–7 give "NI". Callers skip
// this text when bit 2 is set.
const char* TaskTypeText(DWORD info) {
  switch (info & 7) {
    case 1:
      return "II";
    case 2:
      return "DI";
    case 3:
      return "TI";
    default:
      return "NI";
  }
}

// Caps on the bytes an area listing reads; the Kora-DESK/2 data read has the lower one.
constexpr DWORD kAreaLimit = 10000, kDeskDataLimit = 3000;

}  // namespace

// Only appends; each Describe and area method clears infoLines before its first line.
void CBoardFamily::AddInfo(const CString& text, int kind, int index, int value) {
  infoLines.Add(BoardInfoLine{text, kind, index, value});
}

// Task 0 is scanned only in user mode and then always counts, even when empty. The program number
// is stored for every scanned task. The type text is overwritten only when bit 2 is clear, so
// otherwise it keeps the earlier text.
void CBoardFamily::ReadProgramTable() {
  programCount = 0;
  for (WORD t = GetUserMode() ? 0 : 1; t < 1024; ++t) {
    WORD program = qj8_get_pgm_installed(t);
    if (program != 0 || t == 0) {
      ++programCount;
      DWORD info = Info(t, 260);
      if (!(info & 4)) programTable[t].taskType = TaskTypeText(info);
    }
    programTable[t].programNumber = program;
  }
}

// Builds three lines in infoLines and returns an empty string; like the other Describe methods,
// its result lies in infoLines.
CString CBoardFamily::DescribeTask(WORD task) {
  infoLines.RemoveAll();
  CString s;
  s.Format("Number of task: \t%hd", (short)task);
  AddInfo(s, kInfoTask);
  DWORD info = Info(task, 260);
  AddInfo(CString("Type of task: \t") + ((info & 4) ? "" : TaskTypeText(info)), kInfoTask);
  s.Format("Number of program: \t%hx hex", (unsigned short)qj8_get_pgm_installed(task));
  AddInfo(s, kInfoTask);
  return "";
}

CString CBoardFamily::DescribeProgram(WORD task) {
  infoLines.RemoveAll();
  CString s;
  auto add = [&](const CString& text) { AddInfo(text, kInfoTask); };
  DWORD d0 = Info(task, 0), d4 = Info(task, 4), d8 = Info(task, 8), d12 = Info(task, 12);
  // Byte 1 of the first dword is the head size, which is where the procedure table begins, and the
  // high word is the number of procedures.
  WORD head = Byte(d0, 1), n = WORD(d0 >> 16);
  add("PDT");
  s.Format("Type of PDT: \t%lu", (unsigned long)Byte(d0, 0));
  add(s);
  s.Format("Size of PDT head: \t%hu bytes", (unsigned short)head);
  add(s);
  s.Format("Number of procedures: \t%hu", (unsigned short)n);
  add(s);
  s.Format("Number of program: \t%hx hex", (unsigned short)(d4 & 0xFFFF));
  add(s);
  // Byte 2 is taken as a digit character: '3' (0x33) minus 48 prints 3.
  s.Format("Version of program: \t%lu", (unsigned long)(DWORD(Byte(d4, 2)) - 48));
  add(s);
  s.Format("Revision of program: \t%hc", (char)Byte(d4, 3));
  add(s);
  static const char* const kCpu[] = {"8086/8088", "80186/V20", "80286", "80486 SX", "80486 DX", "80586"};
  static const char* const kCopro[] = {"No", "8087", "80287", "80487 SX", "80487 DX", "80587"};
  static const char* const kLanguage[] = {"",
                                          "Assembler",
                                          "Turbo-Pascal 5.0",
                                          "Turbo-Pascal 5.5",
                                          "Turbo-Pascal 6.0",
                                          "Borland C 3.0",
                                          "Borland C 3.1",
                                          "Turbo-Pascal 7.0",
                                          "Borland C 4.0/4.5"};
  static const char* const kProgType[] = {"System",    "User",         "Soft-Interrupt",
                                          "Interrupt", "Task-Manager", "Errorhandler"};
  add(CString("Type of processor: \t") + (Byte(d8, 0) < 6 ? kCpu[Byte(d8, 0)] : "Unknown"));
  add(CString("Type of co. processor: \t") + (Byte(d8, 1) < 6 ? kCopro[Byte(d8, 1)] : "Unknown"));
  BYTE lang = Byte(d8, 2);
  add(lang >= 1 && lang <= 8 ? CString("Programming language: \t") + kLanguage[lang]
                             : CString("Programming language:: \tUnknown"));
  // d8 at or below 0x5FFFFFF means byte 3 is at most 5, a valid index: 0x05xxxxxx gives
  // "Errorhandler".
  add(CString("Type of program: \t") + (d8 > 0x5FFFFFF ? "Unknown" : kProgType[Byte(d8, 3)]));
  s.Format("Flags: \t%lx hex", (unsigned long)(d12 & 0xFFFF));
  add(s);
  s.Format("Interrupt: \t%lx hex", (unsigned long)(d12 >> 16));
  add(s);
  s.Format("Address of data area: \t%lx hex", (unsigned long)Info(task, 16));
  add(s);
  s.Format("Minimum size of data area: \t%lu bytes", (unsigned long)Info(task, 24));
  add(s);
  s.Format("Maximum size of data area: \t%lu bytes", (unsigned long)Info(task, 28));
  add(s);
  s.Format("Size of parameter area: \t%lu bytes", (unsigned long)(Info(task, 36) & 0xFFFF));
  add(s);
  s.Format("Address of hypertext area: \t%lx hex", (unsigned long)Info(task, 38));
  add(s);
  for (WORD p = 0; p < n; ++p) {
    // Each 4-byte entry holds a segment in its high word and an offset in its low word; 0x12340010
    // gives the linear address 0x12340 + 0x10 = 0x12350.
    DWORD a = Info(task, WORD(head + 4 * p));
    DWORD linear = ulBITxy(a, 16, 31) * 16 + ulBITxy(a, 0, 15);
    if (p == 0)
      s.Format("Address of procedure 0 (main): \t%lx hex", (unsigned long)linear);
    else if (p == 1)
      s.Format("Address of procedure 1 (auto init): \t%lx hex", (unsigned long)linear);
    else
      s.Format("Address of procedure %hu (user): \t%lx hex", (unsigned short)p, (unsigned long)linear);
    add(s);
  }
  return "";
}

CString CBoardFamily::DescribeTaskDescriptor(WORD task) {
  infoLines.RemoveAll();
  CString s;
  auto add = [&](const CString& text) { AddInfo(text, kInfoTask); };
  DWORD t = Info(task, 256), f = Info(task, 260), p = Info(task, 264);
  add("TDT");
  s.Format("Type of TDT: \t%lu", (unsigned long)Byte(t, 0));
  add(s);
  s.Format("Length of TDT: \t%lu bytes", (unsigned long)Byte(t, 1));
  add(s);
  s.Format("Number of task: \t%lu", (unsigned long)(t >> 16));
  add(s);
  s.Format("Flags: \t%lx hex", (unsigned long)(f & 0xFFFF));
  add(s);
  // For a task with any of the low three type bits set, the high word is its interrupt number;
  // otherwise it counts activations.
  if (f & 7)
    s.Format("Number of interrupt: \t%lx hex", (unsigned long)(f >> 16));
  else
    s.Format("Number of activations: \t%lu", (unsigned long)(f >> 16));
  add(s);
  s.Format("Number of parameter: \t%lu bytes", (unsigned long)(p & 0xFFFF));
  add(s);
  s.Format("Number of procedures: \t%lu", (unsigned long)(p >> 16));
  add(s);
  const struct {
    WORD offset;
    const char* format;
  } rest[] = {{268, "Address of PDT: \t%lx hex"},
              {272, "Address of hypertext: \t%lx hex"},
              {276, "Start address of data area: \t%lx hex"},
              {280, "End address of data area: \t%lx hex"},
              {284, "Data read pointer: \t%lx hex"},
              {288, "Data write pointer: \t%lx hex"}};
  for (auto& r : rest) {
    s.Format(r.format, (unsigned long)Info(task, r.offset));
    add(s);
  }
  return "";
}

// Each line keeps the byte's index and value as well as its text.
void CBoardFamily::ListAreaBytes(const BYTE* bytes, DWORD size, int kind) {
  CString s;
  for (DWORD i = 0; i < size; ++i) {
    s.Format("%hu\t%.2hx", (unsigned short)i, (unsigned short)bytes[i]);
    AddInfo(s, kind, int(i), bytes[i]);
  }
}

CString CBoardFamily::GetParameterAreaText(WORD task) {
  infoLines.RemoveAll();
  CString s;
  AddInfo("Parameter", kInfoParameter);
  // The area starts after the TDT: a base of 0x8000 and a TDT length byte of 0x30 give 0x8030.
  DWORD start = Info(task, 512) + Byte(Info(task, 256), 1);
  s.Format("Start address of parameter area: \t%lx hex", (unsigned long)start);
  AddInfo(s, kInfoParameter);
  DWORD size = Info(task, 264) & 0xFFFF;
  s.Format("Number of parameter: \t%lu bytes", (unsigned long)size);
  AddInfo(s, kInfoParameter);
  AddInfo("Parameter:\tValue (hex):", kInfoParameter);
  // More than 10000 bytes gives a notice instead of the bytes; a size of 0 lists nothing.
  if (size > kAreaLimit) {
    AddInfo("Too many parameters", kInfoParameter);
  } else if (size > 0) {
    std::vector<BYTE> buffer(size);
    qj8_read_par_block(task, 0, WORD(size), buffer.data());
    ListAreaBytes(buffer.data(), size, kInfoParameter);
  }
  return "";
}

// Clears infoLines and adds the header lines; callers append the bytes after it.
CString CBoardFamily::AreaHeader(WORD task, int kind) {
  infoLines.RemoveAll();
  CString s;
  AddInfo("Data", kind);
  DWORD start = Info(task, 276), end = Info(task, 280);
  s.Format("Start address of data area: \t%lx hex", (unsigned long)start);
  AddInfo(s, kind);
  s.Format("End address of data area: \t%lx hex", (unsigned long)end);
  AddInfo(s, kind);
  s.Format("Number of data: \t%lu bytes", (unsigned long)(end - start));
  AddInfo(s, kind);
  AddInfo("Data:\tValue (hex):", kind);
  return "";
}

CString CBoardFamily::GetDataAreaText(WORD task) {
  AreaHeader(task, kInfoData);
  // An end below the start wraps to a huge size and takes the notice branch.
  DWORD size = Info(task, 280) - Info(task, 276);
  if (size > kAreaLimit) {
    AddInfo("Too many parameters", kInfoData);
  } else if (size > 0) {
    std::vector<BYTE> buffer(size);
    qj8_read_data(task, 0, WORD(size), buffer.data());
    ListAreaBytes(buffer.data(), size, kInfoData);
  }
  return "";
}

CString CBoardFamily::GetDataAreaTextA(WORD task) {
  AreaHeader(task, kInfoData);
  DWORD size = Info(task, 280) - Info(task, 276);
  if (size > kDeskDataLimit) {
    AddInfo("Too many parameters", kInfoData);
  } else if (size > 0) {
    std::vector<BYTE> buffer(size);
    // The read pointer is reset first so the block read starts at the area's beginning.
    qj8_reset_r_pointer(task);
    qj8_read_data_block(task, WORD(size), buffer.data());
    ListAreaBytes(buffer.data(), size, kInfoData);
  }
  return "";
}

namespace {

// Space and the characters \t through \r.
bool IsTrimmedSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The terminating zero is excluded, since strchr would find it in any set.
bool IsSeparator(char c, const char* separators) { return c != '\0' && std::strchr(separators, c); }

}  // namespace

// One pass over the text with the effect of trimming the rest and cutting
// it at its first separator again and again.
int16_t SplitString(CString text, LPCTSTR separators, CStringArray* out) {
  // Only the ends of the whole text are trimmed of space; a piece's trailing space stays unless it
  // ends the text. "a,b" gives "a", "", "b" (3), "a," gives "a", "", "" (3), and an empty text
  // gives one empty part.
  out->RemoveAll();
  // Without separators the whole trimmed text is one part.
  const char* separatorSet = separators ? separators : "";
  const char* data = text;
  size_t end = size_t(text.GetLength());
  while (end > 0 && IsTrimmedSpace(data[end - 1])) --end;
  size_t at = 0;
  std::vector<CString> parts;
  for (;;) {
    while (at < end && IsTrimmedSpace(data[at])) ++at;
    size_t cut = at;
    while (cut < end && !IsSeparator(data[cut], separatorSet)) ++cut;
    // Checked before each part is added, so out stays empty on this return.
    if (parts.size() >= size_t(kSplitPartsLimit)) return kSplitTooManyParts;
    parts.emplace_back(data + at, int(cut - at));
    if (cut == end) break;
    // A separator that trimming keeps is passed over.
    at = cut == at ? cut + 1 : cut;
  }
  // Parts reach out only after the whole pass succeeded.
  out->SetSize(int(parts.size()));
  for (size_t i = 0; i < parts.size(); ++i) (*out)[int(i)] = std::move(parts[i]);
  return int16_t(parts.size());
}
