/*
 * Plays a board's debug kernel on the master side of a pseudo-terminal. A background thread reads
 * bytes: a 0 is a poll and any other byte is a frame's length. The kernel executes the frame's
 * command letter on the board's registers, memory or processor, then answers with a length byte
 * and, after the peer's go-ahead byte, the data. A program started by 'D' runs in slices of
 * kRunSlice instructions between looks at the line, and its stop is sent as an event answer. Test
 * threads share queued raw replies, the log, idle-question counters and the running flag with the
 * loop through mutex_ and changed_.
 */
#include "drivers/serial_kernel/serial_kernel.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstring>

#include "drivers/sim/board_cpu.h"
#include "drivers/sim/simulator.h"
#include "drivers/sim/task_installer.h"

namespace sim {

namespace {

// Sent before the answer to every frame the kernel handles itself.
constexpr uint8_t kAck = 0x06;
// How long Answer waits for the go-ahead byte before it drops the data.
constexpr int kGoAheadWaitMs = 2000;
constexpr uint64_t kRunSlice = 20000;  // instructions between two looks at the line

// Maps a processor stop to the event byte of a stop answer; Fault and any reason not listed become
// kFault.
uint8_t EventOf(StopReason reason) {
  switch (reason) {
    case StopReason::Breakpoint:
      return SerialKernel::kBreakpoint;
    case StopReason::Step:
      return SerialKernel::kSingleStep;
    case StopReason::StopRequest:
      return SerialKernel::kBreak;
    case StopReason::Ended:
      return SerialKernel::kEnded;
    case StopReason::Halted:
      return SerialKernel::kHalted;
    default:
      return SerialKernel::kFault;
  }
}

// The board's processor; every call takes the simulator's lock.
BoardCpu* CpuOf(uint16_t board) {
  std::lock_guard<std::recursive_mutex> lock(Simulator::Instance().Mutex());
  Board* b = Simulator::Instance().FindBoard(board);
  return b ? &BoardCpu::Of(*b) : nullptr;
}

// Raw mode lets bytes pass without echo, line buffering or translation; if tcgetattr fails, the
// terminal is left as it is.
void MakeRaw(int fd) {
  termios tio;
  if (tcgetattr(fd, &tio) != 0) return;
  cfmakeraw(&tio);
  tcsetattr(fd, TCSANOW, &tio);
}

// "test.exe" -> "TEST    .EXE" (12 characters).
std::string EightDotThree(const std::string& name) {
  // Without a dot, find returns npos and the whole name is the base. The extension keeps its dot,
  // so an 8-character base plus a 4-character extension fill the 12 characters; e.g. "ab.c"
  // becomes "AB      .C  ".
  std::string base = name.substr(0, name.find('.'));
  std::string ext = name.find('.') == std::string::npos ? "" : name.substr(name.find('.'));
  base.resize(8, ' ');
  std::string out = (base + ext).substr(0, 12);
  out.resize(12, ' ');
  for (char& c : out) c = char(std::toupper((unsigned char)c));
  return out;
}

}  // namespace

SerialKernel::SerialKernel(uint16_t board) : board_(board) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Any failure up to ptsname returns before the thread starts and leaves devicePath_ empty.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  const char* name = ptsname(master_);
  if (!name) return;
  devicePath_ = name;
  // Held open so the line stays up while the IDE opens and closes it.
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  MakeRaw(slave_);
  MakeRaw(master_);
  // wake_ only breaks the thread's waits at destruction; idleQuestion_ is written by WaitIdle to
  // wake a loop that is blocked waiting for the line.
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  idleQuestion_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // The thread starts last, once every descriptor it uses is set.
  thread_ = std::thread([this] { Loop(); });
}

SerialKernel::~SerialKernel() {
  // stop_ is set first, then the eventfd write wakes a blocked poll so the loop sees stop_ and
  // exits before the descriptors close.
  stop_ = true;
  uint64_t one = 1;
  if (wake_ >= 0) (void)!write(wake_, &one, sizeof one);
  if (thread_.joinable()) thread_.join();
  for (int fd : {master_, slave_, wake_, idleQuestion_})
    if (fd >= 0) close(fd);
}

void SerialKernel::QueueRawReply(std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  rawReplies_.push_back(std::move(bytes));
}

void SerialKernel::SendRaw(const std::vector<uint8_t>& bytes) { Send(bytes); }

bool SerialKernel::RawReplyWaiting() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !rawReplies_.empty();
}

