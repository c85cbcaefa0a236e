/*
 * CDocument holds a document's data, title and path and the list of views that show it, and it
 * drives loading, saving and closing. Views join through AddView and leave through RemoveView, and
 * each change renumbers the frames' titles; when the last view leaves, an auto-delete document
 * closes itself. Loading reads the file through a CArchive into Serialize. Saving serializes into
 * memory first and then replaces the file whole. A save passes through SaveModified, DoFileSave,
 * DoSave and OnSaveDocument, and commands not handled here go on to the document's template.
 */
#include "platform/afx/document.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/afx/afxstrings.h"
#include "platform/afx/archive.h"
#include "platform/afx/cmdui.h"
#include "platform/afx/doctemplate.h"
#include "platform/afx/framewnd.h"
#include "platform/afx/view.h"
#include "platform/afx/winapp.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/cfile.h"
#include "platform/sys/errno_map.h"
#include "platform/sys/file.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Views still pointing here are detached; the template forgets us.
  for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
    static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
  m_viewList.RemoveAll();
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  // Every frame that shows the document rebuilds its title through UpdateFrameCounts.
  UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU) {
  std::string full = plat::AbsolutePath(lpszPathName ? lpszPathName : "");
  m_strPathName = full.c_str();
  // The title follows the stored path, so a document saved under a new path is retitled too.
  SetTitle(plat::FileNamePart(full).c_str());
  if (bAddToMRU && AfxGetApp()) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }

