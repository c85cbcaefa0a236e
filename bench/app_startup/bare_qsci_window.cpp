// The start-up anchor: a bare QMainWindow whose central widget is a
// QScintilla editor, shown maximised as the IDE's main window first shows.
// With a file named, the editor holds its bytes as they are (undo
// recording off, as a load records none) and the C++ lexer colours it.
#include <Qsci/qsciscintilla.h>
#include <Qsci/qscilexercpp.h>

#include <QApplication>
#include <QFile>
#include <QMainWindow>

namespace {

// QScintilla's messages, by number: the whole text from a NUL-terminated
// byte string, and undo recording on or off.
constexpr unsigned kQsciSetText = 2181;
constexpr unsigned kQsciUndoCollection = 2012;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* editor = new QsciScintilla;
  window.setCentralWidget(editor);
  if (argc > 1) {
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    editor->setLexer(new QsciLexerCPP(editor));
    editor->SendScintilla(kQsciUndoCollection, 0UL, 0L);
    editor->SendScintilla(kQsciSetText, file.readAll().constData());
  }
  window.showMaximized();
  return app.exec();
}
