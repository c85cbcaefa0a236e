// Customisation through the tool bar manager: dragging buttons within and
// between bars and off them, Ctrl-copies, nudges, bars made and emptied
// during customisation, WM_BARNOTIFY, user bar ids and the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/sec_bmp_mgr.h"
#include "framework/sec_custom_tool_bar_info_ex.h"
#include "framework/sec_dock_state.h"
#include "framework/sec_layout_damage.h"
#include "framework/sec_persistent_tree_node.h"
#include "framework/sec_ptn_factory.h"
#include "framework/sec_tool_bar_manager.h"
#include "tool_bar_fixture.h"

using namespace tb_test;

TEST_F(CustomizeTest, DefaultBarsAreMadeWithTheManagersStyles) {
  ASSERT_NE(Bar(kBarId), nullptr);
  ASSERT_NE(Bar(kSecondBarId), nullptr);
  EXPECT_EQ(Ids(Bar(kSecondBarId)), (std::vector<UINT>{kIdOpen, kIdPrint}));
  // Only these three style bits are compared; the bar may carry other style bits besides.
  EXPECT_EQ(Bar(kBarId)->GetBarStyle() & (CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC),
            static_cast<DWORD>(CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC));
  // The bar uses the manager's own bitmap manager, the same pointer, not a copy.
  EXPECT_EQ(Bar(kBarId)->GetBmpMgr(), mgr->GetBmpMgr());
  EXPECT_EQ(mgr->GetBarTypeID(Bar(kBarId)), static_cast<UINT>(SEC_TYPEID_CUSTOMTOOLBAR));
  // The neighbour docks in the same row, after the first bar.
  CRect a = afx_test::RectIn(Bar(kBarId), frame), b = afx_test::RectIn(Bar(kSecondBarId), frame);
  EXPECT_EQ(a.top, b.top);
  EXPECT_GE(b.left, a.right);
  Picture(frame, "customise_mode");
}

TEST_F(CustomizeTest, DraggingMovesAButtonWithinItsBar) {
  SECCustomToolBar* bar = Bar(kBarId);
  DragBy(bar, 0, Onto(bar, 0, bar, 3, 5));
  // From {New, Open, separator, Save}, New is taken out and placed at the end; the bar is still
  // the selected one, and the moved button, now at index 3, is marked selected.
  EXPECT_EQ(Ids(bar), (std::vector<UINT>{kIdOpen, 0, kIdSave, kIdNew}));
  EXPECT_EQ(mgr->GetSelectedBar(), bar);
  EXPECT_TRUE(bar->GetBtn(3)->m_nStyle & SEC_TBBS_SELECTED);
}

TEST_F(CustomizeTest, DraggingMovesAButtonToAnotherBar) {
  SECCustomToolBar* from = Bar(kSecondBarId);
  SECCustomToolBar* to = Bar(kBarId);
  DragBy(from, 1, Onto(from, 1, to, 0, 5));
  // Print leaves the second bar and lands in the first bar after New, and the selection moves to
  // the bar that received it.
  EXPECT_EQ(Ids(to), (std::vector<UINT>{kIdNew, kIdPrint, kIdOpen, 0, kIdSave}));
  EXPECT_EQ(Ids(from), (std::vector<UINT>{kIdOpen}));
  EXPECT_EQ(mgr->GetSelectedBar(), to);
}

TEST_F(CustomizeTest, DropsAboveOrBelowABarMoveTheButton) {
  SECCustomToolBar* from = Bar(kSecondBarId);
  SECCustomToolBar* to = Bar(kBarId);
  CRect src = from->GetBtn(1)->GetRect(), dst = to->GetBtn(0)->GetRect();
  from->ClientToScreen(&src);
  to->ClientToScreen(&dst);
  CRect window;
  to->GetWindowRect(&window);
  // The dragged rectangle ends one pixel inside the bar's window, above its inside area.
  DragBy(from, 1, CSize(dst.left - src.left, window.top + 1 - src.bottom));
  // A drop just inside the bar's window above the button area still lands on the bar: Print goes
  // first, with a new separator after it.
  EXPECT_EQ(Ids(to), (std::vector<UINT>{kIdPrint, 0, kIdNew, kIdOpen, 0, kIdSave}));
  EXPECT_EQ(Ids(from), (std::vector<UINT>{kIdOpen}));  // moved, not copied
}

