/*
 * Implements the process-wide simulator that driver entry points go through. Each driver call
 * builds a DriverCall, which holds the simulator's recursive mutex while it lives and may inject a
 * queued fault. When it ends it traces the call, releases the lock and runs the error callback. At
 * the outermost level it also runs deferred work and moves the simulated clock to follow real
 * time. Clock advances reach AdvanceTime, which adds timer interrupts to boards, and the error,
 * service and deferred callbacks here run only after this code's lock is released.
 */
#include "drivers/sim/simulator.h"

#include "drivers/sim/rack_config.h"
#include "platform/sys/msgbox.h"

namespace sim {

namespace {
thread_local int callDepth = 0;  // driver calls in progress on this thread
}

Simulator& Simulator::Instance() {
  // Because it is never deleted, it stays usable during static destruction.
  static Simulator* instance = new Simulator();  // lives until the process ends
  return *instance;
}

Simulator::Simulator() {
  // Every clock advance is forwarded to AdvanceTime with the old and new times in milliseconds.
  clock_.OnAdvance([this](uint64_t from, uint64_t to) { AdvanceTime(from, to); });
  // A rack file that cannot be read or holds a bad line is told once.
  const RackSource source = RackFromEnvironment();
  const std::string badLine = Configure(source.text);
  const std::string notice = RackNotice(source, badLine, boards_.size());
  if (!notice.empty()) MessageBox(nullptr, notice.c_str(), "MIRT", MB_OK | MB_ICONEXCLAMATION);
  // Real-time following starts only after configuration, since Configure switches it off.
  SetRealTime(true);
}

void Simulator::SetRealTime(bool on) {
  // Moving realLast_ to now here means time that passed while following was off is never caught
  // up.
  std::lock_guard<std::mutex> g(catchUpMutex_);
  realLast_ = std::chrono::steady_clock::now();
  realTime_ = on;
}

void Simulator::CatchUpRealTime() {
  if (!realTime_) return;
  // With try_to_lock, a thread that finds another one catching up returns at once instead of
  // waiting.
  std::unique_lock<std::mutex> g(catchUpMutex_, std::try_to_lock);
  if (!g.owns_lock()) return;  // another thread is catching up
  const auto now = std::chrono::steady_clock::now();
  const uint64_t elapsed =
      uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(now - realLast_).count());
  // Under a millisecond realLast_ is left alone, so fractions add up until a whole millisecond has
  // passed.
  if (elapsed == 0) return;
  realLast_ = now;
  // Without the simulator's lock: the stops found are told to callbacks
  // that may wait for other threads.
  clock_.Advance(std::min(elapsed, kRealTimeStepMs));
}

std::string Simulator::Configure(const std::string& rackText) {
  // Following stays off until SetRealTime(true) is called again, as the constructor does.
  SetRealTime(false);
  std::lock_guard<std::recursive_mutex> g(mutex_);
  // Empty text means the default rack. The returned string is the first bad line, or "" when every
  // line was read.
  RackParseResult r = ParseRack(rackText.empty() ? DefaultRackText() : rackText);
  boards_ = std::move(r.boards);
  // The current board becomes the first one listed, or 0 when there is none.
  current_ = boards_.empty() ? 0 : boards_.front()->number;
  // Driver-visible state goes back to its start: errors, callbacks, ZOR connections, trace,
  // faults, clock, channels and deferred work.
  errClass_ = errCode_ = 0;
  message_ = diagnosis_ = 0;
  errorCallback_ = nullptr;
  typeCheckFails_ = false;
  zorServices_.clear();
  zorConnections_.clear();
  zorError_ = 0;
  serialPeer_ = nullptr;
  trace_.Clear();
  faults_.Clear();
  clock_.Reset();
  channels_.Clear();
  deferred_.clear();
  return r.error;
}

Board* Simulator::FindBoard(uint16_t number) {
  for (auto& b : boards_)
    if (b->number == number) return b.get();
  return nullptr;
}

std::vector<uint16_t> Simulator::BoardNumbers() const {
  std::vector<uint16_t> v;
  for (auto& b : boards_) v.push_back(b->number);
  return v;
}

