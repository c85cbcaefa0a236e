/*
 * Runs the Install command and the debug-kernel installation against a board object held in the
 * global g_pBoard. Install makes the board for the project's card class and opens it, offering a
 * reset if the start fails. It then runs the installation file through the board tools library's
 * exported installer and deletes the board. InstallDebugKernel needs g_pBoard set beforehand and
 * reports an error without it. Progress from each step goes through the Debug pane writer.
 */
#include "app/build/install_commands.h"

#include <string>

#include "app/build/board_tools_library.h"
#include "project/project_data.h"
#include "debugger/boards/kalven_board.h"
#include "debugger/boards/kalven_board_qjx.h"
#include "debugger/boards/kalven_board_zor.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"

namespace {

// The run flags the IDE passes to the installer.
constexpr WORD kInstallRunFlags = 21;

// The board's service messages are not used here.
void InstallIgnoreMessage(WORD) {}

std::string InstallText(const char* s) { return s ? s : ""; }

}  // namespace

// Looked up by name on every call. When the library is missing, Library() shows its stop box and
// this returns null.
CInstaller::InstallProc CInstaller::BoardToolsInstaller() {
  return reinterpret_cast<InstallProc>(reinterpret_cast<void*>(board_tools::Proc("a_qjx_install")));
}

BOOL CInstaller::CreateBoard() {
  switch (m_project.cardClass) {
    case kCardClassTRail:
      g_pBoard = new CKalvenBoardZOR(m_project.cardNumber, &m_project);
      return TRUE;
    case kCardClassQJ:
      g_pBoard = new CKalvenBoardQJx(m_project.cardNumber, &m_project);
      return TRUE;
    default:
      MessageBox(nullptr, "Board type not specified", "MIRT", MB_OK);
      return FALSE;
  }
}

void CInstaller::Install() {
  g_pBoard = nullptr;
  // Checked before any board is made, so a missing library ends the command after only the
  // loader's box.
  if (!BoardToolsInstaller()) return;
  if (CreateBoard()) {
    WORD started = g_pBoard->Open(InstallIgnoreMessage);
    // A start that reports the library missing skips the installation. Any other nonzero code
    // offers a reset, and the file runs whether the user resets or not.
    if (started != kBoardLibraryMissing) {
      if (started != 0 &&
          MessageBox(nullptr, "Card could not be started.\nReset Now?", "MIRT", MB_YESNO) == IDYES)
        g_pBoard->ResetAndLoadOS(InstallIgnoreMessage);
      RunInstallationFile();
    }
  }
  // Runs on every path, including a failed CreateBoard, where g_pBoard is still null.
  delete g_pBoard;
  g_pBoard = nullptr;
}

WORD CInstaller::RunInstallationFile() {
  m_writeDebugPane("executing installation file...");
  // Example: projectDir "C:/p" and insFile "a.ins" give "C:/p/a.ins"; a null field counts as
  // empty.
  std::string path = InstallText(m_project.projectDir) + "/" + InstallText(m_project.insFile);
  InstallProc install = BoardToolsInstaller();
  WORD result = install ? install(path.c_str(), kInstallRunFlags) : kBoardLibraryMissing;
  if (g_pBoard) g_pBoard->SetService(InstallIgnoreMessage);
  m_writeDebugPane(result == 0 ? "installation was succesful" : "installation failed");
  return result;
}

WORD CInstaller::InstallDebugKernel() {
  m_writeDebugPane("Installing debug kernel...");
  if (!g_pBoard) {
    m_writeDebugPane("error installing debug kernel");
    return kBoardLibraryMissing;
  }
  g_pBoard->Open(InstallIgnoreMessage);
  g_pBoard->ForgetMissingProgramFile();
  std::string kernelDir = InstallText(m_project.kernelDir);
  // With no kernel folder set, the program's own folder is used, with a trailing "/" added.
  if (kernelDir.empty()) kernelDir = plat::ProgramDir() + "/";
  WORD result = g_pBoard->LoadDebugKernel(m_project.pcPort, m_project.baudRate,
                                          static_cast<BYTE>(m_project.cardInterface), m_project.kernelNum,
                                          kernelDir.c_str());
  m_writeDebugPane(result == 0 ? "debug kernel succesfully installed" : "error installing debug kernel");
  const std::string& missing = g_pBoard->MissingProgramFile();
  if (!missing.empty()) m_writeDebugPane(("cannot find the kernel program " + missing).c_str());
  return result;
}
