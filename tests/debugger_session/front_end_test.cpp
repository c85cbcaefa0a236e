// The front end's commands reach the worker thread as pipe records in
// order, with their arguments; the quit and stop rules.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "debugger/session/debug_worker.h"
#include "debugger/session/debugger.h"
#include "debugger/session/frame_messages.h"
#include "platform/sys/file.h"
#include "tests/debugger_session/frame_recorder.h"

namespace session_test {
namespace {

// A worker that only writes down what it was asked.
class RecordingWorker : public CDebugWorker {
 public:
  // The worker is built on the front end's pipe read end, so it receives exactly the records the
  // front end writes.
  RecordingWorker(HWND frame, HANDLE pipe, std::vector<std::string>* log)
      : CDebugWorker("a.exe", frame, pipe), m_log(log) {}
  // The overrides may run on the worker thread. The mutex guards each push, and the test reads the
  // log only after the front end has been destroyed.
  void Note(const std::string& s) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log->push_back(s);
  }
  void EvaluateWatch(const char* e) override { Note(std::string("EvaluateWatch ") + e); }
  void SetLineBreakpoint(const char* f, int l) override { Note("SetLineBreakpoint " + Where(f, l)); }
  void ClearLineBreakpoint(const char* f, int l) override { Note("ClearLineBreakpoint " + Where(f, l)); }
  // The comma operator notes the call, then returns 1. AStepWithoutAnswerTellsTheFrame shows that
  // a 0 from a step is treated as no answer.
  int Go() override { return Note("Go"), 1; }
  int TraceInto(uint8_t m) override { return Note("TraceInto " + std::to_string(m)), 1; }
  // A test sets stepOverResult to 0 to make StepOver report that the kernel did not answer.
  int StepOver(uint8_t m) override { return Note("StepOver " + std::to_string(m)), stepOverResult; }
  int StepOut() override { return Note("StepOut"), 1; }
  void SendCallStack() override { Note("SendCallStack"); }
  void SetIPToLine(const char* f, int l) override { Note("SetIPToLine " + Where(f, l)); }
  void SendRegisters() override { Note("SendRegisters"); }
  void Reset() override { Note("Reset"); }
  void StartProgram(uint32_t flag) override { Note("StartProgram " + std::to_string(flag)); }
  void Break() override { Note("Break"); }
  void SetIPToAddress(uint32_t a) override { Note("SetIPToAddress " + Hex(a)); }
  void SetAddressBreakpoint(uint32_t a) override { Note("SetAddressBreakpoint " + Hex(a)); }
  void ClearAddressBreakpoint(uint32_t a) override { Note("ClearAddressBreakpoint " + Hex(a)); }
  int RunToAddress(uint32_t a) override { return Note("RunToAddress " + Hex(a)), 1; }
  int RunToLine(const char* f, int l) override { return Note("RunToLine " + Where(f, l)), 1; }
  int stepOverResult = 1;

 private:
  static std::string Where(const char* f, int l) { return std::string(f) + " " + std::to_string(l); }
  std::vector<std::string>* m_log;
  std::mutex m_mutex;
};

class FrontEndTest : public testing::Test {
 protected:
  // A front end with a recording worker, as a variant would make it.
  std::unique_ptr<CDebugger> Make() {
    // The front end makes the pipe. The worker is published through g_pDebugWorker, which the
    // front end uses and, as the field below notes, deletes.
    auto d = std::make_unique<CDebugger>("a.exe", frame.Window());
    worker = new RecordingWorker(frame.Window(), d->m_hPipeRead, &log);
    g_pDebugWorker = worker;
    return d;
  }
  FakeFrame frame;
  std::vector<std::string> log;
  RecordingWorker* worker = nullptr;  // deleted by the front end
};

// The log is checked only after d.reset(), so every command has been taken off the pipe and run
// before the comparison. The first Go, made before any start, becomes StartProgram 0. A flag of 1
// sets a breakpoint and 0 clears it. The log shows kStepInstruction as 2 and kStepSourceLine as 1.
// Besides the commands, the frame sees exactly two disassembly updates at 0x10105, both posted.
TEST_F(FrontEndTest, CommandsArriveInOrderWithTheirArguments) {
  constexpr uint32_t kLinear = 0x10105;
  auto d = Make();
  d->Go();  // before the program started: starts it with flag 0
  d->SetLineBreakpoint("main.c", 7, 1);
  d->SetLineBreakpoint("main.c", 7, 0);
  d->SetAddressBreakpoint(kLinear, 1);
  d->SetAddressBreakpoint(kLinear, 0);
  d->Go();
  d->TraceInto(kStepInstruction);
  d->StepOver(kStepSourceLine);
  d->StepOut();
  d->RequestCallStack();
  d->RequestRegisters();
  d->EvaluateWatch("a[i] + 1");
  d->SetIPToLine("main.c", 9);
  d->SetIPToAddress(kLinear);
  d->Reset();
  d->RunToLine("b.c", 12);
  d->RunToAddress(kLinear);
  d.reset();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "StartProgram 0", "SetLineBreakpoint main.c 7", "ClearLineBreakpoint main.c 7",
                     "SetAddressBreakpoint 10105", "ClearAddressBreakpoint 10105", "Go", "TraceInto 2",
                     "StepOver 1", "StepOut", "SendCallStack", "SendRegisters", "EvaluateWatch a[i] + 1",
                     "SetIPToLine main.c 9", "SetIPToAddress 10105", "Reset", "RunToLine b.c 12",
                     "RunToAddress 10105"}));
  ExpectFrameSequence(frame.Take(), {{WM_DISASSEMBLY_UPDATE, Delivery::Posted, "10105"},
                                     {WM_DISASSEMBLY_UPDATE, Delivery::Posted, "10105"}});
}

