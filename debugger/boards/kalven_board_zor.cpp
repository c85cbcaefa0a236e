/*
 * Drives one board through the driver's zor_* calls, all made on a single connection handle,
 * g_zorHandle. That handle is shared by every instance and by the static ServiceCallback. Open
 * checks for the driver library, scans the slots for the first accepted CPU module, connects to it
 * and registers the service callback. LoadDebugKernel installs and starts the kernel program,
 * writes its interface code and the debuggee number into the kernel's parameter blocks, calls
 * procedure 2, and then rebuilds minedList from target memory. Most calls turn the driver's
 * 0-on-success into 1, while others pass the driver's code through unchanged.
 */
#include "debugger/boards/kalven_board_zor.h"

#include <cstring>

#include "project/project_data.h"
#include "debugger/boards/driver_binding.h"
#include "drivers/dovi32/dovi32.h"
#include "platform/sys/msgbox.h"

namespace {

const WORD kZorKernelProgram = 0xFF00;

}  // namespace

CKalvenBoardZOR::CKalvenBoardZOR(WORD number, ProjectData* prj) : boardNumber(number), project(prj) {
  // The shared handle is zeroed for every instance here, but no connection is closed.
  g_zorHandle = 0;
}

void CKalvenBoardZOR::ServiceCallback(uint32_t handle, uint16_t message) {
  // Messages for any other handle are dropped, so only the current connection's messages reach the
  // session. A null callback drops them all.
  if (g_boardServiceCallback && handle == g_zorHandle) g_boardServiceCallback(message);
}

WORD CKalvenBoardZOR::Open(BoardServiceCallback cb) {
  // Without the driver library no zor_* call can work, so the user is told and a failure code is
  // returned before any call is made.
  if (!DriverLibraryPresent(DriverLibrary::Dovi)) {
    MessageBox(nullptr, "Could not find dovi32.dll.", "MIRT", MB_OK);
    return kBoardLibraryMissing;
  }
  DOVI(zor_init_lib, 0);
  // A non-zero code from the board check is returned as is, before any module scan.
  WORD code = DOVI(zor_board_reacting, boardNumber);
  if (code != 0) return code;
  WORD first = 0, second = 0;
  bool found = false;
  // Scans the slot pairs (1..15, 0..15) in order and stops at the first module with one of the two
  // accepted types. For example, modules at (2,5) and (3,0) give first=2, second=5. Slots whose
  // info query fails are skipped.
  for (WORD i = 1; i <= 15 && !found; ++i)
    for (WORD j = 0; j <= 15 && !found; ++j) {
      ZOR_MODULE_INFO info{};
      if (DOVI(zor_get_module_info, boardNumber, i, j, &info) == 0 &&
          (info.type == 0x0B || info.type == 0x0C)) {
        first = i, second = j;
        found = true;
      }
    }
  if (!found) return kZorNoCpuModule;
  uint32_t x = 0, handle = 0;
  // The handle is stored and the callback set even when zor_connect_cpu fails; its code is then
  // returned.
  code = DOVI(zor_connect_cpu, boardNumber, first, second, &x, &handle);
  g_zorHandle = handle;
  g_boardServiceCallback = cb;
  DOVI(zor_set_service, g_zorHandle, ServiceCallback);
  return code;
}

WORD CKalvenBoardZOR::ResetAndLoadOS(BoardServiceCallback cb) {
  // Ends the old connection first; the driver may write a new handle value back through h.
  if (g_zorHandle != 0) {
    uint32_t h = g_zorHandle;
    DOVI(zor_exit_cpu, &h);
    g_zorHandle = h;
  }
  // After the reset, Open reconnects and registers cb again. The result comes only from the "ROM"
  // load: 1 on success, 0 otherwise.
  DOVI(zor_reset_board, boardNumber, 100);
  Open(cb);
  return DOVI(zor_load_vantor, g_zorHandle, "ROM") == 0 ? 1 : 0;
}

bool CKalvenBoardZOR::IsProgramInstalled(WORD task, WORD program) {
  WORD code;
  // With a task number, that task's info at index 4 is queried; otherwise the program number is
  // looked up. Only the driver's task-missing code counts as not installed. Any other error still
  // yields true, after the driver's error is cleared.
  if (task != 0) {
    BYTE buffer[1024] = {};
    code = DOVI(zor_task_info, g_zorHandle, task, 4, buffer);
  } else {
    uint16_t taskOut = 0, count = 0;
    code = DOVI(zor_get_task_number_prog, g_zorHandle, program, &taskOut, &count);
  }
  if (code != 0) DOVI(zor_clear_error);
  return code != kZorTaskMissing;
}

