#pragma once
// List page snippets: fifteen radio buttons in four groups and the copy button 按钮5.

#include "runtime/Window.h"

QList<Binding> ListPagePickerBindings();
