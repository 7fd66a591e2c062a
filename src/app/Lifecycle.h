#pragma once
// Showing, hiding and closing the main window, from the button, the menu and the tray icon.

#include "runtime/Window.h"

void ShowMainWindow(Window &window);
// Hides the window to the tray. Without a notification area nothing could bring a hidden
// window back, so the window is minimised instead.
void HideMainWindow(Window &window);
void CloseMainWindow(Window &window);
// Code 1 (left click, double click) shows the window, code 3 (context click) pops up the
// program menu; other codes do nothing.
void HandleTrayAction(Window &window, int code);

QList<Binding> LifecycleBindings();
