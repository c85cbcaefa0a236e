#include "disasm/code_read_ahead.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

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
    if (&target != m_target) Forget(&target);
    while (count > 0) {
      const DWORD start = address & ~(kBlockSize - 1);
      const DWORD offset = address - start;
      const int piece = static_cast<int>(std::min<DWORD>(static_cast<DWORD>(count), kBlockSize - offset));
      const CodeBlock& block = Block(start);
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
  const CodeBlock& Block(DWORD start) {
    for (const CodeBlock& block : m_blocks)
      if (block.state != CodeBlock::State::kEmpty && block.start == start) return block;
    CodeBlock& block = m_blocks[m_next];
    m_next = (m_next + 1) % kBlocksKept;
    block.start = start;
    if (!block.bytes) block.bytes = std::make_unique_for_overwrite<BYTE[]>(kBlockSize);
    block.state = m_target->ReadMemory(start, static_cast<WORD>(kBlockSize), block.bytes.get())
                      ? CodeBlock::State::kWhole
                      : CodeBlock::State::kUnreadable;
    return block;
  }

 private:
  CDisassTarget* m_target = nullptr;
  std::array<CodeBlock, kBlocksKept> m_blocks;
  size_t m_next = 0;
};

// The thread's scopes open, and its blocks (their room kept for the next
// scope, their bytes forgotten).
thread_local int t_depth = 0;
thread_local std::unique_ptr<CodeBlocks> t_blocks;

}  // namespace

CodeReadAhead::CodeReadAhead(CodeReadScope scope) : m_scope(scope) {
  if (!t_blocks) t_blocks = std::make_unique<CodeBlocks>();
  if (t_depth++ == 0 || m_scope == CodeReadScope::kOperation) t_blocks->Forget(nullptr);
}

CodeReadAhead::~CodeReadAhead() {
  if (--t_depth == 0 || m_scope == CodeReadScope::kOperation) t_blocks->Forget(nullptr);
}

int ReadTargetCode(CDisassTarget& target, DWORD address, BYTE* buffer, int count) {
  if (count <= 0) return 0;
  if (t_depth > 0) return t_blocks->Read(target, address, buffer, count);
  return target.ReadMemory(address, static_cast<WORD>(count), buffer) ? 0 : 1;
}
