/*
 * Saves and restores a tool bar's title and button list in three stores: an archive, the
 * application profile and a persistent tree. The profile and tree paths pack the buttons into one
 * blob with SECEncodeButtons and unpack it with SECDecodeButtons. Serialize instead writes the
 * same fields one by one after a count. Each load path sets m_strFrom to the section or node name
 * before damage can be reported, so NoteDamaged can name where a bad list came from. On damage the
 * list is left empty and the load returns FALSE.
 */
#include "framework/sec_custom_tool_bar_info_ex.h"

#include "framework/sec_layout_damage.h"
#include "framework/sec_persistent_tree_node.h"
#include "framework/sec_ptn_factory.h"
#include "platform/afx/archive.h"
#include "platform/afx/winapp.h"
#include "platform/sys/profile_entry.h"

IMPLEMENT_DYNCREATE(SECCustomToolBarInfoEx, SECControlBarInfoEx)

namespace {
// Bytes of each record before its data: four of id, one of length.
constexpr size_t kSECBtnRecordHeader = 5;
// A WORD count equal to this marker means the real count follows as a DWORD; smaller counts are
// stored in the WORD alone.
constexpr WORD kSECArchiveBigCount = 0xFFFF;
constexpr char kSECInfoExNode[] = "ToolBarInfoEx";
constexpr char kSECTitleKey[] = "Title";
}  // namespace

std::vector<BYTE> SECEncodeButtons(const SECBtnInfoArray& buttons) {
  std::vector<BYTE> out;
  for (const SECBtnInfo& b : buttons) {
    // The id goes low byte first; e.g. 0x00001234 is written as 34 12 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(b.nID >> (8 * i)));
    // Data longer than 255 bytes is cut to 255 so its length fits in the single length byte; the
    // cut bytes are not saved.
    const size_t n = std::min(b.data.size(), kSECMaxButtonData);
    out.push_back(static_cast<BYTE>(n));
    out.insert(out.end(), b.data.begin(), b.data.begin() + n);
  }
  return out;
}

BOOL SECDecodeButtons(const BYTE* data, size_t size, SECBtnInfoArray& buttons) {
  buttons.clear();
  size_t at = 0;
  while (at < size) {
    // A tail shorter than a header, or a list already holding kSECMaxSavedButtons, ends decoding
    // with FALSE; e.g. 3 leftover bytes fail here.
    if (size - at < kSECBtnRecordHeader || static_cast<int>(buttons.size()) >= kSECMaxSavedButtons)
      return FALSE;
    SECBtnInfo info;
    info.nID = static_cast<UINT>(data[at]) | (static_cast<UINT>(data[at + 1]) << 8) |
               (static_cast<UINT>(data[at + 2]) << 16) | (static_cast<UINT>(data[at + 3]) << 24);
    const size_t n = data[at + 4];
    at += kSECBtnRecordHeader;
    // The length byte may claim more bytes than remain: with size 7 and n 4, five header bytes
    // leave 2, so this returns FALSE.
    if (size - at < n) return FALSE;
    info.data.assign(data + at, data + at + n);
    at += n;
    buttons.push_back(std::move(info));
  }
  return TRUE;
}

void SECCustomToolBarInfoEx::Serialize(CArchive& ar, SECDockState* pDockState) {
  if (ar.IsStoring()) {
    ar << m_strTitle;
    const DWORD count = static_cast<DWORD>(m_btnInfo.size());
    // E.g. 3 buttons are stored as WORD 3, while 65535 or more are stored as 0xFFFF followed by
    // the DWORD count.
    if (count < kSECArchiveBigCount) {
      ar << static_cast<WORD>(count);
    } else {
      ar << kSECArchiveBigCount << count;
    }
    for (const SECBtnInfo& b : m_btnInfo) {
      const size_t n = std::min(b.data.size(), kSECMaxButtonData);
      ar << static_cast<DWORD>(b.nID) << static_cast<BYTE>(n);
      // Zero-length data writes nothing after its length byte.
      if (n) ar.Write(b.data.data(), static_cast<UINT>(n));
    }
    return;
  }
  ar >> m_strTitle;
  WORD small = 0;
  ar >> small;
  DWORD count = small;
  // This mirrors the storing side: the marker WORD means the real count follows as a DWORD.
  if (small == kSECArchiveBigCount) ar >> count;
  // The count is checked before any button is read, so an oversized count throws here with
  // m_btnInfo untouched, although m_strTitle has already been replaced.
  if (count > static_cast<DWORD>(kSECMaxSavedButtons)) AfxThrowArchiveException(CArchiveException::badIndex);
  m_btnInfo.clear();
  for (DWORD i = 0; i < count; ++i) {
    SECBtnInfo b;
    DWORD id = 0;
    BYTE n = 0;
    ar >> id >> n;
    b.nID = id;
    b.data.resize(n);
    // A short read throws endOfFile; the buttons read before it stay in m_btnInfo.
    if (n && ar.Read(b.data.data(), n) != n) AfxThrowArchiveException(CArchiveException::endOfFile);
    m_btnInfo.push_back(std::move(b));
  }
}

