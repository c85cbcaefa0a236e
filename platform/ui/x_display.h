// Private: the X display connection the toolkit opened.
#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace mirt_ui {

// The toolkit's connection to the X display, for requests it has no call
// of its own for. Null without an X display and off the GUI thread, which
// alone may use it.
xcb_connection_t* DisplayConnection();

// Whether an atom not on the display yet is made.
enum class AtomLookup { kOnlyIfExists, kCreate };
// The display's number for an atom's name: 0 (no atom) when it has none
// and is not to make one, or when the request fails. An atom found is kept
// for the application's life: asked again, it costs no round trip.
uint32_t InternAtom(xcb_connection_t* c, const char* name, AtomLookup lookup);

}  // namespace mirt_ui
