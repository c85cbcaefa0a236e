// Parsing and range checks of the data exchange, one table per kind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../ui/ui_test_support.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/afxdlg.h"
#include "res/dialogs_res.h"

namespace {

// Lets each test plug in its own DDX and DDV calls through a replaceable callable. `exchange` must
// hold a callable whenever the dialog runs its exchange, because calling an empty std::function
// throws std::bad_function_call.
class ExchangeDialog : public CDialog {
 public:
  std::function<void(CDataExchange*)> exchange;
  void DoDataExchange(CDataExchange* dx) override { exchange(dx); }
};

// Reads `text` from the edit through `exchange`; returns whether it passed
// and the box shown when it did not.
struct Outcome {
  bool ok;
  std::string box;
};
Outcome Save(const char* text, std::function<void(CDataExchange*)> exchange) {
  ui_test::EnsureApp();
  // Clearing the records here means `box` reflects only the message boxes shown during this one
  // call.
  plat::ClearMessageBoxRecords();
  ExchangeDialog dlg;
  // Create already runs the exchange once to load the controls (the MaxChars test below relies on
  // that). A no-op here keeps that load from writing the case's variable into the edit before the
  // case's text is set.
  dlg.exchange = [](CDataExchange*) {};
  EXPECT_TRUE(dlg.Create(IDD_SMALL));
  dlg.exchange = std::move(exchange);
  SetDlgItemText(dlg.m_hWnd, IDC_NAME, text);
  // UpdateData(TRUE) copies from the controls into the variables. It returns FALSE when a DDX
  // parse or a DDV check fails.
  Outcome o{dlg.UpdateData(TRUE) != FALSE, ""};
  auto boxes = plat::MessageBoxRecords();
  // Only the last box is kept. When validation passes no box is shown, so `box` stays empty.
  if (!boxes.empty()) o.box = boxes.back().text;
  dlg.DestroyWindow();
  return o;
}

TEST(DataExchange, IntegersParseTheWholeTrimmedText) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // Spaces around the number are trimmed (" -7 " gives -7), but anything else beside the digits
  // fails. "2147483647" is INT_MAX and passes, while one more, "2147483648", overflows and fails.
  // "1 2" fails, so the whole trimmed text must be a single number.
  const Case cases[] = {{"42", true, 42},
                        {"  -7 ", true, -7},
                        {"4x", false, 0},
                        {"", false, 0},
                        {"2147483647", true, 2147483647},
                        {"2147483648", false, 0},
                        {"1 2", false, 0}};
  for (const Case& c : cases) {
    int v = 0;
    // `v` is captured by reference, so the value the exchange writes is still visible after Save
    // returns.
    Outcome o = Save(c.text, [&](CDataExchange* dx) { DDX_Text(dx, IDC_NAME, v); });
    EXPECT_EQ(o.ok, c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(v, c.value) << c.text;
    else
      EXPECT_EQ(o.box, "Please enter an integer.") << c.text;
  }
}

TEST(DataExchange, UnsignedBytesAndRealsHaveTheirOwnMessages) {
  UINT u = 0;
  // A minus sign is refused for UINT with the unsigned message rather than wrapping around, even
  // though 4294967295 itself is accepted just below.
  EXPECT_EQ(Save("-1", [&](CDataExchange* dx) { DDX_Text(dx, IDC_NAME, u); }).box,
            "Please enter a positive integer.");
  EXPECT_TRUE(Save("4294967295", [&](CDataExchange* dx) { DDX_Text(dx, IDC_NAME, u); }).ok);
  EXPECT_EQ(u, 4294967295u);
  BYTE b = 0;
  // A BYTE holds 0..255, so "256" parses as an integer but fails with a range message naming those
  // bounds.
  EXPECT_EQ(Save("256", [&](CDataExchange* dx) { DDX_Text(dx, IDC_NAME, b); }).box,
            "Please enter an integer between 0 and 255.");
  double d = 0;
  // The surrounding spaces are trimmed and exponent form is read: 1.5e3 is 1500.
  EXPECT_TRUE(Save(" 1.5e3 ", [&](CDataExchange* dx) { DDX_Text(dx, IDC_NAME, d); }).ok);
  EXPECT_DOUBLE_EQ(d, 1500);
  EXPECT_EQ(Save("one", [&](CDataExchange* dx) { DDX_Text(dx, IDC_NAME, d); }).box, "Please enter a number.");
  // No NaN or infinity, and nothing beyond what the field's type holds.
  float f = 0;
  // "-1e999" overflows a double to minus infinity, so like "nan" and "inf" it counts as not a
  // number.
  for (const char* text : {"nan", "inf", "-1e999"})
    EXPECT_EQ(Save(text, [&](CDataExchange* dx) { DDX_Text(dx, IDC_NAME, d); }).box, "Please enter a number.")
        << text;
  // 1e39 fits a double but is beyond the largest float (about 3.4e38), so a float field refuses
  // it. 1e38 fits and passes.
  EXPECT_EQ(Save("1e39", [&](CDataExchange* dx) { DDX_Text(dx, IDC_NAME, f); }).box,
            "Please enter a number.");
  EXPECT_TRUE(Save("1e38", [&](CDataExchange* dx) { DDX_Text(dx, IDC_NAME, f); }).ok);
}

// Writing a text the edit already shows leaves its caret alone, so a dialog
// that refreshes its controls while the user types does not move it.
TEST(DataExchange, WritingTheSameTextKeepsTheCaret) {
  constexpr auto kTyped = "demo";
  constexpr int kCaret = 2;
  ui_test::EnsureApp();
  ExchangeDialog dlg;
  CString value = kTyped;
  dlg.exchange = [&](CDataExchange* dx) { DDX_Text(dx, IDC_NAME, value); };
  ASSERT_TRUE(dlg.Create(IDD_SMALL));
  // The first load writes "demo" into the empty edit.
  dlg.UpdateData(FALSE);
  // This puts the caret between "de" and "mo".
  SendDlgItemMessage(dlg.m_hWnd, IDC_NAME, EM_SETSEL, kCaret, kCaret);
  // The second load writes the same "demo". The test expects the selection to stay at 2 instead of
  // being reset by a rewrite.
  dlg.UpdateData(FALSE);
  DWORD start = 0, end = 0;
  // EM_GETSEL fills start and end through the pointers passed as wParam and lParam.
  SendDlgItemMessage(dlg.m_hWnd, IDC_NAME, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, DWORD(kCaret));
  // A different text must still be written, so skipping an unchanged text does not block real
  // updates.
  value = "other";
  dlg.UpdateData(FALSE);
  EXPECT_EQ(ui_test::ItemText(dlg.m_hWnd, IDC_NAME), "other");
  dlg.DestroyWindow();
}

TEST(DataExchange, RangeAndLengthChecks) {
  long l = 0;
  Outcome o = Save("70000", [&](CDataExchange* dx) {
    DDX_Text(dx, IDC_NAME, l);
    // DDV runs on the value DDX just parsed. 70000 is a valid long but lies outside 1..65535, so
    // the box names the range.
    DDV_MinMaxLong(dx, l, 1, 65535);
  });
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.box, "Please enter an integer between 1 and 65535.");
  double d = 0;
  // 2.5 parses as a double but lies outside 0..1.
  o = Save("2.5", [&](CDataExchange* dx) {
    DDX_Text(dx, IDC_NAME, d);
    DDV_MinMaxDouble(dx, d, 0, 1);
  });
  EXPECT_EQ(o.box, "Please enter a number between 0 and 1.");
  CString s;
  o = Save("abcdef", [&](CDataExchange* dx) {
    DDX_Text(dx, IDC_NAME, s);
    // "abcdef" has six characters, one more than the limit of 5.
    DDV_MaxChars(dx, s, 5);
  });
  EXPECT_EQ(o.box, "Please enter no more than 5 characters.");
}