std::vector<std::string> SerialKernel::Log() {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

bool SerialKernel::WaitIdle(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Each call takes a new ticket and is satisfied once the loop has answered a count at least that
  // high, so one answer also settles every earlier question.
  const uint64_t asked = ++idleAsked_;
  uint64_t one = 1;
  (void)!write(idleQuestion_, &one, sizeof one);
  // Returns false when the timeout passes before the answer.
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return idleAnswered_ >= asked; });
}

bool SerialKernel::WaitRunning(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return running_.load(); });
}

void SerialKernel::AnswerIdleQuestions() {
  uint64_t count;
  (void)!read(idleQuestion_, &count, sizeof count);  // a question asked from now on wakes the wait again
  uint64_t asked;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    asked = idleAsked_;
    // Nothing has been asked since the last answer.
    if (asked == idleAnswered_) return;
  }
  // A look at the line also takes in what the other side has written and
  // the terminal has not passed on yet.
  pollfd line{master_, POLLIN, 0};
  // A byte is still pending, so the question stays open; the loop reads the byte and returns here
  // later.
  if (poll(&line, 1, 0) > 0 && (line.revents & POLLIN)) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    idleAnswered_ = asked;
  }
  changed_.notify_all();
}

void SerialKernel::ClearLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  log_.clear();
}

void SerialKernel::Note(const std::string& entry) {
  std::lock_guard<std::mutex> lock(mutex_);
  log_.push_back(entry);
}

uint16_t SerialKernel::Reg16(Reg r) {
  BoardCpu* cpu = CpuOf(board_);
  if (!cpu) return 0;
  auto bytes = cpu->Record().bytes;
  // Register images are little-endian: e.g. bytes 0x34, 0x12 at IP read as 0x1234. Without a board
  // processor, reads give 0 and writes do nothing.
  return uint16_t(bytes[r] | bytes[r + 1] << 8);
}

uint32_t SerialKernel::Reg32(Reg r) {
  BoardCpu* cpu = CpuOf(board_);
  if (!cpu) return 0;
  auto bytes = cpu->Record().bytes;
  return bytes[r] | bytes[r + 1] << 8 | bytes[r + 2] << 16 | uint32_t(bytes[r + 3]) << 24;
}

void SerialKernel::SetReg16(Reg r, uint16_t v) {
  if (BoardCpu* cpu = CpuOf(board_)) {
    KernelRegisterRecord rec = cpu->Record();
    // Each write reads the whole record, changes only the register's bytes and writes it all back,
    // so the other registers keep their values.
    rec.bytes[r] = uint8_t(v), rec.bytes[r + 1] = uint8_t(v >> 8);
    cpu->SetRecord(rec);
  }
}

void SerialKernel::SetReg32(Reg r, uint32_t v) {
  if (BoardCpu* cpu = CpuOf(board_)) {
    KernelRegisterRecord rec = cpu->Record();
    for (int i = 0; i < 4; ++i) rec.bytes[r + i] = uint8_t(v >> (8 * i));
    cpu->SetRecord(rec);
  }
}

// Returns true with one byte from the master. Returns false on timeout, on stop_, on a wake or an
// idle question (questions only in kLineAndIdleQuestions mode), or on a read error. A timeout of 0
// only checks the line.
bool SerialKernel::ReadByte(uint8_t* b, int timeoutMs, Listen listen) {
  for (;;) {
    if (stop_) return false;
    pollfd fds[3] = {{master_, POLLIN, 0}, {wake_, POLLIN, 0}, {idleQuestion_, POLLIN, 0}};
    // Only the line and wake_ are watched unless idle questions are asked for.
    int n = poll(fds, listen == Listen::kLineAndIdleQuestions ? 3 : 2, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || stop_) return false;
    if (!(fds[0].revents & POLLIN)) {
      if (fds[0].revents) usleep(1000);  // the other side is closed for now
      return false;
    }
    ssize_t r = read(master_, b, 1);
    if (r == 1) return true;
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return false;
  }
}

// Writes until every byte is out and retries on EINTR; any other failure, or a write of zero
// bytes, drops the rest.
void SerialKernel::Send(const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

// Sends the oldest queued raw reply in place of the kernel's own answer and arms swallowZero_, so
// the peer's 0 go-ahead is not taken for a poll. The reply stays queued until Send has returned.
bool SerialKernel::TakeRawReply() {
  std::vector<uint8_t> raw;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (rawReplies_.empty()) return false;
    raw = rawReplies_.front();
  }
  Send(raw);
  swallowZero_ = true;
  // Waiting until it is on the line, as RawReplyWaiting tells.
  std::lock_guard<std::mutex> lock(mutex_);
  rawReplies_.pop_front();
  return true;
}

