/*
 * Registers the object as g_pDisassMainFrame while it lives and forwards File Open to the main
 * frame's dialog when g_pMainFrame is set.
 */
#include "app/shell/disass_frame_link.h"

#include "app/shell/main_frame.h"

CDisassMainFrameLink::CDisassMainFrameLink() { g_pDisassMainFrame = this; }

CDisassMainFrameLink::~CDisassMainFrameLink() {
  if (g_pDisassMainFrame == this) g_pDisassMainFrame = nullptr;
}

void CDisassMainFrameLink::OpenFileWithDialog() {
  if (g_pMainFrame != nullptr) g_pMainFrame->OpenFileWithDialog();
}
