#pragma once
// Radio buttons that drop a prepared text into an output box, and the copy buttons beside them.

#include "runtime/Window.h"

// Clicking the radio button replaces the whole content of the output box with the text.
Binding ConstantPick(const QString &radio, const QString &output, const QString &text);
// Clicking the radio button replaces the whole content of the output box with the holder's content.
Binding HolderPick(const QString &radio, const QString &output, const QString &holder);

// Puts the box's text on the clipboard byte for byte, then confirms with "复制成功！" on every
// click, an empty box included. A null title: the message box has no title of its own.
void CopyOutputBox(Window &window, QStringView box, int style, const QString &title = QString());
