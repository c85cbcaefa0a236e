// Dialog data exchange: values between controls and members, with the
// parse and range checks that keep the dialog open on bad input.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/sys/msgbox.h"
#include "platform/ui/afxdlg.h"
#include "platform/ui/controls_impl.h"

namespace {

// These four texts are the parse failures that ExchangeInteger and ExchangeReal show when the text
// is not a number of the field's kind or lies outside that type's own range. A DDV_ range check
// uses FailRange's wording instead.
const char kParseInt[] = "Please enter an integer.";
const char kParseUInt[] = "Please enter a positive integer.";
const char kParseReal[] = "Please enter a number.";
const char kParseByte[] = "Please enter an integer between 0 and 255.";

// Example: "  42\t" becomes "42". When the text is all blanks, a is npos, and the ternary returns
// an empty string before substr can run with npos limits. The parsers then refuse that empty
// string.
std::string Trimmed(HWND h) {
  std::string s = mirt_ui::WindowTextOf(h);
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Shows the message first, then lets CDataExchange::Fail focus the last prepared control and
// throw. It never returns, so no caller ever stores the rejected value.
[[noreturn]] void FailWith(CDataExchange* dx, const std::string& text) {
  AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
  dx->Fail();
}

// The whole text as a signed or unsigned number within [lo, hi].
bool ParseInteger(const std::string& s, bool allowMinus, long long lo, long long hi, long long* out) {
  // strtoull accepts "-1" and wraps it to ULLONG_MAX, so a leading minus is refused up front for
  // unsigned fields.
  if (s.empty() || (!allowMinus && s[0] == '-')) return false;
  // errno is cleared so that only this conversion's overflow is seen by the ERANGE check below.
  errno = 0;
  char* end = nullptr;
  long long v;
  if (allowMinus) {
    v = strtoll(s.c_str(), &end, 10);
  } else {
    unsigned long long u = strtoull(s.c_str(), &end, 10);
    // Values above LLONG_MAX clamp here and then still fail the hi check, because hi is at most
    // UINT_MAX in every caller.
    v = u > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(u);
  }
  // end at the start of the string means no digit was read. A non-null *end means trailing text:
  // "12a" stops at 'a' and is refused.
  if (errno == ERANGE || !end || end == s.c_str() || *end) return false;
  // Example for a BYTE field: "300" parses to 300, is greater than hi 255, and fails. "+7" parses
  // to 7 and passes.
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// On save, a failed parse throws through FailWith before value is touched. Otherwise the checked
// number is narrowed into T, which loses nothing because [lo, hi] is T's own range. On load,
// allowMinus picks signed or unsigned text, so a UINT above INT_MAX shows as its positive number.
template <class T>
void ExchangeInteger(CDataExchange* dx, int id, T& value, bool allowMinus, long long lo, long long hi,
                     const char* message) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    long long v;
    if (!ParseInteger(Trimmed(h), allowMinus, lo, hi, &v)) FailWith(dx, message);
    value = static_cast<T>(v);
  } else {
    std::string text = allowMinus ? std::to_string(static_cast<long long>(value))
                                  : std::to_string(static_cast<unsigned long long>(value));
    SetWindowText(h, text.c_str());
  }
}

// On load, %g is used with digits significant digits (DBL_DIG or FLT_DIG). Example: 0.1f widened
// to double is 0.100000001490116..., and with six digits it shows as "0.1".
template <class T>
void ExchangeReal(CDataExchange* dx, int id, T& value, int digits) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    std::string s = Trimmed(h);
    char* end = nullptr;
    // Empty text skips strtod, and the next check rejects it anyway. Leading and trailing blanks
    // were already removed by Trimmed.
    double v = s.empty() ? 0 : strtod(s.c_str(), &end);
    if (s.empty() || !end || *end) FailWith(dx, kParseReal);
    // No NaN, and nothing the field's type cannot hold.
    if (!(std::fabs(v) <= double(std::numeric_limits<T>::max()))) FailWith(dx, kParseReal);
    // The narrowing is reached only for finite values within plus or minus max, so it cannot
    // overflow. "1e999" parses to infinity and was refused above.
    value = static_cast<T>(v);
  } else {
    char buf[64];
    snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    SetWindowText(h, buf);
  }
}