bool CKalvenBoardZOR::IsTaskInstalled(WORD task) {
  // One bit per task in a bitmap, most significant bit first. For example, task 10 is byte 1, mask
  // 0x80 >> 2 = 0x20. Task numbers from 1024 on are reported absent.
  return task < 1024 && (g_zorInstalledTasks[task >> 3] & (0x80 >> (task & 7))) != 0;
}

void CKalvenBoardZOR::ReadInstalledTasks() {
  // On failure the bitmap is zeroed, so IsTaskInstalled then reports no task instead of stale
  // ones.
  if (DOVI(zor_get_installed_tasks, g_zorHandle, g_zorInstalledTasks) != 0)
    std::memset(g_zorInstalledTasks, 0, sizeof g_zorInstalledTasks);
}

WORD CKalvenBoardZOR::InstallProgram(LPCSTR file, WORD task, WORD program, BYTE start, BYTE callInit) {
  NoteProgramFile(file);
  ZOR_INSTALL_RECORD record{};
  record.file = file;
  record.program = program;
  record.task = task;
  uint16_t taskOut = 0;
  // The driver returns the task it used in taskOut, and the init call and the wake-up below
  // address that task. Each step runs only if the one before succeeded.
  WORD code = DOVI(zor_transfer_and_install, g_zorHandle, &record, &taskOut);
  if (code == 0 && callInit) code = DOVI(zor_call_proc, g_zorHandle, taskOut, 1);
  if (code == 0 && start) code = DOVI(zor_wakeup_ni_task, g_zorHandle, taskOut, 1);
  return code;
}

// Always refused on this board; InstallProgram is the way code gets loaded.
WORD CKalvenBoardZOR::InstallTask(LPCSTR, WORD, WORD, WORD, WORD) { return kZorInstallTaskRefused; }

WORD CKalvenBoardZOR::CallProc(WORD task, WORD procedure) {
  return DOVI(zor_call_proc, g_zorHandle, task, procedure);
}

WORD CKalvenBoardZOR::ReadMemory(DWORD address, WORD length, BYTE* buffer) {
  uint32_t len32 = length;
  WORD code = DOVI(zor_read_memory, g_zorHandle, address, &len32, buffer);
  // The buffer goes to RestoreMinedBytes with minedList and the caller's length, whatever the read
  // returned.
  RestoreMinedBytes(minedList, address, length, buffer);
  return code == 0 ? 1 : 0;
}

WORD CKalvenBoardZOR::WriteMemory(DWORD address, WORD length, const BYTE* bytes) {
  uint32_t len32 = length;
  return DOVI(zor_write_memory, g_zorHandle, address, &len32, bytes) == 0 ? 1 : 0;
}

void CKalvenBoardZOR::Out8(WORD port, BYTE value) { DOVI(zor_write_io_byte, g_zorHandle, port, value); }
void CKalvenBoardZOR::Out16(WORD port, WORD value) { DOVI(zor_write_io_word, g_zorHandle, port, value); }

WORD CKalvenBoardZOR::In8(WORD port) {
  uint8_t b = 0;
  DOVI(zor_read_io_byte, g_zorHandle, port, &b);
  return b;
}

WORD CKalvenBoardZOR::In16(WORD port) {
  uint16_t w = 0;
  DOVI(zor_read_io_word, g_zorHandle, port, &w);
  return w;
}

WORD CKalvenBoardZOR::WriteParBlock(WORD task, WORD index, WORD length, const void* data) {
  uint16_t len16 = length;
  return DOVI(zor_write_par_block, g_zorHandle, task, index, &len16, data) == 0 ? 1 : 0;
}

WORD CKalvenBoardZOR::ReadParBlock(WORD task, WORD index, WORD length, void* buffer) {
  uint16_t len16 = length;
  return DOVI(zor_read_par_block, g_zorHandle, task, index, &len16, buffer) == 0 ? 1 : 0;
}

WORD CKalvenBoardZOR::GetTaskInfo(WORD task, WORD index, void* buffer) {
  return DOVI(zor_task_info, g_zorHandle, task, index, buffer) == 0 ? 1 : 0;
}

