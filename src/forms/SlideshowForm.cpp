/*
 * Builds the slideshow page as page-level rows with no group box: width, height and count inputs
 * starting at 280, 192 and 5, two generate buttons on one row, an output box and a copy button.
 */
#include "forms/Pages.h"

using namespace Qt::StringLiterals;

QList<ControlDefinition> SlideshowPageControls()
{
    // Each label is 12 pixels high and sits 4 pixels below the top of the 20-high input beside it
    // (52 against 48).
    const auto label = [](const QString &name, const QString &caption, QRect geometry) {
        return ControlDefinition{.kind = ControlKind::Label, .name = name, .parent = {}, .geometry = geometry,
                           .text = caption};
    };
    // Unlike the number boxes on other pages, the text is a required argument, as each input here
    // has a starting value.
    const auto input = [](const QString &name, QRect geometry, const QString &text) {
        return ControlDefinition{.kind = ControlKind::EditBox, .name = name, .parent = {}, .geometry = geometry,
                           .text = text, .centred = true, .border = Border::Single};
    };
    return {
        label(u"标签18"_s, u"FLASH的宽度"_s, {24, 52, 72, 12}),
        input(u"编辑框_宽"_s, {104, 48, 48, 20}, u"280"_s),
        label(u"标签17"_s, u"FLASH的高度"_s, {24, 84, 72, 12}),
        input(u"编辑框_高"_s, {104, 80, 48, 20}, u"192"_s),
        label(u"标签30"_s, u"数目"_s, {24, 116, 72, 12}),
        input(u"编辑框_flash数目"_s, {104, 112, 48, 20}, u"5"_s),
        {.kind = ControlKind::Button, .name = u"按钮_flash"_s, .parent = {}, .geometry = {24, 150, 128, 26},
         .text = u"生成FLASH"_s},
        // The slideshow that today's browsers play, on the same row.
        {.kind = ControlKind::Button, .name = u"按钮_html5"_s, .parent = {}, .geometry = {168, 150, 160, 26},
         .text = u"生成HTML5幻灯片"_s},
        {.kind = ControlKind::EditBox, .name = u"编辑框_生成flash"_s, .parent = {}, .geometry = {11, 188, 592, 266},
         .multiLine = true, .scrollBar = true, .border = Border::Sunken},
        {.kind = ControlKind::Button, .name = u"按钮3"_s, .parent = {}, .geometry = {224, 468, 112, 32},
         .text = u"点击复制"_s},
    };
}