// These give the limit texts for range messages. Reals use the same digit count as the field
// display, so a limit reads the way the user sees values.
std::string Number(long long v) { return std::to_string(v); }
std::string Number(unsigned long long v) { return std::to_string(v); }
std::string Number(double v, int digits) {
  char buf[64];
  snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

// Example: lo "1" and hi "10" with real false give "Please enter an integer between 1 and 10."
[[noreturn]] void FailRange(CDataExchange* dx, const std::string& lo, const std::string& hi, bool real) {
  std::string text =
      std::string(real ? "Please enter a number between " : "Please enter an integer between ") + lo +
      " and " + hi + ".";
  FailWith(dx, text);
}

bool IsCombo(HWND h) {
  // The buffer holds 15 characters plus the terminator. A longer class name is cut short and then
  // cannot equal COMBOBOX, so only that exact class matches, in any letter case.
  char cls[16] = {0};
  GetClassName(h, cls, sizeof cls);
  return lstrcmpi(cls, "COMBOBOX") == 0;
}

std::string ListText(HWND h, UINT lenMsg, UINT textMsg, int i) {
  // The length is asked for first, and the buffer gets one extra byte for the terminator the list
  // writes. A negative length gives an empty string, and the resize drops the terminator again.
  LRESULT n = SendMessage(h, lenMsg, static_cast<WPARAM>(i), 0);
  if (n < 0) return std::string();
  std::string t(static_cast<size_t>(n) + 1, '\0');
  SendMessage(h, textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
  t.resize(static_cast<size_t>(n));
  return t;
}

// A value that is no entry of the combo box: an edit shows it; a drop-down
// list, which can show only its entries, shows none selected.
void ShowUnlistedText(HWND h, const CString& value) {
  if (SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(LPCSTR(value))) == CB_ERR)
    SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}
}  // namespace

// Any exchange or check that throws makes this return FALSE after the exception is deleted.
// Members exchanged before the failing control have already been written by then.
BOOL CWnd::UpdateData(BOOL save) {
  CDataExchange dx(this, save);
  try {
    DoDataExchange(&dx);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int first, int last, int check) {
  ::CheckRadioButton(m_hWnd, first, last, check);
}
int CWnd::GetCheckedRadioButton(int first, int last) {
  // Ids are scanned in ascending order and the first checked one is returned. The result is 0 when
  // none is checked or when first > last.
  for (int id = first; id <= last; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  return 0;
}

CDataExchange::CDataExchange(CWnd* dlg, BOOL save) : m_bSaveAndValidate(save), m_pDlgWnd(dlg) {}

// The id is kept for Fail and for DDV_MaxChars, so a DDV_ call acts on the control of the DDX_
// call just before it. The edit flag is cleared here; PrepareEditCtrl sets it again afterwards.
HWND CDataExchange::PrepareCtrl(int id) {
  HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  ASSERT(h != nullptr);
  m_idLastControl = id;
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  m_bEditLastControl = TRUE;
  return h;
}

// During a load, this throws without touching focus. During a save, it focuses the last prepared
// control and, for an edit, selects all its text for retyping. The thrown user exception is the
// one UpdateData catches.
void CDataExchange::Fail() {
  if (!m_bSaveAndValidate) AfxThrowUserException();
  if (HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl)) {
    ::SetFocus(h);
    if (m_bEditLastControl) ::SendMessage(h, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

// Unlike the number fields, the text is saved untrimmed. On load, an unchanged text is not written
// back.
void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    std::string s = mirt_ui::WindowTextOf(h);
    value = CString(s.data(), static_cast<int>(s.size()));
  } else if (mirt_ui::WindowTextOf(h) != std::string(value)) {
    // An unchanged text is left alone, so a caret in it stays where it is.
    SetWindowText(h, value);
  }
}

// Each integer overload parses against its own type's limits. For example, 40000 typed into a
// short field fails with kParseInt before any DDV_ check runs.
void DDX_Text(CDataExchange* dx, int id, int& v) {
  ExchangeInteger(dx, id, v, true, INT_MIN, INT_MAX, kParseInt);
}
void DDX_Text(CDataExchange* dx, int id, UINT& v) {
  ExchangeInteger(dx, id, v, false, 0, UINT_MAX, kParseUInt);
}
void DDX_Text(CDataExchange* dx, int id, long& v) {
  ExchangeInteger(dx, id, v, true, LONG_MIN, LONG_MAX, kParseInt);
}
void DDX_Text(CDataExchange* dx, int id, short& v) {
  ExchangeInteger(dx, id, v, true, SHRT_MIN, SHRT_MAX, kParseInt);
}
void DDX_Text(CDataExchange* dx, int id, BYTE& v) { ExchangeInteger(dx, id, v, false, 0, 255, kParseByte); }
void DDX_Text(CDataExchange* dx, int id, double& v) { ExchangeReal(dx, id, v, DBL_DIG); }
void DDX_Text(CDataExchange* dx, int id, float& v) { ExchangeReal(dx, id, v, FLT_DIG); }

// Saving stores the raw BM_GETCHECK result; loading sends value as given, without clamping it.
void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(SendMessage(h, BM_GETCHECK, 0, 0));
  else
    SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// id must be the group's first button. The walk follows sibling order and stops at the next
// control with WS_GROUP. Only controls reporting DLGC_RADIOBUTTON count toward index. Example: a
// static, then three radios with the second checked, saves 1. Saving gives -1 when none is
// checked, and loading an index with no matching button unchecks them all.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  if (!first) return;
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c != first && (GetWindowLong(c, GWL_STYLE) & WS_GROUP)) break;
    if (!(SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (dx->m_bSaveAndValidate) {
      if (SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      SendMessage(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

// Loading selects with CB_SELECTSTRING from the list's start. When nothing matches,
// ShowUnlistedText decides what shows.
void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    std::string s = mirt_ui::WindowTextOf(h);
    value = CString(s.data(), static_cast<int>(s.size()));
  } else if (SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(LPCSTR(value))) == CB_ERR) {
    ShowUnlistedText(h, value);
  }
}

// Saving matches DDX_CBString. Loading selects only an entry that CB_FINDSTRINGEXACT matches as a
// whole; anything else is shown as unlisted text.
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    std::string s = mirt_ui::WindowTextOf(h);
    value = CString(s.data(), static_cast<int>(s.size()));
    return;
  }
  LRESULT i =
      SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(LPCSTR(value)));
  if (i == CB_ERR)
    ShowUnlistedText(h, value);
  else
    SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

// Both directions pass the index through the combo's own messages without any range check.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(SendMessage(h, CB_GETCURSEL, 0, 0));
  else
    SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Saving reads the selected entry's text, or an empty string when LB_GETCURSEL reports no
// selection. Loading clears the selection when LB_SELECTSTRING finds nothing.
void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    int i = static_cast<int>(SendMessage(h, LB_GETCURSEL, 0, 0));
    std::string s = i >= 0 ? ListText(h, LB_GETTEXTLEN, LB_GETTEXT, i) : std::string();
    value = CString(s.data(), static_cast<int>(s.size()));
  } else if (SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(LPCSTR(value))) == LB_ERR) {
    SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
}

