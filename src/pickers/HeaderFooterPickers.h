#pragma once
// Header and footer tags: seven radio buttons put a global tag into 编辑框_头尾; 按钮_头尾复制 copies it.

#include "runtime/Window.h"

QList<Binding> HeaderFooterBindings();
void CopyHeaderFooterOutput(Window &window);
