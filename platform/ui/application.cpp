#include "platform/ui/application.h"

#include <QApplication>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/foreign_loop.h"
#include "platform/ui/msgbox_dialog.h"
#include "platform/ui/thread_queue.h"

namespace mirt_ui {

void EnsureApplication(int argc, char** argv) {
  // Two threads asking at once (a host's thread and the layer's) make one.
  static std::mutex making;
  std::lock_guard<std::mutex> hold(making);
  if (QCoreApplication::instance()) {
    // A host's own application: its loop serves the layer's queue too.
    ThreadQueue::NoteToolkitThread();
    InstallMessageBoxDialog();
    ServeQueueInForeignLoops();
    return;
  }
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
  ThreadQueue::NoteToolkitThread();
  // From here on a message, also one before the first window, is seen.
  InstallMessageBoxDialog();
  ServeQueueInForeignLoops();
}

}  // namespace mirt_ui
