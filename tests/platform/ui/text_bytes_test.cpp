// How text bytes show: valid UTF-8 as its characters and other bytes as
// Windows-1252 (names, tool output, every control), or every byte as
// Windows-1252 (the source editor's one byte a column); and file names
// between the file system's bytes and Qt.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <string>
#include <vector>

#include "platform/ui/file_names.h"
#include "platform/ui/text1252.h"
#include "platform/ui/text_bytes.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace {

struct ShownBytes {
  const char* what;
  const char* bytes;
  const char16_t* shown;
};
// Legend: bytes as written by a tool or a file system, and the characters shown.
const ShownBytes kShownBytes[] = {
    {"Ascii", "main.c", u"main.c"},
    {"Latin1LettersInUtf8",
     "gr\xC3\xBC\xC3\x9F"
     "e.c",
     u"gr\u00FC\u00DFe.c"},
    {"CjkInUtf8", "\xE6\xBC\xA2\xE5\xAD\x97.c", u"\u6F22\u5B57.c"},
    {"GccQuotesInUtf8", "\xE2\x80\x98main\xE2\x80\x99", u"\u2018main\u2019"},
    {"Windows1252Quotes", "\x91main\x92", u"\u2018main\u2019"},
    {"Windows1252Letters",
     "gr\xFC\xDF"
     "e",
     u"gr\u00FC\u00DFe"},
    {"InvalidByteAmongUtf8", "bad\xFFname \xC3\xBC", u"bad\u00FFname \u00FC"},
    {"CutSequence", "end\xE2\x80", u"end\u00E2\u20AC"},
    {"OverlongSlash", "\xC0\xAF", u"\u00C0\u00AF"},
    {"Surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
    {"OutsideTheBasicPlane", "\xF0\x9F\x98\x80", u"\U0001F600"},
};

class ShownBytesTest : public ::testing::TestWithParam<ShownBytes> {};

TEST_P(ShownBytesTest, ValidUtf8ShowsAsCharactersOtherBytesAsWindows1252) {
  const ShownBytes& c = GetParam();
  std::vector<int> charBytes;
  const QString shown = mirt_ui::FromShownBytes(c.bytes, -1, &charBytes);
  EXPECT_EQ(shown, QString::fromUtf16(c.shown));
  int total = 0;
  for (int n : charBytes) total += n;
  EXPECT_EQ(total, static_cast<int>(std::string(c.bytes).size()));
  EXPECT_EQ(charBytes.size(), static_cast<size_t>(shown.size()));
}

INSTANTIATE_TEST_SUITE_P(Bytes, ShownBytesTest, ::testing::ValuesIn(kShownBytes),
                         [](const ::testing::TestParamInfo<ShownBytes>& info) { return info.param.what; });

constexpr int kWidth = 240, kHeight = 24;
constexpr auto kUtf8Quotes = "\xE2\x80\x98main\xE2\x80\x99";
constexpr auto k1252Quotes = "\x91main\x92";
// "â€˜mainâ€™" in UTF-8: what the UTF-8 quotes are as Windows-1252 bytes.
constexpr auto kQuotesReadAs1252 =
    "\xC3\xA2\xE2\x82\xAC\xCB\x9C"
    "main\xC3\xA2\xE2\x82\xAC\xE2\x84\xA2";

class TextBytesDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::EnsureApp();
    m_wnd = ui_test::MakeTop(kWidth, kHeight);
  }
  void TearDown() override { DestroyWindow(m_wnd); }
  QImage Drawn(const char* text, plat::TextBytes how) {
    HDC dc = GetDC(m_wnd);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    plat::SetTextBytes(dc, how);
    TextOut(dc, 2, 2, text, static_cast<int>(std::string(text).size()));
    ReleaseDC(m_wnd, dc);
    return ui_test::Picture(m_wnd);
  }
  HWND m_wnd = nullptr;
};

TEST_F(TextBytesDrawTest, Utf8QuotesDrawAsTheSameQuotesWindows1252Names) {
  EXPECT_EQ(Drawn(kUtf8Quotes, plat::TextBytes::kUtf8Mixed), Drawn(k1252Quotes, plat::TextBytes::kUtf8Mixed));
}

TEST_F(TextBytesDrawTest, TheEditorsSettingDrawsEveryByteAsWindows1252) {
  const QImage byByte = Drawn(kUtf8Quotes, plat::TextBytes::kWindows1252);
  EXPECT_EQ(byByte, Drawn(kQuotesReadAs1252, plat::TextBytes::kUtf8Mixed));
  EXPECT_NE(byByte, Drawn(k1252Quotes, plat::TextBytes::kUtf8Mixed));
}

TEST_F(TextBytesDrawTest, TheSettingIsSavedWithTheContextsState) {
  HDC dc = GetDC(m_wnd);
  const int saved = SaveDC(dc);
  plat::SetTextBytes(dc, plat::TextBytes::kWindows1252);
  RestoreDC(dc, saved);
  EXPECT_EQ(plat::GetTextBytes(dc), plat::TextBytes::kUtf8Mixed);
  ReleaseDC(m_wnd, dc);
}

// Widths and the count that fits are per byte: the bytes of one character
// end at the same place, and a character fits whole or not at all.
TEST_F(TextBytesDrawTest, ExtentsCountBytesAndKeepCharactersWhole) {
  constexpr auto kName = "\xC3\xBC\xC3\x9F";  // "üß"
  constexpr int kBytes = 4, kFirstCharBytes = 2;
  HDC dc = GetDC(m_wnd);
  INT dx[kBytes] = {};
  SIZE whole{};
  INT fit = 0;
  GetTextExtentExPoint(dc, kName, kBytes, 0, nullptr, dx, &whole);
  EXPECT_EQ(dx[0], dx[1]);
  EXPECT_EQ(dx[2], dx[3]);
  EXPECT_EQ(dx[3], whole.cx);
  GetTextExtentExPoint(dc, kName, kBytes, dx[1], &fit, nullptr, nullptr);
  EXPECT_EQ(fit, kFirstCharBytes);
  ReleaseDC(m_wnd, dc);
}

// Qt holds a name decoded; a byte that is not UTF-8 comes back from its
// folder's entry.
TEST(FileNamesTest, QtsNamesGoBackToTheFileSystemsBytes) {
  const std::string dir = mirt_test::MakeTempDir("filenames");
  for (const char* name : {"main.c",
                           "gr\xC3\xBC\xC3\x9F"
                           "e.c",
                           "\xE6\xBC\xA2\xE5\xAD\x97.c", "bad\xFFname.c"}) {
    const std::string path = mirt_test::WriteFile(dir + "/" + name, "x");
    const QString shown = mirt_ui::QtFileName(path);
    EXPECT_EQ(mirt_ui::FileSystemName(shown), path) << name;
  }
}

TEST(FileNamesTest, ADroppedUrlGivesThePathsBytes) {
  const QUrl url(QStringLiteral("file:///tmp/bad%FFname%20x.c"));
  EXPECT_EQ(mirt_ui::FileSystemNameOfUrl(url), "/tmp/bad\xFFname x.c");
}

}  // namespace
