#pragma once
// SQL page snippets: thirteen radio buttons writing into 编辑框_SQL.

#include "runtime/Window.h"

QList<Binding> SqlPickerBindings();
