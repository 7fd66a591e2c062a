/*
 * Builds the list page's bindings. Most radio buttons write a fixed tag into one of three output
 * boxes. Some copy another box's current text instead, so later edits to that box show up on the
 * next click. 按钮5 puts 编辑框_列表页面 on the clipboard. Each pick replaces the whole output box, so the
 * boxes hold one snippet at a time.
 */
#include "pickers/ListPagePickers.h"

#include "pickers/SnippetPick.h"
#include "runtime/Services.h"

using namespace Qt::StringLiterals;

namespace {

// The only one of the three outputs that a copy button here reads.
const QString kListOutput = u"编辑框_列表页面"_s;
// 单选框_上传日期7 also fills this box from 编辑框_上传日期, the holder that 单选框_上传日期 uses for kSoftwareOutput.
const QString kShopOutput = u"编辑框_商品常用"_s;
const QString kSoftwareOutput = u"编辑框_软件常用"_s;

} // namespace

void CopyListPageOutput(Window &window)
{
    // Unlike the header and footer copy, the message has no icon and carries the title 复制 instead
    // of the program's name.
    CopyOutputBox(window, kListOutput, NoIcon, u"复制"_s);
}

QList<Binding> ListPagePickerBindings()
{
    return {
        // 分组框4: tags of the list page.
        ConstantPick(u"单选框5"_s, kListOutput, u"[field:description/]..."_s),
        ConstantPick(u"单选框1"_s, kListOutput,
                     u"<a href='{dede:field name='typeurl'/}'>{dede:field name='typename'/}</a>"_s),
        ConstantPick(u"单选框4"_s, kListOutput,
                     u"<img src='[field:litpic/]' alt='[field:title function='html2text(@me)'/]'/>"_s),
        ConstantPick(u"单选框3"_s, kListOutput, u"{dede:field name='position'/}"_s),
        HolderPick(u"单选框19"_s, kListOutput, u"编辑框_分页标签"_s),
        HolderPick(u"单选框20"_s, kListOutput, u"编辑框_分页CSS"_s),
        // 分组框12: the classified-information filters.
        HolderPick(u"单选框18"_s, kListOutput, u"编辑框_分类"_s),
        // 分组框11: fields of shop items; the publishing date comes from the software group's holder.
        HolderPick(u"单选框_上传日期7"_s, kShopOutput, u"编辑框_上传日期"_s),
        ConstantPick(u"单选框_上传日期6"_s, kShopOutput, u"[field:trueprice/]"_s),
        ConstantPick(u"单选框_上传日期5"_s, kShopOutput, u"[field:brand/]"_s),
        ConstantPick(u"单选框_上传日期4"_s, kShopOutput, u"[field:click/]"_s),
        // 分组框10: fields of software items.
        HolderPick(u"单选框_上传日期"_s, kSoftwareOutput, u"编辑框_上传日期"_s),
        ConstantPick(u"单选框_上传日期1"_s, kSoftwareOutput, u"[field:softrank function='GetRankStar(@me)'/]"_s),
        ConstantPick(u"单选框_上传日期2"_s, kSoftwareOutput, u"[field:language/]"_s),
        ConstantPick(u"单选框_上传日期3"_s, kSoftwareOutput, u"[field:click/]"_s),
        {u"按钮5"_s, CopyListPageOutput},
    };
}
