#pragma once
// Home page arclist blocks in five styles: 生成_标签, 按钮_清空, 按钮_输出复制.

#include "runtime/Window.h"

QList<Binding> ArclistBindings();

// Composes an arclist block from the form of 分组框2 into 编辑框_标签输出1.
void BuildArclistTag(Window &window);
// Empties the input boxes and the output box and puts the four combo boxes on their first item.
void ClearArclistForm(Window &window);
// Copies 编辑框_标签输出1, whichever block it holds, to the clipboard.
void CopyArclistOutput(Window &window);
