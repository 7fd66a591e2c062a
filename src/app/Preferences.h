#pragma once
// What the program remembers in the user's configuration folder: where the main window was last
// closed, the page it last showed, and whether copies are confirmed quietly. Nothing else:
// every form opens as the form describes.

class MainWindow;

// Moves the window to its saved place, unless that place lies off every screen, brings the saved
// page forward and sets the copy confirmation.
void RestorePreferences(MainWindow &window);
void SavePreferences(const MainWindow &window);