// While a program runs, each turn first runs a slice; if the program stopped, the loop starts
// over. Otherwise it answers idle questions and reads, with no wait while running so the slices
// keep going and 100 ms when idle.
void SerialKernel::Loop() {
  while (!stop_) {
    uint8_t b;
    if (running_ && RunSlice()) continue;
    AnswerIdleQuestions();
    if (!ReadByte(&b, running_ ? 0 : 100, Listen::kLineAndIdleQuestions)) continue;
    // In silent mode bytes are read and dropped, so the peer never gets a reply.
    if (silent_) continue;
    // swallowZero_ covers only the very next byte; it is cleared whether or not that byte is 0.
    bool swallow = swallowZero_;
    swallowZero_ = false;
    if (b == 0 && swallow) continue;  // the go-ahead after an escape or a raw reply: no poll
    if (b == 0)
      Poll();
    else
      Frame(b);
  }
}

void SerialKernel::Poll() {
  Note("poll");
  if (TakeRawReply()) return;
  // With no raw reply queued, a poll gets a three-byte answer whose middle byte is the mode set
  // through SetSplitMode.
  Answer({0x4B, splitMode_.load(), 0});
}

// length counts the letter plus the data, so a length of 1 frames a bare letter. A letter that
// misses the 5 ms wait but comes within 500 ms marks the frame as split. A frame cut short later
// is dropped with no answer.
void SerialKernel::Frame(uint8_t length) {
  uint8_t letter;
  bool split = false;
  if (!ReadByte(&letter, 5)) {
    if (!ReadByte(&letter, 500)) return;
    split = true;
  }
  std::vector<uint8_t> data(length - 1u);
  for (auto& d : data)
    if (!ReadByte(&d, 500)) return;
  Note(std::string(split ? "split:" : "") + char(letter));
  // A queued raw reply replaces both the acknowledgement and the answer, and the command itself is
  // not executed.
  if (TakeRawReply()) return;
  Send({kAck});
  switch (letter) {
    // 'U' gets only the acknowledgement; 'D' starts a run whose stop answer comes later.
    case 'U':
      return;
    case 'D':
      StartRun();
      return;
    case 'E':
      // An 'E' while nothing runs sends no stop answer.
      if (running_) Stop(kBreak);
      swallowZero_ = true;
      return;
    default:
      Answer(Execute(char(letter), data));
  }
}

// The length byte always goes out alone. An empty answer ends there; otherwise the data follows
// only if a go-ahead byte arrives within kGoAheadWaitMs, and that byte's value is not checked.
void SerialKernel::Answer(const std::vector<uint8_t>& data) {
  Send({uint8_t(data.size())});
  if (data.empty()) return;
  uint8_t goAhead;
  if (!ReadByte(&goAhead, kGoAheadWaitMs)) return;
  Send(data);
}

void SerialKernel::StartRun() {
  BoardCpu* cpu = CpuOf(board_);
  if (!cpu) {
    Answer({kFault, 0, 0, 0});
    return;
  }
  // With the trap flag set, 'D' runs one instruction and answers its stop at once, without
  // entering the running state.
  if (cpu->Registers().flags & kFlagTrap) {  // a single step answers at once
    Answer({EventOf(cpu->Step().reason), 0, 0, 0});
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // running_ is set under mutex_ so a WaitRunning caller cannot miss the notification between
    // its check and its wait.
    running_ = true;
  }
  changed_.notify_all();
  // The first slice runs now; the loop runs the later ones while running_ holds.
  RunSlice();
}

bool SerialKernel::RunSlice() {
  BoardCpu* cpu = CpuOf(board_);
  // Without a board processor the run stops at once with a fault event.
  CpuStop s = cpu ? cpu->RunFor(kRunSlice) : CpuStop{StopReason::Fault};
  if (s.reason == StopReason::Running) return false;
  Stop(EventOf(s.reason));
  return true;
}

void SerialKernel::Stop(uint8_t event) {
  // running_ is cleared before answering so the loop stops slicing; a stop answer is four bytes
  // with the event first.
  running_ = false;
  Answer({event, 0, 0, 0});
}