WORD CKalvenBoardZOR::GetErrorInfo() { return 0; }
WORD CKalvenBoardZOR::GetMessage() { return 0; }

void CKalvenBoardZOR::SetService(BoardServiceCallback cb) {
  g_boardServiceCallback = cb;
  DOVI(zor_set_service, g_zorHandle, ServiceCallback);
}

WORD CKalvenBoardZOR::ReadEepromCopy() { return 0; }
// Returns the driver's code for whether the connected card reacts.
WORD CKalvenBoardZOR::SelectCard() { return DOVI(zor_reacting, g_zorHandle); }
void CKalvenBoardZOR::ClearError() { DOVI(zor_clear_error); }

// Both arguments are ignored; the check goes by the kernel's program number alone.
bool CKalvenBoardZOR::IsKernelPresent(WORD, WORD) { return IsProgramInstalled(0, kZorKernelProgram); }

WORD CKalvenBoardZOR::KernelInterfaceCode(WORD* code) {
  uint32_t params[64] = {};
  const uint16_t request[2] = {250, 3};  // the first two words of the block
  // The two 16-bit request words fill the first 4 bytes of params, and the answer is then read
  // from the third 32-bit element.
  std::memcpy(params, request, sizeof request);
  uint8_t out[256] = {};
  WORD r = DOVI(zor_get_remote_board_parameters, boardNumber, params, out);
  if (r != 0) return r;
  // Maps the driver's value to the kernel's interface code: 3 gives 1, 5 gives 2, 6 gives 4. Any
  // other value returns kZorUnknownInterface and leaves *code untouched.
  switch (params[2]) {
    case 3:
      *code = 1;
      return 0;
    case 5:
      *code = 2;
      return 0;
    case 6:
      *code = 4;
      return 0;
    default:
      return kZorUnknownInterface;
  }
}

WORD CKalvenBoardZOR::LoadDebugKernel(WORD, DWORD, BYTE, WORD kernelTask, LPCSTR kernelDir) {
  // A null kernelDir yields the bare file name. Nothing is inserted between the directory and the
  // name, so a directory must carry its own trailing separator.
  std::string path = std::string(kernelDir ? kernelDir : "") + GetKernelFileName();
  // Installed with both the init call and start set, so the kernel task is running before its
  // parameter blocks are written.
  WORD code = InstallProgram(path.c_str(), kernelTask, kZorKernelProgram, 1, 1);
  if (code != 0) return code;
  WORD interfaceCode = 0;
  if ((code = KernelInterfaceCode(&interfaceCode)) != 0) return code;
  uint16_t len = 2;
  DOVI(zor_write_par_block, g_zorHandle, kernelTask, 0x30D6, &len, &interfaceCode);
  // Without a project, the debuggee number written is 0.
  WORD debuggee = project ? project->debuggeeNum : 0;
  len = 2;
  if ((code = DOVI(zor_write_par_block, g_zorHandle, kernelTask, 0x34EF, &len, &debuggee)) != 0) return code;
  // The interface code and debuggee number are written before procedure 2 is called.
  if ((code = CallProc(kernelTask, 2)) != 0) return code;
  uint32_t head = 0;
  len = 4;
  // The 4 bytes at index 8 of the kernel's block give the address where WalkMinedList starts.
  if ((code = DOVI(zor_read_par_block, g_zorHandle, kernelTask, 8, &len, &head)) != 0) return code;
  // Emptied first, so a reloaded kernel's entries replace the previous ones instead of adding to
  // them.
  minedList.RemoveAll();
  return WalkMinedList(
      head,
      [](DWORD at, DWORD* next, CMinedAddr* entry) {
        BYTE record[20];
        uint32_t n = 20;
        // Each record is 20 bytes of target memory. A failed read returns false to WalkMinedList;
        // otherwise DecodeMinedRecord fills the entry and the next address.
        if (DOVI(zor_read_memory, g_zorHandle, at, &n, record) != 0) return false;
        DecodeMinedRecord(record, next, entry);
        return true;
      },
      minedList);
}

WORD CKalvenBoardZOR::CallFunc(WORD task, WORD function, WORD* length, const void* request, WORD* answer,
                               DWORD_PTR extra) {
  // The caller's extra value reaches the driver cast to a pointer.
  return DOVI(zor_call_func, g_zorHandle, task, function, length, request, answer,
              reinterpret_cast<void*>(extra));
}
