#pragma once
// SQL page snippets: thirteen radio buttons put a prepared fragment into 编辑框_SQL. The SQL
// statements among them are only shown for the user to copy; the program never runs them.

#include "runtime/Window.h"

QList<Binding> SqlPickerBindings();
