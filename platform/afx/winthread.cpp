/*
 * Runs a thread's message loop and idle work, and starts and ends threads. A thread-local pointer
 * names the current thread's object; ThreadEntry or SetCurrentThreadObject sets it, and
 * AfxGetThread, the modal-loop idle hook and message pre-translation read it. Run removes messages
 * through PumpMessage, which first lets the target window and its parents, up to the main window,
 * pre-translate them. While the queue is empty, Run calls OnIdle with a rising count until it
 * returns FALSE. ThreadEntry runs either a thread function or InitInstance then Run, then clears
 * the pointer and calls Delete.
 */
#include "platform/afx/winthread.h"

#include <algorithm>

#include "platform/afx/framelist.h"
#include "platform/afx/framewnd.h"
#include "platform/afx/winapp.h"
#include "platform/sys/file.h"
#include "platform/sys/thread.h"
#include "platform/ui/foreign_loop.h"
#include "platform/ui/host_call.h"
#include "platform/ui/modal_idle.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {
thread_local CWinThread* t_thread = nullptr;
}

namespace afx {
// Lets a thread not started through ThreadEntry name its object for AfxGetThread and the hooks
// below.
void SetCurrentThreadObject(CWinThread* thread) { t_thread = thread; }
}  // namespace afx

AFX_THREAD_STATE* AfxGetThreadState() {
  // One state per thread, made on that thread's first call.
  thread_local AFX_THREAD_STATE state;
  return &state;
}

CWinThread* AfxGetThread() {
  if (t_thread) return t_thread;
  return nullptr;
}

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

// The pointer is cleared only when it names this object, so the current thread never keeps a
// pointer to a destroyed object.
CWinThread::~CWinThread() {
  if (t_thread == this) t_thread = nullptr;
  if (m_hThread) ::CloseHandle(m_hThread);
}

BOOL CWinThread::InitInstance() { return FALSE; }

// After Run's loop ends on WM_QUIT, m_msgCur holds that message, whose wParam is the code given to
// PostQuitMessage.
int CWinThread::ExitInstance() {
  int code = static_cast<int>(m_msgCur.wParam);
  return code;
}

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

// TRUE when the message should restart idle work: a second WM_MOUSEMOVE at the same point, say
// (10,20) twice, gives FALSE, while a move to (11,20) gives TRUE and is remembered.
BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  // A mouse move to the same place and paint messages do not restart idle work.
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    if (m_nLastMouseMsg == pMsg->message && m_ptLastMouse.x == pMsg->pt.x && m_ptLastMouse.y == pMsg->pt.y)
      return FALSE;
    m_ptLastMouse = pMsg->pt;
    m_nLastMouseMsg = pMsg->message;
    return TRUE;
  }
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* WM_SYSTIMER */;
}

// Offers the message to each window with a permanent CWnd from the target up through its parents;
// the walk stops at the main window, or runs to the top when there is no main window.
BOOL AfxPreTranslateMessage(MSG* pMsg) {
  CWinThread* thread = AfxGetThread();
  CWnd* main = thread ? thread->GetMainWnd() : nullptr;
  HWND stop = main ? main->m_hWnd : nullptr;
  for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
    if (CWnd* wnd = CWnd::FromHandlePermanent(h); wnd && wnd->PreTranslateMessage(pMsg)) return TRUE;
    if (h == stop) return FALSE;
  }
  // A window outside the main window's tree (a floating frame): the main window still sees it.
  if (main && main->m_hWnd && pMsg->hwnd && !::IsChild(main->m_hWnd, pMsg->hwnd) &&
      pMsg->hwnd != main->m_hWnd)
    return main->PreTranslateMessage(pMsg);
  return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) { return AfxPreTranslateMessage(pMsg); }

namespace {
// The loops the layer runs for a host (its own thread for a host without the
// toolkit, the toolkit's loop of a host on the toolkit) give windows their
// keyboard handling as this thread's loop does: a modeless dialog's Tab,
// Enter and Esc.
bool PreTranslateInHostLoop(tagMSG* msg) { return AfxPreTranslateMessage(msg) != FALSE; }
// The comma expression runs the registration once during static initialisation.
const bool kHostLoopFilter = (mirt_ui::AddHostLoopFilter(&PreTranslateInHostLoop), true);
}  // namespace

