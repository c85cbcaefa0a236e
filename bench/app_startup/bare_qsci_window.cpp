// The start-up anchor: a bare QMainWindow whose central widget is a
// QScintilla editor, shown maximised as the IDE's main window first shows.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QsciScintilla);
  window.showMaximized();
  return app.exec();
}