TEST_F(CustomizeTest, DraggingOffTheBarsDeletesAndCtrlCopiesToANewFloatingBar) {
  SECCustomToolBar* bar = Bar(kBarId);
  CRect frameRect;
  frame->GetWindowRect(&frameRect);
  CPoint at = Centre(bar, 3);
  bar->ClientToScreen(&at);
  // Moves the button's centre to 200 pixels right of and 100 below the frame's bottom-right
  // corner, so it is dropped over no bar at all.
  const CSize off(frameRect.right + 200 - at.x, frameRect.bottom + 100 - at.y);
  // With Ctrl held, dropping off the bars copies the button into a new floating bar with the first
  // user id, and the source bar is unchanged.
  DragBy(bar, 3, off, MK_CONTROL);
  SECCustomToolBar* copy = Bar(kFirstUser);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsFloating());
  EXPECT_EQ(Ids(copy), (std::vector<UINT>{kIdSave}));
  CString title;
  copy->GetWindowText(title);
  EXPECT_STREQ(title, "ToolBar1");
  EXPECT_EQ(Ids(bar), (std::vector<UINT>{kIdNew, kIdOpen, 0, kIdSave}));
  // Without Ctrl the button goes, with the separator before it.
  DragBy(bar, 3, off);
  // Save is removed, and so is the separator at index 2, so no separator is left at the end.
  EXPECT_EQ(Ids(bar), (std::vector<UINT>{kIdNew, kIdOpen}));
  Picture(copy->GetParentFrame(), "customise_copy_floating");
}

TEST_F(CustomizeTest, AnEmptiedCustomisationBarGoesAway) {
  SECCustomToolBar* user = mgr->CreateNewToolBar("Mine");
  ASSERT_NE(user, nullptr);
  user->InsertButton(0, kIdOther, FALSE);
  frame->DockControlBar(user, AFX_IDW_DOCKBAR_BOTTOM);
  Layout();
  // The handle is kept so the window's destruction can be checked without using the bar pointer
  // again.
  const HWND hwnd = user->m_hWnd;
  SECCustomToolBar* to = Bar(kBarId);
  DragBy(user, 0, Onto(user, 0, to, 0, 5));
  EXPECT_EQ(Ids(to), (std::vector<UINT>{kIdNew, kIdOther, kIdOpen, 0, kIdSave}));
  // The empty bar is not gone right after the drop; it goes only once the pending messages have
  // been handled.
  Pump();
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(Bar(kFirstUser), nullptr);
}

