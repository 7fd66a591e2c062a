#pragma once
// Creates a window's menu, tab control and controls from its form definition.

#include "forms/FormDefinition.h"

class QMainWindow;

// Fills the window: title, icon, fixed size and position, the menu in the menu bar, the tab
// control with its pages and every control. Each control's object name is its form name.
void BuildForm(QMainWindow &window, const WindowDefinition &definition);
