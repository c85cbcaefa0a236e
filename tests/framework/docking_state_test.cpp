// Saved bar layouts: the profile, setting-tree and archive forms, bars made
// again from their class name, screen scaling, id-list cleaning, damaged
// layouts; and the dialog bar.
#include <gtest/gtest.h>

#include <functional>

#include "docking_fixture.h"
#include "framework/sec_dialog_bar.h"
#include "framework/sec_dock_row.h"
#include "framework/sec_dock_state.h"
#include "framework/sec_persistent_tree_node.h"
#include "framework/sec_ptn_factory.h"
#include "platform/afx/archive.h"
#include "platform/sys/cfile.h"
#include "platform/sys/profile.h"
#include "tests/support/test_support.h"

using afx_test::Pump;

namespace dock_test {
namespace {

// Resource id of the dialog template the dialog bar test creates its bar from.
constexpr UINT kTemplate = 100;

// The profile form saves to and loads from this application profile, and tests write damaged
// values into it directly.
plat::Profile& Prof() { return plat::Profile::App(); }

// Top: bar 0 (0.3) and bar 1 (0.7) in one row; left: bar 2; bar 3 floating.
void Arrange(DockingTest& t, DockFrame* frame, SECDockBar* top, SECDockBar* left) {
  frame->DockControlBar(&frame->bars[0], top);
  // The layout must run before bar 0's window rectangle is read, so the target below is built from
  // where the bar really stands.
  frame->RecalcLayout();
  CRect target;
  frame->bars[0].GetWindowRect(&target);
  // Shifting the rectangle right by just over half bar 0's width puts bar 1's drop target inside
  // the same row, to the right of bar 0.
  target.OffsetRect(target.Width() / 2 + 1, 0);
  frame->DockControlBar(&frame->bars[1], top, &target);
  // The shares are set after docking so Check can compare bar 0's 0.3 after a save and load.
  frame->bars[0].m_fPctWidth = 0.3f;
  frame->bars[1].m_fPctWidth = 0.7f;
  frame->DockControlBar(&frame->bars[2], left);
  frame->DockControlBar(&frame->bars[4], left);
  // Bar 3 floats at screen point (300, 300); it is the only floating bar, which the off-desktop
  // test counts on.
  frame->FloatControlBar(&frame->bars[3], CPoint(300, 300));
  frame->RecalcLayout();
  Pump();
}

class DockingStateTest : public DockingTest {
 protected:
  void Check() {
    // Laying out first applies any restored state to the windows before positions are compared;
    // the 1e-3 tolerance lets the share survive storage rounding.
    Layout();
    SECDockBar* top = Dock(AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(Bar(0).m_pDockBar, top);
    EXPECT_EQ(Bar(1).m_pDockBar, top);
    EXPECT_EQ(In(&Bar(0)).top, In(&Bar(1)).top);
    EXPECT_NEAR(Bar(0).m_fPctWidth, 0.3, 1e-3);
    EXPECT_EQ(Bar(2).m_pDockBar, Dock(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_TRUE(Bar(3).IsFloating());
    EXPECT_TRUE(Bar(3).IsWindowVisible());
  }
  // Moves every bar somewhere else.
  void Scramble() {
    // Docking every bar to the bottom also docks floating bar 3, so a load that restored nothing
    // would fail Check.
    for (int i = 0; i < kBars; ++i) frame->DockControlBar(&Bar(i), AFX_IDW_DOCKBAR_BOTTOM);
    Layout();
    ASSERT_FALSE(Bar(3).IsFloating());
  }
};

TEST_F(DockingStateTest, LayoutComesBackThroughEachForm) {
  const std::string dir = mirt_test::MakeTempDir("layout");
  struct Form {
    const char* name;
    std::function<void(SECDockState&)> save, load;
  };
  // The tree form's lambdas capture the factory and root by reference; root holds the saved tree
  // between the save and the load.
  auto factory = std::make_shared<SECPTNFactory>();
  SECPersistentTreeNode* root = factory->CreateNode("Root", nullptr);
  const std::string archive = dir + "/layout.bin";
  // Each form pairs a save and a load of one storage; the loop saves from one state object and
  // loads into a fresh one.
  const Form forms[] = {
      {"profile", [](SECDockState& s) { s.SaveStateToProfile("Layout"); },
       [](SECDockState& s) { s.LoadStateFromProfile("Layout"); }},
      {"tree", [&](SECDockState& s) { EXPECT_TRUE(s.SaveStateToTree(*factory, root)); },
       [&](SECDockState& s) { EXPECT_TRUE(s.LoadStateFromTree(root)); }},
      {"archive",
       [&](SECDockState& s) {
         CFile f(archive.c_str(), CFile::modeCreate | CFile::modeWrite);
         CArchive ar(&f, CArchive::store);
         s.Serialize(ar);
         // Closing the archive writes what it buffered to the file before the CFile goes out of
         // scope.
         ar.Close();
       },
       [&](SECDockState& s) {
         CFile f(archive.c_str(), CFile::modeRead);
         CArchive ar(&f, CArchive::load);
         s.Serialize(ar);
       }},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    // Arrange runs on every pass because the previous pass scrambled and restored the bars.
    Arrange(*this, frame, Dock(AFX_IDW_DOCKBAR_TOP), Dock(AFX_IDW_DOCKBAR_LEFT));
    Check();
    CRect floated, restored;
    // The floating frame's place is read before saving so the restored place can be compared with
    // it.
    Bar(3).GetParentFrame()->GetWindowRect(&floated);
    {
      // The saving state lives in its own block, so the load starts from an empty state object.
      SECDockState state;
      ASSERT_TRUE(state.GetState(frame));
      // Repeated ids are cleaned out of the lists before they are written.
      state.CleanBarIDLists();
      form.save(state);
    }
    Scramble();
    SECDockState state;
    form.load(state);
    ASSERT_TRUE(state.SetState(frame));
    Check();
    // The floating frame stands where it stood, not moved by its border and caption.
    Bar(3).GetParentFrame()->GetWindowRect(&restored);
    EXPECT_EQ(restored.TopLeft(), floated.TopLeft());
  }
  Picture(frame, "restored_layout");
}

// The desktop the layer reports, in screen coordinates.
CRect Desktop() {
  // The virtual-screen metrics give the origin and size of the whole desktop, which may start at
  // negative coordinates when a screen lies left of or above the primary one.
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return CRect(x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

// A floating frame saved at a place off the desktop (a damaged profile, a
// screen since taken away) comes back whole on the desktop; so does a bar
// floated again to such a place.
TEST_F(DockingStateTest, FloatingBarsSavedOffTheDesktopComeBackOnIt) {
  // Places near both ends of the LONG range, far left, far below, and a little above a desktop
  // whose top is at zero.
  constexpr LONG kFarRight = 0x7ffffff0, kFarAbove = static_cast<LONG>(0x80000010u);
  const CPoint kPlaces[] = {{kFarRight, kFarAbove}, {-5000, 100}, {100, 90000}, {1270, -182}};
  for (const CPoint& place : kPlaces) {
    SCOPED_TRACE(testing::Message() << place.x << "," << place.y);
    Arrange(*this, frame, Dock(AFX_IDW_DOCKBAR_TOP), Dock(AFX_IDW_DOCKBAR_LEFT));
    SECDockState state;
    ASSERT_TRUE(state.GetState(frame));
    int floating = 0;
    // Only the floating record is moved; the count asserts there is exactly one.
    for (int i = 0; i < state.RecordCount(); ++i)
      if (state.Record(i)->m_bFloating) {
        state.Record(i)->m_pointPos = place;
        ++floating;
      }
    ASSERT_EQ(floating, 1);
    Scramble();
    ASSERT_TRUE(state.SetState(frame));
    Layout();
    ASSERT_TRUE(Bar(3).IsFloating());
    CRect restored, desktop = Desktop(), both;
    Bar(3).GetParentFrame()->GetWindowRect(&restored);
    // The frame lies wholly on the desktop exactly when its intersection with the desktop equals
    // the frame itself.
    both.IntersectRect(restored, desktop);
    EXPECT_EQ(both, restored) << restored.left << "," << restored.top << " on " << desktop.right << "x"
                              << desktop.bottom;
    // Floating a bar directly to the place covers the same case without a saved state.
    frame->FloatControlBar(&Bar(2), place);
    Layout();
    Bar(2).GetParentFrame()->GetWindowRect(&restored);
    both.IntersectRect(restored, desktop);
    EXPECT_EQ(both, restored) << "floated again: " << restored.left << "," << restored.top;
    // Bar 2 returns to the left dock bar before the next place is tried.
    frame->DockControlBar(&Bar(2), Dock(AFX_IDW_DOCKBAR_LEFT));
  }
  Picture(frame, "floating_bar_back_on_desktop");
  Picture(Bar(3).GetParentFrame(), "floating_bar_back_on_desktop_frame");
}

TEST_F(DockingStateTest, ProfileHoldsOneSectionPerSavedRecordAndSkipsEmptyDockBars) {
  // Only bar 0 is docked; the other bars stay as SetUp left them, yet each still gets a record.
  frame->DockControlBar(&Bar(0), AFX_IDW_DOCKBAR_TOP);
  Layout();
  SECDockState state;
  state.GetState(frame);
  state.SaveStateToProfile("Count");
  // Five bars and the top dock bar; the three empty dock bars are not saved.
  constexpr int kSaved = kBars + 1;
  EXPECT_EQ(static_cast<int>(Prof().GetProfileInt("Count-Summary", "Bars", -1)), kSaved);
  auto section = [](int i) {
    CString s;
    s.Format("Count-Bar%d", i);
    return s;
  };
  // Sections Count-Bar0 to Count-Bar5 each hold a nonzero BarID, and Count-Bar6 reads back the
  // default 0, so no section past the saved records is written.
  for (int i = 0; i < kSaved; ++i) EXPECT_NE(Prof().GetProfileInt(section(i), "BarID", 0), 0u) << i;
  EXPECT_EQ(Prof().GetProfileInt(section(kSaved), "BarID", 0), 0u);
}

// A share outside [0, 1] (too large, no number at all) reads as the
// default none, never as a number too large for the layout's integers.
TEST_F(DockingStateTest, ShareIsKeptAsMillionthsAndValuesOutOfRangeReadAsNone) {
  // Each case writes one bar record with PctWidth as a raw string: 500000 millionths read as 0.5
  // and 1000000 as 1.0, while a negative value, a value above 1000000 or one that is not a finite
  // number reads as 0. A negative MRUFloatCX, as in the "-3" case, reads as 0 while positive
  // widths come back unchanged.
  struct Case {
    const char* stored;
    int cx;
    double share;
    int wantCx;
  } cases[] = {{"500000", 120, 0.5, 120}, {"-3", -40, 0.0, 0}, {"1000000", 1, 1.0, 1}, {"1000001", 1, 0.0, 1},
               {"1e308", 1, 0.0, 1},      {"nan", 1, 0.0, 1},  {"-nan", 1, 0.0, 1},    {"inf", 1, 0.0, 1}};
  for (const Case& c : cases) {
    Prof().WriteProfileInt("Share-Summary", "Bars", 1);
    Prof().WriteProfileInt("Share-Bar0", "BarID", kFirstBarId);
    Prof().WriteProfileString("Share-Bar0", "PctWidth", c.stored);
    Prof().WriteProfileInt("Share-Bar0", "MRUFloatCX", c.cx);
    SECDockState state;
    state.LoadStateFromProfile("Share");
    ASSERT_EQ(state.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(state.Record(0)->m_dblPctWidth, c.share);
    EXPECT_EQ(state.Record(0)->m_szMRUFloat.cx, c.wantCx);
  }
  SECControlBarInfo info;
  info.m_nBarID = kFirstBarId;
  info.m_dblPctWidth = 0.5;
  // Saving turns 0.5 back into the string 500000, the same millionths the load reads.
  info.SaveStateToProfile("Share", 0);
  EXPECT_EQ(Prof().GetProfileString("Share-Bar0", "PctWidth", ""), "500000");
}

TEST_F(DockingStateTest, MissingBarsAreMadeFromRegisteredBarClassesOnly) {
  // Only a bar class name gives a bar: a class that is no window, a frame window class and an
  // unknown name make none.
  struct Case {
    const char* className;
    bool made;
  } cases[] = {
      {"SECControlBar", true}, {"SECDockState", false}, {"CFrameWnd", false}, {"NoSuchClass", false}};
  constexpr UINT kNewId = kFirstBarId + 40;
  for (const Case& c : cases) {
    SECDockState state;
    CPtrList created;
    // SetState puts each bar it makes into this list, so its count shows whether a bar was made.
    state.m_pCreatedBars = &created;
    SECControlBarInfo* info = state.CreateBarInfo(nullptr);
    info->m_nBarID = kNewId;
    info->m_strClassName = c.className;
    info->m_strWindowName = "Memory";
    info->m_dwStyle = WS_VISIBLE | CBRS_TOP;
    info->m_szMRUHorzDock = CSize(150, 60);
    // The record is added by hand with an id no bar in the frame has, so SetState must make the
    // bar itself.
    state.m_arrBarInfo.Add(info);
    state.SetState(frame);
    CControlBar* bar = frame->GetControlBar(kNewId);
    EXPECT_EQ(bar != nullptr, c.made) << c.className;
    EXPECT_EQ(created.GetCount(), c.made ? 1 : 0) << c.className;
    if (bar) {
      CString title;
      bar->GetWindowText(title);
      EXPECT_EQ(title, "Memory");
      EXPECT_TRUE(bar->IsKindOf(RUNTIME_CLASS(SECControlBar)));
      // The bar is destroyed so the next case again finds no bar with this id.
      bar->DestroyWindow();
    }
  }
}

TEST_F(DockingStateTest, PositionsAreScaledToTheScreenOfTheLoad) {
  const CSize screen = CDockState().GetScreenSize();
  Prof().WriteProfileInt("Scaled-Summary", "Bars", 1);
  // The saved screen is half the current size each way, so positions double on load: (100, 50)
  // comes back near (200, 100).
  Prof().WriteProfileInt("Scaled-Summary", "ScreenCX", screen.cx / 2);
  Prof().WriteProfileInt("Scaled-Summary", "ScreenCY", screen.cy / 2);
  Prof().WriteProfileInt("Scaled-Bar0", "BarID", kFirstBarId);
  Prof().WriteProfileInt("Scaled-Bar0", "XPos", 100);
  Prof().WriteProfileInt("Scaled-Bar0", "YPos", 50);
  Prof().WriteProfileInt("Scaled-Bar0", "Docking", 1);
  // The dock rectangle from 10 to 30 comes back with left near 20 and width still 20, so only its
  // place is scaled.
  Prof().WriteProfileInt("Scaled-Bar0", "MRUDockLeftPos", 10);
  Prof().WriteProfileInt("Scaled-Bar0", "MRUDockRightPos", 30);
  SECDockState state;
  state.LoadStateFromProfile("Scaled");
  ASSERT_EQ(state.RecordCount(), 1);
  EXPECT_NEAR(state.Record(0)->m_pointPos.x, 200, 2);
  EXPECT_NEAR(state.Record(0)->m_pointPos.y, 100, 2);
  EXPECT_NEAR(state.Record(0)->m_rectMRUDockPos.left, 20, 1);
  EXPECT_EQ(state.Record(0)->m_rectMRUDockPos.Width(), 20);  // sizes stay

  // No saved screen size: nothing is scaled (and nothing divides by zero).
  Prof().WriteProfileInt("Scaled-Summary", "ScreenCX", 0);
  Prof().WriteProfileInt("Scaled-Summary", "ScreenCY", 0);
  state.LoadStateFromProfile("Scaled");
  EXPECT_EQ(state.Record(0)->m_pointPos, CPoint(100, 50));
}

TEST_F(DockingStateTest, CleaningDropsRepeatedIdsAndEndsTheListWithOneZero) {
  SECDockState state;
  SECControlBarInfo* info = state.CreateBarInfo(nullptr);
  // The list 5, 0, 5, 7, 0, 0 becomes 5, 0, 0, 7, 0: the repeated 5 turns into a 0 where it stood,
  // and the trailing zeros collapse into one.
  for (UINT_PTR id : {5, 0, 5, 7, 0, 0}) info->m_arrBarID.Add(reinterpret_cast<void*>(id));
  state.m_arrBarInfo.Add(info);
  state.CleanBarIDLists();
  std::vector<UINT_PTR> ids;
  for (int i = 0; i < info->m_arrBarID.GetSize(); ++i)
    ids.push_back(reinterpret_cast<UINT_PTR>(info->m_arrBarID[i]));
  EXPECT_EQ(ids, (std::vector<UINT_PTR>{5, 0, 0, 7, 0}));
}

TEST_F(DockingStateTest, DamagedLayoutsAreReadWithinLimits) {
  // A bar count of 2^30 in the summary must not make the load read that many sections.
  Prof().WriteProfileInt("Damaged-Summary", "Bars", 1 << 30);
  SECDockState state;
  state.LoadStateFromProfile("Damaged");
  EXPECT_LE(state.RecordCount(), kSECMaxSavedBars);
  // A cut archive ends with an archive exception, not a crash.
  const std::string path =
      mirt_test::WriteFile(mirt_test::MakeTempDir("cut") + "/cut.bin", std::string("\x02\0\0\0", 4));
  CFile f(path.c_str(), CFile::modeRead);
  CArchive ar(&f, CArchive::load);
  bool thrown = false;
  try {
    state.Serialize(ar);
  } catch (CArchiveException* e) {
    // Only an end-of-file cause counts; MFC throws archive exceptions by pointer, so the catch
    // deletes it.
    thrown = e->m_cause == CArchiveException::endOfFile;
    delete e;
  }
  EXPECT_TRUE(thrown);
}

// Saved sizes no bar can take (none, negative, beyond any window) give the
// bars their default sizes; a docked bar is never thinner than a row.
TEST_F(DockingStateTest, ImpossibleSavedSizesFallBackToTheDefaults) {
  constexpr auto kProfile = "Impossible";
  constexpr int kMissing = -12345;
  // Zero, a negative size and 2^20 pixels each replace every saved size of every record in turn.
  const int kImpossible[] = {0, -40, 1 << 20};
  const char* kSizeKeys[] = {"MRUFloatCX",    "MRUFloatCY",    "MRUHorzDockCX",
                             "MRUHorzDockCY", "MRUVertDockCX", "MRUVertDockCY"};
  const CSize kDefault(SECControlBar::s_cxDefault, SECControlBar::s_cyDefault);
  for (int impossible : kImpossible) {
    SCOPED_TRACE(impossible);
    Arrange(*this, frame, Dock(AFX_IDW_DOCKBAR_TOP), Dock(AFX_IDW_DOCKBAR_LEFT));
    {
      SECDockState state;
      ASSERT_TRUE(state.GetState(frame));
      state.CleanBarIDLists();
      state.SaveStateToProfile(kProfile);
    }
    int damaged = 0;
    // Records are found by probing sections until one lacks MRUHorzDockCY; kMissing stands for a
    // key that was never written.
    for (int record = 0;; ++record) {
      CString section;
      section.Format("%s-Bar%d", kProfile, record);
      if (Prof().GetProfileInt(section, "MRUHorzDockCY", kMissing) == kMissing) break;
      for (const char* key : kSizeKeys) Prof().WriteProfileInt(section, key, impossible);
      ++damaged;
    }
    ASSERT_GT(damaged, 0);
    Scramble();
    SECDockState state;
    state.LoadStateFromProfile(kProfile);
    ASSERT_TRUE(state.SetState(frame));
    Layout();
    // Across a row, the default thickness; along it, the row's layout decides.
    for (int i = 0; i < kBars; ++i) {
      // Each bar must come back with the default thickness and floating size, whatever impossible
      // value was saved.
      EXPECT_EQ(Bar(i).m_szHorzDock.cy, kDefault.cy) << i;
      EXPECT_EQ(Bar(i).m_szVertDock.cx, kDefault.cx) << i;
      EXPECT_EQ(Bar(i).m_szFloat, kDefault) << i;
    }
    EXPECT_GE(In(&Bar(0)).Height(), sec_dock::kMinRowThickness);
    EXPECT_GE(In(&Bar(2)).Width(), sec_dock::kMinRowThickness);
  }
  // A thickness committed as none keeps a row's thickness.
  Bar(0).CalcDynamicLayout(0, LM_COMMIT | LM_HORZDOCK | LM_LENGTHY);
  EXPECT_EQ(Bar(0).m_szHorzDock.cy, sec_dock::kMinRowThickness);
  Bar(2).CalcDynamicLayout(0, LM_COMMIT | LM_VERTDOCK);
  EXPECT_EQ(Bar(2).m_szVertDock.cx, sec_dock::kMinRowThickness);
}

TEST_F(DockingStateTest, DialogBarKeepsTheTemplateSizeAndItsControlsProportions) {
  SECDialogBar bar;
  // The style lacks WS_VISIBLE, so the bar stays hidden at the frame's origin until shown.
  ASSERT_TRUE(bar.Create(frame, kTemplate, WS_CHILD | CBRS_TOP, 0, kFirstBarId + 20));
  EXPECT_FALSE(bar.IsWindowVisible());
  EXPECT_EQ(afx_test::RectIn(&bar, frame).TopLeft(), CPoint(0, 0));
  // m_sizeDefault is the template's size, and all three remembered sizes start from it.
  const CSize size = bar.m_sizeDefault;
  ASSERT_GT(size.cx, 0);
  EXPECT_EQ(bar.m_szHorzDock, size);
  EXPECT_EQ(bar.m_szVertDock, size);
  EXPECT_EQ(bar.m_szFloat, size);
  CWnd* edit = bar.GetDlgItem(1001);
  ASSERT_NE(edit, nullptr);
  CRect before = afx_test::RectIn(edit, &bar);
  // Doubling the bar's size should double the edit control's left offset and width, within a pixel
  // or two of rounding.
  bar.SetWindowPos(nullptr, 0, 0, size.cx * 2, size.cy * 2, SWP_NOZORDER | SWP_NOACTIVATE);
  CRect after = afx_test::RectIn(edit, &bar);
  EXPECT_NEAR(after.left, before.left * 2, 1);
  EXPECT_NEAR(after.Width(), before.Width() * 2, 2);
  SECControlBarInfo info;
  bar.GetBarInfo(&info);
  // The bar info keeps the template id and the class name, so a saved layout records how to make
  // this bar again.
  EXPECT_EQ(info.m_nResourceID, kTemplate);
  EXPECT_EQ(info.m_strClassName, "SECDialogBar");
  bar.EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  frame->ShowControlBar(&bar, TRUE, FALSE);
  Layout();
  Picture(frame, "dialog_bar");
}

}  // namespace
}  // namespace dock_test
