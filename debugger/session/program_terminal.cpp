#include "debugger/session/program_terminal.h"

#include <algorithm>

#include "debugger/session/frame_messages.h"
#include "platform/sys/file.h"
#include "platform/sys/pipe.h"
#include "platform/sys/pseudo_terminal.h"
#include "platform/sys/thread.h"
#include "platform/sys/time.h"
#include "platform/ui/message.h"

namespace {

constexpr DWORD kTerminalReadSize = 4096;
// How long the end waits for the last output of the program: the reads end
// at once when every process on the terminal is gone, unless one that left
// the program's group still holds it.
constexpr DWORD kTerminalDrainMs = 2000;
constexpr int kTerminalTurns = 32;

}  // namespace

CProgramTerminal::CProgramTerminal() {
  if (!plat::CreatePseudoTerminal(&m_hOutput, &m_name)) {
    m_hOutput = nullptr;
    m_name.clear();
  }
}

CProgramTerminal::~CProgramTerminal() {
  EndProgram();
  if (m_hOutput && m_hReader && plat::HangUpTerminal(m_hOutput))
    WaitServingMessages([this] { return m_readerDone.load(); }, kTerminalDrainMs);
  {
    std::lock_guard<std::mutex> lock(m_sendLock);
    m_abandoned = true;
  }
  WaitServingMessages([this] { return !m_sending.load(); }, INFINITE);
  if (m_hOutput) CloseHandle(m_hOutput);  // wakes the reader's read
  if (m_hReader) {
    WaitForSingleObject(m_hReader, INFINITE);
    CloseHandle(m_hReader);
  }
}

void CProgramTerminal::Start(HWND frame) {
  if (!m_hOutput || m_hReader) return;
  m_frame = frame;
  m_hReader = CreateThread(nullptr, 0, ReaderEntry, this, 0, nullptr);
}

void CProgramTerminal::EndProgram() {
  if (m_hOutput) plat::EndTerminalPrograms(m_hOutput);
}

DWORD CProgramTerminal::ReaderEntry(LPVOID self) { return static_cast<CProgramTerminal*>(self)->Read(); }

DWORD CProgramTerminal::Read() {
  char buffer[kTerminalReadSize];
  DWORD read = 0;
  while (ReadFile(m_hOutput, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    // The frame takes a text up to its NUL: a NUL of the program's shows
    // as a blank, and what follows it still shows.
    std::replace(buffer, buffer + read, '\0', ' ');
    m_batch.Add(buffer, read);
    if (m_batch.Due(MoreWaiting())) Send();
  }
  Send();
  m_readerDone = true;
  return 0;
}

bool CProgramTerminal::MoreWaiting() {
  // A terminal hands on a few KB at a time: a program that writes without
  // pause has the next ones there a moment later, so the reader lets it
  // run a few times before it takes the batch as complete.
  for (int turn = 0; turn < kTerminalTurns; ++turn) {
    DWORD waiting = 0;
    if (PeekNamedPipe(m_hOutput, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) return true;
    Sleep(0);
  }
  return false;
}

void CProgramTerminal::Send() {
  if (m_batch.Empty()) return;
  {
    std::lock_guard<std::mutex> lock(m_sendLock);
    if (m_abandoned) {
      m_batch.Clear();
      return;
    }
    m_sending = true;
  }
  SendMessage(m_frame, WM_OUTPUT_TEXT, kOutputPaneBuild, reinterpret_cast<LPARAM>(m_batch.Text()));
  m_sending = false;
  m_batch.Clear();
}
