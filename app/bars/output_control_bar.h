// COutputControlBar: the docking bar with the tabbed Build and Debug panes.
#pragma once

#include <string>

#include "app/bars/text_display.h"
#include "controls/sec_tab_wnd.h"
#include "framework/sec_control_bar.h"

// Tabs of the output bar.
constexpr int kOutputTabBuild = 0;
constexpr int kOutputTabDebug = 1;

class COutputControlBar : public SECControlBar {
  DECLARE_DYNAMIC(COutputControlBar)
 public:
  COutputControlBar();
  ~COutputControlBar() override;

  // Brings a pane to the front; the keys stay where they are.
  void SelectTab(int index);
  // Brings a pane to the front with the keys in it.
  void FocusPane(int index);
  // Another process's output: complete lines go to the Build pane; a piece
  // without a final line feed waits for the rest of its line, as long as
  // it is shorter than a row, and shows as an open line once the output
  // pauses for kPendingShowMs.
  void AppendBuildText(const char* text);
  // The IDE's own lines (one final line feed is the last line's end): they
  // start on a line of their own, after a piece still waiting.
  void AppendBuildLines(const char* text);
  // The output has ended (the tool, the program or the session): a piece
  // still waiting shows as a line of its own.
  void EndBuildOutput();
  void AppendDebugText(const char* text);
  void ScrollBuildToEnd();
  void ScrollDebugToEnd();
  void ClearBuild();

  // How long output pauses before a waiting piece shows.
  static constexpr UINT kPendingShowMs = 200;

  CTextDisplay& GetBuildPane() { return m_wndBuild; }
  CTextDisplay& GetDebugPane() { return m_wndDebug; }
  SECTabWnd& GetTabWnd() { return m_wndTabs; }
  const std::string& GetPendingBuildText() const { return m_pendingBuild; }

  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnSize(UINT nType, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnTimer(UINT_PTR nIDEvent);

 protected:
  SECTabWnd m_wndTabs;
  CTextDisplay m_wndBuild;
  CTextDisplay m_wndDebug;
  std::string m_pendingBuild;

 private:
  void ShowPendingBuildText();

  DECLARE_MESSAGE_MAP()
};
