// The real message box that answers the layer's message boxes when a
// person can see them.
#pragma once

namespace mirt_ui {

// Installs it when a display is there (once; later calls do nothing); the
// boxes answered unseen before are shown then.
void InstallMessageBoxDialog();

}  // namespace mirt_ui