TEST(DataExchange, MaxCharsLimitsTheEditWhenLoading) {
  ui_test::EnsureApp();
  ExchangeDialog dlg;
  CString s = "abc";
  dlg.exchange = [&](CDataExchange* dx) {
    DDX_Text(dx, IDC_NAME, s);
    DDV_MaxChars(dx, s, 8);
  };
  ASSERT_TRUE(dlg.Create(IDD_SMALL));
  // The load exchange run by Create reaches DDV_MaxChars, which sets the edit's limit to 8 before
  // the user types anything.
  EXPECT_EQ(SendDlgItemMessage(dlg.m_hWnd, IDC_NAME, EM_GETLIMITTEXT, 0, 0), 8);
  SetFocus(GetDlgItem(dlg.m_hWnd, IDC_NAME));
  // This places the caret after the three loaded characters "abc".
  SendDlgItemMessage(dlg.m_hWnd, IDC_NAME, EM_SETSEL, 3, 3);
  // Eight characters are typed, but only five fit under the limit: "defgh" goes in and "ijk" is
  // dropped. An lParam of 1 gives each WM_CHAR a repeat count of 1.
  for (char c : std::string("defghijk")) SendDlgItemMessage(dlg.m_hWnd, IDC_NAME, WM_CHAR, (WPARAM)c, 1);
  char buf[32];
  GetDlgItemText(dlg.m_hWnd, IDC_NAME, buf, sizeof buf);
  EXPECT_STREQ(buf, "abcdefgh");
  dlg.DestroyWindow();
}

TEST(DataExchange, GetDlgItemIntReportsTranslation) {
  ui_test::EnsureApp();
  ExchangeDialog dlg;
  dlg.exchange = [](CDataExchange*) {};
  ASSERT_TRUE(dlg.Create(IDD_SMALL));
  struct Case {
    const char* text;
    BOOL sign;
    BOOL ok;
    UINT value;
  };
  // With signing on, "-3" comes back as its two's-complement UINT. With signing off, "-3" fails
  // and returns 0. Trailing letters and empty text fail, and spaces around the digits are
  // accepted.
  const Case cases[] = {{"12", TRUE, TRUE, 12},  {"-3", TRUE, TRUE, (UINT)-3}, {"-3", FALSE, FALSE, 0},
                        {"12a", TRUE, FALSE, 0}, {"", TRUE, FALSE, 0},         {" 8 ", FALSE, TRUE, 8}};
  for (const Case& c : cases) {
    SetDlgItemText(dlg.m_hWnd, IDC_NAME, c.text);
    // Starting at -1, a value neither TRUE nor FALSE, shows that GetDlgItemInt really wrote the
    // flag.
    BOOL ok = -1;
    EXPECT_EQ(GetDlgItemInt(dlg.m_hWnd, IDC_NAME, &ok, c.sign), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  // With signing TRUE, the bits of (UINT)-5 are written as the signed text "-5".
  SetDlgItemInt(dlg.m_hWnd, IDC_NAME, (UINT)-5, TRUE);
  char buf[16];
  GetDlgItemText(dlg.m_hWnd, IDC_NAME, buf, sizeof buf);
  EXPECT_STREQ(buf, "-5");
  dlg.DestroyWindow();
}

}  // namespace
