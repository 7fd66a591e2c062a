#pragma once

class QCoreApplication;
class QuitSignals;
class SingleInstance;

// Qt's own words (the OK button, an edit box's context menu) in the window's language, Chinese.
void InstallQtTranslation(QCoreApplication &app);

// The start routine after the application object exists: shows the main window where it was
// last closed and on the page last shown, runs the message loop until the window has been
// destroyed, and returns the exit code 0. Later starts of the program, announced through the
// instance, bring the window forward; a quit signal closes the window.
int RunProgram(SingleInstance *instance = nullptr, QuitSignals *quitSignals = nullptr);
