/*
 * Document templates tie a document class, a frame class and a view class to one resource id, and
 * create and track the documents made from them. The base class reads the newline-separated
 * document strings, matches paths against open documents and filter extensions, and builds
 * documents and frames from runtime classes. The derived classes keep the documents: a list in the
 * multiple-document template, one pointer in the single one. Opening runs CreateNewDocument (which
 * registers the document through AddDocument), then a frame whose create context names the
 * document and view class, then OnNewDocument or OnOpenDocument, then the frame's initial update.
 * Documents and templates clear each other's pointers when either is destroyed.
 */
#include "platform/afx/doctemplate.h"

#include <strings.h>

#include <vector>

#include "platform/afx/afxstrings.h"
#include "platform/afx/document.h"
#include "platform/afx/frame_menu.h"
#include "platform/afx/framewnd.h"
#include "platform/afx/view.h"
#include "platform/afx/winapp.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {
  // Loading here fills the strings before any derived constructor runs; LoadTemplate loads them
  // again only if they are still empty.
  m_strDocStrings.LoadString(nIDResource);
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
  if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
}

// The base class only links the document back to this template; the derived classes also record it
// in their own store.
void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const {
  // The fields are separated by "\n": title, name, new name, filter, extension, type id, type name.
  rString.Empty();
  LPCSTR p = m_strDocStrings;
  // Each pass skips one newline, so index 2 on "A\nB\nC" yields "C". An index past the last field
  // returns FALSE with rString empty, while a present but empty field returns TRUE with an empty
  // string.
  for (int i = 0; i < index; ++i) {
    p = strchr(p, '\n');
    if (!p) return FALSE;
    ++p;
  }
  LPCSTR end = strchr(p, '\n');
  // The last field has no trailing newline, so it runs to the end of the string.
  rString = end ? CString(p, static_cast<int>(end - p)) : CString(p);
  return TRUE;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch) {
  rpDocMatch = nullptr;
  // A null path is treated as empty before being made absolute, so the comparisons below always
  // have a string.
  std::string path = plat::AbsolutePath(lpszPathName ? lpszPathName : "");
  // An open document with the same path wins over any extension match, and rpDocMatch is set only
  // in that case.
  for (POSITION pos = GetFirstDocPosition(); pos;) {
    CDocument* doc = GetNextDoc(pos);
    if (!doc->GetPathName().IsEmpty() && plat::SameFilePath(static_cast<LPCSTR>(doc->GetPathName()), path)) {
      rpDocMatch = doc;
      return yesAlreadyOpen;
    }
  }
  CString filter;
  if (GetDocString(filter, filterExt) && !filter.IsEmpty()) {
    // "*.ext" or ".ext", several separated by ";".
    std::string ext = plat::ExtensionPart(path);
    std::string list = static_cast<LPCSTR>(filter);
    size_t start = 0;
    // Because start may equal the size, a trailing ";" yields one empty piece, which is skipped.
    // For "*.txt;.text" the pieces are ".txt" and ".text", each compared case-insensitively with
    // what plat::ExtensionPart returns.
    while (start <= list.size()) {
      size_t semi = list.find(';', start);
      std::string one = list.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
      if (!one.empty() && one[0] == '*') one.erase(0, 1);
      if (!one.empty() && strcasecmp(one.c_str(), ext.c_str()) == 0) return yesAttemptNative;
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
  }
  // A path that is neither open nor matched by the filter is still offered as a foreign attempt
  // rather than refused.
  return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_pDocClass) return nullptr;
  // AddDocument registers the new document, so GetFirstDocPosition lists it at once.
  auto* doc = static_cast<CDocument*>(m_pDocClass->CreateObject());
  if (!doc) return nullptr;
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  if (!m_pFrameClass) return nullptr;
  // The context carries the document, the view class and this template into LoadFrame.
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  auto* frame = static_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
  if (!frame) return nullptr;
  CWinApp* app = AfxGetApp();
  // The app's main window, when there is one, becomes the frame's parent.
  CWnd* parent = app ? app->m_pMainWnd : nullptr;
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, parent, &context))
    return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
  // Each document's question may open or close others: the documents open
  // now, each asked while it is still open.
  std::vector<CDocument*> docs;
  for (POSITION pos = GetFirstDocPosition(); pos;) docs.push_back(GetNextDoc(pos));
  auto stillOpen = [this](CDocument* doc) {
    for (POSITION pos = GetFirstDocPosition(); pos;)
      if (GetNextDoc(pos) == doc) return true;
    return false;
  };
  // The first document whose save is cancelled or fails ends the walk with FALSE, and the later
  // ones are not asked.
  for (CDocument* doc : docs)
    if (stillOpen(doc) && !doc->SaveModified()) return FALSE;
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  POSITION pos = GetFirstDocPosition();
  while (pos) {
    CDocument* doc = GetNextDoc(pos);
    // OnCloseDocument can delete the document, whose destructor calls RemoveDocument, so pos is
    // not reused afterwards.
    doc->OnCloseDocument();
    pos = GetFirstDocPosition();  // the list changed
  }
}

