/*
 * Runs a terminal on the board family's serial channels. On init it writes default settings and
 * opens channel 1, and channel 2 unless the board lacks it. A poll timer pulls received bytes into
 * each channel's receive field and closes the dialog on a driver error. Typed text is queued per
 * channel in waiting_ and written while the transmitter accepts; a send timer retries the rest.
 * Configuring pauses polling around a modal settings dialog, and destruction stops both timers
 * before PostNcDestroy closes the channels.
 */
#include "a_qjx/serial_interface_dialog.h"

#include <string>

#include "a_qjx/board_type_codes.h"
#include "a_qjx/serial_config_dialog.h"
#include "platform/afx/afxres.h"
#include "ytn1/address_conversion.h"
#include "ytn1/prompt.h"
#include "ytn1/ytn1.h"

namespace {

constexpr UINT kSerialTemplate = 149;
constexpr int kSerialTransmitFieldA = 1048, kSerialTransmitFieldB = 1051, kSerialReceiveA = 1050,
              kSerialReceiveB = 1049, kSerialTransmitA = 1052, kSerialTransmitB = 1053, kSerialConfigA = 1056,
              kSerialConfigB = 1057, kSerialClearA = 1054, kSerialClearB = 1055, kSerialTransmitHex = 1058,
              kSerialGroupB = 1185;
// Timer ids: kSerialPoll drives PollReceive and kSerialSend drives SendTick, as OnTimer dispatches
// them.
constexpr UINT_PTR kSerialPoll = 1, kSerialSend = 2;
constexpr UINT kSerialPollMs = 10, kSerialPollAfterConfigMs = 100, kSerialSendMs = 10;
// A transmitter busy for this many send ticks (100 ms) ends the sending.
constexpr int kSerialBusyTicks = 10;
// "Transmit hex" sends one byte: one or two hex digits.
constexpr int kSerialHexByteDigits = 2;
// The %s gets the field text as typed, before trimming.
constexpr char kSerialNotHexByte[] = "\"%s\" is not a hex byte: please enter 1 or 2 hex digits.";
// Bytes taken from one channel per poll, so a peer that never stops
// sending cannot hold the dialog.
constexpr int kSerialMaxBytesPerPoll = 4096;
// How a received NUL is shown (a middle dot).
constexpr char kSerialNulShown = '\xB7';

// Channel 1 is A; any other channel number maps to the B receive field.
constexpr int ReceiveField(WORD channel) { return channel == 1 ? kSerialReceiveA : kSerialReceiveB; }

}  // namespace

