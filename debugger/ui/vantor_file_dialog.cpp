/*
 * Points the boards' chooser g_chooseVantorFile at Choose while the link lives, so a board reset
 * can ask for a file through a standard open-file dialog.
 */
#include "debugger/ui/vantor_file_dialog.h"

#include "debugger/boards/kalven_board.h"
#include "platform/ui/afxcommdlg.h"

namespace {

constexpr const char kVantorFilter[] = "Vantor *.*|*.*||";

}  // namespace

CVantorFileDialogLink::CVantorFileDialogLink() { g_chooseVantorFile = &CVantorFileDialogLink::Choose; }

CVantorFileDialogLink::~CVantorFileDialogLink() { g_chooseVantorFile = nullptr; }

bool CVantorFileDialogLink::Choose(std::string* path) {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kVantorFilter, nullptr);
  // A cancel leaves *path untouched.
  if (dialog.DoModal() != IDOK) return false;
  *path = static_cast<const char*>(dialog.GetPathName());
  return true;
}