// Finds the task whose program descriptor holds the requested name: the name is cut at its first
// NUL, put in 12-character 8.3 form and compared with 12 bytes at descriptor+16. For 'C' (prepare
// false), the answer is five bytes: the time word from +30 and the date word from +28, both
// little-endian, then 0. For 'N', the processor is attached and six zero bytes return. A miss
// leaves the zeroed answer.
std::vector<uint8_t> SerialKernel::ProgramAnswer(const std::vector<uint8_t>& request, bool prepare) {
  std::string name(request.begin(), request.end());
  name = EightDotThree(name.substr(0, name.find('\0')));
  std::vector<uint8_t> answer(prepare ? 6 : 5, 0);
  std::lock_guard<std::recursive_mutex> lock(Simulator::Instance().Mutex());
  Board* b = Simulator::Instance().FindBoard(board_);
  if (!b) return answer;
  // Task 0 is never searched, and the first match ends the search.
  for (uint16_t t = 1; t < 1024; ++t) {
    const Task& task = b->tasks[t];
    uint32_t at = task.program ? task.info.Get32(kDescriptorPointer) : 0;
    if (!at) continue;
    char stored[12];
    b->memory.Read(at + 16, stored, 12);
    if (std::string(stored, 12) != name) continue;
    if (prepare) {
      BoardCpu& cpu = BoardCpu::Of(*b);
      if (!cpu.Attach(t)) {  // no executable image: start where the descriptor says
        CpuRegisters r;
        r.ip = b->memory.Read16(at + 8);
        r.cs = b->memory.Read16(at + 10);
        // Fixed stack, and the same start flags as BoardCpu uses, for a program started from its
        // descriptor alone.
        r.ss = 0x9000;
        r.esp = 0xFFF0;
        r.flags = 0x0202;
        cpu.SetRegisters(r);
      }
    } else {
      uint16_t date = b->memory.Read16(at + 28), time = b->memory.Read16(at + 30);
      answer = {uint8_t(time), uint8_t(time >> 8), uint8_t(date), uint8_t(date >> 8), 0};
    }
    break;
  }
  return answer;
}

std::vector<uint8_t> SerialKernel::Execute(char command, const std::vector<uint8_t>& data) {
  // Little-endian word at data[i], or 0 when the frame is too short to hold it.
  auto word = [&](size_t i) { return uint16_t(i + 1 < data.size() ? data[i] | data[i + 1] << 8 : 0); };
  switch (command) {
    case 'C':
      return ProgramAnswer(data, false);
    case 'N':
      return ProgramAnswer(data, true);
    case 'O':
    case 'P':
      return {};
    case 'J': {
      BoardCpu* cpu = CpuOf(board_);
      // Without a processor the answer is still the full register image, all zeros.
      if (!cpu) return std::vector<uint8_t>(kRegisterBytes, 0);
      auto bytes = cpu->Record().bytes;
      return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    case 'K':
      // A register image of any other size is ignored; the answer is empty either way.
      if (BoardCpu* cpu = CpuOf(board_); cpu && data.size() == kRegisterBytes)
        cpu->SetRecord(KernelRegisterRecord::FromBytes(data.data()));
      return {};
    case 'F': {
      // For 'F' and 'G', data[0] is the byte count, the word at 1 the offset and the word at 3 the
      // segment; e.g. count 16, offset 0x0100 and segment 0x2000 address 16 bytes at linear
      // 0x20100.
      if (data.size() < 5) return {};
      // Without the board, the answer is the requested count of zero bytes.
      std::vector<uint8_t> bytes(data[0]);
      std::lock_guard<std::recursive_mutex> lock(Simulator::Instance().Mutex());
      if (Board* b = Simulator::Instance().FindBoard(board_))
        b->memory.Read(Linear(word(3), word(1)), bytes.data(), uint32_t(bytes.size()));
      return bytes;
    }
    case 'G': {
      if (data.size() < 5) return {};
      // Writes no more bytes than the frame actually carries after its 5-byte header.
      uint32_t count = std::min<uint32_t>(data[0], uint32_t(data.size() - 5));
      std::lock_guard<std::recursive_mutex> lock(Simulator::Instance().Mutex());
      if (Board* b = Simulator::Instance().FindBoard(board_))
        b->memory.Write(Linear(word(3), word(1)), data.data() + 5, count);
      return {};
    }
    default:
      return {};
  }
}

}  // namespace sim
