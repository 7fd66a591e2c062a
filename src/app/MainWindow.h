#pragma once

#include "runtime/Window.h"

#include <memory>

// Loads the main window from its form definition, binds every handler, shows the window and
// runs its creation handler, which installs the tray icon.
std::unique_ptr<Window> LoadMainWindow();
