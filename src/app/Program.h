#pragma once

// The start routine after the application object exists: loads the main window, runs the
// message loop until the window has been destroyed, and returns the exit code 0.
int RunProgram();
