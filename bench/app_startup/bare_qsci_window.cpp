// The start-up anchor: a bare QMainWindow whose central widget is a
// QScintilla editor, shown at the IDE's first size.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMainWindow>

constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 700;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QsciScintilla);
  window.resize(kWindowWidth, kWindowHeight);
  window.show();
  return app.exec();
}
