// Fly-by prompts of control bars: the status bar shows the prompt of the
// tool the pointer rests on, and the idle message once it has left.
#include <cstdlib>

#include "platform/afx/controlbar.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/ui.h"

namespace {

// Timers of the bar: the rest before a prompt shows, and the look for a
// pointer that left while a prompt is up.
constexpr UINT kFlyByWait = 0xE000, kFlyByCheck = 0xE001;
constexpr UINT kFlyByWaitMs = 300, kFlyByCheckMs = 200;

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

bool IsButtonMessage(UINT m) { return m != WM_MOUSEMOVE && m != WM_NCMOUSEMOVE && IsMouseMessage(m); }

// The tool of `bar` under a client point; its tip text, when the hit test
// made one, is freed.
INT_PTR ToolAt(const CControlBar& bar, CPoint point) {
  TOOLINFO ti{};
  ti.cbSize = sizeof ti;
  const INT_PTR hit = bar.OnToolHitTest(point, &ti);
  if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(ti.lpszText))
    std::free(ti.lpszText);
  return hit;
}

// The tool under the pointer now, while the pointer is on this bar and its
// window takes input; -1 otherwise.
INT_PTR FlyByToolNow(const CControlBar& bar) {
  CPoint point;
  ::GetCursorPos(&point);
  const HWND under = ::WindowFromPoint(point);
  if (!under || (under != bar.m_hWnd && !::IsChild(bar.m_hWnd, under))) return -1;
  const HWND root = ::GetAncestor(bar.m_hWnd, GA_ROOT);
  if (!root || !::IsWindowEnabled(root)) return -1;
  bar.ScreenToClient(&point);
  return ToolAt(bar, point);
}

}  // namespace

BOOL CControlBar::SetStatusText(INT_PTR nHit) {
  CWnd* owner = GetOwner();
  if (!owner) return FALSE;
  if (nHit == -1) {
    KillTimer(kFlyByWait);
    if (!(m_nStateFlags & statusSet)) return FALSE;
    owner->SendMessage(WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    m_nStateFlags &= ~statusSet;
    KillTimer(kFlyByCheck);
    return TRUE;
  }
  owner->SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(nHit));
  m_nStateFlags |= statusSet;
  SetTimer(kFlyByCheck, kFlyByCheckMs, nullptr);
  return TRUE;
}

void CControlBar::ResetTimer(UINT nEvent, UINT nTime) {
  KillTimer(kFlyByWait);
  KillTimer(kFlyByCheck);
  SetTimer(nEvent, nTime, nullptr);
}

void CControlBar::FlyByMouse(const MSG& msg) {
  if (!(m_dwStyle & CBRS_FLYBY) || !m_hWnd || !IsMouseMessage(msg.message)) return;
  if (msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd)) return;
  CPoint point(msg.pt);
  ScreenToClient(&point);
  const INT_PTR hit = ToolAt(*this, point);
  if (hit < 0 || IsButtonMessage(msg.message)) {
    // A press or release runs the tool's own prompts; resting again shows the fly-by one.
    SetStatusText(-1);
    m_nFlyByHit = IsButtonMessage(msg.message) ? -1 : hit;
    return;
  }
  if (m_nStateFlags & statusSet) {
    if (hit != m_nFlyByHit) SetStatusText(hit);
  } else if (hit != m_nFlyByHit) {
    ResetTimer(kFlyByWait, kFlyByWaitMs);
  }
  m_nFlyByHit = hit;
}

void CControlBar::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kFlyByWait && nIDEvent != kFlyByCheck) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  if (::GetKeyState(VK_LBUTTON) < 0) return;
  const INT_PTR hit = FlyByToolNow(*this);
  if (nIDEvent == kFlyByWait) {
    KillTimer(kFlyByWait);
    if (hit >= 0) SetStatusText(hit);
  } else if (hit < 0) {
    SetStatusText(-1);
  } else if (hit != m_nFlyByHit) {
    SetStatusText(hit);
  }
  m_nFlyByHit = hit;
}
