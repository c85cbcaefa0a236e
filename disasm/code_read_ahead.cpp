#include "disasm/code_read_ahead.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "disasm/disass_neighbours.h"

namespace {

// A block's bytes: a power of two, within one read's 16-bit count. A
// screen's code (60 lines, about 200 bytes) lies in one block or two; a
// larger block would move bytes nobody is shown over a slow serial line.
constexpr DWORD kBlockSize = 1024;
// Blocks kept at once: a walk back over a gap and the chain of a previous
// instruction reach into the block before.
constexpr size_t kBlocksKept = 4;

struct CodeBlock {
  enum class State { kEmpty, kWhole, kUnreadable };
  State state = State::kEmpty;
  DWORD start = 0;
  // Made on the block's first read; its bytes count only while kWhole.
  std::unique_ptr<BYTE[]> bytes;
};

class CodeBlocks {
 public:
  // Reads from the blocks, each read from the target once.
  int Read(CDisassTarget& target, DWORD address, BYTE* buffer, int count) {
    // A read the target's own read runs (a message box's loop) goes to it.
    if (m_blockReads > 0) return target.ReadMemory(address, static_cast<WORD>(count), buffer) ? 0 : 1;
    if (&target != m_target) Forget(&target);
    while (count > 0) {
      const DWORD start = address & ~(kBlockSize - 1);
      const DWORD offset = address - start;
      const int piece = static_cast<int>(std::min<DWORD>(static_cast<DWORD>(count), kBlockSize - offset));
      const CodeBlock& block = Block(target, start);
      if (block.state == CodeBlock::State::kWhole) {
        std::memcpy(buffer, block.bytes.get() + offset, static_cast<size_t>(piece));
      } else if (!target.ReadMemory(address, static_cast<WORD>(piece), buffer)) {
        return 1;
      }
      address += static_cast<DWORD>(piece);
      buffer += piece;
      count -= piece;
    }
    return 0;
  }

  void Forget(CDisassTarget* target) {
    m_target = target;
    for (CodeBlock& block : m_blocks) block.state = CodeBlock::State::kEmpty;
  }

 private:
  // The target's read may run an operation of its own (a message box's
  // loop): that one reads through blocks of its own, and these are
  // forgotten when it ends; the block read here is as the target gave it.
  const CodeBlock& Block(CDisassTarget& target, DWORD start) {
    for (const CodeBlock& block : m_blocks)
      if (block.state != CodeBlock::State::kEmpty && block.start == start) return block;
    CodeBlock& block = m_blocks[m_next];
    m_next = (m_next + 1) % kBlocksKept;
    block.state = CodeBlock::State::kEmpty;
    if (!block.bytes) block.bytes = std::make_unique_for_overwrite<BYTE[]>(kBlockSize);
    ++m_blockReads;
    const bool whole = target.ReadMemory(start, static_cast<WORD>(kBlockSize), block.bytes.get()) != FALSE;
    --m_blockReads;
    m_target = &target;
    block.start = start;
    block.state = whole ? CodeBlock::State::kWhole : CodeBlock::State::kUnreadable;
    return block;
  }

  CDisassTarget* m_target = nullptr;
  std::array<CodeBlock, kBlocksKept> m_blocks;
  size_t m_next = 0;
  // Block reads under way (the target's read may call back).
  int m_blockReads = 0;
};

// The thread's levels of blocks: an operation reads through a level of its
// own, a part through the innermost level open (one of its own when none
// is). Their room is kept for the next scope, their bytes forgotten.
thread_local std::vector<std::unique_ptr<CodeBlocks>> t_levels;
thread_local size_t t_open = 0;

void OpenLevel() {
  if (t_levels.size() == t_open) t_levels.push_back(std::make_unique<CodeBlocks>());
  t_levels[t_open++]->Forget(nullptr);
}

}  // namespace

CodeReadAhead::CodeReadAhead(CodeReadScope scope)
    : m_level(scope == CodeReadScope::kOperation || t_open == 0 ? Level::kOwn : Level::kShared) {
  if (m_level == Level::kOwn) OpenLevel();
}

CodeReadAhead::~CodeReadAhead() {
  if (m_level == Level::kShared) return;
  --t_open;
  // The operation around this one reads afresh after it.
  if (t_open > 0) t_levels[t_open - 1]->Forget(nullptr);
}

int ReadTargetCode(CDisassTarget& target, DWORD address, BYTE* buffer, int count) {
  if (count <= 0) return 0;
  if (t_open > 0) return t_levels[t_open - 1]->Read(target, address, buffer, count);
  return target.ReadMemory(address, static_cast<WORD>(count), buffer) ? 0 : 1;
}
