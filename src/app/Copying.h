#pragma once
// The copy buttons: an output box's text onto the clipboard, then a confirmation.

#include "core/Message.h"

class QWidget;

// Puts the box's text on the clipboard byte for byte (CR LF line breaks), then confirms with
// "复制成功！" on every click, an empty box included: in a message box (a null title gives the
// program's name), or for three seconds in the main window's status bar when the user chose so.
void CopyBoxText(const QWidget &box, MessageIcon icon, const QString &title = QString());
