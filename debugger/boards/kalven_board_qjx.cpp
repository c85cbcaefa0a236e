/*
 * Implements the board interface for the QJ boards by forwarding each call to rizo32 through RIZO,
 * which finds the function by name and gives zero when the library or function is missing. The
 * constructor reads a type code from the board configuration; Open and ResetAndLoadOS choose the
 * start or reset function by that code and register ServiceCallback, which forwards to the
 * process-wide g_boardServiceCallback. LoadKernelThroughDriver fills minedList after installing
 * the kernel, and ReadMemory uses it to put back replaced bytes. A debug kernel is loaded either
 * into a given task through the driver or, with a PC port, as remote kernel and communication
 * tasks set up by parameter-block writes.
 */
#include "debugger/boards/kalven_board_qjx.h"

#include <cstring>

#include "project/project_data.h"
#include "debugger/boards/driver_binding.h"
#include "drivers/rizo32/rizo32.h"
#include "platform/base/cstring.h"
#include "platform/sys/file.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/registry.h"
#include "platform/sys/time.h"

namespace {

// Fixed task numbers of the remote kernel and its communication task, shared by IsKernelPresent
// and LoadRemoteKernel.
const WORD kRemoteKernelTask = 255, kRemoteCommTask = 254;
const WORD kQjxKernelProgram = 0xFF00, kCommProgram = 0xFF01;

void WriteParByte(WORD task, WORD index, BYTE value) { RIZO(qj8_write_par_block, task, index, 1, &value); }
void WriteParDword(WORD task, WORD index, DWORD value) {
  // Little-endian: 0x0001C200 is written as the bytes 00 C2 01 00.
  BYTE b[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
  RIZO(qj8_write_par_block, task, index, 4, b);
}

}  // namespace

CKalvenBoardQJx::CKalvenBoardQJx(WORD number, ProjectData* prj) : boardNumber(number), project(prj) {
  // Without the library typeCode stays 0, so Open and ResetAndLoadOS take their default branch.
  if (!DriverLibraryPresent(DriverLibrary::Rizo)) return;
  // The first word is set to 80 and the rest to zero before the driver fills the array.
  DWORD config[20] = {80};
  // The type is taken only when the call returns nonzero and the third word is not 1; it is the
  // two bytes at offset 12, the low half of config[3].
  if (RIZO(qj8_get_config, boardNumber, config) != 0 && config[2] != 1) {
    WORD type;
    std::memcpy(&type, reinterpret_cast<BYTE*>(config) + 12, 2);
    typeCode = type;
  }
}

void CKalvenBoardQJx::ServiceCallback() {
  BYTE record[220] = {};
  RIZO(qj8_get_error_info, record);
  RIZO(qj8_clear_error);
  // The message word is fetched only when byte 9 of the error record is 5; otherwise 0 is passed
  // on, after the error has been cleared.
  WORD message = record[9] == 5 ? RIZO(qj8_get_message) : 0;
  if (g_boardServiceCallback) g_boardServiceCallback(message);
}

WORD CKalvenBoardQJx::Open(BoardServiceCallback cb) {
  if (!DriverLibraryPresent(DriverLibrary::Rizo)) {
    MessageBox(nullptr, "Could not find rizo32.dll.", "MIRT", MB_OK);
    return kBoardLibraryMissing;
  }
  // The callback is stored before the start call so ServiceCallback can forward requests raised
  // during start.
  g_boardServiceCallback = cb;
  WORD code;
  switch (typeCode) {
    case 2:
      RIZO(qj8_bib_startup, 0x200);
      code = RIZO(qj2_start, boardNumber, 0, 1, 0, 0, ServiceCallback, 0x50);
      break;
    case 6:
      RIZO(qj8_bib_startup, 0x200);
      code = RIZO(qj6_start, boardNumber, 0, 1, 0, 0, ServiceCallback, 0x50);
      break;
    case 7:
      RIZO(qj8_bib_startup, 0x200);
      code = RIZO(qj7_start, boardNumber, 0, 1, 0, 0, ServiceCallback, 0x50);
      break;
    case 8:
      RIZO(qj8_bib_startup, 0x200);
      code = RIZO(qj8_start, boardNumber, 0, 1, 0, 0, ServiceCallback, 0x50);
      break;
    default:
      // An unknown type returns here without a start call or clearing the error.
      return 0x0201;  // no board of a known QJ type at this number
  }
  RIZO(qj8_clear_error);
  return code;
}

bool CKalvenBoardQJx::AskForVantorFile(std::string* osFile) {
  if (MessageBox(nullptr, "Could not find Vantor name in registry.\nDo You want to search for it?", "MIRT",
                 MB_YESNO) != IDYES)
    return true;  // go on without a file: the driver's built-in system
  char cwd[MAX_PATH] = {};
  GetCurrentDirectory(MAX_PATH, cwd);
  // No on the question returns true with osFile empty, so the reset goes on with no file; Yes
  // returns false when there is no dialog hook or nothing was chosen. The working directory is
  // restored after the dialog.
  bool chosen = g_chooseVantorFile && g_chooseVantorFile(osFile);
  SetCurrentDirectory(cwd);
  return chosen;
}

WORD CKalvenBoardQJx::ResetAndLoadOS(BoardServiceCallback cb) {
  std::string osFile;
  CString keyName;
  keyName.Format("Software\\KALVEN\\YTN32\\QJ%d", typeCode);
  HKEY key;
  // The key is per type code, so typeCode 8 opens "QJ8"; an open key without the value also leaves
  // osFile empty.
  if (RegOpenKeyEx(HKEY_CURRENT_USER, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    if (!AskForVantorFile(&osFile)) return 0;
  } else {
    char value[256] = {};
    // One byte less than the buffer keeps a zero after the value even when the stored string has
    // none.
    DWORD size = sizeof value - 1, type = 0;
    if (RegQueryValueEx(key, "vantor", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
        ERROR_SUCCESS)
      osFile = value;
    RegCloseKey(key);
  }
  g_boardServiceCallback = cb;
  const char* os = osFile.empty() ? nullptr : osFile.c_str();  // none: the driver's own system
  WORD code;
  switch (typeCode) {
    case 2:
      code = RIZO(qj2_reset, boardNumber, 0, 1, 0, 0, ServiceCallback, os, 0x50);
      break;
    case 6:
      code = RIZO(qj6_reset, boardNumber, 0, 1, 0, 0, ServiceCallback, os, 0x50);
      break;
    case 7:
      code = RIZO(qj7_reset, boardNumber, 0, 1, 0, 0, ServiceCallback, os, 0x50);
      break;
    case 8:
      code = RIZO(qj8_reset, boardNumber, 0, 1, 0, 0, ServiceCallback, os, 0x50);
      break;
    default:
      code = 0x0201;
      break;
  }
  RIZO(qj8_clear_error);
  // The result is 1 on success and 0 on failure, not the driver's code; a refused file question at
  // the top also gives 0.
  if (code != 0) {
    MessageBox(nullptr, "Could not reset card\n", "MIRT", MB_OK);
    return 0;
  }
  return 1;
}

// The program number is not used: both ask only whether the task has a program installed.
bool CKalvenBoardQJx::IsProgramInstalled(WORD task, WORD) { return RIZO(qj8_get_pgm_installed, task) != 0; }
bool CKalvenBoardQJx::IsTaskInstalled(WORD task) { return RIZO(qj8_get_pgm_installed, task) != 0; }

WORD CKalvenBoardQJx::InstallProgram(LPCSTR file, WORD task, WORD program, BYTE start, BYTE callInit) {
  NoteProgramFile(file);
  // Example: start with callInit gives 0x180 + 0x1000 + 0x800 = 0x1980; start alone gives 0x1180.
  DWORD mode = 0x180 + (start ? 0x1000 : 0) + (callInit ? 0x800 : 0);
  return RIZO(qj8_transfer_and_install, file, 0, task, program, 1, mode, 0);
}

WORD CKalvenBoardQJx::InstallTask(LPCSTR file, WORD task, WORD program, WORD mode, WORD priority) {
  NoteProgramFile(file);
  // The driver's result is not passed on; InstallTask returns 0.
  RIZO(qj8_transfer_and_install, file, 0, task, program, priority, mode, 0);
  return 0;
}

WORD CKalvenBoardQJx::CallProc(WORD task, WORD procedure) {
  RIZO(qj8_call_proc, task, procedure);
  return 0;
}

// Nothing to read ahead: IsTaskInstalled asks the driver each time.
void CKalvenBoardQJx::ReadInstalledTasks() {}

WORD CKalvenBoardQJx::ReadMemory(DWORD address, WORD length, BYTE* buffer) {
  int16_t code = 0;
  // Type 2 boards set a RAM pointer and then read; the other types read in one call. The code is
  // turned into 1 for success and 0 for failure.
  if (typeCode == 2) {
    code = RIZO(qj8_set_ram_pointer, address);
    if (code == 0) code = RIZO(qj8_read_ram, length, buffer);
  } else {
    code = RIZO(qj8_read_memory, address, length, buffer);
  }
  // The mined bytes are put back even when the read failed.
  RestoreMinedBytes(minedList, address, length, buffer);
  return code == 0 ? 1 : 0;
}

WORD CKalvenBoardQJx::WriteMemory(DWORD address, WORD length, const BYTE* bytes) {
  if (typeCode == 2) {
    RIZO(qj8_set_ram_pointer, address);
    RIZO(qj8_write_ram, length, bytes);
  } else {
    RIZO(qj8_write_memory, address, length, bytes);
  }
  // The result is that of qj8_reacting, not of the write calls.
  return RIZO(qj8_reacting);
}

void CKalvenBoardQJx::Out8(WORD port, BYTE value) { RIZO(qj8_out8_port, port, value); }
void CKalvenBoardQJx::Out16(WORD port, WORD value) { RIZO(qj8_out16_port, port, value); }
WORD CKalvenBoardQJx::In8(WORD port) { return RIZO(qj8_in8_port, port); }
WORD CKalvenBoardQJx::In16(WORD port) { return RIZO(qj8_in16_port, port); }

WORD CKalvenBoardQJx::WriteParBlock(WORD task, WORD index, WORD length, const void* data) {
  RIZO(qj8_write_par_block, task, index, length, data);
  return 1;
}

WORD CKalvenBoardQJx::ReadParBlock(WORD task, WORD index, WORD length, void* buffer) {
  return RIZO(qj8_read_par_block, task, index, length, buffer) == 0 ? 1 : 0;
}

WORD CKalvenBoardQJx::GetTaskInfo(WORD task, WORD index, void* buffer) {
  // The buffer is handed to the driver as 32-bit words; the result is always 1.
  RIZO(qj8_get_task_info, task, index, static_cast<uint32_t*>(buffer));
  return 1;
}

WORD CKalvenBoardQJx::GetErrorInfo() {
  BYTE record[220] = {};
  RIZO(qj8_get_error_info, record);
  RIZO(qj8_clear_error);
  // The same error-record byte that ServiceCallback tests.
  return record[9];
}

WORD CKalvenBoardQJx::GetMessage() { return RIZO(qj8_get_message); }

void CKalvenBoardQJx::SetService(BoardServiceCallback cb) {
  g_boardServiceCallback = cb;
  RIZO(qj8_clear_error);
}

WORD CKalvenBoardQJx::ReadEepromCopy() { return RIZO(qj8_read_eeprom_copy, 0, 24); }
WORD CKalvenBoardQJx::SelectCard() { return RIZO(qj8_select_card, boardNumber); }
void CKalvenBoardQJx::ClearError() { RIZO(qj8_clear_error); }

bool CKalvenBoardQJx::IsKernelPresent(WORD kernelTask, WORD pcPort) {
  // A local kernel is looked for in the given task; remote type 2 boards need only the kernel
  // task, other types both remote tasks.
  if (pcPort == 0) return IsProgramInstalled(kernelTask, 0);
  if (typeCode == 2) return IsProgramInstalled(kRemoteKernelTask, 0);
  return IsProgramInstalled(kRemoteKernelTask, 0) && IsProgramInstalled(kRemoteCommTask, 0);
}

WORD CKalvenBoardQJx::LoadDebugKernel(WORD pcPort, DWORD baudRate, BYTE cardInterface, WORD kernelTask,
                                      LPCSTR kernelDir) {
  // A null directory becomes "", so the kernel path is the bare file name.
  std::string dir = kernelDir ? kernelDir : "";
  return pcPort == 0 ? LoadKernelThroughDriver(kernelTask, dir)
                     : LoadRemoteKernel(baudRate, cardInterface, dir);
}

WORD CKalvenBoardQJx::LoadKernelThroughDriver(WORD kernelTask, const std::string& kernelDir) {
  // Plain concatenation: kernelDir needs its trailing separator.
  std::string path = kernelDir + GetKernelFileName();
  Sleep(1000);
  WORD code = InstallProgram(path.c_str(), kernelTask, kQjxKernelProgram, 1, 0);
  // The debuggee number is written whether or not the install succeeded; procedure 2 is called
  // only after a successful install.
  RIZO(qj8_write_par_word, kernelTask, 0x34EF, project ? project->debuggeeNum : 0);
  if (code == 0) code = CallProc(kernelTask, 2);
  DWORD head = 0;
  // The chain head is the dword at index 8; a head of 0 gives an empty list.
  RIZO(qj8_read_par_dword, kernelTask, 8, &head);
  // Entries of an earlier kernel are dropped before the new chain is read.
  minedList.RemoveAll();
  WORD walk = WalkMinedList(
      head,
      [](DWORD at, DWORD* next, CMinedAddr* entry) {
        BYTE record[20];
        // Records are 20 bytes; a failed read ends the walk with kMinedListBroken.
        if (RIZO(qj8_read_memory, at, 20, record) != 0) return false;
        DecodeMinedRecord(record, next, entry);
        return true;
      },
      minedList);
  // A broken walk hides the install or call code.
  return walk ? walk : code;
}

WORD CKalvenBoardQJx::LoadRemoteKernel(DWORD baudRate, BYTE cardInterface, const std::string& kernelDir) {
  CString file;
  if (typeCode == 2) {
    // Type 2 boards use a single task: an installed one gets procedure 3 instead of a new install,
    // then the parameters and procedure 2; the result is always 0.
    if (!IsTaskInstalled(kRemoteKernelTask)) {
      file.Format("%sQJ2REMOT.EXE", kernelDir.c_str());
      InstallTask(file, kRemoteKernelTask, kQjxKernelProgram, 0x982, 0x86);
    } else {
      CallProc(kRemoteKernelTask, 3);
    }
    WriteParByte(kRemoteKernelTask, 0, 1);
    WriteParByte(kRemoteKernelTask, 6, 4);
    WriteParDword(kRemoteKernelTask, 7, baudRate);
    CallProc(kRemoteKernelTask, 2);
    return 0;
  }
  // Both tasks are reinstalled when either is missing.
  if (!IsTaskInstalled(kRemoteKernelTask) || !IsTaskInstalled(kRemoteCommTask)) {
    file.Format("%sQJ%dREMOT.EXE", kernelDir.c_str(), typeCode);
    InstallProgram(file, kRemoteKernelTask, kQjxKernelProgram, 1, 0);
    file.Format("%sQJ%dREMCO.EXE", kernelDir.c_str(), typeCode);
    InstallProgram(file, kRemoteCommTask, kCommProgram, 1, 0);
  } else {
    BYTE state = 0;
    ReadParBlock(kRemoteCommTask, 0, 1, &state);
    // Procedure 3 runs only when the communication task's first parameter byte is 2.
    if (state == 2) CallProc(kRemoteKernelTask, 3);
  }
  WriteParByte(kRemoteKernelTask, 0, 1);
  WriteParByte(kRemoteKernelTask, 6, 4);
  WriteParByte(kRemoteCommTask, 4, cardInterface);
  WriteParDword(kRemoteCommTask, 5, baudRate);
  WORD crystal = ReadEepromCopy() & 0xFF00;
  // Only the high byte counts: 0x0712 masks to 0x0700 and gives code 1, 0x04xx gives 0, anything
  // else is refused.
  BYTE crystalCode = crystal == 0x400 ? 0 : crystal == 0x700 ? 1 : 0xFF;
  if (crystalCode == 0xFF) {
    MessageBox(nullptr, "quarz frequency not supported by debug kernel", "Error", MB_OK);
    return 0x0F02;  // the remote kernel cannot run at this crystal
  }
  WriteParByte(kRemoteCommTask, 0x0B, crystalCode);
  CallProc(kRemoteKernelTask, 2);
  return 0;
}

WORD CKalvenBoardQJx::CallFunc(WORD task, WORD function, WORD* length, const void* request, WORD* answer,
                               DWORD_PTR extra) {
  uint16_t status = 0;
  RIZO(qj8_call_func, task, function, *length, request, *answer, length, reinterpret_cast<void*>(extra),
       &status);
  // Only the low byte of the status is returned: 0x1203 gives 0x03.
  return status & 0xFF;
}
