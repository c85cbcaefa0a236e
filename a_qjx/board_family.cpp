// Board family operations shared by the families, and the variant of the
// TESSERA and Kora-LINE boards where the Kora-DESK/2 differs.
#include "a_qjx/board_family.h"

#include <cstring>

#include "a_qjx/board_memory_filter.h"
#include "a_qjx/board_type_codes.h"
#include "drivers/rizo32/rizo32.h"
#include "ytn1/prompt.h"
#include "ytn1/ytn1.h"

namespace {

// Caption-less text of the stop box that NotImplemented shows under errorTitle.
constexpr const char* kNotImplemented = "This module is not implemented.";
// Program number of the Module Device Driver: InstallMddWith treats a task already holding it as
// done and otherwise installs the library under it.
constexpr WORD kMddProgram = 1279;

}  // namespace

// The caption is errorTitle, which only CheckDriverError fills, so before the first check the box
// has an empty caption.
void CBoardFamily::NotImplemented() {
  ytn1::ShowMessage(kNotImplemented, errorTitle, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

// Picks the caption from typeCode, with the generic title for any code not listed, then lets the
// error handler report. Its result is GetErrorHandler's, narrowed to 16 bits; InstallMddWith takes
// 1 as failure.
int16_t CBoardFamily::CheckDriverError() {
  const char* title = "Error Handler - (A_QJX.DLL)";
  switch (typeCode) {
    case kTypeKoraDesk2:
      title = "Error Handler - Kora-DESK/2 (A_QJX.DLL)";
      break;
    case kTypeKoraLine:
      title = "Error Handler - Kora-LINE (A_QJX.DLL)";
      break;
    case kTypeMiniTessera:
    case kTypeTessera:
      title = "Error Handler - TESSERA-4/486 (A_QJX.DLL)";
      break;
  }
  // The copy stops one byte short of the buffer, so the last byte keeps the zero it was
  // initialized with and the title stays terminated; shorter titles are zero-padded.
  std::strncpy(errorTitle, title, sizeof errorTitle - 1);
  // A driver error that no registered handler reported is taken up here,
  // so that a failing call is always shown.
  BYTE cls = 0, code = 0;
  // A nonzero class or code, either one alone, is enough to call the handler.
  qj8_get_error_class_and_code(&cls, &code);
  if (cls != 0 || code != 0) Ytn32ErrorHandler();
  return int16_t(GetErrorHandler(errorTitle, 0, 0));
}

// Starts the board through the driver library of the given generation. Only if the start fails and
// the user agrees does it reset the board from the program files of that generation. Returns 0
// when the board was started or reset, 1 otherwise.
int16_t CBoardFamily::StartOrResetBoard(int generation) {
  using Start = int16_t (*)(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, QJ_CALLBACK, uint16_t);
  using Reset =
      int16_t (*)(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, QJ_CALLBACK, const char*, uint16_t);
  // Only 2, 6 and 7 pick their own library; any other value, 8 included, falls back to the qj8
  // functions.
  Start start = generation == 2   ? qj2_start
                : generation == 6 ? qj6_start
                : generation == 7 ? qj7_start
                                  : qj8_start;
  Reset reset = generation == 2   ? qj2_reset
                : generation == 6 ? qj6_reset
                : generation == 7 ? qj7_reset
                                  : qj8_reset;
  // A board that starts is done at once: no question is asked.
  if (start(boardNumber, 0, 0, 0, 0, nullptr, 30) == 0) return 0;
  CString question;
  question.Format("Can't start board no. %lu.\nDo you want to reset board?", (unsigned long)boardNumber);
  // Declining the reset leaves a board that does not run: say so.
  if (ytn1::ShowMessage(question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return 1;
  char folder[300];
  GetYtn32Path(folder);
  CString pattern;
  pattern.Format("%s\\vantor\\qj%d-*.??r", folder, generation);
  if (reset(boardNumber, 0, 0, 0, 0, nullptr, pattern, 30) != 0) {
    CString text;
    text.Format("Can't reset board no. %lu.\nCan't get board information.", (unsigned long)boardNumber);
    ytn1::ShowMessage(text, nullptr, MB_OK | MB_ICONSTOP);
    return 1;
  }
  // A successful reset returns 0 without calling start again.
  return 0;
}

// Installs the MDD library under mddTask unless that task already holds it. The path is mddFolder
// followed directly by the library name, with no separator put between them, so mddFolder has to
// end in one.
int16_t CBoardFamily::InstallMddWith(const char* library, bool variantB, const char* occupiedText,
                                     const char* pathText) {
  CString path = CString(mddFolder) + library;
  const UINT style = MB_OK | MB_ICONSTOP | MB_TASKMODAL;
  // The installed program is read before the error check so that the check also covers this driver
  // call.
  WORD installed = qj8_get_pgm_installed(mddTask);
  if (CheckDriverError() == 1) return 1;
  // Repeated calls are cheap: an MDD already in place is left alone and counts as success.
  if (installed == kMddProgram) return 0;
  // Any other program in the task stops the install rather than being replaced.
  if (installed != 0) {
    ytn1::ShowMessage(occupiedText, nullptr, style);
    return 1;
  }
  // Variant B also asks which task is bound to the MDD program's interrupt; any answer other than
  // 0xFFFF stops the install.
  if (variantB) {
    uint16_t task = 0, flag = 0;
    qj8_get_int_task(kMddProgram, &task, &flag);
    if (task != 0xFFFF) {
      ytn1::ShowMessage("Module Device Driver could not be installed!", nullptr, style);
      return 1;
    }
  }
  // The two variants differ only in the interrupt and flag arguments, by the same argument order
  // as InstallFromKernelFolder: 144 and 2050 for B, 0 and 2048 for A.
  int16_t r = variantB ? qj8_transfer_and_install(path, 0, mddTask, kMddProgram, 144, 2050, 0)
                       : qj8_transfer_and_install(path, 0, mddTask, kMddProgram, 0, 2048, 0);
  if (r != 0) {
    ytn1::ShowMessage(pathText, nullptr, style);
    return 1;
  }
  return 0;
}

int16_t CBoardFamily::InstallMdd() {
  // Kora-LINE loads QJ6D0000.LIB and every other type code QJ8D0000.LIB, always with variant B.
  return InstallMddWith(typeCode == kTypeKoraLine ? "QJ6D0000.LIB" : "QJ8D0000.LIB", true,
                        "Module Device Driver could not be installed!\r\nThere is already a programm "
                        "installed under the default tasknumber of the MDD.",
                        "Module Device Driver could not be installed!\r\nPlease check your path settings.");
}

// Turns the CPU bytes of task 0's parameter area (offsets 38, 39, 41, 46 and, in variant B, 148)
// into the display strings. A code that is not listed gives an empty string instead of failing.
void CBoardFamily::GetCpuTextWith(bool variantB) {
  BYTE type = qj8_read_par_byte(0, 38), clock = qj8_read_par_byte(0, 39);
  BYTE maker = qj8_read_par_byte(0, 41), copro = qj8_read_par_byte(0, 46);
  cpuType = type == 1 ? "V20" : type == 4 ? "486" : type == 5 ? "Pentium" : "";
  cpuClock.Format("%hu", (unsigned short)clock);
  static const char* const kMakersA[] = {"", "Intel", "NEC"};
  static const char* const kMakersB[] = {"", "Intel", "AMD", "UMC", "TI", "Cyrix", "IBM", "STM", "NexGen"};
  // The maker byte is bounds-checked against its table: 2 gives "AMD" in variant B and "NEC" in
  // variant A, while 9 or more gives "".
  if (variantB)
    cpuMaker = maker < 9 ? kMakersB[maker] : "";
  else
    cpuMaker = maker < 3 ? kMakersA[maker] : "";
  coprocessorType = copro == 0 ? "No" : copro == 4 ? "487" : copro == 5 ? "Pentium" : "";
  // Variant A has no revision byte; emptying the string keeps an earlier board's revision from
  // being shown.
  if (variantB)
    cpuRevision.Format("%hu", (unsigned short)qj8_read_par_byte(0, 148));
  else
    cpuRevision.Empty();
}

void CBoardFamily::GetCpuText() { GetCpuTextWith(true); }

// Fills the view window, the memory bounds and the free range from task 0's parameters (offsets
// 64, 68 and 72) and the free-RAM call. The view depends on user mode.
int16_t CBoardFamily::GetFreeRamSize() {
  // A type code other than 2 whose type check reports 0 gets the whole 32-bit range everywhere and
  // -1, without any driver error check.
  if (typeCode != 2 && qj8_type_check() == 0) {
    viewStart = 0;
    viewEnd = ramSize = 0xFFFFFFFF;
    memoryLow = 0;
    memoryHigh = 0xFFFFFFFF;
    freeStart = 0;
    freeEnd = 0xFFFFFFFF;
    return -1;
  }
  uint32_t low = 0, high = 0, start = 0, size = 0;
  qj8_read_par_dword(0, 64, &low);
  qj8_read_par_dword(0, 68, &high);
  // In user mode the view starts at the memory's low end and stops at 0x7FFFF on Kora-DESK/2.
  // Otherwise it runs from 0x10000 up to the high end.
  if (GetUserMode()) {
    viewStart = low;
    viewEnd = typeCode == kTypeKoraDesk2 ? 0x7FFFF : 0xFFFFFFFF;
  } else {
    viewStart = 0x10000;
    viewEnd = high;
  }
  ramSize = high - low;
  memoryLow = low;
  memoryHigh = high;
  qj8_read_par_dword(0, 72, &start);
  freeStart = start;
  qj8_get_free_ram_size(0, &size);
  // The free range ends size bytes past its start: start 0x20000 and size 0x10000 give freeEnd
  // 0x30000.
  freeEnd = freeStart + size;
  return CheckDriverError();
}

// Stays null unless set elsewhere; while null, reads are passed through unchanged.
BoardMemoryFilter* g_pBoardMemoryFilter = nullptr;

// Reads the inclusive range [first, last] into dest in chunks of at most 0xFFFF bytes. dest must
// hold last - first + 1 bytes. For 0..0x1FFFE the chunks are 0xFFFF, 0xFFFF and 1 byte.
void CBoardFamily::ReadMemory(DWORD first, DWORD last, BYTE* dest) {
  if (last < first) return;
  const DWORD start = first, length = last - first + 1;  // 0: the whole 4 GB range
  DWORD done = 0;
  for (;;) {
    DWORD count = last - first + 1;
    if (count > 0xFFFF || count == 0) count = 0xFFFF;  // 0: the whole 4 GB range
    qj8_set_ram_pointer(first);
    qj8_read_ram(uint16_t(count), dest + done);
    done += count;
    // The span left (one less than the bytes left) is compared with the chunk, so the loop ends
    // once this chunk reached last.
    if (last - first < count) break;
    first += count;
  }
  // For the whole 4 GB range length wraps to 0, so nothing is restored there.
  if (g_pBoardMemoryFilter && length) g_pBoardMemoryFilter->Restore(start, length, dest);
}

// Reads the 160-byte page at viewAddress into pageBuffer and restores it like ReadMemory.
void CBoardFamily::ReadRamPage() {
  qj8_set_ram_pointer(viewAddress);
  qj8_read_ram(kPageBytes, pageBuffer);
  if (g_pBoardMemoryFilter) g_pBoardMemoryFilter->Restore(viewAddress, kPageBytes, pageBuffer);
}

void CBoardFamily::WriteParameterByte(WORD task, WORD index, BYTE value) {
  qj8_write_par_byte(task, index, value);
}
void CBoardFamily::WriteDataByte(WORD task, WORD index, BYTE value) {
  qj8_write_data(task, index, 1, &value);
}

// Reads the word count recorded for the module; an out-of-range module reads nothing. Reading
// stops at kEepromSlots, so eepromWords cannot overflow, and words past the count keep their old
// values.
void CBoardFamily::ReadEepromWords(WORD module) {
  WORD count = module < kEepromSlots ? eepromWordCount[module] : 0;
  for (WORD i = 0; i < count && i < kEepromSlots; ++i) eepromWords[i] = qj8_read_eeprom_direct(module, i);
}

void CBoardFamily::WriteEepromWord(WORD module, WORD word, WORD value) {
  qj8_write_eeprom_direct(module, word, value);
}

// Takes bits 8–15 of the error as the class and bits 0–7 as the code, and keeps both in the
// members. For example 0x0312 gives the suffix "Error Class: 3 hex" and "Error Code: 12 hex".
CString CBoardFamily::DriverErrorText(WORD error) {
  driverErrorClass = BYTE(BITxy(error, 8, 15));
  driverErrorCode = BYTE(BITxy(error, 0, 7));
  char message[80];
  GetErrorMessage(message, driverErrorClass, driverErrorCode);
  CString suffix;
  suffix.Format("Error Class: %hX hex\r\nError Code: %hX hex", (unsigned short)driverErrorClass,
                (unsigned short)driverErrorCode);
  return CString(message) + "\r\n" + suffix;
}

// kernelTask must already have been set by ReadTaskParameters, ReadTaskParametersA or an install.
void CBoardFamily::CallKernelProc2() { qj8_call_proc(kernelTask, 2); }
void CBoardFamily::CallKernelProc3() { qj8_call_proc(kernelTask, 3); }

// Appends to eepromText without clearing it, so callers empty it first. Every word is read
// directly from the board: 2 modules of 3 words add 2 header lines and 6 word lines such as
// "EEPROM Word 03: 00af hex".
void CBoardFamily::AppendEepromModules(WORD modules, WORD words) {
  CString line;
  for (WORD m = 0; m < modules; ++m) {
    line.Format("Module Number: %hu\n", (unsigned short)m);
    eepromText += line;
    for (WORD w = 0; w < words; ++w) {
      line.Format("EEPROM Word %.2hu: %.4hx hex\n", (unsigned short)w,
                  (unsigned short)qj8_read_eeprom_direct(m, w));
      eepromText += line;
    }
  }
}

// Finds the tasks holding programs 0xFF00 (kernel) and 0xFF01 (interface) and reads their
// parameters. If either program is missing, all parameter fields keep their previous values.
void CBoardFamily::ReadTaskParameters() {
  kernelProgram = 0xFF00;
  commProgram = 0xFF01;
  int32_t found = 0;
  kernelTask = qj8_get_task_number(kernelProgram, &found);
  kernelFound = found;
  commTask = qj8_get_task_number(commProgram, &found);
  commFound = found;
  if (!kernelFound || !commFound) return;
  kernelPar0 = qj8_read_par_byte(kernelTask, 0);
  kernelPar1 = qj8_read_par_byte(kernelTask, 1);
  kernelPar2 = qj8_read_par_word(kernelTask, 2);
  kernelPar4 = qj8_read_par_word(kernelTask, 4);
  kernelPar6 = qj8_read_par_byte(kernelTask, 6);
  commPar0 = qj8_read_par_byte(commTask, 0);
  commPar1 = qj8_read_par_byte(commTask, 1);
  commPar2 = qj8_read_par_byte(commTask, 2);
  commPar3 = qj8_read_par_byte(commTask, 3);
  commPar4 = qj8_read_par_byte(commTask, 4);
  // The dword at offset 5 of the interface task is kept in kernelParDword, and WriteTaskParameters
  // writes it back to that same place.
  uint32_t baud = 0;
  qj8_read_par_dword(commTask, 5, &baud);
  kernelParDword = baud;
  commPar11 = qj8_read_par_byte(commTask, 11);
}

// Writes back only the fields that can be changed; the other values ReadTaskParameters reads are
// only shown. In user mode word 1 is written at kernel offset 0 first.
void CBoardFamily::WriteTaskParameters() {
  if (GetUserMode()) qj8_write_par_word(kernelTask, 0, 1);
  qj8_write_par_word(kernelTask, 2, kernelPar2);
  qj8_write_par_byte(kernelTask, 6, kernelPar6);
  qj8_write_par_byte(commTask, 4, commPar4);
  qj8_write_par_block(commTask, 5, 4, &kernelParDword);
  qj8_write_par_byte(commTask, 11, commPar11);
}

bool CBoardFamily::InstallFromKernelFolder(const CString& file, WORD task, WORD program, WORD interrupt,
                                           DWORD flags, const char* failure) {
  // The path is kernelFolder followed directly by the file name.
  int16_t r = qj8_transfer_and_install(kernelFolder + file, 0, task, program, interrupt, flags, 0);
  if (r == 0) return true;
  // DriverErrorText also leaves the class and code in driverErrorClass and driverErrorCode.
  ytn1::ShowMessage(failure + DriverErrorText(WORD(r)), nullptr, MB_OK | MB_ICONSTOP);
  // Told here: the driver's error is taken, so no later check tells it again.
  qj8_clear_error();
  return false;
}

// Installs the kernel into task 255 and then the interface into task 254, the interface only when
// the kernel succeeded. The task and program fields are set before each install, so they hold
// these values even after a failure.
int16_t CBoardFamily::TransferAndInstall() {
  kernelTask = 255;
  kernelProgram = 0xFF00;
  if (!InstallFromKernelFolder(kernelFile, 255, 0xFF00, 1, 2432, "Kernel error: ")) return 1;
  commTask = 254;
  commProgram = 0xFF01;
  return InstallFromKernelFolder(commFile, 254, 0xFF01, 1, 2432, "Interface error: ") ? 0 : 1;
}

// The Kora-DESK/2 layout has a single kernel task, which also carries the interface settings;
// commFound is therefore set without any lookup.
void CBoardFamily::ReadTaskParametersA() {
  kernelProgram = 0xFF00;
  commFound = 1;
  kernelFound = qj8_get_pgm_installed(kernelTask) == 0xFF00;
  // The scan does not stop at a match, so the last task holding 0xFF00 wins: with the program in
  // tasks 5 and 9, kernelTask becomes 9.
  if (!kernelFound)
    for (WORD t = 1; t < 1024; ++t)
      if (qj8_get_pgm_installed(t) == 0xFF00) {
        kernelTask = t;
        kernelFound = 1;
      }
  if (!kernelFound) return;
  kernelPar0 = commPar0 = qj8_read_par_byte(kernelTask, 0);
  kernelPar1 = qj8_read_par_byte(kernelTask, 1);
  kernelPar2 = qj8_read_par_word(kernelTask, 2);
  kernelPar6 = qj8_read_par_byte(kernelTask, 6);
  uint32_t baud = 0;
  // Here the dword lies at offset 7 of the kernel task, where WriteTaskParametersA writes it back.
  qj8_read_par_dword(kernelTask, 7, &baud);
  kernelParDword = baud;
}

void CBoardFamily::WriteTaskParametersA() {
  if (GetUserMode()) qj8_write_par_word(kernelTask, 0, 1);
  qj8_write_par_word(kernelTask, 2, kernelPar2);
  qj8_write_par_byte(kernelTask, 6, kernelPar6);
  qj8_write_par_block(kernelTask, 7, 4, &kernelParDword);
}

// Installs only the kernel, with interrupt 134 and flags 2434 instead of the values in
// TransferAndInstall.
int16_t CBoardFamily::TransferAndInstallA() {
  kernelTask = 255;
  kernelProgram = 0xFF00;
  return InstallFromKernelFolder(kernelFile, 255, 0xFF00, 134, 2434, "Kernel error: ") ? 0 : 1;
}