namespace {
// The common part of opening: a document, its frame, loading or a new one.
CDocument* OpenIn(CDocTemplate* t, CDocument* doc, BOOL created, LPCSTR path, BOOL visible) {
  BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;  // the frame must not delete it while we work
  CFrameWnd* frame = t->CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    ::AfxMessageBox(afx::FrameworkString(AFX_IDP_FAILED_TO_CREATE_DOC));
    // Only a document created for this open is deleted here.
    if (created) delete doc;
    return nullptr;
  }
  // A null path means a new, untitled document. Otherwise the file is loaded, and the path is set
  // only after loading succeeds, so a failed open keeps no path.
  if (!path) {
    t->SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
      // Destroying the frame may take the views and, with auto-delete set, the document, so the
      // document is not deleted here.
      frame->DestroyWindow();
      return nullptr;
    }
  } else {
    if (!doc->OnOpenDocument(path)) {
      frame->DestroyWindow();
      return nullptr;
    }
    doc->SetPathName(path);
  }
  t->InitialUpdateFrame(frame, doc, visible);
  return doc;
}
}  // namespace

// ---- Multiple documents ----

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {
  LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate() {
  // The shared menu and accelerators belong to the template. Documents still listed lose their
  // template pointer, so their destructors do not call back into this object.
  if (m_hMenuShared) afx::FrameMenus().destroy(m_hMenuShared);
  if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
  for (POSITION pos = m_docList.GetHeadPosition(); pos;)
    static_cast<CDocument*>(m_docList.GetNext(pos))->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::LoadTemplate() {
  CDocTemplate::LoadTemplate();
  HINSTANCE inst = AfxGetResourceHandle();
  // Each handle is loaded only while it is missing, so a second LoadTemplate keeps the existing
  // ones.
  if (!m_hMenuShared) m_hMenuShared = afx::FrameMenus().load(inst, MAKEINTRESOURCE(m_nIDResource));
  if (!m_hAccelTable) m_hAccelTable = ::LoadAccelerators(inst, MAKEINTRESOURCE(m_nIDResource));
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return m_docList.GetHeadPosition(); }
CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
  return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  // A document added twice is listed once.
  if (!m_docList.Find(pDoc)) m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  // Removing a document that is not listed only clears its template pointer.
  if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) {
    ::AfxMessageBox(afx::FrameworkString(AFX_IDP_FAILED_TO_CREATE_DOC));
    return nullptr;
  }
  // OpenIn reports its own failures; this function reports only a failure to create the document.
  return OpenIn(this, doc, TRUE, lpszPathName, bMakeVisible);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString name;
  if (!GetDocString(name, docName) || name.IsEmpty()) name = afx::FrameworkString(AFX_IDS_UNTITLED);
  CString title;
  // The counter rises with each call, so with the name "Doc" the first two untitled documents
  // become "Doc1" and "Doc2".
  title.Format("%s%u", static_cast<LPCSTR>(name), ++m_nUntitledCount);
  pDocument->SetTitle(title);
}

// ---- One document ----

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
  if (m_pOnlyDoc) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
  // POSITION 1 is a marker, not an address. One GetNextDoc step returns the only document and ends
  // the walk by setting the position to nullptr.
  return m_pOnlyDoc ? reinterpret_cast<POSITION>(1) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
  CDocument* doc = rPos == reinterpret_cast<POSITION>(1) ? m_pOnlyDoc : nullptr;
  rPos = nullptr;
  return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  // There is room for one document; adding another replaces the pointer.
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
  if (!m_pOnlyDoc) {
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    return OpenIn(this, doc, TRUE, lpszPathName, bMakeVisible);
  }
  // The one document is reused: its frame stays.
  CDocument* doc = m_pOnlyDoc;
  // The user may save or discard the current contents first; cancelling or a failed save returns
  // nullptr and leaves the document as it was.
  if (!doc->SaveModified()) return nullptr;
  if (!lpszPathName) {
    SetDefaultTitle(doc);
    // Unlike in OpenIn, a failure here returns nullptr with the existing frame and document left
    // in place.
    if (!doc->OnNewDocument()) return nullptr;
  } else {
    if (!doc->OnOpenDocument(lpszPathName)) return nullptr;
    doc->SetPathName(lpszPathName);
  }
  // No frame gets an initial update on this path, so every view is refreshed through
  // UpdateAllViews with no sender.
  doc->UpdateAllViews(nullptr);
  return doc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString name;
  if (!GetDocString(name, docName) || name.IsEmpty()) name = afx::FrameworkString(AFX_IDS_UNTITLED);
  // No number is added, because this template holds only one document at a time.
  pDocument->SetTitle(name);
}