CView* CDocument::GetNextView(POSITION& rPosition) const {
  return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::AddView(CView* pView) {
  // A null view, or one already listed, changes nothing and sends no notification.
  if (!pView || m_viewList.Find(pView)) return;
  m_viewList.AddTail(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
  POSITION pos = m_viewList.Find(pView);
  if (!pos) return;
  m_viewList.RemoveAt(pos);
  pView->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  // Losing its last view closes an auto-delete document, which deletes it; the document must not
  // be touched after this call in that case.
  if (m_viewList.IsEmpty() && m_bAutoDelete) {
    OnCloseDocument();
    return;
  }
  UpdateFrameCounts();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CView* view = GetNextView(pos);
    // The sender is skipped because it already shows the change; a null sender updates every view.
    if (view != pSender) view->OnUpdate(pSender, lHint, pHint);
  }
}

void CDocument::UpdateFrameCounts() {
  // Frames showing this document are numbered when there are several.
  std::vector<CFrameWnd*> frames;
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CView* view = GetNextView(pos);
    // Views without a window have no frame to number yet.
    if (!view->m_hWnd) continue;
    CFrameWnd* frame = view->GetParentFrame();
    if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
  }
  int n = 1;
  for (CFrameWnd* frame : frames) {
    // With one frame, m_nWindow is 0; with three frames they get 1, 2 and 3 in view-list order.
    frame->m_nWindow = frames.size() > 1 ? n++ : 0;
    frame->OnUpdateFrameTitle(TRUE);
  }
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
  CFile file;
  CFileException error;
  if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }
  DeleteContents();
  SetModifiedFlag(TRUE);  // modified while the contents are only half there
  try {
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = this;
    Serialize(ar);
    ar.Close();
  } catch (CException* e) {
    // After a failed read the file is abandoned and the half-read contents are cleared, and the
    // modified flag stays set.
    file.Abort();
    DeleteContents();
    ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    e->Delete();
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

namespace {
// A CFile that collects what is written, so the file is replaced whole.
class MemoryOutFile : public CFile {
 public:
  // Each write appends, so data collects the archive's whole output in order.
  void Write(const void* p, UINT n) override { data.append(static_cast<const char*>(p), n); }
  std::string data;
};
}  // namespace

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName) {
  MemoryOutFile out;
  try {
    CArchive ar(&out, CArchive::store);
    ar.m_pDocument = this;
    Serialize(ar);
    ar.Close();
  } catch (CException* e) {
    ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    e->Delete();
    return FALSE;
  }
  const std::string path = lpszPathName ? lpszPathName : "";
  int code = 0;
  // The file is replaced only after Serialize has finished without throwing, so a throw leaves the
  // file on disk as it was.
  if (!plat::ReplaceFileAtomically(path, out.data, nullptr, &code)) {
    // The platform error code becomes the last error, which CFileException maps to a cause and a
    // message.
    plat::SetLastErrorForPath(code, path);
    LONG os = LONG(GetLastError());
    CFileException error(CFileException::OsErrorToException(os), os, lpszPathName);
    ReportSaveLoadException(lpszPathName, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

// A failed save says why when a file error knows it; other failures give
// the general text.
void CDocument::ReportSaveLoadException(LPCSTR, CException* e, BOOL bSaving, UINT nIDPDefault) {
  UINT id = nIDPDefault ? nIDPDefault : (bSaving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC);
  CString text = afx::FrameworkString(id);
  auto* fileError = dynamic_cast<CFileException*>(e);
  char reason[512];
  // Loading failures always show the default text. A save shows the file error's message only when
  // it has a cause and GetErrorMessage fills the 512-byte buffer.
  if (bSaving && fileError && fileError->m_cause != CFileException::none &&
      fileError->GetErrorMessage(reason, sizeof reason)) {
    text = reason;
  }
  ::AfxMessageBox(text, MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument() {
  // Destroying the frames destroys the views, which leave the list.
  BOOL autoDelete = m_bAutoDelete;
  // Auto-delete is held off while the frames close, so OnChangedViewList, reached through
  // RemoveView, cannot delete the document inside this loop.
  m_bAutoDelete = FALSE;
  while (!m_viewList.IsEmpty()) {
    CView* view = static_cast<CView*>(m_viewList.GetHead());
    CFrameWnd* frame = view->GetParentFrame();
    if (frame && frame->m_hWnd) {
      PreCloseFrame(frame);
      frame->DestroyWindow();
    } else {
      RemoveView(view);
    }
    if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view) RemoveView(view);  // never spin
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  // The document deletes itself only if its flag was set before this call, and callers must not
  // use it afterwards in that case.
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg) {
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CView* view = GetNextView(pos);
    CFrameWnd* frame = view->GetParentFrame();
    // Another frame still shows this document, so this frame can close without a save prompt.
    if (frame && frame != pFrameArg) return TRUE;  // still shown elsewhere
  }
  return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

CString CDocument::GetNameInTitle() const {
  std::string title = static_cast<LPCSTR>(m_strTitle);
  const std::string mark = kModifiedTitleMark;
  // A title such as "Doc1" followed by kModifiedTitleMark loses the mark, while a title that is
  // only the mark is kept whole.
  if (title.size() > mark.size() && title.compare(title.size() - mark.size(), mark.size(), mark) == 0)
    title.resize(title.size() - mark.size());
  return CString(title.c_str());
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString name = m_strPathName;
  if (name.IsEmpty()) {
    name = GetNameInTitle();
    if (name.IsEmpty()) name = afx::FrameworkString(AFX_IDS_UNTITLED);
  } else {
    // The prompt names only the file, not the full path.
    name = plat::FileNamePart(std::string(static_cast<LPCSTR>(name))).c_str();
  }
  CString prompt = afx::FormatString1(AFX_IDP_ASK_TO_SAVE, name);
  // Answering No returns TRUE without saving, so the caller goes on and the changes are dropped.
  switch (::AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      return DoFileSave();
    default:
      return TRUE;
  }
}

BOOL CDocument::DoFileSave() {
  DWORD attrs = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributes(m_strPathName);
  // A document with no path, or whose file is read-only, goes to DoSave(nullptr), which asks for a
  // name. A file that does not exist yet is saved at the stored path.
  if (m_strPathName.IsEmpty() || (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY)))
    return DoSave(nullptr);
  return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace) {
  CString path = lpszPathName ? lpszPathName : "";
  if (path.IsEmpty()) {
    path = m_strPathName;
    // With bReplace and no path, the title is the suggested name. The title "Doc1" with the
    // extension ".d" suggests "Doc1.d", while "notes.txt" already has a dot and is left as it is.
    if (bReplace && path.IsEmpty()) {
      path = m_strTitle;
      // A title with an extension-less name gets the template's extension.
      CString ext;
      if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty() &&
          path.Find('.') < 0)
        path += ext;
    }
    CWinApp* app = AfxGetApp();
    // A missing app or a cancelled dialog ends the save with FALSE before anything is written.
    if (!app || !app->DoPromptFileName(path, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILE, 0, FALSE,
                                       m_pDocTemplate))
      return FALSE;
  }
  if (!OnSaveDocument(path)) return FALSE;
  // Only a replacing save adopts the new path; otherwise the document keeps its old path and
  // title.
  if (bReplace) SetPathName(path);
  return TRUE;
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The document's own handlers are tried first, then the template's.
  if (afx::HandledOnRoute(CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo), nCode, pExtra)) return TRUE;
  return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose() {
  // Cancelling at the save prompt keeps the document open.
  if (!SaveModified()) return;
  OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }
// Save As always asks for a name, because DoSave gets no path.
void CDocument::OnFileSaveAs() { DoSave(nullptr); }
