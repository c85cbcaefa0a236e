// Private: the X display connection the toolkit opened.
#pragma once

struct xcb_connection_t;

namespace mirt_ui {

// The toolkit's connection to the X display, for requests it has no call
// of its own for. Null without an X display and off the GUI thread, which
// alone may use it.
xcb_connection_t* DisplayConnection();

}  // namespace mirt_ui
