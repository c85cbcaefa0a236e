#include "controls/list_edit.h"

BEGIN_MESSAGE_MAP(SECListEdit, CEdit)
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void SECListEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_RETURN && !m_pOwner->IsLabelWrap()) {
    m_pOwner->EndLabelEdit(TRUE);
    return;
  }
  if (nChar == VK_ESCAPE) {
    m_pOwner->EndLabelEdit(FALSE);
    return;
  }
  // Tab goes on to the row's next cell, Shift+Tab back, each edited by keys.
  if (nChar == VK_TAB) {
    m_pOwner->EditNextCell(::GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
    return;
  }
  Default();
}
