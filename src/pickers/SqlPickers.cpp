/*
 * Binds thirteen radio buttons that each copy a holder box's text into 编辑框_SQL. Each holder is
 * read at the moment of the click, so whatever the holder then contains is what appears.
 */
#include "pickers/SqlPickers.h"

#include "pickers/SnippetPick.h"

using namespace Qt::StringLiterals;

QList<Binding> SqlPickerBindings()
{
    // The single output is shared, so each click discards the previous fragment. Copying it is
    // left to the user, since no copy button is bound here.
    const QString output = u"编辑框_SQL"_s;
    return {
        HolderPick(u"单选框_内容统计"_s, output, u"编辑框_内容统计"_s),
        HolderPick(u"单选框_内容统计2"_s, output, u"编辑框_推荐会员"_s),
        HolderPick(u"单选框_内容统计5"_s, output, u"编辑框_会员积分排行"_s),
        HolderPick(u"单选框_内容统计10"_s, output, u"编辑框_企业及企业所属行业"_s),
        HolderPick(u"单选框_内容统计9"_s, output, u"编辑框_企业最新产品"_s),
        HolderPick(u"单选框_内容统计11"_s, output, u"编辑框_推荐企业包含企业简介"_s),
        HolderPick(u"单选框_内容统计7"_s, output, u"编辑框_会员发布的最新10条文档"_s),
        HolderPick(u"单选框_内容统计12"_s, output, u"编辑框_清空文章中关键字字段"_s),
        HolderPick(u"单选框_内容统计4"_s, output, u"编辑框_文章内容批量替换"_s),
        HolderPick(u"单选框_UCenterHome会员"_s, output, u"编辑框_编辑框_UCenterHome会员"_s),
        HolderPick(u"单选框_内容统计1"_s, output, u"编辑框_UCHOME最新日志"_s),
        HolderPick(u"单选框_内容统计8"_s, output, u"编辑框_Discuz论坛附件带图片"_s),
        HolderPick(u"单选框_内容统计3"_s, output, u"编辑框_dz论坛最新主题"_s),
    };
}
