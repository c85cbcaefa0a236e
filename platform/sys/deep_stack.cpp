/*
 * Runs a callable on a new thread whose stack size the caller chooses, then blocks in pthread_join
 * until the callable returns. The callable is handed over by address, and it stays alive because
 * the caller waits.
 */
#include "platform/sys/deep_stack.h"

#include <pthread.h>

namespace plat {

namespace {

void* DeepStackEntry(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return nullptr;
}

}  // namespace

bool RunOnDeepStack(size_t stackBytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_t thread;
  const bool made =
      pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
      pthread_create(&thread, &attributes, DeepStackEntry, const_cast<std::function<void()>*>(&work)) == 0;
  // The attributes are needed only to create the thread, so they are destroyed whether or not
  // creation succeeded.
  pthread_attr_destroy(&attributes);
  if (made) pthread_join(thread, nullptr);
  return made;
}

}  // namespace plat
