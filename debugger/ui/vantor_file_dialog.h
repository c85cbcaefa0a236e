// The file dialog of the board reset's Vantor question, bound to the
// boards' chooser for the object's life.
#pragma once

#include <string>

class CVantorFileDialogLink {
 public:
  // Binds g_chooseVantorFile for the object's life.
  CVantorFileDialogLink();
  ~CVantorFileDialogLink();
  CVantorFileDialogLink(const CVantorFileDialogLink&) = delete;
  CVantorFileDialogLink& operator=(const CVantorFileDialogLink&) = delete;

  // An open-file dialog for an existing file; false when it was cancelled.
  static bool Choose(std::string* path);
};