void Simulator::RaiseServiceRequest(uint16_t board, uint16_t message) {
  QjCallback qj = nullptr;
  std::vector<std::pair<uint32_t, ZorServiceCallback>> zor;
  {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    Board* b = FindBoard(board);
    if (!b) return;
    if (b->IsQj()) {
      message_ = message;
      Latch(err::kClassSrq, uint8_t(message));
      qj = errorCallback_;
    } else {
      // Collects only this board's connections that have a service callback, copying the callbacks
      // so they run after the lock is released.
      for (auto& [h, boardOf] : zorConnections_)
        if (boardOf == board && zorServices_[h]) zor.push_back({h, zorServices_[h]});
    }
  }
  // These run unlocked, so a callback that waits for another thread entering the simulator does
  // not block that thread.
  if (qj) qj();
  for (auto& [h, cb] : zor) cb(h, message);
}

void Simulator::SetDiagnosis(uint16_t word) {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  diagnosis_ = word;
}

std::vector<uint8_t> Simulator::SerialPeer(uint16_t board, uint16_t line, uint8_t sent) {
  // Without a peer, the byte sent comes straight back as the only reply.
  if (serialPeer_) return serialPeer_(board, line, sent);
  return {sent};
}

void Simulator::Defer(std::function<void()> work) {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  deferred_.push_back(std::move(work));
}

// Takes one item at a time under the lock and runs it unlocked, so work queued by a running item
// runs in the same loop. It returns only when the queue is empty.
void Simulator::RunDeferred() {
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard<std::recursive_mutex> g(mutex_);
      if (deferred_.empty()) return;
      work = std::move(deferred_.front());
      deferred_.pop_front();
    }
    work();
  }
}

void Simulator::AdvanceTime(uint64_t fromMs, uint64_t toMs) {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  // Running timers raise their interrupt once per elapsed interval.
  for (auto& [h, c] : channels_.All()) {
    // Only running timer channels with a nonzero period count; a zero period would divide by zero.
    if (c.type() != kChannelTimer || !c.running || c.dword == 0) continue;
    Board* b = FindBoard(c.board);
    if (!b) continue;
    uint64_t periodUs = c.dword;
    // Counts whole periods since startedMs. With a 250 µs period started at 0 and an advance from
    // 1 ms to 3 ms, before is 4 and after is 12, giving 8 interrupts. When the timer started after
    // fromMs, before is 0.
    uint64_t before = (fromMs - std::min(fromMs, c.startedMs)) * 1000 / periodUs;
    uint64_t after = (toMs - c.startedMs) * 1000 / periodUs;
    b->interruptCount += uint32_t(after - before);
  }
}

DriverCall::DriverCall(const char* name, std::string args, Kind kind)
    : sim_(Simulator::Instance()), lock_(sim_.Mutex()), name_(name), args_(std::move(args)), kind_(kind) {
  ++callDepth;
  Fault f;
  // A fault queued for this driver name is consumed once. ZOR calls take it as one 16-bit code;
  // the others go through Fail, which latches the error.
  if (sim_.Faults().Take(name_, &f)) {
    faulted_ = true;
    if (kind_ == Zor)
      FailZor(uint16_t(f.errorClass << 8 | f.errorCode));
    else
      Fail(f.errorClass, f.errorCode);
  }
}

uint16_t DriverCall::Fail(uint8_t cls, uint8_t code) {
  sim_.Latch(cls, code);
  failed_ = true;
  // The class goes in the high byte and the code in the low byte: class 2 with code 5 gives
  // 0x0205, which is also the call's result.
  code_ = uint16_t(cls << 8 | code);
  result_ = code_;
  return code_;
}

uint16_t DriverCall::FailZor(uint16_t code) {
  // ZOR failures set only the ZOR error word and leave failed_ false, so the destructor runs no
  // error callback.
  sim_.ZorError() = code;
  code_ = code;
  result_ = code;
  return code;
}

Board* DriverCall::Served() {
  Board* b = sim_.CurrentBoard();
  // A missing or non-reacting current board fails the call as a link error and returns null.
  if (!b || !b->reacting) {
    Fail(err::kClassLink, err::kNotReacting);
    return nullptr;
  }
  return b;
}

DriverCall::~DriverCall() {
  // The call is traced while still locked, with its final result.
  sim_.Trace().Add({name_, args_, result_});
  QjCallback cb = (failed_ && kind_ == Qj) ? sim_.ErrorCallback() : nullptr;
  // The lock is released before the error callback, which only failed Qj calls get.
  lock_.unlock();
  if (cb) cb();
  // Only the outermost call on the thread runs deferred work and real-time catch-up, not calls
  // nested inside callbacks.
  if (--callDepth == 0) {
    sim_.RunDeferred();
    sim_.CatchUpRealTime();
  }
}

}  // namespace sim
