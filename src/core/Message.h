#pragma once
// A message that a composer asks the window to show before it writes its text.

#include <QString>

enum class MessageIcon { None, Information, Warning, Critical };

struct Message {
    QString text;
    MessageIcon icon = MessageIcon::None;
    QString title = {}; // null: the box carries the program's name
};
