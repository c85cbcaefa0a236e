/*
 * Forms the front end on the GUI thread. Each command is packed into a Record and written whole to
 * the pipe under a mutex. The worker thread starts at the first Send and runs the worker's
 * CommandLoop. A text argument travels as a pointer to a heap copy: a successful write passes it
 * to the worker, and otherwise the Record's destructor frees it. QuitWorker sends the quit record
 * and waits while serving messages. If the worker is still running, it makes the stop quiet,
 * closes the pipe under it and waits again. It then deletes the worker and closes the handles; it
 * runs once.
 */
#include "debugger/session/debugger.h"

#include <cstring>
#include <vector>

#include "debugger/session/debug_worker.h"
#include "platform/sys/file.h"
#include "platform/sys/pipe.h"
#include "platform/sys/thread.h"
#include "platform/ui/message.h"

CDebugger* g_pCurrentDebugger = nullptr;
HWND g_pDebugFrame = nullptr;

namespace {

DWORD DebugWorkerThreadProc(LPVOID worker) { return static_cast<CDebugWorker*>(worker)->CommandLoop(); }

}  // namespace

// One pipe record: the opcode and its arguments in order. A text goes as
// a pointer to a new[] copy, which the worker frees; a record that never
// reached the pipe frees it here.
class CDebugger::Record {
  // This only reserves capacity; a longer record still grows.
  static constexpr size_t kLargest = 32;  // the opcode and its longest arguments

 public:
  // The opcode is always the first byte.
  explicit Record(uint8_t opcode) : m_bytes{opcode} { m_bytes.reserve(kLargest); }
  ~Record() { delete[] m_text; }
  Record& Add(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
    return *this;
  }
  Record& Text(const char* text) {
    // A null text is sent as an empty string.
    const size_t n = std::strlen(text ? text : "");
    m_text = new char[n + 1];
    std::memcpy(m_text, text ? text : "", n + 1);
    // The pointer's own bytes go into the record, not the characters.
    return Add(&m_text, sizeof m_text);
  }
  template <typename T>
  Record& Value(T v) {
    return Add(&v, sizeof v);
  }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  // mutable, so that the const record WriteRecord takes can give up its text.
  void Delivered() const { m_text = nullptr; }

 private:
  std::vector<uint8_t> m_bytes;
  mutable char* m_text = nullptr;
};

CDebugger::CDebugger(const char*, HWND) {
  CreatePipe(&m_hPipeRead, &m_hPipeWrite, nullptr, 0);
  // The variant's constructor sets the worker afterwards.
  g_pDebugWorker = nullptr;
}

CDebugger::~CDebugger() { QuitWorker(); }

