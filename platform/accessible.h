#pragma once

namespace platform {

// What screen readers are told of the controls of the platform, of text
// boxes and of the window, and what they may do to them: installed once by
// the application.
void InstallAccessibleControls();

} // namespace platform
