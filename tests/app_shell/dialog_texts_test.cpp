// Every dialog template of the program and its libraries, made as the
// layer makes it: each static, button, check box and radio button shows its
// whole text in the dialog's font, each edit its text from its start, and
// no control overlaps another (one painted over would lose part). A picture
// of each dialog goes to the build tree for review (mirt_test::PicturePath).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/commdlg.h"
#include "platform/ui/res_file.h"
#include "platform/ui/ui.h"
#include "tests/support/test_support.h"
#include "dialog_fit.h"
#include "ui_test_support.h"

namespace {

// The compiled resources of the program and its libraries, from the build tree.
struct ResourceFile {
  const char* owner;
  const char* path;  // below the build folder
};
constexpr ResourceFile kResourceFiles[] = {
    {"mirt2", "app/mirt2_mirt2.res"},        {"a_qjx", "a_qjx/a_qjx_a_qjx.res"},
    {"ytn1", "ytn1/ytn1_ytn1.res"},          {"gnuopt", "plugins/gnuopt_gnuopt.res"},
    {"tbcopt", "plugins/tbcopt_tbcopt.res"},
};
constexpr WORD kDialogType = 5;  // RT_DIALOG

// Room a control's own drawing takes from its text, in pixels.
struct TextRoom {
  int left, right, top, bottom;
};
constexpr TextRoom kPushRoom{4, 4, 3, 3};         // the face's edges
constexpr TextRoom kDefaultPushRoom{5, 5, 4, 4};  // and the default's frame
constexpr TextRoom kCheckRoom{13 + 4, 0, 0, 0};   // the box and the gap after it
constexpr TextRoom kGroupRoom{8, 8, 0, 0};        // the caption's inset in the frame
constexpr TextRoom kStaticRoom{0, 0, 0, 0};

const int g_anchor = 0;  // the module the resources are registered for

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ClassOf(HWND h) {
  char name[64] = {};
  GetClassName(h, name, sizeof name);
  return Lower(name);
}

// What a control's text must fit into and how it is laid out; false for
// controls whose text is not drawn as a label.
bool TextLayoutOf(HWND c, TextRoom* room, UINT* format) {
  const std::string cls = ClassOf(c);
  const DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
  if (cls == "static") {
    const UINT type = style & SS_TYPEMASK;
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT)
      *format = DT_WORDBREAK;
    else if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
      *format = DT_SINGLELINE;
    else
      return false;
    *format |= DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    *room = kStaticRoom;
    return true;
  }
  if (cls != "button") return false;
  *format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
      *room = kPushRoom;
      return true;
    case BS_DEFPUSHBUTTON:
      *room = kDefaultPushRoom;
      return true;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      *room = (style & BS_PUSHLIKE) ? kPushRoom : kCheckRoom;
      return true;
    case BS_GROUPBOX:
      *format = DT_SINGLELINE;
      *room = kGroupRoom;
      return true;
  }
  return false;
}

// The texts of a dialog's controls that do not fit, one line each.
std::vector<std::string> CutTexts(HWND dialog) {
  std::vector<std::string> cut;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    TextRoom room{};
    UINT format = 0;
    char text[512] = {};
    GetWindowText(c, text, sizeof text);
    if (!text[0] || !IsWindowVisible(c) || !TextLayoutOf(c, &room, &format)) continue;
    RECT client;
    GetClientRect(c, &client);
    const int width = client.right - room.left - room.right, height = client.bottom - room.top - room.bottom;
    HDC dc = GetDC(c);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(c, WM_GETFONT, 0, 0)));
    RECT need{0, 0, width, height};
    DrawText(dc, text, -1, &need, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(c, dc);
    if (need.right - need.left > width || need.bottom - need.top > height)
      cut.push_back("\"" + std::string(text) + "\" (id " + std::to_string(GetDlgCtrlID(c)) + ") needs " +
                    std::to_string(need.right - need.left) + " x " + std::to_string(need.bottom - need.top) +
                    ", has " + std::to_string(width) + " x " + std::to_string(height));
  }
  return cut;
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

void CheckDialog(HWND dialog, const std::string& name, std::vector<std::string>& failures) {
  ShowWindow(dialog, SW_SHOWNA);
  Pump();
  ui_test::Picture(dialog).save(QString::fromStdString(mirt_test::PicturePath(name)));
  for (const std::string& cut : CutTexts(dialog)) failures.push_back(name + ": " + cut);
  for (const std::string& cut : ui_test::CutEditTexts(dialog)) failures.push_back(name + ": " + cut);
  for (const std::string& over : ui_test::OverlappingControls(dialog)) failures.push_back(name + ": " + over);
}

class DialogTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::EnsureApp();
    owner = ui_test::MakeTop(800, 600, WS_POPUP | WS_VISIBLE);
  }
  void TearDown() override { DestroyWindow(owner); }
  HWND owner = nullptr;
};

TEST_F(DialogTexts, EveryTextOfEveryDialogFitsItsControl) {
  std::vector<std::string> failures;
  int dialogs = 0;
  for (const ResourceFile& file : kResourceFiles) {
    const std::vector<unsigned char> res = ReadBytes(mirt_test::ProgramDir() + "/../" + file.path);
    ASSERT_FALSE(res.empty()) << file.path;
    std::vector<mirt_ui::ResEntry> entries;
    ASSERT_TRUE(mirt_ui::ParseResFile(res.data(), res.size(), &entries)) << file.path;
    mirt_ui::RegisterModuleResources(&g_anchor, res.data(), res.size());
    HINSTANCE inst = mirt_ui::ModuleHandleOf(&g_anchor);
    for (const mirt_ui::ResEntry& e : entries) {
      if (!e.type.isOrdinal || e.type.ordinal != kDialogType) continue;
      const std::string id = e.name.isOrdinal ? std::to_string(e.name.ordinal) : e.name.name;
      const std::string name = std::string(file.owner) + "_" + id;
      LPCSTR resName = e.name.isOrdinal ? MAKEINTRESOURCE(e.name.ordinal) : e.name.name.c_str();
      HWND dialog = CreateDialogParam(inst, resName, owner, &PlainDialogProc, 0);
      EXPECT_NE(dialog, nullptr) << name;
      if (!dialog) continue;
      ++dialogs;
      CheckDialog(dialog, name, failures);
      DestroyWindow(dialog);
    }
    mirt_ui::UnregisterModuleResources(&g_anchor);
  }
  // The layer's own find and replace dialogs.
  char findWhat[64] = {};
  for (const auto& [name, make] :
       {std::pair{"layer_find", &FindText}, std::pair{"layer_replace", &ReplaceText}}) {
    char replaceWith[64] = {};
    FINDREPLACE fr{};
    fr.lStructSize = sizeof fr;
    fr.hwndOwner = owner;
    fr.lpstrFindWhat = findWhat;
    fr.wFindWhatLen = sizeof findWhat;
    fr.lpstrReplaceWith = replaceWith;
    fr.wReplaceWithLen = sizeof replaceWith;
    HWND dialog = make(&fr);
    ASSERT_NE(dialog, nullptr) << name;
    ++dialogs;
    CheckDialog(dialog, name, failures);
    DestroyWindow(dialog);
  }
  EXPECT_GT(dialogs, static_cast<int>(std::size(kResourceFiles)));
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

}  // namespace
