#pragma once
// Creates a window and all its controls from a form definition.

#include "forms/FormSpec.h"
#include "runtime/Window.h"

#include <memory>

// The window is deleted when it is closed; it starts hidden.
std::unique_ptr<Window> LoadWindow(const WindowSpec &definition);
