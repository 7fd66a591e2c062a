#pragma once
// Creates a window's menu, tab control and controls from its form definition.

#include "forms/FormDefinition.h"

class QMainWindow;

// Fills the window: title, fixed size and position, the menu in the menu bar, the tab control
// with an empty page for each of the form's pages, the window-level controls and the status bar.
// Each control's object name is its form name.
void BuildWindow(QMainWindow &window, const WindowDefinition &definition);

// Creates the controls of page `index`, fitted to their text. A page is built when it is first
// needed: pages that are never shown cost nothing at start-up.
void BuildPage(QMainWindow &window, const WindowDefinition &definition, int index);
