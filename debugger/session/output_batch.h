// Output text a reader thread gathers for the frame: the pieces read back
// to back go in one send, so that a child that writes without pause costs
// the GUI thread one message per batch instead of one per line or chunk.
#pragma once

#include <cstddef>
#include <string>

class COutputBatch {
 public:
  // The most a batch gathers before it goes, whatever is still waiting:
  // small enough that the GUI thread takes input between two batches of a
  // flood within a few milliseconds.
  static constexpr size_t kSendBytes = 64 * 1024;

  void Add(const char* text, size_t length) { m_text.append(text, length); }
  bool Empty() const { return m_text.empty(); }
  // True when the batch should go now: nothing more waits to be read, or
  // it holds kSendBytes.
  bool Due(bool moreWaiting) const {
    return !m_text.empty() && (!moreWaiting || m_text.size() >= kSendBytes);
  }
  // The gathered text, NUL-terminated, valid until the next Add or Clear.
  const char* Text() const { return m_text.c_str(); }
  // Empties the batch; its memory is kept for the next one.
  void Clear() { m_text.clear(); }

 private:
  std::string m_text;
};
