#pragma once
// Content page snippets: 47 radio buttons in five groups and the copy button 按钮2.

#include "runtime/Window.h"

QList<Binding> ContentPagePickerBindings();
