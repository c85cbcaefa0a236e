// Documents of the last run reopen shown and where the MDI client shows
// them, whatever placement and show state the profile holds.
#include <string>

#include "app/shell/placement_text.h"
#include "editor/view/cmirt2doc.h"
#include "shell_fixture.h"
#include "tests/support/test_support.h"

namespace shell_test {
namespace {

constexpr auto kOpenFiles = "Open Files";
constexpr auto kFileName = "real \xc3\xa4.c";
constexpr auto kFileText = "int real;\n";

// Legend: the saved "Rect1" and "status1", whether the saved rectangle is
// to be taken (otherwise the default: three quarters of the client area),
// and the picture's name.
struct SavedChild {
  const char* rect;
  int status;
  bool taken;
  const char* picture;
};
constexpr int kShowNormal = 1, kHidden = 0, kUnknownState = 77;
constexpr SavedChild kSavedChildren[] = {
    {"-99999999 -99999999 99999999 99999999", kShowNormal, false, "reopen_absurd"},
    {"0100 0100 0100 0100", kShowNormal, false, "reopen_empty"},
    {"0000 0000 0000 0000", kShowNormal, false, "reopen_zero"},
    {"5000 5000 5400 5300", kShowNormal, false, "reopen_off_client"},
    {"-0900 -0900 -0500 -0600", kShowNormal, false, "reopen_off_client_above"},
    {"0300 0200 0100 0100", kShowNormal, false, "reopen_inverted"},
    {"0010 0020 0310 0220", kHidden, true, "reopen_hidden_state"},
    {"0010 0020 0310 0220", kUnknownState, true, "reopen_unknown_state"},
    {"", kHidden, false, "reopen_no_rect_hidden"},
    {"0010 0020 0310 0220", kShowNormal, true, "reopen_saved"},
};

RECT ChildRectInClient(CMDIFrameWnd* frame, CWnd* child) {
  RECT r{};
  child->GetWindowRect(&r);
  ::MapWindowPoints(nullptr, frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT ClientArea(CMDIFrameWnd* frame) {
  RECT area{};
  ::GetClientRect(frame->m_hWndMDIClient, &area);
  return area;
}

// The only document's frame: shown, active, and at the saved rectangle or
// at its default place, of a usable size within the client area.
void ExpectShownChild(CMDIFrameWnd* frame, const RECT& saved, bool taken) {
  ASSERT_EQ(CMirt2Doc::OpenDocuments().size(), 1u);
  POSITION pos = CMirt2Doc::OpenDocuments()[0]->GetFirstViewPosition();
  CView* view = CMirt2Doc::OpenDocuments()[0]->GetNextView(pos);
  ASSERT_NE(view, nullptr);
  CFrameWnd* child = view->GetParentFrame();
  EXPECT_TRUE(child->IsWindowVisible());
  EXPECT_EQ(frame->MDIGetActive(), child);
  const RECT r = ChildRectInClient(frame, child), area = ClientArea(frame);
  if (taken) {
    EXPECT_EQ(r.left, saved.left);
    EXPECT_EQ(r.top, saved.top);
    EXPECT_EQ(r.right, saved.right);
    EXPECT_EQ(r.bottom, saved.bottom);
    return;
  }
  EXPECT_GE(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
  EXPECT_GE(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK));
  EXPECT_TRUE(r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom)
      << r.left << "," << r.top << " " << r.right << "," << r.bottom;
}

class ReopenPlacementTest : public ShellTest, public ::testing::WithParamInterface<SavedChild> {};

TEST_P(ReopenPlacementTest, TheDocumentReopensShownWithinTheClientArea) {
  const SavedChild& c = GetParam();
  const std::string path = MakeFile(kFileName, kFileText);
  app().WriteProfileString(kOpenFiles, "1", path.c_str());
  app().WriteProfileString(kOpenFiles, "Rect1", c.rect);
  app().WriteProfileInt(kOpenFiles, "status1", c.status);
  Start();
  RECT saved{};
  ParsePlacementRect(c.rect, saved);
  ExpectShownChild(frame, saved, c.taken);
  Picture(frame->m_hWnd, c.picture);
}

INSTANTIATE_TEST_SUITE_P(SavedPlacements, ReopenPlacementTest, ::testing::ValuesIn(kSavedChildren),
                         [](const auto& info) { return std::string(info.param.picture); });

}  // namespace
}  // namespace shell_test