BEGIN_MESSAGE_MAP(CSerialInterfaceDialog, CModelessToolDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_CONTROL(BN_CLICKED, kSerialTransmitA, OnTransmitA)
ON_CONTROL(BN_CLICKED, kSerialTransmitB, OnTransmitB)
ON_CONTROL(BN_CLICKED, kSerialTransmitHex, OnTransmitHex)
ON_CONTROL(BN_CLICKED, kSerialConfigA, OnConfigurationA)
ON_CONTROL(BN_CLICKED, kSerialConfigB, OnConfigurationB)
ON_CONTROL(BN_CLICKED, kSerialClearA, OnClearA)
ON_CONTROL(BN_CLICKED, kSerialClearB, OnClearB)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CSerialInterfaceDialog::CSerialInterfaceDialog(CBoardFamily& family)
    : CModelessToolDialog(kSerialTemplate, ToolWindow::Serial, family) {}

// Only the kTypeKoraDesk2 board lacks channel B; hiding the B controls, opening and closing
// channel 2 and polling it all follow this test.
bool CSerialInterfaceDialog::HasChannelB() const { return family_.typeCode != kTypeKoraDesk2; }

BOOL CSerialInterfaceDialog::OnInitDialog() {
  CModelessToolDialog::OnInitDialog();
  if (!HasChannelB()) {
    for (int id : {kSerialGroupB, kSerialTransmitFieldB, kSerialTransmitB, kSerialConfigB, kSerialClearB,
                   kSerialReceiveB})
      GetDlgItem(id)->ShowWindow(SW_HIDE);
  }
  // Each channel is reset to the same four setting values before it opens, so every new dialog
  // starts from these and not from an earlier configuration.
  for (WORD channel : {WORD(1), WORD(2)}) {
    family_.serialSetting[0][channel] = 224;
    family_.serialSetting[1][channel] = 3;
    family_.serialSetting[2][channel] = 0;
    family_.serialSetting[3][channel] = 0;
  }
  // The single-channel board gets a different first setting for channel 1, overriding the value
  // just written.
  if (!HasChannelB()) family_.serialSetting[0][1] = 2;
  family_.OpenSerialChannel(1);
  if (HasChannelB()) family_.OpenSerialChannel(2);
  // Polling starts only after the channels are open.
  SetTimer(kSerialPoll, kSerialPollMs, nullptr);
  // The hex transmit button is shown and enabled only in a nonzero user mode; otherwise it stays
  // as the template made it.
  if (GetUserMode() != 0) {
    GetDlgItem(kSerialTransmitHex)->ShowWindow(SW_SHOW);
    GetDlgItem(kSerialTransmitHex)->EnableWindow(TRUE);
  }
  return TRUE;
}

void CSerialInterfaceDialog::OnDestroy() {
  // Both timers are stopped so that no poll or send tick reaches a window being destroyed.
  CModelessToolDialog::OnDestroy();
  KillTimer(kSerialPoll);
  KillTimer(kSerialSend);
}

void CSerialInterfaceDialog::PostNcDestroy() {
  // The channels close before the base call, because that call deletes this object and family_
  // with it.
  family_.CloseSerialChannel(1);
  if (HasChannelB()) family_.CloseSerialChannel(2);
  CModelessToolDialog::PostNcDestroy();
}

void CSerialInterfaceDialog::OnTimer(UINT_PTR id) {
  if (id == kSerialPoll)
    PollReceive();
  else if (id == kSerialSend)
    SendTick();
}

// Takes every byte waiting on each channel (NUL bytes too) into its
// receive field, then checks the driver: an error closes the terminal.
void CSerialInterfaceDialog::PollReceive() {
  for (WORD channel : {WORD(1), WORD(2)}) {
    if (channel == 2 && !HasChannelB()) break;
    std::string received;
    // Reading stops when the RX state is no longer 1 or at kSerialMaxBytesPerPoll bytes; anything
    // left waits for the next poll.
    while (int(received.size()) < kSerialMaxBytesPerPoll && family_.GetSerialRxState(channel) == 1) {
      const char byte = char(family_.ReadSerialByte(channel));
      // A NUL would end the C string passed to EM_REPLACESEL and drop the rest of the bytes, so it
      // is shown as a dot instead.
      received += byte == '\0' ? kSerialNulShown : byte;
    }
    if (received.empty()) continue;
    CWnd* field = GetDlgItem(ReceiveField(channel));
    const int end = field->GetWindowTextLength();
    // An empty selection at the end, followed by EM_REPLACESEL, appends the bytes without
    // rewriting the whole field.
    field->SendMessage(EM_SETSEL, WPARAM(end), LPARAM(end));
    field->SendMessage(EM_REPLACESEL, FALSE, LPARAM(received.c_str()));
  }
  // The poll timer is re-armed only when the driver reports no error. On an error, WM_CLOSE is
  // posted, so the close runs later through OnClose and End.
  KillTimer(kSerialPoll);
  if (family_.CheckDriverError() == 1)
    PostMessage(WM_CLOSE);
  else
    SetTimer(kSerialPoll, kSerialPollMs, nullptr);
}

void CSerialInterfaceDialog::Transmit(WORD channel, const std::string& bytes) {
  // New bytes join whatever is still queued for the channel, so a new send never overtakes an
  // older one.
  waiting_[channel] += bytes;
  SendWaiting(channel);
}

// Sends what the transmitter takes now; the rest waits for the send timer.
void CSerialInterfaceDialog::SendWaiting(WORD channel) {
  std::string& waiting = waiting_[channel];
  size_t sent = 0;
  // One byte goes out per pass while the TX state is nonzero. Each byte resets the channel's busy
  // count and polls receive, so replies are read during a long send.
  while (sent < waiting.size() && family_.GetSerialTxState(channel) != 0) {
    family_.WriteSerialByte(channel, BYTE(waiting[sent++]));
    busyTicks_[channel] = 0;
    PollReceive();
    if (!m_hWnd) return;
  }
  // Only the bytes actually written leave the queue. For example, 10 queued and 4 accepted leaves
  // 6 and starts the send timer.
  waiting.erase(0, sent);
  if (!waiting.empty()) SetTimer(kSerialSend, kSerialSendMs, nullptr);
}

// A transmitter still busy after 100 ms ends the sending with a message
// that says how much was not sent.
void CSerialInterfaceDialog::SendTick() {
  // more records whether either channel still has bytes, so the send timer stops only when both
  // queues are empty.
  bool more = false;
  for (WORD channel : {WORD(1), WORD(2)}) {
    if (waiting_[channel].empty()) continue;
    if (family_.GetSerialTxState(channel) != 0) {
      SendWaiting(channel);
    } else if (++busyTicks_[channel] >= kSerialBusyTicks) {
      CString text;
      text.Format("The transmitter of channel %c is busy: %d characters were not sent.",
                  channel == 1 ? 'A' : 'B', int(waiting_[channel].size()));
      // The count is formatted before the queue is cleared, because it reports the bytes dropped.
      waiting_[channel].clear();
      busyTicks_[channel] = 0;
      ytn1::ShowMessage(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
    more = more || !waiting_[channel].empty();
  }
  if (!more) KillTimer(kSerialSend);
}

void CSerialInterfaceDialog::OnTransmitA() {
  CString text;
  GetDlgItemText(kSerialTransmitFieldA, text);
  // The field text is sent as typed, with no line ending added.
  Transmit(1, std::string(text));
}

void CSerialInterfaceDialog::OnTransmitB() {
  CString text;
  GetDlgItemText(kSerialTransmitFieldB, text);
  Transmit(2, std::string(text));
}

// The byte sent is the one the field shows: one or two hex digits, else
// nothing is sent and a message says why ("123" is no byte, "1G" not 1).
void CSerialInterfaceDialog::OnTransmitHex() {
  CString text;
  // Hex input shares channel A's transmit field and always goes out on channel 1.
  GetDlgItemText(kSerialTransmitFieldA, text);
  CString digits = text;
  digits.TrimLeft();
  digits.TrimRight();
  // Blanks around the digits are allowed, but the message quotes the untrimmed field text.
  if (!ytn1::IsHexText(digits) || digits.GetLength() > kSerialHexByteDigits) {
    CString message;
    message.Format(kSerialNotHexByte, static_cast<const char*>(text));
    ytn1::ShowMessage(message, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The & 0xFF keeps the char to one byte; two hex digits already fit in it.
  Transmit(1, std::string(1, char(ytn1::ReadHexText(digits) & 0xFF)));
}

void CSerialInterfaceDialog::Configure(WORD channel) {
  // Polling pauses while the modal settings dialog runs. It resumes afterwards with a longer first
  // delay, even when the dialog was cancelled.
  KillTimer(kSerialPoll);
  CSerialConfigDialog dialog(family_, channel, this);
  // Only IDOK reopens the channel, applying the new settings.
  if (dialog.DoModal() == IDOK) family_.OpenSerialChannel(channel);
  SetTimer(kSerialPoll, kSerialPollAfterConfigMs, nullptr);
}

void CSerialInterfaceDialog::OnConfigurationA() { Configure(1); }
void CSerialInterfaceDialog::OnConfigurationB() { Configure(2); }
void CSerialInterfaceDialog::OnClearA() { SetDlgItemText(kSerialReceiveA, ""); }
void CSerialInterfaceDialog::OnClearB() { SetDlgItemText(kSerialReceiveB, ""); }

void CSerialInterfaceDialog::OnHelp() { ShowHelpFile("ytn32.chm", "ytn32_help_serialinterface.htm", 0); }
