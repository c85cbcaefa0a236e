#include "platform/ui/application.h"

#include <QApplication>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/foreign_loop.h"
#include "platform/ui/msgbox_dialog.h"
#include "platform/ui/thread_queue.h"

namespace mirt_ui {

namespace {

void MakeApplication(int argc, char** argv) {
  // Qt keeps references to the arguments for the program's life.
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  static int count = 0;
  args.assign(argv, argv + (argv ? argc : 0));
  if (args.empty()) args.emplace_back("mirt");
  for (auto& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  count = static_cast<int>(args.size());
  new QApplication(count, pointers.data());
}

}  // namespace

void EnsureApplication(int argc, char** argv) {
  {
    // Two threads asking at once (a host's thread and the layer's) make
    // one. Only the making is held: the boxes shown below run loops that
    // may ask again.
    static std::mutex making;
    std::lock_guard<std::mutex> hold(making);
    if (!QCoreApplication::instance()) MakeApplication(argc, argv);
  }
  // A host's own application's loop serves the layer's queue too. From
  // here on a message, also one before the first window, is seen.
  ThreadQueue::NoteToolkitThread();
  InstallMessageBoxDialog();
  ServeQueueInForeignLoops();
}

}  // namespace mirt_ui