void DDX_LBStringExact(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  // Saving reuses DDX_LBString. Loading selects an exact match only, and otherwise clears the
  // selection with -1.
  if (dx->m_bSaveAndValidate) return DDX_LBString(dx, id, value);
  LRESULT i =
      SendMessage(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(LPCSTR(value)));
  SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(i == LB_ERR ? -1 : i), 0);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(SendMessage(h, LB_GETCURSEL, 0, 0));
  else
    SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // A control already attached to a window is left alone, so repeated exchanges subclass the
  // dialog item only once. A refused subclass throws.
  if (control.m_hWnd) return;
  HWND h = dx->PrepareCtrl(id);
  if (h && !control.SubclassWindow(h)) AfxThrowNotSupportedException();
}

void DDV_MaxChars(CDataExchange* dx, CString const& value, int n) {
  // The control is the one the preceding DDX_ call prepared. Saving fails when value is longer
  // than n characters. Loading sets a text limit of n, with CB_LIMITTEXT for a combo box and
  // EM_LIMITTEXT otherwise.
  HWND h = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, dx->m_idLastControl);
  if (dx->m_bSaveAndValidate) {
    if (value.GetLength() > n)
      FailWith(dx, "Please enter no more than " + std::to_string(n) + " characters.");
  } else if (h) {
    SendMessage(h, IsCombo(h) ? CB_LIMITTEXT : EM_LIMITTEXT, static_cast<WPARAM>(n), 0);
  }
}

// Only a save is checked, so loading never fails here. Limits are widened before formatting so
// that unsigned limits print as positive numbers.
void DDV_MinMaxInt(CDataExchange* dx, int v, int lo, int hi) {
  if (dx->m_bSaveAndValidate && (v < lo || v > hi))
    FailRange(dx, Number(static_cast<long long>(lo)), Number(static_cast<long long>(hi)), false);
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT v, UINT lo, UINT hi) {
  if (dx->m_bSaveAndValidate && (v < lo || v > hi))
    FailRange(dx, Number(static_cast<unsigned long long>(lo)), Number(static_cast<unsigned long long>(hi)),
              false);
}
void DDV_MinMaxLong(CDataExchange* dx, long v, long lo, long hi) {
  if (dx->m_bSaveAndValidate && (v < lo || v > hi))
    FailRange(dx, Number(static_cast<long long>(lo)), Number(static_cast<long long>(hi)), false);
}
void DDV_MinMaxDWord(CDataExchange* dx, DWORD v, DWORD lo, DWORD hi) { DDV_MinMaxUInt(dx, v, lo, hi); }
// short and BYTE values fit unchanged in the int and UINT checks they reuse.
void DDV_MinMaxShort(CDataExchange* dx, short v, short lo, short hi) { DDV_MinMaxInt(dx, v, lo, hi); }
void DDV_MinMaxByte(CDataExchange* dx, BYTE v, BYTE lo, BYTE hi) { DDV_MinMaxUInt(dx, v, lo, hi); }
// The limits print with DBL_DIG digits, matching how the field shows values.
void DDV_MinMaxDouble(CDataExchange* dx, double const& v, double lo, double hi) {
  if (dx->m_bSaveAndValidate && (v < lo || v > hi))
    FailRange(dx, Number(lo, DBL_DIG), Number(hi, DBL_DIG), true);
}
void DDV_MinMaxFloat(CDataExchange* dx, float const& v, float lo, float hi) {
  if (dx->m_bSaveAndValidate && (v < lo || v > hi))
    FailRange(dx, Number(lo, FLT_DIG), Number(hi, FLT_DIG), true);
}
