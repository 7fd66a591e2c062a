#pragma once
// What the program remembers in the user's configuration folder: where the main window was last
// closed, the page it last showed, whether copies are confirmed quietly, the values of the
// builders' inputs that differ from their initial ones, and the pages whose "追加" is on. Output
// boxes open empty.

class MainWindow;

// Moves the window to its saved place, unless that place lies off every screen, brings the saved
// page forward, sets the copy confirmation, the builders' inputs and each page's "追加". A file
// that cannot be read is set aside as it is (PreferencesFile.h), and the status line says so.
void RestorePreferences(MainWindow &window);
void SavePreferences(const MainWindow &window);
