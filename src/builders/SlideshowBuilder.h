#pragma once
// Slideshow script: 按钮_flash and its copy button 按钮3.

#include "runtime/Window.h"

// Splices width, height and number of pictures into the script held by the page's four hidden
// holders and writes the whole script into 编辑框_生成flash.
void BuildSlideshowScript(Window &window);
void CopySlideshowScript(Window &window);

QList<Binding> SlideshowBindings();