BOOL SECCustomToolBarInfoEx::SaveStateToProfile(LPCSTR lpszSection) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  // An empty title is not written, so whatever Title the section already holds is left as it is.
  if (!m_strTitle.IsEmpty()) app->WriteProfileString(lpszSection, kSECTitleKey, m_strTitle);
  std::vector<BYTE> blob = SECEncodeButtons(m_btnInfo);
  return app->WriteProfileBinary(lpszSection, kSECButtonsKey, blob.data(), static_cast<UINT>(blob.size()));
}

BOOL SECCustomToolBarInfoEx::LoadStateFromProfile(LPCSTR lpszSection, SECDockState* pDockState) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  // The title falls back to empty when the section has none, so no title from an earlier load
  // survives.
  m_strTitle = app->GetProfileString(lpszSection, kSECTitleKey, "");
  m_btnInfo.clear();
  BYTE* data = nullptr;
  UINT size = 0;
  // No list (an empty one in a text profile reads so too): the bar keeps
  // its own buttons.
  if (!app->GetProfileBinary(lpszSection, kSECButtonsKey, &data, &size)) {
    m_strFrom = lpszSection;
    // A list of another kind (a number, a text) is damaged, not missing.
    const plat::ProfileEntryKind kind = plat::KindOfProfileEntry(lpszSection, kSECButtonsKey);
    // Damage is reported only in typed profiles, where an entry's kind can be told apart;
    // otherwise a failed binary read counts as no list.
    if (kind != plat::ProfileEntryKind::kNone && plat::KindsOfProfile() == plat::ProfileKinds::kTyped)
      return NoteDamaged();
    return FALSE;
  }
  // Takes ownership of the buffer GetProfileBinary handed back, so it is freed when the function
  // returns.
  std::unique_ptr<BYTE[]> own(data);
  // A list of no bytes is a bar emptied in Customize: no buttons.
  return TakeDecodedButtons(data, size, lpszSection);
}

BOOL SECCustomToolBarInfoEx::SaveStateToTree(SECPTNFactory& factory, SECPersistentTreeNode* pNode) {
  if (!pNode) return FALSE;
  SECPersistentTreeNode* node = factory.CreateNode(kSECInfoExNode, pNode);
  if (!node) return FALSE;
  node->SetKeyString(kSECTitleKey, m_strTitle);
  std::vector<BYTE> blob = SECEncodeButtons(m_btnInfo);
  node->SetKeyBinary(kSECButtonsKey, blob.data(), static_cast<UINT>(blob.size()));
  return TRUE;
}

BOOL SECCustomToolBarInfoEx::LoadStateFromTree(SECPersistentTreeNode* pNode) {
  if (!pNode) return FALSE;
  SECPersistentTreeNode* node = pNode->FindChild(kSECInfoExNode);
  m_btnInfo.clear();
  // This is set before any return so that NoteDamaged below names the parent node.
  m_strFrom = pNode->GetName();
  // No list: the bar keeps its own buttons.
  if (!node) return FALSE;
  node->GetKeyString(kSECTitleKey, m_strTitle, "");
  BYTE* data = nullptr;
  UINT size = 0;
  const DWORD code = node->GetKeyBinary(kSECButtonsKey, &data, &size);
  if (code == SECPersistentTreeNode::ptnFailed) return TRUE;  // an empty list
  if (code == SECPersistentTreeNode::ptnKeyMissing) return FALSE;
  // Any other nonzero code is treated as damage: the list is emptied and noted.
  if (code != 0) return NoteDamaged();
  std::unique_ptr<BYTE[]> own(data);
  return TakeDecodedButtons(data, size, pNode->GetName());
}

// A list that does not decode is no list: the bar keeps its own buttons,
// and the person is told.
BOOL SECCustomToolBarInfoEx::TakeDecodedButtons(const BYTE* data, size_t size, LPCSTR where) {
  m_strFrom = where;
  // On FALSE, SECDecodeButtons leaves the records read so far in m_btnInfo; NoteDamaged then
  // clears them so a partial list is never used.
  if (SECDecodeButtons(data, size, m_btnInfo)) return TRUE;
  return NoteDamaged();
}

BOOL SECCustomToolBarInfoEx::NoteDamaged() {
  m_btnInfo.clear();
  // The caller must set m_strFrom first; otherwise the note names the previous load's source.
  SECNoteLayoutDamage(m_strFrom, kSECButtonsKey);
  return FALSE;
}
