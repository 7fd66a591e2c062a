#include "forms/Pages.h"

using namespace Qt::StringLiterals;

namespace {

// The prepared slideshow script in four pieces; the width, the height and the number of pictures
// are spliced in between them, each exactly where a piece ends.

// Ends with "var swf_width=": the width follows directly.
const QString kScriptOpening =
    u"<script language='javascript'>\r\n"
    u"linkarr = new Array();\r\n"
    u"picarr = new Array();\r\n"
    u"textarr = new Array();\r\n"
    u"var swf_width="_s;

// Ends the width's line and opens the height's.
const QString kHeightLine =
    u";\r\n"
    u"var swf_height="_s;

// Ends with "{dede:arclist " (one space): the flag and row attributes follow.
const QString kLoopOpening =
    u";\r\n"
    u"var files = \"\";\r\n"
    u"var links = \"\";\r\n"
    u"var texts = \"\";\r\n"
    u"//这里设置调用标记\r\n"
    u"{dede:arclist "_s;

// Closes the row attribute and the opening tag, then the loop body and the player object. The last
// line but one ends with a space; the script ends with "</script>" and no line break.
const QString kScriptClosing =
    u"'}\r\n"
    u"linkarr[[field:global.autoindex/]] = \"[field:arcurl/]\";\r\n"
    u"picarr[[field:global.autoindex/]]  = \"[field:litpic/]\";\r\n"
    u"textarr[[field:global.autoindex/]] = \"[field:title function='html2text(@me)'/]\";\r\n"
    u"{/dede:arclist}\r\n"
    u"for(i=1;i<picarr.length;i++){\r\n"
    u"  if(files==\"\") files = picarr[i];\r\n"
    u"  else files += \"|\"+picarr[i];\r\n"
    u"}\r\n"
    u"for(i=1;i<linkarr.length;i++){\r\n"
    u"  if(links==\"\") links = linkarr[i];\r\n"
    u"  else links += \"|\"+linkarr[i];\r\n"
    u"}\r\n"
    u"for(i=1;i<textarr.length;i++){\r\n"
    u"  if(texts==\"\") texts = textarr[i];\r\n"
    u"  else texts += \"|\"+textarr[i];\r\n"
    u"}\r\n"
    u"document.write('<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\" codebase=\"http://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=6,0,0,0\" width=\"'+ swf_width +'\" height=\"'+ swf_height +'\">');\r\n"
    u"document.write('<param name=\"movie\" value=\"{dede:global.$cfg_templeturl/}/images/bcastr3.swf\"><param name=\"quality\" value=\"high\">');\r\n"
    u"document.write('<param name=\"menu\" value=\"false\"><param name=wmode value=\"opaque\">');\r\n"
    u"document.write('<param name=\"FlashVars\" value=\"bcastr_file='+files+'&bcastr_link='+links+'&bcastr_title='+texts+'\">');\r\n"
    u"document.write('<embed src=\"{dede:global.cfg_templeturl/}/images/bcastr3.swf\" wmode=\"opaque\" FlashVars=\"bcastr_file='+files+'&bcastr_link='+links+'&bcastr_title='+texts+'& menu=\"false\" quality=\"high\" width=\"'+ swf_width +'\" height=\"'+ swf_height +'\" type=\"application/x-shockwave-flash\" pluginspage=\"http://www.macromedia.com/go/getflashplayer\" />'); document.write('</object>'); \r\n"
    u"</script>"_s;

} // namespace

QList<ControlSpec> SlideshowPageControls()
{
    const auto label = [](const QString &name, const QString &caption, QRect geometry) {
        return ControlSpec{.kind = ControlKind::Label, .name = name, .parent = {}, .geometry = geometry,
                           .text = caption};
    };
    const auto input = [](const QString &name, QRect geometry, const QString &text) {
        return ControlSpec{.kind = ControlKind::EditBox, .name = name, .parent = {}, .geometry = geometry,
                           .text = text, .centred = true, .border = Border::Single};
    };
    // Hidden holders of the script's pieces; they lie within the output box's area.
    const auto holder = [](const QString &name, QRect geometry, const QString &text, bool multiLine) {
        return ControlSpec{.kind = ControlKind::EditBox, .name = name, .parent = {}, .geometry = geometry,
                           .text = text, .visible = false, .multiLine = multiLine, .border = Border::Single};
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
        // An empty picture box: no picture, no event.
        {.kind = ControlKind::PictureBox, .name = u"图片框6"_s, .parent = {}, .geometry = {344, 32, 80, 48}},
        {.kind = ControlKind::EditBox, .name = u"编辑框_生成flash"_s, .parent = {}, .geometry = {11, 188, 592, 266},
         .multiLine = true, .scrollBar = true, .border = Border::Sunken},
        {.kind = ControlKind::Button, .name = u"按钮3"_s, .parent = {}, .geometry = {224, 468, 112, 32},
         .text = u"点击复制"_s},
        holder(u"编辑框_flash宽"_s, {144, 324, 32, 26}, kScriptOpening, true),
        holder(u"编辑框_flash高"_s, {80, 324, 56, 26}, kHeightLine, true),
        holder(u"编辑框_flash属性前"_s, {16, 324, 64, 24}, kLoopOpening, false),
        holder(u"编辑框_flash结束"_s, {16, 356, 32, 25}, kScriptClosing, true),
    };
}
