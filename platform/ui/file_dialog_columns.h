// Private: the columns of a file dialog's detailed list.
#pragma once

#include <QFileDialog>

namespace mirt_ui {

// The least width a file dialog opens at: its list's Name column keeps room
// beside the Size, Type and Date columns.
constexpr int kFileDialogMinWidth = 760;

// Opens the dialog at least kFileDialogMinWidth wide (within the screen),
// and keeps its Size, Type and Date columns as wide as what they show, once
// a folder's entries are read: none is cut off at the default width.
void FitFileDialogColumns(QFileDialog& dialog);

// Of column `column` of the dialog's detailed list: its width, and the width
// its header and the entries read so far need. False without such a column.
bool FileDialogColumnWidths(QFileDialog& dialog, int column, int* width, int* needed);

}  // namespace mirt_ui
