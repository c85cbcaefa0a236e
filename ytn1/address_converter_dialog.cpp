/*
 * A modeless dialog that keeps a physical address field and its segment and offset fields in step
 * as the user types. Each EN_CHANGE handler reads all three fields, converts the side that changed
 * and writes the other side. converting_ stays set for the whole step, so the EN_CHANGE that those
 * writes cause is ignored. SegmentOffset creates the window through HostCall, and PostNcDestroy
 * deletes the object.
 */
#include "ytn1/address_converter_dialog.h"

#include "platform/ui/host_call.h"
#include "ytn1/address_conversion.h"
#include "ytn1/prompt.h"
#include "ytn1/ytn1.h"

namespace ytn1 {

namespace {

constexpr UINT kConverterTemplate = 129;
constexpr DWORD kConverterLimit = 0x100000;
constexpr int kConverterPartChars = 4;

}  // namespace

void SetFieldIfChanged(HWND dialog, int id, const CString& text) {
  char shown[64] = {};
  GetDlgItemText(dialog, id, shown, sizeof shown);
  // Writing only a text that differs avoids a needless EN_CHANGE and leaves an unchanged field's
  // caret in place.
  if (text != shown) SetDlgItemText(dialog, id, text);
}

BEGIN_MESSAGE_MAP(CAddressConverterDialog, CDialog)
ON_WM_CLOSE()
ON_CONTROL(EN_CHANGE, kConverterPhysical, OnPhysicalChanged)
ON_CONTROL(EN_CHANGE, kConverterSegment, OnSegmentOffsetChanged)
ON_CONTROL(EN_CHANGE, kConverterOffset, OnSegmentOffsetChanged)
END_MESSAGE_MAP()

CAddressConverterDialog::CAddressConverterDialog() : CDialog(kConverterTemplate) {}

BOOL CAddressConverterDialog::OnInitDialog() {
  // UpdateData(FALSE) fills the fields and fires EN_CHANGE; the flag keeps the handlers from
  // converting those first texts.
  converting_ = true;
  CDialog::OnInitDialog();
  UpdateData(FALSE);
  converting_ = false;
  return TRUE;
}

void CAddressConverterDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kConverterOffset, offsetText);
  DDV_MaxChars(dx, offsetText, kConverterPartChars);
  // The physical field takes any length: what is typed or pasted is read
  // whole, never cut.
  DDX_Text(dx, kConverterPhysical, physicalText);
  DDX_Text(dx, kConverterSegment, segmentText);
  DDV_MaxChars(dx, segmentText, kConverterPartChars);
}

void CAddressConverterDialog::ReadFields() {
  GetDlgItemText(kConverterPhysical, physicalText);
  GetDlgItemText(kConverterSegment, segmentText);
  GetDlgItemText(kConverterOffset, offsetText);
}

void CAddressConverterDialog::WriteField(int id, const CString& text) { SetFieldIfChanged(m_hWnd, id, text); }

// A conversion writes the other fields without starting the opposite one;
// the field being typed keeps its text and caret.
void CAddressConverterDialog::OnPhysicalChanged() {
  if (converting_) return;
  converting_ = true;
  ReadFields();
  uint64_t physical = 0;
  if (!ReadPhysicalText(physicalText, &physical)) {
    // No address (yet): nothing to convert.
    segmentText.Empty();
    offsetText.Empty();
  } else {
    // A capped reading of 0x100000000 is also caught here, so the DWORD cast below never cuts off
    // bits; an address out of range is replaced by 0.
    if (physical >= kConverterLimit) {
      ShowMessage("Error!\r\n\r\nPhysical address out of range.", nullptr, MB_OK | MB_ICONSTOP);
      physical = 0;
    }
    SplitPhysicalAddress(DWORD(physical), &segmentText, &offsetText);
  }
  WriteField(kConverterSegment, segmentText);
  WriteField(kConverterOffset, offsetText);
  converting_ = false;
}

void CAddressConverterDialog::OnSegmentOffsetChanged() {
  if (converting_) return;
  converting_ = true;
  ReadFields();
  // An invalid segment or offset leaves the physical field empty.
  physicalText = JoinSegmentOffsetFields(segmentText, offsetText);
  WriteField(kConverterPhysical, physicalText);
  converting_ = false;
}

// OK and Esc end the window like its close box.
void CAddressConverterDialog::OnOK() { DestroyWindow(); }
void CAddressConverterDialog::OnCancel() { DestroyWindow(); }
void CAddressConverterDialog::OnClose() { DestroyWindow(); }

// The dialog is made with new, by SegmentOffset, so it frees itself once its window is gone.
void CAddressConverterDialog::PostNcDestroy() { delete this; }

}  // namespace ytn1

extern "C" DWORD WINAPI SegmentOffset(DWORD, DWORD, DWORD, DWORD) {
  mirt_ui::HostCall([] {
    auto* dialog = new ytn1::CAddressConverterDialog;
    // When Create fails no window exists and PostNcDestroy is never reached, so the dialog is
    // deleted here.
    if (!dialog->Create(129u, nullptr)) delete dialog;
  });
  return 0;
}
