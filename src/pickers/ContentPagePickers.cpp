/*
 * Builds the bindings for the content-page pickers. Each radio control, named as it stands, is
 * tied to the output box kOutput. It carries either a fixed DedeCMS tag text through ConstantPick
 * or the text held in another edit box through HolderPick. A button copies the output. The entries
 * are grouped by the kind of page they belong to.
 */
#include "pickers/ContentPagePickers.h"

#include "pickers/SnippetPick.h"
#include "runtime/Services.h"

using namespace Qt::StringLiterals;

namespace {

// Every picker binding in this file writes into this one box, and the copy button copies from it.
const QString kOutput = u"编辑框_文章页面"_s;

// The text is fixed here and goes to the shared output box.
Binding Pick(const QString &radio, const QString &text)
{
    return ConstantPick(radio, kOutput, text);
}

// The inserted text is whatever the named holder box contains, not a constant given here.
Binding PickHolder(const QString &radio, const QString &holder)
{
    return HolderPick(radio, kOutput, holder);
}

} // namespace

void CopyContentPageOutput(Window &window)
{
    // Copies the shared output box, with the information icon.
    CopyOutputBox(window, kOutput, InformationIcon);
}

QList<Binding> ContentPagePickerBindings()
{
    // Several radios share a holder: 单选框7, 单选框34 and 单选框42 all use 编辑框_发布时间, and 单选框52 and 单选框53
    // both use 编辑框_购物车. Within a group, the radios are not in numeric order. Tag texts are kept
    // exactly as written, including spacing such as "{dede:field.tel /}". The last entry binds 按钮2
    // straight to CopyContentPageOutput rather than through a pick helper.
    return {
        // 内容通用: article fields and article-page tools
        Pick(u"单选框6"_s, u"{dede:field.title/}"_s),
        PickHolder(u"单选框7"_s, u"编辑框_发布时间"_s),
        Pick(u"单选框8"_s, u"{dede:field.source/}"_s),
        Pick(u"单选框9"_s, u"{dede:field.writer/}"_s),
        PickHolder(u"单选框10"_s, u"编辑框_点击"_s),
        Pick(u"单选框11"_s, u"{dede:field.description}"_s),
        Pick(u"单选框12"_s, u"{dede:field.body/}"_s),
        Pick(u"单选框13"_s, u"{dede:pagebreak/}"_s),
        Pick(u"单选框14"_s, u"{dede:prenext get='pre'/}"_s),
        Pick(u"单选框15"_s, u"{dede:prenext get='next'/}"_s),
        PickHolder(u"单选框16"_s, u"编辑框_评论链接"_s),
        PickHolder(u"单选框17"_s, u"编辑框_顶一下"_s),

        // 软件页面: fields of a software item
        Pick(u"单选框22"_s, u"{dede:field.softtype/}"_s),
        Pick(u"单选框25"_s, u"{dede:field.accredit/}"_s),
        Pick(u"单选框27"_s, u"{dede:field.softsize/}"_s),
        Pick(u"单选框23"_s, u"{dede:field.filetype/}"_s),
        Pick(u"单选框26"_s, u"{dede:field.os/}"_s),
        Pick(u"单选框28"_s, u"{dede:field.softrank function='GetRankStar(@me)'/}"_s),
        Pick(u"单选框24"_s, u"{dede:field.officialdemo/}"_s),
        Pick(u"单选框30"_s, u"{dede:field.officialurl/}"_s),
        PickHolder(u"单选框29"_s, u"编辑框_下载次数"_s),
        Pick(u"单选框31"_s, u"{dede:field name='image'/}"_s),
        Pick(u"单选框33"_s, u"{dede:field.introduce/}"_s),
        PickHolder(u"单选框34"_s, u"编辑框_发布时间"_s),
        Pick(u"单选框32"_s, u"{dede:field name='softlinks'/}"_s),
        Pick(u"单选框35"_s, u"{dede:softmsg/}"_s),
        Pick(u"单选框36"_s, u"{dede:field.goodpost/}"_s),

        // 分类信息: fields of a classified-information item
        Pick(u"单选框37"_s, u"{dede:field.nativeplace /}"_s),
        Pick(u"单选框41"_s, u"{dede:field.infotype /}"_s),
        PickHolder(u"单选框38"_s, u"编辑框_截止日期"_s),
        PickHolder(u"单选框42"_s, u"编辑框_发布时间"_s),
        Pick(u"单选框39"_s, u"{dede:field.tel /}"_s),
        Pick(u"单选框43"_s, u"{dede:field.email/}"_s),
        Pick(u"单选框40"_s, u"{dede:field.address /}"_s),
        Pick(u"单选框44"_s, u"{dede:field name='image'/}"_s),
        Pick(u"单选框45"_s, u"{dede:field.body /}"_s),

        // 商店: fields and tools of a shop item
        Pick(u"单选框46"_s, u"{dede:field.price/}"_s),
        Pick(u"单选框49"_s, u"{dede:field.trueprice/}"_s),
        Pick(u"单选框50"_s, u"{dede:field.brand/}"_s),
        Pick(u"单选框48"_s, u"{dede:field.units/}"_s),
        PickHolder(u"单选框47"_s, u"编辑框_人气"_s),
        PickHolder(u"单选框52"_s, u"编辑框_购物车"_s),
        PickHolder(u"单选框53"_s, u"编辑框_购物车"_s),

        // document-page tools
        PickHolder(u"单选框_收藏"_s, u"编辑框_收藏"_s),
        PickHolder(u"单选框_推荐"_s, u"编辑框_推荐"_s),
        PickHolder(u"单选框_挑错"_s, u"编辑框_挑错"_s),
        PickHolder(u"单选框_打印"_s, u"编辑框_打印"_s),

        {u"按钮2"_s, CopyContentPageOutput},
    };
}
