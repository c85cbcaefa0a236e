// A bar floating in the main window (in an MDI child of the workbook) is
// saved with the child's place, size and maximised state, and comes back
// in such a child from the profile and the setting tree; the archive form,
// which keeps no placement, brings it back at its place.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/sec_dock_state.h"
#include "framework/sec_mdi_child_wnd.h"
#include "framework/sec_persistent_tree_node.h"
#include "framework/sec_ptn_factory.h"
#include "framework/sec_res.h"
#include "frames_fixture.h"
#include "platform/afx/archive.h"
#include "platform/sys/cfile.h"
#include "platform/sys/profile.h"
#include "tests/support/test_support.h"

namespace frames_test {
namespace {

// Legend: a saved form, how a state goes into it and comes out, and
// whether it keeps the child's size and maximised state (the archive keeps
// only its place).
enum class KeepsPlacement { kNo, kYes };
struct Form {
  const char* name;
  std::function<void(SECDockState&)> save, load;
  KeepsPlacement keeps;
};

// The child's window rectangle in the MDI client's coordinates.
CRect InClient(SECMDIFrameWnd* frame, CWnd* child) {
  CRect r;
  child->GetWindowRect(&r);
  ::MapWindowPoints(nullptr, frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// "x,y wxh", for the failure messages.
std::string Text(const CRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
         std::to_string(r.Height());
}

class MDIBarStateTest : public WorkbookTest {
 protected:
  // The Project bar floated in the main window, its child put at `placed`
  // and maximised when asked; the layout saved, then the bar docked again.
  // `saved`: where the child stood, as it snapped to its bar.
  void SaveFloatingInMain(const Form& form, const CRect& placed, bool maximised, CRect& saved) {
    // Sized by its child, as the IDE's bars are.
    book->left.SetBarStyle(book->left.GetBarStyle() | CBRS_SIZE_DYNAMIC);
    book->left.SendMessage(WM_COMMAND, ID_SEC_MDIFLOAT);
    afx_test::Pump();
    CFrameWnd* child = book->left.GetParentFrame();
    ASSERT_TRUE(SECBarFloatsInMDIChild(&book->left));
    child->SetWindowPos(nullptr, placed.left, placed.top, placed.Width(), placed.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
    afx_test::Pump();
    saved = InClient(book, child);
    if (maximised) book->MDIMaximize(child);
    afx_test::Pump();
    {
      SECDockState state;
      ASSERT_TRUE(state.GetState(book));
      state.CleanBarIDLists();
      form.save(state);
    }
    if (maximised) book->MDIRestore(child);
    book->left.SendMessage(WM_COMMAND, ID_SEC_MDIFLOAT);  // docked again; its child goes
    afx_test::Pump();
    ASSERT_EQ(book->left.GetParentFrame(), book);
  }

  void Load(const Form& form) {
    SECDockState state;
    form.load(state);
    ASSERT_TRUE(state.SetState(book));
    afx_test::Pump();
  }
};

TEST_F(MDIBarStateTest, ABarFloatingInTheMainWindowComesBackThereThroughEachForm) {
  const std::string dir = mirt_test::MakeTempDir("mdi layout");
  auto factory = std::make_shared<SECPTNFactory>();
  SECPersistentTreeNode* root = nullptr;
  int roots = 0;
  const std::string archive = dir + "/layout.bin";
  const Form forms[] = {
      {"profile", [](SECDockState& s) { s.SaveStateToProfile("MDILayout"); },
       [](SECDockState& s) { s.LoadStateFromProfile("MDILayout"); }, KeepsPlacement::kYes},
      {"tree",
       [&](SECDockState& s) {
         root = factory->CreateNode(("Root" + std::to_string(++roots)).c_str(), nullptr);
         EXPECT_TRUE(s.SaveStateToTree(*factory, root));
       },
       [&](SECDockState& s) { EXPECT_TRUE(s.LoadStateFromTree(root)); }, KeepsPlacement::kYes},
      {"archive",
       [&](SECDockState& s) {
         CFile f(archive.c_str(), CFile::modeCreate | CFile::modeWrite);
         CArchive ar(&f, CArchive::store);
         s.Serialize(ar);
         ar.Close();
       },
       [&](SECDockState& s) {
         CFile f(archive.c_str(), CFile::modeRead);
         CArchive ar(&f, CArchive::load);
         s.Serialize(ar);
       },
       KeepsPlacement::kNo},
  };
  const CRect placed(40, 30, 340, 250);
  for (const Form& form : forms) {
    for (const bool maximised : {false, true}) {
      SCOPED_TRACE(std::string(form.name) + (maximised ? " maximised" : " restored"));
      CRect saved;
      SaveFloatingInMain(form, placed, maximised, saved);
      if (HasFatalFailure()) return;
      Load(form);
      ASSERT_TRUE(SECBarFloatsInMDIChild(&book->left));
      CFrameWnd* child = book->left.GetParentFrame();
      EXPECT_TRUE(child->IsKindOf(RUNTIME_CLASS(SECControlBarWorksheet)));
      EXPECT_TRUE(child->IsWindowVisible());
      EXPECT_TRUE(book->left.IsWindowVisible());
      const bool keeps = form.keeps == KeepsPlacement::kYes;
      EXPECT_EQ(child->IsZoomed() != FALSE, keeps && maximised);
      if (child->IsZoomed()) {
        CRect area;
        ::GetClientRect(book->m_hWndMDIClient, &area);
        CRect inner;
        child->GetClientRect(&inner);
        EXPECT_GE(inner.Width(), area.Width() - 1);
        book->MDIRestore(child);  // back to where it was before it was maximised
        afx_test::Pump();
      }
      const CRect restored = InClient(book, child);
      if (keeps) {
        EXPECT_EQ(Text(restored), Text(saved));
      } else {
        EXPECT_EQ(restored.TopLeft(), saved.TopLeft());
      }
      // The bar covers its child's whole client area.
      CRect bar, inner;
      book->left.GetWindowRect(&bar);
      child->GetClientRect(&inner);
      child->ClientToScreen(&inner);
      CRect covered;
      covered.IntersectRect(&bar, &inner);
      EXPECT_EQ(Text(covered), Text(inner));
      Picture(book->m_hWnd, std::string("mdi_bar_restored_") + form.name + (maximised ? "_maximised" : ""));
      book->left.SendMessage(WM_COMMAND, ID_SEC_MDIFLOAT);
      afx_test::Pump();
    }
  }
}

}  // namespace
}  // namespace frames_test