// GetMessage returns 0 for WM_QUIT, which ends Run; WM_KICKIDLE is only removed, so it wakes the
// loop without being dispatched.
BOOL CWinThread::PumpMessage() {
  if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) return FALSE;
  if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessage(&m_msgCur);
  }
  return TRUE;
}

namespace {
// While a modal loop waits, the thread's windows get their idle update.
void ModalLoopIdle() {
  // Only count 0 is passed, so modal loops get command-UI updates but not the count-1 deletion of
  // temporary windows.
  if (CWinThread* thread = AfxGetThread()) thread->OnIdle(0);
}
const bool kModalLoopIdle = (mirt_ui::SetModalIdleWork(&ModalLoopIdle), true);
}  // namespace

// Count 0 or below updates command UI and returns TRUE; count 1 deletes temporary windows and
// returns FALSE, so an idle period in Run makes exactly two calls: 0, then 1.
BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    CWnd* main = GetMainWnd();
    if (main && main->m_hWnd && main->IsWindowVisible()) {
      main->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
      main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    }
    // Other visible frames of this thread (floating frames, other top windows).
    std::vector<CFrameWnd*> frames = afx::FramesOfThread();
    for (CFrameWnd* frame : frames) {
      const auto& now = afx::FramesOfThread();
      if (std::find(now.begin(), now.end(), frame) == now.end()) continue;  // gone meanwhile
      CWnd* wnd = frame;
      if (wnd == main || !wnd->m_hWnd || !wnd->IsWindowVisible()) continue;
      // Children of the main window already got the update through SendMessageToDescendants.
      if (main && main->m_hWnd && ::IsChild(main->m_hWnd, wnd->m_hWnd)) continue;
      wnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
      wnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    }
  } else if (lCount == 1) {
    AfxDeleteTempWindows();
  }
  return lCount < 1;
}

// Idle work runs only while the queue is empty and OnIdle keeps asking for more; after that the
// loop blocks in GetMessage until a message that IsIdleMessage accepts resets the count to 0.
int CWinThread::Run() {
  // The program's loop is the layer's: it takes the queue itself.
  const mirt_ui::LayerLoopScope ours;
  BOOL idle = TRUE;
  LONG idleCount = 0;
  MSG peek;
  for (;;) {
    while (idle && !::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = FALSE;
    }
    // Drains every queued message before idle work is tried again.
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = TRUE;
        idleCount = 0;
      }
    } while (::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE));
  }
}

namespace {
// A thread made with a thread function skips InitInstance and Run; a failed InitInstance still
// gets ExitInstance for its exit code.
DWORD WINAPI ThreadEntry(LPVOID param) {
  auto* thread = static_cast<CWinThread*>(param);
  t_thread = thread;
  UINT code = 0;
  if (thread->m_pfnThreadProc) {
    code = thread->m_pfnThreadProc(thread->m_pThreadParams);
  } else if (thread->InitInstance()) {
    code = static_cast<UINT>(thread->Run());
  } else {
    code = static_cast<UINT>(thread->ExitInstance());
  }
  // Cleared before Delete, so AfxGetThread on this thread cannot return the object once it is
  // deleted.
  t_thread = nullptr;
  thread->Delete();
  return code;
}
}  // namespace

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize) {
  m_hThread = ::CreateThread(nullptr, nStackSize, ThreadEntry, this, dwCreateFlags, &m_nThreadID);
  return m_hThread != nullptr;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

// On failure the object is freed and nullptr returned.
CWinThread* AfxBeginThread(AFX_THREADPROC pfn, LPVOID param, int, UINT stack, DWORD flags, void*) {
  auto* thread = new CWinThread(pfn, param);
  if (!thread->CreateThread(flags, stack)) {
    delete thread;
    return nullptr;
  }
  return thread;
}

CWinThread* AfxBeginThread(CRuntimeClass* cls, int, UINT stack, DWORD flags, void*) {
  auto* thread = cls ? static_cast<CWinThread*>(cls->CreateObject()) : nullptr;
  if (!thread) return nullptr;
  if (!thread->CreateThread(flags, stack)) {
    delete thread;
    return nullptr;
  }
  return thread;
}

// With bDelete FALSE the thread-local pointer and the object are left as they are.
void AfxEndThread(UINT nExitCode, BOOL bDelete) {
  CWinThread* thread = t_thread;
  if (thread && bDelete) {
    t_thread = nullptr;
    thread->Delete();
  }
  ::ExitThread(nExitCode);
}

void AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }
