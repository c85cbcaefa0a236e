#include "platform/ui/file_dialog_columns.h"

#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace mirt_ui {
namespace {

constexpr char kQtDetailView[] = "treeView";

QTreeView* DetailView(QFileDialog& dialog) { return dialog.findChild<QTreeView*>(kQtDetailView); }

// Every column but the name: as wide as its header and the entries shown.
void FitColumns(QTreeView* tree) {
  if (!tree->model()) return;
  const int columns = tree->model()->columnCount(tree->rootIndex());
  for (int column = 1; column < columns; ++column) tree->resizeColumnToContents(column);
}

}  // namespace

void FitFileDialogColumns(QFileDialog& dialog) {
  int width = kFileDialogMinWidth;
  if (QScreen* screen = QGuiApplication::primaryScreen())
    width = std::min(width, screen->availableGeometry().width());
  if (dialog.width() < width) dialog.resize(width, dialog.height());
  QTreeView* tree = DetailView(dialog);
  if (!tree) return;
  // The entries come from a thread of the dialog's own, folder by folder.
  if (auto* model = dialog.findChild<QFileSystemModel*>())
    QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, [tree] { FitColumns(tree); });
  FitColumns(tree);
}

bool FileDialogColumnWidths(QFileDialog& dialog, int column, int* width, int* needed) {
  QTreeView* tree = DetailView(dialog);
  if (!tree || !tree->model() || column < 0 || column >= tree->header()->count()) return false;
  *width = tree->columnWidth(column);
  // The view's own measure of the entries (public on the item view).
  const QAbstractItemView* view = tree;
  *needed = std::max(tree->header()->sectionSizeHint(column), view->sizeHintForColumn(column));
  return true;
}

}  // namespace mirt_ui
