#include "pickers/HeaderFooterPickers.h"

#include "pickers/SnippetPick.h"
#include "runtime/Services.h"

using namespace Qt::StringLiterals;

namespace {

const QString kOutput = u"编辑框_头尾"_s;

// A global tag: after the pick, the label beside the output box points at the copy button.
Binding GlobalTagPick(const QString &radio, const QString &tag)
{
    return {radio, [tag](Window &window) {
                WriteProperty(window, kOutput, Content, tag);
                WriteProperty(window, u"标签1", Caption, u"←点击复制"_s);
            }};
}

} // namespace

void CopyHeaderFooterOutput(Window &window)
{
    CopyOutputBox(window, kOutput, InformationIcon);
}

QList<Binding> HeaderFooterBindings()
{
    return {
        GlobalTagPick(u"单选框_网站名称"_s, u"{dede:global.cfg_webname/}"_s),
        GlobalTagPick(u"单选框_网站地址"_s, u"{dede:global.cfg_cmsurl/}"_s),
        GlobalTagPick(u"单选框_站点默认关键字"_s, u"{dede:global.cfg_keywords/}"_s),
        GlobalTagPick(u"单选框_站点描述"_s, u"{dede:global.cfg_description/}"_s),
        GlobalTagPick(u"单选框_网站版权"_s, u"{dede:global.cfg_powerby/}"_s),
        GlobalTagPick(u"单选框_网站备案号"_s, u"{dede:global.cfg_beian/}"_s),
        // The friendly-links block leaves the label as it is.
        ConstantPick(u"单选框2"_s, kOutput, u"{dede:flink row='24'/}"_s),
        {u"按钮_头尾复制"_s, CopyHeaderFooterOutput},
    };
}