void CDebugger::QuitWorker() {
  // A variant's destructor and the base destructor may both call this; the second call does
  // nothing.
  if (m_bQuit) return;
  m_bQuit = true;
  if (m_bThreadStarted) {
    WriteRecord(Record(kOpQuit));
    // Messages that the worker sends meanwhile are served, so that a worker
    // reporting a stop is not left waiting for this thread.
    auto ended = [this] {
      DWORD code = STILL_ACTIVE;
      // The thread counts as ended when its exit code cannot be read or is no longer STILL_ACTIVE.
      return !GetExitCodeThread(m_hThread, &code) || code != STILL_ACTIVE;
    };
    // 10 ms times 300 polls gives about 3 seconds.
    WaitServingMessages(ended, kQuitPollMs * kQuitPolls);
    if (!ended()) {
      // A worker blocked in a wait for the target: end the wait, close the
      // pipe under its loop, and wait for it before its objects go.
      if (g_pDebugWorker) g_pDebugWorker->SetQuietStop(1);
      {
        // Under the write mutex no WriteRecord uses the handle while it closes, and later writes
        // see null and return 0.
        std::lock_guard<std::mutex> lock(m_writeMutex);
        CloseHandle(m_hPipeWrite);
        m_hPipeWrite = nullptr;
      }
      WaitServingMessages(ended, INFINITE);
    }
    CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  // Reached after the thread has ended, or when no thread ever started.
  delete g_pDebugWorker;
  g_pDebugWorker = nullptr;
  std::lock_guard<std::mutex> lock(m_writeMutex);
  if (m_hPipeWrite) CloseHandle(m_hPipeWrite);
  if (m_hPipeRead) CloseHandle(m_hPipeRead);
  m_hPipeWrite = m_hPipeRead = nullptr;
}

void CDebugger::StartWorkerThread() {
  DWORD id = 0;
  m_hThread = CreateThread(nullptr, 0, DebugWorkerThreadProc, g_pDebugWorker, 0, &id);
  m_bThreadStarted = 1;
}

int CDebugger::WriteRecord(const Record& record) {
  std::lock_guard<std::mutex> lock(m_writeMutex);
  DWORD written = 0;
  const DWORD size = DWORD(record.Bytes().size());
  // A failed or short write returns 0, and the record keeps its text to free.
  if (!m_hPipeWrite || !WriteFile(m_hPipeWrite, record.Bytes().data(), size, &written, nullptr) ||
      written != size)
    return 0;
  record.Delivered();
  return 1;
}

int CDebugger::Send(const Record& record) {
  // The first Send starts the thread; without a worker nothing is sent.
  if (!m_bThreadStarted) {
    if (!g_pDebugWorker) return 0;
    StartWorkerThread();
  }
  return WriteRecord(record);
}

// Skips Send, so calling it from another thread never starts a thread.
int CDebugger::PostInternal(uint8_t opcode) { return WriteRecord(Record(opcode)); }

int CDebugger::Go() {
  // The first Go starts the program with flag 0 instead.
  if (!m_bProgramStarted) return StartProgram(0);
  return Send(Record(kOpGo));
}

int CDebugger::TraceInto(uint8_t mode) { return Send(Record(kOpTraceInto).Value(mode)); }

int CDebugger::SetLineBreakpoint(const char* file, int line, uint8_t set) {
  return Send(Record(set ? kOpSetLineBreakpoint : kOpClearLineBreakpoint).Text(file).Value(int32_t(line)));
}

int CDebugger::MoveLineBreakpoint(const char* file, int from, int to) {
  // Only the result of setting the breakpoint is returned.
  SetLineBreakpoint(file, from, 0);
  return SetLineBreakpoint(file, to, 1);
}

int CDebugger::SetAddressBreakpoint(uint32_t linear, uint8_t set) {
  return Send(Record(set ? kOpSetAddressBreakpoint : kOpClearAddressBreakpoint).Value(linear));
}

int CDebugger::StepOver(uint8_t mode) { return Send(Record(kOpStepOver).Value(mode)); }

int CDebugger::StepOut() { return Send(Record(kOpStepOut)); }

int CDebugger::StopProgram() {
  int result = 1;
  // The stop is made quiet before the break so that the worker does not report it.
  if (m_bThreadStarted && g_pDebugWorker) g_pDebugWorker->SetQuietStop(1);
  // The break is sent only when the session can interrupt and the program runs; otherwise the
  // result stays 1.
  if (m_bCanInterrupt && IsRunning()) result = Send(Record(kOpBreak));
  // A later Go starts the program anew.
  m_bProgramStarted = 0;
  return result;
}

int CDebugger::Break() {
  // This stop is not quiet, so the worker reports it.
  if (m_bThreadStarted && g_pDebugWorker) g_pDebugWorker->SetQuietStop(0);
  return m_bCanInterrupt ? Send(Record(kOpBreak)) : 1;
}

int CDebugger::RequestCallStack() { return Send(Record(kOpCallStack)); }

int CDebugger::RequestRegisters() { return Send(Record(kOpRegisters)); }

int CDebugger::EvaluateWatch(const char* expression) {
  return Send(Record(kOpEvaluateWatch).Text(expression));
}

int CDebugger::AssignWatch(const char*, const char*) { return 0; }

int CDebugger::IsRunning() { return g_pDebugWorker ? g_pDebugWorker->IsRunning() : 0; }

int CDebugger::CanSetBreakpoints() { return g_pDebugWorker ? g_pDebugWorker->CanSetBreakpoints() : 0; }

int CDebugger::SetIPToLine(const char* file, int line) {
  return Send(Record(kOpSetIPToLine).Text(file).Value(int32_t(line)));
}

int CDebugger::SetIPToAddress(uint32_t linear) { return Send(Record(kOpSetIPToAddress).Value(linear)); }

int CDebugger::StartProgram(uint32_t flag) {
  const int result = Send(Record(kOpStartProgram).Value(flag));
  m_bProgramStarted = 1;
  return result;
}

int CDebugger::Reset() { return Send(Record(kOpReset)); }

int CDebugger::RunToLine(const char* file, int line) {
  return Send(Record(kOpRunToLine).Text(file).Value(int32_t(line)));
}

int CDebugger::RunToAddress(uint32_t linear) { return Send(Record(kOpRunToAddress).Value(linear)); }

int CDebugger::CanInterrupt() { return m_bCanInterrupt; }
