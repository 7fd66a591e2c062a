#pragma once
// List page snippets: fifteen radio buttons in four groups and the copy button 按钮5.

#include "runtime/Window.h"

QList<Binding> ListPagePickerBindings();
// Copies 编辑框_列表页面; the two small output boxes of the page have no copy button.
void CopyListPageOutput(Window &window);
