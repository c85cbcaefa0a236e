#include "platform/ui/system_classes.h"

#include <mutex>
#include <vector>

#include "platform/ui/application.h"

namespace mirt_ui {
namespace {
std::vector<ClassRegistrar>& Registrars() {
  static std::vector<ClassRegistrar> v;
  return v;
}
}  // namespace

bool AddSystemClass(ClassRegistrar r) {
  Registrars().push_back(r);
  return true;
}

// The classes load cursors and brushes of the toolkit, which needs its
// application: a host that calls a library's dialog before it made a
// window of its own has none yet.
void RegisterSystemClasses() {
  EnsureApplication();
  static std::once_flag once;
  std::call_once(once, [] {
    for (ClassRegistrar r : Registrars()) r();
  });
}
}  // namespace mirt_ui