TEST_F(CustomizeTest, NudgingAddsOrRemovesSeparators) {
  SECCustomToolBar* bar = Bar(kBarId);
  struct Step {
    const char* name;
    int index;
    int dx;
    std::vector<UINT> after;
  };
  const Step steps[] = {
      {"one pixel: nothing", 1, 1, {kIdNew, kIdOpen, 0, kIdSave}},
      {"right: a separator before it", 1, 3, {kIdNew, 0, kIdOpen, 0, kIdSave}},
      {"left: the separator before it goes", 2, -3, {kIdNew, kIdOpen, 0, kIdSave}},
      {"left without one: a separator after it", 0, -3, {kIdNew, 0, kIdOpen, 0, kIdSave}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Each step works on the order left by the step before; step 3's index 2 is Open in {New, 0,
    // Open, 0, Save}, and step 4's index 0 is New, which has no separator before it.
    DragBy(bar, s.index, CSize(s.dx, 0));
    EXPECT_EQ(Ids(bar), s.after);
    // Lays the bar out again so that the next step's button rectangles match the new order.
    Layout();
  }
}

TEST_F(CustomizeTest, BarEventsReachTheNotifyWindows) {
  frame->barNotes.clear();
  SECCustomToolBar* user = mgr->CreateNewToolBar();
  ASSERT_NE(user, nullptr);
  frame->ShowControlBar(Bar(kBarId), FALSE, FALSE);
  frame->ShowControlBar(Bar(kBarId), TRUE, FALSE);
  user->DestroyWindow();
  Pump();
  // A new bar shows itself as it is made; a destroyed one hides first.
  const std::vector<Sent> expected = {
      {kFirstUser, SECTBEventShown}, {kFirstUser, SECTBEventCreated}, {kBarId, SECTBEventHidden},
      {kBarId, SECTBEventShown},     {kFirstUser, SECTBEventHidden},  {kFirstUser, SECTBEventDestroyed},
  };
  std::vector<Sent> seen;
  // Drops consecutive repeats before comparing, so a change reported twice counts once.
  for (const Sent& s : frame->barNotes)
    if (seen.empty() || !(seen.back() == s)) seen.push_back(s);  // a change may be reported twice
  EXPECT_EQ(seen, expected);
}

TEST_F(CustomizeTest, UserBarsTakeTheFirstFreeId) {
  std::vector<SECCustomToolBar*> made;
  for (int i = 0; i < 4; ++i) made.push_back(mgr->CreateNewToolBar());
  made[2]->DestroyWindow();
  Pump();
  SECCustomToolBar* next = mgr->CreateNewToolBar();
  ASSERT_NE(next, nullptr);
  // Ids kFirstUser to kFirstUser + 3 were given out; destroying the third frees kFirstUser + 2,
  // and that is the lowest free id.
  EXPECT_EQ(static_cast<UINT>(next->GetDlgCtrlID()), kFirstUser + 2);
  CString title;
  next->GetWindowText(title);
  // The title number is the id's offset plus one: kFirstUser + 2 gives "ToolBar3", just as
  // kFirstUser gave "ToolBar1" in the copy test.
  EXPECT_STREQ(title, "ToolBar3");
}

TEST_F(CustomizeTest, GlobalSettingsReachEveryToolBarOnly) {
  SECControlBar other;
  // A plain control bar with tooltips shows that the manager's settings leave bars other than its
  // tool bars alone.
  ASSERT_TRUE(other.Create(frame, "Other", WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, 0, 0xE812));
  mgr->SetToolTips(FALSE);
  EXPECT_FALSE(Bar(kBarId)->GetBarStyle() & CBRS_TOOLTIPS);
  EXPECT_FALSE(Bar(kSecondBarId)->GetBarStyle() & CBRS_TOOLTIPS);
  EXPECT_TRUE(other.GetBarStyle() & CBRS_TOOLTIPS);
  mgr->SetCoolLook(TRUE);
  EXPECT_EQ(Bar(kBarId)->GetExBarStyle() & SEC_COOLLOOK_BITS, static_cast<DWORD>(SEC_COOLLOOK_BITS));
  mgr->SetLargeButtons(TRUE);
  EXPECT_FALSE(mgr->GetBmpMgr()->IsSmallMode());
  // Switching to large buttons widens existing buttons at once, from the large bitmap width.
  EXPECT_EQ(Bar(kBarId)->GetBtn(0)->m_cx, mgr->GetBmpMgr()->GetLargeSize().cx + 7);
  Layout();
  Picture(frame, "large_cool_customise");
  other.DestroyWindow();
}

TEST_F(CustomizeTest, SettingsGoToAndComeFromTheProfile) {
  // A section that does not exist gives the defaults: tooltips on, cool look off, small buttons.
  mgr->LoadStateFromProfile("Missing");
  EXPECT_TRUE(mgr->IsToolTips());
  EXPECT_FALSE(mgr->IsCoolLook());
  EXPECT_FALSE(mgr->IsLargeButtons());
  mgr->SetToolTips(FALSE);
  mgr->SetCoolLook(TRUE);
  mgr->SaveStateToProfile("Saved");
  SECToolBarManager other(frame);
  // A second manager reads back what the first saved, so the settings come from the profile and
  // not from shared state.
  other.LoadStateFromProfile("Saved");
  EXPECT_FALSE(other.IsToolTips());
  EXPECT_TRUE(other.IsCoolLook());
  EXPECT_FALSE(other.IsLargeButtons());
  for (SECCustomToolBar* bar : mgr->GetToolBars()) bar->SetManager(mgr);  // `other` attached them
}

TEST_F(CustomizeTest, TheButtonListTravelsThroughTheBarRecord) {
  SECCustomToolBar* bar = Bar(kBarId);
  SECControlBarInfo info;
  bar->GetBarInfoEx(&info);
  auto* ex = dynamic_cast<SECCustomToolBarInfoEx*>(info.m_pBarInfoEx);
  ASSERT_NE(ex, nullptr);
  EXPECT_STREQ(ex->m_strTitle, "Standard");
  ex->SaveStateToProfile("Layout-Bar0");
  SECCustomToolBarInfoEx loaded;
  ASSERT_TRUE(loaded.LoadStateFromProfile("Layout-Bar0", nullptr));
  EXPECT_STREQ(loaded.m_strTitle, "Standard");
  // The four entries are New, Open, the separator and Save.
  ASSERT_EQ(loaded.m_btnInfo.size(), 4u);
  loaded.m_btnInfo.erase(loaded.m_btnInfo.begin());
  loaded.m_strTitle = "Renamed";
  // The record is replaced by an edited copy that lacks New and has a new title; the old record is
  // freed by hand once its pointer has been replaced.
  info.m_pBarInfoEx = new SECCustomToolBarInfoEx(loaded);
  delete ex;
  bar->SetBarInfoEx(&info, frame);
  EXPECT_EQ(Ids(bar), (std::vector<UINT>{kIdOpen, 0, kIdSave}));
  CString title;
  bar->GetWindowText(title);
  EXPECT_STREQ(title, "Renamed");
}

TEST_F(CustomizeTest, ASavedLayoutBringsBackABarsCustomisedButtons) {
  constexpr auto kProfile = "Layout";
  SECCustomToolBar* bar = Bar(kBarId);
  CRect frameRect;
  frame->GetWindowRect(&frameRect);
  CPoint at = Centre(bar, 3);
  bar->ClientToScreen(&at);
  // Dragging Save off the bars deletes it along with the separator before it, leaving the
  // customised list {New, Open}.
  DragBy(bar, 3, CSize(frameRect.right + 200 - at.x, frameRect.bottom + 100 - at.y));
  const std::vector<UINT> customised = Ids(bar);
  ASSERT_EQ(customised, (std::vector<UINT>{kIdNew, kIdOpen}));
  SECDockState saved(mgr);
  ASSERT_TRUE(saved.GetState(frame));
  saved.SaveStateToProfile(kProfile);

  // Resetting the bar to its resource buttons ensures that the equality below can only come from
  // the saved layout.
  ASSERT_TRUE(bar->LoadToolBar(kToolBarRes));  // back to the resource's buttons
  ASSERT_NE(Ids(bar), customised);
  SECDockState loaded(mgr);
  loaded.LoadStateFromProfile(kProfile);
  // SetState must give the bar its saved customised buttons, not leave the resource list in place.
  ASSERT_TRUE(loaded.SetState(frame));
  EXPECT_EQ(Ids(bar), customised);
}

// A built-in bar emptied in Customize saves a list of no bytes; in a profile
// that keeps bytes (the registry) it is sound, and the bar comes back empty.
TEST_F(CustomizeTest, AnEmptiedBarsListComesBackEmptyAndIsNoDamage) {
  CWinApp* app = AfxGetApp();
  app->SetRegistryKey("CustomizeTest");
  struct KeyReset {
    CWinApp* app;
    ~KeyReset() { app->SetRegistryKey(static_cast<LPCSTR>(nullptr)); }
  } reset{app};
  SECCustomToolBar* bar = Bar(kBarId);
  SECControlBarInfo info;
  bar->GetBarInfoEx(&info);
  auto* ex = dynamic_cast<SECCustomToolBarInfoEx*>(info.m_pBarInfoEx);
  ASSERT_NE(ex, nullptr);
  ex->m_btnInfo.clear();
  ASSERT_TRUE(ex->SaveStateToProfile("Emptied"));
  // Takes any pending damage report first, so the check below sees only what this load reports.
  SECTakeLayoutDamage();
  SECCustomToolBarInfoEx loaded;
  EXPECT_TRUE(loaded.LoadStateFromProfile("Emptied", nullptr));
  EXPECT_EQ(static_cast<const char*>(SECTakeLayoutDamage()), std::string());
  EXPECT_TRUE(loaded.m_btnInfo.empty());
  info.m_pBarInfoEx = new SECCustomToolBarInfoEx(loaded);
  delete ex;
  bar->SetBarInfoEx(&info, frame);
  // The bar is left with no buttons at all, rather than falling back to its defaults.
  EXPECT_EQ(Ids(bar), std::vector<UINT>{});
}

TEST(ButtonsRecordTest, RoundTripsAndRefusesDamagedRecords) {
  const SECBtnInfoArray buttons = {{0xE100, {}}, {0, {}}, {0x12345678, {1, 2, 3}}};
  const std::vector<BYTE> blob = SECEncodeButtons(buttons);
  constexpr size_t kRecordHeader = 5;
  // Each record has a 5-byte header, a 4-byte id and then a length byte (see longRecord below),
  // followed by its data; three headers plus three data bytes make 18 bytes.
  EXPECT_EQ(blob.size(), 3 * kRecordHeader + 3);
  SECBtnInfoArray back;
  ASSERT_TRUE(SECDecodeButtons(blob.data(), blob.size(), back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].nID, 0x12345678u);
  EXPECT_EQ(back[2].data, (std::vector<BYTE>{1, 2, 3}));
  struct Case {
    const char* name;
    size_t keep;
    size_t read;
  };
  // A 7-byte input holds the first record whole and cuts the second inside its header; 17 bytes
  // holds two records and cuts the third's 3 data bytes short by one.
  const Case cases[] = {
      {"header cut", kRecordHeader + 2, 1},
      {"data cut", blob.size() - 1, 2},
      {"empty", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SECBtnInfoArray part;
    // Only the empty input counts as a success, and a cut input still keeps the records read
    // before the cut.
    EXPECT_EQ(SECDecodeButtons(blob.data(), c.keep, part), c.keep == 0);
    EXPECT_EQ(part.size(), c.read);
  }
  // Zero bytes decode as records with id 0 and no data; one record more than the cap makes
  // decoding stop at the cap and report failure.
  std::vector<BYTE> many((kSECMaxSavedButtons + 1) * kRecordHeader, 0);
  SECBtnInfoArray capped;
  EXPECT_FALSE(SECDecodeButtons(many.data(), many.size(), capped));
  EXPECT_EQ(capped.size(), static_cast<size_t>(kSECMaxSavedButtons));
}

// A damaged "Buttons" value of a saved layout, in the profile and in a
// setting tree: the bar keeps its default buttons, the damage is told, and
// the next save writes the default buttons again, not the damage.
TEST_F(CustomizeTest, ADamagedButtonListLeavesTheBarItsDefaultButtonsAndIsTold) {
  constexpr auto kProfile = "Layout";
  constexpr size_t kRecordHeader = 5;
  constexpr UINT kUnknownId = 0x7FFF0000;
  SECCustomToolBar* bar = Bar(kBarId);
  const std::vector<UINT> defaults = Ids(bar);
  // The list a customised bar saves: its buttons in another order.
  const std::vector<UINT> customised = {kIdSave, 0, kIdOpen, kIdNew};
  ASSERT_NE(customised, defaults);
  SECBtnInfoArray saved;
  for (UINT id : customised) saved.push_back({id, {}});
  const std::vector<BYTE> whole = SECEncodeButtons(saved);
  // The encoded default list is what identifies the bar's record among all saved records, in both
  // the profile and the tree.
  const std::vector<BYTE> defaultsBlob = [&] {
    SECBtnInfoArray d;
    for (UINT id : defaults) d.push_back({id, {}});
    return SECEncodeButtons(d);
  }();
  SECBtnInfoArray strangers;
  for (UINT i = 0; i < 5; ++i) strangers.push_back({kUnknownId + i, {}});
  // A header whose length byte is 255, followed by only 3 data bytes.
  std::vector<BYTE> longRecord = {BYTE(kIdNew), 0, 0, 0, 255, 1, 2, 3};

  // Legend: the damaged value (none: the value is gone); whether it is
  // still applied; whether the damage is told.
  enum class Value { kGiven, kGone };
  struct Case {
    const char* name;
    std::vector<BYTE> value;
    bool applied, told;
    Value given = Value::kGiven;
  };
  const Case cases[] = {
      {"whole", whole, true, false},
      {"first 3 bytes", std::vector<BYTE>(whole.begin(), whole.begin() + 3), false, true},
      {"2 whole records + 2 bytes", std::vector<BYTE>(whole.begin(), whole.begin() + 2 * kRecordHeader + 2),
       false, true},
      {"a record claiming 255 data bytes", longRecord, false, true},
      {"5 records with unknown ids", SECEncodeButtons(strangers), false, true},
      {"no list", {}, false, false, Value::kGone},
  };

  CWinApp* app = AfxGetApp();
  auto factory = std::make_shared<SECPTNFactory>();
  SECPersistentTreeNode* root = factory->CreateNode("Root", nullptr);
  for (const char* form : {"profile", "tree"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(form) + ": " + c.name);
      SECDockState state(mgr);
      // Each case starts again from the resource buttons, so that nothing from the previous case
      // carries over.
      ASSERT_TRUE(bar->LoadToolBar(kToolBarRes));
      ASSERT_EQ(Ids(bar), defaults);
      ASSERT_TRUE(state.GetState(frame));
      // The bar's record, with the value damaged.
      SECPersistentTreeNode* barNode = nullptr;
      CString section;
      if (std::string(form) == "profile") {
        state.SaveStateToProfile(kProfile);
        // Record sections are named "Layout-BarN"; the bar's section is the one whose "Buttons"
        // value equals the default list.
        for (int n = 0; n < state.RecordCount() && section.IsEmpty(); ++n) {
          CString s;
          s.Format("%s-Bar%d", kProfile, n);
          BYTE* data = nullptr;
          UINT size = 0;
          if (app->GetProfileBinary(s, kSECButtonsKey, &data, &size) && size == defaultsBlob.size() &&
              std::equal(defaultsBlob.begin(), defaultsBlob.end(), data))
            section = s;
          delete[] data;
        }
        ASSERT_FALSE(section.IsEmpty());
        std::vector<BYTE> value = c.value;
        // Writing a null string removes the entry, which gives the "no list" case.
        if (c.given == Value::kGone)
          app->WriteProfileString(section, kSECButtonsKey, nullptr);
        else
          app->WriteProfileBinary(section, kSECButtonsKey, value.data(), static_cast<UINT>(value.size()));
      } else {
        // A new factory and root for each case make the tree hold only this save.
        factory = std::make_shared<SECPTNFactory>();
        root = factory->CreateNode("Root", nullptr);
        ASSERT_TRUE(state.SaveStateToTree(*factory, root));
        SECPersistentTreeNode* dock = root->FindChild("DockState");
        ASSERT_NE(dock, nullptr);
        // Records are children "Bar-N" of DockState, and the button list sits in each record's
        // "ToolBarInfoEx" child.
        for (int n = 0; n < state.RecordCount() && !barNode; ++n) {
          CString name;
          name.Format("Bar-%d", n);
          SECPersistentTreeNode* child = dock->FindChild(name);
          SECPersistentTreeNode* ex = child ? child->FindChild("ToolBarInfoEx") : nullptr;
          BYTE* data = nullptr;
          UINT size = 0;
          if (ex && ex->GetKeyBinary(kSECButtonsKey, &data, &size) == 0 && size == defaultsBlob.size() &&
              std::equal(defaultsBlob.begin(), defaultsBlob.end(), data))
            barNode = ex;
          delete[] data;
        }
        ASSERT_NE(barNode, nullptr);
        if (c.given == Value::kGone)
          barNode->RemoveKey(kSECButtonsKey);
        else
          barNode->SetKeyBinary(kSECButtonsKey, c.value.data(), static_cast<UINT>(c.value.size()));
      }

      // Takes the damage left over from earlier cases, so the check after this load sees only this
      // load's report.
      SECTakeLayoutDamage();
      SECDockState loaded(mgr);
      if (std::string(form) == "profile")
        loaded.LoadStateFromProfile(kProfile);
      else
        ASSERT_TRUE(loaded.LoadStateFromTree(root));
      ASSERT_TRUE(loaded.SetState(frame));
      EXPECT_EQ(Ids(bar), c.applied ? customised : defaults);
      const std::string told = static_cast<const char*>(SECTakeLayoutDamage());
      if (!c.told) {
        EXPECT_EQ(told, "");
      } else {
        // The report names the "Buttons" value and, for the profile, also the section it was read
        // from.
        EXPECT_NE(told.find("\"Buttons\""), std::string::npos) << told;
        if (!section.IsEmpty()) {
          EXPECT_NE(told.find(static_cast<const char*>(section)), std::string::npos) << told;
        }
      }

      // The next save writes what the bar shows.
      SECDockState again(mgr);
      ASSERT_TRUE(again.GetState(frame));
      again.SaveStateToProfile(kProfile);
      // Only the profile form is checked here; a damaged list must not be written back, so the
      // defaults are saved in its place.
      if (!section.IsEmpty()) {
        BYTE* data = nullptr;
        UINT size = 0;
        ASSERT_TRUE(app->GetProfileBinary(section, kSECButtonsKey, &data, &size));
        const std::vector<BYTE> written(data, data + size);
        delete[] data;
        EXPECT_EQ(written, c.applied ? whole : defaultsBlob);
      }
    }
  }
}
