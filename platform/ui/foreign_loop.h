// The layer's queue served from a loop the layer does not run. A host that
// made its own toolkit application runs the toolkit's loop, where nothing
// takes the layer's messages: its windows would never paint nor take
// input. Whenever that loop is about to wait, what the layer's queue holds
// (posted messages, paints, timers due, the test hook's syncs) is
// dispatched first. Loops of the layer's own mark themselves with a
// LayerLoopScope (CWinThread::Run, message retrieval and its waits); while
// one runs, the layer takes its messages itself.
#pragma once

namespace mirt_ui {

class LayerLoopScope {
 public:
  LayerLoopScope();
  ~LayerLoopScope();
  LayerLoopScope(const LayerLoopScope&) = delete;
  LayerLoopScope& operator=(const LayerLoopScope&) = delete;
};

// Watches the toolkit's loop of the GUI thread (once; EnsureApplication
// calls it, also when the host made the application).
void ServeQueueInForeignLoops();

}  // namespace mirt_ui