// StopProgram makes the next stop quiet and clears m_bProgramStarted, and a later Break makes
// stops reported again. Of the four break and stop calls, the log shows two Break records.
TEST_F(FrontEndTest, BreakAndStopWriteOnlyWhenTheTargetCanBeInterrupted) {
  auto d = Make();
  d->StartProgram(1);
  d->Break();
  // RecordingWorker runs nothing, so its state is set to running by hand before StopProgram.
  worker->m_state = kWorkerRunning;
  d->StopProgram();
  EXPECT_EQ(worker->m_bQuietStop, 1) << "a stop is quiet";
  EXPECT_EQ(d->m_bProgramStarted, 0);
  d->m_bCanInterrupt = 1;
  d->Break();
  EXPECT_EQ(worker->m_bQuietStop, 0) << "a break is reported";
  d->StopProgram();
  d.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"StartProgram 1", "Break", "Break"}));
}

// A StepOver result of 0 makes the front end post WM_KERNEL_NO_ANSWER with no payload.
TEST_F(FrontEndTest, AStepWithoutAnswerTellsTheFrame) {
  auto d = Make();
  worker->stepOverResult = 0;
  d->StepOver(kStepSourceLine);
  d.reset();
  ExpectFrameSequence(frame.Take(), {{WM_KERNEL_NO_ANSWER, Delivery::Posted, ""}});
}

// Asking whether it is running or can set breakpoints starts no thread. Destroying the front end
// then clears g_pDebugWorker without any command reaching the worker.
TEST_F(FrontEndTest, AFrontEndWhoseThreadNeverStartedQuitsAtOnce) {
  auto d = Make();
  EXPECT_EQ(d->IsRunning(), 0);
  EXPECT_EQ(d->CanSetBreakpoints(), 1);
  EXPECT_EQ(d->m_bThreadStarted, 0) << "questions start no thread";
  d.reset();
  EXPECT_EQ(g_pDebugWorker, nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(FrontEndTest, ATextCrossesThePipeAsAPointerToItsCopy) {
  // The opcode, the text's pointer and the line number.
  static constexpr size_t kRecordBytes = 1 + sizeof(char*) + sizeof(int32_t);
  // 70000 does not fit in 16 bits, so it checks that the line crosses the pipe as a full int32_t.
  static constexpr int32_t kWideLine = 70000;
  // Reads the record whatever its bytes are (a pointer's may equal any
  // opcode), then records up to the quit opcode.
  class RawWorker : public CDebugWorker {
   public:
    using CDebugWorker::CDebugWorker;
    // Reads exactly kRecordBytes bytes whatever their values are. The release store of each count
    // lets the test thread's acquire load see every byte stored before it. After that it drains
    // the pipe until kOpQuit so that the front end's shutdown can end the loop.
    DWORD CommandLoop() override {
      uint8_t b = 0;
      DWORD n = 0;
      for (size_t i = 0; i < kRecordBytes && ReadFile(m_hPipeRead, &b, 1, &n, nullptr); ++i) {
        bytes[i] = b;
        read.store(i + 1, std::memory_order_release);
      }
      while (ReadFile(m_hPipeRead, &b, 1, &n, nullptr) && b != kOpQuit) {
      }
      return 0;
    }
    uint8_t bytes[kRecordBytes] = {};
    std::atomic<size_t> read{0};
  };
  auto d = std::make_unique<CDebugger>("a.exe", frame.Window());
  auto* raw = new RawWorker("a.exe", frame.Window(), d->m_hPipeRead);
  g_pDebugWorker = raw;
  d->SetLineBreakpoint("main.c", kWideLine, 1);
  // Pumps the frame while waiting, and fails after 2 seconds without the whole record.
  ASSERT_TRUE(
      frame.PumpUntil([&] { return raw->read.load(std::memory_order_acquire) == kRecordBytes; }, 2000));
  EXPECT_EQ(raw->bytes[0], kOpSetLineBreakpoint);
  const char* copy = nullptr;
  // memcpy reads the pointer's bytes out of the unaligned buffer instead of casting the buffer.
  std::memcpy(&copy, raw->bytes + 1, sizeof copy);
  EXPECT_STREQ(copy, "main.c");
  delete[] copy;  // what the worker does after the command
  int32_t line = 0;
  // The line follows the opcode and the pointer; with 8-byte pointers it starts at byte 9.
  std::memcpy(&line, raw->bytes + 1 + sizeof copy, sizeof line);
  EXPECT_EQ(line, kWideLine);
}

}  // namespace
}  // namespace session_test
