/*
 * Picks one margin mark from a line's state and draws its bitmap with SRCAND from a memory device
 * context that is loaded on the first draw. Load makes one device context per bitmap and keeps the
 * bitmap each one replaced, so the destructor can select it back before deleting the context.
 */
#include "editor/view/marginmarks.h"

namespace {
// Legend: the bitmap of each mark, in the order of MarginMark after kNone.
constexpr UINT kMarginMarkBitmaps[] = {IDB_EXEC_LINE, IDB_BREAKPOINT, IDB_BREAKPOINT_EXEC, IDB_MESSAGE_LINE};
}  // namespace

MarginMark MarginMarkOf(bool message, bool breakpoint, bool execution) {
  if (message) return MarginMark::kMessage;
  // Both flags are tested before either alone, so a line with both gets the combined mark.
  if (breakpoint && execution) return MarginMark::kBreakpointExecution;
  if (breakpoint) return MarginMark::kBreakpoint;
  if (execution) return MarginMark::kExecution;
  return MarginMark::kNone;
}

MarginMarks::MarginMarks() = default;

void MarginMarks::Load() {
  m_loaded = true;
  for (int i = 0; i < kMarks; ++i) {
    m_dcs[i].CreateCompatibleDC(nullptr);
    if (m_bitmaps[i].LoadBitmap(kMarginMarkBitmaps[i]))
      m_oldBitmaps[i] = m_dcs[i].SelectObject(&m_bitmaps[i]);
  }
}

MarginMarks::~MarginMarks() {
  if (!m_loaded) return;
  for (int i = 0; i < kMarks; ++i) {
    // The bitmap first selected into the context goes back in before the context is deleted.
    if (m_oldBitmaps[i] != nullptr) m_dcs[i].SelectObject(m_oldBitmaps[i]);
    m_dcs[i].DeleteDC();
  }
}

void MarginMarks::Draw(CDC* dc, const CRect& rect, MarginMark mark) {
  if (mark == MarginMark::kNone) return;
  if (!m_loaded) Load();
  // kNone has no bitmap, so the index is the mark minus one: kExecution (1) uses m_dcs[0] and
  // kMessage (4) uses m_dcs[3].
  CDC& source = m_dcs[static_cast<int>(mark) - 1];
  dc->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &source, 0, 0, SRCAND);
}
