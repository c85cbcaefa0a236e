// The exports of a library on the layer, as a host calls them. A host that
// made no toolkit application (no window at all, or windows of its own made
// without the toolkit) never runs the layer's loop: once a modeless tool's
// export has returned, nothing would paint it or take its keys. On a display
// a person sees, such a host's first call starts the layer's own thread,
// which makes the application and runs the loop for as long as the process
// lives; every export then runs there, and the host's thread waits for it
// (a modal dialog's export returns once the person has answered it).
// Hosts with the toolkit's application (the layer's own programs, a program
// on the toolkit) and runs without a display keep their calls on their own
// thread, as before.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>

struct tagMSG;

namespace mirt_ui {

// Runs call where the layer's windows live for this host (see above).
void RunHostCall(const std::function<void()>& call);

// The same for a call with a result.
template <class Call>
auto HostCall(Call call) -> decltype(call()) {
  using Result = decltype(call());
  if constexpr (std::is_void_v<Result>) {
    RunHostCall(call);
  } else {
    std::optional<Result> result;
    RunHostCall([&] { result.emplace(call()); });
    return *result;
  }
}

// A filter the layer's own loop for a host offers each message before it
// dispatches it, as a host's loop would offer it to a library (the keyboard
// handling of modeless tools); true when the message was taken.
using HostLoopFilter = bool (*)(tagMSG* msg);
void AddHostLoopFilter(HostLoopFilter filter);
// For the layer's loops that stand for a host's: true when a filter took it.
bool OfferToHostLoopFilters(tagMSG* msg);

}  // namespace mirt_ui
